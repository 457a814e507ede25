#pragma once

#include "engine/MidiCntrState.h"
#include "engine/SettingsFiles.h"
#include "support/TestBytes.h"
#include "support/TestPlatform.h"

#include <initializer_list>
#include <memory>

// Helpers shared by the MIDI link tests.
namespace linktest
{
inline juce::MemoryBlock bytesOf (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
    {
        const auto byte = (juce::uint8) v;
        block.append (&byte, 1);
    }
    return block;
}

inline juce::MemoryBlock textBytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock block;
    for (auto& part : parts)
        block.append (part.getData(), part.getSize());
    return block;
}

/** patternBytes (size, seed) as a memory block, for files and settings blocks. */
inline juce::MemoryBlock pattern (int size, int seed)
{
    const auto bytes = patternBytes (size, seed);
    return juce::MemoryBlock (bytes.begin(), (size_t) bytes.size());
}

inline void writeFile (const juce::File& file, const juce::MemoryBlock& content)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    file.create();   // an empty block leaves an empty file
    if (content.getSize() > 0)
        file.replaceWithData (content.getData(), content.getSize());
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** A MIDI link as the processor builds it: preset bank filled, then set up. */
inline std::unique_ptr<MidiCntrState> makeLink (TestPlatform& platform)
{
    auto link = std::make_unique<MidiCntrState> (platform.services());
    link->presetBank.fillWithDefaults();
    link->initialise();
    return link;
}

inline juce::Array<juce::uint8> factoryProgramBank (int n)
{
    Bank_Program bank ("factory");
    loadFactoryProgramBank (bank, n);
    return bank.data;
}

inline juce::Array<juce::uint8> factoryComboBank()
{
    Bank_Combo bank ("factory");
    loadFactoryCombos (bank);
    return bank.data;
}

inline juce::Array<juce::uint8> arrayOf (const juce::MemoryBlock& block, int offset, int length)
{
    juce::Array<juce::uint8> out;
    out.addArray (static_cast<const juce::uint8*> (block.getData()) + offset, length);
    return out;
}

/** The names of the three port-file entries as this system writes them. */
inline juce::MemoryBlock portFile (const juce::String& input, const juce::String& output, const juce::String& third = "NONE")
{
    return concat ({ textBytes (input), bytesOf ({ 0x0F }), textBytes (output), bytesOf ({ 0x10 }),
                     textBytes (third), bytesOf ({ 0x11 }) });
}
} // namespace linktest

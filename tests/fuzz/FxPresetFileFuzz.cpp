// The FX preset file reader of the preset bank page: any bytes, as a chosen ".fxp" file, through
// Plugin_Bank::loadPresetFile into a slot the input chooses. A file is taken only when it holds
// the marker and a whole slot; then the slot and the edit buffer are the file's slot, otherwise
// the bank and the edit buffer stay as they were.

#include "FileManFuzzSupport.h"
#include "FuzzSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/Plugin_Bank.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* processor = new KervexAudioProcessor (fuzz::platform().services());
    static auto* page = new Plugin_Bank (*processor);
    auto& chooser = filefuzz::chooserFor (".fxp");
    auto& link = processor->midiState;

    const int slot = size > 0 ? data[size - 1] % 128 : 0;
    processor->setCurrentProgram (slot);
    link.takeStateEvents();
    chooser.write (data, size);

    juce::MemoryBlock bankBefore;
    juce::Array<juce::uint8> editBefore;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        bankBefore = link.presetBank.slots;
        editBefore = link.presetBank.editBuffer;
    }

    page->loadPresetFile();

    constexpr std::size_t fileSize = 30 + 1000;
    const bool whole = size >= fileSize && std::memcmp (data, "Tetra4PluginSettings", 20) == 0;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        fuzz::check (link.presetBank.slots.getSize() == 128000, "preset slots size");
        fuzz::check (link.presetBank.editBuffer.size() == 1000, "edit buffer size");

        if (whole)
        {
            fuzz::check (std::memcmp (link.presetBank.slot (slot), data + 30, 1000) == 0, "the slot is not the file's");
            fuzz::check (std::memcmp (link.presetBank.editBuffer.begin(), data + 30, 1000) == 0, "the edit buffer is not the file's");
        }
        else
        {
            fuzz::check (link.presetBank.slots == bankBefore, "a refused file changed the bank");
            fuzz::check (link.presetBank.editBuffer == editBefore, "a refused file changed the edit buffer");
        }
    }

    link.takeStateEvents();
    return 0;
}

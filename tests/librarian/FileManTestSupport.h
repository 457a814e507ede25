#pragma once

#include "librarian/FileMan.h"
#include "support/DsiPacking.h"
#include "support/ScriptedPrompts.h"
#include "support/TestBytes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// SysEx files for the file service's tests, made with the tests' own packing (not the system's
// encoders), and a folder to choose them from.
namespace filetest
{
using FileBytes = std::vector<std::uint8_t>;

inline FileBytes fileBytesOf (std::initializer_list<int> values)
{
    FileBytes bytes;
    for (auto v : values)
        bytes.push_back ((std::uint8_t) v);
    return bytes;
}

inline FileBytes joined (std::initializer_list<FileBytes> parts)
{
    FileBytes all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

/** A record of `size` pattern bytes whose bytes 184 to 199 spell `name` (padded with spaces). */
inline FileBytes patternRecord (int size, int seed, const juce::String& name = {})
{
    const auto pattern = patternBytes (size, seed);
    FileBytes record (pattern.begin(), pattern.end());
    for (int i = 0; i < 16 && 184 + i < size; ++i)
        record[(size_t) (184 + i)] = (std::uint8_t) (i < name.length() ? name[i] : ' ');
    return record;
}

/** F0 01 26 <header bytes>, the packed data, F7. */
inline FileBytes dump (std::initializer_list<int> header, const FileBytes& data)
{
    auto bytes = joined ({ fileBytesOf ({ 0xF0, 0x01, 0x26 }), fileBytesOf (header) });
    const auto packed = TestDsiPacking::pack (data);
    bytes.insert (bytes.end(), packed.begin(), packed.end());
    bytes.push_back (0xF7);
    return bytes;
}

/** The 384 bytes of a program record that travel in a dump. */
inline FileBytes programDataOf (const FileBytes& record)
{
    return FileBytes (record.begin(), record.begin() + 384);
}

/** Stored program dump of a record (446 bytes). */
inline FileBytes programDump (const FileBytes& record, int bank, int slot)
{
    return dump ({ 0x02, bank, slot }, programDataOf (record));
}

/** Program edit buffer dump of a record (444 bytes). */
inline FileBytes programEditDump (const FileBytes& record)
{
    return dump ({ 0x03 }, programDataOf (record));
}

/** Stored combo dump (1177 bytes) and combo edit buffer dump (1176 bytes) of a 1024-byte record. */
inline FileBytes comboDump (const FileBytes& record, int slot) { return dump ({ 0x22, slot }, record); }
inline FileBytes comboEditDump (const FileBytes& record) { return dump ({ 0x37 }, record); }

/** The Tetra's answer to a device inquiry (a universal SysEx message of 15 bytes). */
inline FileBytes deviceInquiryReply()
{
    return fileBytesOf ({ 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x26, 0x01, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0xF7 });
}

/** FileBytes that hold no dump: text, a short SysEx message and bytes that are neither F0 nor F7. */
inline FileBytes junk (int n)
{
    FileBytes bytes;
    const char* text = "Tetra bank, saved by hand ";
    for (int i = 0; i < n; ++i)
        bytes.push_back ((std::uint8_t) text[i % 26]);
    if (n >= 7)
    {
        bytes[2] = 0xF0;   // a message that ends long before a dump's length
        bytes[5] = 0xF7;
    }
    return bytes;
}

/** A program bank file of `count` stored dumps with junk of growing length before each and after
    the last. Program i is patternRecord (400, 100 + i, "Junk i"). */
inline FileBytes bankWithJunk (int count)
{
    FileBytes file;
    for (int i = 0; i < count; ++i)
    {
        const auto more = junk (i % 9);
        file.insert (file.end(), more.begin(), more.end());
        const auto d = programDump (patternRecord (400, 100 + i, "Junk " + juce::String (i)), 1, i);
        file.insert (file.end(), d.begin(), d.end());
    }
    const auto tail = junk (20);
    file.insert (file.end(), tail.begin(), tail.end());
    return file;
}

/** A program library file with one record: "PX______Libr>", the 400-byte record, "<PX______Libr". */
inline FileBytes oneRecordLibrary()
{
    const auto open = juce::String ("PX______Libr>");
    const auto close = juce::String ("<PX______Libr");
    FileBytes file (open.toRawUTF8(), open.toRawUTF8() + open.length());
    const auto record = patternRecord (400, 77, "Library One");
    file.insert (file.end(), record.begin(), record.end());
    file.insert (file.end(), close.toRawUTF8(), close.toRawUTF8() + close.length());
    return file;
}

inline juce::Array<juce::uint8> asArray (const FileBytes& bytes)
{
    return juce::Array<juce::uint8> (bytes.data(), (int) bytes.size());
}

inline FileBytes asBytes (const juce::Array<juce::uint8>& bytes)
{
    return FileBytes (bytes.begin(), bytes.end());
}

inline FileBytes fileContent (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return FileBytes (data, data + block.getSize());
}

/** A fresh folder in the temporary folder, deleted with the object, to write files into and
    choose them from. */
class FileFolder
{
public:
    FileFolder() : folder (juce::File::createTempFile ("kervex-files"))
    {
        folder.createDirectory();
    }

    ~FileFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File write (const juce::String& name, const FileBytes& bytes) const
    {
        const auto f = file (name);
        f.deleteFile();
        f.create();
        if (! bytes.empty())
            f.replaceWithData (bytes.data(), bytes.size());
        return f;
    }

    const juce::File folder;
};

/** Scripted prompts installed for the life of the object. */
struct ScriptedChooser
{
    ScriptedPrompts prompts;
    Prompts::ScopedOverride installed { prompts };

    /** The chooser's next answer is this file. */
    ScriptedChooser& choose (const juce::File& file)
    {
        prompts.fileChoices.push_back (file);
        return *this;
    }

    /** The chooser's next answer is a cancel. */
    ScriptedChooser& cancel()
    {
        prompts.fileChoices.push_back (juce::File());
        return *this;
    }

    // The file service's calls for `asker`, answered at once: each returns what its handler
    // received, false when it received nothing.
    bool browseForFile (FileMan& files, int mode, int type, const juce::String& defaultName)
    {
        return answered ([&] (auto done) { files.browseForFile (mode, type, defaultName, asker, done); });
    }

    bool loadSingleProgram (FileMan& files) { return answered ([&] (auto done) { files.loadSingleProgram (asker, done); }); }
    bool loadSingleCombo (FileMan& files) { return answered ([&] (auto done) { files.loadSingleCombo (asker, done); }); }
    bool loadProgramBank (FileMan& files) { return answered ([&] (auto done) { files.loadProgramBank (asker, done); }); }

    bool saveFile (FileMan& files, int type, const juce::String& defaultName, const juce::Array<juce::uint8>& contents)
    {
        return answered ([&] (auto done) { files.saveFile (type, defaultName, contents, asker, done); });
    }

    bool saveProgramBank (FileMan& files, const Bank_Program& bank, int bankNumber, const juce::String& defaultName)
    {
        return answered ([&] (auto done) { files.saveProgramBank (bank, bankNumber, defaultName, asker, done); });
    }

    bool saveComboBank (FileMan& files, const Bank_Combo& bank, const juce::String& defaultName)
    {
        return answered ([&] (auto done) { files.saveComboBank (bank, defaultName, asker, done); });
    }

    /** The component that asks for the files. */
    juce::Component asker;

    /** Runs a call that answers through a handler, answers the prompts and returns what the
        handler received, false when it received nothing. */
    bool answered (const std::function<void (std::function<void (bool)>)>& call)
    {
        bool received = false;
        call ([&received] (bool answer) { received = answer; });
        prompts.answerPrompts();
        return received;
    }
};
} // namespace filetest

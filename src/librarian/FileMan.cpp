/*
 * Handles choosing, reading and writing the librarian's files. A table maps each file-type code to
 * chooser patterns and a title. browseForFile opens the chooser through Prompts and records the
 * chosen path. Loading runs choose, then read the whole file into fileData, then a decode step
 * that fills program or combo. Saving builds a byte image first, then chooses, then writes through
 * saveDataToFile. Every answer arrives later in a callback, so title, wildcards and chosenPath
 * reflect the latest command.
 */
#include "FileMan.h"

#include "LibrarianConstants.h"
#include "engine/SettingsFiles.h"
#include "model/Prompts.h"
#include "model/ModelConstants.h"

using namespace kervex::librarian;
using namespace kervex::model;

namespace
{
// One row of the file-type table: code is the type number passed to setFileType.
struct FileType
{
    int code;
    /** One or two patterns; an absent second one is null. */
    const char* patterns[2];
    const char* title;
};

// The chooser's patterns and title of each file type. Types without a command of their own are
// listed too; there is no code 107.
const FileType fileTypes[] {
    { 1, { "*.t4p", "*.syx" }, "Load Single Tetra Program" },
    { 2, { "*.t4m", "*.syx" }, "Load Tetra Main Settings" },
    { 3, { "*.t4b", "*.syx" }, "Load Tetra Program Bank" },
    { 4, { "*.t4l", "*.t4b" }, "Load Program Library" },
    { 5, { "*.t4s", nullptr }, "Load Sequence Templates" },
    { 6, { ".tt4", nullptr }, "Load Tetra Data" },
    { 7, { "*.syx", nullptr }, "Load Sysex File" },
    { 8, { "*.t4_c", "*.syx" }, "Load Single Tetra Combo" },
    { 9, { "*.t4cb", "*.syx" }, "Load Tetra Combo Bank" },
    { 10, { "*.t4cl", "*.t4cb" }, "Load Combo Library" },
    { 11, { "*.fxp", nullptr }, "Load FX Preset" },
    { 12, { "*.fxb", nullptr }, "Load FX Preset Bank" },
    { 101, { "*.t4p", "*.syx" }, "Save Tetra Program" },
    { 102, { "*.t4m", "*.syx" }, "Save Tetra Main Settings" },
    { 103, { "*.t4b", "*.syx" }, "Save Tetra Program Bank" },
    { 104, { "*.t4l", nullptr }, "Save Tetra Program Library" },
    { 105, { "*.t4s", nullptr }, "Save Sequence Templates" },
    { 106, { "*.tt4", nullptr }, "Save Tetra Data" },
    { 108, { "*.t4_c", "*.syx" }, "Save Tetra Combo" },
    { 109, { "*.t4cb", "*.syx" }, "Save Tetra Combo Bank" },
    { 110, { "*.t4cl", nullptr }, "Save Tetra Combo Library" },
    { 111, { "*.fxp", nullptr }, "Save FX Preset" },
    { 122, { "*.fxb", nullptr }, "Save FX Preset Bank" },
};

/** A size in words a musician reads: "80.0 MB". */
juce::String sizeText (juce::int64 bytes)
{
    // Example: 83,886,080 bytes / 1,048,576 = 80.0, shown with one decimal as "80.0 MB".
    return juce::String ((double) bytes / (1024.0 * 1024.0), 1) + " MB";
}
} // namespace

// start and length are written only on success. Example: F0 01 F7 found at index 3 gives start 3
// and length 3.
bool findFirstSysExMessage (const juce::uint8* bytes, int size, int& start, int& length)
{
    // A null block finds nothing; a size of zero or less skips the loop.
    if (bytes == nullptr)
        return false;

    for (int i = 0; i < size; ++i)
    {
        if (bytes[i] != sysexStart)
            continue;

        for (int j = i + 1; j < size; ++j)
        {
            if (bytes[j] == sysexEnd)
            {
                start = i;
                length = j - i + 1;
                return true;
            }
        }

        // Only the first F0 is tried: if no F7 follows it, no later F0 can have one after it
        // either.
        return false;
    }

    return false;
}

// A stretch counts only when its first byte is F0 and the byte dumpSize - 1 further on is F7; the
// bytes between are not checked. Example: with dumpSize 446 and a match at 10, bytes 10 to 455 are
// appended and the scan resumes at 456.
juce::Array<juce::uint8> collectSysExDumps (const juce::uint8* bytes, int size, int dumpSize, int& count)
{
    juce::Array<juce::uint8> dumps;
    count = 0;

    // A dumpSize below 2 cannot hold a separate start and end byte.
    if (bytes == nullptr || dumpSize < 2)
        return dumps;

    for (int i = 0; i < size;)
    {
        // i + dumpSize - 1 < size, written so that it cannot overflow.
        if (bytes[i] == sysexStart && dumpSize - 1 < size - i && bytes[i + dumpSize - 1] == sysexEnd)
        {
            dumps.addArray (bytes + i, dumpSize);
            ++count;
            i += dumpSize;
        }
        else
        {
            // With no match the scan moves one byte on, so a stray F0 in junk does not hide a dump
            // that starts just after it.
            ++i;
        }
    }

    return dumps;
}

juce::String saveFailedMessage (const juce::File& file)
{
    return "\"" + file.getFileName() + "\" could not be saved.";
}

FileMan::FileMan() = default;
FileMan::~FileMan() = default;

void FileMan::setFileType (int type)
{
    // Cleared first, so an unknown code leaves none of the previous type's patterns behind.
    wildcards.clear();

    for (const auto& entry : fileTypes)
    {
        if (entry.code != type)
            continue;

        // A null entry marks an absent second pattern.
        for (const auto* pattern : entry.patterns)
            if (pattern != nullptr)
                wildcards.add (pattern);

        title = entry.title;
        return;
    }
}

void FileMan::browseForFile (int mode, int type, const juce::String& defaultName, juce::Component& asker,
                             std::function<void (bool)> done)
{
    // Reset each time a chooser opens, so failedSave can only name a failure of the latest save.
    failedSave = juce::File();
    setFileType (type);

    // Any other mode answers false at once, but the type has already been set.
    if (mode != openFileMode && mode != saveFileMode)
    {
        done (false);
        return;
    }

    // The patterns are joined into one ';'-separated string for the chooser.
    const auto patterns = wildcards.joinIntoString (";");
    auto& prompts = Prompts::current();

    // The chooser leaves the window working, so another command may set another type and asker
    // before it answers: its answer uses the asker and extension of its own command.
    if (mode == openFileMode)
    {
        prompts.chooseFile (false, title, juce::File(), patterns, asker,
                            [this, &asker, done = std::move (done)] (const juce::File& chosen)
        {
            // A default File means the chooser was cancelled; chosenPath and noticeOwner keep
            // their earlier values.
            if (chosen == juce::File())
                return done (false);

            // Set only after an open succeeds, so a later too-large notice belongs to the window
            // that asked for this file.
            noticeOwner = &asker;
            chosenPath = chosen.getFullPathName();
            done (true);
        });
        return;
    }

    // The save chooser starts in the user's documents folder with the suggested name.
    const auto initial = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (defaultName);
    // The first pattern without its leading character, for example "*.t4b" gives ".t4b". An
    // unknown type leaves wildcards empty, so no extension is added.
    const auto extension = wildcards.isEmpty() ? juce::String() : wildcards[0].substring (1);

    prompts.chooseFile (true, title, initial, patterns, asker,
                        [this, &asker, extension, done = std::move (done)] (const juce::File& chosen)
    {
        if (chosen == juce::File())
            return done (false);

        // The chooser warned about replacing the name as typed. A name without a proper
        // extension gets the type's; when that names another file that exists, the user was not
        // asked about it, so ask now.
        if (chosen.getFileExtension().length() <= longestMissingExtension && extension.isNotEmpty())
        {
            // Example: for a program bank save, a chosen "bank" becomes "bank.t4b".
            const auto extended = juce::File (chosen.getFullPathName() + extension);

            // Only an extended name that already exists needs the extra question.
            if (extended != chosen && extended.exists())
            {
                // The reply arrives later. The lambda holds its own copies of extended and done,
                // and a Cancel reports false, like a cancelled chooser.
                Prompts::current().askOkCancel (
                    "Replace File",
                    "\"" + extended.getFileName() + "\" already exists in \""
                        + extended.getParentDirectory().getFullPathName() + "\".\nDo you want to replace it?",
                    "Replace", "Cancel", asker,
                    [this, extended, done] (bool replace)
                    {
                        if (! replace)
                            return done (false);

                        chosenPath = extended.getFullPathName();
                        done (true);
                    });
                return;
            }

            // The extended name does not exist yet, so it is used without asking.
            chosenPath = extended.getFullPathName();
            return done (true);
        }

        chosenPath = chosen.getFullPathName();
        done (true);
    });
}

juce::Array<juce::uint8> FileMan::loadWholeFile (const juce::String& path)
{
    // Emptied even when nothing is read, so a failed read never leaves the previous file's bytes
    // for a decoder.
    fileData.clear();
    juce::Array<juce::uint8> bytes;

    // Relative paths are refused rather than resolved against the working directory.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return bytes;

    const juce::File file (path);

    if (! file.existsAsFile())
        return bytes;

    // Reading a huge file whole would stall the window and could exhaust the memory; no file the
    // system reads comes near this size.
    if (file.getSize() > largestReadableFile)
    {
        // The notice goes to the window that asked through a SafePointer, which gives null once
        // that window is gone.
        Prompts::current().showNotice ("File Too Large",
                                       "\"" + file.getFileName() + "\" is " + sizeText (file.getSize())
                                           + " and was not read: Tetra files are much smaller (files of up to "
                                           + sizeText (largestReadableFile) + " are read).",
                                       noticeOwner.getComponent());
        return bytes;
    }

    juce::MemoryBlock block;

    // If the read fails, nothing is added and the result stays empty.
    if (file.loadFileAsData (block))
        bytes.addArray (static_cast<const juce::uint8*> (block.getData()), (int) block.getSize());

    return bytes;
}

void FileMan::readChosenFile()
{
    auto bytes = loadWholeFile (chosenPath);
    // The swap moves the bytes in without a copy; loadWholeFile has already emptied fileData, so
    // what is swapped out is an empty array.
    fileData.swapWith (bytes);
}

void FileMan::chooseAndDecode (int type, juce::Component& asker, std::function<bool()> decode,
                               std::function<void (bool)> done)
{
    browseForFile (openFileMode, type, {}, asker,
                   [this, decode = std::move (decode), done = std::move (done)] (bool chosen)
    {
        if (! chosen)
            return done (false);

        // Reading and decoding run inside the chooser's answer, after chooseAndDecode has
        // returned.
        readChosenFile();
        done (decode());
    });
}

void FileMan::loadSingleProgram (juce::Component& asker, std::function<void (bool)> done)
{
    chooseAndDecode (programFileType, asker, [this] { return decodeSingleProgram(); }, std::move (done));
}

bool FileMan::decodeSingleProgram()
{
    int start = 0, length = 0;

    // program is replaced only after a message is found, so a file without one keeps the earlier
    // program.
    if (fileData.size() < shortestReadableFile
        || ! findFirstSysExMessage (fileData.getRawDataPointer(), fileData.size(), start, length))
        return false;

    program = std::make_unique<DSI_Program>();
    return program->decodeDump (fileData.getRawDataPointer() + start, length);
}

void FileMan::loadProgramBank (juce::Component& asker, std::function<void (bool)> done)
{
    chooseAndDecode (programBankFileType, asker, [this]
    {
        // A fresh program for each load, so the dumps of an earlier bank never mix with these.
        program = std::make_unique<DSI_Program>();
        return decodeProgramBank();
    }, std::move (done));
}

bool FileMan::decodeProgramBank()
{
    // When called directly rather than through loadProgramBank, a program is made only if none
    // exists.
    if (program == nullptr)
        program = std::make_unique<DSI_Program>();

    if (fileData.size() < shortestReadableFile)
        return false;

    int count = 0;
    // Only messages of exactly programDumpSize bytes are collected; all other bytes in the file
    // are skipped.
    program->data = collectSysExDumps (fileData.getRawDataPointer(), fileData.size(), programDumpSize, count);
    program->dumpCount = count;

    // With no dumps, program holds empty data and a count of 0, and fileData still holds the raw
    // file.
    if (count == 0)
        return false;

    // fileData becomes the collected dumps alone, without the file's other bytes.
    fileData = program->data;
    return true;
}

void FileMan::loadSingleCombo (juce::Component& asker, std::function<void (bool)> done)
{
    chooseAndDecode (comboFileType, asker, [this] { return decodeSingleCombo(); }, std::move (done));
}

bool FileMan::decodeSingleCombo()
{
    int start = 0, length = 0;

    if (fileData.size() < shortestReadableFile
        || ! findFirstSysExMessage (fileData.getRawDataPointer(), fileData.size(), start, length))
        return false;

    combo = std::make_unique<DSI_Combo>();
    return combo->decodeDump (fileData.getRawDataPointer() + start, length);
}

void FileMan::saveFile (int type, const juce::String& defaultName, const juce::Array<juce::uint8>& contents,
                        juce::Component& asker, std::function<void (bool)> done)
{
    // contents is captured by value, so the bytes written are the ones at call time, even if the
    // caller's array changes before the chooser answers.
    browseForFile (saveFileMode, type, defaultName, asker, [this, contents, done = std::move (done)] (bool chosen)
    {
        bool saved = false;

        if (chosen)
            saved = writeChosenFile (juce::MemoryBlock (contents.begin(), (size_t) contents.size()));

        // done may be empty, since the header's default is {}.
        if (done)
            done (saved);
    });
}

bool FileMan::writeChosenFile (const juce::MemoryBlock& block)
{
    const juce::File target (chosenPath);

    // On failure chosenPath still names the target, and failedSave is set so the caller can build
    // its message.
    if (saveDataToFile (block, target))
        return true;

    failedSave = target;
    return false;
}

void FileMan::saveProgramBank (const Bank_Program& bank, int bankNumber, const juce::String& defaultName,
                               juce::Component& asker, std::function<void (bool)> done)
{
    saveFile (saveProgramBankFileType, defaultName, programBankImage (bank, bankNumber), asker, std::move (done));
}

void FileMan::saveComboBank (const Bank_Combo& bank, const juce::String& defaultName, juce::Component& asker,
                             std::function<void (bool)> done)
{
    saveFile (saveComboBankFileType, defaultName, comboBankImage (bank), asker, std::move (done));
}

juce::Array<juce::uint8> FileMan::programBankImage (const Bank_Program& bank, int bankNumber)
{
    juce::Array<juce::uint8> image, dump;
    // Storage for the whole file is reserved once, so the per-slot appends do not reallocate.
    image.ensureStorageAllocated (fullProgramBankFileSize);

    constexpr int dataByteMask = 0x7f;   // a SysEx data byte never has its top bit set

    for (int slot = 0; slot < slotsPerBank; ++slot)
    {
        // available is clamped between 0 and programRecordSize, so a short bank gives a partial
        // record, or a null one once its data has run out.
        const int start = slot * programRecordSize;
        const int available = juce::jlimit (0, programRecordSize, bank.data.size() - start);
        const auto* record = available > 0 ? bank.data.begin() + start : nullptr;

        // The bank number is masked to its low 7 bits, the range of a SysEx data byte; for
        // example, bank 130 goes out as 2. dump is refilled for each slot before it is appended.
        packProgramDump (dump, record, available, true, bankNumber & dataByteMask, slot);
        image.addArray (dump);
    }

    return image;
}

juce::Array<juce::uint8> FileMan::comboBankImage (const Bank_Combo& bank)
{
    juce::Array<juce::uint8> image, dump;
    image.ensureStorageAllocated (comboDumpSize * slotsPerBank);

    for (int c = 0; c < slotsPerBank; ++c)
    {
        // Unlike the program image, no record is sliced out here: each combo is packed from the
        // whole bank array together with its index c.
        packComboDump (dump, bank.data.begin(), bank.data.size(), true, c);
        image.addArray (dump);
    }

    return image;
}

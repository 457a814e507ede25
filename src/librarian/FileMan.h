#pragma once

#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/DSI_Combo.h"
#include "model/DSI_Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The one place where the system asks the user for a file: the table of file types (patterns and
    chooser titles), the chooser for opening and saving, whole-file reading, and the loaders and
    savers of the four SysEx file kinds:

    - program file ("*.t4p"): one 444-byte program edit buffer dump;
    - program bank file ("*.t4b"): 128 stored 446-byte program dumps, 57,088 bytes;
    - combo file ("*.t4_c"): one 1176-byte combo edit buffer dump;
    - combo bank file ("*.t4cb"): 128 stored 1177-byte combo dumps, 150,656 bytes.

    Each may also carry the extension ".syx". The files have no header of their own; a file's kind
    is the kind of the command that opened it, never its extension.

    The dialogs go through the prompts seam (`Prompts`) and do not wait: each result arrives
    in a callback, which runs only while the component that asked (`asker`) exists; the FileMan
    must live as long as the asker. Every file is written through
    `saveDataToFile`, so a failed save leaves the previous file whole. FileMan shows no message of
    its own about what it read: every failure is a false result and the caller decides what the
    user sees. It speaks up only where the user must decide or would otherwise not learn why
    nothing happened: a save whose extension was added to an existing file's name, and a file too
    large to read. A component that is never shown; message thread only. */
class FileMan : public juce::Component
{
public:
    FileMan();
    ~FileMan() override;

    /** Empties `wildcards`, then sets `wildcards` and `title` from the file type table. A code that
        is not in the table leaves `wildcards` empty and `title` as it was. */
    void setFileType (int type);

    /** Sets the file type, then shows the chooser for `asker`. Mode 98 opens one existing
        file (the default name is not used); mode 99 saves one file, starting with the default
        name in the user's documents folder and asking before an existing file is replaced. A saved
        name whose extension has at most two characters, the dot included, gets the type's first
        pattern's extension appended; when that names another existing file, the user is asked
        again and a No counts as a cancel.

        `done` receives true when the user chose a file: `chosenPath` then holds its full path. False
        when the dialog was cancelled (`chosenPath` unchanged) and, at once without a dialog, for any
        other mode. */
    void browseForFile (int mode, int type, const juce::String& defaultName, juce::Component& asker,
                        std::function<void (bool)> done);

    /** Empties `fileData`, then returns the whole contents of the file at the path: nothing for an
        empty path, a path where nothing exists, a folder, an unreadable file, or a file larger than
        `largestReadableFile` (the user is told why). The result does not go into `fileData`. */
    juce::Array<juce::uint8> loadWholeFile (const juce::String& path);

    /** Chooses and reads a program file: `done` receives true when its first SysEx message decoded
        as a program (446-byte dump, 444-byte edit buffer dump or 400-byte record); it is then in
        `program`. */
    void loadSingleProgram (juce::Component& asker, std::function<void (bool)> done);

    /** Chooses and reads a program bank file: `done` receives true when at least one 446-byte dump
        was found. The dumps are then `program`'s data, back to back in file order, its `dumpCount`
        their number, and `fileData` a copy of the same bytes. */
    void loadProgramBank (juce::Component& asker, std::function<void (bool)> done);

    /** Chooses and reads a combo file: `done` receives true when its first SysEx message decoded as
        a combo; it is then in `combo`. */
    void loadSingleCombo (juce::Component& asker, std::function<void (bool)> done);

    /** Reading steps of the loaders above, on the bytes already in `fileData` (what the loaders
        run once the file is read). */
    bool decodeSingleProgram();
    bool decodeProgramBank();
    bool decodeSingleCombo();

    /** Opens the save chooser for the type; when a file was chosen, writes a copy of `contents`, taken
        now, as its whole contents. `done` (when given) receives true only when the file was chosen
        and written; false when cancelled or when the write failed (the previous file is then left
        as it was, and `failedSave` names it). */
    void saveFile (int type, const juce::String& defaultName, const juce::Array<juce::uint8>& contents,
                   juce::Component& asker, std::function<void (bool)> done = {});

    /** Writes the block as the whole contents of the file chosen last (`chosenPath`) through the
        safe writer. True when it was written; otherwise `failedSave` names the file, whose
        previous contents stay whole. */
    bool writeChosenFile (const juce::MemoryBlock& block);

    /** Saves the program bank file of the bank (type 103), its dumps carrying the bank number. */
    void saveProgramBank (const Bank_Program& bank, int bankNumber, const juce::String& defaultName,
                          juce::Component& asker, std::function<void (bool)> done = {});

    /** Saves the combo bank file of the bank (type 109). */
    void saveComboBank (const Bank_Combo& bank, const juce::String& defaultName, juce::Component& asker,
                        std::function<void (bool)> done = {});

    /** The program bank file of a bank: for slots 0 to 127 a stored program dump carrying the bank
        number (its low 7 bits) and the slot; 57,088 bytes. Slots a short bank lacks, wholly or
        in part, are written from zero bytes. */
    static juce::Array<juce::uint8> programBankImage (const Bank_Program& bank, int bankNumber);

    /** The combo bank file of a bank: for combos 0 to 127 a stored combo dump; 150,656 bytes.
        Combos a short bank lacks are written from zero bytes. */
    static juce::Array<juce::uint8> comboBankImage (const Bank_Combo& bank);

    /** The contents of the file that a loader read last; after a successful program bank load the
        collected dumps instead. */
    juce::Array<juce::uint8> fileData;
    /** The full path chosen in the last dialog that was not cancelled; empty before. */
    juce::String chosenPath;
    /** The file the last save chose but could not write; none once a chooser opens again, so a
        cancel or a save that worked leaves none. The caller tells the user (`saveFailedMessage`). */
    juce::File failedSave;
    /** The chooser's title and file patterns, set with the file type. */
    juce::String title;
    juce::StringArray wildcards;
    /** The program the last program or program bank load made; none before the first. */
    std::unique_ptr<DSI_Program> program;
    /** The combo the last combo load made; none before the first. */
    std::unique_ptr<DSI_Combo> combo;

private:
    /** Reads the chosen file into `fileData`. */
    void readChosenFile();
    /** Shows the open chooser for the type; a chosen file is read and `done` receives what
        `decode` then gives. */
    void chooseAndDecode (int type, juce::Component& asker, std::function<bool()> decode, std::function<void (bool)> done);

    /** The component that asked for the file opened last, set when its chooser answers: a notice
        about reading that file closes with its window. */
    juce::Component::SafePointer<juce::Component> noticeOwner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileMan)
};

/** What the user is told when a save could not write the file: its name, and that it was not saved. */
juce::String saveFailedMessage (const juce::File& file);

/** The first SysEx message of a block: from the first F0 to the first F7 after it, both included.
    Returns false when there is no F0, or no F7 after it. */
bool findFirstSysExMessage (const juce::uint8* bytes, int size, int& start, int& length);

/** Collects every stretch of `dumpSize` bytes that begins with F0 and ends with F7, in order,
    scanning on behind each stretch found and one byte on elsewhere. Returns the stretches back to
    back; `count` is their number. */
juce::Array<juce::uint8> collectSysExDumps (const juce::uint8* bytes, int size, int dumpSize, int& count);

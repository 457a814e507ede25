// The file service: the type table, the chooser and its extension rule, the readers of the four
// SysEx file kinds on files made here, and saving through the one safe writer.

#include "FileManTestSupport.h"
#include "librarian/FileMan.h"
#include "librarian/LibrarianConstants.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace filetest;
using namespace kervex::librarian;

namespace
{
/** A folder this process cannot create files in. A root process drops its file-system rights for
    the calling thread (its file-system user becomes "nobody") while the object lives, since
    permissions do not bind root. */
class ReadOnlyFolder
{
public:
    // Sets mode 0555 on the folder: read and execute for all, write for none. Under root it also
    // switches the thread's file-system uid, because root ignores permission bits.
    explicit ReadOnlyFolder (const juce::File& folderToProtect) : folder (folderToProtect)
    {
        ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
        // geteuid returning 0 means the process runs as root. Only then does setfsuid run and
        // previousUser get a value.
        if (::geteuid() == 0)
            previousUser = ::setfsuid (nobodyUser);
    }

    // Undoes the two steps in reverse order. The file-system uid goes back first, so the chmod
    // back to 0755 runs with the process's own rights rather than as "nobody".
    ~ReadOnlyFolder()
    {
        // previousUser stays -1 unless setfsuid ran, so a non-root process skips the restore.
        if (previousUser >= 0)
            ::setfsuid ((uid_t) previousUser);
        ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

private:
    // The uid used for "nobody", as the class comment says.
    static constexpr uid_t nobodyUser = 65534;
    juce::File folder;
    // Holds setfsuid's return value, the file-system uid that was in force before the switch.
    int previousUser = -1;
};

/** The name a decoder reads from bytes 184 to 199 of a record. */
juce::String readNameOf (const FileBytes& record)
{
    // Each byte becomes one character, so padding spaces stay part of the name, as in "Combo
    // Loaded    ".
    juce::String name;
    // Bytes 184 to 199: a 16-character name.
    for (int i = 184; i < 200; ++i)
        name += juce::String::charToString ((juce::juce_wchar) record[(size_t) i]);
    return name;
}

/** A full program bank whose slot s is patternRecord (400, 500 + s, "Bank Slot s"). */
void fillProgramBank (Bank_Program& bank)
{
    // Clearing first matters because addArray appends. The bank ends as exactly 128 records of 400
    // bytes, 51,200 bytes in all.
    bank.data.clear();
    for (int s = 0; s < 128; ++s)
        bank.data.addArray (asArray (patternRecord (400, 500 + s, "Bank Slot " + juce::String (s))));
}

/** Makes "huge.t4b" in the folder, one byte larger than any file that is read: a sparse file, the
    size without the disk space. False when it could not be made. */
bool makeHugeFile (const FileFolder& folder, juce::File& huge)
{
    huge = folder.file ("huge.t4b");
    // truncate lengthens the empty file to largestReadableFile + 1 bytes without writing data. If
    // create or truncate fails the result is false, and each caller asserts on it. A notice
    // reports this size as "64.0 MB".
    return huge.create() && ::truncate (huge.getFullPathName().toRawUTF8(), (off_t) largestReadableFile + 1) == 0;
}

void fillComboBank (Bank_Combo& bank)
{
    // The same append rule applies: 128 combos of 1024 bytes, 131,072 bytes in all.
    bank.data.clear();
    for (int c = 0; c < 128; ++c)
        bank.data.addArray (asArray (patternRecord (1024, 900 + c, "Combo " + juce::String (c))));
}
} // namespace

// --- The type table --------------------------------------------------------------------------

TEST (FileMan, TypeTableGivesEachCodeItsPatternsAndTitle)
{
    struct Row
    {
        int code;
        juce::StringArray patterns;
        const char* title;
    };

    // Codes 1 to 12 are load types and 101 to 122 are save types. The gaps (107, 112 to 121) are
    // codes with no row, tried in the next test.
    const Row table[] {
        { 1, { "*.t4p", "*.syx" }, "Load Single Tetra Program" },
        { 2, { "*.t4m", "*.syx" }, "Load Tetra Main Settings" },
        { 3, { "*.t4b", "*.syx" }, "Load Tetra Program Bank" },
        { 4, { "*.t4l", "*.t4b" }, "Load Program Library" },
        { 5, { "*.t4s" }, "Load Sequence Templates" },
        { 6, { ".tt4" }, "Load Tetra Data" },
        { 7, { "*.syx" }, "Load Sysex File" },
        { 8, { "*.t4_c", "*.syx" }, "Load Single Tetra Combo" },
        { 9, { "*.t4cb", "*.syx" }, "Load Tetra Combo Bank" },
        { 10, { "*.t4cl", "*.t4cb" }, "Load Combo Library" },
        { 11, { "*.fxp" }, "Load FX Preset" },
        { 12, { "*.fxb" }, "Load FX Preset Bank" },
        { 101, { "*.t4p", "*.syx" }, "Save Tetra Program" },
        { 102, { "*.t4m", "*.syx" }, "Save Tetra Main Settings" },
        { 103, { "*.t4b", "*.syx" }, "Save Tetra Program Bank" },
        { 104, { "*.t4l" }, "Save Tetra Program Library" },
        { 105, { "*.t4s" }, "Save Sequence Templates" },
        { 106, { "*.tt4" }, "Save Tetra Data" },
        { 108, { "*.t4_c", "*.syx" }, "Save Tetra Combo" },
        { 109, { "*.t4cb", "*.syx" }, "Save Tetra Combo Bank" },
        { 110, { "*.t4cl" }, "Save Tetra Combo Library" },
        { 111, { "*.fxp" }, "Save FX Preset" },
        { 122, { "*.fxb" }, "Save FX Preset Bank" },
    };

    // One FileMan is reused for every row, so each row also shows that setFileType replaces both
    // fields rather than adding to them.
    FileMan files;
    for (const auto& row : table)
    {
        files.setFileType (row.code);
        EXPECT_EQ (files.wildcards, row.patterns) << "type " << row.code;
        EXPECT_EQ (files.title, row.title) << "type " << row.code;
    }
}

TEST (FileMan, AnUnknownCodeEmptiesThePatternsAndKeepsTheTitle)
{
    FileMan files;
    // Code 103 is set before each unknown code. An empty pattern list then shows the unknown code
    // cleared it, and the title shows it stayed as 103 left it.
    for (int code : { 0, 13, 100, 107, 112, 121, 123, -1 })
    {
        files.setFileType (103);
        files.setFileType (code);
        EXPECT_TRUE (files.wildcards.isEmpty()) << "type " << code;
        EXPECT_EQ (files.title, "Save Tetra Program Bank") << "type " << code;
    }
}

// --- The chooser -------------------------------------------------------------------------------

TEST (FileMan, OpenAndSaveDialogsAskWithTheTypesTitleAndPatterns)
{
    FileFolder folder;
    ScriptedChooser chooser;
    // The scripted chooser answers dialogs in the order they were queued: a.syx first, then b.t4b.
    chooser.choose (folder.file ("a.syx")).choose (folder.file ("b.t4b"));
    FileMan files;

    // The last argument is the suggested name. The open dialog ignores it, as the empty
    // initialFileOrFolder checked below shows.
    ASSERT_TRUE (chooser.browseForFile (files, openFileMode, 1, "ignored"));
    EXPECT_EQ (files.chosenPath, folder.file ("a.syx").getFullPathName());
    ASSERT_TRUE (chooser.browseForFile (files, saveFileMode, 103, "My Bank"));
    EXPECT_EQ (files.chosenPath, folder.file ("b.t4b").getFullPathName());

    const auto& asked = chooser.prompts.fileRequests;
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_FALSE (asked[0].save);
    EXPECT_EQ (asked[0].title, "Load Single Tetra Program");
    // The type's patterns travel as one string, joined with ";".
    EXPECT_EQ (asked[0].filePatterns, "*.t4p;*.syx");
    EXPECT_EQ (asked[0].initialFileOrFolder, juce::File()) << "an open dialog starts nowhere in particular";

    EXPECT_TRUE (asked[1].save);
    EXPECT_EQ (asked[1].title, "Save Tetra Program Bank");
    EXPECT_EQ (asked[1].filePatterns, "*.t4b;*.syx");
    // A save dialog starts at the suggested name inside the user's documents folder.
    EXPECT_EQ (asked[1].initialFileOrFolder,
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("My Bank"));
}

TEST (FileMan, OtherModesShowNoDialogAndACancelChangesNothing)
{
    FileFolder folder;
    ScriptedChooser chooser;
    // One answer is followed by two cancels. The two other-mode calls below must take none of
    // them, or the cancels would be used up before the open and save calls that expect them.
    chooser.choose (folder.file ("first.t4p")).cancel().cancel();
    FileMan files;
    ASSERT_TRUE (chooser.browseForFile (files, openFileMode, 1, {}));

    // Modes 97 and 100 are neither openFileMode nor saveFileMode. They return false without
    // putting up a dialog.
    EXPECT_FALSE (chooser.browseForFile (files, 97, 1, {}));
    EXPECT_FALSE (chooser.browseForFile (files, 100, 1, {}));
    EXPECT_EQ (chooser.prompts.fileRequests.size(), 1u) << "no dialog for another mode";

    // Both cancels return false, and chosenPath keeps first.t4p from the one open that succeeded.
    EXPECT_FALSE (chooser.browseForFile (files, openFileMode, 3, {}));
    EXPECT_FALSE (chooser.browseForFile (files, saveFileMode, 103, "x"));
    EXPECT_EQ (files.chosenPath, folder.file ("first.t4p").getFullPathName());
}

TEST (FileMan, ASavedNameWithoutAProperExtensionGetsTheTypes)
{
    struct Row
    {
        int type;
        const char* typed;
        const char* saved;
    };

    // The rule the rows show: a name keeps its own ending only when at least two characters follow
    // the last dot of the file name. Otherwise the type's first pattern, less its "*", is
    // appended. "name.a" has one character after the dot and becomes "name.a.t4b"; "name.ab" is
    // kept; "name." becomes "name..t4b".
    const Row table[] {
        { 103, "name", "name.t4b" },
        { 103, "name.a", "name.a.t4b" },        // a dot and one letter is no extension
        { 103, "name.", "name..t4b" },
        { 103, "name.syx", "name.syx" },
        { 103, "name.t4b", "name.t4b" },
        { 103, "name.ab", "name.ab" },          // two letters after the dot are kept
        { 101, "solo", "solo.t4p" },
        { 109, "combos", "combos.t4cb" },
        { 108, "one.c", "one.c.t4_c" },
        { 122, "host", "host.fxb" },            // "*" + ".fxp": the pattern less its first character
        { 106, "data", "data.tt4" },
        { 107, "name", "name" },                // no patterns, nothing to append
        { 103, "dotted.folder/name", "dotted.folder/name.t4b" },   // a dot in the folder is no extension
    };

    // The dotted folder must exist for the chooser to hand back a path inside it.
    FileFolder folder;
    folder.file ("dotted.folder").createDirectory();

    for (const auto& row : table)
    {
        // Each row gets a fresh chooser and FileMan, so no queued answer or chosen path carries
        // over between rows.
        ScriptedChooser chooser;
        chooser.choose (folder.file (row.typed));
        FileMan files;
        ASSERT_TRUE (chooser.browseForFile (files, saveFileMode, row.type, {})) << row.typed;
        EXPECT_EQ (files.chosenPath, folder.file (row.saved).getFullPathName()) << row.typed;
        // No Replace question is asked, since none of these files exists yet.
        EXPECT_TRUE (chooser.prompts.questions.empty()) << row.typed;
    }
}

TEST (FileMan, AnExtendedNameThatExistsIsAskedForAgainAndNoKeepsTheFile)
{
    FileFolder folder;
    const auto old = joined ({ fileBytesOf ({ 1, 2, 3, 4, 5 }) });
    // The folder already holds "Live Set.t4b". Once the typed "Live Set" is extended to that name,
    // the Replace question comes up.
    const auto existing = folder.write ("Live Set.t4b", old);
    const auto contents = asArray (junk (40));

    {
        ScriptedChooser chooser;
        chooser.choose (folder.file ("Live Set"));
        // This queued answer is No to the Replace question.
        chooser.prompts.questionAnswers.push_back (false);
        FileMan files;
        files.chosenPath = "before";

        // With No, the save returns false, chosenPath stays "before", and the old bytes are
        // untouched.
        EXPECT_FALSE (chooser.saveFile (files, 103, "Live Set", contents)) << "No counts as a cancel";
        EXPECT_EQ (files.chosenPath, "before");
        EXPECT_EQ (fileContent (existing), old);

        ASSERT_EQ (chooser.prompts.questions.size(), 1u);
        EXPECT_TRUE (chooser.prompts.questions[0].text.contains ("\"Live Set.t4b\" already exists"));
        EXPECT_EQ (chooser.prompts.questions[0].okText, "Replace");
    }
    {
        ScriptedChooser chooser;
        chooser.choose (folder.file ("Live Set"));
        // This time the answer is Yes, so the existing file is replaced.
        chooser.prompts.questionAnswers.push_back (true);
        FileMan files;

        EXPECT_TRUE (chooser.saveFile (files, 103, "Live Set", contents));
        EXPECT_EQ (files.chosenPath, existing.getFullPathName());
        EXPECT_EQ (fileContent (existing), asBytes (contents));
    }
    // One file remains: neither answer left a bare "Live Set" or a second copy behind.
    EXPECT_EQ (fileNamesIn (folder.folder), juce::StringArray { "Live Set.t4b" }) << "no other file was made";
}

TEST (FileMan, ASaveAnsweredAfterAnotherCommandOpenedGetsItsOwnTypesExtension)
{
    FileFolder folder;
    ScriptedChooser chooser;
    chooser.choose (folder.file ("first")).choose (folder.file ("second"));
    FileMan files;
    const auto contents = asArray (junk (40));
    juce::StringArray saved;
    // The completion callback records chosenPath each time a save reports it wrote, so the order
    // of the entries follows the order of completion.
    const auto keep = [&] (bool written) { if (written) saved.add (files.chosenPath); };

    // The program bank save still waits for its answer when the combo bank save opens.
    files.saveFile (saveProgramBankFileType, "Bank", contents, chooser.asker, keep);
    // Both saves are open before either is answered; answerPrompts answers both and reports 2.
    files.saveFile (saveComboBankFileType, "Combos", contents, chooser.asker, keep);
    EXPECT_EQ (chooser.prompts.answerPrompts(), 2);

    // Each save gets the extension of its own type, .t4b and .t4cb. The first save's extension is
    // not taken from the type set by the later call.
    EXPECT_EQ (saved, (juce::StringArray { folder.file ("first.t4b").getFullPathName(),
                                           folder.file ("second.t4cb").getFullPathName() }));
    EXPECT_EQ (fileContent (folder.file ("first.t4b")), asBytes (contents));
}

TEST (FileMan, AFileTooLargeToReadIsToldToTheAskerOfItsOwnChooser)
{
    FileFolder folder;
    juce::File huge;
    // Stops the test if the sparse file could not be made.
    ASSERT_TRUE (makeHugeFile (folder, huge));

    ScriptedChooser chooser;
    chooser.choose (huge).cancel();
    FileMan files;
    // A second component, used to show that each prompt is tied to the component that asked for
    // it.
    juce::Component otherAsker;

    // The load of the huge file still waits for its answer when another command opens for
    // another component.
    files.loadProgramBank (chooser.asker, [] (bool) {});
    files.saveFile (saveComboBankFileType, "Combos", {}, otherAsker, {});
    // Answering the load's chooser with the huge file brings up a notice while the other chooser
    // is still open.
    ASSERT_TRUE (chooser.prompts.answerOldest());
    ASSERT_EQ (chooser.prompts.notices.size(), 1u);
    EXPECT_EQ (chooser.prompts.openPromptCount(), 2) << "the notice and the other chooser";

    // Dismissing the other asker's prompts closes only its chooser, because the notice belongs to
    // chooser.asker.
    chooser.prompts.dismissPromptsOf (otherAsker);
    EXPECT_EQ (chooser.prompts.openPromptCount(), 1) << "the notice is not the other asker's";
    chooser.prompts.dismissPromptsOf (chooser.asker);
    EXPECT_EQ (chooser.prompts.openPromptCount(), 0);
}

// --- Whole-file reading --------------------------------------------------------------------------

TEST (FileMan, WholeFileReadingGivesNothingForWhatIsNoReadableFile)
{
    FileFolder folder;
    folder.file ("a folder").createDirectory();
    const auto file = folder.write ("bytes.syx", junk (30));
    FileMan files;

    // Four paths give nothing: an empty path, a missing file, a folder, and a relative path.
    for (const auto& path : { juce::String(), folder.file ("missing.syx").getFullPathName(),
                              folder.file ("a folder").getFullPathName(), juce::String ("relative.syx") })
    {
        // fileData is filled with junk before each call, so an empty fileData afterwards shows
        // that loadWholeFile cleared it.
        files.fileData = asArray (junk (12));
        EXPECT_TRUE (files.loadWholeFile (path).isEmpty()) << path;
        EXPECT_TRUE (files.fileData.isEmpty()) << path;
    }

    files.fileData = asArray (junk (12));
    // On success the bytes come back only as the result, and fileData is still emptied.
    EXPECT_EQ (asBytes (files.loadWholeFile (file.getFullPathName())), junk (30));
    EXPECT_TRUE (files.fileData.isEmpty()) << "the result does not go into fileData";
}

TEST (FileMan, AFileLargerThanAnyTetraFileIsRefusedWithAMessage)
{
    FileFolder folder;
    juce::File huge;
    ASSERT_TRUE (makeHugeFile (folder, huge));

    ScriptedChooser chooser;
    // The huge file is queued for the loadProgramBank call further down; loadWholeFile asks no
    // question.
    chooser.choose (huge);
    FileMan files;

    EXPECT_TRUE (files.loadWholeFile (huge.getFullPathName()).isEmpty());
    ASSERT_EQ (chooser.prompts.notices.size(), 1u);
    // The size is reported in megabytes with one decimal place.
    EXPECT_TRUE (chooser.prompts.notices[0].text.contains ("\"huge.t4b\" is 64.0 MB and was not read"))
        << chooser.prompts.notices[0].text;

    // The load through the chooser refuses the same file and adds a second notice.
    EXPECT_FALSE (chooser.loadProgramBank (files));
    EXPECT_TRUE (files.fileData.isEmpty());
    EXPECT_EQ (chooser.prompts.notices.size(), 2u);
}

// --- Program and combo files: the first message ---------------------------------------------------

TEST (FileMan, AProgramFileLoadsFromItsFirstMessageWhateverComesBefore)
{
    const auto record = patternRecord (400, 11, "First Message");
    auto expected = record;
    // Bytes 384 to 399 are not carried in a dump, so the loaded program holds zeros there.
    std::fill (expected.begin() + 384, expected.end(), 0);   // bytes 384 to 399 do not travel
    // A raw record stands between F0 and F7 as it is: 400 bytes in all.
    const auto raw = joined ({ fileBytesOf ({ 0xF0 }), FileBytes (398, 0x2A), fileBytesOf ({ 0xF7 }) });

    struct Row
    {
        const char* what;
        FileBytes file;
        FileBytes record;
    };

    // The loader takes the first F0-to-F7 message anywhere in the file. Text or zeros before it
    // are skipped, and a second dump after it is ignored. A raw 400-byte stretch from F0 to F7 is
    // kept as it stands, F0 and F7 included.
    const Row table[] {
        { "stored dump", programDump (record, 2, 17), expected },
        { "edit buffer dump", programEditDump (record), expected },
        { "text before it", joined ({ fileBytesOf ({ 'T', 'e', 't', 'r', 'a', ' ', 0x0D, 0x0A }), programEditDump (record) }), expected },
        { "zeros before it", joined ({ FileBytes (300, 0), programDump (record, 0, 0) }), expected },
        { "a program dump after it", joined ({ programEditDump (record), programDump (patternRecord (400, 2), 0, 1) }), expected },
        { "raw record", joined ({ junk (4), raw }), raw },
    };

    FileFolder folder;
    for (const auto& row : table)
    {
        ScriptedChooser chooser;
        chooser.choose (folder.write ("program.syx", row.file));
        FileMan files;
        ASSERT_TRUE (chooser.loadSingleProgram (files)) << row.what;
        ASSERT_NE (files.program, nullptr);
        EXPECT_EQ (asBytes (files.program->data), row.record) << row.what;
        EXPECT_EQ (files.program->name, readNameOf (row.record)) << row.what;
        // fileData keeps the whole file, not just the message that was read.
        EXPECT_EQ (asBytes (files.fileData), row.file) << row.what;
        EXPECT_EQ (chooser.prompts.fileRequests[0].title, "Load Single Tetra Program");
    }
}

TEST (FileMan, AProgramFileWhoseFirstMessageIsNoProgramIsRefused)
{
    // This dump is never reached, because the first message alone decides the result.
    const auto programAfter = programDump (patternRecord (400, 12, "Never Read"), 0, 3);

    struct Row
    {
        const char* what;
        FileBytes file;
        bool programMade;   // a first message was found, so a default program was made
    };

    // When the first complete message is no program (an inquiry reply, or a dump cut to 200 bytes
    // and closed with F7), a default program is made and false returned. When no F0 is followed
    // later by an F7, no program is made at all.
    const Row table[] {
        { "device inquiry reply first", joined ({ deviceInquiryReply(), programAfter }), true },
        { "a dump cut short", joined ({ FileBytes (programAfter.begin(), programAfter.begin() + 200), fileBytesOf ({ 0xF7 }) }), true },
        { "no F0", FileBytes (500, 0x11), false },
        { "no F7 after the first F0", joined ({ FileBytes (20, 0x11), fileBytesOf ({ 0xF0 }), FileBytes (500, 0x22) }), false },
        { "an F7 only before the F0", joined ({ fileBytesOf ({ 0xF7 }), FileBytes (20, 0x11), fileBytesOf ({ 0xF0, 0x01 }) }), false },
    };

    FileFolder folder;
    for (const auto& row : table)
    {
        ScriptedChooser chooser;
        chooser.choose (folder.write ("program.syx", row.file));
        FileMan files;
        EXPECT_FALSE (chooser.loadSingleProgram (files)) << row.what;
        ASSERT_EQ (files.program != nullptr, row.programMade) << row.what;

        if (row.programMade)
        {
            // A default-built DSI_Program serves as the reference for a default program.
            DSI_Program defaultProgram;
            EXPECT_EQ (files.program->data, defaultProgram.data) << row.what;
        }
    }
}

TEST (FileMan, NineBytesAreNeverReadTenAreScanned)
{
    FileFolder folder;
    // nine spans 9 bytes from F0 to F7; ten adds one zero byte, making 10.
    const auto nine = fileBytesOf ({ 0xF0, 0x01, 0x26, 0x03, 0x00, 0x00, 0x00, 0x00, 0xF7 });
    const auto ten = fileBytesOf ({ 0xF0, 0x01, 0x26, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 });

    ScriptedChooser chooser;
    // Six answers are queued, taken by the six loads below in order: the nine file, then the ten
    // file, for each loader.
    chooser.choose (folder.write ("nine.syx", nine)).choose (folder.write ("ten.syx", ten))
           .choose (folder.write ("nine.t4_c", nine)).choose (folder.write ("ten.t4_c", ten))
           .choose (folder.write ("nine.t4b", nine)).choose (folder.write ("ten.t4b", ten));
    FileMan files;

    EXPECT_FALSE (chooser.loadSingleProgram (files));
    // The 9-byte file is not scanned, so no program object is made. The 10-byte file is scanned,
    // and its message leaves a program even though it is refused.
    EXPECT_EQ (files.program, nullptr) << "a 9-byte file is not scanned";
    EXPECT_EQ (asBytes (files.fileData), nine) << "fileData holds the short contents";
    EXPECT_FALSE (chooser.loadSingleProgram (files));
    EXPECT_NE (files.program, nullptr) << "a 10-byte file is scanned and its message tried";

    EXPECT_FALSE (chooser.loadSingleCombo (files));
    EXPECT_EQ (files.combo, nullptr);
    EXPECT_FALSE (chooser.loadSingleCombo (files));
    EXPECT_NE (files.combo, nullptr);

    // For a bank, the 9-byte file leaves a new default program of 400 bytes with count zero. The
    // 10-byte file was scanned and found no dump, leaving the program's data empty.
    EXPECT_FALSE (chooser.loadProgramBank (files));
    ASSERT_NE (files.program, nullptr);
    EXPECT_EQ (files.program->dumpCount, 0);
    EXPECT_EQ (files.program->data.size(), 400) << "the 9-byte file leaves the new default program";
    EXPECT_FALSE (chooser.loadProgramBank (files));
    EXPECT_EQ (files.program->dumpCount, 0);
    EXPECT_TRUE (files.program->data.isEmpty()) << "the 10-byte file was scanned and held no dump";
}

TEST (FileMan, AComboFileTakesARawRecordBetweenF0AndF7AsItIs)
{
    // F0, 1022 bytes and F7 make 1024 bytes, the size of a combo record. It is taken whole, F0 and
    // F7 included.
    const auto raw = joined ({ fileBytesOf ({ 0xF0 }), FileBytes (1022, 0x2A), fileBytesOf ({ 0xF7 }) });
    FileFolder folder;
    ScriptedChooser chooser;
    chooser.choose (folder.write ("raw.t4_c", joined ({ junk (6), raw })));
    FileMan files;
    ASSERT_TRUE (chooser.loadSingleCombo (files));
    EXPECT_EQ (asBytes (files.combo->data), raw);
}

TEST (FileMan, AComboFileLoadsEveryComboFormAndRefusesOthers)
{
    const auto record = patternRecord (1024, 21, "Combo Loaded");

    struct Row
    {
        const char* what;
        FileBytes file;
        bool loads;
    };

    // An edit-buffer dump, a stored dump after junk, and a dump with the shorter header all load.
    // A 1025-byte message is one byte longer than a raw combo and is refused, as are an inquiry
    // reply first and a program dump.
    const Row table[] {
        { "edit buffer dump", comboEditDump (record), true },
        { "stored dump", joined ({ junk (5), comboDump (record, 9) }), true },
        { "six-byte header", dump ({ 0x22, 0x00, 0x09 }, record), true },
        { "a 1025-byte message", joined ({ fileBytesOf ({ 0xF0 }), FileBytes (1023, 0x2A), fileBytesOf ({ 0xF7 }) }), false },
        { "device inquiry reply first", joined ({ deviceInquiryReply(), comboEditDump (record) }), false },
        { "program dump", programEditDump (patternRecord (400, 3)), false },
    };

    FileFolder folder;
    for (const auto& row : table)
    {
        ScriptedChooser chooser;
        chooser.choose (folder.write ("combo.t4_c", row.file));
        FileMan files;
        EXPECT_EQ (chooser.loadSingleCombo (files), row.loads) << row.what;
        // Even when the load is refused a combo exists, holding default combo data.
        ASSERT_NE (files.combo, nullptr) << row.what;
        EXPECT_EQ (chooser.prompts.fileRequests[0].title, "Load Single Tetra Combo");

        if (row.loads)
        {
            EXPECT_EQ (asBytes (files.combo->data), record) << row.what;
            // The 16-character name keeps its padding spaces.
            EXPECT_EQ (files.combo->name, "Combo Loaded    ") << row.what;
        }
        else
        {
            DSI_Combo defaultCombo;
            EXPECT_EQ (files.combo->data, defaultCombo.data) << row.what;
        }
    }
}

// --- Program bank files: the scan ------------------------------------------------------------------

TEST (FileMan, ABankScanFindsEveryDumpBetweenJunk)
{
    FileFolder folder;
    const auto file = bankWithJunk (128);
    ScriptedChooser chooser;
    chooser.choose (folder.write ("junk.t4b", file));
    FileMan files;

    ASSERT_TRUE (chooser.loadProgramBank (files));
    ASSERT_NE (files.program, nullptr);
    EXPECT_EQ (files.program->dumpCount, 128);
    // Each program dump is 446 bytes, so 128 of them make 57,088, the size of a program bank file.
    ASSERT_EQ (files.program->data.size(), 128 * 446);
    EXPECT_EQ (files.fileData, files.program->data) << "fileData holds a copy of the dumps";
    EXPECT_EQ (chooser.prompts.fileRequests[0].title, "Load Tetra Program Bank");

    Bank_Program bank ("Program Bank B");
    // Decoding turns each 446-byte dump into a 400-byte record: 128 × 400 bytes.
    bank.decodeProgramDumps (files.fileData.getRawDataPointer(), files.fileData.size());
    ASSERT_EQ (bank.data.size(), 128 * 400);
    for (int s = 0; s < 128; ++s)
        EXPECT_EQ (programNameInBank (bank, s), ("Junk " + juce::String (s)).paddedRight (' ', 16)) << "slot " << s;
}

TEST (FileMan, ABankScanTakesAnyStretchFromF0ToF7OfADumpsLength)
{
    auto oddHeader = programDump (patternRecord (400, 31), 0, 0);
    // Only the F0 at the start, the F7 at the end and the 446-byte length decide a dump, so
    // changing bytes 1 to 3 still leaves it found.
    oddHeader[1] = 0x7E;   // bytes 1 to 3 are not looked at
    oddHeader[2] = 0x00;
    oddHeader[3] = 0x55;
    const auto second = programDump (patternRecord (400, 32), 0, 1);
    // The trailing run of 445 F0 bytes is one byte short of a dump and holds no F7, so it is not
    // counted.
    const auto file = joined ({ junk (3), oddHeader, junk (8), second, FileBytes (445, 0xF0) });

    FileFolder folder;
    ScriptedChooser chooser;
    chooser.choose (folder.write ("odd.syx", file));
    FileMan files;

    ASSERT_TRUE (chooser.loadProgramBank (files));
    EXPECT_EQ (files.program->dumpCount, 2) << "a stretch of F0 bytes one short of a dump is none";
    // fileData holds the found dumps back to back, with the junk between them dropped.
    EXPECT_EQ (asBytes (files.fileData), joined ({ oddHeader, second }));
}

TEST (FileMan, ABankFileWithoutDumpsFailsWithCountZeroAndKeepsItsBytes)
{
    FileFolder folder;
    const auto library = oneRecordLibrary();
    ScriptedChooser chooser;
    chooser.choose (folder.write ("one.t4l", library)).choose (folder.write ("edit.syx", programEditDump (patternRecord (400, 1))));
    FileMan files;

    EXPECT_FALSE (chooser.loadProgramBank (files));
    ASSERT_NE (files.program, nullptr);
    EXPECT_EQ (files.program->dumpCount, 0);
    // When no dump is found, fileData still keeps the file's bytes.
    EXPECT_EQ (asBytes (files.fileData), library) << "a caller can still read the file as a library";

    // An edit-buffer dump is 444 bytes, two short of the 446 a bank scan looks for.
    EXPECT_FALSE (chooser.loadProgramBank (files)) << "a 444-byte edit buffer dump is no bank dump";
    EXPECT_EQ (files.program->dumpCount, 0);
}

namespace
{
/** Builds a T in storage filled with garbage bytes first, so that a member its constructor leaves
    unset reads as that garbage rather than as whatever the memory held by chance; `check` looks
    at it. */
template <typename T, typename Check>
void constructOverGarbage (Check check)
{
    alignas (T) unsigned char storage[sizeof (T)];
    // Fills every byte with 0xA5, so any member left unset reads as non-zero and a check for zero
    // fails.
    std::memset (storage, 0xA5, sizeof (storage));
    auto* built = new (storage) T();
    check (*built);
    // The object lives in stack storage, so it is ended with an explicit destructor call rather
    // than delete.
    built->~T();
}
} // namespace

TEST (FileMan, ADumpCountStartsAtZeroOnEveryFailurePath)
{
    // A program that a loader never reaches the counting step for must not carry a stale count:
    // a new program or combo counts zero dumps, whatever its memory held before.
    constructOverGarbage<DSI_Program> ([] (const DSI_Program& fresh) { EXPECT_EQ (fresh.dumpCount, 0); });
    constructOverGarbage<DSI_Combo> ([] (const DSI_Combo& fresh) { EXPECT_EQ (fresh.dumpCount, 0); });

    FileFolder folder;
    ScriptedChooser chooser;
    // First a missing file, then a 2-byte F0 F7 file, below the 10 bytes needed for a scan.
    chooser.choose (folder.file ("missing.t4b")).choose (folder.write ("short.t4b", fileBytesOf ({ 0xF0, 0xF7 })));
    FileMan files;

    EXPECT_FALSE (chooser.loadProgramBank (files));
    ASSERT_NE (files.program, nullptr);
    // The count is zero even though no counting step ran.
    EXPECT_EQ (files.program->dumpCount, 0) << "missing file";
    EXPECT_FALSE (chooser.loadProgramBank (files));
    EXPECT_EQ (files.program->dumpCount, 0) << "short file";
}

TEST (FileMan, ACancelledDialogChangesNothing)
{
    FileFolder folder;
    ScriptedChooser chooser;
    chooser.choose (folder.write ("prog.syx", programEditDump (patternRecord (400, 5, "Kept"))))
           .choose (folder.write ("combo.syx", comboEditDump (patternRecord (1024, 6, "Kept Combo"))));
    FileMan files;
    ASSERT_TRUE (chooser.loadSingleProgram (files));
    ASSERT_TRUE (chooser.loadSingleCombo (files));

    // Raw pointers are kept, so the checks at the end can show the very same objects remain and
    // none was replaced.
    const auto* program = files.program.get();
    const auto* combo = files.combo.get();
    const auto programData = program->data;
    const auto data = files.fileData;
    const auto path = files.chosenPath;

    // Six cancels, one for each of the six operations below, taken in order.
    chooser.cancel().cancel().cancel().cancel().cancel().cancel();
    EXPECT_FALSE (chooser.loadSingleProgram (files));
    EXPECT_FALSE (chooser.loadProgramBank (files));
    EXPECT_FALSE (chooser.loadSingleCombo (files));
    EXPECT_FALSE (chooser.saveFile (files, 101, "x", asArray (junk (20))));
    Bank_Program bank ("b");
    Bank_Combo combos ("c");
    EXPECT_FALSE (chooser.saveProgramBank (files, bank, 0, "x"));
    EXPECT_FALSE (chooser.saveComboBank (files, combos, "x"));

    EXPECT_EQ (files.program.get(), program);
    EXPECT_EQ (files.program->data, programData);
    EXPECT_EQ (files.combo.get(), combo);
    EXPECT_EQ (files.fileData, data);
    EXPECT_EQ (files.chosenPath, path);
    // The folder holds only the two files written at the start, so no cancelled save made a file.
    EXPECT_EQ (fileNamesIn (folder.folder), (juce::StringArray { "combo.syx", "prog.syx" }));
}

// --- Saving ------------------------------------------------------------------------------------------

TEST (FileMan, AProgramBankRoundTripsThroughItsFile)
{
    Bank_Program bank ("Program Bank C");
    fillProgramBank (bank);
    FileFolder folder;
    ScriptedChooser chooser;
    // The first answer "Bank C" is extended to "Bank C.t4b" on save; the second answer loads that
    // same file back.
    chooser.choose (folder.file ("Bank C")).choose (folder.file ("Bank C.t4b"));
    FileMan files;

    // Bank number 2 is passed in. The loop below finds it at byte 4 of every dump, with the slot
    // at byte 5.
    ASSERT_TRUE (chooser.saveProgramBank (files, bank, 2, "Bank C"));
    const auto saved = folder.file ("Bank C.t4b");
    // 128 dumps × 446 bytes = 57,088.
    ASSERT_EQ (saved.getSize(), 57088);
    const auto bytes = fileContent (saved);
    for (int s = 0; s < 128; ++s)
    {
        EXPECT_EQ (bytes[(size_t) (s * 446 + 4)], 2) << "bank number byte of slot " << s;
        EXPECT_EQ (bytes[(size_t) (s * 446 + 5)], s) << "slot byte of slot " << s;
    }

    ASSERT_TRUE (chooser.loadProgramBank (files));
    EXPECT_EQ (files.program->dumpCount, 128);
    Bank_Program back ("back");
    back.decodeProgramDumps (files.fileData.getRawDataPointer(), files.fileData.size());
    ASSERT_EQ (back.data.size(), 128 * 400);
    for (int s = 0; s < 128; ++s)
        for (int i = 0; i < 384; ++i)
            ASSERT_EQ (back.data[s * 400 + i], bank.data[s * 400 + i]) << "slot " << s << " byte " << i;
}

TEST (FileMan, AComboBankRoundTripsThroughItsFile)
{
    Bank_Combo bank ("Combo Bank");
    fillComboBank (bank);
    FileFolder folder;
    ScriptedChooser chooser;
    // This name already ends in ".syx", so it is kept as it is.
    chooser.choose (folder.file ("All Combos.syx"));
    FileMan files;

    ASSERT_TRUE (chooser.saveComboBank (files, bank, "All Combos"));
    const auto saved = folder.file ("All Combos.syx");
    // 128 dumps × 1177 bytes = 150,656.
    ASSERT_EQ (saved.getSize(), 150656);
    EXPECT_EQ (chooser.prompts.fileRequests[0].title, "Save Tetra Combo Bank");

    // Read back the way the combo bank command does: the whole file, then its 1177-byte dumps.
    const auto contents = files.loadWholeFile (saved.getFullPathName());
    int count = 0;
    // Collects the file's 1177-byte dumps and sets count to how many were found.
    const auto dumps = collectSysExDumps (contents.getRawDataPointer(), contents.size(), 1177, count);
    ASSERT_EQ (count, 128);
    for (int c = 0; c < 128; ++c)
    {
        DSI_Combo combo;
        ASSERT_TRUE (combo.decodeDump (dumps.getRawDataPointer() + c * 1177, 1177));
        // Byte 4 of each combo dump holds the combo's number.
        EXPECT_EQ (dumps[c * 1177 + 4], c);
        EXPECT_EQ (combo.data, juce::Array<juce::uint8> (bank.data.getRawDataPointer() + c * 1024, 1024)) << "combo " << c;
    }
}

TEST (FileMan, ProgramAndComboFilesHoldExactlyTheMessageGiven)
{
    const auto programMessage = asArray (programEditDump (patternRecord (400, 41)));
    const auto comboMessage = asArray (comboEditDump (patternRecord (1024, 42)));
    FileFolder folder;
    ScriptedChooser chooser;
    // "lead" is extended to "lead.t4p"; "pad.t4_c" already carries its extension.
    chooser.choose (folder.file ("lead")).choose (folder.file ("pad.t4_c"));
    FileMan files;

    ASSERT_TRUE (chooser.saveFile (files, saveProgramFileType, "lead", programMessage));
    ASSERT_TRUE (chooser.saveFile (files, saveComboFileType, "pad", comboMessage));
    // The files hold exactly the message bytes, with nothing added before or after.
    EXPECT_EQ (fileContent (folder.file ("lead.t4p")), asBytes (programMessage));
    EXPECT_EQ (fileContent (folder.file ("pad.t4_c")), asBytes (comboMessage));
}

TEST (FileMan, BankImagesOfShortBanksCountMissingBytesAsZero)
{
    Bank_Program programs ("short");
    // 530 bytes: slot 0 is whole (400 bytes), slot 1 gets 130 bytes, and slots 2 to 127 have none.
    programs.data = asArray (patternRecord (530, 51));   // slot 0 whole, slot 1 in part
    // The image is always the full 57,088 bytes, however short the bank is.
    const auto image = FileMan::programBankImage (programs, 0);
    ASSERT_EQ (image.size(), 57088);

    auto slot1 = patternRecord (400, 0);
    std::fill (slot1.begin(), slot1.end(), 0);
    // Slot 1's expected record is its 130 bytes at the front and zeros for the remaining 270.
    std::copy (programs.data.begin() + 400, programs.data.end(), slot1.begin());
    const FileBytes zeros (400, 0);

    EXPECT_EQ (FileBytes (image.begin(), image.begin() + 446), programDump (asBytes (programs.data), 0, 0));
    EXPECT_EQ (FileBytes (image.begin() + 446, image.begin() + 892), programDump (slot1, 0, 1));
    for (int s = 2; s < 128; ++s)
        ASSERT_EQ (FileBytes (image.begin() + s * 446, image.begin() + (s + 1) * 446), programDump (zeros, 0, s)) << "slot " << s;

    Bank_Combo combos ("short");
    // 1500 bytes: combo 0 is whole and combo 1 gets 476 bytes.
    combos.data = asArray (patternRecord (1500, 52));
    const auto comboImage = FileMan::comboBankImage (combos);
    ASSERT_EQ (comboImage.size(), 150656);
    auto combo1 = FileBytes (1024, 0);
    std::copy (combos.data.begin() + 1024, combos.data.end(), combo1.begin());
    EXPECT_EQ (FileBytes (comboImage.begin() + 1177, comboImage.begin() + 2354), comboDump (combo1, 1));
    // The last dump is combo 127, built from zeros.
    EXPECT_EQ (FileBytes (comboImage.end() - 1177, comboImage.end()), comboDump (FileBytes (1024, 0), 127));

    Bank_Program empty ("empty");
    // An empty bank still gives a full-size image.
    EXPECT_EQ (FileMan::programBankImage (empty, 0).size(), 57088);
}

TEST (FileMan, AFailedSaveReportsFailureAndLeavesTheOldFileWhole)
{
    FileFolder folder;
    const auto locked = folder.file ("locked");
    ASSERT_TRUE (locked.createDirectory());
    const auto old = programEditDump (patternRecord (400, 61, "Old Sound"));
    const auto target = locked.getChildFile ("sound.t4p");
    // The old file is put in place before the folder is made read-only.
    ASSERT_TRUE (target.replaceWithData (old.data(), old.size()));

    ScriptedChooser chooser;
    // The second answer is a path inside "a file", which the next line makes a regular file. The
    // path only has to be wrong when the save runs.
    chooser.choose (target).choose (folder.file ("a file").getChildFile ("inside.t4p"));
    folder.write ("a file", junk (12));
    FileMan files;
    bool saved = true;
    {
        // The block ends the read-only state before the checks below read the folder.
        ReadOnlyFolder readOnly (locked);
        saved = chooser.saveFile (files, saveProgramFileType, "sound", asArray (programEditDump (patternRecord (400, 62))));
    }

    EXPECT_FALSE (saved) << "the folder cannot be written";
    EXPECT_EQ (fileContent (target), old) << "the old file is whole";
    // Only the old file remains; no temporary file was left behind.
    EXPECT_EQ (fileNamesIn (locked), juce::StringArray { "sound.t4p" });
    // failedSave names the file that could not be written.
    EXPECT_EQ (files.failedSave, target) << "the caller learns which file was not saved";
    EXPECT_EQ (saveFailedMessage (files.failedSave), "\"sound.t4p\" could not be saved.");

    EXPECT_FALSE (chooser.saveFile (files, saveProgramFileType, "inside", asArray (junk (20)))) << "a file where a folder should be";
    EXPECT_EQ (files.failedSave, folder.file ("a file").getChildFile ("inside.t4p"));

    // A cancel, and a save that worked, are no failure.
    chooser.cancel().choose (folder.file ("saved.t4p"));
    EXPECT_FALSE (chooser.saveFile (files, saveProgramFileType, "x", asArray (junk (20))));
    // A cancel resets failedSave to an empty File.
    EXPECT_EQ (files.failedSave, juce::File());
    // failedSave is set by hand, so the successful save below has to clear it.
    files.failedSave = target;
    EXPECT_TRUE (chooser.saveFile (files, saveProgramFileType, "saved", asArray (junk (20))));
    EXPECT_EQ (files.failedSave, juce::File());
}

TEST (FileMan, ASaveThatFailsPartWayLeavesTheOldFileWhole)
{
    FileFolder folder;
    const auto old = joined ({ programEditDump (patternRecord (400, 71, "Old Bank")), junk (300) });
    const auto target = folder.write ("Combos.t4cb", old);
    Bank_Combo bank ("Combo Bank");
    fillComboBank (bank);

    ScriptedChooser chooser;
    chooser.choose (target);
    FileMan files;
    bool saved = true;
    {
        // A 100,000-byte limit stops the 150,656-byte write about two thirds of the way (100,000 /
        // 150,656 ≈ 0.66).
        FileSizeLimit limit (100000);   // the 150,656-byte bank stops two thirds of the way
        // Without the limit the save would succeed, so the test stops here if it was not applied.
        ASSERT_TRUE (limit.applied);
        saved = chooser.saveComboBank (files, bank, "Combos");
    }

    EXPECT_FALSE (saved);
    // The old contents survive the write that stopped part-way.
    EXPECT_EQ (fileContent (target), old);
    EXPECT_EQ (fileNamesIn (folder.folder), juce::StringArray { "Combos.t4cb" }) << "no temporary file is left";
}

// The program library list: its file written and read back, the import buffer and its
// duplicates, the filtered index and its counts, adding one program, scrolling, the mouse and the
// picture of a long library.

#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"
#include "librarian/FileMan.h"
#include "librarian/QorFile.h"
#include "model/Bank_Program.h"
#include "support/FileSizeLimit.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

using namespace libtest;

namespace
{
/** The list as the library page places it: rows 302 wide, 15 rows of 34 high. */
struct List
{
    // Defaults to 15 rows of 34 pixels, so 510 high; with fewer than 16 rows the list cannot
    // scroll.
    List() : List (34 * 15) {}

    // Lets a case set the height, for example 0, 20, 34 and 43 in the thumb test, where the track
    // is shorter than the thumb.
    explicit List (int height)
    {
        // Rows take the first 302 pixels; presses at x 320 land on the scroll bar in the cases
        // below.
        list.listWidth = 302;
        // The 32 pixels past the rows hold the scroll bar; the thumb is checked at x 304, 25 wide.
        list.setBounds (0, 0, 334, height);
        // Every listener code the list sends goes to the log, which the cases compare as strings
        // such as "201/3".
        list.addListener (&log);
    }

    QorFile list;
    ListLog log;
};

// Seeds run from firstSeed, so every record differs, but names count from 0: numberedRecords (2,
// 50) gives seeds 50 and 51 named "Program 0" and "Program 1".
std::vector<FileBytes> numberedRecords (int count, int firstSeed = 1, int category = 0)
{
    std::vector<FileBytes> records;
    for (int i = 0; i < count; ++i)
        records.push_back (record (firstSeed + i, "Program " + juce::String (i), category));
    return records;
}
} // namespace

// Library file ---------------------------------------------------------------------------------

TEST (QorFile, LibraryFilesOfOneAndManyRecordsHoldHeadRecordsAndTail)
{
    filetest::FileFolder folder;

    // One record, two records and a longer run, so head, records and tail are checked for each
    // size.
    for (const int count : { 1, 2, 37 })
    {
        // A fresh list for each count, so no records carry over from the previous pass.
        List l;
        const auto records = numberedRecords (count);
        fill (l.list, records);

        const auto file = folder.file ("lib" + juce::String (count) + ".t4l");
        // An ASSERT here ends the whole test, not just this count, if the write fails.
        ASSERT_TRUE (l.list.writeLibraryFile (file)) << count;
        EXPECT_EQ (filetest::fileContent (file), libraryFile (records)) << count << " records, byte for byte";
        // A 13-byte head, 400 bytes per record and a 13-byte tail: 37 records give 26 + 14800 =
        // 14826 bytes.
        EXPECT_EQ (file.getSize(), 26 + 400 * count);

        // Read back as the page reads a chosen library file.
        List back;
        // Offset 13 skips the head; the 13-byte tail is shorter than a record and is not taken.
        back.list.appendRecords (block (filetest::fileContent (file)), 13);
        // false replaces the library with the import buffer, as the commit test below shows; true
        // appends.
        back.list.commitImport (false);
        EXPECT_EQ (recordsOf (back.list.records), records) << count;
    }
}

TEST (QorFile, AnEmptyLibraryWritesNothingAndLeavesAnOldFile)
{
    filetest::FileFolder folder;
    // Two records written as a library file, which must survive the failed writes unchanged.
    const auto old = libraryFile (numberedRecords (2));
    const auto file = folder.write ("default_Lib.t4l", old);
    const auto missing = folder.file ("new.t4l");

    List l;
    // A list with no records refuses to write, whether or not the file exists.
    EXPECT_FALSE (l.list.writeLibraryFile (file));
    EXPECT_FALSE (l.list.writeLibraryFile (missing));
    EXPECT_EQ (filetest::fileContent (file), old);
    EXPECT_FALSE (missing.exists());
}

TEST (QorFile, ReadersSkipTheHeadAndTakeWholeRecordsWhateverTheMarkersHold)
{
    const auto records = numberedRecords (3);
    List l;
    // Each marker is 13 characters, as long as the head and the tail, so only its content differs
    // from a real file.
    l.list.appendRecords (block (libraryFile (records, "anything at a", "ll, not looke")), 13);
    l.list.commitImport (false);
    EXPECT_EQ (recordsOf (l.list.records), records);
}

TEST (QorFile, AFailedWriteReportsFailureAndLeavesTheOldFile)
{
    filetest::FileFolder folder;
    const auto old = libraryFile (numberedRecords (1, 90));
    const auto file = folder.write ("kept.t4l", old);

    List l;
    // Fifty records make 26 + 20000 = 20026 bytes, well past the 4096-byte limit set below.
    fill (l.list, numberedRecords (50));
    {
        // The limit holds only inside this block; the ASSERT stops the test where it could not be
        // applied.
        const FileSizeLimit limit (4096);
        ASSERT_TRUE (limit.applied);
        EXPECT_FALSE (l.list.writeLibraryFile (file));
    }
    EXPECT_EQ (filetest::fileContent (file), old);
    // A folder as the target is refused rather than replaced.
    EXPECT_FALSE (l.list.writeLibraryFile (folder.folder)) << "a folder is not replaced";
}

TEST (QorFile, SaveAsAsksForALibraryFileAndSaysWhetherItWasWritten)
{
    filetest::FileFolder folder;
    // Answers the list's file prompts as scripted and records each request.
    filetest::ScriptedChooser chooser;
    List l;
    const auto records = numberedRecords (4);
    fill (l.list, records);

    chooser.cancel();
    // After a cancel the save reports false through done, and failedSave stays empty.
    EXPECT_FALSE (chooser.answered ([&] (auto done) { l.list.saveLibraryAs (done); }));
    EXPECT_EQ (l.list.failedSave(), juce::File()) << "a cancel is no failure";
    ASSERT_EQ (chooser.prompts.fileRequests.size(), 1u);
    const auto& request = chooser.prompts.fileRequests[0];
    EXPECT_TRUE (request.save);
    EXPECT_EQ (request.title, "Save Tetra Program Library");
    EXPECT_EQ (request.filePatterns, "*.t4l");
    // With no file chosen before, the prompt proposes "Untitled".
    EXPECT_EQ (request.initialFileOrFolder.getFileName(), "Untitled");

    chooser.choose (folder.file ("mine.t4l"));
    EXPECT_TRUE (chooser.answered ([&] (auto done) { l.list.saveLibraryAs (done); }));
    EXPECT_EQ (filetest::fileContent (folder.file ("mine.t4l")), libraryFile (records));

    // Choosing a folder makes the save report false and leaves that folder in failedSave.
    chooser.choose (folder.folder);
    EXPECT_FALSE (chooser.answered ([&] (auto done) { l.list.saveLibraryAs (done); })) << "a choice that cannot be written is no save";
    EXPECT_EQ (l.list.failedSave(), folder.folder) << "and the caller learns which file";
}

TEST (QorFile, MergingAppliesThisInstancesChangesToWhatTheFileHoldsNow)
{
    // Records 1 to 5 as both instances read them; the other instance's changes are in `file`,
    // this one's in `ours`.
    const auto r = [] (int seed, const char* name = nullptr, int category = 0)
    { return record (seed, name != nullptr ? juce::String (name) : "Program " + juce::String (seed), category); };
    // The shared starting point both instances read before either changed anything.
    const std::vector<FileBytes> before { r (1), r (2), r (3), r (4), r (5) };

    struct Row
    {
        const char* what;
        std::vector<FileBytes> file, ours, expected;
    };

    // Records match only when every byte is equal, so a rename or a new category counts as a
    // deletion and an addition; the file's order is kept and this instance's additions follow at
    // the end.
    const Row table[] {
        { "the other added one, this one another",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, { r (1), r (2), r (3), r (4), r (5), r (7) },
          { r (1), r (2), r (3), r (4), r (5), r (6), r (7) } },
        { "this one deleted one, the other changed nothing",
          before, { r (1), r (3), r (4), r (5) }, { r (1), r (3), r (4), r (5) } },
        { "this one deleted one, the other another",
          { r (1), r (2), r (4), r (5) }, { r (1), r (2), r (3), r (5) }, { r (1), r (2), r (5) } },
        { "both added the same record: once",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, { r (1), r (2), r (3), r (4), r (5), r (6) },
          { r (1), r (2), r (3), r (4), r (5), r (6) } },
        { "a rename and a new category here stay in place",
          { r (6), r (1), r (2), r (3), r (4), r (5) }, { r (1), r (2, "Renamed"), r (3, nullptr, 7), r (4), r (5) },
          { r (6), r (1), r (2, "Renamed"), r (3, nullptr, 7), r (4), r (5) } },
        { "a rename of a record the other deleted is kept, at the end",
          { r (1), r (3), r (4), r (5) }, { r (1), r (2, "Renamed"), r (3), r (4), r (5) },
          { r (1), r (3), r (4), r (5), r (2, "Renamed") } },
        { "both renamed one record: both names stay",
          { r (1), r (2, "Theirs"), r (3), r (4), r (5) }, { r (1), r (2, "Ours"), r (3), r (4), r (5) },
          { r (1), r (2, "Theirs"), r (3), r (4), r (5), r (2, "Ours") } },
        { "a deletion here of a record the other renamed keeps its new name",
          { r (1), r (2, "Theirs"), r (3), r (4), r (5) }, { r (1), r (3), r (4), r (5) },
          { r (1), r (2, "Theirs"), r (3), r (4), r (5) } },
        { "emptied here while the other added one: only its addition",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, {}, { r (6) } },
        { "the file emptied by the other: only this one's addition",
          {}, { r (1), r (2), r (3), r (4), r (5), r (7) }, { r (7) } },
        { "a program added twice here stays twice while the other added one",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, { r (1), r (2), r (3), r (4), r (5), r (2) },
          { r (1), r (2), r (3), r (4), r (5), r (6), r (2) } },
        { "a bank appended here that repeats a program keeps the repeat",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, { r (1), r (2), r (3), r (4), r (5), r (7), r (3) },
          { r (1), r (2), r (3), r (4), r (5), r (6), r (7), r (3) } },
        { "added twice here, once by the other: twice",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, { r (1), r (2), r (3), r (4), r (5), r (6), r (6) },
          { r (1), r (2), r (3), r (4), r (5), r (6), r (6) } },
        { "replaced here by an import",
          { r (1), r (2), r (3), r (4), r (5), r (6) }, { r (8), r (9) }, { r (6), r (8), r (9) } },
    };

    for (const auto& row : table)
    {
        // Arguments are the file as it is now, the shared start, then this instance's records; in
        // the third row the file lost r3 and ours lost r4, leaving r1, r2, r5.
        const auto merged = mergeLibraryRecords (block (joinedRecords (row.file)), block (joinedRecords (before)),
                                                 block (joinedRecords (row.ours)));
        EXPECT_EQ (recordsOf (merged), row.expected) << row.what;
    }
}

// Import buffer --------------------------------------------------------------------------------

TEST (QorFile, ABlockWithoutAWholeRecordPastTheOffsetLeavesTheImportBuffer)
{
    struct Row
    {
        const char* what;
        size_t blockSize;
        size_t offset;
        int recordsTaken;   // -1: the import buffer keeps what it had
    };

    // With the 13-byte head, one whole record needs 413 bytes; at 412 nothing is taken, and the
    // largest offset must be refused rather than wrap past the end.
    const Row table[] {
        { "an empty block", 0, 13, -1 },
        { "a file shorter than the head", 12, 13, -1 },
        { "a block that ends at the offset", 13, 13, -1 },
        { "one byte short of a record", 412, 13, -1 },
        { "an offset far past the end", 800, 5000, -1 },
        { "the largest offset", 800, std::numeric_limits<size_t>::max(), -1 },
        { "exactly one record", 413, 13, 1 },
        { "a record and a tail", 426, 13, 1 },
        { "two records from offset 0", 800, 0, 2 },
    };

    // One record sits in the import buffer first, so a refused block can be seen to leave it
    // there.
    const auto waiting = numberedRecords (1, 500);
    const auto source = numberedRecords (3, 900);
    // A 13-byte head of 'x' before three records, 1213 bytes in all.
    FileBytes bytes (13, 'x');
    const auto body = joinedRecords (source);
    bytes.insert (bytes.end(), body.begin(), body.end());

    for (const auto& row : table)
    {
        List l;
        l.list.appendRecords (block (joinedRecords (waiting)), 0);
        // For offset 0 the slice starts after the head, so it begins at a record; otherwise it
        // starts at byte 0 and the offset skips the head.
        const FileBytes part (bytes.begin() + (row.offset == 0 ? 13 : 0),
                          bytes.begin() + (row.offset == 0 ? 13 : 0) + (long) row.blockSize);
        l.list.appendRecords (block (part), row.offset);

        // A block that yields records replaces what the buffer held: the expected list holds only
        // source records, not the waiting one.
        if (row.recordsTaken < 0)
        {
            EXPECT_EQ (recordsOf (l.list.importBuffer), waiting) << row.what;
        }
        else
        {
            const std::vector<FileBytes> expected (source.begin(), source.begin() + row.recordsTaken);
            EXPECT_EQ (recordsOf (l.list.importBuffer), expected) << row.what;
        }
    }
}

TEST (QorFile, DuplicatesAreDroppedWithinOneImportOnly)
{
    // A bank of 128 programs that holds program 5 again in slot 70.
    auto programs = numberedRecords (128, 10);
    // Slot 70 repeats slot 5 byte for byte.
    programs[70] = programs[5];
    Bank_Program bank ("Program Bank A");
    for (int i = 0; i < 128; ++i)
        storeProgramInBank (bank, i, filetest::asArray (programs[(size_t) i]));

    List l;
    l.list.importProgramBank (bank, 128);
    // The second copy is dropped, leaving 127 x 400 = 50800 bytes.
    ASSERT_EQ (l.list.importBuffer.getSize(), 127u * 400);
    auto expected = programs;
    // The later copy goes; slot 5 keeps its place.
    expected.erase (expected.begin() + 70);
    EXPECT_EQ (recordsOf (l.list.importBuffer), expected) << "in bank order, the repeat skipped";

    l.list.commitImport (false);
    // The same bank again yields the same 127 records, and appending them doubles the library to
    // 254, since records are compared only within one import.
    l.list.importProgramBank (bank, 128);
    l.list.commitImport (true);
    EXPECT_EQ (l.list.recordCount(), 254) << "the library itself is not compared";
}

TEST (QorFile, RecordsThatDifferInAnyByteAreAllKept)
{
    // Records equal in the bytes compared first (category, name, byte 0) and differing elsewhere.
    const auto base = record (3, "Same Name", 7);
    std::vector<FileBytes> records;
    // Byte 117 holds the category and bytes 184 to 199 the name, so 116, 118, 183 and 200 sit just
    // beside them, 1 just past byte 0 and 399 is the last byte.
    for (const int position : { 1, 116, 118, 183, 200, 399 })
    {
        auto r = base;
        // XOR with 0x5a changes the byte whatever it held.
        r[(size_t) position] ^= 0x5a;
        records.push_back (r);
    }
    // The first copy of base is kept and the second dropped: six variants plus base give seven
    // records.
    records.push_back (base);
    records.push_back (base);

    List l;
    l.list.appendRecords (block (joinedRecords (records)), 0);
    EXPECT_EQ (l.list.importBuffer.getSize(), 7u * 400);
}

TEST (QorFile, ABankImportTakesCountRecordsWithZerosPastTheBanksData)
{
    Bank_Program bank ("short");
    storeProgramInBank (bank, 0, filetest::asArray (record (1)));
    storeProgramInBank (bank, 1, filetest::asArray (record (2)));

    List l;
    // Asks for four records from a bank that holds two: slots 2 and 3 are equal zero records, so
    // only one of them is kept.
    l.list.importProgramBank (bank, 4);
    const auto taken = recordsOf (l.list.importBuffer);
    ASSERT_EQ (taken.size(), 3u) << "two programs and one zero record (the second zero record is a repeat)";
    EXPECT_EQ (taken[2], FileBytes (400, 0));
}

TEST (QorFile, CommittingAppendsOrReplacesAndAnEmptyImportCommitsNothing)
{
    const auto first = numberedRecords (3, 1);
    const auto second = numberedRecords (2, 50);
    List l;
    fill (l.list, first);

    // Fills the import buffer with the seed-50 and seed-51 records for both commits.
    l.list.appendRecords (block (joinedRecords (second)), 0);
    l.list.commitImport (true);
    auto both = first;
    both.insert (both.end(), second.begin(), second.end());
    EXPECT_EQ (recordsOf (l.list.records), both);
    // Committing does not empty the buffer, so the replace below takes the same two records.
    EXPECT_EQ (recordsOf (l.list.importBuffer), second) << "the import buffer keeps its records";

    l.list.commitImport (false);
    EXPECT_EQ (recordsOf (l.list.records), second);

    l.list.importBuffer.reset();
    l.log.calls.clear();
    // An empty buffer commits nothing: the library stays and no listener code is sent.
    l.list.commitImport (false);
    EXPECT_EQ (recordsOf (l.list.records), second);
    EXPECT_TRUE (l.log.calls.empty());
}

// Index and counts -----------------------------------------------------------------------------

TEST (QorFile, TheIndexShowsAllOrOneCategoryAndCountsEveryCategoryBelowThirty)
{
    // Ten records; 30 and 255 are past the counted range, and 3 appears at indexes 0, 2 and 8.
    const int categories[] { 3, 0, 3, 25, 26, 29, 30, 255, 3, 5 };
    std::vector<FileBytes> records;
    for (int i = 0; i < (int) std::size (categories); ++i)
        records.push_back (record (i + 1, "P" + juce::String (i), categories[i]));

    List l;
    fill (l.list, records);
    // Without a filter every record has a row, counted or not.
    EXPECT_EQ (l.list.rowCount, 10);
    EXPECT_EQ (l.list.rows, juce::Array<int> ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));

    juce::Array<int> counts;
    // Thirty zeros, one count for each category 0 to 29.
    counts.insertMultiple (0, 0, 30);
    counts.set (0, 1);
    counts.set (3, 3);
    counts.set (5, 1);
    counts.set (25, 1);
    counts.set (26, 1);
    counts.set (29, 1);
    EXPECT_EQ (l.list.categoryCounts, counts) << "categories 30 and 255 are counted nowhere";

    l.list.filterCategory = 3;
    l.log.calls.clear();
    // 1 applies filterCategory; the rebuild sends "202/100".
    l.list.rebuildIndex (1);
    EXPECT_EQ (l.list.rows, juce::Array<int> ({ 0, 2, 8 }));
    EXPECT_EQ (l.list.rowCount, 3);
    EXPECT_EQ (l.list.categoryCounts, counts) << "the counts are of the whole library";
    EXPECT_EQ (l.log.calls, std::vector<juce::String> { "202/100" });

    // 0 shows all rows again but leaves filterCategory as it was.
    l.list.rebuildIndex (0);
    EXPECT_EQ (l.list.rowCount, 10);
    EXPECT_EQ (l.list.filterCategory, 3);
}

TEST (QorFile, ARebuildClearsTheSelectionAndScrollsToTheTop)
{
    List l;
    fill (l.list, numberedRecords (40));
    // Seven steps down make row 7 the first visible row.
    for (int i = 0; i < 7; ++i)
        l.list.wheelMoved (-1.0f);
    // y 40 is in the second visible row, 34 to 67, so row 7 + 1 = 8.
    l.list.pressAt (50, 40);
    ASSERT_EQ (l.list.firstVisibleRow, 7);
    ASSERT_EQ (l.list.selectedRow, 8);

    l.list.rebuildIndex (0);
    EXPECT_EQ (l.list.selectedRow, -1);
    EXPECT_EQ (l.list.selectedRecord, -1);
    EXPECT_EQ (l.list.firstVisibleRow, 0);
    EXPECT_EQ (l.list.scrollPosition, 0);

    // The rebuild also resets scrollPosition, so no leftover fraction adds to the next step.
    l.list.wheelMoved (-1.0f);
    EXPECT_EQ (l.list.firstVisibleRow, 1) << "the first step after the rebuild moves one row";
}

TEST (QorFile, RecordNamesShowCharactersFrom32To127AndAOtherwise)
{
    auto r = record (1, "Bass");
    // The name starts at byte 184, so these set its fifth to eighth and its last characters.
    r[184 + 4] = 31;
    r[184 + 5] = 128;
    r[184 + 6] = 0;
    r[184 + 7] = 127;
    r[184 + 15] = 32;
    const auto records = block (joinedRecords ({ record (2, "First"), r }));

    const auto name = libraryRecordName (records, 1);
    EXPECT_EQ (name.length(), 16);
    // 31, 128 and 0 each show as 'A', 127 shows as itself and 32 as a space, giving 16 characters.
    EXPECT_EQ (name, juce::String ("BassAAA") + juce::String::charToString (127) + "        ");
    EXPECT_EQ (libraryRecordName (records, 0), "First           ");
    // A record index past the block reads as 16 'A's.
    EXPECT_EQ (libraryRecordName (records, 2), "AAAAAAAAAAAAAAAA") << "past the block";

    // Only the name is compared: seed 9 differs from seed 2, yet the names match.
    EXPECT_TRUE (libraryRecordSameName (records, 0, record (9, "First").data()));
    EXPECT_FALSE (libraryRecordSameName (records, 0, record (9, "Firsts").data()));
    // An index past the block never matches.
    EXPECT_FALSE (libraryRecordSameName (records, 2, r.data()));
}

// Adding one program ---------------------------------------------------------------------------

TEST (QorFile, AnAddedProgramGetsItsNameAndItsRowIsSelected)
{
    List l;
    fill (l.list, numberedRecords (3));
    l.log.calls.clear();

    // The program keeps its seed and category 4; only the name is replaced by the one given.
    l.list.importProgramFile ("New Sound", block (record (40, "Old", 4)));
    ASSERT_EQ (l.list.recordCount(), 4);
    const auto added = recordAt (l.list.records, 3);
    EXPECT_EQ (libraryRecordName (l.list.records, 3), "New Sound       ");
    auto expected = record (40, "New Sound", 4);
    EXPECT_EQ (added, expected);
    EXPECT_EQ (l.list.selectedRow, 3);
    EXPECT_EQ (l.list.selectedRecord, 3);
    // The rebuild's "202/100" comes before "201/3", the selection of the new row.
    EXPECT_EQ (l.log.calls, (std::vector<juce::String> { "202/100", "201/3" }));
}

TEST (QorFile, WithAFilterOnlyAProgramOfThatCategoryIsSelected)
{
    List l;
    // With filter 3 only records 0 and 2 are shown.
    fill (l.list, { record (1, "A", 3), record (2, "B", 5), record (3, "C", 3) });
    l.list.filterCategory = 3;
    l.list.rebuildIndex (1);

    // The category-5 program is added but has no row, so nothing is selected.
    l.list.importProgramFile ("Five", block (record (10, "", 5)));
    EXPECT_EQ (l.list.recordCount(), 4);
    EXPECT_EQ (l.list.selectedRow, -1) << "a category-5 program is not shown";

    l.list.importProgramFile ("Three", block (record (11, "", 3)));
    EXPECT_EQ (l.list.rowCount, 3);
    // Record 4 is the third shown row, after records 0 and 2.
    EXPECT_EQ (l.list.selectedRow, 2);
    EXPECT_EQ (l.list.selectedRecord, 4);
}

TEST (QorFile, AProgramThatIsThereAlreadySelectsItsOwnRowOrNothing)
{
    const std::vector<FileBytes> records { record (1, "Keys", 1), record (2, "Pad", 24), record (3, "Bell", 18) };
    List l;
    fill (l.list, records);
    l.log.calls.clear();

    // An equal record adds nothing and selects the existing row, still after the rebuild code.
    l.list.importProgramFile ("Keys", block (records[0]));
    EXPECT_EQ (l.list.recordCount(), 3) << "nothing added";
    EXPECT_EQ (l.list.selectedRow, 0) << "the equal record's row, not the last row";
    EXPECT_EQ (l.list.selectedRecord, 0);
    EXPECT_EQ (l.log.calls, (std::vector<juce::String> { "202/100", "201/0" }));

    l.list.filterCategory = 18;
    l.list.rebuildIndex (1);
    l.log.calls.clear();
    // Pad is category 24 and hidden by filter 18, so only the rebuild is reported.
    l.list.importProgramFile ("Pad", block (records[1]));
    EXPECT_EQ (l.list.selectedRow, -1) << "the equal record is not shown";
    EXPECT_EQ (l.log.calls, std::vector<juce::String> { "202/100" });
}

// Scrolling and the mouse ----------------------------------------------------------------------

TEST (QorFile, WheelStepsStopAtEitherEndAndTheFirstStepBackMoves)
{
    List l;
    fill (l.list, numberedRecords (20));
    ASSERT_EQ (l.list.visibleRows(), 15);
    // Twenty records with 15 visible leave five rows of scroll.
    ASSERT_EQ (l.list.scrollRange(), 5);

    for (int i = 0; i < 9; ++i)
        l.list.wheelMoved (-1.0f);
    EXPECT_EQ (l.list.firstVisibleRow, 5);
    // The first step back moves at once: steps past the end were not stored.
    l.list.wheelMoved (1.0f);
    EXPECT_EQ (l.list.firstVisibleRow, 4);

    for (int i = 0; i < 9; ++i)
        l.list.wheelMoved (1.0f);
    EXPECT_EQ (l.list.firstVisibleRow, 0);
    l.list.wheelMoved (-1.0f);
    EXPECT_EQ (l.list.firstVisibleRow, 1);
    // A zero wheel delta does not move.
    l.list.wheelMoved (0.0f);
    EXPECT_EQ (l.list.firstVisibleRow, 1);
}

TEST (QorFile, AListTallerThanItsRowsNeverScrollsAboveItsFirstRow)
{
    List l;
    fill (l.list, numberedRecords (4));

    l.list.pressAt (50, 10);
    // Dragging below the list scrolls a row at a time only where there is range; four records have
    // none.
    for (int i = 0; i < 3; ++i)
        l.list.dragTo (l.list.getHeight() + 20);   // dragged below the list
    EXPECT_EQ (l.list.firstVisibleRow, 0);
    l.list.dragTo (-20);
    EXPECT_EQ (l.list.firstVisibleRow, 0);

    // y 100 is in the third row, 68 to 101.
    l.list.pressAt (50, 100);
    EXPECT_EQ (l.list.selectedRow, 2) << "rows are still where they are drawn";
}

TEST (QorFile, AListNoTallerThanTheThumbPaintsAndDragsWithoutDividingByZero)
{
    // 43 is the thumb's height, as in the 467-pixel track below, so every height here leaves no
    // travel.
    for (const int height : { 0, 20, 34, 43 })
    {
        List l (height);
        fill (l.list, numberedRecords (30));
        ASSERT_TRUE (l.list.canScroll());

        // Painting places the thumb and sets scrollRatio.
        const auto picture = testpictures::snapshot (l.list);
        (void) picture;
        EXPECT_EQ (l.list.thumbY, 0) << height;
        EXPECT_TRUE (std::isfinite (l.list.scrollRatio)) << height;

        // x 320 is on the scroll bar; the drag must keep the first row within the range.
        l.list.pressAt (320, 10);
        l.list.dragTo (30);
        l.list.release();
        EXPECT_GE (l.list.firstVisibleRow, 0) << height;
        EXPECT_LE (l.list.firstVisibleRow, l.list.scrollRange()) << height;
    }
}

TEST (QorFile, APressSelectsTheRowUnderItAndBelowTheLastRowTheLastRow)
{
    List l;
    fill (l.list, numberedRecords (6));
    l.log.calls.clear();

    // y 73 is in the third row.
    l.list.pressAt (100, 34 * 2 + 5);
    EXPECT_EQ (l.list.selectedRow, 2);
    // y 408 is far below six rows; the last row is taken.
    l.list.pressAt (100, 34 * 12);
    EXPECT_EQ (l.list.selectedRow, 5);
    EXPECT_EQ (l.list.selectedRecord, 5);
    EXPECT_EQ (l.log.calls, (std::vector<juce::String> { "201/2", "201/5" }));

    // Presses at x 0, at the edge of the rows (302 - 30) and on a list without a scroll bar.
    for (const int x : { 0, 272, 300 })
        l.list.pressAt (x, 5);
    EXPECT_EQ (l.list.selectedRow, 5);
}

TEST (QorFile, APressOnAnEmptyListSelectsNothingAndTellsNobody)
{
    List l;
    // With no rows nothing is selected and no code is sent.
    l.list.pressAt (100, 10);
    EXPECT_EQ (l.list.selectedRow, -1);
    EXPECT_EQ (l.list.selectedRecord, -1);
    EXPECT_TRUE (l.log.calls.empty());
}

TEST (QorFile, APressBesideTheThumbScrollsARowAndTheTimerGoesOnUntilRelease)
{
    List l;
    fill (l.list, numberedRecords (40));
    // Painting at the top places the thumb at y 0, so y 300 is below it.
    testpictures::snapshot (l.list);   // places the thumb
    ASSERT_EQ (l.list.thumbY, 0);

    // One row at once, then 200 ms repeats, each moving one more row.
    l.list.pressAt (320, 300);
    EXPECT_EQ (l.list.firstVisibleRow, 1);
    EXPECT_TRUE (l.list.isTimerRunning());
    EXPECT_EQ (l.list.getTimerInterval(), 200);
    l.list.timerCallback();
    l.list.timerCallback();
    EXPECT_EQ (l.list.firstVisibleRow, 3);
    l.list.release();
    EXPECT_FALSE (l.list.isTimerRunning());

    testpictures::snapshot (l.list);
    // The thumb has moved down, so y 2 is above it.
    ASSERT_GT (l.list.thumbY, 10);
    l.list.pressAt (320, 2);
    EXPECT_EQ (l.list.firstVisibleRow, 2);
    l.list.timerCallback();
    EXPECT_EQ (l.list.firstVisibleRow, 1);
    l.list.release();
}

TEST (QorFile, DraggingTheThumbScrollsInProportion)
{
    List l;
    fill (l.list, numberedRecords (40));   // range 25
    testpictures::snapshot (l.list);

    // y 20 is on the thumb, which is 43 high at the top.
    l.list.pressAt (320, 20);
    ASSERT_TRUE (l.list.draggingThumb);
    // A drag far down stops at row 25, the end of the range.
    l.list.dragTo (510);
    EXPECT_EQ (l.list.firstVisibleRow, 25) << "the bottom of the track";
    l.list.dragTo (23 + 467 / 2);
    // Track 34 x 15 - 43 = 467; the thumb's top at 233 of it asks for 233 x 25 / 467 = 12.
    EXPECT_EQ (l.list.firstVisibleRow, 12);
    // A drag above the track stops at row 0.
    l.list.dragTo (0);
    EXPECT_EQ (l.list.firstVisibleRow, 0);
}

TEST (QorFile, ADoubleClickTellsTheListenersLastAddedFirst)
{
    List l;
    ListLog second;
    // The log was already added in the constructor; it still gets the double click only once.
    l.list.addListener (&second);
    l.list.addListener (&l.log);
    l.list.mouseDoubleClick (librariantest::mouseEventAt (l.list, 10, 10));
    EXPECT_EQ (l.log.calls, std::vector<juce::String> { "double 0,0" });
    EXPECT_EQ (second.calls, std::vector<juce::String> { "double 0,0" });
    // The list does not take the key.
    EXPECT_FALSE (l.list.keyPressed (juce::KeyPress ('a')));
}

TEST (QorFile, DrawsALongLibraryWithItsSelectedRowAndScrollBar)
{
    List l;
    std::vector<FileBytes> records;
    const char* names[] { "Warm Strings", "Acid Bass", "Glass Bells", "Soft Pad", "Sync Lead", "Organ 2" };
    for (int i = 0; i < 300; ++i)
        records.push_back (record (i + 1, names[i % 6] + juce::String (" ") + juce::String (i), (i * 7) % 27));
    fill (l.list, records);
    // 120 steps down, well within a range of 300 - 15 = 285.
    for (int i = 0; i < 120; ++i)
        l.list.wheelMoved (-1.0f);
    // y 112 is in the fourth visible row.
    l.list.pressAt (100, 34 * 3 + 10);

    const auto picture = testpictures::snapshot (l.list);
    testpictures::writeTestPicture (picture, "library-list.png");

    // x 36 at 27 pixels into a row tells a selected fill from an unselected one.
    EXPECT_EQ (picture.getPixelAt (36, 34 * 3 + 27).getARGB(), 0xff7b7f95u) << "the selected row's fill";
    EXPECT_EQ (picture.getPixelAt (36, 34 * 4 + 27).getARGB(), 0xff3b3b43u) << "an unselected row's fill";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 44, 34 * 3 + 8, 120, 18 })) << "the selected name";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 44, 34 * 5 + 8, 120, 18 }, 0.7f)) << "a name";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 200, 34 * 5 + 8, 100, 20 }, 0.6f)) << "a category";
    // The thumb's 43 pixels start at thumbY as placed by this paint.
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 304, l.list.thumbY, 25, 43 }, 0.4f)) << "the thumb";
}

// The library page: its buttons and category grid, every LOAD source, the overlay's questions and
// their answers, rename, delete, add current, applying a row, and the default library read when
// the page is built and written when it is destroyed.

#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/LibClass.h"
#include "model/Bank_Program.h"
#include "model/ParameterVocabulary.h"
#include "support/TestFolders.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"
#include "support/UnreadableFile.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace libtest;

namespace
{
// The LOAD menu's item ids for the two file sources and the preset bank;
// TheLoadMenuOffersBothFilesTheFourBanksAndThePresetBank checks them against the menu texts. The
// four bank items, 100 to 103, are written as bare numbers where a test uses one, such as 101 for
// bank B.
constexpr int loadItemLibraryFile = 200;
constexpr int loadItemBankFile = 300;
constexpr int loadItemPresetBank = 777;

/** The page as the library manager window shows it (1000 x 528), on a processor of its own
    whose application-data folder is a fresh temporary folder. */
struct Page
{
    // The page is built at once, so it reads the default library from a folder that holds none
    // yet. Tests that need a default library on disk write it first and then call build again.
    Page() { build(); }

    // The page goes first: its destructor writes the default library, and it was built on
    // *processor, so the processor must still exist while that happens.
    ~Page()
    {
        page.reset();
        processor.reset();
    }

    // make_unique builds the new page before the assignment destroys any old one. The new page
    // therefore reads the default library before the old page stores its own, so callers that want
    // the old page's store on disk reset page first.
    void build()
    {
        page = std::make_unique<LibClass> (*processor);
        // The button, list and grid bounds checked in BuildsItsButtonsWithIdsHoverTextsAndPlaces
        // follow from this 1000 x 528 size.
        page->setBounds (0, 0, 1000, 528);
    }

    // This is the file the page reads when built and writes when destroyed. It sits under the
    // platform's temporary folder, so each Page starts without one.
    juce::File defaultLibrary() const { return platform.folder.getFolder().getChildFile ("Tralvendir/default_Lib.t4l"); }

    /** Closes the page, then writes the default library with these bytes, as another program or
        instance left it. */
    void writeDefaultLibrary (const FileBytes& contents)
    {
        // Resetting first keeps the closing page's store from writing over the bytes about to be
        // written. The caller builds a page again afterwards.
        page.reset();
        defaultLibrary().getParentDirectory().createDirectory();
        // An ASSERT in a void helper returns only from this helper when it fails, so the calling
        // test goes on with the file unwritten.
        ASSERT_TRUE (defaultLibrary().replaceWithData (contents.data(), contents.size()));
    }

    // This is a linear search by exact caption and returns nullptr when nothing matches. shown and
    // press dereference the result at once, so they need one of the eight captions.
    LibBut* button (const juce::String& caption) const
    {
        for (auto* b : page->buttons)
            if (b->caption == caption)
                return b;
        return nullptr;
    }

    // Visibility is how the page marks which buttons apply. SAVE and CLEAR ALL, for example, hide
    // when no row is shown.
    bool shown (const juce::String& caption) const { return button (caption)->isVisible(); }

    /** A press on the page's button, as the user makes it, then the answers of the menus and
        choosers it opens. */
    void press (const juce::String& caption)
    {
        auto& b = *button (caption);
        // A press is a mouseDown alone, because LibBut reports a click on the press and nothing on
        // the release.
        b.mouseDown (librariantest::mouseEventAt (b));
        // Menu choices and chooser answers are queued before the press. They are handed out here
        // to whatever the press opened.
        prompts().answerPrompts();
    }

    /** Chooses a LOAD item (and the file the chooser then answers with, if any). */
    void load (int item, const juce::File& file = {})
    {
        // The choice is queued before the press so the LOAD menu the press opens can take it. With
        // nothing queued, the menu is dismissed.
        prompts().menuChoices.push_back (item);
        // A default File queues no chooser answer. That fits the bank and preset-bank items, which
        // open no chooser, and tests that only look at the chooser's request.
        if (file != juce::File())
            chooser.choose (file);
        press ("LOAD");
    }

    // The overlay is made on first use, so it can still be null. A hidden overlay counts as no
    // question.
    bool overlayShown() const { return page->overlay != nullptr && page->overlay->isVisible(); }
    // When nothing is shown this returns an empty string, so tests can compare it after the
    // overlay has closed.
    juce::String question() const { return overlayShown() ? page->overlay->titleLabel->getText() : juce::String(); }

    /** The captions of the overlay's shown buttons, left to right. */
    std::vector<juce::String> answers() const
    {
        // The three buttons are collected and then sorted by x, because the member order need not
        // match their places on screen. For example, the lone OK of a message is noButton, centred
        // at x 450.
        std::vector<LibBut*> shownButtons;
        for (auto* b : { page->overlay->okButton.get(), page->overlay->noButton.get(), page->overlay->cancelButton.get() })
            if (b->isVisible())
                shownButtons.push_back (b);
        std::sort (shownButtons.begin(), shownButtons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        std::vector<juce::String> captions;
        for (auto* b : shownButtons)
            captions.push_back (b->caption);
        return captions;
    }

    /** A press on the overlay's shown button with this caption, then the answers of the choosers
        it opens. */
    void answer (const juce::String& caption)
    {
        // The buttons are searched in a fixed order, and the first shown one with the caption is
        // pressed. Any chooser it opens then takes its queued answer.
        for (auto* b : { page->overlay->okButton.get(), page->overlay->noButton.get(), page->overlay->cancelButton.get() })
        {
            if (b->isVisible() && b->caption == caption)
            {
                b->mouseDown (librariantest::mouseEventAt (*b));
                prompts().answerPrompts();
                return;
            }
        }
        // ADD_FAILURE records a failure without stopping the test, so a missing answer shows up in
        // later checks as well.
        ADD_FAILURE() << "no shown answer " << caption;
    }

    // recordsOf reads back the list's records in list order. setLibrary fills the list directly,
    // so no LOAD question is asked.
    std::vector<FileBytes> library() const { return recordsOf (page->list->records); }
    void setLibrary (const std::vector<FileBytes>& records) { fill (*page->list, records); }

    /** A press on row `row` of the list as it is shown. */
    void pressRow (int row) { page->list->pressAt (100, row * 34 + 10); }

    /** The 1000 bytes of a preset slot and the edit buffer's first 1000. */
    FileBytes presetSlot (int s) const
    {
        // The lock is held while copying, so the read cannot overlap anyone else who takes the
        // same lock to change the preset bank.
        const EditDataLock::ScopedLockType guard (link().dataLock);
        const auto* slot = link().presetBank.slot (s);
        // A preset slot is compared over 1000 bytes. An applied 400-byte library record fills the
        // first 400, and the remaining 600 are zeros.
        return FileBytes (slot, slot + 1000);
    }

    FileBytes editBuffer() const
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        const auto& buffer = link().presetBank.editBuffer;
        // Only the first 1000 bytes of the edit buffer are compared; any bytes after them are left
        // out.
        return FileBytes (buffer.begin(), buffer.begin() + 1000);
    }

    void setEditBuffer (const FileBytes& bytes)
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        auto& buffer = link().presetBank.editBuffer;
        // Only bytes.size() bytes are written, and the rest of the edit buffer keeps its earlier
        // contents. A 400-byte record leaves bytes 400 onward as they were.
        for (size_t i = 0; i < bytes.size(); ++i)
            buffer.set ((int) i, bytes[i]);
    }

    // The preset bank, the program banks and the current preset slot all live in the processor's
    // midiState.
    MidiCntrState& link() const { return processor->midiState; }
    ScriptedPrompts& prompts() { return chooser.prompts; }
    // The index runs from 0 to 27. Label 27 belongs to ALL and shows "Size: n" for the whole
    // library, not a per-category count.
    juce::String countLabel (int index) const { return page->categories->countLabels[index]->text; }

    // The chooser owns the ScriptedPrompts that prompts() returns, so one object scripts menus,
    // questions and file choices.
    filetest::ScriptedChooser chooser;
    // This folder is kept apart from the platform's folder, so fileNamesIn sees only the files a
    // test made here.
    filetest::FileFolder files;
    TestPlatform platform;
    // Members are initialized in declaration order, so platform already exists when its services()
    // builds the processor. The processor's application-data folder is therefore the temporary
    // one.
    std::unique_ptr<KervexAudioProcessor> processor { std::make_unique<KervexAudioProcessor> (platform.services()) };
    std::unique_ptr<LibClass> page;
};

// This gives count records with consecutive seeds, each named after its seed and all in one
// category. For example, someRecords (4, 20, 6) gives Program 20 to Program 23 in category 6, so
// the second is "Program 21", as DeleteAsksAndRemovesTheSelectedRecord expects.
std::vector<FileBytes> someRecords (int count, int firstSeed, int category = 0)
{
    std::vector<FileBytes> records;
    for (int i = 0; i < count; ++i)
        records.push_back (record (firstSeed + i, "Program " + juce::String (firstSeed + i), category));
    return records;
}

/** The records as a program bank file dump gives them back: bytes 0 to 383, then zeros. */
FileBytes asDumped (FileBytes r)
{
    // For a 400-byte record this zeroes the last 16 bytes, 384 to 399.
    std::fill (r.begin() + 384, r.end(), 0);
    return r;
}

/** The records in order with every repeat of an earlier one left out. */
std::vector<FileBytes> withoutRepeats (const std::vector<FileBytes>& records)
{
    // This keeps the first occurrence of each record and drops later repeats; it takes quadratic
    // time. For example, { A, B, A, C } becomes { A, B, C }, as a bank load of repeated slots is
    // expected to give.
    std::vector<FileBytes> kept;
    for (const auto& r : records)
        if (std::find (kept.begin(), kept.end(), r) == kept.end())
            kept.push_back (r);
    return kept;
}

/** A program bank file of the records as stored dumps. */
FileBytes bankFile (const std::vector<FileBytes>& records)
{
    FileBytes file;
    for (size_t i = 0; i < records.size(); ++i)
    {
        // The program number is i % 128, so a 130-record file numbers its last two dumps 0 and 1
        // again. The page must still take all 130.
        const auto d = filetest::programDump (records[i], 0, (int) (i % 128));
        file.insert (file.end(), d.begin(), d.end());
    }
    return file;
}

// Only clicks are logged, as "name caption id". Enter and exit are ignored, so the log holds just
// the DONE reports.
struct DoneLog final : LibButListener
{
    DoneLog (const char* listenerName, std::vector<juce::String>& sharedCalls) : name (listenerName), calls (sharedCalls) {}

    void libButClicked (LibBut& b, int id) override { calls.push_back (name + " " + b.caption + " " + juce::String (id)); }
    void libButEntered (LibBut&, int) override {}
    void libButExited (LibBut&, int) override {}

    juce::String name;
    std::vector<juce::String>& calls;
};
} // namespace

// Building ------------------------------------------------------------------------------------

TEST (LibClass, BuildsItsButtonsWithIdsHoverTextsAndPlaces)
{
    Page p;
    struct Row
    {
        const char* caption;
        int id;
        const char* hoverText;
        juce::Rectangle<int> bounds;
        bool shownWhenEmpty;
    };

    // The rows follow the order of page->buttons. shownWhenEmpty says which buttons a page with no
    // library shows: only LOAD, ADD CURRENT and DONE.
    const Row table[] {
        { "LOAD", 1319, "Load Library or Bank Files", { 880, 10, 100, 34 }, true },
        { "SAVE", 1209, "Save Library File", { 880, 50, 100, 34 }, false },
        { "CLEAR ALL", 1205, "Remove all items from Library", { 880, 90, 100, 34 }, false },
        { "APPLY", 1206, "Apply selected program and set as the current program", { -880, 438, 100, 34 }, false },
        { "RENAME", 1203, "Rename selected program in the Library", { 880, 398, 100, 34 }, false },
        { "DELETE", 1204, "Delete selected program from the Library", { 880, 358, 100, 34 }, false },
        { "ADD CURRENT", 1207, "Add the current program to the Library", { 880, 318, 100, 34 }, true },
        { "DONE", 1201, "", { 880, 488, 100, 34 }, true },
    };

    // The count is checked first, with ASSERT, so a short vector stops the test before the loop
    // indexes past its end.
    ASSERT_EQ (p.page->buttons.size(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const auto& row = table[i];
        const auto& b = *p.page->buttons[i];
        EXPECT_EQ (b.caption, row.caption);
        EXPECT_EQ (b.buttonId, row.id) << row.caption;
        EXPECT_EQ (b.tooltip, row.hoverText) << row.caption;
        EXPECT_EQ (b.getBounds(), row.bounds) << row.caption;
        EXPECT_EQ (b.isVisible(), row.shownWhenEmpty) << row.caption;
    }

    EXPECT_EQ (p.page->list->getBounds(), juce::Rectangle<int> (20, 10, 334, 510));
    EXPECT_EQ (p.page->list->listWidth, 302);
    // The 510-pixel list with 34-pixel rows gives 510 / 34 = 15 visible rows. pressRow uses the
    // same 34-pixel pitch.
    EXPECT_EQ (p.page->list->visibleRows(), 15);
    EXPECT_EQ (p.page->categories->getBounds(), juce::Rectangle<int> (400, 140, 440, 380));
    EXPECT_EQ (p.page->categoryLabel->getBounds(), juce::Rectangle<int> (400, 16, 200, 20));
    EXPECT_EQ (p.page->statusLabel->getBounds(), juce::Rectangle<int> (400, 498, 400, 24));
    EXPECT_EQ (p.page->overlay, nullptr) << "made on first use";
}

TEST (LibClass, TheStatusLineShowsAButtonsHoverTextWhileThePointerIsOverIt)
{
    Page p;
    auto& save = *p.button ("CLEAR ALL");
    // Entering a button shows its tooltip on the status line, and leaving it clears the line.
    save.mouseEnter (librariantest::mouseEventAt (save));
    EXPECT_EQ (p.page->statusLabel->getText(), "Remove all items from Library");
    save.mouseExit (librariantest::mouseEventAt (save));
    EXPECT_EQ (p.page->statusLabel->getText(), "");
}

TEST (LibClass, TheCategoryGridHasTwentySevenShownButtonsWithTheirCounts)
{
    Page p;
    const auto& grid = *p.page->categories;
    ASSERT_EQ (grid.buttons.size(), 28);
    ASSERT_EQ (grid.countLabels.size(), 28);

    for (int i = 0; i < 28; ++i)
    {
        const auto& b = *grid.buttons[i];
        EXPECT_EQ (b.id, i);
        const juce::String caption = i == 0 ? "-----" : i == 27 ? "ALL" : i == 26 ? "*/*" : kCategoryNames[(size_t) i];
        EXPECT_EQ (b.text, caption) << i;
        EXPECT_EQ (b.isVisible(), i != 26) << i;
        EXPECT_EQ (grid.countLabels[i]->isVisible(), i != 26) << i;
        // Button 26 is hidden, so its bounds are not checked.
        if (i == 26)
            continue;
        // The grid has four columns, 110 pixels apart, and rows 46 pixels apart, with each count
        // label 18 pixels under its button. For example, button 5 is at (110, 46) and its label at
        // (110, 64).
        EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (110 * (i % 4), 46 * (i / 4), 100, 18)) << i;
        EXPECT_EQ (grid.countLabels[i]->getBounds(), juce::Rectangle<int> (110 * (i % 4), 46 * (i / 4) + 18, 100, 18)) << i;
    }

    // Two records in category 3 give "2". The whole library of five, including the record in
    // category 27, is counted only in the ALL label's size.
    p.setLibrary ({ record (1, "a", 3), record (2, "b", 3), record (3, "c", 0), record (4, "d", 27), record (5, "e", 24) });
    EXPECT_EQ (p.countLabel (3), "2");
    EXPECT_EQ (p.countLabel (0), "1");
    EXPECT_EQ (p.countLabel (24), "1");
    EXPECT_EQ (p.countLabel (1), "") << "an empty category shows no count";
    EXPECT_EQ (p.countLabel (27), "Size: 5");
}

TEST (LibClass, ACategoryButtonFiltersTheListAndALLShowsEveryRecord)
{
    Page p;
    p.setLibrary ({ record (1, "a", 4), record (2, "b", 9), record (3, "c", 4) });
    auto& softLead = *p.page->categories->buttons[4];

    // The release has to land inside the button, and the page learns of the choice only once
    // pending messages are dispatched.
    softLead.pressAt();
    softLead.releaseAt (10, 5);
    softLead.dispatchPendingMessages();
    EXPECT_EQ (p.page->categoryLabel->text, "Soft Lead");
    // The rows are indices into records. Records 0 and 2 are the two in category 4.
    EXPECT_EQ (p.page->list->rows, juce::Array<int> ({ 0, 2 }));

    auto& all = *p.page->categories->buttons[27];
    all.pressAt();
    all.releaseAt (10, 5);
    all.dispatchPendingMessages();
    EXPECT_EQ (p.page->categoryLabel->text, "");
    EXPECT_EQ (p.page->list->rowCount, 3);
    // ALL clears the label and shows every record, but keeps filterCategory, so a later background
    // press can filter by 4 again.
    EXPECT_EQ (p.page->list->filterCategory, 4) << "ALL keeps the category chosen before";

    // A press on the page's background filters by that category again.
    p.page->mouseDown (librariantest::mouseEventAt (*p.page, 380, 560));
    EXPECT_EQ (p.page->list->rows, juce::Array<int> ({ 0, 2 }));
    EXPECT_EQ (p.page->categoryLabel->text, "Soft Lead");
}

TEST (LibClass, SaveAndClearAllFollowTheShownRowsNotTheLibrary)
{
    Page p;
    p.setLibrary ({ record (1, "a", 4) });
    EXPECT_TRUE (p.shown ("SAVE"));
    EXPECT_TRUE (p.shown ("CLEAR ALL"));

    // Category 12 holds no record, so no rows are shown and SAVE and CLEAR ALL hide, although the
    // library still holds one.
    p.page->categorySelected (12);
    EXPECT_FALSE (p.shown ("SAVE"));
    EXPECT_FALSE (p.shown ("CLEAR ALL"));

    p.page->categorySelected (27);
    EXPECT_TRUE (p.shown ("SAVE"));
    EXPECT_TRUE (p.shown ("CLEAR ALL"));
}

// Selecting and applying ----------------------------------------------------------------------

TEST (LibClass, SelectingARowMakesItsProgramTheCurrentProgram)
{
    Page p;
    const auto records = someRecords (4, 30);
    p.setLibrary (records);
    // Slot 7 is made current to check that applying writes this slot and no other.
    p.link().currentPresetSlot = 7;
    // The edit buffer is filled with 0x11 so the zero padding checked afterwards must come from
    // applying the record.
    p.setEditBuffer (FileBytes (1000, 0x11));
    const auto otherSlot = p.presetSlot (6);

    p.pressRow (2);
    auto expected = records[2];
    expected.resize (1000, 0);
    EXPECT_EQ (p.presetSlot (7), expected) << "the record, then 600 zero bytes";
    EXPECT_EQ (p.editBuffer(), expected);
    EXPECT_EQ (p.presetSlot (6), otherSlot);
    EXPECT_TRUE (p.shown ("RENAME"));
    EXPECT_TRUE (p.shown ("DELETE"));
    // Selecting applies the program by itself, so APPLY stays hidden.
    EXPECT_FALSE (p.shown ("APPLY"));
}

TEST (LibClass, AfterARebuildNothingIsSelectedOrApplied)
{
    Page p;
    p.setLibrary (someRecords (4, 30));
    p.pressRow (1);
    ASSERT_TRUE (p.shown ("RENAME"));
    // The edit buffer is set after the selection, so the final check shows whether the rebuild
    // applied anything again.
    p.setEditBuffer (FileBytes (1000, 0x22));

    // categorySelected (27) rebuilds the list, and the rebuild drops the selection.
    p.page->categorySelected (27);
    EXPECT_EQ (p.page->list->selectedRecord, -1);
    EXPECT_FALSE (p.shown ("RENAME"));
    EXPECT_FALSE (p.shown ("DELETE"));
    EXPECT_EQ (p.editBuffer(), FileBytes (1000, 0x22));
}

TEST (LibClass, ADoubleClickOnTheListActsAsDONEForEveryListenerOfIt)
{
    Page p;
    std::vector<juce::String> calls;
    DoneLog window { "window", calls };
    DoneLog other { "other", calls };
    p.button ("DONE")->addListener (&window);
    p.button ("DONE")->addListener (&other);

    p.page->list->mouseDoubleClick (librariantest::mouseEventAt (*p.page->list, 10, 10));
    // The list's double click reaches DONE's listeners in LibBut's order, last added first, so
    // "other" comes before "window".
    EXPECT_EQ (calls, (std::vector<juce::String> { "other DONE 1201", "window DONE 1201" }));
    EXPECT_FALSE (p.overlayShown()) << "DONE does nothing on the page itself";
}

// LOAD ----------------------------------------------------------------------------------------

TEST (LibClass, TheLoadMenuOffersBothFilesTheFourBanksAndThePresetBank)
{
    Page p;
    p.press ("LOAD");
    // No menu choice is queued, so the menu is offered once and then dismissed without an item.
    ASSERT_EQ (p.prompts().offeredMenus.size(), 1u);
    const auto& menu = p.prompts().offeredMenus[0];
    EXPECT_EQ (menu.targetComponent, p.button ("LOAD"));

    std::vector<std::pair<int, juce::String>> items;
    // Separators become { 0, "-" }, so their places in the menu are compared too.
    for (const auto& item : menu.items)
        items.push_back ({ item.isSeparator ? 0 : item.itemId, item.isSeparator ? "-" : item.text });

    const std::vector<std::pair<int, juce::String>> expected {
        { 200, "From Library File" }, { 300, "From Program Bank File" }, { 0, "-" },
        { 100, "Load From Program Bank A" }, { 101, "Load From Program Bank B" },
        { 102, "Load From Program Bank C" }, { 103, "Load From Program Bank D" }, { 0, "-" },
        { 777, "Import from FX Preset Bank" },
    };
    EXPECT_EQ (items, expected);
    EXPECT_TRUE (p.library().empty()) << "a dismissed menu changes nothing";
    EXPECT_TRUE (p.prompts().fileRequests.empty());
}

TEST (LibClass, EachLoadSourceBecomesAnEmptyLibraryWithoutAQuestion)
{
    // This page is used only to read bank B of the link. Each table row gets a fresh Page of its
    // own.
    Page tryPage;
    const auto bankRecords = someRecords (5, 60);
    const auto libraryRecords = someRecords (3, 80);

    // Bank B of the link, and preset slots with two records and a repeat.
    std::vector<FileBytes> linkBank;
    {
        const EditDataLock::ScopedLockType guard (tryPage.link().dataLock);
        const auto& data = tryPage.link().programBanks[1]->data;
        // Bank B is taken as 128 slots of 400 bytes, slot s starting at byte s * 400.
        for (int s = 0; s < 128; ++s)
            linkBank.push_back (FileBytes (data.begin() + s * 400, data.begin() + s * 400 + 400));
    }

    struct Row
    {
        const char* what;
        int item;
        const char* fileName;
        FileBytes fileContents;
        std::vector<FileBytes> expected;
    };

    std::vector<FileBytes> dumped;
    for (const auto& r : bankRecords)
        dumped.push_back (asDumped (r));

    // With an empty library, every source fills it without a question. A .t4b bank offered through
    // the library item gives the same dumped records as the bank item does.
    const Row table[] {
        { "a library file", loadItemLibraryFile, "three.t4l", libraryFile (libraryRecords), libraryRecords },
        { "a program bank file offered as a library", loadItemLibraryFile, "five.t4b", bankFile (bankRecords), dumped },
        { "a program bank file", loadItemBankFile, "five.syx", bankFile (bankRecords), dumped },
        { "bank B of the link", 101, "", {}, withoutRepeats (linkBank) },
    };

    for (const auto& row : table)
    {
        Page p;
        // An empty file name means no file is written or chosen, which is the case for the bank
        // item, since it opens no chooser.
        const auto file = row.fileName[0] != 0 ? p.files.write (row.fileName, row.fileContents) : juce::File();
        p.load (row.item, file);
        EXPECT_EQ (p.library(), row.expected) << row.what;
        EXPECT_FALSE (p.overlayShown()) << row.what;
        EXPECT_EQ (p.countLabel (27), "Size: " + juce::String ((int) row.expected.size())) << row.what;
        EXPECT_TRUE (p.shown ("SAVE")) << row.what;
    }
}

TEST (LibClass, TheChooserOfALibraryFileOffersLibrariesAndBanks)
{
    Page p;
    // No file is queued, so the chooser request is recorded and goes unanswered.
    p.load (loadItemLibraryFile);
    ASSERT_EQ (p.prompts().fileRequests.size(), 1u);
    EXPECT_FALSE (p.prompts().fileRequests[0].save);
    EXPECT_EQ (p.prompts().fileRequests[0].title, "Load Program Library");
    EXPECT_EQ (p.prompts().fileRequests[0].filePatterns, "*.t4l;*.t4b");
    EXPECT_TRUE (p.library().empty());
}

TEST (LibClass, ImportingThePresetBankTakesLayersAAndBOfEverySlot)
{
    Page p;
    const auto first = p.presetSlot (0);
    // A record is the first 400 bytes of a preset slot.
    FileBytes a (first.begin(), first.begin() + 400);
    auto b = record (5, "Slot Five", 8);
    {
        const EditDataLock::ScopedLockType guard (p.link().dataLock);
        std::copy (b.begin(), b.end(), p.link().presetBank.slot (5));
        p.link().presetBank.slot (5)[700] = 99;   // past layer B: not taken
    }

    p.load (loadItemPresetBank);
    // Slot 0's record and slot 5's record are all that remain, because every other slot equals
    // slot 0 and repeats are dropped.
    EXPECT_EQ (p.library(), (std::vector<FileBytes> { a, b })) << "the 126 slots like slot 0 are one record";
}

TEST (LibClass, ABankFileOfMoreThan128DumpsImportsEveryProgram)
{
    // The library is a list: the 128 slots are a bank's limit, not its own.
    for (const int item : { loadItemBankFile, loadItemLibraryFile })
    {
        Page p;
        const auto records = someRecords (130, 200);
        p.load (item, p.files.write ("long.syx", bankFile (records)));

        std::vector<FileBytes> expected;
        for (const auto& r : records)
            expected.push_back (asDumped (r));
        EXPECT_EQ (p.library(), expected) << item;
        EXPECT_EQ (p.countLabel (27), "Size: 130") << item;
    }
}

TEST (LibClass, FilesWithoutProgramsImportNothing)
{
    Page p;
    // The 300 bytes of 'x' yield no program whether the file is read as a library or as a bank.
    const auto empty = p.files.write ("short.t4l", FileBytes (300, 'x'));
    p.load (loadItemLibraryFile, empty);
    p.load (loadItemBankFile, empty);
    p.load (loadItemLibraryFile, p.files.file ("missing.t4l"));
    EXPECT_TRUE (p.library().empty());
    EXPECT_FALSE (p.overlayShown());

    // With a library, a library file still asks, and its answers change nothing.
    const auto records = someRecords (2, 9);
    p.setLibrary (records);
    // With records already present, a library file still asks whether to append, even though it
    // holds none.
    p.load (loadItemLibraryFile, empty);
    EXPECT_EQ (p.question(), "Append Programs?");
    p.answer ("YES");
    // Appending nothing leaves the library as it was.
    EXPECT_EQ (p.library(), records);

    p.load (loadItemBankFile, empty);
    EXPECT_FALSE (p.overlayShown()) << "a bank file without dumps asks nothing";
}

// The import question -------------------------------------------------------------------------

TEST (LibClass, ImportAnswersAppendReplaceSaveOrKeepTheLibrary)
{
    const auto old = someRecords (3, 1);
    const auto incoming = someRecords (2, 40);
    auto both = old;
    both.insert (both.end(), incoming.begin(), incoming.end());

    struct Row
    {
        const char* what;
        std::vector<const char*> answers;   // "save:<file>" or "cancel-save" before a YES to the save question
        const char* saveTo;                  // the save chooser's answer: a file name, "" cancels, "/" a folder
        std::vector<FileBytes> expected;
        bool saved;
    };

    // A NO to the append question leads to the save question. YES there saves the old library
    // before replacing it, and a cancelled or failed save keeps the old library.
    const Row table[] {
        { "YES appends", { "YES" }, nullptr, both, false },
        { "NO, then NO replaces", { "NO", "NO" }, nullptr, incoming, false },
        { "NO, then YES saves and replaces", { "NO", "YES" }, "saved.t4l", incoming, true },
        { "NO, then YES with a cancelled save keeps the library", { "NO", "YES" }, "", old, false },
        { "NO, then YES with a failed save keeps the library", { "NO", "YES" }, "/", old, false },
        { "CANCEL keeps the library", { "CANCEL" }, nullptr, old, false },
        { "NO, then CANCEL keeps the library", { "NO", "CANCEL" }, nullptr, old, false },
    };

    for (const auto& row : table)
    {
        Page p;
        p.setLibrary (old);
        p.load (loadItemLibraryFile, p.files.write ("in.t4l", libraryFile (incoming)));
        ASSERT_EQ (p.question(), "Append Programs?") << row.what;
        EXPECT_EQ (p.answers(), (std::vector<juce::String> { "YES", "NO", "CANCEL" })) << row.what;

        // The chooser's answer is queued before any question is answered, because the save chooser
        // opens during the YES answer to the save question.
        if (row.saveTo != nullptr)
        {
            const juce::String to (row.saveTo);
            if (to.isEmpty())
                p.chooser.cancel();
            else
                p.chooser.choose (to == "/" ? p.files.folder : p.files.file (to));
        }

        for (size_t i = 0; i < row.answers.size(); ++i)
        {
            // The second answer always goes to the save question, which is checked here before it
            // is answered.
            if (i == 1)
            {
                EXPECT_EQ (p.question(), "Save the Current Library?") << row.what;
                EXPECT_EQ (p.answers(), (std::vector<juce::String> { "YES", "NO", "CANCEL" })) << row.what;
            }
            p.answer (row.answers[i]);
        }

        EXPECT_EQ (p.library(), row.expected) << row.what;
        // A failed save leaves a one-button message naming the folder that could not be written.
        // It has to be dismissed before the overlay hides.
        if (row.saveTo != nullptr && juce::String (row.saveTo) == "/")
        {
            // A save that failed names the file, and the message is all that is shown.
            EXPECT_EQ (p.question(), "\"" + p.files.folder.getFileName() + "\" could not be saved.") << row.what;
            EXPECT_EQ (p.answers(), std::vector<juce::String> { "OK" }) << row.what;
            p.answer ("OK");
            EXPECT_EQ (p.library(), row.expected) << row.what;
        }
        EXPECT_FALSE (p.overlayShown()) << row.what;
        // When hidden, the overlay is parked at (-100, -100), 50 by 50, off the page.
        EXPECT_EQ (p.page->overlay->getBounds(), juce::Rectangle<int> (-100, -100, 50, 50)) << row.what;
        const auto savedFile = p.files.file ("saved.t4l");
        EXPECT_EQ (savedFile.existsAsFile(), row.saved) << row.what;
        if (row.saved)
        {
            // The saved file holds the library as it was before the import replaced it.
            EXPECT_EQ (filetest::fileContent (savedFile), libraryFile (old)) << "the library before it was replaced";
        }
    }
}

// CLEAR ALL -----------------------------------------------------------------------------------

TEST (LibClass, ClearAllAnswersSaveAndClearClearOrKeep)
{
    const auto old = someRecords (3, 1);

    struct Row
    {
        const char* what;
        const char* answer;
        const char* saveTo;   // nullptr: no save asked; "" cancels; "/" a folder
        bool cleared;
        bool saved;
    };

    const Row table[] {
        { "YES saves, then clears", "YES", "saved.t4l", true, true },
        { "YES with a cancelled save keeps the library", "YES", "", false, false },
        { "YES with a failed save keeps the library", "YES", "/", false, false },
        { "NO clears", "NO", nullptr, true, false },
        { "CANCEL keeps the library", "CANCEL", nullptr, false, false },
    };

    for (const auto& row : table)
    {
        Page p;
        p.setLibrary (old);
        p.press ("CLEAR ALL");
        // This question reads "Save Current Library?", while the import's save question reads
        // "Save the Current Library?".
        ASSERT_EQ (p.question(), "Save Current Library?") << row.what;
        EXPECT_EQ (p.answers(), (std::vector<juce::String> { "YES", "NO", "CANCEL" })) << row.what;

        if (row.saveTo != nullptr)
        {
            const juce::String to (row.saveTo);
            if (to.isEmpty())
                p.chooser.cancel();
            else
                p.chooser.choose (to == "/" ? p.files.folder : p.files.file (to));
        }
        p.answer (row.answer);

        if (row.saveTo != nullptr && juce::String (row.saveTo) == "/")
        {
            EXPECT_EQ (p.question(), "\"" + p.files.folder.getFileName() + "\" could not be saved.") << row.what;
            p.answer ("OK");
        }
        EXPECT_EQ (p.library(), row.cleared ? std::vector<FileBytes>() : old) << row.what;
        EXPECT_EQ (p.countLabel (27), row.cleared ? "Size: 0" : "Size: 3") << row.what;
        // Once the library is cleared no rows are shown, so CLEAR ALL hides.
        EXPECT_EQ (p.shown ("CLEAR ALL"), ! row.cleared) << row.what;
        EXPECT_EQ (p.files.file ("saved.t4l").existsAsFile(), row.saved) << row.what;
        EXPECT_FALSE (p.overlayShown()) << row.what;
    }
}

TEST (LibClass, SaveWritesTheLibraryAndAFailedSaveNamesTheFile)
{
    Page p;
    const auto records = someRecords (3, 1);
    p.setLibrary (records);

    // A file that cannot be written: a file stands where its folder should be.
    const auto blocked = p.files.write ("not a folder", FileBytes (10, 1)).getChildFile ("mine.t4l");
    // The chosen path lies under a plain file, so its folder cannot be made and writing fails.
    p.chooser.choose (blocked);
    p.press ("SAVE");
    ASSERT_TRUE (p.overlayShown());
    EXPECT_EQ (p.question(), "\"mine.t4l\" could not be saved.");
    EXPECT_EQ (p.answers(), std::vector<juce::String> { "OK" });
    p.answer ("OK");
    EXPECT_FALSE (p.overlayShown());
    EXPECT_EQ (p.library(), records);
    // The failed save leaves no file of its own behind; the folder holds only the blocking file.
    EXPECT_EQ (fileNamesIn (p.files.folder), juce::StringArray { "not a folder" });

    // Cancelled: nothing to say. Written: nothing to say either.
    p.chooser.cancel();
    p.press ("SAVE");
    EXPECT_FALSE (p.overlayShown());
    p.chooser.choose (p.files.file ("mine.t4l"));
    p.press ("SAVE");
    EXPECT_FALSE (p.overlayShown());
    // The written file matches libraryFile of the three records.
    EXPECT_EQ (filetest::fileContent (p.files.file ("mine.t4l")), libraryFile (records));
}

TEST (LibClass, ALibraryEmptiedByTheUserIsFoundEmptyByTheNextPage)
{
    // Cleared without saving, or its records deleted one by one: the next page must not bring back
    // what was removed.
    for (const bool clear : { true, false })
    {
        Page p;
        const auto old = libraryFile (someRecords (2, 5));
        p.defaultLibrary().getParentDirectory().createDirectory();
        p.defaultLibrary().replaceWithData (old.data(), old.size());
        // The first page, built before the file existed, holds nothing. Replacing it destroys it
        // after the new page has read the file, and a page that never held a record does not
        // write, so the two records survive.
        p.build();
        ASSERT_EQ (p.library().size(), 2u);

        if (clear)
        {
            p.press ("CLEAR ALL");
            p.answer ("NO");
        }
        else
        {
            // Row 0 is selected and deleted twice, each DELETE confirmed with OK, which empties
            // the two-record library.
            for (int i = 0; i < 2; ++i)
            {
                p.pressRow (0);
                p.press ("DELETE");
                p.answer ("OK");
            }
        }
        ASSERT_TRUE (p.library().empty()) << clear;
        p.page.reset();
        // An emptied library removes the default file rather than writing an empty one, so the
        // next page finds nothing.
        EXPECT_FALSE (p.defaultLibrary().exists()) << clear;

        p.build();
        EXPECT_TRUE (p.library().empty()) << clear;
    }
}

TEST (LibClass, APageThatNeverHeldARecordLeavesTheDefaultLibraryAsItWas)
{
    // A default library without a whole record reads as empty; closing the page keeps the file.
    Page p;
    // 200 bytes of 3 do not hold a whole record.
    const FileBytes old (200, 3);
    p.defaultLibrary().getParentDirectory().createDirectory();
    p.defaultLibrary().replaceWithData (old.data(), old.size());
    p.build();
    ASSERT_TRUE (p.library().empty());
    p.page.reset();
    EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), old);
}

// RENAME and DELETE ---------------------------------------------------------------------------

TEST (LibClass, RenameAsksForTheNameAndCategoryAndStoresBoth)
{
    Page p;
    p.setLibrary ({ record (1, "Warm Strings", 3), record (2, "Acid Bass", 10), record (3, "Glass", 3) });
    // The category 3 filter shows Warm Strings and Glass, so row 1 is Glass, which is record 2 in
    // the library.
    p.page->categorySelected (3);
    p.pressRow (1);   // "Glass", record 2
    p.press ("RENAME");

    EXPECT_EQ (p.question(), "Rename Glass:");
    // The name is shown padded with spaces to 16 characters.
    EXPECT_EQ (p.page->overlay->textEditor->getText(), "Glass           ") << "all 16 characters";
    EXPECT_TRUE (p.page->overlay->textEditor->isVisible());
    EXPECT_TRUE (p.page->overlay->categoryBoxShown);
    EXPECT_EQ (p.page->overlay->categoryText, "Strings");
    EXPECT_EQ (p.answers(), (std::vector<juce::String> { "OK", "CANCEL" }));

    // The UTF-8 text holds one character outside what a name can store, and the text is longer
    // than 16 characters.
    p.page->overlay->textEditor->setText (juce::String::fromUTF8 ("Bell Tr\xc3\xa9" "s Long Name Here"));
    // The new category is set on the overlay directly, as the category box would set it.
    p.page->overlay->categoryIndex = 18;
    p.answer ("OK");

    const auto renamed = p.library()[2];
    auto expected = record (3, "Bell Tr s Long N", 18);
    EXPECT_EQ (renamed, expected) << "cut to 16, an unknown character stored as a space, the category set";
    // The filter is still category 3, and Glass has moved to 18, so only Warm Strings, row 0,
    // remains.
    EXPECT_EQ (p.page->list->rows, juce::Array<int> ({ 0 })) << "rebuilt with the category chosen last";
    // The renamed record is now counted under category 18.
    EXPECT_EQ (p.countLabel (18), "1");
}

TEST (LibClass, RenameWithAnEmptyNameOrCancelChangesNothing)
{
    Page p;
    const auto records = someRecords (2, 7);
    p.setLibrary (records);

    p.pressRow (0);
    p.press ("RENAME");
    // An empty name rejects the whole rename, including the category set to 5 alongside it.
    p.page->overlay->textEditor->setText ({});
    p.page->overlay->categoryIndex = 5;
    p.answer ("OK");
    EXPECT_EQ (p.library(), records);

    p.pressRow (0);
    p.press ("RENAME");
    p.page->overlay->textEditor->setText ("Other");
    p.answer ("CANCEL");
    EXPECT_EQ (p.library(), records);
    EXPECT_FALSE (p.overlayShown());
}

TEST (LibClass, DeleteAsksAndRemovesTheSelectedRecord)
{
    Page p;
    const auto records = someRecords (4, 20, 6);
    p.setLibrary (records);
    // All four records are in category 6, so row 1 is records[1], "Program 21".
    p.page->categorySelected (6);
    p.pressRow (1);
    p.press ("DELETE");

    EXPECT_EQ (p.question(), "Delete Program 21 ?");
    EXPECT_FALSE (p.page->overlay->textEditor->isVisible());
    EXPECT_EQ (p.answers(), (std::vector<juce::String> { "OK", "CANCEL" }));
    p.answer ("OK");

    EXPECT_EQ (p.library(), (std::vector<FileBytes> { records[0], records[2], records[3] }));
    EXPECT_EQ (p.page->list->filterMode, 1) << "rebuilt with the current filter";
    // After the delete nothing is selected, so DELETE hides.
    EXPECT_FALSE (p.shown ("DELETE"));
    EXPECT_EQ (p.countLabel (27), "Size: 3");

    p.pressRow (0);
    p.press ("DELETE");
    p.answer ("CANCEL");
    EXPECT_EQ (p.library().size(), 3u);
}

// ADD CURRENT ---------------------------------------------------------------------------------

TEST (LibClass, AddCurrentAsksForANameAndAddsTheProgramWithTheChosenCategory)
{
    Page p;
    p.setLibrary (someRecords (2, 3));
    auto current = record (70, "Big Brass", 4);
    // The bytes past the 400-byte record are filled with 0x33. Applying the added record writes
    // zeros there, as the final edit-buffer check shows.
    current.resize (1000, 0x33);
    p.setEditBuffer (current);

    p.press ("ADD CURRENT");
    EXPECT_EQ (p.question(), "Program name:");
    EXPECT_EQ (p.page->overlay->textEditor->getText(), "Big Brass");
    // The category offered is the current program's own, 4, whose name is "Soft Lead".
    EXPECT_EQ (p.page->overlay->categoryText, "Soft Lead");
    EXPECT_EQ (p.answers(), (std::vector<juce::String> { "OK", "CANCEL" }));

    p.page->overlay->categoryIndex = 12;
    p.page->overlay->textEditor->setText ("Brass Section");
    p.answer ("OK");

    ASSERT_EQ (p.library().size(), 3u);
    EXPECT_EQ (p.library()[2], record (70, "Brass Section", 12));
    // The program is appended as record 2 and becomes the selected and applied record.
    EXPECT_EQ (p.page->list->selectedRecord, 2) << "the added program is selected and applied";
    auto applied = record (70, "Brass Section", 12);
    applied.resize (1000, 0);
    EXPECT_EQ (p.editBuffer(), applied);
}

TEST (LibClass, AddCurrentWithAnEmptyNameStoresUntitled)
{
    Page p;
    p.setEditBuffer (record (71, "Whatever", 2));
    p.press ("ADD CURRENT");
    p.page->overlay->textEditor->setText ({});
    p.answer ("OK");
    ASSERT_EQ (p.library().size(), 1u);
    // The stored name is "Untitled", padded with spaces to 16 characters.
    EXPECT_EQ (libraryRecordName (p.page->list->records, 0), "Untitled        ");
}

TEST (LibClass, AddCurrentOfAProgramInTheLibraryOnlySaysSo)
{
    Page p;
    const auto records = someRecords (3, 3);
    p.setLibrary (records);
    auto current = records[1];
    // Only the first 400 bytes are compared with the library's records, so the 0x44 fill does not
    // stop the match.
    current.resize (1000, 0x44);   // bytes past the record do not matter
    p.setEditBuffer (current);

    p.press ("ADD CURRENT");
    EXPECT_EQ (p.question(), "Program 4 Program already exists in the library.");
    EXPECT_EQ (p.answers(), std::vector<juce::String> { "OK" });
    // With a single answer shown, noButton carries it and stands at x 450.
    EXPECT_EQ (p.page->overlay->noButton->getX(), 450) << "the single button stands in the middle";
    p.answer ("OK");

    EXPECT_EQ (p.library(), records);
    EXPECT_FALSE (p.overlayShown());
    EXPECT_EQ (p.editBuffer(), current) << "nothing is applied";
}

TEST (LibClass, AnAddedDuplicateSelectsTheEqualRecordNotTheLastRow)
{
    // The name and category given in the overlay make the program equal to a library record.
    Page p;
    const auto records = someRecords (3, 3);
    p.setLibrary (records);
    // Slot 2 is made current to check which program is applied there.
    p.link().currentPresetSlot = 2;
    auto current = records[0];
    // Byte 117 is changed in the edit buffer and then given back through the overlay's category.
    // Only the answers given in the overlay make the program equal to records[0].
    current[117] = 9;
    current.resize (1000, 0);
    p.setEditBuffer (current);

    p.press ("ADD CURRENT");
    p.page->overlay->categoryIndex = records[0][117];
    p.page->overlay->textEditor->setText ("Program 3");
    p.answer ("OK");

    EXPECT_EQ (p.library(), records);
    // The equal record, index 0, is selected instead of a new row being appended.
    EXPECT_EQ (p.page->list->selectedRecord, 0);
    auto expected = records[0];
    expected.resize (1000, 0);
    EXPECT_EQ (p.presetSlot (2), expected) << "the equal program, not the last row's";
}

// The default library -------------------------------------------------------------------------

TEST (LibClass, TheDefaultLibraryIsReadWhenBuiltAndWrittenWhenDestroyed)
{
    Page p;
    EXPECT_TRUE (p.library().empty());
    p.page.reset();
    // A page that held nothing does not create the default file.
    EXPECT_FALSE (p.defaultLibrary().exists()) << "an empty library is never written";

    const auto records = someRecords (3, 11);
    // The file has its own head and tail around the records.
    auto contents = libraryFile (records, "PX______Libr>", "nor the tail!");
    contents.push_back (7);   // a partial record is not taken, nor is the tail looked at
    p.defaultLibrary().getParentDirectory().createDirectory();
    p.defaultLibrary().replaceWithData (contents.data(), contents.size());

    p.build();
    EXPECT_EQ (p.library(), records);
    EXPECT_EQ (p.page->list->rowCount, 3);
    EXPECT_EQ (p.countLabel (27), "Size: 3");
    EXPECT_TRUE (p.shown ("SAVE"));

    const auto added = record (99, "Added", 2);
    // importProgramFile adds the record directly, asking nothing.
    p.page->list->importProgramFile ("Added", block (added));
    p.page.reset();
    auto expected = records;
    expected.push_back (added);
    // The file is compared with libraryFile's default framing, so the tail read in and the stray
    // byte after it are not written back.
    EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), libraryFile (expected));
}

TEST (LibClass, ADefaultLibraryWithoutAWholeRecordLeavesThePageEmpty)
{
    // libraryFile of no records is cut or padded with 1s to each size, and none of these sizes
    // yields a whole record.
    for (const int size : { 0, 13, 412 })
    {
        Page p;
        p.page.reset();
        p.defaultLibrary().getParentDirectory().createDirectory();
        auto contents = libraryFile ({});
        contents.resize ((size_t) size, 1);
        // The file is written in the test folder and copied into place, because the page was reset
        // first and would otherwise store over it.
        p.files.write ("default.t4l", contents).copyFileTo (p.defaultLibrary());
        ASSERT_TRUE (p.defaultLibrary().existsAsFile());
        p.build();
        EXPECT_TRUE (p.library().empty()) << size;
        EXPECT_EQ (p.countLabel (27), "Size: 0") << "the index was rebuilt: " << size;
        EXPECT_FALSE (p.overlayShown()) << size;
    }

    Page p;
    p.page.reset();
    // A folder stands where the file should be, so the page finds no file to read.
    p.defaultLibrary().createDirectory();
    p.build();
    EXPECT_TRUE (p.library().empty()) << "a folder in its place";
    EXPECT_TRUE (p.countLabel (27).isEmpty()) << "no file: nothing rebuilt";
}

TEST (LibClass, ADefaultLibraryThatCannotBeReadOrIsNoLibraryIsNeverWrittenOver)
{
    const auto added = record (70, "Added Now", 4);

    for (const bool unreadable : { true, false })
    {
        Page p;
        // Not a library: a whole record's worth of bytes, but another head.
        const auto contents = unreadable ? libraryFile (someRecords (2, 60)) : libraryFile (someRecords (2, 60), "PX______Bank>");
        p.writeDefaultLibrary (contents);
        {
            std::unique_ptr<UnreadableFile> locked;
            if (unreadable)
            {
                // UnreadableFile keeps the file unreadable while it exists, and applied reports
                // whether that took effect.
                locked = std::make_unique<UnreadableFile> (p.defaultLibrary());
                ASSERT_TRUE (locked->applied);
            }
            // The page is built inside the scope, so the lock is released only after the page has
            // tried to read.
            p.build();
        }

        EXPECT_TRUE (p.library().empty()) << unreadable;
        ASSERT_TRUE (p.overlayShown()) << unreadable;
        EXPECT_EQ (p.question(), "\"default_Lib.t4l\" cannot be read as a library: it is left as it is.") << unreadable;
        // Here the message overlay covers the whole page, not just part of it.
        EXPECT_EQ (p.page->overlay->getBounds(), p.page->getLocalBounds()) << "the message covers the page";
        EXPECT_EQ (p.answers(), std::vector<juce::String> { "OK" }) << unreadable;
        p.answer ("OK");

        // ADD CURRENT, then the page closes: the file is as it was.
        p.setEditBuffer (added);
        // The edit buffer was just set to the added record, which is not in the empty library, so
        // ADD CURRENT asks for a name and OK adds it.
        p.press ("ADD CURRENT");
        p.answer ("OK");
        ASSERT_EQ (p.library().size(), 1u) << unreadable;
        p.page.reset();
        EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), contents) << unreadable;
        // Only one file matching default_Lib* may exist, so no temporary copy is left beside the
        // real one.
        EXPECT_EQ (p.defaultLibrary().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "default_Lib*"), 1)
            << "no temporary file beside it: " << unreadable;
    }
}

TEST (LibClass, ADefaultLibraryThatTurnsUnreadableOrForeignWhileThePageIsOpenIsLeftAsItIs)
{
    const auto added = record (71, "Added Now", 4);
    // The library and foreign files differ only in their head.
    const auto library = libraryFile (someRecords (2, 60));
    const auto foreign = libraryFile (someRecords (2, 60), "PX______Bank>");

    for (const bool unreadable : { true, false })
    {
        SCOPED_TRACE (unreadable ? "unreadable" : "foreign");
        Page p;
        p.writeDefaultLibrary (library);
        p.build();
        ASSERT_EQ (p.library().size(), 2u);

        // A record added here, then the file changes under the open page.
        p.setEditBuffer (added);
        p.press ("ADD CURRENT");
        p.answer ("OK");
        ASSERT_EQ (p.library().size(), 3u);

        std::unique_ptr<UnreadableFile> locked;
        if (unreadable)
        {
            locked = std::make_unique<UnreadableFile> (p.defaultLibrary());
            ASSERT_TRUE (locked->applied);
        }
        else
        {
            ASSERT_TRUE (p.defaultLibrary().replaceWithData (foreign.data(), foreign.size()));
        }

        // This is the file's content after it changed under the page, and it must survive both the
        // store and the close.
        const auto before = unreadable ? library : foreign;

        // Saved while open: refused, and the page says why.
        EXPECT_FALSE (p.page->storeDefaultLibrary());
        EXPECT_EQ (p.question(), "\"default_Lib.t4l\" cannot be read as a library: it is left as it is.");
        // The answer is given only if the message is still showing.
        if (p.overlayShown())
            p.answer ("OK");

        // Closed: left as it is too.
        p.page.reset();
        // The lock is released only after the page has closed, so the closing store also meets an
        // unreadable file.
        locked.reset();
        EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), before) << "byte for byte as it was";
    }
}

TEST (LibClass, PagesSharingTheDefaultLibraryKeepEachOthersAddedRecords)
{
    const auto original = someRecords (3, 20);
    const auto first = record (81, "First Added", 2);
    const auto second = record (82, "Second Added", 3);

    for (const bool firstClosesFirst : { true, false })
    {
        Page p;
        p.writeDefaultLibrary (libraryFile (original));

        // Two pages on one settings folder, as two instances hold them.
        auto one = std::make_unique<LibClass> (*p.processor);
        auto two = std::make_unique<LibClass> (*p.processor);
        // Each page adds its own record without asking, and neither has stored yet.
        one->list->importProgramFile ("First Added", block (first));
        two->list->importProgramFile ("Second Added", block (second));

        // The page that closes first writes its record after the original three. The other page
        // then keeps that record and appends its own after it.
        if (firstClosesFirst)
            one.reset();
        else
            two.reset();
        // Resetting an already empty pointer does nothing, so both orders end with both pages
        // closed.
        one.reset();
        two.reset();

        auto expected = original;
        expected.push_back (firstClosesFirst ? first : second);
        expected.push_back (firstClosesFirst ? second : first);
        EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), libraryFile (expected)) << firstClosesFirst;
    }
}

TEST (LibClass, ARecordDeletedOnOnePageStaysDeletedWhenAnIdlePageCloses)
{
    const auto original = someRecords (4, 30);

    for (const bool deletingClosesFirst : { true, false })
    {
        Page p;
        p.writeDefaultLibrary (libraryFile (original));

        // The idle page reads all four records before the other page deletes one.
        auto idle = std::make_unique<LibClass> (*p.processor);
        p.build();
        p.pressRow (1);
        p.press ("DELETE");
        p.answer ("OK");

        if (deletingClosesFirst)
            p.page.reset();
        // Whether it closes before or after the deleting page, the idle page must not bring the
        // deleted record back.
        idle.reset();
        p.page.reset();

        auto expected = original;
        expected.erase (expected.begin() + 1);
        EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), libraryFile (expected)) << deletingClosesFirst;
    }
}

TEST (LibClass, APageThatChangedNothingLeavesTheFileAndItsTimeAlone)
{
    Page p;
    // What another program wrote: the tail is not this system's, and a few bytes follow.
    auto contents = libraryFile (someRecords (3, 40), "PX______Libr>", "written else");
    contents.push_back (9);
    p.writeDefaultLibrary (contents);
    const juce::Time stamp (2020, 1, 2, 3, 4, 5);
    // The time is set so the test can check that closing the page did not touch the file at all.
    ASSERT_TRUE (p.defaultLibrary().setLastModificationTime (stamp));

    p.build();
    // Looked at, selected, filtered and shown again: no change to the library.
    p.pressRow (2);
    p.page->categorySelected (5);
    p.page->categorySelected (27);
    // Selecting, filtering and showing all again write nothing: the bytes and the time stay as
    // they were.
    p.page.reset();

    EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), contents);
    EXPECT_EQ (p.defaultLibrary().getLastModificationTime(), stamp);

    // A record added and deleted again is no change either.
    p.build();
    p.page->list->importProgramFile ("Passing", block (record (41, "Passing")));
    // DELETE is pressed with no row pressed first, and the record just added is deleted again, so
    // the library's net change is none.
    p.press ("DELETE");
    p.answer ("OK");
    p.page.reset();
    EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), contents);
    EXPECT_EQ (p.defaultLibrary().getLastModificationTime(), stamp);
}

TEST (LibClass, StoringTheDefaultLibraryShowsWhatAnotherPageSavedMeanwhile)
{
    Page p;
    const auto mine = record (91, "Mine", 1);
    const auto theirs = record (92, "Theirs", 2);
    p.page->list->importProgramFile ("Mine", block (mine));
    {
        // The other page closes at the end of this scope and stores "Theirs" before this page
        // stores.
        LibClass other (*p.processor);
        other.list->importProgramFile ("Theirs", block (theirs));
    }

    // Storing also reads what is on disk, so "Theirs" comes first, followed by this page's "Mine",
    // both in the list and in the file.
    EXPECT_TRUE (p.page->storeDefaultLibrary());
    EXPECT_EQ (p.library(), (std::vector<FileBytes> { theirs, mine }));
    EXPECT_EQ (p.countLabel (27), "Size: 2");
    EXPECT_EQ (filetest::fileContent (p.defaultLibrary()), libraryFile ({ theirs, mine }));
}

// Pictures ------------------------------------------------------------------------------------

TEST (LibClass, DrawsThePageWithALongLibraryAndTheCategoryGrid)
{
    Page p;
    std::vector<FileBytes> records;
    const char* names[] { "Warm Strings", "Acid Bass", "Glass Bells", "Soft Pad", "Sync Lead", "Organ 2", "Brass Hit" };
    for (int i = 0; i < 320; ++i)
        records.push_back (record (i + 1, names[i % 7] + juce::String (" ") + juce::String (i + 1), (i * 5) % 26));
    p.setLibrary (records);
    p.pressRow (2);

    auto picture = testpictures::snapshot (*p.page);
    testpictures::writeTestPicture (picture, "library-page.png");
    EXPECT_EQ (picture.getPixelAt (500, 100).getARGB(), 0xff373535u) << "the page's background";
    // Only rows 4 and 5 carry the dark line along the top; rows 3 and 6 show the background.
    for (int y = 3; y <= 6; ++y)
        EXPECT_EQ (picture.getPixelAt (500, y).getARGB(), y == 4 || y == 5 ? 0xff0a0a0au : 0xff373535u)
            << "the line along the top, row " << y;
    // The grid's origin (400, 140) plus the label's 18-pixel offset gives the label of button 0 at
    // (400, 158).
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 400, 158, 100, 18 })) << "a count under a category button";
    // Button 27 sits in column 3 and row 6, so its label is at 400 + 330 = 730 and 140 + 276 + 18
    // = 434.
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 730, 434, 100, 18 })) << "the library's size";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 880, 10, 100, 34 })) << "LOAD";

    // Category 5 holds records (i = 1 gives 5), so rows are shown and CLEAR ALL can ask its
    // question.
    p.page->categorySelected (5);
    p.press ("CLEAR ALL");
    testpictures::writeTestPicture (testpictures::snapshot (*p.page), "library-page-question.png");
    EXPECT_EQ (p.question(), "Save Current Library?");
}

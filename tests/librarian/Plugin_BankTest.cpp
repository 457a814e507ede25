// The preset bank page: its buttons, FX preset and preset bank files written and read back (and
// short or foreign files refused), program banks into the slots, SAVE's names, RENAME and SET
// CURRENT in program and combo mode.

#include "LibrarianTestSupport.h"
#include "LibraryTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/MidiLinkConstants.h"
#include "librarian/Plugin_Bank.h"
#include "model/Bank_Program.h"
#include "model/VirBank.h"
#include "support/PostedMessages.h"
#include "support/TestFolders.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace libtest;

namespace
{
// Menu item ids that `load` and `save` queue as the answer to the LOAD or SAVE menu. The two save
// ids, 21 and 20, are the same ids SaveWithNoCurrentSlotUsesSlotZero finds on the offered SAVE
// menu.
constexpr int loadPresetFile = 11;
constexpr int loadPresetBankFile = 10;
constexpr int loadProgramBankFile = 14;
constexpr int savePresetFile = 21;
constexpr int savePresetBankFile = 20;

/** The page as the library manager window shows it (1000 x 528) on a processor of its own. */
struct PresetPage
{
    // The page sits 50 pixels down, but its children's bounds are in its own pixels, so the
    // buttons' expected rectangles below start from the page's top left.
    PresetPage() { page.setBounds (0, 50, 1000, 528); }

    // The pointer from buttonWithId is dereferenced unchecked, so `id` must be one of the page's
    // five button ids.
    LibBut& button (int id) { return *page.buttonWithId (id); }

    // The button is driven through mouseDown alone; the DONE test shows that this press already
    // reaches the button's listeners.
    void press (int id)
    {
        auto& b = button (id);
        b.mouseDown (librariantest::mouseEventAt (b));
    }

    // The menu answer must be queued before the press raises the menu. A file is queued only when
    // one is given: an empty file leaves the chooser to a cancel queued earlier, or serves menu
    // items such as 101 that need no file. answerPrompts then answers what the press raised.
    void load (int item, const juce::File& file = {})
    {
        chooser.prompts.menuChoices.push_back (item);
        if (file != juce::File())
            chooser.choose (file);
        press (1211);
        chooser.prompts.answerPrompts();
    }

    // The same sequence as `load` on the SAVE button, 1209. A file is always queued, because every
    // save item asks for one.
    void save (int item, const juce::File& file)
    {
        chooser.prompts.menuChoices.push_back (item);
        chooser.choose (file);
        press (1209);
        chooser.prompts.answerPrompts();
    }

    // Each slot is 1000 bytes and is copied out while holding the link's data lock.
    FileBytes slot (int s) const
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        const auto* bytes = link().presetBank.slot (s);
        return FileBytes (bytes, bytes + 1000);
    }

    // Only as many bytes as given are written into the slot, so a caller must pass at most 1000.
    void setSlot (int s, const FileBytes& bytes)
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        std::copy (bytes.begin(), bytes.end(), link().presetBank.slot (s));
    }

    // The whole bank is 128 slots of 1000 bytes, one contiguous block of 128000 bytes.
    FileBytes bank() const
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        const auto* bytes = static_cast<const std::uint8_t*> (link().presetBank.slots.getData());
        return FileBytes (bytes, bytes + 128000);
    }

    // The whole edit buffer is returned. Tests that compare only the slot-sized part cut its first
    // 1000 bytes out with `range`.
    FileBytes editBuffer() const
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        const auto& buffer = link().presetBank.editBuffer;
        return FileBytes (buffer.begin(), buffer.end());
    }

    // Bytes are written from index 0, and anything past `bytes.size()` keeps its old value.
    void setEditBuffer (const FileBytes& bytes)
    {
        const EditDataLock::ScopedLockType guard (link().dataLock);
        auto& buffer = link().presetBank.editBuffer;
        for (size_t i = 0; i < bytes.size(); ++i)
            buffer.set ((int) i, bytes[i]);
    }

    /** Every slot a pattern of its own. */
    void fillBank (int seed)
    {
        // Seeds run from seed to seed + 127, so every slot differs from every other and from a
        // bank filled with another seed, such as 40 against 300.
        for (int s = 0; s < 128; ++s)
            setSlot (s, filetest::patternRecord (1000, seed + s, "Slot " + juce::String (s)));
    }

    // A file that can't be read gives an empty block and so an empty vector.
    FileBytes fileBytes (const juce::File& f) const
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return bytesOf (block);
    }

    // The processor is mutable so that the const helpers can lock its data and read through it.
    MidiCntrState& link() const { return processor.midiState; }

    filetest::ScriptedChooser chooser;
    filetest::FileFolder files;
    TestPlatform platform;
    // Members are built in declaration order: the platform must exist before the processor takes
    // its services, and the processor before the page that is built on it.
    mutable KervexAudioProcessor processor { platform.services() };
    Plugin_Bank page { processor };
};

// A preset file is the 30-character marker followed by one 1000-byte slot, so 30 + 1000 = 1030
// bytes.
FileBytes fxPresetFile (const FileBytes& slot)
{
    const std::string head = "Tetra4PluginSettingsVersion100";
    FileBytes file (head.begin(), head.end());
    file.insert (file.end(), slot.begin(), slot.end());
    return file;
}

// A bank file is the 26-character marker followed by all 128 slots, so 26 + 128000 = 128026 bytes.
FileBytes fxBankFile (const FileBytes& slots)
{
    const std::string head = "Tetra4PluginBankVersion100";
    FileBytes file (head.begin(), head.end());
    file.insert (file.end(), slots.begin(), slots.end());
    return file;
}

// Half-open: `range(b, 0, 1000)` is bytes 0 to 999. The indices are cast to long for the iterator
// arithmetic.
FileBytes range (const FileBytes& bytes, size_t from, size_t to) { return FileBytes (bytes.begin() + (long) from, bytes.begin() + (long) to); }
} // namespace

// Building and buttons --------------------------------------------------------------------------

TEST (Plugin_Bank, BuildsItsListButtonsAndStatusLine)
{
    // Each row gives a button's id, caption, tooltip, bounds in page pixels, and whether it shows
    // before any slot is chosen.
    PresetPage p;
    const struct
    {
        int id;
        const char* caption;
        const char* tooltip;
        juce::Rectangle<int> bounds;
        bool shown;
    } rows[] {
        { 1211, "LOAD", "Load Preset or preset bank from files.", { 880, 10, 100, 34 }, true },
        { 1209, "SAVE", "Save the current preset or preset bank.", { 880, 50, 100, 34 }, true },
        { 1203, "RENAME", "Rename the current preset.", { 880, 398, 100, 34 }, false },
        { 1316, "SET CURRENT", "Import current preset to the preset bank.", { 880, 358, 100, 34 }, true },
        { 1201, "DONE", "", { 880, 488, 100, 34 }, true },
    };

    // There are exactly five buttons, so no button other than these rows may be built.
    ASSERT_EQ (p.page.buttons.size(), 5);
    for (const auto& r : rows)
    {
        auto& b = p.button (r.id);
        EXPECT_EQ (b.caption, r.caption);
        EXPECT_EQ (b.tooltip, r.tooltip);
        EXPECT_EQ (b.getBounds(), r.bounds) << r.caption;
        EXPECT_EQ (b.isVisible(), r.shown) << r.caption;

        // Hovering shows the tooltip in the status line and leaving clears it. DONE has no
        // tooltip, so its label stays empty in both steps.
        b.mouseEnter (librariantest::mouseEventAt (b));
        EXPECT_EQ (p.page.statusLabel->getText(), r.tooltip);
        b.mouseExit (librariantest::mouseEventAt (b));
        EXPECT_TRUE (p.page.statusLabel->getText().isEmpty());
    }

    EXPECT_EQ (p.page.slotList->getBounds(), juce::Rectangle<int> (20, 10, 334, 510));
    // The rows span 302 of the list's 334 pixels.
    EXPECT_EQ (p.page.slotList->rowAreaWidth, 302);
    EXPECT_EQ (p.page.statusLabel->getBounds(), juce::Rectangle<int> (400, 498, 400, 24));
}

TEST (Plugin_Bank, ARowMakesItsSlotTheCurrentProgramAndOffersRename)
{
    // Rows are 34 pixels high. With slot 8 at the top, a press at y = 44 falls in the second
    // visible row, which is slot 9.
    PresetPage p;
    p.setSlot (9, filetest::patternRecord (1000, 9, "Nine"));
    p.page.slotList->scrollTo (8);
    p.page.slotList->pressAt (100, 34 + 10, false);

    EXPECT_EQ (p.link().currentPresetSlot.load(), 9);
    // Choosing a row recalls the slot: its 1000 bytes land at the start of the edit buffer.
    EXPECT_EQ (range (p.editBuffer(), 0, 1000), p.slot (9));
    // RENAME only appears once a slot has been chosen; before that it is hidden.
    EXPECT_TRUE (p.button (1203).isVisible());
}

TEST (Plugin_Bank, DoneAndADoubleClickCloseThroughDonesListeners)
{
    struct Log final : LibButListener, juce::ChangeListener
    {
        void libButClicked (LibBut& b, int id) override { calls.push_back (b.caption + " " + juce::String (id)); }
        void libButEntered (LibBut&, int) override {}
        void libButExited (LibBut&, int) override {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { calls.push_back ("change"); }
        std::vector<juce::String> calls;
    };

    // The test's log is added as a listener of DONE and of the page's change broadcasts, so both
    // kinds of call land in one ordered list.
    PresetPage p;
    Log log;
    p.button (1201).addListener (&log);
    p.page.addChangeListener (&log);

    p.press (1201);
    // Pressing DONE sets the page's command to 1113 at once. The change broadcast is only
    // delivered later, by dispatchPendingMessages.
    EXPECT_EQ (p.page.command, 1113);
    p.page.dispatchPendingMessages();
    // The button listener is called first; the change notice follows when the pending message is
    // dispatched.
    EXPECT_EQ (log.calls, (std::vector<juce::String> { "DONE 1201", "change" }));

    log.calls.clear();
    // A double-click in the slot list clicks DONE as well, so it closes the page the same way.
    p.page.slotList->mouseDoubleClick (librariantest::mouseEventAt (*p.page.slotList, 50, 10));
    EXPECT_EQ (log.calls.front(), "DONE 1201");
}

// FX preset files ------------------------------------------------------------------------------

TEST (Plugin_Bank, APresetFileIs1030BytesAndReadsBackByteForByte)
{
    PresetPage p;
    p.fillBank (40);
    // Slot 5 becomes current, so the save below writes into slot 5.
    p.processor.setCurrentProgram (5);
    const auto edited = filetest::patternRecord (1000, 777, "Edited Sound");
    p.setEditBuffer (edited);

    const auto file = p.files.file ("five.fxp");
    p.save (savePresetFile, file);
    const auto written = p.fileBytes (file);
    ASSERT_EQ (written.size(), 1030u);
    // A preset save first stores the edit buffer into the current slot, then writes that slot.
    EXPECT_EQ (written, fxPresetFile (edited)) << "the edit buffer is stored into the slot and saved";
    EXPECT_EQ (p.slot (5), edited);

    // Loaded into another slot, then saved again: the same bytes.
    p.processor.setCurrentProgram (70);
    // The loaded preset goes into the current slot, now 70, and is recalled into the edit buffer.
    p.load (loadPresetFile, file);
    EXPECT_EQ (p.slot (70), edited);
    EXPECT_EQ (range (p.editBuffer(), 0, 1000), edited);
    const auto again = p.files.file ("again.fxp");
    p.save (savePresetFile, again);
    // Writing the reloaded slot out again gives the same 1030 bytes, so the round trip loses
    // nothing.
    EXPECT_EQ (p.fileBytes (again), written);
}

TEST (Plugin_Bank, APresetBankFileIs128026BytesAndReadsBackByteForByte)
{
    PresetPage p;
    p.fillBank (300);
    const auto saved = p.bank();

    const auto file = p.files.file ("bank.fxb");
    p.save (savePresetBankFile, file);
    const auto written = p.fileBytes (file);
    // The whole bank, with no slot left out, plus its marker.
    ASSERT_EQ (written.size(), 128026u);
    EXPECT_EQ (written, fxBankFile (saved));

    // The bank is refilled with other patterns so that the load below has to bring back every
    // byte.
    p.fillBank (900);
    p.load (loadPresetBankFile, file);
    EXPECT_EQ (p.bank(), saved);

    const auto again = p.files.file ("again.fxb");
    p.save (savePresetBankFile, again);
    EXPECT_EQ (p.fileBytes (again), written);
}

TEST (Plugin_Bank, ShortOrForeignPresetFilesAreRefusedWithNothingChanged)
{
    // One slot for the preset file cases and 128 slots for the bank file cases.
    const auto slot = filetest::patternRecord (1000, 5, "Loaded");
    FileBytes slots;
    for (int s = 0; s < 128; ++s)
    {
        const auto r = filetest::patternRecord (1000, 500 + s);
        slots.insert (slots.end(), r.begin(), r.end());
    }

    // Changing one byte of either marker makes the file foreign while keeping its length right.
    auto foreign = fxPresetFile (slot);
    foreign[3] = 'x';
    auto foreignBank = fxBankFile (slots);
    foreignBank[5] = '5';
    const auto preset = fxPresetFile (slot);
    const auto bankFile = fxBankFile (slots);

    const struct
    {
        const char* what;
        int item;
        FileBytes file;
    } cases[] {
        { "empty preset file", loadPresetFile, {} },
        { "marker only", loadPresetFile, range (preset, 0, 20) },
        { "preset file one byte short", loadPresetFile, range (preset, 0, 1029) },
        { "foreign preset marker", loadPresetFile, foreign },
        { "bank file as preset", loadPresetFile, bankFile },
        { "empty bank file", loadPresetBankFile, {} },
        { "bank header only", loadPresetBankFile, range (bankFile, 0, 26) },
        { "bank file one slot short", loadPresetBankFile, range (bankFile, 0, 127026) },
        { "bank file one byte short", loadPresetBankFile, range (bankFile, 0, 128025) },
        { "foreign bank marker", loadPresetBankFile, foreignBank },
        { "preset file as bank", loadPresetBankFile, preset },
    };

    // Each case gets a fresh page, so nothing one case changed can make a later case appear to
    // pass.
    for (const auto& c : cases)
    {
        PresetPage p;
        p.fillBank (1);
        // Slot 3 is current and the edit buffer holds its own pattern, so a refused load must
        // leave the bank, the edit buffer and the current slot all as they were.
        p.processor.setCurrentProgram (3);
        p.setEditBuffer (filetest::patternRecord (1000, 4444));
        const auto bank = p.bank();
        const auto edit = p.editBuffer();

        // The chosen file holds exactly the case's bytes, an empty file included.
        p.load (c.item, p.files.write ("chosen", c.file));
        EXPECT_EQ (p.bank(), bank) << c.what;
        EXPECT_EQ (p.editBuffer(), edit) << c.what;
        EXPECT_EQ (p.link().currentPresetSlot.load(), 3) << c.what;
    }

    // The whole files themselves do load.
    PresetPage p;
    // The complete files pass the same read functions directly, so the refusals above come from
    // the length and marker checks and not from the files' contents.
    EXPECT_TRUE (loadFxPresetFileData (p.processor, juce::Array<juce::uint8> (preset.data(), (int) preset.size())));
    EXPECT_TRUE (loadFxPresetBankFileData (p.processor, juce::Array<juce::uint8> (bankFile.data(), (int) bankFile.size())));
    EXPECT_EQ (p.bank(), slots);
}

TEST (Plugin_Bank, ACancelledChooserChangesNothing)
{
    PresetPage p;
    p.fillBank (2);
    const auto bank = p.bank();

    // Each of the three file loads finds the cancel queued just before it and must change nothing.
    for (const int item : { loadPresetFile, loadPresetBankFile, loadProgramBankFile })
    {
        p.chooser.cancel();
        p.load (item);
        EXPECT_EQ (p.bank(), bank) << item;
    }

    // Both save functions are called directly, without the SAVE menu, and each raises a file
    // prompt that has no file queued.
    p.page.savePresetFile();
    p.page.savePresetBankFile();
    // Exactly the two prompts from the direct saves are left to answer, and after they are
    // answered the bank must still be as it was.
    EXPECT_EQ (p.chooser.prompts.answerPrompts(), 2);
    EXPECT_EQ (p.bank(), bank);
}

TEST (Plugin_Bank, AFailedSaveNamesTheFileAndChangesNothing)
{
    for (const int item : { savePresetFile, savePresetBankFile })
    {
        PresetPage p;
        p.fillBank (3);
        // A preset save stores the edit buffer into the current slot first: stored already here.
        juce::MemoryBlock state;
        p.processor.getCurrentProgramStateInformation (state);
        // The bank is captured after that store, so the comparison below measures only the failed
        // write.
        const auto bank = p.bank();

        // A file stands where the chosen file's folder should be.
        const auto blocked = p.files.write ("not a folder", FileBytes (10, 1)).getChildFile ("Saved.fxb");
        // The folder the save needs is a plain file, so the write can't happen.
        p.save (item, blocked);

        ASSERT_NE (p.page.textBox, nullptr) << item;
        EXPECT_TRUE (p.page.textBox->isVisible()) << item;
        // The message box covers the whole page and shows only its title and one button, captioned
        // OK.
        EXPECT_EQ (p.page.textBox->getBounds(), p.page.getLocalBounds()) << item;
        EXPECT_EQ (p.page.textBox->titleLabel->getText(), "\"Saved.fxb\" could not be saved.") << item;
        EXPECT_FALSE (p.page.textBox->textEditor->isVisible()) << item;
        EXPECT_FALSE (p.page.textBox->okButton->isVisible()) << item;
        EXPECT_FALSE (p.page.textBox->cancelButton->isVisible()) << item;
        ASSERT_TRUE (p.page.textBox->noButton->isVisible()) << item;
        EXPECT_EQ (p.page.textBox->noButton->caption, "OK") << item;

        p.page.textBox->noButton->mouseDown (librariantest::mouseEventAt (*p.page.textBox->noButton));
        EXPECT_FALSE (p.page.textBox->isVisible()) << item;
        EXPECT_EQ (p.bank(), bank) << item;
        // Nothing new appears in the folder: the blocking file is still the only entry.
        EXPECT_EQ (fileNamesIn (p.files.folder), juce::StringArray { "not a folder" }) << item;

        // A save that works says nothing.
        p.save (item, p.files.file ("Saved.fxb"));
        // A save that works never shows the box, so it stays hidden from the earlier failure.
        EXPECT_FALSE (p.page.textBox->isVisible()) << item;
        EXPECT_TRUE (p.files.file ("Saved.fxb").existsAsFile()) << item;
    }
}

// Program banks into slots ---------------------------------------------------------------------

TEST (Plugin_Bank, AProgramBankFileFillsTheSlotsOfItsDumps)
{
    // There are 3 dumps, and 130 dumps, which is more than the 128 slots.
    for (const int dumps : { 3, 130 })
    {
        PresetPage p;
        p.fillBank (60);
        const auto before = p.bank();

        std::vector<FileBytes> records;
        FileBytes file;
        for (int i = 0; i < dumps; ++i)
        {
            // Record i gets seed 1000 + i, its own name, and category i % 20. The dump sends it to
            // program i % 128.
            records.push_back (record (1000 + i, "Dump " + juce::String (i), i % 20));
            const auto d = filetest::programDump (records.back(), 0, i % 128);
            file.insert (file.end(), d.begin(), d.end());
        }

        p.load (loadProgramBankFile, p.files.write ("bank.t4b", file));

        for (int s = 0; s < 128; ++s)
        {
            const auto slot = p.slot (s);
            const auto old = range (before, (size_t) s * 1000, (size_t) s * 1000 + 1000);

            // With 130 dumps only slots 0 to 127 are checked. Slots 0 and 1 must still hold dumps
            // 0 and 1, so dumps 128 and 129 do not replace them.
            if (s < dumps)
            {
                auto expected = records[(size_t) s];
                std::fill (expected.begin() + 384, expected.end(), 0);   // what a dump carries
                EXPECT_EQ (range (slot, 0, 400), expected) << dumps << " dumps, slot " << s;
                // A dump fills only the first 400 bytes of its slot; bytes 400 to 999 keep what
                // the bank held before.
                EXPECT_EQ (range (slot, 400, 1000), range (old, 400, 1000)) << dumps << " dumps, slot " << s;
            }
            else
            {
                EXPECT_EQ (slot, old) << dumps << " dumps, slot " << s;
            }
        }
    }
}

TEST (Plugin_Bank, TheLinksProgramBanksGoIntoTheSlots)
{
    PresetPage p;
    p.fillBank (80);
    const auto before = p.bank();

    // Item 101 needs no file. The checks below find that it brings in the link's programBanks[1].
    p.load (101);
    const auto& menu = p.chooser.prompts.offeredMenus.back().items;
    std::vector<juce::String> texts;
    for (const auto& item : menu)
        if (! item.isSeparator)
            texts.push_back (item.text);
    // Separators are skipped. These are all the menu's other items, in order.
    EXPECT_EQ (texts, (std::vector<juce::String> { "Load Single Preset File", "Load Preset Bank File", "Load Program Bank from File",
                                                   "Load From Program Bank A", "Load From Program Bank B",
                                                   "Load From Program Bank C", "Load From Program Bank D" }));

    juce::Array<juce::uint8> bankB;
    {
        const EditDataLock::ScopedLockType guard (p.link().dataLock);
        // A copy of the bank's data, taken under the lock so it is not read while it changes.
        bankB = p.link().programBanks[1]->data;
    }

    for (int s = 0; s < 128; ++s)
    {
        const auto slot = p.slot (s);
        for (int b = 0; b < 400; ++b)
        {
            const int at = s * 400 + b;
            // Slot s takes bank bytes s * 400 to s * 400 + 399. Any byte past the end of the
            // bank's data reads as 0; for example, with 1000 bytes of data, slot 2 gets bytes 800
            // to 999 and then 200 zeros.
            ASSERT_EQ (slot[(size_t) b], at < bankB.size() ? bankB[at] : 0) << "slot " << s << " byte " << b;
        }
        // As with dumps, only the first 400 bytes of each slot change.
        EXPECT_EQ (range (slot, 400, 1000), range (before, (size_t) s * 1000 + 400, (size_t) s * 1000 + 1000));
        // Each slot's name matches the name of the program it came from.
        EXPECT_EQ (presetNameInBank (p.link().presetBank, s), programNameInBank (*p.link().programBanks[1], s));
    }
}

// SAVE names -------------------------------------------------------------------------------------

TEST (Plugin_Bank, TheProposedPresetFileNameIsALegalFileName)
{
    const struct
    {
        const char* slotName;
        const char* proposed;
    } cases[] {
        { "Warm Pad        ", "Warm Pad" },
        { "a/b\\c:d", "abcd" },
        { "../../etc/passwd", "etcpasswd" },
        { "..", "Untitled" },
        { "/:\\  ", "Untitled" },
        { "", "Untitled" },
        { "Lead...One", "Lead.One" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (legalPresetFileName (c.slotName), c.proposed) << c.slotName;

        PresetPage p;
        {
            const EditDataLock::ScopedLockType guard (p.link().dataLock);
            setPresetNameInBank (p.link().presetBank, 0, c.slotName);
        }
        p.processor.setCurrentProgram (0);
        // The cancel lets the chooser record its request without saving anything.
        p.chooser.cancel();
        p.page.savePresetFile();
        ASSERT_FALSE (p.chooser.prompts.fileRequests.empty());
        const auto initial = p.chooser.prompts.fileRequests.back().initialFileOrFolder;
        EXPECT_EQ (initial.getFileName(), c.proposed) << c.slotName;
        // The proposed file always sits in the user's documents folder.
        EXPECT_EQ (initial.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    }
}

TEST (Plugin_Bank, SaveWithNoCurrentSlotUsesSlotZero)
{
    PresetPage p;
    {
        const EditDataLock::ScopedLockType guard (p.link().dataLock);
        setPresetNameInBank (p.link().presetBank, 0, "First Slot");
    }
    // No slot is current.
    p.link().currentPresetSlot = -1;
    // Menu choice 0 answers the SAVE menu without picking either item.
    p.chooser.prompts.menuChoices.push_back (0);
    p.press (1209);

    // Opening SAVE with no current slot makes slot 0 current.
    EXPECT_EQ (p.link().currentPresetSlot.load(), 0);
    const auto& items = p.chooser.prompts.offeredMenus.back().items;
    ASSERT_EQ (items.size(), 2u);
    // The menu shows the slot's name with no padding.
    EXPECT_EQ (items[0].text, "Save First Slot Preset as");
    EXPECT_EQ (items[0].itemId, 21);
    EXPECT_EQ (items[1].text, "Save Preset Bank as");
    EXPECT_EQ (items[1].itemId, 20);

    p.chooser.cancel();
    p.page.savePresetBankFile();
    // The bank proposal is a fixed name, whatever the slots hold.
    EXPECT_EQ (p.chooser.prompts.fileRequests.back().initialFileOrFolder.getFileName(), "Tetra Preset Bank");
}

// RENAME -------------------------------------------------------------------------------------------

TEST (Plugin_Bank, RenameWritesTheNameUnlessEmptyAndAlwaysTheCategory)
{
    const struct
    {
        const char* text;
        const char* name;
    } cases[] { { "New Name", "New Name        " }, { "", "Old Name        " } };

    for (const auto& c : cases)
    {
        PresetPage p;
        auto slot = filetest::patternRecord (1000, 12, "Old Name");
        // Byte 117 of a slot holds its category.
        slot[117] = 4;
        p.setSlot (12, slot);
        p.page.slotList->scrollTo (10);
        // With slot 10 at the top, y = 2 * 34 + 5 = 73 falls in the third visible row, which is
        // slot 12.
        p.page.slotList->pressAt (100, 2 * 34 + 5, false);
        ASSERT_EQ (p.page.slotList->selectedSlot, 12);

        p.press (1203);
        auto& box = *p.page.textBox;
        ASSERT_TRUE (box.isVisible());
        EXPECT_EQ (box.getBounds(), p.page.getLocalBounds());
        // The title shows the name without its padding, while the editor holds it padded.
        EXPECT_EQ (box.titleLabel->getText(), "Rename Old Name:");
        EXPECT_EQ (box.textEditor->getText(), "Old Name        ");
        EXPECT_EQ (box.categoryIndex, 4);
        // The rename box has OK and Cancel; the single message button stays hidden.
        EXPECT_FALSE (box.noButton->isVisible());

        box.textEditor->setText (c.text, false);
        box.categoryIndex = 9;
        box.okButton->mouseDown (librariantest::mouseEventAt (*box.okButton));

        EXPECT_FALSE (box.isVisible());
        // A closed box is parked off the page at (-100, -100) at 50 x 50.
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
        EXPECT_EQ (presetNameInBank (p.link().presetBank, 12), c.name) << c.text;
        const auto after = p.slot (12);
        EXPECT_EQ (after[117], 9) << c.text;
        auto expected = slot;
        expected[117] = 9;
        // Bytes 184 to 199 are the 16-byte name. They are taken from the result, so the comparison
        // checks that every other byte is unchanged apart from the category.
        std::copy (after.begin() + 184, after.begin() + 200, expected.begin() + 184);
        EXPECT_EQ (after, expected) << "only the name and the category change";
    }
}

TEST (Plugin_Bank, RenameCancelledChangesNothing)
{
    PresetPage p;
    p.fillBank (5);
    const auto bank = p.bank();
    // y = 5 is the first visible row, which is slot 0.
    p.page.slotList->pressAt (100, 5, false);
    p.press (1203);
    p.page.textBox->textEditor->setText ("Other", false);
    p.page.textBox->cancelButton->mouseDown (librariantest::mouseEventAt (*p.page.textBox->cancelButton));
    EXPECT_FALSE (p.page.textBox->isVisible());
    EXPECT_EQ (p.bank(), bank);
}

// SET CURRENT ----------------------------------------------------------------------------------

namespace
{
/** Opens the chooser, picks `slot` from its menu, types `name` (unless null) and presses OK. */
void storeInto (PresetPage& p, int slot, const char* name)
{
    p.press (1316);
    auto& chooser = *p.page.slotChooser;
    // Slot menu item ids are 1000 + slot number. The answer is queued before the press that opens
    // the menu.
    p.chooser.prompts.menuChoices.push_back (1000 + slot);
    const auto box = chooser.slotBox;
    // The menu opens only for a press inside the slot field, so the press goes to its centre.
    chooser.mouseDown (librariantest::mouseEventAt (chooser, box.getCentreX(), box.getCentreY()));
    p.chooser.prompts.answerPrompts();
    // A null name keeps the name the chooser proposed.
    if (name != nullptr)
        chooser.nameEditor->setText (name, false);
    chooser.okButton->mouseDown (librariantest::mouseEventAt (*chooser.okButton));
}
} // namespace

TEST (Plugin_Bank, SetCurrentOffersTheEditedNameAndTheCurrentSlot)
{
    const struct
    {
        const char* editName;
        const char* proposed;
    } cases[] { { "Big Bass", "Big Bass" }, { "----------", "Untitled" }, { "                ", "Untitled" } };

    for (const auto& c : cases)
    {
        PresetPage p;
        p.processor.setCurrentProgram (17);
        p.setEditBuffer (filetest::patternRecord (1000, 3, c.editName));
        p.press (1316);

        auto& chooser = *p.page.slotChooser;
        EXPECT_TRUE (chooser.isVisible());
        EXPECT_EQ (chooser.getBounds(), p.page.getLocalBounds());
        EXPECT_EQ (chooser.nameEditor->getText(), c.proposed);
        // The chooser starts at the current program's slot, 17 here.
        EXPECT_EQ (chooser.chosenSlot, 17);
        // The slot field shows the 1-based number, four spaces, then the slot's name, so slot 17
        // reads "18    ".
        EXPECT_EQ (chooser.slotText, "18    " + presetNameInBank (p.link().presetBank, 17));
        EXPECT_EQ (chooser.slotBox, juce::Rectangle<int> (360, 140, 280, 30));

        // A press outside the slot field offers nothing.
        chooser.mouseDown (librariantest::mouseEventAt (chooser, 10, 10));
        // A press outside the slot field offers no menu at all.
        EXPECT_TRUE (p.chooser.prompts.offeredMenus.empty());
    }
}

TEST (Plugin_Bank, SetCurrentInProgramModeStoresLayersAAndBUnderTheTypedName)
{
    PresetPage p;
    p.fillBank (20);
    const auto oldSlot = p.slot (5);
    auto edit = filetest::patternRecord (1000, 91, "Edited");
    p.setEditBuffer (edit);

    const auto oldName = presetNameInBank (p.link().presetBank, 5);
    storeInto (p, 5, "Twenty Characters!!!");

    const auto& menu = p.chooser.prompts.offeredMenus.back().items;
    ASSERT_EQ (menu.size(), 128u);
    EXPECT_EQ (menu[5].itemId, 1005);
    // Each of the 128 items is labelled like the slot field, so slot 5 reads "6    " followed by
    // its old name.
    EXPECT_EQ (menu[5].text, "6    " + oldName);

    auto expected = oldSlot;
    // In program mode only the first 400 bytes of the edit buffer are stored; bytes 400 to 999 of
    // the slot keep their old values.
    std::copy (edit.begin(), edit.begin() + 400, expected.begin());
    // The typed 20 characters are cut to the 16 that a name holds.
    const std::string name = "Twenty Character";
    std::copy (name.begin(), name.end(), expected.begin() + 184);
    EXPECT_EQ (p.slot (5), expected);
    EXPECT_EQ (p.link().currentPresetSlot.load(), 5);
    // After storing, the slot becomes current and is recalled, so the edit buffer is the stored
    // slot.
    EXPECT_EQ (range (p.editBuffer(), 0, 1000), expected) << "the slot is recalled";
    EXPECT_FALSE (p.page.slotChooser->isVisible());
    EXPECT_EQ (p.page.slotChooser->getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
}

TEST (Plugin_Bank, SetCurrentHighlightsTheSlotChosenFromItsMenu)
{
    for (const int slot : { 5, 100 })
    {
        SCOPED_TRACE (slot);
        PresetPage p;
        auto& list = *p.page.slotList;
        // Row 2 is selected first, so the checks below show that the selection moves to the chosen
        // slot.
        list.pressAt (100, 2 * list.rowHeight + 5, false);   // row 2 selected first
        ASSERT_EQ (list.selectedRow, 2);

        storeInto (p, slot, "Moved");

        EXPECT_EQ (p.link().currentPresetSlot.load(), slot);
        EXPECT_EQ (list.selectedRow, slot);
        EXPECT_EQ (list.selectedSlot, slot);
        // For slot 100 the list must scroll down to bring the row into view.
        EXPECT_LE (list.topRow, slot);
        EXPECT_GT (list.topRow + list.visibleRows(), slot) << "the row is in view";
    }
}

TEST (Plugin_Bank, SetCurrentInComboModeKeepsAllFourVoicesOfTheEditedCombo)
{
    PresetPage p;
    p.fillBank (20);
    p.link().mode = tetraComboMode;
    const auto oldSlot = p.slot (7);
    auto edit = filetest::patternRecord (1000, 92, "Combo Edit");
    // Bytes 800 onward of the edit are zeroed.
    std::fill (edit.begin() + 800, edit.end(), 0);
    p.setEditBuffer (edit);

    storeInto (p, 7, nullptr);

    auto expected = oldSlot;
    // In combo mode the first 800 bytes are stored, and bytes 800 to 999 keep the slot's old
    // values. No name is typed, so the proposed name, the edit's own, stays at bytes 184 to 199.
    std::copy (edit.begin(), edit.begin() + 800, expected.begin());
    EXPECT_EQ (p.slot (7), expected) << "voices 1 to 4, the name as proposed";
    EXPECT_EQ (range (p.editBuffer(), 0, 800), range (edit, 0, 800)) << "voices 3 and 4 are not lost";
}

TEST (Plugin_Bank, SetCurrentCancelledChangesNothing)
{
    PresetPage p;
    p.fillBank (30);
    const auto bank = p.bank();
    p.press (1316);
    auto& chooser = *p.page.slotChooser;
    chooser.cancelButton->mouseDown (librariantest::mouseEventAt (*chooser.cancelButton));
    EXPECT_FALSE (chooser.isVisible());
    EXPECT_EQ (chooser.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
    EXPECT_EQ (p.bank(), bank);
}

TEST (Plugin_Bank, DrawsTheLineAlongTheTopOnTheLibraryPagesRows)
{
    // Both pages of the library manager window show the line on rows 4 and 5: switching pages
    // moves nothing.
    PresetPage p;
    const auto picture = testpictures::snapshot (p.page);
    // Rows 3 and 6 check that the line is exactly two pixels thick.
    for (int y = 3; y <= 6; ++y)
        EXPECT_EQ (picture.getPixelAt (500, y).getARGB(), y == 4 || y == 5 ? 0xff0a0a0au : 0xff373535u) << "row " << y;
}

TEST (Plugin_Bank, PictureOfTheSlotChooser)
{
    PresetPage p;
    {
        const EditDataLock::ScopedLockType guard (p.link().dataLock);
        setPresetNameInBank (p.link().presetBank, 17, "Choir Pad");
    }
    p.processor.setCurrentProgram (17);
    p.setEditBuffer (filetest::patternRecord (1000, 3, "Big Bass"));
    p.press (1316);

    const auto picture = testpictures::snapshot (p.page);
    // The picture is written out for inspection. The checks below look only for light ink in the
    // two areas named.
    testpictures::writeTestPicture (picture, "kervex-preset-slot-chooser.png");
    const auto box = p.page.slotChooser->slotBox;
    // The slot field is shrunk by 4 pixels, so its border does not count as the text.
    EXPECT_TRUE (testpictures::hasLightInk (picture, box.reduced (4))) << "the slot's number and name";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 300, 24, 400, 30 })) << "Preset name:";
}

// The host is told ------------------------------------------------------------------------------

namespace
{
/** Counts what the processor tells a host of changes that are not parameter values. */
struct PresetPageNotices final : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // Parameter changes are ignored; only notices flagged as non-parameter state changes are
    // counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++notices;
    }

    /** The notices since the last call, once every message posted so far has been delivered. */
    int take()
    {
        // Notices can arrive through posted messages, so these are delivered before the count is
        // read and reset.
        deliverPostedMessages();
        return std::exchange (notices, 0);
    }

    int notices = 0;
};
} // namespace

TEST (Plugin_Bank, EachChangeOfTheSlotsIsToldToTheHostOnceAndNoChangeNever)
{
    PresetPage p;
    PresetPageNotices notices;
    p.processor.addListener (&notices);
    const auto file = p.files.file ("bank.fxb");
    // The file is saved before the fill, so it holds the original bank and loading it later
    // changes every slot.
    p.save (savePresetBankFile, file);
    // The test's own fill writes past the page: it is compared, and told, before the rows.
    p.fillBank (40);
    // The fill writes to the slots directly and not through the page, so the change is announced
    // by hand, which must give exactly one notice.
    p.link().stateMayHaveChanged();
    ASSERT_EQ (notices.take(), 1);

    // The selected row's slot.
    const auto rename = [&p] (const char* text, int category)
    {
        p.press (1203);
        auto& box = *p.page.textBox;
        box.textEditor->setText (text, false);
        box.categoryIndex = category;
        box.okButton->mouseDown (librariantest::mouseEventAt (*box.okButton));
    };

    const struct
    {
        const char* name;
        std::function<void()> change;
        int notices;
    } rows[] {
        { "a slot chosen in the list", [&] { p.page.slotList->scrollTo (12); p.page.slotList->pressAt (100, 5, false); }, 1 },
        { "RENAME", [&] { rename ("New Name", 9); }, 1 },
        { "RENAME to the same name and category", [&] { rename ("New Name", 9); }, 0 },
        { "SET CURRENT", [&] { storeInto (p, 5, "Stored"); }, 1 },
        { "a program bank of the link loaded", [&] { p.load (101); }, 1 },
        { "the same program bank loaded again", [&] { p.load (101); }, 0 },
        { "a preset bank file loaded", [&] { p.load (loadPresetBankFile, file); }, 1 },
        { "the preset bank saved", [&] { p.save (savePresetBankFile, p.files.file ("again.fxb")); }, 0 },
    };

    // The rows run in order and each starts from what the previous one left, so each expected
    // count depends on the rows before it.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.change();
        EXPECT_EQ (notices.take(), row.notices);
    }

    // The listener is removed before the test ends, because `notices` is destroyed before the page
    // and its processor.
    p.processor.removeListener (&notices);
}

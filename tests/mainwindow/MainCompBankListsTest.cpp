// The bank browser's lists and the write dialog at the window: picking rows, the rows' menus,
// WRITE landing in the simulated Tetra's slot and in the plug-in's own bank, CANCEL, the rename
// box, the write dialog's category requests and which sender reaches which action.

#include "editor/EditorPanel.h"
#include "librarian/BankComp.h"
#include "librarian/BankListTestSupport.h"
#include "librarian/WriteWIN.h"
#include "mainwindow/CategoryRequest.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"
#include "model/VirBank.h"
#include "widgets/LCD_Comp.h"
#include "widgets/RenameCnt.h"
#include "support/PostedMessages.h"

#include <gtest/gtest.h>

using namespace windowtest;
using namespace banklisttest;

namespace
{
namespace model = kervex::model;
using Record = std::vector<juce::uint8>;

/** An open window on the simulated Tetra with its opening traffic and events taken, and an edit
    buffer whose byte i is (i × 7 + 3) & 0x7f, so that every byte tells where it came from. */
struct BankListFixture
{
    // Builds the window in a known state: the window is opened, settled and its pending update
    // run, then the opening MIDI traffic is discarded so later takeSent calls see only what a test
    // causes. The edit buffer is refilled with the pattern, and the events recorded up to then are
    // dropped.
    BankListFixture()
    {
        w.open();
        w.settle();
        main().handleUpdateNowIfNeeded();
        w.takeSent();
        // A full preset slot's worth of pattern bytes; the write test later shrinks the buffer to
        // 150 bytes through the same helper.
        setEditBuffer (model::presetSlotSize);
        events();
    }

    // Masking with 0x7f keeps every byte within 0..127. For i = 20 the sum is 143, giving 15; for
    // i = 117 it is 822, giving 54; for i = 400 it is 2803, giving 115.
    static juce::uint8 pattern (int i) { return (juce::uint8) ((i * 7 + 3) & 0x7f); }

    void setEditBuffer (int size)
    {
        // The link's dataLock is held for the whole refill, so any reader taking the same lock
        // never sees a half-filled buffer.
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        auto& buffer = w.link.presetBank.editBuffer;
        // clearQuick and then adding exactly size bytes leaves the buffer at that size, shorter
        // than a slot when size is below presetSlotSize.
        buffer.clearQuick();
        for (int i = 0; i < size; ++i)
            buffer.add (pattern (i));
    }

    // Copies the buffer out under the lock, so comparisons work on a snapshot that later calls
    // cannot change.
    Record editBuffer() const
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        const auto& b = w.link.presetBank.editBuffer;
        return Record (b.begin(), b.end());
    }

    /** Bytes [from, from + count) of a bank's data. */
    static Record bytesOf (const juce::Array<juce::uint8>& data, int from, int count)
    {
        // There is no bounds check: the caller keeps from + count within data.size().
        return Record (data.begin() + from, data.begin() + from + count);
    }

    // Program slots are 400 bytes each, so bank 2 slot 20 is bytes 8000 to 8399 of that bank's
    // data.
    Record programSlot (int bank, int slot) const { return bytesOf (w.link.programBanks[bank]->data, slot * 400, 400); }
    // Combo slots are 1024 bytes each, so slot 5 is bytes 5120 to 6143 of the combo bank.
    Record comboSlot (int slot) const { return bytesOf (w.link.comboBank->data, slot * 1024, 1024); }

    MainComp& main() { return *w.main; }
    BankComp& browser() { return *w.main->bankBrowser; }
    // Each call takes what was recorded, so a call returns only what happened since the previous
    // one; tests call it bare to discard earlier events.
    std::vector<traffic::Event> events() { return traffic::takeEvents (w.link); }

    // The banks command toggles the browser, so this helper is only for a browser that is hidden;
    // a second call would close it.
    void openBrowser()
    {
        main().handleAppBarCommand (MainWindowLayout::TitleCommand::banks);
        ASSERT_TRUE (main().bankBrowserShown);
    }

    // The dialog is destroyed by WRITE and by CANCEL (later tests see writeDialog become null), so
    // the returned reference must not be used after either.
    WriteWIN& openWriteDialog()
    {
        main().handleAppBarCommand (MainWindowLayout::TitleCommand::write);
        return *main().writeDialog;
    }

    /** The write dialog's rename box: its text editor and its OK button. */
    struct RenameBox
    {
        // Both stay null when the box or the part is not found, and callers assert on them before
        // use.
        juce::TextEditor* editor = nullptr;
        QorBut* ok = nullptr;
    };

    /** Opens the rename box through the display's name zone and finds its parts. */
    static RenameBox openRenameBox (WriteWIN& dialog)
    {
        // Sets the zone first because the window reads clickedZone when it handles the display's
        // change message, which deliver runs at once.
        dialog.display->clickedZone = LcdZone::name;
        dialog.display->sendChangeMessage();
        deliver (*dialog.display);

        RenameBox box;
        // With no rename box the returned box is empty and the caller's assertions report it.
        if (dialog.renameBox == nullptr)
            return box;

        // The editor is found by type and the OK button by its id, since the box may hold other
        // QorBut buttons.
        for (auto* child : dialog.renameBox->getChildren())
        {
            if (auto* e = dynamic_cast<juce::TextEditor*> (child))
                box.editor = e;
            if (auto* b = dynamic_cast<QorBut*> (child); b != nullptr && b->id == RenameBoxButton::ok)
                box.ok = b;
        }
        return box;
    }

    ConnectedWindow w;
};

/** The program change and bank select the Tetra received since the last call: (bank, program). */
std::pair<int, int> tetraSelection (BankListFixture& f)
{
    // Settling first lets queued MIDI reach the simulated Tetra, so the pair reflects everything
    // sent so far.
    f.w.settle();
    return { f.w.tetra.getBank(), f.w.tetra.getProgramNumber() };
}

/** The texts of a menu as offered: "---" for a separator. */
std::vector<juce::String> textsOf (const ScriptedPrompts::OfferedMenu& menu)
{
    std::vector<juce::String> texts;
    // Separators carry no text of their own, so they are written as "---" to keep their place in
    // the compared list.
    for (const auto& item : menu.items)
        texts.push_back (item.isSeparator ? juce::String ("---") : item.text);
    return texts;
}

/** A file of this name in a folder of the test's own, which goes with the fixture. */
juce::File temporaryFile (const BankListFixture& f, const juce::String& name)
{
    // The file sits in an "exported" subfolder of the platform's folder, created here so that a
    // save through the chooser can write into it.
    auto file = f.w.platform.folder.getFolder().getChildFile ("exported").getChildFile (name);
    file.getParentDirectory().createDirectory();
    return file;
}
} // namespace

// --- Opening the bank browser ---------------------------------------------------------------------

TEST (MainCompBankLists, OpeningBanksSelectsNothingAndLeavesTheEditBufferAndTheTetraAlone)
{
    // Checks that opening the browser only marks the current row: no program change, no bank
    // select and no load into the edit buffer.
    BankListFixture f;
    // The Tetra plays A:041; the window shows C:018 with the user's edits in the edit buffer.
    f.w.tetra.sendBankSelect (0);
    // Program 40 of bank 0 is what the window shows one-based as A:041.
    f.w.tetra.sendProgramChange (40);
    f.w.settle();
    f.main().handleUpdateNowIfNeeded();
    // Drops the Tetra's replies to the selection so the later emptiness check covers only what
    // opening the browser sends.
    f.w.takeSent();
    {
        const EditDataLock::ScopedLockType guard (f.w.link.dataLock);
        // Layer 0 at bank 2, program 17 is the slot shown one-based as C:018.
        f.w.link.layerBank.set (0, 2);
        f.w.link.layerProgram.set (0, 17);
    }
    // Refilled after the selection so the buffer holds known bytes that stand for the user's
    // unsaved edits.
    f.setEditBuffer (model::presetSlotSize);
    f.events();
    const auto before = f.editBuffer();

    f.openBrowser();
    // Whatever the browser and its buttons might have announced is delivered, as the loop would.
    for (auto& button : f.browser().bankButtons)
        deliver (*button);
    // Delivering the browser's own message as well makes sure any queued notification has had its
    // effect before the checks.
    deliver (f.browser());
    f.main().handleUpdateNowIfNeeded();
    f.w.settle();

    EXPECT_EQ (f.editBuffer(), before) << "the user's edits stay";
    EXPECT_TRUE (f.w.takeSent().empty()) << "no bank select or program change";
    // The Tetra still plays bank 0 program 40, the selection made before the browser opened.
    EXPECT_EQ (tetraSelection (f), std::make_pair (0, 40));
    // The browser opened on the window's bank, 2, and marks row 17 without picking it.
    EXPECT_EQ (f.browser().programList.rowBanks[0], 2);
    EXPECT_EQ (f.browser().programList.selectedRow, 17) << "the row is marked";
    EXPECT_EQ (f.w.link.layerProgram[0], 17);
}

TEST (MainCompBankLists, OpeningShowsTheUseLoadedDataSetting)
{
    BankListFixture f;
    f.w.link.useLoadedData = true;
    f.openBrowser();
    EXPECT_TRUE (f.browser().useLoadedDataSwitch.state);
    f.main().handleAppBarCommand (MainWindowLayout::TitleCommand::banks);
    ASSERT_FALSE (f.main().bankBrowserShown);
    f.w.link.useLoadedData = false;
    f.openBrowser();
    EXPECT_FALSE (f.browser().useLoadedDataSwitch.state);
}

// --- Picking rows ------------------------------------------------------------------------------------

TEST (MainCompBankLists, ARowClickSelectsTheProgramOrWithUseLoadedDataCopiesIt)
{
    // Runs the same row click once with useLoadedData off and once with it on; both load the row
    // into the edit buffer, only the first also selects it on the Tetra.
    for (const bool useLoaded : { false, true })
    {
        SCOPED_TRACE (useLoaded ? "use loaded data" : "select");
        BankListFixture f;
        f.w.link.useLoadedData = useLoaded;
        f.openBrowser();
        auto& list = f.browser().programList;
        // Bank 2 is the one shown as C.
        list.showPrograms (GridLayout::bankMode, 2);
        const auto record = f.programSlot (2, 3);
        // Moving the Tetra to program 0 first makes the later program change visible as a
        // difference.
        f.w.tetra.sendProgramChange (0);
        f.w.settle();
        f.w.takeSent();
        f.events();

        pressListRow (list, 3);

        const auto buffer = f.editBuffer();
        // Only the first 400 bytes, one program slot, are replaced by the row's record.
        EXPECT_EQ (Record (buffer.begin(), buffer.begin() + 400), record) << "the row's program is edited";
        // Byte 400 still holds pattern(400), which is 115, so nothing past the slot was
        // overwritten.
        EXPECT_EQ (buffer[400], BankListFixture::pattern (400)) << "the rest of the edit buffer stays";
        EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::editBufferLoaded, 0, 0 } }));

        if (useLoaded)
        {
            EXPECT_TRUE (f.w.takeSent().empty()) << "nothing goes to the Tetra";
            EXPECT_EQ (tetraSelection (f), std::make_pair (0, 0));
        }
        else
        {
            // Without useLoadedData the row is selected on the Tetra and in layer 0 as bank 2,
            // program 3.
            EXPECT_EQ (tetraSelection (f), std::make_pair (2, 3));
            EXPECT_EQ (f.w.link.layerBank[0], 2);
            EXPECT_EQ (f.w.link.layerProgram[0], 3);
        }
    }
}

TEST (MainCompBankLists, AComboRowClickMakesTheComboCurrentOrWithUseLoadedDataCopiesItsVoices)
{
    for (const bool useLoaded : { false, true })
    {
        SCOPED_TRACE (useLoaded ? "use loaded data" : "select");
        BankListFixture f;
        f.w.link.mode = tetraComboMode;
        f.w.link.useLoadedData = useLoaded;
        f.openBrowser();
        auto& list = f.browser().comboList;
        // Combos are shown from bank 0; the combo list has one bank.
        list.showCombos (GridLayout::bankMode, 0);
        const auto combo = f.comboSlot (5);
        f.w.takeSent();
        f.events();

        pressListRow (list, 5);

        const auto buffer = f.editBuffer();
        // A combo slot stores each of the four voices at a 256-byte stride while the edit buffer
        // packs them at 200 bytes; for v = 3, combo bytes 768 to 967 become buffer bytes 600 to
        // 799.
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ (Record (buffer.begin() + v * 200, buffer.begin() + v * 200 + 200),
                       Record (combo.begin() + v * 256, combo.begin() + v * 256 + 200)) << "voice " << v;
        // With useLoadedData the current combo stays at its starting value 0; otherwise the picked
        // combo 5 becomes current and the Tetra gets program change 5.
        EXPECT_EQ (f.w.link.currentCombo.load(), useLoaded ? 0 : 5);
        if (useLoaded)
            EXPECT_TRUE (f.w.takeSent().empty());
        else
            EXPECT_EQ (tetraSelection (f).second, 5);
    }
}

TEST (MainCompBankLists, AContextClickPicksTheRowFirstThenOffersItsMenu)
{
    // A context click both picks the row, as a plain click would, and then offers the row's menu.
    BankListFixture f;
    f.openBrowser();
    auto& list = f.browser().programList;
    list.showPrograms (GridLayout::bankMode, 1);
    const auto name = programNameInBank (*f.w.link.programBanks[1], 5);

    // The menu is answered with choice 0 here, so only its contents are checked.
    f.w.prompts.menuChoices = { 0 };
    pressListRow (list, 5, true);
    f.w.prompts.answerPrompts();

    EXPECT_EQ (tetraSelection (f), std::make_pair (1, 5)) << "the row was picked before its menu";
    ASSERT_EQ (f.w.prompts.offeredMenus.size(), 1u);
    // With an empty clipboard the Paste item is "Paste " followed by an empty name; the separator
    // falls between Paste and Save.
    EXPECT_EQ (textsOf (f.w.prompts.offeredMenus[0]),
               std::vector<juce::String> ({ "Copy Program: " + name, "Paste ", "---", "Save " + name, "Load Program " }));
    // Every item but the separator is offered enabled.
    for (const auto& item : f.w.prompts.offeredMenus[0].items)
        EXPECT_TRUE (item.isSeparator || item.isEnabled) << item.text;

    // With something copied, Paste names it.
    f.w.processor.copyProgram();
    const auto copiedName = recordName (f.w.link.presetBank);
    f.w.prompts.menuChoices = { 0 };
    pressListRow (list, 6, true);
    f.w.prompts.answerPrompts();
    ASSERT_EQ (f.w.prompts.offeredMenus.size(), 2u);
    EXPECT_EQ (f.w.prompts.offeredMenus[1].items[1].text, "Paste " + copiedName);

    // The combo list's menu.
    BankListFixture g;
    g.w.link.mode = tetraComboMode;
    g.openBrowser();
    g.browser().comboList.showCombos (GridLayout::bankMode, 0);
    const auto comboName = comboNameInBank (*g.w.link.comboBank, 9);
    g.w.prompts.menuChoices = { 0 };
    pressListRow (g.browser().comboList, 9, true);
    g.w.prompts.answerPrompts();
    ASSERT_EQ (g.w.prompts.offeredMenus.size(), 1u);
    EXPECT_EQ (textsOf (g.w.prompts.offeredMenus[0]),
               std::vector<juce::String> ({ "Copy Combo: " + comboName, "Paste ", "---", "Save " + comboName, "Load Combo " }));
}

// --- The rows' menus -----------------------------------------------------------------------------------

TEST (MainCompBankLists, CopyProgramCopiesTheRowsProgramPaddedToAWholeSlot)
{
    BankListFixture f;
    // In multi mode picking a row loads only the current layer: the edit buffer is not the row's
    // program, and the copy must still be.
    f.w.link.multiMode = true;
    f.openBrowser();
    auto& list = f.browser().programList;
    list.showPrograms (GridLayout::bankMode, 1);
    const auto record = f.programSlot (1, 7);

    // Choice 1 is the first item, Copy; choices 2, 3 and 4 are Paste, Save and Load in the tests
    // below.
    f.w.prompts.menuChoices = { 1 };
    pressListRow (list, 7, true);
    f.w.prompts.answerPrompts();

    const auto& clipboard = f.w.link.presetBank.clipboard;
    ASSERT_TRUE (f.w.link.presetBank.clipboardFilled);
    // The clipboard is always 1000 bytes here: a 400-byte program followed by 600 zero bytes.
    ASSERT_EQ (clipboard.size(), 1000);
    EXPECT_EQ (BankListFixture::bytesOf (clipboard, 0, 400), record);
    EXPECT_EQ (BankListFixture::bytesOf (clipboard, 400, 600), Record (600, 0)) << "padded with zeros, not the edit buffer's rest";
}

TEST (MainCompBankLists, CopyComboCopiesTheRowsComboInTheEditBuffersLayout)
{
    BankListFixture f;
    f.w.link.mode = tetraComboMode;
    f.w.link.useLoadedData = true;
    f.openBrowser();
    f.browser().comboList.showCombos (GridLayout::bankMode, 0);
    const auto combo = f.comboSlot (20);

    f.w.prompts.menuChoices = { 1 };
    // The list is scrolled to start at row 10 before the press, and the copy still comes from
    // combo slot 20.
    f.browser().comboList.firstRow = 10;
    pressListRow (f.browser().comboList, 20, true);
    f.w.prompts.answerPrompts();

    const auto& clipboard = f.w.link.presetBank.clipboard;
    ASSERT_EQ (clipboard.size(), 1000);
    // Voices land at 200-byte steps as in the edit buffer, taken from 256-byte steps of the combo
    // slot.
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ (BankListFixture::bytesOf (clipboard, v * 200, 200), Record (combo.begin() + v * 256, combo.begin() + v * 256 + 200)) << v;
    // Bytes 800 to 999, after the four 200-byte voices, are zeros.
    EXPECT_EQ (BankListFixture::bytesOf (clipboard, 800, 200), Record (200, 0));
}

TEST (MainCompBankLists, PasteGoesIntoTheRowsSlotAndAnnouncesTheBank)
{
    BankListFixture f;
    f.w.link.useLoadedData = true;
    f.w.processor.copyProgram();
    // Only the first 400 bytes of the clipboard, one program slot, are expected in the target
    // slot.
    const Record copied (f.w.link.presetBank.clipboard.begin(), f.w.link.presetBank.clipboard.begin() + 400);
    f.openBrowser();
    f.browser().programList.showPrograms (GridLayout::bankMode, 3);
    f.events();

    f.w.prompts.menuChoices = { 2 };
    pressListRow (f.browser().programList, 9, true);
    f.w.prompts.answerPrompts();

    EXPECT_EQ (f.programSlot (3, 9), copied);
    // The row click loads the edit buffer first, then the paste changes the bank, so the events
    // come in that order.
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::editBufferLoaded, 0, 0 },
                                                          { StateEventType::programBankChanged, 0, 0 } }));
}

TEST (MainCompBankLists, SaveWritesTheRowsProgramAndLoadPutsAFileIntoTheRowsSlot)
{
    BankListFixture f;
    f.w.link.useLoadedData = true;
    f.openBrowser();
    auto& list = f.browser().programList;
    list.showPrograms (GridLayout::bankMode, 0);
    const auto record = f.programSlot (0, 4);
    const auto file = temporaryFile (f, "row.t4p");

    // Choice 3 is Save, and fileChoices answers the file chooser that follows it.
    f.w.prompts.menuChoices = { 3 };
    f.w.prompts.fileChoices = { file };
    pressListRow (list, 4, true);
    f.w.prompts.answerPrompts();

    juce::MemoryBlock saved;
    ASSERT_TRUE (file.loadFileAsData (saved));
    // The file is 444 bytes: a 4-byte header, 439 packed bytes and the closing 0xF7 at index 443.
    ASSERT_EQ (saved.getSize(), 444u);
    const auto* bytes = static_cast<const juce::uint8*> (saved.getData());
    EXPECT_EQ (Record (bytes, bytes + 4), Record ({ 0xF0, 0x01, 0x26, 0x03 }));
    EXPECT_EQ (bytes[443], 0xF7);
    // Only the first 384 unpacked bytes are compared with the slot; the slot's last 16 of 400
    // bytes are not in the file.
    const auto unpacked = TestDsiPacking::unpack (bytes + 4, 439);
    EXPECT_EQ (Record (unpacked.begin(), unpacked.begin() + 384), Record (record.begin(), record.begin() + 384));

    // Loaded into bank C slot 100: the list shows it at once, and the bank is announced.
    list.showPrograms (GridLayout::bankMode, 2);
    f.events();
    f.w.prompts.menuChoices = { 4 };
    f.w.prompts.fileChoices = { file };
    list.firstRow = 100;
    pressListRow (list, 100, true);
    f.w.prompts.answerPrompts();

    const auto slot = f.programSlot (2, 100);
    EXPECT_EQ (Record (slot.begin(), slot.begin() + 384), Record (record.begin(), record.begin() + 384));
    // The list still shows bank C with its 128 rows right after the load, without a separate
    // refresh.
    EXPECT_EQ (list.programValue, 2);
    EXPECT_EQ (list.rowCount, 128);
    const auto events = f.events();
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.back(), (traffic::Event { StateEventType::programBankChanged, 0, 0 }));

    // A cancelled chooser changes nothing.
    const auto before = f.programSlot (2, 101);
    f.w.prompts.menuChoices = { 4 };
    pressListRow (list, 101, true);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (f.programSlot (2, 101), before);
}

// Round trip through a combo file: the whole 1024-byte slot goes out and comes back into the next
// slot.
TEST (MainCompBankLists, SaveAndLoadACombo)
{
    BankListFixture f;
    f.w.link.mode = tetraComboMode;
    f.w.link.useLoadedData = true;
    f.openBrowser();
    auto& list = f.browser().comboList;
    list.showCombos (GridLayout::bankMode, 0);
    const auto combo = f.comboSlot (2);
    const auto file = temporaryFile (f, "row.t4_c");

    f.w.prompts.menuChoices = { 3 };
    f.w.prompts.fileChoices = { file };
    pressListRow (list, 2, true);
    f.w.prompts.answerPrompts();

    juce::MemoryBlock saved;
    ASSERT_TRUE (file.loadFileAsData (saved));
    // 1176 bytes are a 4-byte header, 1171 packed bytes and one closing byte; the packed part
    // unpacks to the full 1024-byte combo.
    ASSERT_EQ (saved.getSize(), 1176u);
    const auto* bytes = static_cast<const juce::uint8*> (saved.getData());
    EXPECT_EQ (Record (bytes, bytes + 4), Record ({ 0xF0, 0x01, 0x26, 0x37 }));
    EXPECT_EQ (TestDsiPacking::unpack (bytes + 4, 1171), combo);

    f.events();
    f.w.prompts.menuChoices = { 4 };
    f.w.prompts.fileChoices = { file };
    pressListRow (list, 3, true);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (f.comboSlot (3), combo);
    const auto events = f.events();
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.back(), (traffic::Event { StateEventType::comboBankChanged, 0, 0 }));
}

TEST (MainCompBankLists, AContextClickOnTheCategoryColumnSetsThatSlotsCategory)
{
    BankListFixture f;
    f.w.link.useLoadedData = true;
    f.openBrowser();
    auto& list = f.browser().programList;
    list.showPrograms (GridLayout::bankMode, 3);

    // Menu choice 9 stores category value 8, one less than the chosen item id.
    f.w.prompts.menuChoices = { 9 };   // "Soft Bass"
    pressListRow (list, 12, true, categoryColumnX);
    f.w.prompts.answerPrompts();
    // Slot 12's category byte is at 12 × 400 + 117, byte 4917 of bank 3's data.
    EXPECT_EQ (f.w.link.programBanks[3]->data[12 * 400 + 117], 8);
    ASSERT_EQ (f.w.prompts.offeredMenus.size(), 1u);
    // A click in the category column offers the 24-item category menu instead of the row menu.
    EXPECT_EQ (f.w.prompts.offeredMenus[0].items.size(), 24u) << "the category menu";
}

// --- WRITE and CANCEL ------------------------------------------------------------------------------------

TEST (MainCompBankLists, WriteLandsInTheTetrasSlotAndThePluginsSlot)
{
    BankListFixture f;
    // A short edit buffer: the category and the name must still land at 117 and 184.
    f.setEditBuffer (150);
    auto& dialog = f.openWriteDialog();

    // Bank C, then row 20 of it.
    click (*dialog.bankButtons[2]);
    // Delivering the dialog's message lets the window refill the dialog's list with bank C.
    deliver (dialog);
    ASSERT_EQ (dialog.programList->rowBanks[0], 2) << "the window refilled the list with the chosen bank";
    pressListRow (*dialog.programList, 20);
    // Row 20 of bank C is shown one-based as C:021.
    EXPECT_EQ (dialog.display->slotText, "C:021");

    // The category from the display's menu.
    f.w.prompts.menuChoices = { 5 };
    dialog.display->clickedZone = LcdZone::info;
    dialog.display->sendChangeMessage();
    deliver (*dialog.display);
    f.w.prompts.answerPrompts();
    EXPECT_EQ (dialog.display->extraValue, 4);

    // The name through the rename box.
    const auto box = BankListFixture::openRenameBox (dialog);
    ASSERT_TRUE (dialog.renameOpen);
    ASSERT_NE (box.editor, nullptr);
    ASSERT_NE (box.ok, nullptr);
    box.editor->setText ("Brass Fanfare", false);
    click (*box.ok);
    // The 13-character name is padded with spaces to 16 characters.
    EXPECT_EQ (dialog.display->nameText, "Brass Fanfare   ");
    // Clears events and traffic from the dialog's setup so only WRITE's effects are checked.
    f.events();
    f.w.takeSent();

    click (*dialog.writeButton);
    f.w.settle();

    // The edit buffer: grown with zeros, then the category and the name at their offsets.
    const auto buffer = f.editBuffer();
    // The buffer must reach at least byte 199, the end of the 16-character name starting at 184.
    ASSERT_GE (buffer.size(), 200u);
    for (int i = 0; i < 150; ++i)
    {
        // Byte 117 is skipped here because it now holds the category, checked below.
        if (i == 117)
            continue;
        ASSERT_EQ (buffer[(size_t) i], BankListFixture::pattern (i)) << i;
    }
    EXPECT_EQ (buffer[117], 4);
    // Bytes 150 to 183, between the old end and the name, are filled with zeros.
    for (int i = 150; i < 184; ++i)
        ASSERT_EQ (buffer[(size_t) i], 0) << i;
    const juce::String name ("Brass Fanfare   ");
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (buffer[(size_t) (184 + k)], nameCharCode (name.substring (k, k + 1))) << k;

    // The Tetra's slot holds the written program, byte for byte.
    Record expected (buffer.begin(), buffer.begin() + juce::jmin ((int) buffer.size(), 384));
    expected.resize (384, 0);
    EXPECT_EQ (f.w.tetra.getProgram (2, 20), expected);

    // So does the plug-in's own slot, and the bank is announced.
    Record expected400 (buffer.begin(), buffer.begin() + juce::jmin ((int) buffer.size(), 400));
    expected400.resize (400, 0);
    EXPECT_EQ (f.programSlot (2, 20), expected400);
    EXPECT_EQ (programNameInBank (*f.w.link.programBanks[2], 20), "Brass Fanfare   ");
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::programBankChanged, 0, 0 } }));

    // The written slot becomes layer 0's selection, and the dialog is closed and destroyed.
    EXPECT_EQ (f.w.link.layerBank[0], 2);
    EXPECT_EQ (f.w.link.layerProgram[0], 20);
    EXPECT_FALSE (f.main().writeDialogShown);
    EXPECT_EQ (f.main().writeDialog, nullptr);
}

// With the output port closed, WRITE must change neither slot nor the window state, for both
// program and combo mode.
TEST (MainCompBankLists, WriteWithTheOutputClosedSaysSoAndLeavesBothSlotsAsTheyWere)
{
    for (const bool combo : { false, true })
    {
        SCOPED_TRACE (combo ? "combo" : "program");
        BankListFixture f;
        if (combo)
            f.w.link.mode = tetraComboMode;
        auto& dialog = f.openWriteDialog();
        // Points the dialog at bank 1 slot 2, or combo slot 2 in combo mode, without touching the
        // lists.
        dialog.display->setSlotText (combo, 1, 2);
        dialog.display->extraValue = 6;
        dialog.display->nameText = "Never written   ";
        f.w.settle();

        // Both slots are read before the port closes so the later comparisons show that nothing
        // was written.
        const auto tetraSlot = combo ? f.w.tetra.getCombo (2) : f.w.tetra.getProgram (1, 2);
        const auto pluginSlot = combo ? f.comboSlot (2) : f.programSlot (1, 2);
        const auto buffer = f.editBuffer();
        const int layerProgram = f.w.link.layerProgram[0];
        const int currentCombo = f.w.link.currentCombo;
        // Closes the MIDI output after setup, so the dialog was opened with an open port.
        f.w.link.closePort (false);
        f.events();
        f.w.takeSent();

        click (*dialog.writeButton);
        f.w.settle();

        ASSERT_TRUE (f.main().messageShown);
        EXPECT_TRUE (f.main().messageBox->textLabel->getText().contains ("No MIDI output is open"));
        EXPECT_EQ (combo ? f.w.tetra.getCombo (2) : f.w.tetra.getProgram (1, 2), tetraSlot);
        EXPECT_EQ (combo ? f.comboSlot (2) : f.programSlot (1, 2), pluginSlot);
        EXPECT_EQ (f.editBuffer(), buffer);
        EXPECT_EQ (f.w.link.layerProgram[0], layerProgram);
        EXPECT_EQ (f.w.link.currentCombo.load(), currentCombo);
        EXPECT_TRUE (f.events().empty());
        // The dialog stays open after the message so the user can write again once a port is open.
        EXPECT_TRUE (f.main().writeDialogShown) << "the dialog stays for another try";
    }
}

TEST (MainCompBankLists, AfterWriteTheDisplayShowsTheWrittenSlotCategoryAndNameAtOnce)
{
    BankListFixture f;
    auto& dialog = f.openWriteDialog();
    dialog.display->setSlotText (false, 1, 2);
    dialog.display->extraValue = 4;
    dialog.display->nameText = "Fresh Name";

    // No settle or update runs after the click, so the display must be set by the write itself.
    click (*dialog.writeButton);

    // No refresh has run: the window's update waits in the message loop.
    const auto& lcd = *f.main().editorPanel->lcd;
    // The 10-character name is padded with six spaces to 16.
    EXPECT_EQ (lcd.nameText, "Fresh Name      ");
    // Bank 1 slot 2 is shown one-based as B:003.
    EXPECT_EQ (lcd.slotText, "B:003");
    EXPECT_EQ (lcd.extraValue, 4);
}

TEST (MainCompBankLists, ReturnAcceptsTheRenameBoxAndEscapeCancelsIt)
{
    // Return keeps the typed text, padded to 16 characters; Escape discards it and the earlier
    // name stays.
    struct Case { int key; const char* typed; juce::String shown; };
    for (const auto& c : { Case { juce::KeyPress::returnKey, "Typed", "Typed           " },
                           Case { juce::KeyPress::escapeKey, "Discarded", "Kept name       " } })
    {
        SCOPED_TRACE (c.typed);
        BankListFixture f;
        auto& dialog = f.openWriteDialog();
        dialog.display->nameText = "Kept name       ";
        const auto box = BankListFixture::openRenameBox (dialog);
        ASSERT_NE (box.editor, nullptr);
        box.editor->setText (c.typed, false);

        // The editor handles the key and returns true while the box is still open; closing waits
        // for posted messages.
        EXPECT_TRUE (box.editor->keyPressed (juce::KeyPress (c.key)));
        ASSERT_TRUE (dialog.renameOpen) << "the box goes once the editor's key press has returned";
        // Delivering posted messages runs the editor's key message and then the button's, and the
        // button's closes the box.
        deliverPostedMessages();   // the editor's key message, then the button's, which closes the box

        EXPECT_FALSE (dialog.renameOpen);
        EXPECT_EQ (dialog.renameBox, nullptr);
        EXPECT_EQ (dialog.display->nameText, c.shown);
    }
}

TEST (MainCompBankLists, OpeningTheWriteDialogPutsTheKeyboardDrawerBack)
{
    BankListFixture f;
    auto& keyboard = *f.main().keyboard;
    const auto closed = keyboard.getBounds();
    // Moves the drawer 120 pixels up from its closed place, as an open drawer would be.
    keyboard.setTopLeftPosition (0, closed.getY() - 120);   // the drawer slid open

    f.openWriteDialog();
    EXPECT_EQ (keyboard.getBounds(), closed);
}

TEST (MainCompBankLists, WriteFitsTheNameToSixteenCharacters)
{
    struct Case { juce::String shown, stored; };
    // An empty name becomes 16 spaces, a 16-character name is kept whole, and a 24-character name
    // is cut to its first 16.
    const Case cases[] {
        { "", "                " },
        { "Exactly sixteen.", "Exactly sixteen." },
        { "A name well over sixteen", "A name well over" },
    };

    for (const auto& c : cases)
    {
        BankListFixture f;
        auto& dialog = f.openWriteDialog();
        dialog.display->setSlotText (false, 1, 2);
        dialog.display->nameText = c.shown;
        click (*dialog.writeButton);

        const auto buffer = f.editBuffer();
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ (buffer[(size_t) (184 + k)], nameCharCode (c.stored.substring (k, k + 1))) << c.shown << " " << k;
        EXPECT_EQ (programNameInBank (*f.w.link.programBanks[1], 2), c.stored);
        f.w.settle();
        const auto tetraProgram = f.w.tetra.getProgram (1, 2);
        // After settling, the Tetra's program holds the same 16 name bytes at 184 to 199 as the
        // edit buffer.
        EXPECT_EQ (Record (tetraProgram.begin() + 184, tetraProgram.begin() + 200), Record (buffer.begin() + 184, buffer.begin() + 200));
    }
}

TEST (MainCompBankLists, ComboWriteKeepsOnlyTheSlotAndSendsTheCombo)
{
    BankListFixture f;
    f.w.link.mode = tetraComboMode;
    f.w.link.currentCombo = 3;
    auto& dialog = f.openWriteDialog();
    const auto before = f.editBuffer();

    // Starting the list at row 30 keeps row 40 in view; row 40 is shown one-based as Cb:041.
    dialog.comboList->firstRow = 30;
    pressListRow (*dialog.comboList, 40);
    EXPECT_EQ (dialog.display->slotText, "Cb:041");
    dialog.display->extraValue = 9;
    dialog.display->nameText = "Another name    ";
    f.events();

    click (*dialog.writeButton);
    f.w.settle();

    EXPECT_EQ (f.w.link.currentCombo.load(), 40);
    // A combo write leaves the edit buffer alone, so the display's name and category are not
    // stored.
    EXPECT_EQ (f.editBuffer(), before) << "the name and the category stay";
    // The expected combo is built from the preset bank's layers by layersToCombo, and both the
    // Tetra and the plug-in slot 40 must equal it.
    const auto combo = layersToCombo (f.w.link.presetBank);
    const Record expected (combo.begin(), combo.end());
    EXPECT_EQ (f.w.tetra.getCombo (40), expected);
    EXPECT_EQ (f.comboSlot (40), expected);
    EXPECT_EQ (f.events(), std::vector<traffic::Event> ({ { StateEventType::comboBankChanged, 0, 0 } }));
    EXPECT_EQ (f.main().writeDialog, nullptr);
}

TEST (MainCompBankLists, CancelClosesTheDialogAndWritesNothing)
{
    BankListFixture f;
    auto& dialog = f.openWriteDialog();
    const auto slotBefore = f.programSlot (0, 0);
    const auto tetraBefore = f.w.tetra.getProgram (0, 0);
    f.events();

    click (*dialog.cancelButton);
    f.w.settle();

    EXPECT_EQ (f.main().writeDialog, nullptr);
    EXPECT_FALSE (f.main().writeDialogShown);
    EXPECT_TRUE (f.w.takeSent().empty());
    EXPECT_TRUE (f.events().empty());
    EXPECT_EQ (f.programSlot (0, 0), slotBefore);
    EXPECT_EQ (f.w.tetra.getProgram (0, 0), tetraBefore);
    // The category byte 117 still holds pattern(117), 54, so CANCEL did not apply the dialog's
    // category.
    EXPECT_EQ (f.editBuffer()[117], BankListFixture::pattern (117));
}

// --- The write dialog's category requests -------------------------------------------------------------

TEST (MainCompBankLists, TheWriteDialogsCategoryRequests)
{
    BankListFixture f;
    auto& dialog = f.openWriteDialog();

    // The writeDialogDisplay request sets the display's category and shows its name from the
    // menu's list.
    f.main().applyCategory (false, CategoryRequest::writeDialogDisplay, 8, 0, 0);
    EXPECT_EQ (dialog.display->extraValue, 8);
    EXPECT_EQ (dialog.display->infoText, "Soft Bass");
    f.main().applyCategory (true, CategoryRequest::writeDialogDisplay, 24, 0, 0);
    EXPECT_EQ (dialog.display->extraValue, 24);
    // Value 24 lies past the menu's categories, so it is stored but no name is shown.
    EXPECT_EQ (dialog.display->infoText, "") << "past the menu's categories";

    {
        // Only the even slots of bank 1 get category 6, 64 of the 512 slots, so the filtered list
        // must show exactly those.
        const EditDataLock::ScopedLockType guard (f.w.link.dataLock);
        for (int b = 0; b < 4; ++b)
            for (int s = 0; s < 128; ++s)
                f.w.link.programBanks[b]->data.set (s * 400 + 117, (juce::uint8) (b == 1 && s % 2 == 0 ? 6 : 0));
    }
    // Filtering switches the write list to category mode with the 64 matching rows, all from bank
    // 1.
    f.main().applyCategory (false, CategoryRequest::filterWriteList, 6, 0, 0);
    EXPECT_EQ (dialog.programList->programMode, GridLayout::categoryMode);
    EXPECT_EQ (dialog.programList->rowCount, 64);
    EXPECT_EQ (dialog.programList->rowBanks[0], 1);

    // A bank button while the list shows a category returns to that bank.
    click (*dialog.bankButtons[0]);
    deliver (dialog);
    EXPECT_EQ (dialog.programList->programMode, GridLayout::bankMode);
    EXPECT_EQ (dialog.programList->rowCount, 128);
    EXPECT_EQ (dialog.programList->rowBanks[0], 0);
}

// --- Which sender reaches which action ---------------------------------------------------------------------

TEST (MainCompBankLists, EachSenderReachesItsActionOnlyWhileItsPanelIsShown)
{
    // A bank list's message while the browser is hidden does nothing.
    {
        // The browser is never opened here, so its list's messages must reach no action.
        BankListFixture f;
        auto& list = f.browser().programList;
        list.showPrograms (GridLayout::bankMode, 2);
        // The list gets bounds by hand, as a hidden browser gives it none, so the row press lands
        // on a real row.
        list.setBounds (0, 0, 350, 520);
        const auto before = f.editBuffer();
        f.w.prompts.menuChoices = { 1 };
        pressListRow (list, 4, true);
        f.w.prompts.answerPrompts();
        EXPECT_EQ (f.editBuffer(), before);
        EXPECT_TRUE (f.w.takeSent().empty());
        EXPECT_TRUE (f.w.prompts.offeredMenus.empty());
        // The Copy choice was offered no menu to act on, so the clipboard stays empty.
        EXPECT_FALSE (f.w.link.presetBank.clipboardFilled);
    }

    // The write dialog's own lists only set its destination: the window is not a listener.
    {
        BankListFixture f;
        auto& dialog = f.openWriteDialog();
        const auto before = f.editBuffer();
        dialog.programList->firstRow = 0;
        pressListRow (*dialog.programList, 8, true);
        f.w.prompts.answerPrompts();
        // Calls the window's callback directly with the dialog's list as sender, as if the window
        // did listen to it.
        f.main().changeListenerCallback (dialog.programList.get());
        EXPECT_EQ (f.editBuffer(), before);
        EXPECT_TRUE (f.w.prompts.offeredMenus.empty());
        EXPECT_TRUE (f.w.takeSent().empty());
        EXPECT_TRUE (f.main().writeDialogShown);

        // The display's slot zone does nothing; its category zone offers the category menu.
        dialog.display->clickedZone = LcdZone::slot;
        f.main().changeListenerCallback (dialog.display.get());
        EXPECT_TRUE (f.w.prompts.offeredMenus.empty());
        dialog.display->clickedZone = LcdZone::info;
        f.main().changeListenerCallback (dialog.display.get());
        EXPECT_EQ (f.w.prompts.offeredMenus.size(), 1u);
        EXPECT_FALSE (dialog.renameOpen);

        // The name zone opens one rename box, however often it is clicked.
        dialog.display->clickedZone = LcdZone::name;
        f.main().changeListenerCallback (dialog.display.get());
        f.main().changeListenerCallback (dialog.display.get());
        EXPECT_TRUE (dialog.renameOpen);
        int boxes = 0;
        for (auto* child : dialog.getChildren())
            boxes += dynamic_cast<RenameCnt*> (child) != nullptr ? 1 : 0;
        EXPECT_EQ (boxes, 1);
        // The box sits 10 pixels below the display's top-left, at 188 by 43 pixels.
        EXPECT_EQ (dialog.renameBox->getBounds(), juce::Rectangle<int> (dialog.display->getX(), dialog.display->getY() + 10, 188, 43));
    }

    // WRITE and CANCEL of a dialog are matched by pointer: both have id 999, and so do the message
    // box's buttons, which close only the message box.
    {
        BankListFixture f;
        auto& dialog = f.openWriteDialog();
        f.main().showMessage ("Something");
        f.main().changeListenerCallback (f.main().messageBox->okButton.get());
        EXPECT_FALSE (f.main().messageShown);
        EXPECT_TRUE (f.main().writeDialogShown) << "the write dialog stays";
        f.main().changeListenerCallback (dialog.cancelButton.get());
        EXPECT_FALSE (f.main().writeDialogShown);
    }
}

// --- A reopened project ---------------------------------------------------------------------------

namespace
{
/** What a window shows and proposes of where its sound came from: the display's slot and name,
    the bank browser's shown bank and marked row, and WRITE's destination with its marked row. */
juce::String shownOrigin (MainComp& main)
{
    using MainWindowLayout::TitleCommand::banks;
    using MainWindowLayout::TitleCommand::write;
    // Reads the window's mode from the link, which decides whether the combo list or the program
    // list is read.
    const bool combo = main.owner.midiState.mode == tetraComboMode;
    juce::String text;
    text << (combo ? "combo mode" : "program mode") << "; display " << main.editorPanel->lcd->slotText << " "
         << main.editorPanel->lcd->nameText.trimEnd();

    // The banks command opens the browser, and the second call at 1079 closes it again, leaving
    // the window as it was.
    main.handleAppBarCommand (banks);
    auto& browserList = combo ? main.bankBrowser->comboList : main.bankBrowser->programList;
    // The combo list has a single bank, so 0 is written for it instead of a row bank.
    text << "; browser bank " << (combo ? 0 : browserList.rowBanks[0]) << " row " << browserList.selectedRow;
    main.handleAppBarCommand (banks);

    main.handleAppBarCommand (write);
    // A missing dialog ends the text early, so a comparison of two windows still shows the
    // difference.
    if (main.writeDialog == nullptr)
        return text + "; no write dialog";

    auto& dialog = *main.writeDialog;
    auto& writeList = combo ? *dialog.comboList : *dialog.programList;
    text << "; write " << dialog.display->slotText << " bank " << dialog.display->bankIndex << " slot "
         << dialog.display->slotIndex << " row " << writeList.selectedRow;
    // The second write command closes the dialog opened above.
    main.handleAppBarCommand (write);
    return text;
}
} // namespace

TEST (MainCompBankLists, AReopenedProjectShowsAndProposesTheSlotItsSoundWasPickedFrom)
{
    struct Case
    {
        const char* what;
        bool combo;
        bool windowOpenAtRestore;   // else the host restores first and opens the window later
        const char* expectedWrite;
    };
    // For combos only the write part's bank, slot and row are checked, not the slot text.
    const Case cases[] {
        { "program A:007, window opened later", false, false, "; write A:007 bank 0 slot 6 row 6" },
        { "program A:007, window open", false, true, "; write A:007 bank 0 slot 6 row 6" },
        { "combo 7, window opened later", true, false, "bank 0 slot 6 row 6" },
        { "combo 7, window open", true, true, "bank 0 slot 6 row 6" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BankListFixture f;
        // The combo command puts the window into combo mode before the pick.
        if (c.combo)
            f.main().handleAppBarCommand (MainWindowLayout::TitleCommand::combo);

        // Picked from the bank browser: row 7 of bank A, or combo 7.
        f.openBrowser();
        if (c.combo)
            pressListRow (f.browser().comboList, 6);
        else
        {
            f.browser().programList.showPrograms (GridLayout::bankMode, 0);
            pressListRow (f.browser().programList, 6);
        }
        // The banks command closes the browser again; settling and the pending update bring the
        // display up to date before it is read.
        f.main().handleAppBarCommand (MainWindowLayout::TitleCommand::banks);
        f.w.settle();
        f.main().handleUpdateNowIfNeeded();

        // The saving window's text is checked against the expected destination, then kept to
        // compare with the reopened window.
        const auto saved = shownOrigin (f.main());
        EXPECT_TRUE (saved.contains (c.expectedWrite)) << saved;
        juce::MemoryBlock state;
        f.w.processor.getStateInformation (state);

        ConnectedWindow reopened;
        // When the window is open at restore, it is opened and settled first, so the restore must
        // update a window already showing.
        if (c.windowOpenAtRestore)
        {
            reopened.open();
            reopened.settle();
            reopened.main->handleUpdateNowIfNeeded();
        }

        // The state saved by the first processor is restored into the second, before or after its
        // window exists.
        reopened.processor.setStateInformation (state.getData(), (int) state.getSize());

        if (! c.windowOpenAtRestore)
            reopened.open();
        reopened.settle();
        // showAboutBox is called with false before reading the reopened window, as for the window
        // tests that open at the default sizes.
        reopened.main->showAboutBox (false, 0);
        reopened.main->handleUpdateNowIfNeeded();

        // The reopened window must show and propose the same slot, name, rows and destination as
        // the one that saved the state.
        EXPECT_EQ (shownOrigin (*reopened.main), saved);
    }
}

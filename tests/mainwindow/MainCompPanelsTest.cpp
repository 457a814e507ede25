// The main window's panels: every kind of showPanel opening and closing, the places of the write
// dialog, the about box, the bank browser and the host preset slot overlay, the message box, the
// lists' selected rows, and the library window's tools.

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "librarian/BankComp.h"
#include "librarian/BankListTestSupport.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainComp.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/PanelConstants.h"
#include "model/ModelConstants.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"
#include "widgets/SwitchLED.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace PanelKind;

/** An editor window of a processor at a size. */
struct PanelsWindow
{
    // Member order matters here. platform is declared before processor, so it exists when the
    // processor takes its services. editor is declared after processor, so it is destroyed before
    // the processor it points into. The default size of 1148 by 702 is the one most layout
    // expectations below are computed from.
    explicit PanelsWindow (int width = 1148, int height = 702) : processor (platform.services())
    {
        // createEditor returns a raw pointer, and owning it in the unique_ptr lets a test close
        // the window early by resetting it.
        editor.reset (processor.createEditor());
        editor->setSize (width, height);
        // The cast holds only because this processor's createEditor builds a
        // KervexAudioProcessorEditor. main is a non-owning pointer into that editor and goes stale
        // once editor is reset.
        main = static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
        // The box of the instance's first opening is closed, so each test starts from the editor.
        main->showAboutBox (false, 0);
    }

    // Runs before the members are destroyed, so the editor is still alive here unless a test reset
    // it and cleared main, which is what the null check covers.
    ~PanelsWindow()
    {
        if (main == nullptr)
            return;

        // Modal boxes left open by a failed check must not outlive the window's test.
        if (main->messageBox != nullptr)
            main->messageBox->exitModalState (0);
        if (main->aboutPanel != nullptr)
            main->aboutPanel->exitModalState (0);
    }

    // Shorthand for the processor's shared state, which the window's panels and the tests both
    // read and write.
    MidiCntrState& link() { return processor.midiState; }

    // Writes straight into the edit buffer: one category byte at categoryOffset, then exactly 16
    // name bytes from nameOffset, padded with spaces. So "Glass Harp" (10 characters) is stored
    // with 6 trailing spaces, which the dialog's name text then shows. Longer names are cut at 16,
    // and each character is narrowed to a byte.
    void setEditBuffer (int category, const juce::String& name)
    {
        auto& buffer = link().presetBank.editBuffer;
        buffer.set (kervex::model::categoryOffset, (juce::uint8) category);
        for (int i = 0; i < 16; ++i)
            buffer.set (kervex::model::nameOffset + i, (juce::uint8) (i < name.length() ? name[i] : ' '));
    }

    // The y where the keyboard begins: 682 times uiScale, truncated. The write dialog's height is
    // this minus the 23-pixel strip above it.
    int keyboardTop() const { return (int) (682.0f * processor.midiState.uiScale); }

    /** The index of a child among the window's children: later is further in front. */
    int depthOf (juce::Component& child) const { return main->getIndexOfChildComponent (&child); }

    TestPlatform platform;
    KervexAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    MainComp* main = nullptr;
};

// Counts direct children whose dynamic type is exactly the given one; typeid on the dereferenced
// pointer looks through the Component base, and subclasses of the type are not counted. Used to
// prove a panel was built once or removed entirely.
int childrenOfType (juce::Component& parent, const std::type_info& type)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += typeid (*child) == type ? 1 : 0;
    return count;
}
} // namespace

// --- The write dialog ---------------------------------------------------------------------------

TEST (MainCompPanels, TheWriteDialogShowsTheEditedProgramAndSelectsItsSlot)
{
    PanelsWindow window;
    window.setEditBuffer (5, "Glass Harp");
    // Layer 1 holds bank 2 and program 100, which the dialog shows as "C:101": bank index 2 reads
    // as C and programs are numbered from one.
    window.link().currentLayer = 1;
    window.link().layerBank.set (1, 2);
    window.link().layerProgram.set (1, 100);

    // The third argument's meaning depends on the kind: unused for the write dialog, the closing
    // time in milliseconds for the about box, the preset slot for the host overlay.
    window.main->showPanel (writeDialog, true, 0);

    ASSERT_NE (window.main->writeDialog, nullptr);
    auto& dialog = *window.main->writeDialog;
    EXPECT_TRUE (window.main->writeDialogShown);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.isAlwaysOnTop());
    // The dialog fills the full width, from just below the 23-pixel top strip down to the
    // keyboard's top.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 23, 1148, window.keyboardTop() - 23)) << "the editor's area";

    EXPECT_EQ (dialog.display->slotText, "C:101");
    EXPECT_EQ (dialog.display->nameText, "Glass Harp      ");
    EXPECT_EQ (dialog.display->infoText, "Bright Lead");
    EXPECT_EQ (dialog.display->extraValue, 5);

    auto& list = *dialog.programList;
    EXPECT_TRUE (list.isVisible());
    EXPECT_FALSE (dialog.comboList->isVisible());
    EXPECT_EQ (list.rowCount, 128);
    EXPECT_EQ (list.rowBanks[0], 2) << "the current layer's bank";
    EXPECT_EQ (list.selectedRow, 100);
    // firstRow is the selected row unless that would scroll past the last page, in which case it
    // stops at hiddenRows. The jmin keeps this check independent of the list's height.
    EXPECT_EQ (list.firstRow, juce::jmin (100, list.hiddenRows()));

    // Closing destroys the dialog rather than hiding it, which the null pointer and the zero
    // WriteWIN children both confirm.
    window.main->showPanel (writeDialog, false, 0);
    EXPECT_FALSE (window.main->writeDialogShown);
    EXPECT_EQ (window.main->writeDialog, nullptr);
    EXPECT_EQ (childrenOfType (*window.main, typeid (WriteWIN)), 0);
}

TEST (MainCompPanels, TheWriteDialogInComboModeSelectsTheCurrentCombo)
{
    PanelsWindow window;
    window.link().mode = tetraComboMode;
    // Combo 126 is shown as "Cb:127", numbered from one; category 30 is above 25, so no category
    // text appears.
    window.link().currentCombo = 126;
    window.setEditBuffer (30, "Combo Thirty");

    window.main->showPanel (writeDialog, true, 0);
    auto& dialog = *window.main->writeDialog;

    EXPECT_EQ (dialog.display->slotText, "Cb:127");
    EXPECT_EQ (dialog.display->infoText, "") << "a category above 25 has no text";
    EXPECT_TRUE (dialog.comboList->isVisible());
    EXPECT_FALSE (dialog.programList->isVisible());
    EXPECT_EQ (dialog.comboList->selectedRow, 126);
    // Row 126 lies in the last page, so firstRow stops at hiddenRows rather than reaching 126.
    EXPECT_EQ (dialog.comboList->firstRow, dialog.comboList->hiddenRows()) << "scrolled no further than the last page";
}

TEST (MainCompPanels, WhileTheWriteDialogIsOpenNoOtherPanelOpens)
{
    PanelsWindow window;
    // While the write dialog is open, showPanel refuses the about box, the bank browser and the
    // overlay, and each check below finds its panel closed or never built.
    window.main->showPanel (writeDialog, true, 0);

    window.main->showPanel (aboutBox, true, 2000);
    window.main->showPanel (bankBrowser, true, 0);
    window.main->showPanel (hostSlotOverlay, true, 4);

    EXPECT_FALSE (window.main->aboutShown);
    EXPECT_EQ (window.main->aboutPanel, nullptr);
    EXPECT_FALSE (window.main->bankBrowserShown);
    // The bank browser exists from the start and is only shown or hidden, so it is checked for
    // visibility rather than for null.
    EXPECT_FALSE (window.main->bankBrowser->isVisible());
    EXPECT_FALSE (window.link().presetOverlayShown);
    EXPECT_EQ (window.main->hostSlotOverlay, nullptr);

    window.main->showPanel (writeDialog, false, 0);
    // The same overlay request that was refused above now succeeds.
    window.main->showPanel (hostSlotOverlay, true, 4);
    EXPECT_TRUE (window.link().presetOverlayShown) << "once the dialog has closed";
}

TEST (MainCompPanels, AnUnknownKindDoesNothing)
{
    PanelsWindow window;
    // None of these kinds is handled, so the child count stays the same and no shown flag is set.
    const auto children = window.main->getNumChildComponents();
    for (int kind : { 0, 101, 104, 106, 108, -1 })
        window.main->showPanel (kind, true, 1);
    EXPECT_EQ (window.main->getNumChildComponents(), children);
    EXPECT_FALSE (window.main->writeDialogShown);
    EXPECT_FALSE (window.main->aboutShown);
}

// --- Selecting a list's row ----------------------------------------------------------------------

TEST (MainCompPanels, ASelectedRowScrollsIntoViewButNeverBelowTheTop)
{
    // Each row sets up a list, selects a row, and gives the firstRow expected after selectListRow.
    struct Row
    {
        const char* what;
        int category;     // rows listed: the programs of this category in banks A to D
        int listHeight;   // rows that fit: the height / 26
        int selected;
        int firstRow;
    };

    // Factory programs carry categories 1 to 23 only: 24 holds just the three programs set below
    // and 25 none.
    const Row table[] {
        { "128 rows, 10 fit, row 50", -1, 260, 50, 50 },
        { "128 rows, 10 fit, row 127", -1, 260, 127, 118 },
        { "3 rows, 10 fit, row 2", 24, 260, 2, 0 },            // fewer rows than fit: stays at the top
        { "3 rows, 10 fit, row 40", 24, 260, 40, 0 },
        { "0 rows, 10 fit, row 0", 25, 260, 0, 0 },
        { "128 rows, none fit, row 5", -1, 10, 5, 5 },
    };

    PanelsWindow window;
    {
        // The program data is changed under the data lock. Programs 3, 40 and 77 of bank A get
        // category 24 through s * 400 + categoryOffset, that is, a stride of 400 bytes per
        // program.
        const EditDataLock::ScopedLockType guard (window.link().dataLock);
        for (int s : { 3, 40, 77 })
            window.link().programBanks[0]->data.set (s * 400 + kervex::model::categoryOffset, 24);
    }

    for (const auto& row : table)
    {
        // A fresh list for every row, so no scroll state carries over from the previous case.
        QorGrid list (window.link(), false);
        list.setColumnWidths ({ 40, 200, 110 });
        list.rowHeight = 26;
        list.setBounds (0, 0, 350, row.listHeight);
        // A category of -1 in the table lists all 128 programs through showPrograms (0, 0).
        // Otherwise showPrograms (1, category) lists only that category: 3 rows for 24 and none
        // for 25.
        if (row.category < 0)
            list.showPrograms (0, 0);
        else
            list.showPrograms (1, row.category);

        // Worked through: 260 / 26 gives 10 visible rows, so 128 rows leave 118 hidden. Row 50
        // becomes firstRow 50, while row 127 stops at 118. With 3 rows nothing is hidden, so
        // firstRow is 0 even for the out-of-range row 40. A 10-pixel list fits no row, so all 128
        // are hidden and row 5 scrolls to 5.
        MainComp::selectListRow (list, row.selected);
        EXPECT_EQ (list.selectedRow, row.selected) << row.what;
        EXPECT_EQ (list.firstRow, row.firstRow) << row.what;
        // Even the empty list, which hides nothing, must not end up scrolled to a negative first
        // row.
        EXPECT_GE (list.firstRow, 0) << row.what;
    }
}

// --- The about box --------------------------------------------------------------------------------

TEST (MainCompPanels, TheAboutBoxCoversTheWindowModallyAndClosesOnItsMessage)
{
    // A size other than the default, so the box's bounds prove it follows the window.
    PanelsWindow window (975, 596);
    // 2000 is the closing time in milliseconds; it arms the box's timer with that interval.
    window.main->showPanel (aboutBox, true, 2000);

    ASSERT_NE (window.main->aboutPanel, nullptr);
    auto* box = window.main->aboutPanel.get();
    EXPECT_TRUE (window.main->aboutShown);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (0, 0, 975, 596));
    EXPECT_EQ (box->versionText, "3.1.0");
    EXPECT_TRUE (box->isAlwaysOnTop());
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_TRUE (box->timerArmed);
    EXPECT_TRUE (box->isTimerRunning());
    EXPECT_EQ (box->getTimerInterval(), 2000);

    // A click (or the time running out) sends its message; the window closes it.
    EXPECT_FALSE (window.main->handleAboutBoxChange (window.main->editorPanel.get()));
    EXPECT_TRUE (window.main->handleAboutBoxChange (box));
    EXPECT_FALSE (window.main->aboutShown);
    EXPECT_EQ (window.main->aboutPanel, nullptr);
    // No modal component remains after closing, so the box left modal state before it was
    // destroyed.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // A closing time of 0 opens the box without arming a timer.
    window.main->showPanel (aboutBox, true, 0);
    EXPECT_FALSE (window.main->aboutPanel->timerArmed) << "no closing time, no timer";
    EXPECT_FALSE (window.main->aboutPanel->isTimerRunning());
    window.main->showPanel (aboutBox, false, 0);
    EXPECT_EQ (window.main->aboutPanel, nullptr);
}

// --- The bank browser ------------------------------------------------------------------------------

TEST (MainCompPanels, TheBankBrowserOpensOnTheEditorViewWithTheCurrentProgramSelectingNothing)
{
    PanelsWindow window;
    auto& browser = *window.main->bankBrowser;
    // Layer 0 holds bank 3 and program 64, and the browser should open with these selected.
    // Switching to the sequencer view first lets the test see the browser switch back to the
    // editor view.
    window.link().layerBank.set (0, 3);
    window.link().layerProgram.set (0, 64);
    window.main->showView (ViewCommand::sequencer);
    // A copy of the edit buffer, taken to prove that opening the browser loads nothing into it.
    const auto editBufferBefore = window.link().presetBank.editBuffer;

    window.main->showPanel (bankBrowser, true, 0);

    EXPECT_EQ (window.main->view, ViewCommand::programEditor) << "the sequencer view gives way to the editor view";
    EXPECT_TRUE (window.main->bankBrowserShown);
    EXPECT_TRUE (browser.isVisible());
    // The browser is placed in front of the editor panel among the window's children.
    EXPECT_GT (window.depthOf (browser), window.depthOf (*window.main->editorPanel));

    EXPECT_EQ (browser.programList.rowCount, 128);
    EXPECT_EQ (browser.programList.rowBanks[0], 3);
    EXPECT_EQ (browser.programList.selectedRow, 64);

    // Opening only shows: the user's edits stay.
    EXPECT_EQ (window.link().presetBank.editBuffer, editBufferBefore);

    window.main->showPanel (bankBrowser, false, 0);
    EXPECT_FALSE (window.main->bankBrowserShown);
    EXPECT_FALSE (browser.isVisible());
}

TEST (MainCompPanels, TheBankBrowserInComboModeOrWithoutALayerEntry)
{
    {
        PanelsWindow window;
        auto& browser = *window.main->bankBrowser;
        window.link().mode = tetraComboMode;
        window.link().currentCombo = 90;
        window.main->showPanel (bankBrowser, true, 0);
        EXPECT_EQ (browser.comboList.rowCount, 128);
        EXPECT_EQ (browser.comboList.selectedRow, 90);
    }
    {
        PanelsWindow window;
        auto& browser = *window.main->bankBrowser;
        // Current layer 3, but the arrays are cut to layers 0 and 1, so the layer has no entry.
        // The browser falls back to bank A, row 0, rather than reading past the end.
        window.link().currentLayer = 3;
        window.link().layerBank.resize (2);
        window.link().layerProgram.resize (2);

        window.main->showPanel (bankBrowser, true, 0);
        EXPECT_EQ (browser.programList.rowBanks[0], 0) << "bank A when the layer has no entry";
        EXPECT_EQ (browser.programList.selectedRow, 0);
    }
}

// --- The host preset slot overlay -------------------------------------------------------------------

TEST (MainCompPanels, TheHostSlotOverlayNamesTheSlotAndKeepsTheTitleStripInFront)
{
    PanelsWindow window (1148, 702);
    // Slot 4 is named here; the label numbers it from one as "5: ", followed by the name padded to
    // 16 characters.
    setPresetNameInBank (window.link().presetBank, 4, "Big Pad");

    window.main->showPanel (hostSlotOverlay, true, 4);

    ASSERT_NE (window.main->hostSlotOverlay, nullptr);
    auto& overlay = *window.main->hostSlotOverlay;
    EXPECT_TRUE (window.link().presetOverlayShown);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (overlay.isCurrentlyModal());
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (0, 0, 1148, 702));
    EXPECT_EQ (overlay.presetSlot, 4);

    // The box is 500 by 200 and centred: x = 324, y = 251. The slot label sits 50 below the box's
    // top and the buttons 164 below it, with CANCEL at 280 to the left of OK at 368.
    const int x = (1148 - 500) / 2, y = (702 - 200) / 2;
    EXPECT_EQ (overlay.box(), juce::Rectangle<int> (x, y, 500, 200));
    EXPECT_EQ (overlay.slotLabel->getText(), "5: Big Pad         ") << "the 16 characters, trailing spaces included";
    EXPECT_EQ (overlay.slotLabel->getBounds(), juce::Rectangle<int> (x, y + 50, 500, 24));
    EXPECT_EQ (overlay.okButton->getBounds(), juce::Rectangle<int> (x + 368, y + 164, 60, 24));
    EXPECT_EQ (overlay.cancelButton->getBounds(), juce::Rectangle<int> (x + 280, y + 164, 60, 24));
    EXPECT_EQ (overlay.okButton->text, "OK");
    EXPECT_EQ (overlay.cancelButton->text, "CANCEL");
    // Both buttons share one id and the dialog style, so they are told apart by the object
    // pointer, not by the id.
    for (auto* button : { overlay.okButton.get(), overlay.cancelButton.get() })
    {
        EXPECT_EQ (button->id, 999);
        EXPECT_EQ (button->style, ButtonStyle::dialogButton);
        EXPECT_TRUE (button->isVisible());
    }

    EXPECT_GT (window.depthOf (*window.main->titleBar), window.depthOf (overlay)) << "the title strip stays usable";
    // The overlay sits between the two: behind the title bar but in front of the editor panel.
    EXPECT_GT (window.depthOf (overlay), window.depthOf (*window.main->editorPanel));
}

TEST (MainCompPanels, ASecondHostClickBringsTheOverlayForwardInsteadOfBuildingAnother)
{
    PanelsWindow window;
    window.main->showPanel (hostSlotOverlay, true, 2);
    auto* first = window.main->hostSlotOverlay.get();

    // Something else comes in front of it meanwhile.
    juce::Component cover;
    // An always-on-top child added after the overlay sits in front of it, which gives the second
    // click something to bring the overlay forward past.
    window.main->addAndMakeVisible (cover);
    cover.setAlwaysOnTop (true);
    ASSERT_GT (window.depthOf (cover), window.depthOf (*first));

    setPresetNameInBank (window.link().presetBank, 9, "Ninth");
    // The second request reuses the open overlay instead of building another. It brings the
    // overlay in front, and rewrites its slot and label for slot 9, shown as "10: " plus the
    // padded name.
    window.main->showPanel (hostSlotOverlay, true, 9);

    EXPECT_EQ (window.main->hostSlotOverlay.get(), first);
    EXPECT_EQ (childrenOfType (*window.main, typeid (UpdHostCont)), 1) << "no second overlay";
    EXPECT_GT (window.depthOf (*first), window.depthOf (cover));
    EXPECT_TRUE (window.link().presetOverlayShown);
    EXPECT_EQ (first->presetSlot, 9) << "it names the slot of the second click";
    EXPECT_EQ (first->slotLabel->getText(), "10: Ninth           ");

    // Its own CANCEL still closes it, leaving nothing behind.
    EXPECT_TRUE (window.main->handleMessageAndOverlayChange (first->cancelButton.get()));
    EXPECT_EQ (childrenOfType (*window.main, typeid (UpdHostCont)), 0);
    EXPECT_FALSE (window.link().presetOverlayShown);
    // Detaches the local component before it and the window are torn down.
    window.main->removeChildComponent (&cover);
}

TEST (MainCompPanels, TheOverlaysOKStoresTheEditBufferAndCANCELDoesNot)
{
    struct Row
    {
        const char* what;
        int slot;
        bool ok;
        bool stored;
    };

    // Each case gives a slot, whether OK or CANCEL is pressed, and whether that slot should then
    // hold the edit buffer. A negative slot closes the overlay on OK but stores nothing.
    const Row table[] {
        { "OK", 7, true, true },
        { "CANCEL", 7, false, false },
        { "OK with a negative slot", -1, true, false },
    };

    for (const auto& row : table)
    {
        PanelsWindow window;
        auto& bank = window.link().presetBank;
        // A copy of every slot, so the cases that store nothing can be checked byte for byte.
        const juce::MemoryBlock before (bank.slots);
        bank.editBuffer.clearQuick();
        for (int i = 0; i < 600; ++i)
            bank.editBuffer.add ((juce::uint8) (i % 251 + 1));   // a short edit buffer: the rest counts as 0

        window.main->showPanel (hostSlotOverlay, true, row.slot);
        auto& overlay = *window.main->hostSlotOverlay;
        auto* button = row.ok ? overlay.okButton.get() : overlay.cancelButton.get();
        EXPECT_TRUE (window.main->handleMessageAndOverlayChange (button)) << row.what;

        EXPECT_EQ (window.main->hostSlotOverlay, nullptr) << row.what;
        EXPECT_FALSE (window.link().presetOverlayShown) << row.what;

        if (row.stored)
        {
            const auto* slot = bank.slot (row.slot);
            // A slot is 1000 bytes: the 600 copied bytes followed by 400 zeros.
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (slot[i], i < 600 ? (juce::uint8) (i % 251 + 1) : 0) << row.what << " byte " << i;
            // Slot 6 is compared with offset 6000 of the copy, so slots lie back to back in
            // 1000-byte steps. The write to slot 7 must not spill into slot 6.
            EXPECT_EQ (std::memcmp (bank.slot (6), static_cast<const juce::uint8*> (before.getData()) + 6000, 1000), 0)
                << "the slot before is untouched";
        }
        else
        {
            EXPECT_EQ (bank.slots, before) << row.what;
        }
    }
}

TEST (MainCompPanels, ClosingTheOverlayFlagLeavesTheOverlayToItsButtons)
{
    PanelsWindow window;
    window.main->showPanel (hostSlotOverlay, true, 0);
    // Closing through showPanel only clears the shared flag; the overlay object stays a child
    // until one of its buttons is handled.
    window.main->showPanel (hostSlotOverlay, false, 0);
    EXPECT_FALSE (window.link().presetOverlayShown);
    EXPECT_NE (window.main->hostSlotOverlay, nullptr);
    EXPECT_FALSE (window.main->handleMessageAndOverlayChange (window.main->hostSlotOverlay->okButton.get()))
        << "a panel that is not shown is never tested";
}

TEST (MainCompPanels, AWindowClosedWithTheOverlayOpenLeavesHostProgramsAndRenamesWorking)
{
    PanelsWindow window;
    auto& bank = window.link().presetBank;
    window.main->showPanel (hostSlotOverlay, true, 4);
    ASSERT_TRUE (window.link().presetOverlayShown);

    // Destroying the editor with the overlay open must clear presetOverlayShown. main is nulled so
    // the destructor skips its modal cleanup.
    window.editor.reset();
    window.main = nullptr;
    EXPECT_FALSE (window.link().presetOverlayShown);

    // The host's program change loads its preset into the edit buffer.
    auto* slot = bank.slot (12);
    // Slot 12 is filled with values from 5 to 93, so a matching edit buffer can only come from
    // this slot.
    for (int i = 0; i < 1000; ++i)
        slot[i] = (juce::uint8) (i % 89 + 5);
    // With no window left, the host's program change still copies the whole 1000-byte slot into
    // the edit buffer.
    window.processor.setCurrentProgram (12);
    EXPECT_EQ (window.processor.getCurrentProgram(), 12);
    ASSERT_GE (bank.editBuffer.size(), 1000);
    EXPECT_EQ (std::memcmp (bank.editBuffer.getRawDataPointer(), slot, 1000), 0);

    // And a rename is taken.
    window.processor.changeProgramName (20, "Renamed Pad");
    EXPECT_EQ (window.processor.getProgramName (20), "Renamed Pad     ");
    EXPECT_EQ (window.processor.getCurrentProgram(), 20);
}

// --- The message box --------------------------------------------------------------------------------

TEST (MainCompPanels, AMessageBoxShowsOnlyOKAndClosesWithIt)
{
    PanelsWindow window (975, 596);
    window.main->showMessage ("The file could not be written.");

    ASSERT_NE (window.main->messageBox, nullptr);
    auto& box = *window.main->messageBox;
    EXPECT_TRUE (window.main->messageShown);
    EXPECT_TRUE (box.isCurrentlyModal());
    EXPECT_TRUE (box.isAlwaysOnTop());
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 975, 596));

    // The message box is 460 by 100 and centred: x = 257, y = 248 for a 975 by 596 window.
    const int x = (975 - 460) / 2, y = (596 - 100) / 2;
    EXPECT_EQ (box.box(), juce::Rectangle<int> (x, y, 460, 100));
    EXPECT_EQ (box.textLabel->getText(), "The file could not be written.");
    EXPECT_EQ (box.textLabel->getBounds(), juce::Rectangle<int> (x, y + 10, 460, 24));
    EXPECT_EQ (box.textLabel->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (box.textLabel->isEditable());
    EXPECT_EQ (box.textLabel->findColour (juce::Label::textColourId).getARGB(), 0xfffcf5f5u);
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (x + 368, y + 64, 60, 24));
    EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (x + 280, y + 64, 60, 24));
    EXPECT_TRUE (box.okButton->isVisible());
    EXPECT_FALSE (box.cancelButton->isVisible());
    // CANCEL is a child of the box, but it is hidden, so only OK can be clicked.
    EXPECT_EQ (box.cancelButton->getParentComponent(), &box) << "added, but hidden";

    // OK is handled (true); the box is destroyed and leaves no modal component behind.
    EXPECT_TRUE (window.main->handleMessageAndOverlayChange (box.okButton.get()));
    EXPECT_FALSE (window.main->messageShown);
    EXPECT_EQ (window.main->messageBox, nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (MainCompPanels, ASecondMessageReplacesTheFirst)
{
    PanelsWindow window;
    window.main->showMessage ("first");
    window.main->showMessage ("second");
    // Only one MsgCont and one modal component remain, so the first box is removed before the
    // second is shown.
    EXPECT_EQ (childrenOfType (*window.main, typeid (MsgCont)), 1);
    EXPECT_EQ (window.main->messageBox->textLabel->getText(), "second");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    // The hidden CANCEL still closes the box when its change reaches the handler directly.
    EXPECT_TRUE (window.main->handleMessageAndOverlayChange (window.main->messageBox->cancelButton.get()));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (MainCompPanels, TheMessageBoxAndTheOverlayLookFinished)
{
    PanelsWindow window (1148, 702);
    setPresetNameInBank (window.link().presetBank, 11, "Analog Brass");
    window.main->showPanel (hostSlotOverlay, true, 11);
    // Each snapshot is also written out as a picture, then checked by pixel below.
    const auto overlayPicture = testpictures::snapshot (*window.editor);
    testpictures::writeTestPicture (overlayPicture, "panel-host-slot-overlay.png");
    // The overlay is closed first, so the message box's picture is taken without it.
    window.main->handleMessageAndOverlayChange (window.main->hostSlotOverlay->cancelButton.get());

    window.main->showMessage ("Program bank saved.");
    const auto messagePicture = testpictures::snapshot (*window.editor);
    testpictures::writeTestPicture (messagePicture, "panel-message-box.png");

    const int x = (1148 - 500) / 2, y = (702 - 200) / 2;
    // The overlay's centre column near its top, at (574, 256), must be solid black.
    EXPECT_EQ (overlayPicture.getPixelAt (x + 250, y + 5).getARGB(), 0xff000000u) << "the box is black";
    EXPECT_TRUE (testpictures::hasLightInk (overlayPicture, { x + 100, y + 15, 300, 24 })) << "the heading";
    EXPECT_TRUE (testpictures::hasLightInk (overlayPicture, { x + 100, y + 50, 300, 24 })) << "the slot";
    EXPECT_TRUE (testpictures::hasLightInk (overlayPicture, { x + 20, y + 85, 460, 24 })) << "the hint";

    // The message box's top-left corner in the 1148 by 702 window: mx = 344, my = 301.
    const int mx = (1148 - 460) / 2, my = (702 - 100) / 2;
    EXPECT_TRUE (testpictures::hasLightInk (messagePicture, { mx + 100, my + 10, 260, 24 }));
    EXPECT_FALSE (testpictures::hasLightInk (messagePicture, { mx + 282, my + 66, 56, 20 }, 0.6f)) << "no CANCEL";
}

TEST (MainCompPanels, EverySaveThatCannotWriteItsFileSaysSoAndChangesNothing)
{
    using windowtest::ConnectedWindow;
    namespace layout = MainWindowLayout;

    // A save entry point: the program or combo mode it runs in, the menu item that saves, and how
    // to open that menu.
    struct Site
    {
        const char* what;
        bool combo;
        int menuChoice;
        /** Opens the menu whose item `menuChoice` saves. */
        void (*start) (MainComp& main);
    };

    const Site sites[] {
        { "FILE › Save of a program", false, layout::TitleMenuItem::save,
          [] (MainComp& m) { m.handleAppBarCommand (layout::TitleCommand::file); } },
        { "FILE › Save of a combo", true, layout::TitleMenuItem::save,
          [] (MainComp& m) { m.handleAppBarCommand (layout::TitleCommand::file); } },
        { "a program row's Save", false, 3, [] (MainComp& m) {
              m.bankBrowser->programList.showPrograms (GridLayout::bankMode, 1);
              banklisttest::pressListRow (m.bankBrowser->programList, 4, true); } },
        { "a combo row's Save", true, 3, [] (MainComp& m) {
              m.bankBrowser->comboList.showCombos (GridLayout::bankMode, 0);
              banklisttest::pressListRow (m.bankBrowser->comboList, 2, true); } },
        { "the bank panel's Save Program Bank B", false, 201, [] (MainComp& m) {
              m.bankBrowser->command = BankCommand::file;
              // Sets the browser's command and delivers its change as the browser would, which
              // opens the bank panel's file menu.
              m.changeListenerCallback (m.bankBrowser.get()); } },
        { "the bank panel's Save Combo Bank", true, 11, [] (MainComp& m) {
              m.bankBrowser->command = BankCommand::file;
              m.changeListenerCallback (m.bankBrowser.get()); } },
    };

    for (const auto& site : sites)
    {
        ConnectedWindow w;
        auto& main = w.openSettled();
        main.applyMode (site.combo ? tetraComboMode : tetraProgramMode, false);
        w.link.useLoadedData = true;
        main.showPanel (bankBrowser, true, 0);
        // Discards whatever the setup sent, so the check after the save sees only what the save
        // itself sent.
        w.takeSent();

        // A folder where the file should go: it cannot be replaced by a file.
        const auto target = w.platform.folder.getFolder().getChildFile ("Saved Sounds.syx");
        // A folder under the chosen name: writing a file there fails. The test then checks that
        // the folder stays empty and that no file appears beside it.
        ASSERT_TRUE (target.createDirectory());
        // The banks the saves read (a press on a row may also load it into the edit buffer).
        const auto stored = [&]
        {
            // The snapshot is read under the data lock: bank B's program data and the combo bank,
            // the data the saves read.
            const EditDataLock::ScopedLockType guard (w.link.dataLock);
            return std::vector<juce::Array<juce::uint8>> { w.link.programBanks[1]->data, w.link.comboBank->data };
        };
        const auto before = stored();

        w.prompts.menuChoices = { site.menuChoice };
        w.prompts.fileChoices = { target };
        // start opens the menu, and answerPrompts then picks the queued menu item and file.
        site.start (main);
        w.prompts.answerPrompts();

        ASSERT_EQ (w.prompts.fileRequests.size(), 1u) << site.what;
        EXPECT_TRUE (w.prompts.fileRequests[0].save) << site.what;
        ASSERT_NE (main.messageBox, nullptr) << site.what;
        EXPECT_TRUE (main.messageShown) << site.what;
        // The message quotes the chosen file's name.
        EXPECT_EQ (main.messageBox->textLabel->getText(), "\"Saved Sounds.syx\" could not be saved.") << site.what;
        EXPECT_TRUE (target.isDirectory()) << site.what;
        EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << site.what;
        EXPECT_EQ (w.platform.folder.getFolder().getNumberOfChildFiles (juce::File::findFiles), 0) << site.what;
        EXPECT_TRUE (stored() == before) << site.what;
        EXPECT_TRUE (w.takeSent().empty()) << site.what;
        // Delivering OK's change to the listener closes and destroys the message box.
        main.changeListenerCallback (main.messageBox->okButton.get());
        EXPECT_EQ (main.messageBox, nullptr) << site.what;

        // A cancelled chooser is no failure: no message.
        w.prompts.menuChoices = { site.menuChoice };
        site.start (main);
        w.prompts.answerPrompts();
        EXPECT_EQ (w.prompts.fileRequests.size(), 2u) << site.what;
        EXPECT_EQ (main.messageBox, nullptr) << site.what;
    }
}

// --- The library window's tools ------------------------------------------------------------------------

TEST (MainCompPanels, OnlyTheLibraryWindowsStripHidesMinimisesOrMaximisesIt)
{
    PanelsWindow window;
    juce::Component strip, otherStrip;
    // With no library window set, a hide command from any source is ignored.
    window.main->winToolCommand (&strip, WindowToolCode::hide);   // no library window yet: nothing

    window.main->libraryWindow = std::make_unique<juce::DocumentWindow> ("Library", juce::Colours::black, 0, false);
    // Commands from this strip, and only this one, act on the library window.
    window.main->libraryWindowTools = &strip;
    auto& library = *window.main->libraryWindow;
    // Kept off the desktop: the test display has no window manager to take a full-screen request,
    // and minimising needs one; the window keeps its own full-screen state meanwhile.
    library.setBounds (50, 50, 400, 300);
    library.setVisible (true);

    for (auto* source : { &otherStrip, static_cast<juce::Component*> (nullptr) })
        window.main->winToolCommand (source, WindowToolCode::hide);
    // Two codes other than the named ones, sent from the right strip, are ignored as well.
    window.main->winToolCommand (&strip, 119);
    window.main->winToolCommand (&strip, 123);
    EXPECT_TRUE (library.isVisible()) << "another source or another code does nothing";

    // Full screen is measured against the window's display: without one (the sanitizer pass runs
    // without a display) JUCE has no monitor area to take.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        // Each toggleFullScreen flips the window's full-screen state, so two toggles return it to
        // normal.
        window.main->winToolCommand (&strip, WindowToolCode::toggleFullScreen);
        EXPECT_TRUE (library.isFullScreen());
        window.main->winToolCommand (&strip, WindowToolCode::toggleFullScreen);
        EXPECT_FALSE (library.isFullScreen());
    }

    // hide only makes the window invisible; the window object stays owned by main.
    window.main->winToolCommand (&strip, WindowToolCode::hide);
    EXPECT_FALSE (library.isVisible());
    EXPECT_NE (window.main->libraryWindow, nullptr) << "hidden, not deleted";
}

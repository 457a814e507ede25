// The main window's panels, message box and window tools.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/LayerEntries.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/PanelConstants.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/VirBank.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"

#include <cstring>

namespace
{
/** Switching always-on-top off and on again brings a component in front of its siblings. */
void bringToFront (juce::Component& component)
{
    component.setAlwaysOnTop (false);
    component.setAlwaysOnTop (true);
}

} // namespace

// Routes a panel request by kind. The write dialog is handled before the guard below, so it can
// still be closed while it is shown. `argument` is the about box's argument or the host slot
// number, and the bank browser ignores it. Unknown kinds do nothing.
void MainComp::showPanel (int kind, bool show, int argument)
{
    if (kind == PanelKind::writeDialog)
    {
        showWriteDialog (show);
        return;
    }

    // Nothing else opens or closes over the write dialog.
    if (writeDialogShown)
        return;

    switch (kind)
    {
        case PanelKind::aboutBox:        showAboutBox (show, argument); break;
        case PanelKind::bankBrowser:     showBankBrowser (show); break;
        case PanelKind::hostSlotOverlay: showHostSlotOverlay (show, argument); break;
        default: break;
    }
}

// The design keyboard top of 682 is scaled to window pixels and truncated. For example, a UI scale
// of 1.5 gives 1023.
int MainComp::keyboardTop() const
{
    return (int) ((float) MainWindowLayout::keyboardTop * owner.midiState.uiScale);
}

// Re-sizes only the panels that are open now. The write dialog gets the height between the title
// strip and the keyboard, and the host slot overlay gets the whole component.
void MainComp::layoutShownPanels()
{
    const int w = getWidth();
    const int k = keyboardTop();

    if (writeDialogShown && writeDialog != nullptr)
        writeDialog->layoutControls (w, k - MainWindowLayout::titleStripHeight);

    if (owner.midiState.presetOverlayShown && hostSlotOverlay != nullptr)
        hostSlotOverlay->setSize (w, getHeight());
}

// Selects `row` and scrolls it into view. `firstRow` is the row capped at the list's last row and
// at `hiddenRows()`, and never below 0. If `hiddenRows()` returns 108, row 120 gives first row 108
// and row 5 gives 5. A negative row only sets `selectedRow` and leaves the scroll position as it
// was.
void MainComp::selectListRow (QorGrid& list, int row)
{
    list.selectedRow = row;

    if (row >= 0)
    {
        // A list with fewer rows than fit has nothing hidden to scroll to: it stays at its top.
        const int lastRow = juce::jmin (row, list.rowCount - 1);
        list.firstRow = juce::jmax (0, juce::jmin (list.hiddenRows(), lastRow));
        list.scrollRow = list.firstRow;
    }

    list.repaint();
}

// The write dialog -----------------------------------------------------------------------------

void MainComp::showWriteDialog (bool show)
{
    // The keyboard drawer goes back to its place, so it covers no part of the dialog.
    keyboard->setUiScale (owner.midiState.uiScale);
    // Set first, so `showPanel` ignores every other panel from here on; clearing it on hide lets
    // them open again.
    writeDialogShown = show;

    if (! show)
    {
        if (writeDialog != nullptr)
        {
            writeDialog->setVisible (false);
            // A new dialog is built on each opening, so closing destroys this one.
            writeDialog.reset();
        }
        return;
    }

    auto& link = owner.midiState;
    int category = 0, bank = 0, program = 0;
    juce::String name;
    {
        // The edit buffer and the layer tables are read under the data lock into locals, so the
        // dialog is built without holding the lock.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& buffer = link.presetBank.editBuffer;
        // A buffer too short to hold the category byte gives category 0.
        category = kervex::model::categoryOffset < buffer.size() ? buffer.getUnchecked (kervex::model::categoryOffset) : 0;
        // The name always comes from layer 0, while the bank and program follow the current layer.
        name = layerProgramName (link.presetBank, 0);
        bank = layerEntry (link.layerBank, link.currentLayer);
        program = layerEntry (link.layerProgram, link.currentLayer);
    }

    writeDialog = std::make_unique<WriteWIN> (link);
    addChildComponent (*writeDialog);

    const auto categoryText = categoryName (category, {});
    QorGrid* list = nullptr;
    int row = -1;

    // If the program list was left in another grid mode, it keeps that mode and value. Otherwise
    // it shows the current layer's bank. Either way the current program's row is then marked.
    if (link.mode == tetraProgramMode)
    {
        writeDialog->display->setProgramText (false, bank, program, category, name, categoryText);
        list = writeDialog->programList.get();

        if (list->programMode != GridLayout::bankMode)
            list->showPrograms (list->programMode, list->programValue);
        else
            list->showPrograms (GridLayout::bankMode, bank);

        row = program;
    }
    else if (link.mode == tetraComboMode)
    {
        // Combos always show bank 0, with the current combo's row marked. In any mode other than
        // program or combo, the list stays null and no row is selected.
        const int combo = link.currentCombo;
        writeDialog->display->setProgramText (true, 0, combo, category, name, categoryText);
        list = writeDialog->comboList.get();

        if (list->comboMode != GridLayout::bankMode)
            list->showCombos (list->comboMode, list->comboValue);
        else
            list->showCombos (GridLayout::bankMode, 0);

        row = combo;
    }

    writeDialogShown = true;
    bringToFront (*writeDialog);
    // The dialog, its Write and Cancel buttons and its display all report to this component as a
    // change listener.
    for (juce::ChangeBroadcaster* broadcaster : { static_cast<juce::ChangeBroadcaster*> (writeDialog.get()),
                                                  static_cast<juce::ChangeBroadcaster*> (writeDialog->writeButton.get()),
                                                  static_cast<juce::ChangeBroadcaster*> (writeDialog->cancelButton.get()),
                                                  static_cast<juce::ChangeBroadcaster*> (writeDialog->display.get()) })
        broadcaster->addChangeListener (this);

    // Uses the same size that `layoutShownPanels` gives the dialog on later resizes.
    writeDialog->layoutControls (getWidth(), keyboardTop() - MainWindowLayout::titleStripHeight);

    if (list != nullptr)
        selectListRow (*list, row);

    // Shown only once its text, list and place are set.
    writeDialog->setVisible (true);
}

// The about box -----------------------------------------------------------------------------------

bool MainComp::handleAboutBoxChange (juce::ChangeBroadcaster* source)
{
    // Claims the change only when the about box is shown and is the sender. Otherwise it returns
    // false so the caller can try other handlers.
    if (! aboutShown || aboutPanel == nullptr || source != aboutPanel.get())
        return false;

    showPanel (PanelKind::aboutBox, false, 0);
    return true;
}

// The bank browser -----------------------------------------------------------------------------------

void MainComp::showBankBrowser (bool show)
{
    if (! show)
    {
        hideBankBrowser();
        return;
    }

    // The browser opens over the parameter editor, so the sequencer view gives way to it.
    if (view != ViewCommand::programEditor)
        showView (ViewCommand::programEditor);

    bankBrowserShown = true;
    auto& link = owner.midiState;
    // The switch is set from the stored Use Loaded Data flag each time the browser opens.
    bankBrowser->useLoadedDataSwitch.state = link.useLoadedData;
    bankBrowser->useLoadedDataSwitch.repaint();

    // Opening only shows the current bank and marks the current row: nothing is selected, so the
    // edit buffer keeps the user's edits and nothing is sent to the Tetra.
    if (link.mode == tetraComboMode)
    {
        bankBrowser->comboList.showCombos (GridLayout::bankMode, 0);
        selectListRow (bankBrowser->comboList, link.currentCombo);
    }
    else
    {
        int bank = 0, program = 0;
        bool hasProgram = false;
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            bank = layerEntry (link.layerBank, link.currentLayer);
            // A current layer beyond the layer-program table has no program, so row 0 is marked
            // instead.
            hasProgram = juce::isPositiveAndBelow ((int) link.currentLayer, link.layerProgram.size());
            program = layerEntry (link.layerProgram, link.currentLayer);
        }

        bankBrowser->programList.showPrograms (GridLayout::bankMode, bank);
        selectListRow (bankBrowser->programList, hasProgram ? program : 0);
    }

    bankBrowser->setVisible (true);
    // Places the browser that is now visible.
    layoutPanels();
}

// The host preset slot overlay -----------------------------------------------------------------------

void MainComp::showHostSlotOverlay (bool show, int slot)
{
    auto& link = owner.midiState;
    link.presetOverlayShown = show;

    // Closing is done by the overlay's own buttons.
    if (! show)
        return;

    juce::String slotName;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        slotName = presetNameInBank (link.presetBank, slot);
    }

    // One overlay at a time: a second HOST click finds it hidden behind something, not missing,
    // and it names the slot the click asks for.
    if (hostSlotOverlay == nullptr)
    {
        // Built at the full component size. `addChildComponent` keeps it hidden until `setVisible`
        // below.
        hostSlotOverlay = std::make_unique<UpdHostCont> (slot, slotName, getWidth(), getHeight());
        addChildComponent (*hostSlotOverlay);
        hostSlotOverlay->okButton->addChangeListener (this);
        hostSlotOverlay->cancelButton->addChangeListener (this);
    }
    else
    {
        hostSlotOverlay->showSlot (slot, slotName);
    }

    link.presetOverlayShown = true;
    bringToFront (*hostSlotOverlay);
    hostSlotOverlay->setVisible (true);

    // The title strip stays usable in front of the overlay, which is not modal.
    if (titleBar != nullptr)
        bringToFront (*titleBar);
}

void MainComp::closeHostSlotOverlay (bool store)
{
    auto& link = owner.midiState;
    // Both calls in `handleMessageAndOverlayChange` check the overlay for null before this runs.
    const int slot = hostSlotOverlay->presetSlot;

    // A slot outside 0 to `slotsPerBank` - 1 stores nothing, but OK still counts as a store for
    // `stateMayHaveChanged` below.
    if (store && juce::isPositiveAndBelow (slot, kervex::model::slotsPerBank))
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        auto* destination = link.presetBank.slot (slot);
        const auto& buffer = link.presetBank.editBuffer;
        const int copied = juce::jmin (buffer.size(), kervex::model::presetSlotSize);

        // The whole slot is zeroed, then the edit buffer is copied over its start. A buffer
        // shorter than `presetSlotSize` leaves zero bytes at the end, and a longer one is cut to
        // that size.
        std::memset (destination, 0, (size_t) kervex::model::presetSlotSize);
        std::memcpy (destination, buffer.begin(), (size_t) juce::jmax (0, copied));
    }

    // The state is told of a change only when OK was pressed.
    if (store)
        link.stateMayHaveChanged();

    dropHostSlotOverlay();
}

void MainComp::dropHostSlotOverlay()
{
    owner.midiState.presetOverlayShown = false;
    // The overlay is destroyed, so `showHostSlotOverlay` builds a new one next time.
    hostSlotOverlay.reset();
}

// Points an open overlay at the host's current preset slot and its name. Does nothing when no
// overlay exists.
void MainComp::showCurrentHostSlot()
{
    if (hostSlotOverlay == nullptr)
        return;

    auto& link = owner.midiState;
    // The host may choose again on its own thread meanwhile: its next event names that slot.
    const int slot = link.currentPresetSlot;
    juce::String slotName;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        slotName = presetNameInBank (link.presetBank, slot);
    }

    hostSlotOverlay->showSlot (slot, slotName);
}

// The message box ----------------------------------------------------------------------------------

void MainComp::showMessage (const juce::String& text)
{
    // Any open message is closed first, so at most one message box exists.
    closeMessage();

    messageBox = std::make_unique<MsgCont> (text, getWidth(), getHeight());
    addAndMakeVisible (*messageBox);
    messageShown = true;
    bringToFront (*messageBox);
    messageBox->okButton->addChangeListener (this);
    messageBox->cancelButton->addChangeListener (this);
    // The box stays modal, with keyboard focus, until `closeMessage` exits that state.
    messageBox->enterModalState (true);
}

// Returns a callback for save operations. On a failed save with a recorded file it shows a
// message; a failure with no file recorded stays silent. The lambda captures `this`, so it must
// not run after this component is destroyed.
std::function<void (bool)> MainComp::reportSaveFailure()
{
    return [this] (bool saved)
    {
        if (! saved && fileService.failedSave != juce::File())
            showMessage (saveFailedMessage (fileService.failedSave));
    };
}

void MainComp::closeMessage()
{
    // Cleared even when no box exists, so the change handler stops matching message buttons.
    messageShown = false;

    if (messageBox == nullptr)
        return;

    // The modal state is left before the box is destroyed.
    messageBox->exitModalState (0);
    messageBox.reset();
}

// The message box's buttons are checked first, and either one just closes it. For the overlay,
// Cancel closes without storing and OK stores the edit buffer into the slot. Returns false when
// the source belongs to neither.
bool MainComp::handleMessageAndOverlayChange (juce::ChangeBroadcaster* source)
{
    if (messageShown && messageBox != nullptr
        && (source == messageBox->okButton.get() || source == messageBox->cancelButton.get()))
    {
        closeMessage();
        return true;
    }

    if (owner.midiState.presetOverlayShown && hostSlotOverlay != nullptr)
    {
        if (source == hostSlotOverlay->cancelButton.get())
        {
            closeHostSlotOverlay (false);
            return true;
        }

        if (source == hostSlotOverlay->okButton.get())
        {
            closeHostSlotOverlay (true);
            return true;
        }
    }

    return false;
}

// The library window's tools ---------------------------------------------------------------------------

void MainComp::winToolCommand (juce::Component* source, int code)
{
    // Acts only on commands from the library window's own tool strip. Any other source, or no
    // window, is ignored.
    if (libraryWindow == nullptr || source == nullptr || source != libraryWindowTools)
        return;

    switch (code)
    {
        case WindowToolCode::minimise:         libraryWindow->setMinimised (true); break;
        // Flips the window between full screen and normal on each press.
        case WindowToolCode::toggleFullScreen: libraryWindow->setFullScreen (! libraryWindow->isFullScreen()); break;
        case WindowToolCode::hide:             libraryWindow->setVisible (false); break;
        default: break;
    }
}

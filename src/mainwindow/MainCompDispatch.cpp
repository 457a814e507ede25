// Change messages of the window's children: the sender is found by comparing the message's source
// with the children in a fixed order, and the first match's action runs; one message causes one
// action. Senders are told apart by their pointers only, never by an id, since ids repeat (the
// title strip's PROGRAM and the sequencer panel's PROGRAM, every CANCEL and OK).

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/MIDI_Setup.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/PanelConstants.h"
#include "widgets/ProgBar.h"

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // The title strip's buttons: their ids are their commands.
    for (auto& button : titleBar->buttons)
    {
        if (source == button.get())
        {
            handleAppBarCommand (button->id);
            return;
        }
    }

    if (source == titleBar->channelLabel.get())
    {
        showChannelMenu();
        return;
    }

    if (source == titleBar->menuButton.get())
    {
        showLibraryWindow();
        return;
    }

    if (handleEditorPanelChange (source) || handleSequencerPanelChange (source))
        return;

    if (handleAboutBoxChange (source))
        return;

    if (midiSetupShown && midiSetupWindow != nullptr && source == midiSetupWindow.get())
    {
        // The MIDI setup window's commands are not part of this window yet.
        return;
    }

    // Only the progress window's CANCEL button ends a running transfer: any other message that
    // arrives meanwhile (a timer-driven panel, a late click) leaves the transfer running.
    if (owner.midiState.transfer.active && progressWindow != nullptr && progressWindow->cancelButton != nullptr
        && source == progressWindow->cancelButton.get())
    {
        endTransfer();
        return;
    }

    if (bankBrowserShown)
    {
        if (source == &bankBrowser->programList || source == &bankBrowser->comboList)
        {
            // The bank lists' actions are not part of this window yet.
            return;
        }

        // OK closes the bank browser as the title strip's BANKS does.
        if (source == &bankBrowser->okButton)
        {
            handleAppBarCommand (MainWindowLayout::TitleCommand::banks);
            return;
        }

        if (source == bankBrowser.get())
        {
            // The bank browser's own commands are not part of this window yet.
            return;
        }
    }

    // The message box's buttons and the host preset slot overlay's OK and CANCEL.
    if (handleMessageAndOverlayChange (source))
        return;

    if (source == keyboard.get())
    {
        keyboard->setAlwaysOnTop (false);
        keyboard->setAlwaysOnTop (true);
        return;
    }

    if (source == flashPanel.get())
        closeEnlargedSection();
}

bool MainComp::handleEditorPanelChange (juce::ChangeBroadcaster* source)
{
    // The command buttons: "Assign Params" (190, or 191 while assigning), "SEQUENCER" (98) and
    // the four layer buttons (200 to 203).
    if (source == editorPanel->assignButton.get())
    {
        handleAppBarCommand (editorPanel->assignButton->id);
        return true;
    }

    if (source == editorPanel->sequencerButton.get())
    {
        handleAppBarCommand (editorPanel->sequencerButton->id);
        return true;
    }

    if (source == &seqPanel->programButton)
    {
        handleAppBarCommand (seqPanel->programButton.id);
        return true;
    }

    for (auto& button : editorPanel->layerButtons)
    {
        if (source == button.get())
        {
            handleAppBarCommand (button->id);
            return true;
        }
    }

    if (source == editorPanel->lcd.get())
    {
        showDisplayMenu();
        return true;
    }

    return false;
}

bool MainComp::handleSequencerPanelChange (juce::ChangeBroadcaster* source)
{
    if (source == seqPanel.get())
    {
        if (seqPanel->command == SeqPanelCommand::enlargeTrack)
        {
            showSingleSequencerTrack (seqPanel->commandTrack);
        }
        else if (seqPanel->command == SeqPanelCommand::fourTrackView)
        {
            layoutPanels();
            editorPanel->setVisible (true);
        }
        return true;
    }

    if (source == editorPanel.get())
    {
        if (editorPanel->requestCode >= EditorPanelLayout::sectionRequestBase)
            openEnlargedSection (editorPanel->requestCode - EditorPanelLayout::sectionRequestBase);
        return true;
    }

    return false;
}

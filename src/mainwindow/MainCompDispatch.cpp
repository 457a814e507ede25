// Change messages of the window's children: the sender is found by comparing the message's source
// with the children in a fixed order, and the first match's action runs.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == titleBar->menuButton.get())
    {
        showLibraryWindow();
        return;
    }

    if (handleEditorPanelChange (source) || handleSequencerPanelChange (source))
        return;

    if (handleAboutBoxChange (source) || handleMessageAndOverlayChange (source))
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
    if (source == editorPanel->assignButton.get())
    {
        editorPanel->setAssignMode (editorPanel->assignButton->id);
        return true;
    }

    if (source == editorPanel->sequencerButton.get())
    {
        showView (ViewCommand::sequencer);
        return true;
    }

    for (auto& button : editorPanel->layerButtons)
    {
        if (source == button.get())
        {
            selectLayer (button->id - EditorPanelLayout::firstLayerButtonId);
            return true;
        }
    }

    if (source == editorPanel.get())
    {
        if (editorPanel->requestCode >= EditorPanelLayout::sectionRequestBase)
            openEnlargedSection (editorPanel->requestCode - EditorPanelLayout::sectionRequestBase);
        return true;
    }

    return false;
}

bool MainComp::handleSequencerPanelChange (juce::ChangeBroadcaster* source)
{
    if (source == &seqPanel->programButton)
    {
        showView (ViewCommand::programEditor);
        return true;
    }

    if (source != seqPanel.get())
        return false;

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

// Panels over the editor and the window's chrome: the about box, hiding the bank browser, the
// three-bar button's library window and the window tools.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"

void MainComp::showAboutBox (bool show, int closingTimeMs)
{
    aboutShown = show;

    if (! show)
    {
        if (aboutPanel == nullptr)
            return;

        if (aboutPanel->timerArmed)
        {
            aboutPanel->timerArmed = false;
            aboutPanel->stopTimer();
        }

        aboutPanel->setVisible (false);
        aboutPanel->exitModalState (0);
        // The box may be the sender of the message being handled; MainComp is its only listener,
        // so nothing touches it once this returns.
        aboutPanel.reset();
        return;
    }

    if (aboutPanel != nullptr)
        return;

    aboutPanel = std::make_unique<AboutPanel> (MainWindowLayout::versionText);
    if (closingTimeMs > 0)
        aboutPanel->startClosingTimer (closingTimeMs);

    addChildComponent (*aboutPanel);
    aboutPanel->setBounds (getLocalBounds());
    aboutPanel->setAlwaysOnTop (true);
    aboutPanel->addChangeListener (this);
    aboutPanel->setVisible (true);
    aboutPanel->enterModalState (true);
}

void MainComp::hideBankBrowser()
{
    keyboard->setUiScale (owner.midiState.uiScale);

    if (view != ViewCommand::programEditor)
    {
        if (seqPanel->singleTrackView)
        {
            seqPanel->showSequencerView();
            layoutPanels();
            editorPanel->setVisible (true);
        }

        view = ViewCommand::programEditor;
        layoutPanels();
    }

    bankBrowserShown = false;
    bankBrowser->setBounds (0, MainWindowLayout::titleStripHeight, MainWindowLayout::hiddenBrowserSize, MainWindowLayout::hiddenBrowserSize);
    bankBrowser->setVisible (false);
    layoutPanels();
}

void MainComp::showLibraryWindow()
{
    // The library manager window is not part of this window yet: the click changes nothing.
}

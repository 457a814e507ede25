// The main window's routing of its children's change messages: senders told apart by pointer,
// panels asked only while they show, and a running transfer ended by its progress window's CANCEL
// alone.

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "widgets/ProgBar.h"

#include <gtest/gtest.h>

using namespace windowtest;

TEST (MainCompRouting, SendersAreToldApartByPointerNotById)
{
    ConnectedWindow w;
    auto& main = w.openSettled();

    // The sequencer panel's PROGRAM and the title strip's PROGRAM share a caption, and the
    // editor's SEQUENCER button and the view id 98: each reaches its own action only.
    main.changeListenerCallback (main.editorPanel->sequencerButton.get());
    EXPECT_EQ (main.view, 98);
    EXPECT_TRUE (w.takeSent().empty());

    main.changeListenerCallback (main.titleBar->buttonWithId (48));
    EXPECT_EQ (main.view, 98);
    EXPECT_EQ (w.takeSent().back(), (traffic::Bytes { 0xF0, 0x01, 0x26, 0x30, 0xF7 }));

    main.changeListenerCallback (&main.seqPanel->programButton);
    EXPECT_EQ (main.view, 97);
    EXPECT_TRUE (w.takeSent().empty());
    EXPECT_TRUE (w.prompts.offeredMenus.empty());
}

TEST (MainCompRouting, ShownPanelsAreTestedOnlyWhileShown)
{
    ConnectedWindow w;
    auto& main = w.openSettled();

    // The bank browser's OK while the browser is hidden: nothing.
    main.changeListenerCallback (&main.bankBrowser->okButton);
    EXPECT_FALSE (main.bankBrowserShown);

    // The about box closes on its own message while shown.
    main.showPanel (102, true, 0);
    ASSERT_NE (main.aboutPanel, nullptr);
    main.changeListenerCallback (main.aboutPanel.get());
    EXPECT_FALSE (main.aboutShown);
    EXPECT_EQ (main.aboutPanel, nullptr);

    // The enlarged view closes on its own message; the keyboard stays in front on its own.
    main.openEnlargedSection (1);
    ASSERT_TRUE (main.flashPanel->isVisible());
    main.changeListenerCallback (main.keyboard.get());
    EXPECT_TRUE (main.flashPanel->isVisible());
    EXPECT_TRUE (main.keyboard->isAlwaysOnTop());
    main.changeListenerCallback (main.flashPanel.get());
    EXPECT_FALSE (main.flashPanel->isVisible());

    // A sender the window does not know changes nothing.
    juce::ChangeBroadcaster stranger;
    main.changeListenerCallback (&stranger);
    main.changeListenerCallback (nullptr);
    EXPECT_EQ (main.view, 97);
    EXPECT_TRUE (w.takeSent().empty());
    EXPECT_TRUE (w.prompts.offeredMenus.empty());
}

TEST (MainCompRouting, OnlyTheProgressWindowsCancelEndsARunningTransfer)
{
    ConnectedWindow w;
    auto& main = w.openSettled();
    auto& link = w.link;
    main.showPanel (103, true, 0);
    // The Tetra answers at the wire's pace on a clock that stands still: the receive stays running.
    w.platform.clock.set (1000.0);
    w.tetra.setWireSpeed (true);
    main.showProgress (7, 0);
    ASSERT_NE (main.progressWindow, nullptr);
    ASSERT_TRUE (link.transfer.active);
    link.transfer.storeIntoBank = true;

    // Messages of other senders while the transfer runs leave it running: a stranger, the shown
    // browser's OK, the browser itself and its list.
    juce::ChangeBroadcaster stranger;
    juce::ChangeBroadcaster* const others[] { &stranger, &main.bankBrowser->okButton, main.bankBrowser.get(),
                                              &main.bankBrowser->programList };
    for (auto* other : others)
    {
        main.changeListenerCallback (other);
        EXPECT_TRUE (link.transfer.active);
        EXPECT_NE (main.progressWindow, nullptr);
    }

    // CANCEL's own click reaches the window through its change message and ends the transfer with
    // its transmit timer.
    link.transmitTimerRunning = true;
    main.startTimer (50);
    w.takeSent();
    main.progressWindow->cancelButton->sendSynchronousChangeMessage();
    EXPECT_FALSE (link.transfer.active);
    EXPECT_FALSE (link.transfer.storeIntoBank);
    EXPECT_EQ (link.transfer.kind.load(), -1);
    EXPECT_EQ (main.progressWindow, nullptr);
    EXPECT_FALSE (link.transmitTimerRunning);
    EXPECT_FALSE (main.isTimerRunning());
    EXPECT_TRUE (w.takeSent().empty());
}

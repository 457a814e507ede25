// Opening and closing the main window: what it builds and listens to, what it sends to the Tetra,
// the about box of the first opening, the events it takes over from the time before it, what it
// ends when it closes, and the geometry it stores.

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
/** A main window that records every change message that reaches it instead of acting on it. */
struct RecordingMainComp final : MainComp
{
    using MainComp::MainComp;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override { heard.push_back (source); }
    std::vector<juce::ChangeBroadcaster*> heard;
};

/** Reads, when a component is deleted, how many listeners the MIDI link still has. */
struct ListenerCountAtDeletion final : juce::ComponentListener
{
    explicit ListenerCountAtDeletion (MidiCntrState& l) : link (l) {}
    void componentBeingDeleted (juce::Component&) override { counts.push_back (link.getNumListeners()); }
    MidiCntrState& link;
    std::vector<int> counts;
};

juce::Colour modeColour (QorBut& button)
{
    return button.innerButton->findColour (juce::TextButton::buttonColourId);
}

const traffic::Bytes programModeMessage { 0xF0, 0x01, 0x26, 0x30, 0xF7 };
const traffic::Bytes comboModeMessage { 0xF0, 0x01, 0x26, 0x31, 0xF7 };
} // namespace

TEST (MainWindowOpening, BuildsEveryPanelInOrderWithItsVisibility)
{
    ConnectedWindow w;
    w.link.baseChannel = 5;
    auto& main = w.open();

    // Children in build order; the keyboard and the about box are always on top, so in front.
    const std::vector<juce::Component*> expected { main.bankBrowser.get(), main.editorPanel.get(), main.seqPanel.get(),
                                                   main.flashPanel.get(), main.titleBar.get(), main.keyboard.get(),
                                                   main.aboutPanel.get() };
    std::vector<juce::Component*> children;
    for (int i = 0; i < main.getNumChildComponents(); ++i)
        children.push_back (main.getChildComponent (i));
    EXPECT_EQ (children, expected);

    EXPECT_FALSE (main.bankBrowser->isVisible());
    EXPECT_FALSE (main.bankBrowserShown);
    EXPECT_TRUE (main.editorPanel->isVisible());
    EXPECT_TRUE (main.editorShown);
    EXPECT_FALSE (main.seqPanel->isVisible());
    EXPECT_TRUE (main.seqPanel->isOpaque());
    EXPECT_FALSE (main.flashPanel->isVisible());
    EXPECT_TRUE (main.titleBar->isVisible());
    EXPECT_TRUE (main.keyboard->isVisible());
    EXPECT_TRUE (main.keyboard->isAlwaysOnTop());
    EXPECT_TRUE (main.keyboard->isOpaque());
    EXPECT_EQ (main.view, ViewCommand::programEditor);
    EXPECT_TRUE (main.constructed);
    EXPECT_EQ (main.midiSetupWindow, nullptr);
    EXPECT_EQ (main.progressWindow, nullptr);

    EXPECT_EQ (main.titleBar->channelLabel->text, "Chan: 5");
    EXPECT_EQ (w.link.incomingNrpn[0], 255);
    EXPECT_EQ (w.link.incomingNrpn[1], 255);

    // The current mode is shown on the mode buttons.
    EXPECT_EQ (modeColour (*main.titleBar->buttonWithId (48)), juce::Colour (0xffdcb598));
    EXPECT_EQ (modeColour (*main.titleBar->buttonWithId (49)), juce::Colour (0xffacaaae));
    EXPECT_EQ (modeColour (*main.titleBar->buttonWithId (100)), juce::Colour (0xffacaaae));
}

TEST (MainWindowOpening, ListensToItsPanelsTheirButtonsAndTheTitleStrip)
{
    TestPlatform platform;
    KervexAudioProcessor processor (platform.services());
    RecordingMainComp main (processor);

    std::vector<juce::ChangeBroadcaster*> expected { main.bankBrowser.get(), &main.bankBrowser->programList,
                                                     &main.bankBrowser->comboList, &main.bankBrowser->okButton,
                                                     main.editorPanel.get(), main.seqPanel.get(), main.flashPanel.get(),
                                                     main.keyboard.get(), main.titleBar.get(),
                                                     main.titleBar->menuButton.get(), main.titleBar->channelLabel.get(),
                                                     main.editorPanel->lcd.get(), main.editorPanel->assignButton.get(),
                                                     main.editorPanel->sequencerButton.get(), &main.seqPanel->programButton };
    for (auto& button : main.titleBar->buttons)
        expected.push_back (button.get());
    for (auto& button : main.editorPanel->layerButtons)
        expected.push_back (button.get());
    ASSERT_NE (main.aboutPanel, nullptr) << "the first opening of the instance";
    expected.push_back (main.aboutPanel.get());

    for (auto* source : expected)
        source->sendSynchronousChangeMessage();
    EXPECT_EQ (main.heard, expected);

    // What its panels handle themselves does not reach it.
    main.heard.clear();
    for (juce::ChangeBroadcaster* other : { (juce::ChangeBroadcaster*) main.editorPanel->controls[20],
                                            (juce::ChangeBroadcaster*) main.seqPanel->tracks[0],
                                            (juce::ChangeBroadcaster*) main.keyboard->channelSelector.get(),
                                            (juce::ChangeBroadcaster*) main.titleBar->statusLabel.get() })
        other->sendSynchronousChangeMessage();
    EXPECT_TRUE (main.heard.empty());
}

TEST (MainWindowOpening, AsksTheTetraForItsGlobalsThenSendsTheEditorMode)
{
    ConnectedWindow w;
    w.takeSent();
    auto& main = w.open();

    std::vector<traffic::Bytes> expected { globalRequest };
    for (auto& message : modeNrpn (2))
        expected.push_back (message);
    EXPECT_EQ (w.takeSent(), expected);

    // The Tetra answers with its globals: the window shows it on line.
    w.settle();
    main.handleUpdateNowIfNeeded();
    EXPECT_EQ (main.titleBar->statusLabel->text, "DSI:  TETRA ON-LINE");
    EXPECT_EQ (main.keyboard->statusText, "DSI:  TETRA ON-LINE");

    // Without an output port nothing is sent.
    w.close();
    w.link.closePort (false);
    w.takeSent();
    w.open();
    EXPECT_TRUE (w.takeSent().empty());
}

TEST (MainWindowOpening, ShowsTheAboutBoxAtTheFirstOpeningOfAnInstanceOnly)
{
    ConnectedWindow w;
    EXPECT_FALSE (w.link.windowOpenedBefore);
    auto& first = w.open (975, 596);

    ASSERT_NE (first.aboutPanel, nullptr);
    auto& box = *first.aboutPanel;
    EXPECT_TRUE (first.aboutShown);
    EXPECT_TRUE (box.isVisible());
    EXPECT_TRUE (box.isAlwaysOnTop());
    EXPECT_TRUE (box.isCurrentlyModal());
    EXPECT_TRUE (box.timerArmed);
    EXPECT_EQ (box.getTimerInterval(), 2000);
    EXPECT_EQ (box.versionText, "3.1.0");
    EXPECT_EQ (box.getBounds(), first.getLocalBounds()) << "it covers the whole window";
    EXPECT_TRUE (w.link.windowOpenedBefore);

    // Its time passes: it closes.
    box.timerCallback();
    box.dispatchPendingMessages();
    EXPECT_EQ (first.aboutPanel, nullptr);
    EXPECT_FALSE (first.aboutShown);

    // A later window of the instance shows none, and still greets the Tetra.
    w.close();
    w.takeSent();
    auto& second = w.open();
    EXPECT_EQ (second.aboutPanel, nullptr);
    EXPECT_FALSE (second.aboutShown);
    const auto sent = w.takeSent();
    ASSERT_EQ (sent.size(), 5u);
    EXPECT_EQ (sent[0], globalRequest);
}

TEST (MainWindowOpening, AClickClosesTheAboutBoxAtOnceAndStopsItsTimer)
{
    ConnectedWindow w;
    auto& main = w.open();
    ASSERT_NE (main.aboutPanel, nullptr);

    main.aboutPanel->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                                  0.0f, 0.0f, main.aboutPanel.get(), main.aboutPanel.get(), juce::Time(), {},
                                                  juce::Time(), 1, false));
    main.aboutPanel->dispatchPendingMessages();
    EXPECT_EQ (main.aboutPanel, nullptr);
    EXPECT_FALSE (main.aboutShown);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (MainWindowOpening, ANewWindowStartsOnLayerAWithNoTransfer)
{
    ConnectedWindow w;
    auto& link = w.link;
    link.layerOffset = 200;
    link.currentLayer = 1;
    link.transfer.kind = 0;
    link.transfer.active = true;
    link.transfer.storeIntoBank = true;
    link.transmitTimerRunning = true;

    auto& main = w.open();
    EXPECT_EQ (link.layerOffset, 0);
    EXPECT_EQ (link.currentLayer.load(), 0);
    EXPECT_FALSE (link.transfer.active);
    EXPECT_FALSE (link.transfer.storeIntoBank);
    EXPECT_FALSE (link.transmitTimerRunning);
    EXPECT_EQ (main.progressWindow, nullptr);
    EXPECT_EQ (main.editorPanel->layerLabel->text, "A");
}

// Events posted while no window was open used to wait in the queue and be applied by the next
// window, long after they happened: a stale mode report even sent the mode back to the Tetra.
TEST (MainWindowOpening, ANewWindowDropsWhatWasQueuedBeforeItAndShowsItsOwnEventsAtOnce)
{
    ConnectedWindow w;
    w.link.closePort (true);   // no reply from the Tetra races the checks below
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        w.link.presetBank.editBuffer.set (20, 10);
    }

    w.link.postEvent (StateEventType::modeChanged, 0, 0, tetraComboMode);
    w.link.postEvent (StateEventType::parameterValue, 0, 20, 99);
    w.link.postEvent (StateEventType::globalsReceived);
    w.takeSent();

    auto& main = w.open();

    std::vector<traffic::Bytes> expected { globalRequest };
    for (auto& message : modeNrpn (2))
        expected.push_back (message);
    EXPECT_EQ (w.takeSent(), expected) << "no mode message goes back to the Tetra";
    EXPECT_EQ (w.link.mode.load(), tetraProgramMode);
    EXPECT_EQ (main.editorPanel->controls[20]->value, 10);

    // The window's own request showed at once, without waiting for another event.
    EXPECT_EQ (main.titleBar->statusLabel->text, "OFF-LINE");
    EXPECT_EQ (main.keyboard->statusText, "OFF-LINE");
    EXPECT_FALSE (main.isUpdatePending());

    // Events from now on arrive as usual.
    w.link.postEvent (StateEventType::parameterValue, 0, 20, 55);
    EXPECT_TRUE (main.isUpdatePending());
    main.handleUpdateNowIfNeeded();
    EXPECT_EQ (main.editorPanel->controls[20]->value, 55);
}

// The window used to delete its children before leaving the link's listeners, and to leave a
// running bank transfer behind it: the Tetra's next reply then requested the next slot for a
// window that no longer existed.
TEST (MainWindowClosing, LeavesTheListenersFirstAndEndsARunningTransfer)
{
    ConnectedWindow w;
    w.platform.clock.set (0.0);
    w.tetra.setWireSpeed (true);   // replies wait until the clock moves
    auto& main = w.open();
    w.takeSent();

    traffic::startTransfer (w.link, 0, 1);
    w.link.transmitTimerRunning = true;
    main.startTimer (50);

    ListenerCountAtDeletion counter (w.link);
    for (auto* panel : { (juce::Component*) main.bankBrowser.get(), (juce::Component*) main.editorPanel.get(),
                         (juce::Component*) main.keyboard.get() })
        panel->addComponentListener (&counter);

    w.close();
    EXPECT_EQ (counter.counts, (std::vector<int> { 0, 0, 0 }));
    EXPECT_FALSE (w.link.transfer.active);
    EXPECT_FALSE (w.link.transfer.storeIntoBank);
    EXPECT_EQ (w.link.transfer.kind.load(), -1);
    EXPECT_FALSE (w.link.transmitTimerRunning);

    // The reply to slot 0 arrives after the window closed: no request for slot 1 follows.
    w.platform.clock.advance (2000.0);
    w.settle();
    const traffic::Bytes nextSlot { 0xF0, 0x01, 0x26, 0x05, 0x01, 0x01, 0xF7 };
    for (const auto& sent : w.takeSent())
        EXPECT_NE (sent, nextSlot);
}

// The window's y used to be written over the last byte of its x.
TEST (MainWindowGeometry, EveryResizeStoresTheGeometryWholeInTheSettingsBlock)
{
    ConnectedWindow w;
    auto& main = w.open (975, 596);
    auto& settings = w.link.settingsBlock;

    // A position with all three low bytes in use, so that any overlap would show; the size
    // changes too, as only a new size calls for a layout.
    const juce::Rectangle<int> bounds { 0x012345, 0x06789a, 1148, 702 };
    main.setBounds (bounds);

    EXPECT_EQ (settings.readInt32 (12), bounds.getX());
    EXPECT_EQ (settings.readInt32 (16), bounds.getY());
    EXPECT_EQ (settings.readInt32 (20), 1148);
    EXPECT_EQ (settings.readInt32 (24), 702);
    EXPECT_EQ (settings.readInt32 (28), 1000) << "the default block's value stays";
    EXPECT_EQ (settings.readInt32 (36), 1148) << "editor panel width";
    EXPECT_EQ (settings.readInt32 (40), 682 - 23) << "editor panel height";
    EXPECT_EQ (settings.readInt32 (44), 0) << "keyboard panel x";
    EXPECT_EQ (settings.readInt32 (48), 682);
    EXPECT_EQ (settings.readInt32 (52), 1148);
    EXPECT_EQ (settings.readInt32 (56), 172);
    EXPECT_EQ (settings.readInt32 (60), 1000);
    EXPECT_EQ (settings.readInt32 (68), 333) << "the latency marker is left alone";
}

TEST (MainWindowGeometry, TheConstructorsOwnResizeWritesNothing)
{
    TestPlatform platform;
    KervexAudioProcessor processor (platform.services());
    const auto before = processor.midiState.settingsBlock;

    MainComp main (processor);
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 1148, 676));
    EXPECT_TRUE (processor.midiState.settingsBlock == before);

    main.setSize (1000, 600);
    EXPECT_FALSE (processor.midiState.settingsBlock == before);
}

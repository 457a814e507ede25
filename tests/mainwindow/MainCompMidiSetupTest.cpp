// The main window's MIDI setup window: the MIDI button opens and closes it, it opens with its
// children, the device lists and the link's latency state, and its switches, port choices, OK and
// latency changes take effect in the MIDI link, its settings block and its files.

#include "engine/MidiSetupShared.h"
#include "engine/MidiSetupTestSupport.h"
#include "engine/SettingsFiles.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

using windowtest::ConnectedWindow;

namespace
{
// These are click points in the setup window's coordinates. The OK, clock and thru points fall
// inside the child bounds pinned below; for example, 65, 224 lies in the clock box at 60, 220, 300
// × 18.
constexpr juce::Point<int> inputRow { 200, 72 }, outputRow { 200, 122 }, okButton { 727, 244 };
constexpr juce::Point<int> clockBox { 65, 224 }, hostThruBox { 395, 104 }, portThruBox { 395, 74 };

/** A window on the simulated Tetra ("Tetra" in and out, both open) with more devices listed. */
struct SetupWindow : ConnectedWindow
{
    // The extra devices are registered before open() so the first device scan lists them. Settling
    // and then draining the sent traffic leaves each test to see only the messages its own steps
    // cause.
    SetupWindow()
    {
        for (auto name : { "Keys In", "Pad In" })
            platform.midi.addInputDevice (name);
        for (auto name : { "Synth Out", "Spare Out" })
            platform.midi.addOutputDevice (name);

        open();
        settle();
        takeSent();
    }

    /** The title strip's MIDI button, pressed as the mouse does. */
    void pressMidiButton()
    {
        // The button is driven through buttonClicked with its inner button, as a mouse click
        // would. Its pending messages are then delivered, so the main window has acted before the
        // caller looks.
        auto& button = *main->titleBar->buttonWithId (77);
        button.buttonClicked (button.innerButton.get());
        button.dispatchPendingMessages();
    }

    // This dereferences the window pointer without a check, so it is only valid while the window
    // is open.
    MIDI_Setup& window() { return *main->midiSetupWindow; }

    /** A click in the window, the answers of the menus it opens, its change message delivered to
        the main window. */
    void click (juce::Point<int> at)
    {
        auto& w = window();
        setuptest::clickAt (w, at);
        // Menus opened by the click are answered from prompts.menuChoices. The window's change
        // message is then delivered, so the main window has handled the command when click
        // returns.
        prompts.answerPrompts();
        w.dispatchPendingMessages();
    }

    /** Picks entry `position` (0 = "NONE") of a port row's menu. */
    void choose (juce::Point<int> row, int position)
    {
        // Menu answers are one-based, so entry 0 ("NONE") is answered as 1, and entry 3 as 4.
        prompts.menuChoices.push_back (position + 1);
        click (row);
    }

    juce::File settingsFile() const { return getSettingsFile (platform.folder); }
    juce::File portFile() const { return getPortSettingsFile (platform.folder); }
    juce::MemoryBlock settingsOnDisk() const { return readWholeFile (settingsFile()); }

    int byteOnDisk (int p) const
    {
        const auto bytes = settingsOnDisk();
        // An offset past the end of the file gives −1, so a missing or short file fails a
        // comparison with 0 or 1 instead of reading out of range.
        return p < (int) bytes.getSize() ? (int) static_cast<const juce::uint8*> (bytes.getData())[p] : -1;
    }

    juce::int32 numberOnDisk (int p) const
    {
        PluginSettingsBlock block;
        // The file is loaded into a settings block so that numbers are read with the block's own
        // int32 layout rather than by hand.
        block.replaceWith (settingsOnDisk());
        return block.readInt32 (p);
    }

    /** True when the Tetra was asked for its global parameters since the last look. */
    bool globalsRequested()
    {
        // Draining the sent messages means each call sees only requests made since the previous
        // call. A second call with nothing new in between is false.
        const auto sent = takeSent();
        return std::find (sent.begin(), sent.end(), windowtest::globalRequest) != sent.end();
    }
};

/** The bytes of every message the named output received since the last call. */
std::vector<traffic::Bytes> takeSentTo (InMemoryMidiBackend& midi, const juce::String& name)
{
    // The backend is first waited on until queued sends are delivered. The output is then cleared,
    // so the next call starts from nothing.
    midi.waitUntilIdle();
    auto sent = traffic::sentBytes (midi, name);
    midi.clearSent (name);
    return sent;
}
} // namespace

TEST (MainCompMidiSetup, TheMidiButtonOpensTheWindowOverEverythingAndClosesItWritingThePortFile)
{
    SetupWindow w;
    ASSERT_EQ (w.main->midiSetupWindow, nullptr);

    w.pressMidiButton();
    ASSERT_TRUE (w.main->midiSetupShown);
    ASSERT_NE (w.main->midiSetupWindow, nullptr);
    auto& window = w.window();
    EXPECT_EQ (window.getParentComponent(), w.main);
    EXPECT_EQ (window.getBounds(), w.main->getLocalBounds());
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isAlwaysOnTop());
    // Opening the window asks the Tetra for its global parameters.
    EXPECT_TRUE (w.globalsRequested());

    // Fresh device lists in the platform's order, headed by "NONE"; the open ports are shown.
    EXPECT_EQ (window.inputNames, (juce::StringArray { "NONE", "Tetra", "Keys In", "Pad In" }));
    EXPECT_EQ (window.outputNames, (juce::StringArray { "NONE", "Tetra", "Synth Out", "Spare Out" }));
    EXPECT_EQ (w.link.ports->inputNames, (juce::StringArray { "Tetra", "Keys In", "Pad In" }));
    EXPECT_EQ (w.link.ports->outputNames, (juce::StringArray { "Tetra", "Synth Out", "Spare Out" }));
    EXPECT_EQ (window.inputIndex, 1);
    EXPECT_EQ (window.outputIndex, 1);
    EXPECT_TRUE (window.inputPortOpen);
    EXPECT_TRUE (window.outputPortOpen);

    // The status shows the pending request, then the Tetra's answer.
    EXPECT_EQ (window.statusLabel.text, "------");
    w.settle();
    w.main->handleAsyncUpdate();
    EXPECT_EQ (window.statusLabel.text, "DSI:  TETRA ON-LINE");

    // The second press closes it and writes the port file with the names chosen.
    w.portFile().deleteFile();
    w.pressMidiButton();
    EXPECT_FALSE (w.main->midiSetupShown);
    EXPECT_EQ (w.main->midiSetupWindow, nullptr);
    // Closing removes the window from the main window's children as well as resetting the pointer.
    EXPECT_EQ (w.main->getIndexOfChildComponent (&window), -1);
    EXPECT_EQ (readWholeFile (w.portFile()), linktest::portFile ("NONE", "NONE"));

    // A new opening builds a new window with the devices as they are now.
    w.platform.midi.removeInputDevice ("Keys In");
    w.pressMidiButton();
    ASSERT_NE (w.main->midiSetupWindow, nullptr);
    EXPECT_EQ (w.window().inputNames, (juce::StringArray { "NONE", "Tetra", "Pad In" }));
}

TEST (MainCompMidiSetup, OverTheTitleStripOnlyTheMidiButtonTakesClicksThroughTheWindow)
{
    using namespace MainWindowLayout;
    SetupWindow w;
    // The about box of the first opening, which lies over everything, is closed by its click.
    if (w.main->aboutPanel != nullptr)
        w.main->changeListenerCallback (w.main->aboutPanel.get());
    ASSERT_EQ (w.main->aboutPanel, nullptr);
    w.pressMidiButton();
    ASSERT_NE (w.main->midiSetupWindow, nullptr);

    // What a click at the middle of a title-strip button lands on, the window being open.
    const auto landsOn = [&w] (int id)
    {
        auto& button = *w.main->titleBar->buttonWithId (id);
        // The button's centre is converted into main-window coordinates, and hit-testing starts
        // from the main window, as a real click would.
        return w.main->getComponentAt (w.main->getLocalPoint (&button, button.getLocalBounds().getCentre()));
    };

    auto& midi = *w.main->titleBar->buttonWithId (TitleCommand::midi);
    auto* atMidi = landsOn (TitleCommand::midi);
    // A click may land on the MIDI button itself or on one of its children, such as its inner
    // button.
    EXPECT_TRUE (atMidi == &midi || midi.isParentOf (atMidi));
    for (const int other : { TitleCommand::program, TitleCommand::combo, TitleCommand::banks, TitleCommand::file })
        EXPECT_EQ (landsOn (other), &w.window()) << other;
    // The window sits at 0, 0 over the whole main window, so a window-coordinate point is also a
    // main-window point.
    EXPECT_EQ (w.main->getComponentAt (inputRow), &w.window());
}

TEST (MainCompMidiSetup, TheWindowsChildrenHaveTheirTextsLooksAndPlaces)
{
    SetupWindow w;
    w.main->showMidiSetup();
    auto& window = w.window();

    struct Case { const char* what; juce::Component& child; juce::Rectangle<int> bounds; };
    const Case cases[] {
        { "status", window.statusLabel, { 40, 30, 400, 14 } },
        { "hint", window.glbLabel, { 50, 310, 730, 160 } },
        { "OK", window.okButton, { 690, 236, 74, 18 } },
        { "clock", window.clockCheck, { 60, 220, 300, 18 } },
        { "input to host", window.portThruCheck, { 390, 70, 300, 18 } },
        { "host to output", window.hostThruCheck, { 390, 100, 300, 18 } },
        { "latency panel", window.syncPanel, { 373, 184, 300, 80 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.child.getParentComponent(), &window);
        EXPECT_EQ (c.child.getBounds(), c.bounds);
        EXPECT_TRUE (c.child.isVisible());
    }

    EXPECT_EQ (window.okButton.id, 1111);
    EXPECT_EQ (window.statusLabel.fontHeight, 13.0f);
    EXPECT_EQ (window.statusLabel.justification, juce::Justification::centred);

    struct Box { Check_But& box; const char* caption; float height; };
    for (const auto& b : { Box { window.clockCheck, "Clock ON/OFF", 14.0f },
                           Box { window.hostThruCheck, "THRU: Host -> MIDI Out Port", 13.0f },
                           Box { window.portThruCheck, "THRU: MIDI In Port -> Host", 13.0f } })
    {
        SCOPED_TRACE (b.caption);
        EXPECT_EQ (b.box.caption, b.caption);
        EXPECT_EQ (b.box.captionHeight, b.height);
        EXPECT_EQ (b.box.captionColour, juce::Colours::white);
    }

    auto& hint = window.glbLabel;
    EXPECT_EQ (hint.getName(), "glbLabel");
    EXPECT_EQ (hint.getText(), "Tetra Global Settings should be set manually as follows:\n\nMIDI Channel = ALL\n"
                               "MIDI Param Send = NRPN\nMIDI Param Receive = NRPN\nMIDI Controller Enable = ON\n"
                               "MIDI SysEx Enable = ON\nMIDI OUT Select = OUT\n");
    EXPECT_EQ (hint.getJustificationType().getFlags(), 33);
    EXPECT_FALSE (hint.isEditable());
    EXPECT_EQ (hint.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (hint.getFont().getHeight(), 14.0f);

    auto& sync = window.syncPanel;
    EXPECT_EQ (sync.rateLabel.getBounds(), juce::Rectangle<int> (76, 30, 60, 14));
    EXPECT_EQ (sync.presetLabel.getBounds(), juce::Rectangle<int> (216, 30, 60, 14));
    EXPECT_EQ (sync.delayCaption.getBounds(), juce::Rectangle<int> (26, 48, 150, 24));
    EXPECT_EQ (sync.delayCaption.getText(), "Delay:");
    EXPECT_EQ (sync.delaySlider.getBounds(), juce::Rectangle<int> (76, 50, 200, 18));
    EXPECT_EQ (sync.delaySlider.maximum, 1000.0f);
}

TEST (MainCompMidiSetup, TheLatencyPanelOpensWithTheLinksStateAndTheRateClassName)
{
    struct Case
    {
        const char* what;
        bool presets;
        int mode, rateClass;
        juce::Array<int> delays;
        const char* rateName;
        bool presetShown;
        const char* presetText;
        bool sliderShown;
        float sliderValue;
    };

    const juce::Array<int> seven { 10, 20, 30, 40, 50, 60, 70 };
    // In preset mode the panel's class is 6, so the slider shows the seventh delay, 70. It is
    // shown only for mode 400 (USER); 401 to 403 show the preset name alone, and any other mode
    // shows an empty name. Without presets, class n shows delays[n]. Class 7 lies past the seven
    // entries and reads 0, a negative delay shows 0, and 4000 is held at the slider's maximum of
    // 1000.
    const Case cases[] {
        { "class 0", false, 0, 0, seven, "44100 Hz", false, "", true, 10.0f },
        { "class 1 reads 48000", false, 0, 1, seven, "48000 Hz", false, "", true, 20.0f },
        { "class 2", false, 0, 2, seven, "88200 Hz", false, "", true, 30.0f },
        { "class 3", false, 0, 3, seven, "96000 Hz", false, "", true, 40.0f },
        { "class 4", false, 0, 4, seven, "176400 Hz", false, "", true, 50.0f },
        { "class 5", false, 0, 5, seven, "192000 Hz", false, "", true, 60.0f },
        { "class outside, an entry there", false, 0, 6, seven, "", false, "", true, 70.0f },
        { "class outside, no entry", false, 0, 7, seven, "", false, "", true, 0.0f },
        { "negative delay", false, 0, 1, { 5, -40 }, "48000 Hz", false, "", true, 0.0f },
        { "delay above the slider", false, 0, 0, { 4000 }, "44100 Hz", false, "", true, 1000.0f },
        { "presets, USER", true, 400, 3, seven, "96000 Hz", true, "USER", true, 70.0f },
        { "presets, SMALL", true, 401, 0, seven, "44100 Hz", true, "SMALL", false, 70.0f },
        { "presets, MEDIUM", true, 402, 1, seven, "48000 Hz", true, "MEDIUM", false, 70.0f },
        { "presets, LARGE", true, 403, 5, seven, "192000 Hz", true, "LARGE", false, 70.0f },
        { "presets, other mode", true, 17, 2, seven, "88200 Hz", true, "", false, 70.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetupWindow w;
        w.link.hostUsesDelayMode = c.presets;
        w.link.delayMode = c.mode;
        w.link.sampleRateCode = c.rateClass;
        w.link.sampleRateDelays = c.delays;

        w.main->showMidiSetup();
        const auto& sync = w.window().syncPanel;
        EXPECT_EQ (sync.rateLabel.text, c.rateName);
        EXPECT_EQ (sync.presetLabel.isVisible(), c.presetShown);
        if (c.presetShown)
        {
            EXPECT_EQ (sync.presetLabel.text, c.presetText);
        }
        EXPECT_EQ (sync.delaySlider.isVisible(), c.sliderShown);
        EXPECT_EQ (sync.delayCaption.isVisible(), c.sliderShown);
        EXPECT_EQ (sync.delaySlider.value, c.sliderValue);
        EXPECT_EQ (sync.delays, c.delays);
        // With presets on, the panel always takes class 6 whatever rate class the link holds.
        EXPECT_EQ (sync.sampleRateCode, c.presets ? 6 : c.rateClass);
    }
}

TEST (MainCompMidiSetup, EachSwitchSetsItsFlagAndSettingsByteAndWritesTheSettingsFile)
{
    struct Case
    {
        const char* what;
        juce::Point<int> box;
        int byte;
        // A pointer to a member lets one loop read each switch's atomic flag on the link.
        std::atomic<bool> MidiCntrState::* flag;
    };

    for (const auto& c : { Case { "clock", clockBox, 7, &MidiCntrState::clockEnabled },
                           Case { "host to output", hostThruBox, 4, &MidiCntrState::hostToPortThru },
                           Case { "input to host", portThruBox, 10, &MidiCntrState::portToHostThru } })
    {
        SCOPED_TRACE (c.what);
        SetupWindow w;
        w.main->showMidiSetup();
        ASSERT_TRUE (w.globalsRequested());
        const bool before = (w.link.*c.flag).load();

        // Each switch is turned to the opposite state and then back. Deleting the settings file
        // before each click proves that every click rewrites it, with the byte and the whole block
        // matching.
        for (const bool on : { ! before, before })
        {
            SCOPED_TRACE (on);
            w.settingsFile().deleteFile();
            w.click (c.box);
            EXPECT_EQ ((w.link.*c.flag).load(), on);
            EXPECT_EQ (w.link.settingsBlock.getByte (c.byte), on ? 1 : 0);
            EXPECT_EQ (w.byteOnDisk (c.byte), on ? 1 : 0);
            EXPECT_EQ (w.settingsOnDisk(), w.link.settingsBlock.getData());
            EXPECT_TRUE (w.globalsRequested());
        }

        // The switches change settings without closing the window.
        EXPECT_TRUE (w.main->midiSetupShown);
    }
}

TEST (MainCompMidiSetup, PortChoicesOpenTheDeviceNamedInTheMenuAndStoreItsName)
{
    SetupWindow w;
    w.main->showMidiSetup();
    w.takeSent();
    auto& window = w.window();
    auto& midi = w.platform.midi;

    // Input "Pad In": the Tetra's input closes, the chosen one opens.
    w.settingsFile().deleteFile();
    // The window lists "NONE", "Tetra", "Keys In" and "Pad In", so position 3 is "Pad In".
    w.choose (inputRow, 3);
    EXPECT_TRUE (midi.isInputOpen ("Pad In"));
    EXPECT_FALSE (midi.isInputOpen ("Tetra"));
    EXPECT_EQ (midi.getNumOpenInputs(), 1);
    EXPECT_EQ (w.link.portNames[0], "Pad In");
    EXPECT_EQ (window.inputIndex, 3);
    EXPECT_TRUE (window.inputPortOpen);
    EXPECT_TRUE (w.settingsFile().existsAsFile());
    EXPECT_TRUE (w.globalsRequested());

    // The same input again: closed and opened again.
    w.choose (inputRow, 3);
    EXPECT_TRUE (midi.isInputOpen ("Pad In"));
    EXPECT_EQ (midi.getNumOpenInputs(), 1);

    // Output "Spare Out": what is sent now goes there and no longer to the Tetra.
    w.choose (outputRow, 3);
    EXPECT_TRUE (midi.isOutputOpen ("Spare Out"));
    EXPECT_FALSE (midi.isOutputOpen ("Tetra"));
    EXPECT_EQ (w.link.portNames[1], "Spare Out");
    EXPECT_EQ (window.outputIndex, 3);
    EXPECT_TRUE (window.outputPortOpen);
    // Both outputs are drained first, so the sends below show that only "Spare Out" receives the
    // NRPN. The window's own sent list, empty afterwards, no longer gets it.
    takeSentTo (midi, "Spare Out");
    w.takeSent();
    w.link.sendGlobalNrpn (13, 1);
    EXPECT_FALSE (takeSentTo (midi, "Spare Out").empty());
    EXPECT_TRUE (w.takeSent().empty());

    // NONE for the input closes it.
    w.choose (inputRow, 0);
    EXPECT_EQ (midi.getNumOpenInputs(), 0);
    EXPECT_EQ (w.link.portNames[0], "NONE");
    EXPECT_EQ (window.inputIndex, 0);
    EXPECT_FALSE (window.inputPortOpen);

    // OK writes the settings file, then the port file with the names, and closes the window.
    w.settingsFile().deleteFile();
    w.portFile().deleteFile();
    takeSentTo (midi, "Spare Out");
    w.click (okButton);
    // OK sends exactly one message to the output: the global-parameter request.
    EXPECT_EQ (takeSentTo (midi, "Spare Out"), std::vector<traffic::Bytes> { windowtest::globalRequest });
    EXPECT_EQ (w.settingsOnDisk(), w.link.settingsBlock.getData());
    EXPECT_EQ (readWholeFile (w.portFile()), linktest::portFile ("NONE", "Spare Out"));
    EXPECT_FALSE (w.main->midiSetupShown);
    EXPECT_EQ (w.main->midiSetupWindow, nullptr);
    EXPECT_TRUE (midi.isOutputOpen ("Spare Out")) << "the port choice outlives the window";
}

TEST (MainCompMidiSetup, ChoosingNoneForTheOutputClosesItSoNothingMoreReachesTheOldPort)
{
    SetupWindow w;
    w.main->showMidiSetup();
    w.takeSent();
    auto& midi = w.platform.midi;

    w.choose (outputRow, 0);
    EXPECT_FALSE (midi.isOutputOpen ("Tetra"));
    EXPECT_EQ (midi.getNumOpenOutputs(), 0);
    EXPECT_FALSE (w.link.ports->outputOpen);
    EXPECT_EQ (w.link.portNames[1], "NONE");
    EXPECT_EQ (w.window().outputIndex, 0);
    EXPECT_FALSE (w.window().outputPortOpen);
    w.takeSent();

    // Notes, NRPN, SysEx and the clock find no port.
    w.link.sendGlobalNrpn (13, 1);
    w.link.sendCommand (requestGlobalParameters, 0, 0);
    w.link.ports->sendMessageNow (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    w.link.ports->sendMessageNow (juce::MidiMessage::midiClock());
    EXPECT_TRUE (w.takeSent().empty());
    for (auto name : { "Synth Out", "Spare Out" })
        EXPECT_TRUE (takeSentTo (midi, name).empty()) << name;
}

TEST (MainCompMidiSetup, APortChoiceOpensTheDeviceByItsNameWhileTheDeviceListChanges)
{
    struct Case
    {
        const char* what;
        juce::Point<int> row;
        int position;                   ///< in the window's list, as the menu showed it
        std::function<void (InMemoryMidiBackend&)> change;   ///< the devices change meanwhile
        const char* opened;             ///< the device open afterwards, "" for none
        const char* storedName;
    };

    // The devices change after the window has listed them, so the position refers to the old list.
    // With "Keys In" removed, position 3 still opens "Pad In" by its name. With "Tetra" moved to
    // the end, position 2 still opens "Keys In". If the named device is gone, nothing opens and
    // "NONE" is stored.
    const Case cases[] {
        { "an input before it went away", inputRow, 3,
          [] (auto& m) { m.removeInputDevice ("Keys In"); }, "Pad In", "Pad In" },
        { "an input added in front of it", inputRow, 2,
          [] (auto& m) { m.removeInputDevice ("Tetra"); m.addInputDevice ("Tetra"); }, "Keys In", "Keys In" },
        { "the chosen input went away", inputRow, 2,
          [] (auto& m) { m.removeInputDevice ("Keys In"); }, "", "NONE" },
        { "an output before it went away", outputRow, 3,
          [] (auto& m) { m.removeOutputDevice ("Synth Out"); }, "Spare Out", "Spare Out" },
        { "the chosen output went away", outputRow, 2,
          [] (auto& m) { m.removeOutputDevice ("Synth Out"); }, "", "NONE" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SetupWindow w;
        w.main->showMidiSetup();
        const bool isInput = c.row == inputRow;
        // The window is already open, so its lists keep the names from before the change.
        c.change (w.platform.midi);

        w.choose (c.row, c.position);
        auto& midi = w.platform.midi;
        const juce::String opened (c.opened);

        if (isInput)
        {
            EXPECT_EQ (midi.getNumOpenInputs(), opened.isEmpty() ? 0 : 1);
            if (opened.isNotEmpty())
            {
                EXPECT_TRUE (midi.isInputOpen (opened));
            }
            EXPECT_EQ (w.window().inputPortOpen, opened.isNotEmpty());
        }
        else
        {
            EXPECT_EQ (midi.getNumOpenOutputs(), opened.isEmpty() ? 0 : 1);
            if (opened.isNotEmpty())
            {
                EXPECT_TRUE (midi.isOutputOpen (opened));
            }
            EXPECT_EQ (w.window().outputPortOpen, opened.isNotEmpty());
        }

        EXPECT_EQ (w.link.portNames[isInput ? 0 : 1], c.storedName);
    }
}

TEST (MainCompMidiSetup, ALatencyChangeReachesTheLinkAndTheSettingsBlockButNotTheFile)
{
    struct Case { const char* what; int mode; juce::Array<int> delays; };

    // The block holds delays 0 to 5 at offsets 172 to 192, the mode at 196 and the seventh delay
    // at 200. juce::Array's operator[] gives 0 past the end. The two-entry and six-entry cases
    // therefore expect 0 in the slots they do not fill.
    for (const auto& c : { Case { "seven delays, USER", 400, { 11, 22, 33, 44, 55, 66, 777 } },
                           Case { "a short list", 402, { 5, 300 } },
                           Case { "per class", 3, { 0, 0, 0, 0, 0, 1000 } } })
    {
        SCOPED_TRACE (c.what);
        SetupWindow w;
        w.main->showMidiSetup();
        auto& sync = w.window().syncPanel;
        w.settingsFile().deleteFile();

        sync.delayMode = c.mode;
        sync.delays = c.delays;
        // Raising the panel's change message by hand delivers the latency change without a drag.
        sync.sendChangeMessage();
        sync.dispatchPendingMessages();

        EXPECT_EQ (w.link.delayMode, c.mode);
        EXPECT_EQ (w.link.sampleRateDelays, c.delays);
        const auto& block = w.link.settingsBlock;
        // Offsets 68 to 71 read high byte first as the int32 333 (0x0000014D), which numberOnDisk
        // reads back below.
        EXPECT_EQ (block.getByte (68), 0);
        EXPECT_EQ (block.getByte (69), 0);
        EXPECT_EQ (block.getByte (70), 1);
        EXPECT_EQ (block.getByte (71), 0x4D);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (block.readInt32 (172 + 4 * k), c.delays[k]) << k;
        EXPECT_EQ (block.readInt32 (196), c.mode);
        EXPECT_EQ (block.readInt32 (200), c.delays[6]);
        // A latency change updates the block in memory only. The file is written by the next
        // window command, here the clock click.
        EXPECT_FALSE (w.settingsFile().exists());

        // The next command of the window writes it.
        w.click (clockBox);
        EXPECT_EQ (w.numberOnDisk (196), c.mode);
        EXPECT_EQ (w.numberOnDisk (200), c.delays[6]);
        EXPECT_EQ (w.numberOnDisk (68), 333);
    }
}

TEST (MainCompMidiSetup, TheSlidersDelayIsTheDelayTheLinkSchedulesWith)
{
    SetupWindow w;
    w.link.hostUsesDelayMode = false;
    w.link.delayMode = 0;
    w.link.sampleRateCode = 1;
    w.link.sampleRateDelays = { 0, 0, 0, 0, 0, 0, 0 };
    w.main->showMidiSetup();

    // A drag to the middle of the bar: half the maximum, give or take a pixel's worth.
    setuptest::clickAt (w.window(), MidiSetupLook::latencyBounds.getPosition() + juce::Point<int> { 176, 59 });
    w.window().syncPanel.dispatchPendingMessages();
    const int delay = w.link.latencyDelay();
    EXPECT_NEAR (delay, 500, 10);
    // With rate class 1, the delay is stored at offset 172 + 4 × 1 = 176.
    EXPECT_EQ (w.link.settingsBlock.readInt32 (176), delay);
}

TEST (MainCompMidiSetup, CommandsAreHandledOnlyWhileTheWindowIsShown)
{
    SetupWindow w;
    w.main->showMidiSetup();
    auto& window = w.window();
    // The window stays open, but the flag is cleared, so the command below must be ignored.
    w.main->midiSetupShown = false;

    const bool clock = w.link.clockEnabled;
    window.command = MidiSetupCommand::clockToggled;
    window.commandValue = clock ? 0 : 1;
    w.main->changeListenerCallback (&window);
    EXPECT_EQ (w.link.clockEnabled.load(), clock);

    // Unknown codes do nothing while shown.
    w.main->midiSetupShown = true;
    w.takeSent();
    window.command = 999;
    w.main->changeListenerCallback (&window);
    // An unknown command sends nothing and leaves the window open.
    EXPECT_TRUE (w.takeSent().empty());
    EXPECT_TRUE (w.main->midiSetupShown);
}

TEST (MainCompMidiSetupPicture, TheWindowOverTheEditorWithItsPortsSwitchesAndLatency)
{
    SetupWindow w;
    w.link.sampleRateCode = 1;
    const auto picture = w.pictureWithMidiSetup();
    ASSERT_TRUE (testpictures::writeTestPicture (picture, "kervex-midi-setup-window.png").existsAsFile());

    // The port names, the status, the hint and the rate name are drawn.
    for (const auto& area : { juce::Rectangle<int> { 64, 64, 100, 16 }, juce::Rectangle<int> { 64, 114, 100, 16 },
                              juce::Rectangle<int> { 140, 30, 200, 14 }, juce::Rectangle<int> { 50, 330, 300, 120 },
                              juce::Rectangle<int> { 373 + 76, 184 + 30, 60, 14 } })
        EXPECT_TRUE (testpictures::hasLightInk (picture, area)) << area.toString();
}

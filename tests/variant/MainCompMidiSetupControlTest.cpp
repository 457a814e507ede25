// The control build's MIDI setup window in the main window: the MIDI button opens it without
// switches or latency panel, its port choices and OK work as in the instrument build, and the
// settings it has no controls for are never written.

#include "engine/MidiSetupShared.h"
#include "engine/MidiSetupTestSupport.h"
#include "engine/SettingsFiles.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

static_assert (KERVEX_CONTROL_BUILD == 1, "these tests belong to the control build");

namespace
{
constexpr juce::Point<int> controlInputRow { 200, 72 }, controlOutputRow { 200, 122 }, controlOkButton { 727, 244 };

struct ControlWindow : windowtest::ConnectedWindow
{
    ControlWindow()
    {
        platform.midi.addOutputDevice ("Synth Out");
        open();
        settle();
        takeSent();
    }

    MIDI_Setup& window() { return *main->midiSetupWindow; }

    void click (juce::Point<int> at)
    {
        setuptest::clickAt (window(), at);
        prompts.answerPrompts();
        window().dispatchPendingMessages();
    }

    void choose (juce::Point<int> row, int position)
    {
        prompts.menuChoices.push_back (position + 1);
        click (row);
    }
};

/** The settings the control build has no controls for: the switches and the latency table. */
juce::MemoryBlock instrumentOnlySettings (const PluginSettingsBlock& block)
{
    juce::MemoryBlock bytes;
    for (const int p : { 4, 7, 10 })
        bytes.append (static_cast<const char*> (block.getData().getData()) + p, 1);
    bytes.append (static_cast<const char*> (block.getData().getData()) + 68, 4);
    bytes.append (static_cast<const char*> (block.getData().getData()) + 172, 32);
    return bytes;
}
} // namespace

TEST (MainCompMidiSetupControl, TheMidiButtonOpensTheWindowWithPortsHintAndOkOnly)
{
    ControlWindow w;
    w.main->handleAppBarCommand (77);
    ASSERT_TRUE (w.main->midiSetupShown);
    auto& window = w.window();
    EXPECT_EQ (window.getBounds(), w.main->getLocalBounds());
    EXPECT_EQ (window.getNumChildComponents(), 3);
    EXPECT_EQ (window.okButton.getBounds(), juce::Rectangle<int> (690, 236, 74, 18));
    EXPECT_EQ (window.statusLabel.getBounds(), juce::Rectangle<int> (40, 30, 400, 14));
    EXPECT_EQ (window.glbLabel.getBounds(), juce::Rectangle<int> (50, 310, 730, 160));
    EXPECT_EQ (window.glbLabel.getName(), "glbLabel");
    EXPECT_EQ (window.inputNames, (juce::StringArray { "NONE", "Tetra" }));
    EXPECT_EQ (window.outputNames, (juce::StringArray { "NONE", "Tetra", "Synth Out" }));
    EXPECT_EQ (window.outputIndex, 1);
    EXPECT_TRUE (window.outputPortOpen);
    EXPECT_EQ (w.takeSent(), std::vector<traffic::Bytes> { windowtest::globalRequest });

    w.main->handleAppBarCommand (77);
    EXPECT_FALSE (w.main->midiSetupShown);
    EXPECT_EQ (w.main->midiSetupWindow, nullptr);
}

TEST (MainCompMidiSetupControl, PortChoicesAndOkWorkAndTheInstrumentsSettingsStayAsStored)
{
    ControlWindow w;
    auto& block = w.link.settingsBlock;
    for (const int p : { 4, 7, 10 })
        block.setByte (p, 1);
    block.writeInt32 (196, 403);
    // As an instrument instance stored them: this build writes those bytes as the file holds them.
    ASSERT_TRUE (saveDataToFile (block.getData(), getSettingsFile (w.platform.folder)));
    const auto kept = instrumentOnlySettings (block);

    w.main->showMidiSetup();
    auto& window = w.window();

    // A switch code cannot come from this window; were one to arrive, it changes nothing.
    for (const int code : { MidiSetupCommand::clockToggled, MidiSetupCommand::hostThruToggled, MidiSetupCommand::portThruToggled })
    {
        window.command = code;
        window.commandValue = 0;
        window.sendChangeMessage();
        window.dispatchPendingMessages();
    }
    EXPECT_EQ (instrumentOnlySettings (block), kept);

    w.choose (controlOutputRow, 2);
    EXPECT_TRUE (w.platform.midi.isOutputOpen ("Synth Out"));
    EXPECT_FALSE (w.platform.midi.isOutputOpen ("Tetra"));
    w.choose (controlInputRow, 0);
    EXPECT_EQ (w.platform.midi.getNumOpenInputs(), 0);

    // "NONE" closes the output here too.
    w.choose (controlOutputRow, 0);
    EXPECT_EQ (w.platform.midi.getNumOpenOutputs(), 0);
    w.choose (controlOutputRow, 2);

    getSettingsFile (w.platform.folder).deleteFile();
    getPortSettingsFile (w.platform.folder).deleteFile();
    w.click (controlOkButton);
    EXPECT_FALSE (w.main->midiSetupShown);
    const auto onDisk = readWholeFile (getSettingsFile (w.platform.folder));
    EXPECT_EQ (onDisk, block.getData());
    PluginSettingsBlock stored;
    stored.replaceWith (onDisk);
    EXPECT_EQ (instrumentOnlySettings (stored), kept);
    EXPECT_EQ (readWholeFile (getPortSettingsFile (w.platform.folder)), linktest::portFile ("NONE", "Synth Out"));
}

TEST (MainCompMidiSetupControl, PictureOfTheWindowOverTheEditor)
{
    ControlWindow w;
    const auto picture = w.pictureWithMidiSetup();
    ASSERT_TRUE (testpictures::writeTestPicture (picture, "kervex-midi-setup-window-control.png").existsAsFile());
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 64, 64, 100, 16 }));
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 50, 330, 300, 120 }));

    // The window alone is plain where the instrument build has its switches and latency panel.
    const auto alone = testpictures::snapshot (w.window());
    for (const auto& area : { MidiSetupLook::clockBounds, MidiSetupLook::hostThruBounds,
                              MidiSetupLook::portThruBounds, MidiSetupLook::latencyBounds })
        EXPECT_TRUE (setuptest::isPlain (alone, area)) << area.toString();
}

// The MIDI setup panel of the control build: no switches and no latency panel, so a click where the
// instrument build has them does nothing; OK and the port menus work as in the instrument build.

#include "engine/LinkTestSupport.h"
#include "engine/MidiSetupShared.h"
#include "engine/MidiSetupTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace setuptest;

// The build fails here unless it is the control build, so these tests never run against a panel
// that has the switches and the latency panel.
static_assert (KERVEX_CONTROL_BUILD == 1, "these tests belong to the control build");

namespace
{
// A panel with two input names and two output names, "NONE" first in each list, so a reported port
// index of 0 means "NONE".
struct ControlPanel : PanelWithPorts
{
    ControlPanel() : PanelWithPorts ({ "NONE", "Tetra In" }, { "NONE", "Tetra Out" }) {}
};
} // namespace

TEST (MIDI_SetupControl, ClicksWhereTheInstrumentHasSwitchesOrLatencyDoNothing)
{
    // The last two points are offsets from the latency area's top-left corner, so they follow that
    // area wherever MidiSetupLook places it.
    const auto latency = MidiSetupLook::latencyBounds.getPosition();
    const juce::Point<int> points[] {
        { 65, 224 }, { 200, 228 },                       // clock box and caption
        { 395, 104 }, { 500, 106 },                      // host forwarding
        { 395, 74 }, { 500, 76 },                        // input forwarding
        latency + juce::Point<int> { 246, 37 },          // mode label
        latency + juce::Point<int> { 176, 59 },          // slider
    };

    for (const auto at : points)
    {
        SCOPED_TRACE (at.toString());
        // A fresh panel for each point keeps one click's effects from carrying into the next case.
        ControlPanel p;
        // A menu answer is queued, so a menu opened by mistake would be answered and then recorded
        // in offeredMenus, where the check below would catch it.
        p.prompts.menuChoices.push_back (1);
        EXPECT_TRUE (p.click (at).empty());
        EXPECT_TRUE (p.prompts.offeredMenus.empty());
        EXPECT_EQ (p.panel.command, 0);
    }
}

TEST (MIDI_SetupControl, OkAndThePortMenusReportAsInTheInstrumentBuild)
{
    using namespace MidiSetupCommand;
    ControlPanel p;
    // Menu answers are used in order and are 1-based, while the reported index is 0-based: answer
    // 2 on the input row reports index 1 ("Tetra In") and answer 1 on the output row reports 0
    // ("NONE").
    p.prompts.menuChoices = { 2, 1 };

    EXPECT_EQ (p.click ({ 200, 72 }), (std::vector<Command> { { inputPortChosen, 1 } }));
    EXPECT_EQ (p.click ({ 200, 122 }), (std::vector<Command> { { outputPortChosen, 0 } }));
    EXPECT_EQ (p.click ({ 727, 244 }), (std::vector<Command> { { ok, 0 } }));
}

TEST (MIDI_SetupControl, ShowsTheLinksPortsAndTheSameHint)
{
    // Only an output device is added, so the input list is just "NONE".
    TestPlatform platform;
    platform.midi.addOutputDevice ("Tetra Out");
    auto link = linktest::makeLink (platform);
    link->ports->updateDeviceList (false);
    // Output device 0 is shown as outputIndex 1 because "NONE" takes position 0 in the panel's
    // list.
    link->openPort (false, 0);

    MIDI_Setup panel;
    panel.showLinkState (*link);
    EXPECT_EQ (panel.inputNames, juce::StringArray { "NONE" });
    EXPECT_EQ (panel.outputNames, (juce::StringArray { "NONE", "Tetra Out" }));
    EXPECT_EQ (panel.outputIndex, 1);
    EXPECT_TRUE (panel.outputPortOpen);
    EXPECT_EQ (panel.glbLabel.getName(), "glbLabel");
    // Only the start of the hint is checked; the settings listed after it may vary.
    EXPECT_TRUE (panel.glbLabel.getText().startsWith ("Tetra Global Settings should be set manually as follows:\n\n"));
}

TEST (MIDI_SetupControl, PictureShowsThePortRowsAndNothingWhereTheSwitchesWouldBe)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    TestPlatform platform;
    platform.midi.addInputDevice ("Tetra MIDI In");
    platform.midi.addOutputDevice ("Tetra MIDI Out");
    auto link = linktest::makeLink (platform);
    // true refreshes the input list and false the output list, so both rows get a real port.
    link->ports->updateDeviceList (true);
    link->ports->updateDeviceList (false);
    link->openPort (true, 0);
    link->openPort (false, 0);

    TestWindow window;
    window.setup.showLinkState (*link);
    const auto picture = testpictures::snapshot (window);
    ASSERT_TRUE (testpictures::writeTestPicture (picture, "kervex-midi-setup-control.png").existsAsFile());

    // These are the input-row and output-row areas, just above the click points at y 72 and 122.
    EXPECT_TRUE (hasLightInk (picture, { 64, 64, 100, 16 }));
    EXPECT_TRUE (hasLightInk (picture, { 64, 114, 100, 16 }));

    // Drawn alone, the panel is one plain colour where the switches and the latency panel would be.
    const auto panelAlone = testpictures::snapshot (window.setup);
    for (const auto& area : { MidiSetupLook::clockBounds, MidiSetupLook::hostThruBounds,
                              MidiSetupLook::portThruBounds, MidiSetupLook::latencyBounds })
        EXPECT_TRUE (isPlain (panelAlone, area)) << area.toString();
}

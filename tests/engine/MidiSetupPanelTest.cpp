// The MIDI setup panel of the instrument build: what each click on its areas reports, the port
// menus, and the state it opens with.

#include "engine/LinkTestSupport.h"
#include "engine/MidiSetupShared.h"
#include "engine/MidiSetupTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using setuptest::Command;
using setuptest::clickAt;

namespace
{
// Entry 0 is "NONE" and each device follows it, so a menu item ID is the list position plus one:
// in the first case below, menu answer 3 picks position 2, "Keys In", and the panel reports
// inputPortChosen with 2.
const juce::StringArray inputs { "NONE", "Tetra In", "Keys In" };
const juce::StringArray outputs { "NONE", "Tetra Out" };

/** A panel with two input devices and one output device listed, nothing open. */
struct ListedPanel : setuptest::PanelWithPorts
{
    // PanelWithPorts sets the panel to the editor's narrow size, makes it visible and copies both
    // lists in, so clicks land on laid-out rows without any link or devices.
    ListedPanel() : PanelWithPorts (inputs, outputs) {}
};
} // namespace

// Each case gets a fresh panel, so no switch state or queued menu answer carries from one case to
// the next; the click's reports and the number of menus offered are both checked.
TEST (MIDI_Setup, ClicksOnItsAreasSendTheirCommandsAndValues)
{
    using namespace MidiSetupCommand;

    struct Case
    {
        const char* what;
        juce::Point<int> at;
        int menuChoice;                       ///< the scripted menu answer; 0 dismisses
        // Cases that miss both rows still queue an answer, so a menu opened by mistake would be
        // answered and show up here and in the reports.
        bool menuOffered;
        // Commands in the order the recorder delivered them; empty means the click reported
        // nothing.
        std::vector<Command> sent;
    };

    // The input row covers x 61 to 349 and y 61 to 83 (the rectangle 61, 61, 289, 23), and the
    // output row is the same 50 pixels lower; the corner cases sit on the last pixel inside, and
    // the "just below" and "left of" cases sit one pixel outside, e.g. y 84 = 61 + 23.
    const Case cases[] {
        { "input row, third entry", { 200, 72 }, 3, true, { { inputPortChosen, 2 } } },
        { "input row top left corner, NONE", { 61, 61 }, 1, true, { { inputPortChosen, 0 } } },
        { "input row bottom right corner", { 349, 83 }, 2, true, { { inputPortChosen, 1 } } },
        { "input menu dismissed", { 200, 72 }, 0, true, {} },
        { "output row, second entry", { 200, 122 }, 2, true, { { outputPortChosen, 1 } } },
        { "output row, NONE", { 61, 111 }, 1, true, { { outputPortChosen, 0 } } },
        { "output row bottom right corner", { 349, 133 }, 2, true, { { outputPortChosen, 1 } } },
        { "left of the rows", { 60, 72 }, 2, false, {} },
        { "right of the rows", { 350, 122 }, 2, false, {} },
        { "just below the input row", { 200, 84 }, 2, false, {} },
        { "just above the output row", { 200, 110 }, 2, false, {} },
        { "status line", { 100, 37 }, 2, false, {} },
        { "settings hint", { 100, 400 }, 2, false, {} },
        { "empty frame", { 600, 160 }, 2, false, {} },
        { "clock box", { 65, 224 }, 0, false, { { clockToggled, 1 } } },
        { "clock caption", { 200, 228 }, 0, false, { { clockToggled, 1 } } },
        { "host thru box", { 395, 104 }, 0, false, { { hostThruToggled, 1 } } },
        { "port thru caption", { 500, 76 }, 0, false, { { portThruToggled, 1 } } },
        { "OK leaves the value", { 727, 244 }, 0, false, { { ok, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ListedPanel p;
        // The answer is queued before the click because the menu is answered only after clickAt
        // returns, inside click().
        p.prompts.menuChoices.push_back (c.menuChoice);

        EXPECT_EQ (p.click (c.at), c.sent);
        EXPECT_EQ (p.prompts.offeredMenus.size(), c.menuOffered ? 1u : 0u);
    }
}

// Choosing the last item, whose ID equals the list size, must set the row's index to the last
// position, e.g. answer 2 for the outputs gives outputIndex 1.
TEST (MIDI_Setup, PortMenusOfferEveryNameByPositionAndTheRowShowsTheChoice)
{
    struct Case
    {
        juce::Point<int> at;
        juce::StringArray names;
        // Pointer to the panel field that this row updates, so one loop body checks both rows.
        int MIDI_Setup::*shown;
    };

    for (const auto& c : { Case { { 200, 72 }, inputs, &MIDI_Setup::inputIndex },
                           Case { { 200, 122 }, outputs, &MIDI_Setup::outputIndex } })
    {
        ListedPanel p;
        p.prompts.menuChoices.push_back (c.names.size());
        p.click (c.at);

        ASSERT_EQ (p.prompts.offeredMenus.size(), 1u);
        const auto& items = p.prompts.offeredMenus[0].items;
        ASSERT_EQ ((int) items.size(), c.names.size());

        for (int i = 0; i < c.names.size(); ++i)
        {
            EXPECT_EQ (items[(size_t) i].itemId, i + 1);
            EXPECT_EQ (items[(size_t) i].text, c.names[i]);
            EXPECT_TRUE (items[(size_t) i].isEnabled);
            EXPECT_FALSE (items[(size_t) i].isTicked);
        }

        // The row's index is zero-based while the menu IDs start at 1, hence size minus one.
        EXPECT_EQ (p.panel.*c.shown, c.names.size() - 1);
    }
}

TEST (MIDI_Setup, PortMenusOpenBelowTheirRowSoAPressLetGoInPlaceChoosesNothing)
{
    struct Case { juce::Point<int> at; juce::Rectangle<int> row; };
    for (const auto& c : { Case { { 200, 72 }, { 61, 61, 289, 23 } }, Case { { 300, 130 }, { 61, 111, 289, 23 } } })
    {
        ListedPanel p;
        // Moving the panel to 40, 30 makes local and screen coordinates differ, so an area left in
        // panel coordinates would fail the next check: the input row becomes 101, 91, 289, 23 on
        // screen.
        p.panel.setTopLeftPosition (40, 30);
        p.click (c.at);

        ASSERT_EQ (p.prompts.offeredMenus.size(), 1u);
        const auto& menu = p.prompts.offeredMenus[0];
        EXPECT_EQ (menu.targetComponent, &p.panel);
        // The menu opens beside this area, which holds the pressed point: never under it.
        EXPECT_EQ (menu.targetScreenArea, p.panel.localAreaToGlobal (c.row));
        // The pressed point lies inside the menu's target area, so the menu appears beside it
        // rather than beneath the pointer.
        EXPECT_TRUE (menu.targetScreenArea.contains (p.panel.localPointToGlobal (c.at)));
    }
}

TEST (MIDI_Setup, ADismissedMenuKeepsTheRowAndTheLastCommand)
{
    ListedPanel p;
    // The first click takes answer 2 (output position 1); the second click gets 0, a dismissed
    // menu.
    p.prompts.menuChoices = { 2, 0 };
    EXPECT_EQ (p.click ({ 200, 122 }), (std::vector<Command> { { MidiSetupCommand::outputPortChosen, 1 } }));

    // A dismissed menu reports nothing and leaves the index, command and value from the earlier
    // choice.
    EXPECT_TRUE (p.click ({ 200, 122 }).empty());
    EXPECT_EQ (p.panel.outputIndex, 1);
    EXPECT_EQ (p.panel.command, MidiSetupCommand::outputPortChosen);
    EXPECT_EQ (p.panel.commandValue, 1);
}

TEST (MIDI_Setup, SwitchesReportEachNewStateAndOkKeepsTheLastValue)
{
    using namespace MidiSetupCommand;
    ListedPanel p;

    struct Case { juce::Point<int> at; int code; };
    // The input-forwarding switch is hit on its box at x 395 here, while the first test hits its
    // caption at x 500; both toggle it.
    for (const auto& c : { Case { { 65, 224 }, clockToggled }, Case { { 395, 104 }, hostThruToggled },
                           Case { { 395, 74 }, portThruToggled } })
    {
        // Every switch starts off in a fresh panel, so the first click reports 1 and the second
        // reports 0, leaving all three off again.
        EXPECT_EQ (p.click (c.at), (std::vector<Command> { { c.code, 1 } }));
        EXPECT_EQ (p.click (c.at), (std::vector<Command> { { c.code, 0 } }));
    }

    p.click ({ 65, 224 });
    // OK reports its code with the value left by the last report, 1 from the clock click just
    // before; in the first test nothing came before it and the value is 0.
    EXPECT_EQ (p.click ({ 727, 244 }), (std::vector<Command> { { ok, 1 } }));
}

TEST (MIDI_Setup, SwitchesOpenAsTheLinkHasThem)
{
    // A fresh instance forwards host MIDI whatever is stored, so that box opens ticked.
    struct Case
    {
        const char* what;
        bool clock, hostThru;
        juce::uint8 portThruByte;
    };

    for (const auto& c : { Case { "fresh link", false, true, 0 },
                           Case { "clock on", true, true, 0 },
                           Case { "host forwarding switched off", false, false, 0 },
                           Case { "input forwarding stored on", false, true, 1 } })
    {
        SCOPED_TRACE (c.what);
        TestPlatform platform;
        auto link = linktest::makeLink (platform);
        // A newly made link already forwards host MIDI; this is checked before the case overwrites
        // it.
        ASSERT_TRUE (link->hostToPortThru);

        link->clockEnabled = c.clock;
        link->hostToPortThru = c.hostThru;
        // Only a stored byte of exactly 1 ticks the input-forwarding box, as the check below
        // expects.
        link->settingsBlock.setByte (PluginSettingsBlock::portToHostThruByte, c.portThruByte);

        ListedPanel p;
        p.panel.showLinkState (*link);
        EXPECT_EQ (p.panel.clockCheck.ticked, c.clock);
        EXPECT_EQ (p.panel.hostThruCheck.ticked, c.hostThru);
        EXPECT_EQ (p.panel.portThruCheck.ticked, c.portThruByte == 1);

        // The first click reports the other state.
        EXPECT_EQ (p.click ({ 395, 104 }),
                   (std::vector<Command> { { MidiSetupCommand::hostThruToggled, c.hostThru ? 0 : 1 } }));
    }
}

TEST (MIDI_Setup, ShowsThePortHoldersDevicesAndOpenPorts)
{
    TestPlatform platform;
    platform.midi.addInputDevice ("Tetra In");
    platform.midi.addInputDevice ("Keys In");
    platform.midi.addOutputDevice ("Tetra Out");
    auto link = linktest::makeLink (platform);
    // Both device lists are read from the platform, inputs with true and outputs with false,
    // before a port is opened.
    link->ports->updateDeviceList (true);
    link->ports->updateDeviceList (false);
    // Opens the second input device, "Keys In"; because "NONE" comes first on the panel, the panel
    // shows it at index 2.
    link->openPort (true, 1);
    ASSERT_TRUE (link->ports->inputOpen);

    MIDI_Setup panel;
    panel.showLinkState (*link);
    EXPECT_EQ (panel.inputNames, inputs);
    EXPECT_EQ (panel.outputNames, outputs);
    EXPECT_EQ (panel.inputIndex, 2);
    // No output is open, so the output row shows entry 0, "NONE".
    EXPECT_EQ (panel.outputIndex, 0);
    EXPECT_TRUE (panel.inputPortOpen);
    EXPECT_FALSE (panel.outputPortOpen);
}

TEST (MIDI_Setup, WithoutDevicesBothRowsShowNoneAndOfferNoMenu)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);

    ListedPanel p;
    p.panel.showLinkState (*link);
    EXPECT_EQ (p.panel.inputNames, juce::StringArray { "NONE" });
    EXPECT_EQ (p.panel.outputNames, juce::StringArray { "NONE" });
    EXPECT_EQ (p.panel.inputIndex, 0);
    EXPECT_EQ (p.panel.outputIndex, 0);

    // Answers are queued so that a menu opened by mistake would still be answered; a list holding
    // only "NONE" must offer no menu at all.
    p.prompts.menuChoices = { 1, 1 };
    EXPECT_TRUE (p.click ({ 200, 72 }).empty());
    EXPECT_TRUE (p.click ({ 200, 122 }).empty());
    EXPECT_TRUE (p.prompts.offeredMenus.empty());
}

TEST (MIDI_Setup, HoldsTheHintOkAndStatusAsGiven)
{
    MIDI_Setup panel;
    EXPECT_EQ (panel.glbLabel.getName(), "glbLabel");
    EXPECT_EQ (panel.glbLabel.getText(),
               "Tetra Global Settings should be set manually as follows:\n\nMIDI Channel = ALL\nMIDI Param Send = NRPN\n"
               "MIDI Param Receive = NRPN\nMIDI Controller Enable = ON\nMIDI SysEx Enable = ON\nMIDI OUT Select = OUT\n");
    EXPECT_EQ (panel.okButton.text, "OK");
    EXPECT_EQ (panel.okButton.id, 1111);
    EXPECT_EQ (panel.okButton.style, ButtonStyle::dialogButton);
    EXPECT_EQ (panel.statusLabel.text, "------");
    EXPECT_EQ (panel.clockCheck.caption, "Clock ON/OFF");
    EXPECT_EQ (panel.hostThruCheck.caption, "THRU: Host -> MIDI Out Port");
    EXPECT_EQ (panel.portThruCheck.caption, "THRU: MIDI In Port -> Host");
    EXPECT_FALSE (panel.clockCheck.captionInside);
    // The latency panel sits at 373, 184 inside the setup panel; the last test adds this offset to
    // reach its areas.
    EXPECT_EQ (panel.syncPanel.getBounds(), juce::Rectangle<int> (373, 184, 300, 80));
}

TEST (MIDI_Setup, LatencyPanelAreasReachTheLatencyPanel)
{
    ListedPanel p;
    auto& sync = p.panel.syncPanel;
    sync.showLatencyState (true, LatencyMode::presetMedium, 1, { 0, 0, 0, 0, 0, 0, 40 }, "48000 Hz");
    // Records the latency panel's delayMode each time that panel sends a change message.
    ChangeRecorder<int> modes (sync, [&] { return sync.delayMode; });

    // The mode label sits at (216, 30) in the latency panel.
    p.prompts.menuChoices.push_back (LatencyMode::user);
    // Picking USER from the latency panel's menu reports nothing through the setup panel's own
    // listener, while the latency panel itself reports the new mode.
    EXPECT_TRUE (p.click ({ 373 + 246, 184 + 37 }).empty());
    EXPECT_EQ (modes.deliver(), std::vector<int> { LatencyMode::user });

    // The slider sits at (76, 50); x 100 in the slider is 500 ms.
    p.click ({ 373 + 76 + 100, 184 + 59 });
    EXPECT_EQ (modes.deliver(), std::vector<int> { LatencyMode::user });
    // The stored delay goes to the USER slot because the panel is in USER mode after the menu
    // choice above.
    EXPECT_EQ (sync.delays[LatencySlots::user], 500);
    EXPECT_TRUE (p.recorder.deliver().empty());
}

// The MIDI setup window as a musician uses it: real X clicks on its port rows, menus, switches,
// latency slider and OK, then what the MIDI link holds, what the settings files say and what
// reaches the Tetra, before and after the instance is closed and opened again.

#include "WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace
{
// The window's painted port rows (window pixels): a click in a row opens its port menu.
const juce::Point<int> inputRow { 200, 72 };
const juce::Point<int> outputRow { 200, 122 };
// The delay slider's bar starts 18 pixels in and shows 1000 ms over 164 pixels: a drag that ends
// 60 pixels in sets trunc ((60 - 18) / 0.164) = 256 ms.
constexpr int sliderTargetX = 60;
constexpr int sliderTargetMs = 256;
// Settings file bytes: the switches, then the latency of sample-rate class 0 (44100 Hz).
constexpr int hostThruByte = 4, clockByte = 7, portThruByte = 10;
constexpr int latencyMarkPosition = 68, firstDelayPosition = 172, latencyModePosition = 196;

const juce::String noteOn = "903c64";
const juce::String globalRequest = "f001260ef7";
const juce::String online = "DSI:  TETRA ON-LINE";

class MidiSetupPaths : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (s.isReady()) << s.failure;
        ASSERT_TRUE (s.waitUntil ([&] { return s.ask ("settle").isEmpty(); }));
        ASSERT_TRUE (s.waitFor ("online", online));
        s.ask ("clear");
    }

    juce::File settingsFolder() { return juce::File (s.ask ("settings-folder")).getChildFile ("Tralvendir"); }

    juce::MemoryBlock settingsFile()
    {
        juce::MemoryBlock block;
        settingsFolder().getChildFile ("T4_plugsts.dat").loadFileAsData (block);
        return block;
    }

    static int byteAt (const juce::MemoryBlock& block, int n) { return n < (int) block.getSize() ? (int) (juce::uint8) block[(size_t) n] : -1; }

    static int bigEndianAt (const juce::MemoryBlock& block, int n)
    {
        return (byteAt (block, n) << 24) | (byteAt (block, n + 1) << 16) | (byteAt (block, n + 2) << 8) | byteAt (block, n + 3);
    }

    /** Chooses an entry from a port row's menu as a hand does that opens it with a press: the
        row opens its menu on the press, the pointer moves onto the entry with the button held,
        and the release chooses the entry the menu highlights. The release comes only once the
        menu is past its first quarter second (it takes no choice before) and highlights the
        entry, so what it chooses does not depend on how fast the machine is. */
    void choosePort (bool input, const juce::String& entry, int position)
    {
        const auto window = s.waitForPlace ("midi-setup");
        ASSERT_FALSE (window.isEmpty());
        const int shown = s.get ("menus-shown").getIntValue();
        ASSERT_TRUE (s.pressAndHold (window.getTopLeft() + (input ? inputRow : outputRow)));
        ASSERT_TRUE (s.waitUntil ([&] { return s.get ("menus-shown").getIntValue() > shown; }));
        const auto item = s.waitForPlace ("item " + entry);
        ASSERT_FALSE (item.isEmpty()) << entry;
        ASSERT_TRUE (s.waitUntil ([&] { return s.get ("menu-age").getIntValue() > 300; }));
        ASSERT_TRUE (s.pointAt (item.getCentre()));
        ASSERT_TRUE (s.waitFor ("item-highlighted " + entry, "1"));
        ASSERT_TRUE (s.release());
        ASSERT_TRUE (s.waitFor ("menu-age", "-1"));
        const auto shownRow = juce::StringArray::fromTokens (s.get ("midi-setup"), " ", "");
        EXPECT_EQ (shownRow[input ? 1 : 4].getIntValue(), position) << entry;
    }

    /** Clicks the box of a check box (its left end; the caption beside it is the window's). */
    void tick (const juce::String& which)
    {
        const auto box = s.waitForPlace ("midi-check " + which);
        ASSERT_FALSE (box.isEmpty());
        s.clickAt ({ box.getX() + 12, box.getY() + 8 });
    }

    /** What "host-blocks" answers, as messages with their delays. */
    static std::vector<std::pair<juce::String, int>> reached (const juce::String& answer)
    {
        std::vector<std::pair<juce::String, int>> messages;
        for (auto& item : juce::StringArray::fromTokens (answer, " ", ""))
            messages.emplace_back (item.upToFirstOccurrenceOf ("@", false, false), item.fromFirstOccurrenceOf ("@", false, false).getIntValue());
        return messages;
    }

    static bool contains (const std::vector<std::pair<juce::String, int>>& messages, const juce::String& hex)
    {
        return std::any_of (messages.begin(), messages.end(), [&] (const auto& m) { return m.first == hex; });
    }

    WindowSession s { 975, 596 };
};

TEST_F (MidiSetupPaths, PortsSwitchesAndLatencyTakeEffectAndOutliveAReopening)
{
    // Opened with the MIDI button, the window shows the Tetra on both rows with their lamps lit,
    // forwarding from the host on (as at every start) and the clock off.
    s.click ("title MIDI");
    ASSERT_FALSE (s.waitForPlace ("midi-setup").isEmpty());
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 1 1 out 1 1 clock 0 host-thru 1 port-thru 0 delay 0 status " + online));
    s.screenshot ("midi-setup-opened");

    // Output "NONE": the output closes and nothing reaches the Tetra, not even the window's own
    // global request, nor the host track's notes.
    s.ask ("clear");
    choosePort (false, "NONE", 0);
    ASSERT_TRUE (s.waitFor ("midi-link", "in Tetra 1 out NONE 0 clock 0 host-thru 1 port-thru 0 mode 0 delays 0,0,0,0,0,0,0"));
    EXPECT_EQ (s.get ("tetra-ports"), "in open out closed");
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 1 1 out 0 0 clock 0 host-thru 1 port-thru 0 delay 0 status OFF-LINE"));
    EXPECT_EQ (s.ask ("host-blocks 2"), "");
    EXPECT_EQ (s.get ("tetra-received"), "");
    s.screenshot ("midi-setup-output-none");

    // The Tetra again: the request reaches it, its answer comes back, and notes flow again.
    choosePort (false, "Tetra", 1);
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 1 1 out 1 1 clock 0 host-thru 1 port-thru 0 delay 0 status " + online));
    EXPECT_TRUE (s.get ("tetra-received").contains (globalRequest));
    EXPECT_TRUE (contains (reached (s.ask ("host-blocks 1")), noteOn));

    // Input "NONE": the request still goes out, but the Tetra's answer no longer comes in.
    choosePort (true, "NONE", 0);
    EXPECT_TRUE (s.waitFor ("tetra-ports", "in closed out open"));
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 0 0 out 1 1 clock 0 host-thru 1 port-thru 0 delay 0 status OFF-LINE"));
    EXPECT_TRUE (s.waitUntil ([&] { return s.ask ("settle").isEmpty(); }));
    EXPECT_EQ (s.get ("online"), "OFF-LINE");
    s.screenshot ("midi-setup-input-none");

    choosePort (true, "Tetra", 1);
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 1 1 out 1 1 clock 0 host-thru 1 port-thru 0 delay 0 status " + online));
    EXPECT_EQ (s.get ("tetra-ports"), "in open out open");

    // The clock and the input-to-host forwarding switched on: each click is stored at once.
    tick ("clock");
    EXPECT_TRUE (s.waitFor ("midi-link", "in Tetra 1 out Tetra 1 clock 1 host-thru 1 port-thru 0 mode 0 delays 0,0,0,0,0,0,0"));
    tick ("port-thru");
    EXPECT_TRUE (s.waitFor ("midi-link", "in Tetra 1 out Tetra 1 clock 1 host-thru 1 port-thru 1 mode 0 delays 0,0,0,0,0,0,0"));
    EXPECT_TRUE (s.waitUntil ([&] { const auto f = settingsFile(); return byteAt (f, clockByte) == 1 && byteAt (f, portThruByte) == 1; }));
    EXPECT_EQ (byteAt (settingsFile(), hostThruByte), 0) << "forwarding from the host is on at every start, stored or not";

    // The latency: the slider dragged from its middle to 60 pixels in.
    const auto slider = s.waitForPlace ("latency-slider");
    ASSERT_FALSE (slider.isEmpty());
    ASSERT_TRUE (s.drag ("latency-slider", sliderTargetX - slider.getWidth() / 2, 0));
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 1 1 out 1 1 clock 1 host-thru 1 port-thru 1 delay " + juce::String (sliderTargetMs)
                                              + " status " + online));
    EXPECT_TRUE (s.waitFor ("midi-link", "in Tetra 1 out Tetra 1 clock 1 host-thru 1 port-thru 1 mode 0 delays "
                                             + juce::String (sliderTargetMs) + ",0,0,0,0,0,0"));
    s.screenshot ("midi-setup-switched");

    // The host's notes now leave that much later.
    {
        const auto messages = reached (s.ask ("host-blocks 1"));
        ASSERT_TRUE (contains (messages, noteOn));
        for (auto& [hex, ms] : messages)
        {
            if (hex == noteOn)
            {
                EXPECT_GE (ms, sliderTargetMs);
                EXPECT_LT (ms, sliderTargetMs + 100);
            }
        }
    }

    // OK closes the window and stores the settings with the latency, and the ports by name.
    s.click ("midi-ok");
    EXPECT_TRUE (s.waitFor ("midi-setup", "closed"));
    {
        const auto f = settingsFile();
        EXPECT_EQ (bigEndianAt (f, latencyMarkPosition), 333);
        EXPECT_EQ (bigEndianAt (f, firstDelayPosition), sliderTargetMs);
        EXPECT_EQ (bigEndianAt (f, latencyModePosition), 0);
    }
    const auto portFile = settingsFolder().getChildFile ("t4plports.dat");
    ASSERT_TRUE (portFile.existsAsFile());
    juce::MemoryBlock ports;
    portFile.loadFileAsData (ports);
    const auto portText = juce::String::fromUTF8 (static_cast<const char*> (ports.getData()), (int) ports.getSize());
    EXPECT_GT (portText.lastIndexOf ("Tetra"), portText.indexOf ("Tetra")) << "both names: " << portText;
    s.screenshot ("midi-setup-closed");

    // Closed and opened again, as a host reloads the plug-in: the ports open by their names, the
    // switches and the latency are as left, and the track's notes and the clock reach the Tetra
    // with the delay.
    s.ask ("reopen");
    s.click ("about");
    ASSERT_TRUE (s.waitFor ("about", "closed"));
    EXPECT_TRUE (s.waitFor ("midi-link", "in Tetra 1 out Tetra 1 clock 1 host-thru 1 port-thru 1 mode 0 delays "
                                             + juce::String (sliderTargetMs) + ",0,0,0,0,0,0"));
    EXPECT_EQ (s.get ("tetra-ports"), "in open out open");
    EXPECT_TRUE (s.waitFor ("online", online));
    {
        const auto messages = reached (s.ask ("host-blocks 3"));
        EXPECT_TRUE (contains (messages, noteOn));
        EXPECT_TRUE (contains (messages, "f8")) << "the clock ticks";
        for (auto& [hex, ms] : messages)
        {
            EXPECT_GE (ms, sliderTargetMs) << hex;
        }
    }

    // The window opens again on the same choices.
    s.click ("title MIDI");
    EXPECT_TRUE (s.waitFor ("midi-setup", "in 1 1 out 1 1 clock 1 host-thru 1 port-thru 1 delay " + juce::String (sliderTargetMs)
                                              + " status " + online));
    s.screenshot ("midi-setup-reopened");

    // The MIDI button, seen through the window's dimmed layer, closes it again.
    s.click ("title MIDI");
    EXPECT_TRUE (s.waitFor ("midi-setup", "closed"));
}
} // namespace

namespace
{
/** The windows over the editor that the main views' pictures leave out: the MIDI setup window and
    the library manager window with its two pages, opened and closed with clicks at each size. */
class SetupAndLibraryViews : public testing::TestWithParam<WindowSize>
{
protected:
    WindowSession s { GetParam().width, GetParam().height };

    juce::String name (const juce::String& view) const { return "view-" + juce::String (GetParam().width) + "-" + view; }

    void libraryPicture (const juce::String& view) { s.screenshotLibrary (name (view)); }
};

TEST_P (SetupAndLibraryViews, OpenAndCloseWithClicks)
{
    ASSERT_TRUE (s.isReady()) << s.failure;
    // A factory sound behind the window, as in the main views' pictures.
    ASSERT_TRUE (s.pickFromBankA (WindowSession::guideProgram));

    s.click ("title MIDI");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("midi-setup").endsWith (online); }));
    s.screenshot (name ("midi-setup"));
    s.click ("midi-ok");
    ASSERT_TRUE (s.waitFor ("midi-setup", "closed"));

    s.click ("menu-button");
    ASSERT_FALSE (s.waitForPlace ("library-window").isEmpty());
    ASSERT_TRUE (s.waitFor ("library-page", "PRESET BANK"));
    libraryPicture ("library-preset-bank");

    s.click ("libbut LIBRARY");
    ASSERT_TRUE (s.waitFor ("library-page", "LIBRARY"));
    libraryPicture ("library-page");

    s.click ("libbut DONE");
    EXPECT_TRUE (s.waitFor ("library-page", "closed"));
}

INSTANTIATE_TEST_SUITE_P (Sizes, SetupAndLibraryViews, testing::Values (WindowSize { 975, 596 }, WindowSize { 1148, 702 }),
                          [] (const auto& info) { return "Width" + std::to_string (info.param.width); });
} // namespace

// The latency panel: the state it shows, the mode menu, and the delays it keeps.

#include "engine/LinkTestSupport.h"
#include "engine/MIDI_Sync.h"
#include "engine/MidiSetupShared.h"
#include "engine/MidiSetupTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using setuptest::clickAt;

namespace
{
/** What the listener reads after a change message. */
struct Reported
{
    int mode;
    juce::Array<int> delays;

    // gtest compares vectors of reports element by element with this.
    bool operator== (const Reported& other) const { return mode == other.mode && delays == other.delays; }
};

// Lets gtest print a report that fails to match, e.g. "mode 401, delays 5 10 20 250 40 50 120".
std::ostream& operator<< (std::ostream& out, const Reported& r)
{
    out << "mode " << r.mode << ", delays";
    for (auto d : r.delays)
        out << ' ' << d;
    return out;
}

// Seven delays with a distinct value in each slot, so the test can tell which slot is shown or
// written: rate class 3 shows 250, and slot 6, used in the mode cases, shows 120.
const juce::Array<int> sevenDelays { 5, 10, 20, 250, 40, 50, 120 };

struct SyncPanel
{
    // clickAt relies on getComponentAt, which finds nothing in a hidden panel, so the panel is
    // made visible first.
    SyncPanel() { panel.setVisible (true); }

    std::vector<Reported> click (juce::Point<int> at)
    {
        clickAt (panel, at);
        prompts.answerPrompts();
        return recorder.deliver();
    }

    /** Drags the slider's bar to x (slider pixels). */
    std::vector<Reported> dragSliderTo (int x)
    {
        panel.delaySlider.pressAt (x);
        panel.delaySlider.dragTo (x);
        panel.delaySlider.releaseAt();
        // The slider's change message is dispatched here, as clickAt does for the widgets it
        // presses, so the panel's resulting message is waiting for the recorder.
        panel.delaySlider.dispatchPendingMessages();
        return recorder.deliver();
    }

    ScriptedPrompts prompts;
    Prompts::ScopedOverride useScript { prompts };
    MIDI_Sync panel;
    // Each change message records the mode and the delay list as they stand at that moment.
    ChangeRecorder<Reported> recorder { panel, [this] { return Reported { panel.delayMode, panel.delays }; } };
};

// Places in the panel: the mode label, the rate label, the "Delay:" caption left of the slider.
const juce::Point<int> modeLabelPoint { 246, 37 };
const juce::Point<int> rateLabelPoint { 106, 37 };
const juce::Point<int> delayCaptionPoint { 40, 60 };
} // namespace

TEST (MIDI_Sync, ShowsTheLatencyStateItIsGiven)
{
    using namespace LatencyMode;

    struct Case
    {
        const char* what;
        // False means one delay per rate class (slot equals the rate class, no label, slider
        // always shown); true means slot 6 with a mode label, and the slider shown only for USER.
        bool usesModes;
        int mode, rateClass;
        juce::Array<int> delays;
        int slot;
        bool labelShown;
        const char* labelText;
        bool sliderShown;
        float sliderValue;
    };

    // Out-of-range values reach the slider clamped while the list is kept unchanged: class 9 past
    // seven delays shows 0, -5 shows 0, 5000 shows 1000, and an unknown mode 77 shows an empty
    // label and no slider.
    const Case cases[] {
        { "per-class delay", false, 0, 3, sevenDelays, 3, false, "", true, 250.0f },
        { "first class", false, 0, 0, sevenDelays, 0, false, "", true, 5.0f },
        { "class without a slot", false, 0, 9, sevenDelays, 9, false, "", true, 0.0f },
        { "negative delay", false, 0, 1, { 0, -5 }, 1, false, "", true, 0.0f },
        { "delay above the maximum", false, 0, 0, { 5000 }, 0, false, "", true, 1000.0f },
        { "USER", true, user, 2, sevenDelays, 6, true, "USER", true, 120.0f },
        { "SMALL", true, presetSmall, 2, sevenDelays, 6, true, "SMALL", false, 120.0f },
        { "MEDIUM", true, presetMedium, 0, sevenDelays, 6, true, "MEDIUM", false, 120.0f },
        { "LARGE", true, presetLarge, 5, sevenDelays, 6, true, "LARGE", false, 120.0f },
        { "unknown mode", true, 77, 1, sevenDelays, 6, true, "", false, 120.0f },
        { "USER without its slot", true, user, 1, { 1, 2, 3 }, 6, true, "USER", true, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MIDI_Sync panel;
        panel.showLatencyState (c.usesModes, c.mode, c.rateClass, c.delays, "96000 Hz");

        EXPECT_EQ (panel.hostUsesDelayMode, c.usesModes);
        EXPECT_EQ (panel.delayMode, c.mode);
        EXPECT_EQ (panel.sampleRateCode, c.slot);
        // The delay list is stored exactly as given, neither padded nor clamped.
        EXPECT_EQ (panel.delays, c.delays);
        EXPECT_EQ (panel.rateLabel.text, "96000 Hz");
        EXPECT_EQ (panel.presetLabel.isVisible(), c.labelShown);
        if (c.labelShown)
        {
            EXPECT_EQ (panel.presetLabel.text, c.labelText);
        }
        EXPECT_EQ (panel.delaySlider.isVisible(), c.sliderShown);
        EXPECT_EQ (panel.delayCaption.isVisible(), c.sliderShown);
        // The slider's value is set even when the slider is hidden.
        EXPECT_EQ (panel.delaySlider.value, c.sliderValue);
    }
}

TEST (MIDI_Sync, CopiesTheLinksLatencyState)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    link->sampleRateCode = 3;
    link->sampleRateDelays = sevenDelays;
    link->delayMode = LatencyMode::presetLarge;
    link->hostUsesDelayMode = false;

    MIDI_Sync panel;
    panel.showLatencyState (*link, "96000 Hz");
    EXPECT_FALSE (panel.hostUsesDelayMode);
    EXPECT_EQ (panel.delayMode, LatencyMode::presetLarge);
    EXPECT_EQ (panel.sampleRateCode, 3);
    EXPECT_EQ (panel.delays, sevenDelays);
    // The link is not in mode use, so rate class 3 picks sevenDelays[3], 250.
    EXPECT_EQ (panel.delaySlider.value, 250.0f);
}

TEST (MIDI_Sync, TheModeMenuOffersTheFourModes)
{
    SyncPanel p;
    p.panel.showLatencyState (true, LatencyMode::presetMedium, 1, sevenDelays, {});
    p.click (modeLabelPoint);

    ASSERT_EQ (p.prompts.offeredMenus.size(), 1u);
    const auto& items = p.prompts.offeredMenus[0].items;
    ASSERT_EQ (items.size(), 4u);

    // The item IDs are the LatencyMode values themselves, which later tests queue directly as menu
    // answers.
    const std::pair<int, const char*> expected[] { { 400, "USER" }, { 401, "SMALL" }, { 402, "MEDIUM" }, { 403, "LARGE" } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (items[i].itemId, expected[i].first);
        EXPECT_EQ (items[i].text, expected[i].second);
        EXPECT_TRUE (items[i].isEnabled);
        // The current mode, MEDIUM, gets no tick either.
        EXPECT_FALSE (items[i].isTicked);
    }
}

TEST (MIDI_Sync, ChoosingAPresetHidesTheSliderAndReportsTheMode)
{
    struct Case { int mode; const char* text; };

    for (const auto& c : { Case { 401, "SMALL" }, Case { 402, "MEDIUM" }, Case { 403, "LARGE" } })
    {
        SyncPanel p;
        p.panel.showLatencyState (true, LatencyMode::user, 1, sevenDelays, {});
        p.prompts.menuChoices.push_back (c.mode);

        // A preset choice reports once, with the new mode and the delays untouched.
        EXPECT_EQ (p.click (modeLabelPoint), (std::vector<Reported> { { c.mode, sevenDelays } }));
        EXPECT_EQ (p.panel.presetLabel.text, c.text);
        EXPECT_FALSE (p.panel.delaySlider.isVisible());
        EXPECT_FALSE (p.panel.delayCaption.isVisible());
    }
}

TEST (MIDI_Sync, ChoosingUserStoresNoDelayAndTheSliderShowsIt)
{
    SyncPanel p;
    p.panel.showLatencyState (true, LatencyMode::presetMedium, 1, sevenDelays, {});
    ASSERT_EQ (p.panel.delaySlider.value, 120.0f);

    p.prompts.menuChoices.push_back (LatencyMode::user);
    auto expected = sevenDelays;
    // Choosing USER clears the USER slot, 120 here, to 0 instead of keeping the old value.
    expected.set (LatencySlots::user, 0);
    EXPECT_EQ (p.click (modeLabelPoint), (std::vector<Reported> { { LatencyMode::user, expected } }));
    EXPECT_EQ (p.panel.presetLabel.text, "USER");
    EXPECT_TRUE (p.panel.delaySlider.isVisible());
    EXPECT_TRUE (p.panel.delayCaption.isVisible());
    EXPECT_EQ (p.panel.delaySlider.value, 0.0f);

    // The next move writes the slider's value.
    expected.set (LatencySlots::user, 500);
    // A press at slider x 100 gives 500 ms, written into the cleared slot.
    EXPECT_EQ (p.dragSliderTo (100), (std::vector<Reported> { { LatencyMode::user, expected } }));
}

TEST (MIDI_Sync, ADismissedModeMenuChangesNothing)
{
    SyncPanel p;
    p.panel.showLatencyState (true, LatencyMode::presetSmall, 1, sevenDelays, {});
    // With no answer queued, the menu opens once and is dismissed, so mode, delays and label stay
    // as they were.
    EXPECT_TRUE (p.click (modeLabelPoint).empty());
    EXPECT_EQ (p.prompts.offeredMenus.size(), 1u);
    EXPECT_EQ (p.panel.delayMode, LatencyMode::presetSmall);
    EXPECT_EQ (p.panel.delays, sevenDelays);
    EXPECT_EQ (p.panel.presetLabel.text, "SMALL");
}

TEST (MIDI_Sync, SliderMovesStoreTheDelayOfTheEditedSlot)
{
    struct Case
    {
        const char* what;
        bool usesModes;
        int mode, rateClass;
        int slot, reportedMode;
    };

    // Without modes the written slot is the rate class and the reported mode stays 0; with modes
    // the slot is USER, and a slider move in a preset mode switches the mode to USER.
    for (const auto& c : { Case { "per-class delay", false, 0, 2, 2, 0 },
                           Case { "USER delay", true, LatencyMode::user, 2, LatencySlots::user, LatencyMode::user },
                           Case { "a preset turns to USER", true, LatencyMode::presetLarge, 2, LatencySlots::user, LatencyMode::user } })
    {
        SCOPED_TRACE (c.what);
        SyncPanel p;
        p.panel.showLatencyState (c.usesModes, c.mode, c.rateClass, sevenDelays, {});

        auto expected = sevenDelays;
        expected.set (c.slot, 500);
        EXPECT_EQ (p.dragSliderTo (100), (std::vector<Reported> { { c.reportedMode, expected } }));

        // A held right arrow steps by one at each tick.
        p.panel.delaySlider.pressAt (190);
        p.panel.delaySlider.timerCallback();
        p.panel.delaySlider.timerCallback();
        p.panel.delaySlider.releaseAt();
        p.panel.delaySlider.dispatchPendingMessages();
        expected.set (c.slot, 502);
        // Only the last report is compared, so how many reports the hold produces is not fixed
        // here; two ticks take 500 to 502.
        EXPECT_EQ (p.recorder.deliver().back(), (Reported { c.reportedMode, expected }));
    }
}

TEST (MIDI_Sync, AShortDelayListGrowsSoEachDelayKeepsItsSlot)
{
    const juce::Array<int> threeDelays { 10, 20, 30 };

    SyncPanel p;
    p.panel.showLatencyState (true, LatencyMode::user, 1, threeDelays, {});
    // The three delays are padded with zeros up to seven, so the USER slot, position 6, exists to
    // take the 500.
    EXPECT_EQ (p.dragSliderTo (100),
               (std::vector<Reported> { { LatencyMode::user, { 10, 20, 30, 0, 0, 0, 500 } } }));

    SyncPanel q;
    q.panel.showLatencyState (true, LatencyMode::presetSmall, 1, threeDelays, {});
    q.prompts.menuChoices.push_back (LatencyMode::user);
    // Choosing USER also pads the list first, then stores 0 in the new USER slot.
    EXPECT_EQ (q.click (modeLabelPoint),
               (std::vector<Reported> { { LatencyMode::user, { 10, 20, 30, 0, 0, 0, 0 } } }));
}

TEST (MIDI_Sync, ClicksOnTheRateLabelAndCaptionsSendNothing)
{
    SyncPanel p;
    p.panel.showLatencyState (true, LatencyMode::user, 1, sevenDelays, "48000 Hz");

    // The third point, 20, 10, is an empty corner of the panel, away from every label and the
    // slider.
    for (const auto at : { rateLabelPoint, delayCaptionPoint, juce::Point<int> { 20, 10 } })
        EXPECT_TRUE (p.click (at).empty());

    EXPECT_TRUE (p.prompts.offeredMenus.empty());
    EXPECT_EQ (p.panel.delays, sevenDelays);
}

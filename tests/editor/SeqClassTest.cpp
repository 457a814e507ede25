/*
 * Tests SeqClass, a sequencer track component, by calling its press, drag, release, wheel and
 * timer methods directly and reading the three parallel pending arrays it fills (codes, indices,
 * values). take copies those arrays into Entry values and empties them, so each check sees only
 * what was queued since the previous take. Track wraps a SeqClass placed where track 1 sits in the
 * four-track view, so step centres and drag heights are fixed numbers. The tests cover the step
 * hit test, the drag-to-value mapping, top-band cycling through reset and off, wheel steps, pen
 * mode, gesture begin and end pairing, loading from bytes and note names.
 */
#include "editor/SeqClass.h"
#include "model/ModelConstants.h"
#include "model/ParameterTables.h"
#include "model/ParameterVocabulary.h"
#include "widgets/WidgetEventCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{
using namespace WidgetEventCode;

/** One pending change entry of a track. */
struct Entry
{
    // One slot of the track's pending arrays: the event code, the index as the track queues it
    // (base + step, or base alone for a track selection), and the value, which is 0 in every
    // gesture begin and end the tests expect.
    int code;
    int index;
    int value;

    // Compares all three fields, so EXPECT_EQ on two Entries vectors checks order and content
    // together.
    bool operator== (const Entry& other) const
    {
        return code == other.code && index == other.index && value == other.value;
    }
};

// Lets gtest print a mismatching entry as (code, index, value) instead of raw bytes.
std::ostream& operator<< (std::ostream& out, const Entry& e)
{
    return out << "(" << e.code << ", " << e.index << ", " << e.value << ")";
}

using Entries = std::vector<Entry>;

/** Takes the track's pending entries as its owner does: copies them and empties the arrays. */
Entries take (SeqClass& track)
{
    // The three arrays are read at the same position, so they must stay the same length; the codes
    // array sets the count.
    Entries entries;
    for (int i = 0; i < track.pendingCodes.size(); ++i)
        entries.push_back ({ track.pendingCodes[i], track.pendingIndices[i], track.pendingValues[i] });

    // Emptying all three arrays after the copy means the next take returns only entries queued
    // after this call, which is what lets each test check one action at a time.
    track.pendingCodes.clearQuick();
    track.pendingIndices.clearQuick();
    track.pendingValues.clearQuick();
    return entries;
}

/** The values of the step-value entries. */
std::vector<int> valuesOf (const Entries& entries)
{
    // Gesture begins, ends, toggles and selections are dropped, so the result lists only the step
    // values sent, in queue order.
    std::vector<int> values;
    for (const auto& e : entries)
        if (e.code == sequencerStepValue)
            values.push_back (e.value);
    return values;
}

/** A track of the four-track view at its design size: columns 32 wide, a value v's label at y 142 - v. */
struct Track
{
    // 522 / 16 rounds down to columns 32 wide, which is what centreOf and the boundary pixels used
    // in the tests assume.
    explicit Track (int number = 0) : track (number) { track.setDesignBounds (123, 2, 522, 155); }

    // Middle of a column, well away from the boundary pixels: step 3 gives 112 and step 9 gives
    // 304.
    static int centreOf (int step) { return 32 * step + 16; }

    /** A press in the top band of a step, as a full click whose gesture end has come. */
    Entries clickTopBand (int step)
    {
        // y 5 lies in the top band, so the press toggles instead of arming a drag; the release
        // only starts the end timer, and calling timerCallback directly delivers the gesture end
        // without waiting 30 ms.
        track.pressAt (centreOf (step), 5);
        track.releaseAt();
        track.timerCallback();
        return take (track);
    }

    /** The value the top band proposes for a step, which the owner then shows on it. */
    int toggleAndShow (int step)
    {
        // Exactly one step value is expected per click; -1 is returned after a failed expectation
        // so the caller's checks still run.
        const auto values = valuesOf (clickTopBand (step));
        EXPECT_EQ (values.size(), 1u);
        const auto v = values.empty() ? -1 : values.front();
        // The click itself does not change stepValues, so the value is shown back here before the
        // next click reads it.
        track.setStepValue (step, v);
        return v;
    }

    SeqClass track;
};

// Indices are queued as base + step; parameterIndex turns them into the host position for this
// track's number.
constexpr int base = kervex::model::firstSequencerStepPosition;
constexpr int reset = kervex::model::sequencerResetStep;
constexpr int off = kervex::model::sequencerOffStep;
} // namespace

TEST (SeqClass, EveryStepOfEveryTrackEditsPosition120Plus16TimesTrackPlusStep)
{
    const auto& tables = ParameterTables::shared();

    for (int t = 0; t < kervex::model::sequencerTracks; ++t)
        for (int s = 0; s < kervex::model::sequencerStepsPerTrack; ++s)
        {
            SCOPED_TRACE ("track " + std::to_string (t) + " step " + std::to_string (s));
            Track f (t);
            // A wheel turn up on a step still at 0 queues a whole gesture, begin, value 1, end,
            // which reveals the index the track uses for step s.
            f.track.wheelMoved (Track::centreOf (s), 1.0f);
            const Entries expected { { gestureBegin, base + s, 0 }, { sequencerStepValue, base + s, 1 }, { gestureEnd, base + s, 0 } };
            EXPECT_EQ (take (f.track), expected);

            const auto position = f.track.parameterIndex (base + s);
            // Track 3 step 5 (t 2, s 5) gives 120 + 32 + 5 = 157.
            EXPECT_EQ (position, 120 + 16 * t + s);
            EXPECT_EQ (position, kervex::model::sequencerStepPosition (t, s));
            EXPECT_EQ (parameterName ((juce::uint32) position), "Seq " + juce::String (t + 1) + " Step " + juce::String (s + 1));
            // Only track 1's maximum is the off state; tracks 2 to 4 stop at reset, which is why
            // the wheel and top band never give off there.
            EXPECT_EQ (tables.maxValues[position], t == 0 ? off : reset);
        }
}

TEST (SeqClass, StepHitTestLeavesColumnBoundariesAndBothEndsOut)
{
    struct Case { int width, x, step; };
    // Width 32: pixel 0 and every multiple of 32 are boundaries, so step k covers 32k + 1 to 32k +
    // 31, and 512 or more is past step 15. Width 61: 60 is still step 0, 61 a boundary, and 976 =
    // 16 × 61 is past the end. A width of 0 hits no step at all.
    const Case cases[] {
        { 32, -5, -1 }, { 32, 0, -1 }, { 32, 1, 0 }, { 32, 31, 0 }, { 32, 32, -1 }, { 32, 33, 1 },
        { 32, 480, -1 }, { 32, 481, 15 }, { 32, 511, 15 }, { 32, 512, -1 }, { 32, 520, -1 },
        { 61, 60, 0 }, { 61, 61, -1 }, { 61, 975, 15 }, { 61, 976, -1 }, { 0, 0, -1 }, { 0, 5, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SeqClass::stepIndexFromX (c.width, c.x), c.step) << c.width << " " << c.x;
}

TEST (SeqClass, PlacedAtDesignBoundsTimesTheScale)
{
    // A new track shows every step at 0, has no current step and uses the crosshair cursor.
    SeqClass track (0);
    EXPECT_EQ (track.stepValues, (std::array<int, 16> {}));
    EXPECT_EQ (track.currentStep, -1);
    EXPECT_EQ (track.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));

    track.uiScale = 0.85f;
    track.setDesignBounds (98, 100, 976, 522);
    // Design bounds times uiScale, rounded down: 98 × 0.85 = 83.3 gives 83, and 976 × 0.85 = 829.6
    // gives 829.
    EXPECT_EQ (track.getBounds(), juce::Rectangle<int> (83, 85, 829, 443));
    // 829 / 16 = 51.8, rounded down to 51.
    EXPECT_EQ (track.stepWidth, 51);
    // Both scales measure the placed size against the four-track design size of 522 by 155.
    EXPECT_FLOAT_EQ (track.scaleX, 976.0f * 0.85f / 522.0f);
    EXPECT_FLOAT_EQ (track.scaleY, 522.0f * 0.85f / 155.0f);
}

TEST (SeqClass, SlidersPressBeginsTheStepsGestureAndItEnds30msAfterTheRelease)
{
    Track f;
    f.track.pressAt (Track::centreOf (2), 80);
    // A sliders press queues two begins for the same index; the single end that follows the
    // release closes both.
    EXPECT_EQ (take (f.track), (Entries { { gestureBegin, base + 2, 0 }, { gestureBegin, base + 2, 0 } }));
    EXPECT_TRUE (f.track.dragArmed);
    EXPECT_EQ (f.track.currentStep, 2);

    f.track.releaseAt();
    EXPECT_TRUE (f.track.isTimerRunning());
    // Release arms a 30 ms one-shot timer instead of queuing the end at once.
    EXPECT_EQ (f.track.getTimerInterval(), 30);
    EXPECT_TRUE (take (f.track).empty()) << "the end waits for the timer";

    // A second release within the period restarts the one-shot timer: one end follows.
    f.track.releaseAt();
    // The callback is called directly so the test need not wait; it also stops the timer.
    f.track.timerCallback();
    EXPECT_FALSE (f.track.isTimerRunning());
    EXPECT_EQ (take (f.track), (Entries { { gestureEnd, base + 2, 0 } }));
}

TEST (SeqClass, PressWithinTheEndPeriodEndsTheEarlierStepsGestureBeforeTheNewOneBegins)
{
    for (const auto mode : { SeqTrack::slidersMode, SeqTrack::penMode })
    {
        SCOPED_TRACE (mode == SeqTrack::slidersMode ? "sliders" : "pen");
        Track f;
        f.track.drawMode = mode;

        // The second press comes before the first release's timer has fired, so step 2's gesture
        // is still open when step 9 is pressed.
        f.track.pressAt (Track::centreOf (2), 80);
        f.track.releaseAt();
        f.track.pressAt (Track::centreOf (9), 80);
        f.track.releaseAt();
        f.track.timerCallback();
        EXPECT_FALSE (f.track.isTimerRunning());
        const auto entries = take (f.track);

        // The host keeps one open flag per index: every index begun must end after its last begin.
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].code != gestureBegin)
                continue;

            bool ended = false;
            for (size_t j = i + 1; j < entries.size() && ! ended; ++j)
                ended = entries[j].code == gestureEnd && entries[j].index == entries[i].index;
            EXPECT_TRUE (ended) << "begin " << i << " " << entries[i];
        }

        // Step 2's gesture ends before the press on step 9 begins (in pen mode the first press
        // begins step 9 too, so the second press's begin of it is the last one).
        const auto endOf2 = std::find (entries.begin(), entries.end(), Entry { gestureEnd, base + 2, 0 });
        const auto lastBeginOf9 = std::find (entries.rbegin(), entries.rend(), Entry { gestureBegin, base + 9, 0 });
        ASSERT_NE (endOf2, entries.end());
        ASSERT_NE (lastBeginOf9, entries.rend());
        // Forward position of step 2's end against the forward position of step 9's last begin,
        // converted from the reverse iterator as rend - it - 1.
        EXPECT_LT (endOf2 - entries.begin(), entries.rend() - lastBeginOf9 - 1);
    }
}

TEST (SeqClass, PressOnAColumnBoundaryQueuesNothingArmsNoDragAndEndsNoGesture)
{
    Track f;
    // A finished edit of step 4 leaves currentStep at 4, so the checks below show that a boundary
    // press sets it to -1 instead of leaving it.
    f.track.pressAt (Track::centreOf (4), 80);
    f.track.releaseAt();
    f.track.timerCallback();
    take (f.track);

    // 0, 32, 64 and 512 are boundaries and 600 is past the last column; each press, drag, release
    // and timer round must queue nothing.
    for (const auto x : { 0, 32, 64, 512, 600 })
    {
        f.track.pressAt (x, 80);
        EXPECT_FALSE (f.track.dragArmed) << x;
        EXPECT_EQ (f.track.currentStep, -1) << x;
        f.track.dragTo (x + 10, 60);
        f.track.releaseAt();
        f.track.timerCallback();
        EXPECT_TRUE (take (f.track).empty()) << x;
    }
}

TEST (SeqClass, DragsGiveValues0To125AndNeverResetOrOff)
{
    struct Geometry { const char* what; float scale; int width, height; int track; bool quantize; };
    // Fields: label, uiScale, design width and height, track number and quantize flag; the
    // enlarged rows use the one-track design size.
    const Geometry geometries[] {
        { "four-track view", 1.0f, 522, 155, 0, false },
        { "four-track view, quantized", 1.0f, 522, 155, 0, true },
        { "track 2 at half scale", 0.5f, 522, 155, 1, false },
        { "track 4 enlarged", 1.0f, 976, 522, 3, false },
        { "track 3 enlarged at scale 1.2", 1.2f, 976, 522, 2, true },
    };

    for (const auto& g : geometries)
    {
        SCOPED_TRACE (g.what);
        SeqClass track (g.track);
        track.quantize = g.quantize;
        track.uiScale = g.scale;
        track.setDesignBounds (0, 0, g.width, g.height);
        const auto height = track.getHeight();

        // A press in the middle of step 0 arms a drag; its begins are drained so only drag values
        // remain.
        track.pressAt (track.stepWidth / 2, height / 2);
        ASSERT_TRUE (track.dragArmed);
        take (track);

        std::vector<int> sent;
        // Moves one pixel at a time from three heights above the top to four below, so every value
        // the mapping can reach is visited.
        for (int y = -3 * height; y <= 4 * height; ++y)
        {
            track.dragTo (track.stepWidth / 2, y);
            const auto values = valuesOf (take (track));
            sent.insert (sent.end(), values.begin(), values.end());
            // dragValues holds the unquantised value per step; it never passes 125 even far above
            // the top, so dragging never reaches reset or off.
            EXPECT_LE (track.dragValues[0], 125);
        }

        ASSERT_FALSE (sent.empty());
        for (const auto v : sent)
        {
            EXPECT_GE (v, 0);
            EXPECT_LE (v, 125);
        }
        // Quantize makes values even, so the top value becomes 124 instead of 125.
        EXPECT_EQ (sent.front(), g.quantize ? 124 : 125) << "above the top";
        EXPECT_EQ (sent.back(), 0) << "below the bottom";
    }
}

TEST (SeqClass, DragValueFollowsThePointerOnePixelAStepAtDesignSize)
{
    struct Case { int y; int value; };
    // At design size the value is 148 − y, kept between 0 and 125: y 24 gives 124, y 80 gives 68,
    // y 148 gives 0, y 10 gives 125 and y 154 gives 0.
    const Case cases[] { { 23, 125 }, { 24, 124 }, { 80, 68 }, { 148, 0 }, { 10, 125 }, { 154, 0 } };

    Track f;
    // A press at y 100 arms a drag on step 6; draining its begins leaves only the values the drags
    // send.
    f.track.pressAt (Track::centreOf (6), 100);
    take (f.track);
    for (const auto& c : cases)
    {
        f.track.dragTo (Track::centreOf (6), c.y);
        EXPECT_EQ (valuesOf (take (f.track)), std::vector<int> { c.value }) << c.y;
    }
}

TEST (SeqClass, DragEqualToTheLastDragValueSendsNothingEvenAfterTheShownValueChanged)
{
    Track f;
    f.track.pressAt (Track::centreOf (1), 80);
    // y 80 gives 148 − 80 = 68.
    f.track.dragTo (Track::centreOf (1), 80);
    EXPECT_EQ (valuesOf (take (f.track)), std::vector<int> { 68 });

    // setStepValue changes only what is shown; the repeat check compares against dragValues, which
    // still holds 68.
    f.track.setStepValue (1, 20);
    f.track.dragTo (Track::centreOf (1), 80);
    EXPECT_TRUE (take (f.track).empty());

    f.track.quantize = true;
    // y 79 gives 69, which differs from the stored 68 and so is sent, but quantized down to 68.
    f.track.dragTo (Track::centreOf (1), 79);
    EXPECT_EQ (valuesOf (take (f.track)), std::vector<int> { 68 }) << "69 made even";
    EXPECT_EQ (f.track.dragValues[1], 69) << "the drag value stays unquantised";
}

TEST (SeqClass, TrackWithoutHeightIgnoresDrags)
{
    SeqClass track (0);
    // With zero height scaleY is 0, and every later drag is dropped.
    track.setDesignBounds (0, 0, 522, 0);
    EXPECT_EQ (track.scaleY, 0.0f);
    const juce::uint8 steps[] { 0, 0, 0, 50 };
    // Only four bytes are given; step 3 gets 50 and becomes the drag start value checked at the
    // end.
    track.setAllSteps (steps, 4);

    // A press at y 0 still arms a drag on step 3, so the drags below reach the drag code path.
    track.pressAt (Track::centreOf (3), 0);
    ASSERT_TRUE (track.dragArmed);
    take (track);

    for (const auto y : { -10, 0, 10 })
        track.dragTo (Track::centreOf (3), y);
    EXPECT_TRUE (take (track).empty());
    EXPECT_EQ (track.dragValues[3], 50);
}

TEST (SeqClass, TopBandOnTrack1CyclesValueResetOffAndBackToTheValue)
{
    Track f;
    f.track.setStepValue (2, 64);

    // Step showing 64 on track 1: a toggled entry proposes reset, then a begin, value and end
    // gesture sends the same reset, and 64 is kept in savedValues for the way back.
    const Entries expected { { gestureBegin, base + 2, 0 }, { toggled, base + 2, reset }, { gestureBegin, base + 2, 0 },
                             { sequencerStepValue, base + 2, reset }, { gestureEnd, base + 2, 0 } };
    EXPECT_EQ (f.clickTopBand (2), expected);
    EXPECT_EQ (f.track.savedValues[2], 64);
    EXPECT_FALSE (f.track.dragArmed);
    EXPECT_EQ (f.track.stepValues[2], 64) << "the track shows only what comes back";

    // Shown back as reset, the cycle goes on to off, then from off back to the saved 64, then to
    // reset again.
    f.track.setStepValue (2, reset);
    EXPECT_EQ (f.toggleAndShow (2), off);
    EXPECT_EQ (f.toggleAndShow (2), 64);
    EXPECT_EQ (f.toggleAndShow (2), reset);
}

TEST (SeqClass, TopBandOnTracks2To4CyclesValueResetValueAndNeverGivesOff)
{
    for (int t = 1; t < kervex::model::sequencerTracks; ++t)
        for (const auto quantize : { false, true })
        {
            SCOPED_TRACE ("track " + std::to_string (t) + (quantize ? " quantized" : ""));
            Track f (t);
            f.track.quantize = quantize;
            f.track.setStepValue (5, 40);

            // On tracks 2 to 4 the cycle is only value, reset, value, reset.
            EXPECT_EQ (f.toggleAndShow (5), reset);
            EXPECT_EQ (f.toggleAndShow (5), 40);
            EXPECT_EQ (f.toggleAndShow (5), reset);
            EXPECT_EQ (f.toggleAndShow (5), 40);

            // A stray off step (from data) goes back to the remembered value, never to off.
            const juce::uint8 steps[16] { 0, 0, 0, 0, 0, 200 };
            f.track.setAllSteps (steps, 16);
            EXPECT_EQ (f.track.stepValues[5], off);
            // From off, the top band returns to the remembered 40 instead of moving to reset.
            EXPECT_EQ (f.toggleAndShow (5), 40);
            EXPECT_EQ (f.toggleAndShow (5), reset);
        }
}

TEST (SeqClass, QuantizedTopBandKeepsAResetStepAndEvensTheRememberedValue)
{
    Track f;
    f.track.quantize = true;
    // An odd value, so the test shows that it is remembered as given and evened only on the way
    // back.
    f.track.setStepValue (7, 65);

    EXPECT_EQ (f.toggleAndShow (7), reset);
    EXPECT_EQ (f.track.savedValues[7], 65);
    EXPECT_EQ (f.toggleAndShow (7), reset) << "off is made even: the step stays a reset step";

    f.track.setStepValue (7, off);
    // From off the remembered 65 comes back evened down to 64.
    EXPECT_EQ (f.toggleAndShow (7), 64);
}

TEST (SeqClass, WheelStepsTheShownValueIntoResetAndOffOnTrack1Only)
{
    struct Case { int track; bool quantize; int shown; float delta; int sent; };
    // Fields: track, quantize, shown value, wheel delta, value expected in the gesture or -1 for
    // none. Track 1 goes 125 to reset and reset to off, and off is its top; on tracks 2 to 4 reset
    // is the top and off goes down to reset. A −0.5 turn still moves one step and a zero turn
    // moves none. Quantized, 7 up gives 8, 124 and 125 up give reset on track 1, 1 down sends
    // nothing, and 125 up on track 4 sends nothing.
    const Case cases[] {
        { 0, false, 125, 1.0f, reset },
        { 0, false, reset, 1.0f, off },
        { 0, false, off, 1.0f, -1 },
        { 0, false, 0, -1.0f, -1 },
        { 0, false, 10, -0.5f, 9 },
        { 0, false, 10, 0.0f, -1 },
        { 0, true, 7, 1.0f, 8 },
        { 0, true, 124, 1.0f, reset },
        { 0, true, 125, 1.0f, reset },
        { 0, true, 1, -1.0f, -1 },
        { 1, false, 125, 1.0f, reset },
        { 2, false, reset, 1.0f, -1 },
        { 3, false, off, -1.0f, reset },
        { 3, true, 125, 1.0f, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("track " + std::to_string (c.track) + " showing " + std::to_string (c.shown) + (c.quantize ? " quantized" : "")
                      + " delta " + std::to_string (c.delta));
        Track f (c.track);
        f.track.quantize = c.quantize;
        f.track.setStepValue (9, c.shown);
        f.track.wheelMoved (Track::centreOf (9), c.delta);

        // Every wheel turn over a step opens and closes a gesture, even when no value is sent.
        Entries expected { { gestureBegin, base + 9, 0 } };
        if (c.sent >= 0)
            expected.push_back ({ sequencerStepValue, base + 9, c.sent });
        expected.push_back ({ gestureEnd, base + 9, 0 });
        EXPECT_EQ (take (f.track), expected);
        // Unlike the top band, the wheel shows the value it sends at once; when nothing is sent
        // the shown value stays.
        EXPECT_EQ (f.track.stepValues[9], c.sent >= 0 ? c.sent : c.shown);
        EXPECT_EQ (f.track.currentStep, 9);
    }
}

TEST (SeqClass, WheelOnAColumnBoundaryDoesNothing)
{
    Track f;
    // x 64 is the boundary between steps 1 and 2.
    f.track.wheelMoved (64, 1.0f);
    EXPECT_TRUE (take (f.track).empty());
    EXPECT_EQ (f.track.currentStep, -1);
}

TEST (SeqClass, PenModeBeginsEveryStepDrawsAcrossStepsAndEndsAllSixteen)
{
    Track f;
    f.track.drawMode = SeqTrack::penMode;
    f.track.pressAt (Track::centreOf (3), 80);

    // A pen press begins the pressed step, then all sixteen in order, so step 3 is begun twice;
    // the release ends each of the sixteen once.
    Entries begins { { gestureBegin, base + 3, 0 } };
    Entries ends;
    for (int k = 0; k < 16; ++k)
    {
        begins.push_back ({ gestureBegin, base + k, 0 });
        ends.push_back ({ gestureEnd, base + k, 0 });
    }
    EXPECT_EQ (take (f.track), begins);

    // Moves at y 80 (value 68) across steps 3 to 7 in 8-pixel steps; repeated moves within one
    // column match its drag value and send nothing more.
    for (int x = Track::centreOf (3); x <= Track::centreOf (7); x += 8)
        f.track.dragTo (x, 80);
    const Entries drawn { { sequencerStepValue, base + 3, 68 }, { sequencerStepValue, base + 4, 68 }, { sequencerStepValue, base + 5, 68 },
                          { sequencerStepValue, base + 6, 68 }, { sequencerStepValue, base + 7, 68 } };
    EXPECT_EQ (take (f.track), drawn) << "one value per step whose drag value changes";
    EXPECT_EQ (f.track.currentStep, 7);

    // y 90 gives 58 on step 5; centreOf (5) + 16 = 192 = 6 × 32 is a boundary, so that move sends
    // nothing and clears currentStep.
    f.track.dragTo (Track::centreOf (5), 90);
    f.track.dragTo (Track::centreOf (5) + 16, 90);
    EXPECT_EQ (take (f.track), (Entries { { sequencerStepValue, base + 5, 58 } })) << "a boundary hits no step";
    EXPECT_EQ (f.track.currentStep, -1);

    f.track.releaseAt();
    f.track.timerCallback();
    EXPECT_EQ (take (f.track), ends);
}

TEST (SeqClass, ThumbnailPressAsksForTheTrackAndEditsNothing)
{
    Track f (2);
    // An edit of step 4 sets currentStep to 4 before the view changes.
    f.track.wheelMoved (Track::centreOf (4), 1.0f);
    take (f.track);

    f.track.viewMode = SeqTrack::thumbnailView;
    // In thumbnail view a press queues only a track-selected entry with the base index, keeps
    // currentStep, arms no drag, and its release ends nothing.
    f.track.pressAt (Track::centreOf (8), 80);
    EXPECT_EQ (take (f.track), (Entries { { sequencerTrackSelected, base, 0 } }));
    EXPECT_EQ (f.track.currentStep, 4);
    EXPECT_FALSE (f.track.dragArmed);

    f.track.releaseAt();
    f.track.timerCallback();
    EXPECT_TRUE (take (f.track).empty());
}

TEST (SeqClass, QueuedChangesReachTheListenerAsAChangeMessage)
{
    struct Listener final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } listener;

    Track f;
    f.track.addChangeListener (&listener);
    // Two queueing calls before one dispatch: the select entry and then the wheel's begin, value
    // and end.
    f.track.queueChange (sequencerTrackSelected, 0, 0);
    f.track.wheelMoved (Track::centreOf (1), 1.0f);
    f.track.dispatchPendingMessages();
    f.track.removeChangeListener (&listener);

    EXPECT_EQ (listener.calls, 1) << "change messages coalesce; the entries wait in the queue";
    EXPECT_EQ (take (f.track).size(), 4u);
}

TEST (SeqClass, SetStepValueIgnoresStepsOutsideTheTrackAndLimitsTheValue)
{
    Track f;
    // Step numbers outside 0 to 15 are ignored without touching any step.
    for (const auto step : { -1, 16, 1000, -1000 })
        f.track.setStepValue (step, 5);
    EXPECT_EQ (f.track.stepValues, (std::array<int, 16> {}));

    f.track.quantize = true;
    struct Case { int given, shown; };
    // Values above the range show as off, negatives as 0 and reset stays reset; quantize does not
    // even a value shown from outside, so 65 stays 65.
    for (const auto& c : { Case { 65, 65 }, Case { 200, off }, Case { -4, 0 }, Case { reset, reset } })
    {
        f.track.setStepValue (3, c.given);
        EXPECT_EQ (f.track.stepValues[3], c.shown) << c.given;
    }
    // Showing values never queues entries.
    EXPECT_TRUE (take (f.track).empty());
}

TEST (SeqClass, SetAllStepsShowsOffForHighBytesZeroForMissingOnesAndResetsTheDragStart)
{
    Track f;
    // Byte 126 shows as reset, 127 and 200 as off, lower bytes as given; steps 5 to 15 receive no
    // byte and show 0.
    const juce::uint8 bytes[] { 10, 200, 127, 126, 68 };
    f.track.setAllSteps (bytes, 5);

    const std::array<int, 16> expected { 10, off, off, reset, 68 };
    EXPECT_EQ (f.track.stepValues, expected);
    EXPECT_EQ (f.track.dragValues, expected);

    // The press at y 100 arms a drag on step 4, whose drag start was set to 68 by setAllSteps.
    f.track.pressAt (Track::centreOf (4), 100);
    f.track.dragTo (Track::centreOf (4), 80);
    EXPECT_EQ (valuesOf (take (f.track)), std::vector<int> {}) << "68 is already the drag value of step 4";

    // A null array clears every step to 0.
    f.track.setAllSteps (nullptr, 16);
    EXPECT_EQ (f.track.stepValues, (std::array<int, 16> {}));
}

TEST (SeqClass, NoteNamesAreQuarterTonesWithTheOctave)
{
    struct Case { int value; const char* name; };
    // The octave is v / 24; the remainder halved picks the semitone from C, and an odd remainder
    // adds '+': 61 is octave 2, remainder 13, F#+. Negative values give kTextOutsideList.
    const Case cases[] {
        { 0, "C0" }, { 1, "C+0" }, { 2, "C#0" }, { 3, "C#+0" }, { 9, "E+0" }, { 13, "F#+0" }, { 23, "B+0" },
        { 24, "C1" }, { 48, "C2" }, { 61, "F#+2" }, { 125, "D+5" }, { 127, "D#+5" }, { -1, kTextOutsideList },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SeqClass::stepNoteName (c.value), c.name) << c.value;
}

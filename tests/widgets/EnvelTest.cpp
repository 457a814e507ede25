/*
 * Checks how the Envel envelope editor turns attack, decay, sustain and release into five corner
 * points in design pixels, which handle a press picks, and how presses, drags, releases and the
 * timer become event codes and value changes. Each test writes the values, calls updatePath so the
 * points and path follow them, then reads the codes that ChangeRecorder took from eventCode at
 * each broadcast. Corners sit k = 48/127 pixels per unit apart, from a left edge and peak at 16
 * down to a baseline at 70. In the cases here the sustain stretch is a fixed 100 units wide.
 */
#include "widgets/Envel.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct EnvelFixture
{
    EnvelFixture() { envelope.setBounds (0, 0, 226, 83); }

    // Writes the fields directly, so the updatePath call is needed or the points and path still
    // show the old values.
    void setValues (float a, float d, float s, float r)
    {
        envelope.attack = a;
        envelope.decay = d;
        envelope.sustain = s;
        envelope.release = r;
        envelope.updatePath();
    }

    std::vector<int> deliver() { return recorder.deliver(); }

    // Rounds a design-pixel corner to the ints that pressAt and dragTo take; these equal screen
    // pixels only at uiScale 1.
    juce::Point<int> corner (std::size_t i) const { return envelope.points[i].roundToInt(); }

    Envel envelope;
    // Declared after envelope, so the widget it watches is built first and destroyed last.
    ChangeRecorder<int> recorder { envelope, [this] { return envelope.eventCode; } };
};

// 127 units span 48 pixels, so the default value 30 is 30 x 48 / 127 = 11.34 pixels.
constexpr float k = 48.0f / 127.0f;
} // namespace

TEST (Envel, CornersOfTheDefaultEnvelope)
{
    Envel envelope;
    // With every value at 30, attack ends at 27.3, decay at 16 + 60k = 38.7, the sustain stretch
    // adds 100 units to 76.5, and release adds 30 more to 87.8.
    const float xs[] { 16.0f, 16.0f + 30 * k, 16.0f + 60 * k, 16.0f + 160 * k, 16.0f + 190 * k };
    const float ys[] { 70.0f, 16.0f, 70.0f - 30 * k, 70.0f - 30 * k, 70.0f };

    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (envelope.points[i].x, xs[i], 1.0e-4f) << i;
        EXPECT_NEAR (envelope.points[i].y, ys[i], 1.0e-4f) << i;
    }
    EXPECT_NEAR (envelope.points[1].x, 27.3f, 0.05f);
    EXPECT_NEAR (envelope.points[3].x, 76.5f, 0.05f);
    EXPECT_NEAR (envelope.points[2].y, 58.7f, 0.05f);
}

TEST (Envel, LongestEnvelopeEndsNearTheRightOfThePanel)
{
    EnvelFixture f;
    f.setValues (127, 127, 64, 127);
    // 127 + 127 + 100 + 127 = 481 units, times k is 181.8, plus the left margin of 16 gives 197.8,
    // inside the 226-pixel width.
    EXPECT_NEAR (f.envelope.points[4].x, 197.8f, 0.05f);
}

TEST (Envel, PathIsTheClosedPolygonAtTheUiScale)
{
    EnvelFixture f;
    // The path is built in scaled pixels, so a new scale needs another updatePath: the peak at
    // design (16, 16) lands at (32, 32) and the baseline 70 at 140.
    f.envelope.uiScale = 2.0f;
    f.envelope.updatePath();
    const auto bounds = f.envelope.path.getBounds();
    EXPECT_NEAR (bounds.getX(), 32.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getY(), 32.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getRight(), 2.0f * f.envelope.points[4].x, 1.0e-3f);
    EXPECT_NEAR (bounds.getBottom(), 140.0f, 1.0e-3f);
}

TEST (Envel, HitTestPicksAttackThenReleaseThenDecaySustain)
{
    struct Case
    {
        const char* what;
        float a, d, s, r;
        float x, y; // design pixels
        int handle;
    };
    // Handles are tried in the order attack, release, decay-sustain, and the first in reach wins.
    // For the release cases, sustain 0 with release 20 puts the release end at 76.5 + 7.6 = 84.0,
    // 3 pixels from the press at x 81. A release of 60 moves that end to 99.2, out of reach, so
    // the same point goes to the decay-sustain handle.
    const Case cases[] {
        { "attack corner", 30, 30, 30, 30, 27.3f, 16.0f, EnvelopeHandle::attack },
        { "release corner", 30, 30, 30, 30, 87.8f, 70.0f, EnvelopeHandle::release },
        { "on the sustain line", 30, 30, 30, 30, 55.0f, 58.7f, EnvelopeHandle::decaySustain },
        { "just left of the sustain zone", 30, 30, 30, 30, 31.0f, 58.7f, EnvelopeHandle::none },
        { "empty screen", 30, 30, 30, 30, 150.0f, 40.0f, EnvelopeHandle::none },
        // Sustain 127 and decay 0 put the sustain line on the peak: the attack handle wins.
        { "attack over a full sustain", 30, 0, 127, 30, 27.3f, 18.0f, EnvelopeHandle::attack },
        // Sustain 0 and a short release put the release end on the sustain zone: release wins.
        { "release over an empty sustain", 30, 30, 0, 20, 16.0f + 160 * k + 5.0f, 68.0f, EnvelopeHandle::release },
        { "sustain zone right of a long release", 30, 30, 0, 60, 16.0f + 160 * k + 5.0f, 68.0f, EnvelopeHandle::decaySustain },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EnvelFixture f;
        f.setValues (c.a, c.d, c.s, c.r);
        EXPECT_EQ (f.envelope.hitTestHandle ((int) std::lround (c.x), (int) std::lround (c.y)), c.handle);
    }
}

TEST (Envel, HandleZonesAreOpenSevenPixelsEachWayAndFollowTheScale)
{
    EnvelFixture f;
    // A zone reaches fewer than 7 pixels on each axis: 6 off still hits, 7 off misses.
    f.setValues (0, 30, 30, 30); // attack peak at (16, 16)
    EXPECT_EQ (f.envelope.hitTestHandle (22, 22), EnvelopeHandle::attack);
    EXPECT_EQ (f.envelope.hitTestHandle (23, 16), EnvelopeHandle::none);
    EXPECT_EQ (f.envelope.hitTestHandle (16, 9), EnvelopeHandle::none);

    // At scale 2 the reach doubles in screen pixels: the peak is at (32, 32), so 13 off hits and
    // 14 off misses.
    f.envelope.uiScale = 2.0f;
    f.envelope.updatePath();
    EXPECT_EQ (f.envelope.hitTestHandle (45, 45), EnvelopeHandle::attack);
    EXPECT_EQ (f.envelope.hitTestHandle (46, 32), EnvelopeHandle::none);
}

TEST (Envel, PressOnAHandleBeginsAGestureAndTheReleaseEndsIt)
{
    EnvelFixture f;
    const auto peak = f.corner (1);
    f.envelope.pressAt (peak.x, peak.y, false);
    EXPECT_EQ (f.deliver(), std::vector<int> { WidgetEventCode::gestureBegin });
    EXPECT_TRUE (f.envelope.dragging);
    EXPECT_EQ (f.envelope.activeHandle, EnvelopeHandle::attack);

    // The release only arms a timer of gestureEndDelayMs; gestureEnd is sent later by
    // timerCallback, which also stops the timer.
    f.envelope.releaseAt (false);
    EXPECT_TRUE (f.envelope.isTimerRunning());
    EXPECT_EQ (f.envelope.getTimerInterval(), WidgetTiming::gestureEndDelayMs);
    EXPECT_TRUE (f.envelope.dragging) << "the value text stays until the next press";

    f.envelope.timerCallback();
    EXPECT_EQ (f.deliver(), std::vector<int> { WidgetEventCode::gestureEnd });
    EXPECT_FALSE (f.envelope.isTimerRunning());
}

TEST (Envel, PressBesideTheHandlesSendsNothingAndItsReleaseEndsNoGesture)
{
    EnvelFixture f;
    f.envelope.pressAt (150, 40, false);
    EXPECT_TRUE (f.deliver().empty());
    EXPECT_FALSE (f.envelope.dragging);
    EXPECT_EQ (f.envelope.activeHandle, EnvelopeHandle::none);

    f.envelope.releaseAt (false);
    EXPECT_FALSE (f.envelope.isTimerRunning());

    // Also after an earlier gesture on a handle.
    const auto peak = f.corner (1);
    f.envelope.pressAt (peak.x, peak.y, false);
    f.envelope.releaseAt (false);
    f.envelope.timerCallback();
    f.deliver();
    // The press beside the handles must not reuse the earlier gesture's handle, so its release
    // arms no timer and sends no code.
    f.envelope.pressAt (150, 40, false);
    f.envelope.releaseAt (false);
    EXPECT_FALSE (f.envelope.isTimerRunning());
    EXPECT_TRUE (f.deliver().empty());
}

TEST (Envel, ContextClickSendsOnlyTheContextCode)
{
    EnvelFixture f;
    const auto peak = f.corner (1);
    // A true third argument makes a context click, which sends only contextRequest. Later drags
    // and releases with it set leave attack at its default 30 and arm no timer.
    f.envelope.pressAt (peak.x, peak.y, true);
    EXPECT_EQ (f.deliver(), std::vector<int> { WidgetEventCode::contextRequest });
    EXPECT_FALSE (f.envelope.dragging);

    f.envelope.dragTo (peak.x + 30, peak.y, true);
    f.envelope.releaseAt (true);
    EXPECT_FALSE (f.envelope.isTimerRunning());
    EXPECT_TRUE (f.deliver().empty());
    EXPECT_FLOAT_EQ (f.envelope.attack, 30.0f);
}

TEST (Envel, HorizontalDragMovesTheTimeOfTheHandleAtTwoThirdsOfAUnitAPixel)
{
    struct Case
    {
        std::size_t corner;
        int dx;
        float attack, decay, release;
        const char* hover;
    };
    // Each pixel moves the dragged time by 2/3 of a unit, rounded: 15 pixels give 10, -3 give -2,
    // and 500 either way clamps to 127 or 0. Corner 1 drives attack, corner 2 decay and corner 4
    // release.
    const Case cases[] {
        { 1, 15, 40, 30, 30, "40" },
        { 1, 1, 31, 30, 30, "31" },   // 0.67 rounds to 1
        { 1, -3, 28, 30, 30, "28" },
        { 1, 500, 127, 30, 30, "127" },
        { 1, -500, 0, 30, 30, "0" },
        { 4, 15, 30, 30, 40, "40" },
        { 2, 30, 30, 50, 30, "50" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "corner " << c.corner << " by " << c.dx);
        EnvelFixture f;
        const auto at = f.corner (c.corner);
        f.envelope.pressAt (at.x, at.y, false);
        f.deliver();

        f.envelope.dragTo (at.x + c.dx, at.y, false);
        EXPECT_EQ (f.deliver(), std::vector<int> { WidgetEventCode::valueDragged });
        EXPECT_FLOAT_EQ (f.envelope.attack, c.attack);
        EXPECT_FLOAT_EQ (f.envelope.decay, c.decay);
        EXPECT_FLOAT_EQ (f.envelope.sustain, 30.0f);
        EXPECT_FLOAT_EQ (f.envelope.release, c.release);
        EXPECT_EQ (f.envelope.hoverText, c.hover);
        // The drag moves the corner itself, so no updatePath call is needed here.
        EXPECT_FLOAT_EQ (f.envelope.points[1].x, 16.0f + c.attack * k);
    }
}

TEST (Envel, DragOnlyHandlesNewPointerPositionsAndChanges)
{
    EnvelFixture f;
    const auto peak = f.corner (1);
    f.envelope.pressAt (peak.x, peak.y, false);
    f.deliver();

    // A drag back to the same x, or one that moves only y on the attack handle, broadcasts
    // nothing.
    f.envelope.dragTo (peak.x + 15, peak.y, false);
    EXPECT_EQ (f.deliver().size(), 1u);
    f.envelope.dragTo (peak.x + 15, peak.y, false);
    EXPECT_TRUE (f.deliver().empty()) << "the same x again";
    f.envelope.dragTo (peak.x + 15, peak.y + 40, false);
    EXPECT_TRUE (f.deliver().empty()) << "vertical moves of the attack handle change nothing";
    EXPECT_FLOAT_EQ (f.envelope.attack, 40.0f);
}

TEST (Envel, DecaySustainHandleMovesDecayAcrossAndSustainUp)
{
    struct Case { int dx, dy; float decay, sustain; const char* hover; };
    // Decay follows x and sustain follows -y, both at 2/3 of a unit per pixel, so dy -15 adds 10
    // and dy 6 takes 4. Sustain clamps to 0 and 127, and the decay part of hoverText is blank when
    // dx is 0.
    const Case cases[] {
        { 3, -3, 32, 32, "32 , 32" },
        { 0, -15, 30, 40, "  , 40" },
        { 0, 6, 30, 26, "  , 26" },
        { 0, -500, 30, 127, "  , 127" },
        { 0, 500, 30, 0, "  , 0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.dx << ", " << c.dy);
        EnvelFixture f;
        const auto at = f.corner (2);
        // Pressed 4 pixels right of the decay corner, on the sustain line; the ASSERT stops the
        // case if another handle wins there.
        f.envelope.pressAt (at.x + 4, at.y, false);
        ASSERT_EQ (f.envelope.activeHandle, EnvelopeHandle::decaySustain);
        f.deliver();

        f.envelope.dragTo (at.x + 4 + c.dx, at.y + c.dy, false);
        EXPECT_EQ (f.deliver(), std::vector<int> { WidgetEventCode::valueDragged });
        EXPECT_FLOAT_EQ (f.envelope.decay, c.decay);
        EXPECT_FLOAT_EQ (f.envelope.sustain, c.sustain);
        EXPECT_EQ (f.envelope.hoverText, c.hover);
    }
}

TEST (Envel, DragIgnoresTheUiScale)
{
    EnvelFixture f;
    f.envelope.uiScale = 2.0f;
    f.envelope.updatePath();
    // The press is in screen pixels, twice the design peak, yet a 15-pixel drag still adds 10 as
    // at scale 1, so the drag distance is not divided by the scale.
    const auto peak = (f.envelope.points[1] * 2.0f).roundToInt();
    f.envelope.pressAt (peak.x, peak.y, false);
    ASSERT_EQ (f.envelope.activeHandle, EnvelopeHandle::attack);
    f.envelope.dragTo (peak.x + 15, peak.y, false);
    EXPECT_FLOAT_EQ (f.envelope.attack, 40.0f);
}

TEST (Envel, DeferredRepaintIsFlushedWhenRepaintingIsSwitchedBackOn)
{
    EnvelFixture f;
    f.envelope.repaintPending = true;
    f.envelope.setRepaintOnChange (true);
    EXPECT_FALSE (f.envelope.repaintPending);
}

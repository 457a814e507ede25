/*
 * Tests Check_But and RateSlider with simulated presses, drags, releases and timer ticks,
 * recording change messages with ChangeRecorder. Check_But toggles at the press and shows a
 * separate pressed picture until the release. RateSlider splits its 200-pixel width by x into a
 * left arrow, a bar and a right arrow: a bar press starts a drag that maps x to a value, and an
 * arrow press starts a 100 ms timer whose every tick steps the value by one.
 */
#include "support/TestPictures.h"
#include "widgets/Check_But.h"
#include "widgets/RateSlider.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

TEST (Check_But, TogglesAtThePressAndShowsPressedUntilTheRelease)
{
    Check_But box;
    EXPECT_EQ (box.getWidth(), 30);
    EXPECT_EQ (box.getHeight(), 30);
    ChangeRecorder<bool> recorder (box, [&] { return box.ticked; });

    // The tick toggles at the press and is reported at once; the release only clears pressed.
    box.pressAt();
    EXPECT_TRUE (box.ticked);
    EXPECT_TRUE (box.pressed);
    EXPECT_EQ (recorder.deliver(), std::vector<bool> { true });

    box.releaseAt();
    EXPECT_FALSE (box.pressed);
    EXPECT_TRUE (box.ticked);
    EXPECT_TRUE (recorder.deliver().empty());

    box.pressAt();
    box.releaseAt();
    EXPECT_EQ (recorder.deliver(), std::vector<bool> { false });
}

TEST (Check_But, ShowsThePressedThenTheTickedOrUntickedPicture)
{
    Check_But box;
    const auto differ = [] (const juce::Image& a, const juce::Image& b) { return testpictures::regionsDiffer (a, b, a.getBounds()); };

    const auto unticked = testpictures::snapshot (box);
    box.pressAt();
    const auto pressed = testpictures::snapshot (box);
    box.releaseAt();
    const auto ticked = testpictures::snapshot (box);

    // All three pictures differ from one another, so the pressed look is neither the ticked nor
    // the unticked one.
    EXPECT_TRUE (differ (unticked, pressed));
    EXPECT_TRUE (differ (unticked, ticked));
    EXPECT_TRUE (differ (pressed, ticked));
}

TEST (Check_But, ParentDrawsTheCaptionBesideTheBoxUnlessItIsInside)
{
    Check_But box;
    box.setTopLeftPosition (40, 10);
    box.caption = "Clock ON/OFF";
    box.captionColour = juce::Colours::white;

    const auto inkRightOfBox = [&]
    {
        juce::Image canvas (juce::Image::ARGB, 400, 60, true);
        juce::Graphics g (canvas);
        box.drawCaption (g);
        int ink = 0;
        for (int y = 10; y < 25; ++y)
            for (int x = 70; x < 370; ++x)
                ink += canvas.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return ink;
    };

    EXPECT_GT (inkRightOfBox(), 0);
    box.captionInside = true;
    EXPECT_EQ (inkRightOfBox(), 0);
}

TEST (RateSlider, PressesPickTheArrowsOrTheBar)
{
    struct Case { int x; bool left, right, dragging; int step; };
    // x 0 to 17 is the left arrow, 18 to 182 the bar and 183 to 199 the right arrow. An arrow
    // press starts the 100 ms timer with a step of -1 or +1; a bar press only sets dragging.
    for (const auto& c : { Case { 0, true, false, false, -1 }, Case { 17, true, false, false, -1 }, Case { 18, false, false, true, 0 },
                           Case { 182, false, false, true, 0 }, Case { 183, false, true, false, 1 }, Case { 199, false, true, false, 1 } })
    {
        SCOPED_TRACE (c.x);
        RateSlider slider;
        ChangeRecorder<float> recorder (slider, [&] { return slider.value; });
        slider.pressAt (c.x);
        EXPECT_EQ (slider.leftArrowPressed, c.left);
        EXPECT_EQ (slider.rightArrowPressed, c.right);
        EXPECT_EQ (slider.dragging, c.dragging);
        EXPECT_EQ (slider.isTimerRunning(), c.step != 0);
        if (c.step != 0)
        {
            EXPECT_EQ (slider.repeatStep, c.step);
            EXPECT_EQ (slider.getTimerInterval(), 100);
        }
        EXPECT_TRUE (recorder.deliver().empty()) << "a press changes no value";
        EXPECT_FLOAT_EQ (slider.value, 0.0f);
    }
}

TEST (RateSlider, DragSetsTheValueFromThePointerAndReportsEvenWhenUnchanged)
{
    RateSlider slider;
    EXPECT_EQ (slider.getWidth(), 200);
    EXPECT_EQ (slider.getHeight(), 18);
    ChangeRecorder<float> recorder (slider, [&] { return slider.value; });

    // Nothing is reported because dragging is false before any press in the bar.
    slider.dragTo (100);
    EXPECT_TRUE (recorder.deliver().empty()) << "no drag without a press in the bar";

    slider.pressAt (50);
    struct Case { int x; float value; };
    // Values are scaled over x 18 to 182 and clamped to 0 to 1000: x 100 gives (100 - 18) / 164 *
    // 1000 = 500, and x 19 gives about 6.1, which comes out as a whole 6. A repeated x 100 still
    // reports.
    for (const auto& c : { Case { 100, 500.0f }, Case { 100, 500.0f }, Case { 18, 0.0f }, Case { 5, 0.0f }, Case { 182, 1000.0f },
                           Case { 300, 1000.0f }, Case { 19, 6.0f } })
    {
        slider.dragTo (c.x);
        EXPECT_EQ (recorder.deliver(), std::vector<float> { c.value }) << c.x;
    }

    // The release leaves dragging set; only the next press changes it.
    slider.releaseAt();
    EXPECT_TRUE (slider.dragging) << "until the next press";
}

TEST (RateSlider, HeldArrowStepsEveryTickAndKeepsReportingAtItsBound)
{
    RateSlider slider;
    ChangeRecorder<float> recorder (slider, [&] { return slider.value; });

    slider.value = 999.0f;
    // The press at x 190 is on the right arrow. From 999, the first tick reaches the bound of
    // 1000, and later ticks stay there but still report.
    slider.pressAt (190);
    for (const auto expected : { 1000.0f, 1000.0f, 1000.0f })
    {
        slider.timerCallback();
        EXPECT_EQ (recorder.deliver(), std::vector<float> { expected });
    }

    // The release stops the timer and clears the arrow flag, so no further ticks step the value.
    slider.releaseAt();
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_FALSE (slider.rightArrowPressed);

    slider.value = 1.0f;
    // The press at x 3 is on the left arrow. From 1 the value steps down to 0 and then stays at 0,
    // reporting on each tick.
    slider.pressAt (3);
    for (const auto expected : { 0.0f, 0.0f })
    {
        slider.timerCallback();
        EXPECT_EQ (recorder.deliver(), std::vector<float> { expected });
    }
    slider.releaseAt();
    EXPECT_FALSE (slider.leftArrowPressed);
}

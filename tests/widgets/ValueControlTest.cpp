/*
 * Exercises the value control in its forms: knob, vertical slider, check, switch, toggle,
 * drag-only and list. auxCont is exercised too, with its members set directly instead of through
 * configure. ValueControlFixture configures a control and records the event code and proposed
 * value of each message it sends. Pointer input goes through pressAt, dragTo, releaseAt and
 * wheelMoved. A release only starts a timer, and the tests call timerCallback themselves to get
 * the gesture end. Other tests check value clamping, knob frames, deferred repaint and the value
 * menu offered through ScriptedPrompts.
 */
#include "model/ParameterVocabulary.h"
#include "support/ScriptedPrompts.h"
#include "widgets/QorCont.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/auxCont.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// One message from the control: its event code and the value it proposes.
struct Event
{
    int code;
    int proposed;

    // Lets EXPECT_EQ compare vectors of recorded events.
    bool operator== (const Event& other) const { return code == other.code && proposed == other.proposed; }
};

std::ostream& operator<< (std::ostream& os, const Event& e)
{
    // Gives gtest a readable form for mismatched events.
    return os << "{" << e.code << ", " << e.proposed << "}";
}

using Events = std::vector<Event>;

/** A configured control with a recorder that reads the code and proposed value of each message. */
struct ValueControlFixture
{
    // By default a knob covering 0 to 127 in a 65 x 64 box.
    explicit ValueControlFixture (int type, int minimum = 0, int maximum = 127, int w = 65, int h = 64)
    {
        // Caption line y 50 puts the control's top at 34, since configure places it 16 pixels
        // higher.
        control.configure (7, "Caption", 100, 50, w, h, minimum, maximum, type, ValueTextKinds::plainNumber, 0);
    }

    Events deliver() { return recorder.deliver(); }

    QorCont control;
    // Each recorded event reads the control's eventCode and proposedValue.
    ChangeRecorder<Event> recorder { control, [this] { return Event { control.eventCode, control.proposedValue }; } };
};

constexpr int gestureBegin = WidgetEventCode::gestureBegin;
constexpr int gestureEnd = WidgetEventCode::gestureEnd;
constexpr int toggled = WidgetEventCode::toggled;
} // namespace

TEST (ValueControl, ConfigurePlacesTheControlSixteenPixelsAboveItsCaptionLine)
{
    QorCont control;
    // -1 marks the value as unset before configure; afterwards the value starts at the minimum.
    EXPECT_EQ (control.value, -1);
    EXPECT_FLOAT_EQ (control.uiScale, 1.0f);

    control.configure (3, "Glide", 215, 49, 65, 64, 0, 127, ControlType::knob, ValueTextKinds::signedNumber, 0);

    // 49 − 16 = 33 for the top; the width and height are taken as given.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (215, 33, 65, 64));
    EXPECT_EQ (control.designBounds, juce::Rectangle<float> (215.0f, 33.0f, 65.0f, 64.0f));
    EXPECT_EQ (control.value, 0);
    EXPECT_EQ (control.knobRange, 127);
    EXPECT_EQ (control.knobFrame, 0);
    EXPECT_EQ (control.paramIndex, 3);
    EXPECT_EQ (control.formatId, (int) ValueTextKinds::signedNumber);

    // A 20 x 100 slider gets a step of 2 and a 31-pixel thumb.
    QorCont slider;
    slider.configure (0, "", 0, 16, 20, 100, 0, 127, ControlType::verticalSlider, 0, 0);
    EXPECT_EQ (slider.sliderStep, 2);
    EXPECT_EQ (slider.sliderThumbHeight, 31);
}

TEST (ValueControl, KnobPressDragAndReleaseSendBeginValuesAndOneEndAfterTheLastRelease)
{
    ValueControlFixture f (ControlType::knob);
    f.control.setValue (64, "64");

    // The press sends gestureBegin with proposed value 0, and records 64 as the start value for
    // later drags.
    f.control.pressAt (30, 20, false);
    EXPECT_EQ (f.deliver(), (Events { { gestureBegin, 0 } }));
    EXPECT_TRUE (f.control.dragging);
    EXPECT_EQ (f.control.dragStartValue, 64);

    // 10 pixels right of the press raises 64 to 74.
    f.control.dragTo (40, 20);
    EXPECT_EQ (f.deliver(), (Events { { WidgetEventCode::valueDragged, 74 } }));

    // The release sends nothing at once; it starts a timer of gestureEndDelayMs, which the test
    // fires by hand rather than waiting.
    f.control.releaseAt (40, 20, false);
    EXPECT_TRUE (f.deliver().empty());
    EXPECT_FALSE (f.control.dragging);
    EXPECT_TRUE (f.control.isTimerRunning());
    EXPECT_EQ (f.control.getTimerInterval(), WidgetTiming::gestureEndDelayMs);

    f.control.timerCallback();
    // The timer sends gestureEnd with the last proposed value and stops itself.
    EXPECT_EQ (f.deliver(), (Events { { gestureEnd, 74 } }));
    EXPECT_FALSE (f.control.isTimerRunning());
}

TEST (ValueControl, KnobDragProposesFromTheValueAtThePress)
{
    struct Case { int minimum, maximum, start, dx, dy, proposed; bool sends; };
    // In these cases dx − dy counts, so right and up raise. Ranges of 15 or more move one step per
    // pixel. Smaller ranges take 15 pixels a step, rounded down: 14 pixels on 0..5 gives 0 steps,
    // and 29 on 0..14 gives 1. A result equal to the value at the press sends nothing.
    const Case cases[] {
        { 0, 127, 64, 10, 0, 74, true },      // right raises
        { 0, 127, 64, 0, -10, 74, true },     // up raises
        { 0, 127, 64, -3, 0, 61, true },      // left lowers
        { 0, 127, 64, 0, 5, 59, true },       // down lowers
        { 0, 127, 64, 10, 10, 64, false },    // a diagonal cancels out
        { 0, 127, 64, 500, 0, 127, true },    // limited to the maximum
        { 0, 127, 64, -500, 0, 0, true },     // limited to the minimum
        { 0, 5, 2, 14, 0, 2, false },         // small ranges need 15 pixels a step
        { 0, 5, 2, 15, 0, 3, true },
        { 0, 5, 2, 0, 30, 0, true },
        { 0, 14, 7, 29, 0, 8, true },
        { 0, 15, 7, 1, 0, 8, true },          // from 15 up, one pixel a step
        { 30, 250, 30, -5, 0, 30, false },    // already at the minimum
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.minimum << ".." << c.maximum << " from " << c.start << " by " << c.dx << ", " << c.dy);
        ValueControlFixture f (ControlType::knob, c.minimum, c.maximum);
        f.control.setValue (c.start, {});
        f.control.pressAt (20, 20, false);
        f.deliver();

        // Movement is measured from the press at (20, 20), not from the previous drag.
        f.control.dragTo (20 + c.dx, 20 + c.dy);

        EXPECT_EQ (f.control.proposedValue, c.proposed);
        const auto expected = c.sends ? Events { { WidgetEventCode::valueDragged, c.proposed } } : Events {};
        EXPECT_EQ (f.deliver(), expected);
    }
}

TEST (ValueControl, VerticalSliderMapsThePointerHeightFromTheTop)
{
    struct Case { int y, proposed; };
    // The expected values fit 127 − 2 × (y − 15), held to 0..127: y 45 gives 67, y 0 to 15 give
    // 127 and y 200 gives 0. The value 100 before the press plays no part.
    for (const auto& c : { Case { 0, 127 }, Case { 15, 127 }, Case { 16, 125 }, Case { 45, 67 }, Case { 200, 0 } })
    {
        SCOPED_TRACE (c.y);
        ValueControlFixture f (ControlType::verticalSlider, 0, 127, 20, 100);
        f.control.setValue (100, {});
        f.control.pressAt (5, 50, false);
        EXPECT_EQ (f.deliver(), (Events { { gestureBegin, 0 } }));

        f.control.dragTo (5, c.y);
        EXPECT_EQ (f.deliver(), (Events { { WidgetEventCode::valueDragged, c.proposed } }));
    }
}

TEST (ValueControl, DragsDoNothingWithoutAPressOrOnFormsThatDoNotDrag)
{
    ValueControlFixture knob (ControlType::knob);
    // Without a press, a drag proposes nothing.
    knob.control.dragTo (100, 0);
    EXPECT_TRUE (knob.deliver().empty());

    // Drag-only begins a gesture on a press but ignores movement.
    ValueControlFixture dragOnly (ControlType::dragOnly);
    dragOnly.control.pressAt (0, 0, false);
    EXPECT_EQ (dragOnly.deliver(), (Events { { gestureBegin, 0 } }));
    dragOnly.control.dragTo (100, -100);
    EXPECT_TRUE (dragOnly.deliver().empty());
}

TEST (ValueControl, PressesOfEachFormSendTheirCodes)
{
    // Range 0..1 with value 0, so a toggle proposes 1. The 110-wide check accepts x 24 but not x
    // 25. The list's header waits for the release, and form 7 sends nothing.
    struct Case
    {
        const char* what;
        int type, w, h, x, y;
        Events sent;
    };
    // Switch 54 wide: its centre zone lies strictly between x 17 and x 37.
    const Case cases[] {
        { "check in its zone", ControlType::check, 110, 20, 24, 5, { { toggled, 1 } } },
        { "check right of its zone", ControlType::check, 110, 20, 25, 5, {} },
        { "switch inside the zone", ControlType::switchButton, 54, 30, 18, 5, { { toggled, 1 } } },
        { "switch at the zone's right end", ControlType::switchButton, 54, 30, 36, 5, { { toggled, 1 } } },
        { "switch on the zone's left edge", ControlType::switchButton, 54, 30, 17, 5, {} },
        { "switch on the zone's right edge", ControlType::switchButton, 54, 30, 37, 5, {} },
        { "toggle anywhere", ControlType::toggle, 40, 40, 39, 39, { { toggled, 1 } } },
        { "drag-only", ControlType::dragOnly, 40, 40, 3, 3, { { gestureBegin, 0 } } },
        { "list header", ControlType::list, 110, 32, 5, 5, {} },
        { "unknown form", 7, 40, 40, 3, 3, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ValueControlFixture f (c.type, 0, 1, c.w, c.h);
        f.control.pressAt (c.x, c.y, false);
        EXPECT_EQ (f.deliver(), c.sent);
    }
}

TEST (ValueControl, ToggleProposesTheOtherStateFromAnyValue)
{
    struct Case { int value, proposed; };
    for (const auto& c : { Case { 0, 1 }, Case { 1, 0 }, Case { 5, 0 } })
    {
        // Any value other than 0 toggles to 0, so 5 proposes 0.
        ValueControlFixture f (ControlType::toggle, 0, 5);
        f.control.setValue (c.value, {});
        f.control.pressAt (0, 0, false);
        EXPECT_EQ (f.deliver(), (Events { { toggled, c.proposed } })) << "value " << c.value;
    }
}

TEST (ValueControl, EveryFormButTheListEndsItsGestureAfterARelease)
{
    // Presses that toggled nothing (outside the check's or switch's zone) still end a gesture.
    for (const auto type : { ControlType::check, ControlType::knob, ControlType::verticalSlider, ControlType::toggle,
                             ControlType::dragOnly, ControlType::switchButton, 7 })
    {
        SCOPED_TRACE (type);
        // (53, 29) is the far corner of the 54 x 30 box, outside the zones of the check and the
        // switch.
        ValueControlFixture f (type, 0, 127, 54, 30);
        f.control.pressAt (53, 29, false);
        f.deliver();
        f.control.releaseAt (53, 29, false);
        ASSERT_TRUE (f.control.isTimerRunning());
        f.control.timerCallback();
        // The gesture end carries whatever value was last proposed.
        EXPECT_EQ (f.deliver(), (Events { { gestureEnd, f.control.proposedValue } }));
    }

    // A list press and release inside its header starts no timer.
    ValueControlFixture list (ControlType::list, 0, 3, 110, 32);
    list.control.pressAt (5, 5, false);
    list.control.releaseAt (5, 5, false);
    EXPECT_FALSE (list.control.isTimerRunning());
}

TEST (ValueControl, ListOpensItsValueListOnlyForAPressAndReleaseInsideTheHeader)
{
    struct Case { int pressY, releaseY; bool opens; };
    // Both press and release must fall above y 18: a release at 17 opens the list, a release at 18
    // does not, and neither does a press at 18.
    for (const auto& c : { Case { 5, 17, true }, Case { 5, 18, false }, Case { 18, 5, false }, Case { 25, 25, false } })
    {
        SCOPED_TRACE (testing::Message() << c.pressY << " -> " << c.releaseY);
        ValueControlFixture f (ControlType::list, 0, 3, 110, 32);
        f.control.pressAt (5, c.pressY, false);
        EXPECT_TRUE (f.deliver().empty());
        f.control.releaseAt (5, c.releaseY, false);
        EXPECT_EQ (f.deliver().size(), c.opens ? 1u : 0u);
        if (c.opens)
        {
            EXPECT_EQ (f.control.eventCode, WidgetEventCode::openValueList);
        }
        // The header flag is cleared by the release, whether or not the list opened.
        EXPECT_FALSE (f.control.listHeaderPressed);
    }
}

TEST (ValueControl, HitZonesFollowTheUiScale)
{
    ValueControlFixture list (ControlType::list, 0, 3, 110, 32);
    // At scale 2 the header's limit doubles, so y 35 still falls inside it.
    list.control.uiScale = 2.0f;
    list.control.pressAt (5, 35, false);
    list.control.releaseAt (5, 35, false);
    EXPECT_EQ (list.deliver().size(), 1u);

    ValueControlFixture check (ControlType::check, 0, 1, 110, 20);
    check.control.uiScale = 2.0f;
    // x 49 lies inside the scaled check zone; at scale 1 the zone stopped at 24.
    check.control.pressAt (49, 5, false);
    EXPECT_EQ (check.deliver(), (Events { { toggled, 1 } }));

    ValueControlFixture sw (ControlType::switchButton, 0, 1, 54, 30);
    sw.control.uiScale = 2.0f;
    sw.control.pressAt (35, 5, false);
    EXPECT_EQ (sw.deliver(), (Events { { toggled, 1 } }));
    // The switch's left edge doubles from 17 to 34, so 34 is out and 35 is in.
    sw.control.pressAt (34, 5, false);
    EXPECT_TRUE (sw.deliver().empty());
}

TEST (ValueControl, ContextClicksSendOnlyTheContextCode)
{
    for (const auto type : { ControlType::list, ControlType::check, ControlType::knob, ControlType::verticalSlider,
                             ControlType::toggle, ControlType::dragOnly, ControlType::switchButton })
    {
        SCOPED_TRACE (type);
        ValueControlFixture f (type, 0, 127, 54, 30);
        // A context press sends one contextRequest and starts no drag; its release starts no
        // timer.
        f.control.pressAt (20, 5, true);
        EXPECT_EQ (f.deliver().size(), 1u);
        EXPECT_EQ (f.control.eventCode, WidgetEventCode::contextRequest);
        EXPECT_FALSE (f.control.dragging);

        f.control.releaseAt (20, 5, true);
        EXPECT_FALSE (f.control.isTimerRunning());
        EXPECT_TRUE (f.deliver().empty());
    }
}

TEST (ValueControl, WheelStepsByOneWithinTheRangeAndStartsNoTimer)
{
    struct Case { int minimum, maximum, value; float delta; int proposed; bool sends; };
    // Only the sign of the delta counts, so -0.1 steps down by one. The result is held to the
    // range, and nothing is sent when it does not move.
    const Case cases[] {
        { 0, 127, 5, 1.0f, 6, true },
        { 0, 127, 5, -0.1f, 4, true },
        { 0, 127, 127, 1.0f, 127, false },
        { 0, 127, 0, -1.0f, 0, false },
        { 30, 250, 30, -1.0f, 30, false },
        { 30, 250, 30, 1.0f, 31, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value << " by " << c.delta);
        ValueControlFixture f (ControlType::knob, c.minimum, c.maximum);
        f.control.setValue (c.value, {});
        f.control.wheelMoved (c.delta);
        EXPECT_EQ (f.control.proposedValue, c.proposed);
        const auto expected = c.sends ? Events { { WidgetEventCode::wheelStep, c.proposed } } : Events {};
        EXPECT_EQ (f.deliver(), expected);
        EXPECT_FALSE (f.control.isTimerRunning());
    }

    ValueControlFixture still (ControlType::list, 0, 3);
    still.control.proposedValue = 42;
    // A zero delta leaves even an unrelated proposed value of 42 untouched.
    still.control.wheelMoved (0.0f);
    EXPECT_TRUE (still.deliver().empty());
    EXPECT_EQ (still.control.proposedValue, 42);
}

TEST (ValueControl, SetValueOfTheHeldValueKeepsTheOldTextUntilTheValueIsMarkedUnset)
{
    ValueControlFixture f (ControlType::knob);
    f.control.setValue (40, "forty");
    // The same value again keeps the first text, "forty".
    f.control.setValue (40, "other");
    EXPECT_EQ (f.control.valueText, "forty");

    // Marking the value unset makes the next setValue take both the value and its text.
    f.control.value = -1;
    f.control.setValue (40, "other");
    EXPECT_EQ (f.control.value, 40);
    EXPECT_EQ (f.control.valueText, "other");
}

TEST (ValueControl, SetValueLimitsToTheRange)
{
    struct Case { int minimum, maximum, given, stored; };
    // An inverted range 5..2 stores 5: the minimum wins over the maximum.
    for (const auto& c : { Case { 0, 127, 500, 127 }, Case { 0, 127, -5, 0 }, Case { 30, 250, 10, 30 }, Case { 5, 2, 3, 5 } })
    {
        ValueControlFixture f (ControlType::list, c.minimum, c.maximum);
        f.control.value = -1;
        f.control.setValue (c.given, "t");
        EXPECT_EQ (f.control.value, c.stored) << c.given;
        EXPECT_EQ (f.control.valueText, "t");
    }
}

TEST (ValueControl, KnobFrameRunsFromTheFirstToTheLastFrameOfTheStrip)
{
    struct Case { int minimum, maximum, value, frame; };
    // The expected frames fit (value − minimum) × 54 / range, rounded down: 64 of 0..127 gives
    // 27.2, so frame 27. Both ends of any range reach frames 0 and 54.
    for (const auto& c : { Case { 0, 127, 0, 0 }, Case { 0, 127, 64, 27 }, Case { 0, 127, 127, 54 },
                           Case { 30, 250, 30, 0 }, Case { 30, 250, 250, 54 }, Case { 0, 1, 1, 54 } })
    {
        ValueControlFixture f (ControlType::knob, c.minimum, c.maximum);
        f.control.value = -1;
        f.control.setValue (c.value, {});
        EXPECT_EQ (f.control.knobFrame, c.frame) << c.minimum << ".." << c.maximum << " at " << c.value;
    }
}

TEST (ValueControl, KnobFrameStaysOnTheStripWhateverTheRange)
{
    // An owner that sets the members itself may give a knob range that does not match the limits,
    // or none at all; the frame must still be one the strip holds.
    struct Case { int minimum, knobRange, value, frame; };
    // knobFrameFor takes value, minimum and knobRange. Values past the range give frame 54, values
    // below the minimum give 0, and a range of 0 or less gives 0.
    for (const auto& c : { Case { 0, 100, 127, 54 }, Case { 0, 100, 101, 54 }, Case { 10, 50, 0, 0 }, Case { 5, 0, 5, 0 },
                           Case { 5, -3, 9, 0 } })
        EXPECT_EQ (ValueControl::knobFrameFor (c.value, c.minimum, c.knobRange), c.frame)
            << "range " << c.knobRange << " at " << c.value;

    // A knob configured with an empty range shows its first frame.
    ValueControlFixture empty (ControlType::knob, 5, 5);
    // The configured range 5..5 holds 9 down to 5, and an empty range shows frame 0.
    empty.control.setValue (9, "5");
    EXPECT_EQ (empty.control.value, 5);
    EXPECT_EQ (empty.control.knobFrame, 0);

    // Every value of every range from 1 to 300 must map into the strip's 55 frames, 0 to 54.
    for (int range = 1; range <= 300; ++range)
        for (int v = 0; v <= range; ++v)
            ASSERT_TRUE (juce::isPositiveAndBelow (ValueControl::knobFrameFor (v, 0, range), 55)) << range << " " << v;
}

TEST (ValueControl, RepaintIsDeferredWhileRepaintOnChangeIsOff)
{
    ValueControlFixture f (ControlType::knob);
    // While off, setValue only marks a repaint as pending; turning it back on clears the mark, and
    // later changes leave it clear.
    f.control.repaintOnChange = false;
    f.control.setValue (10, "10");
    EXPECT_TRUE (f.control.repaintPending);

    f.control.setRepaintOnChange (true);
    EXPECT_FALSE (f.control.repaintPending);

    f.control.setValue (10, "10");
    EXPECT_FALSE (f.control.repaintPending);
}

TEST (ValueControl, ValueMenuOffersTheTextsWithTheValuePlusOneAsIdAndLeavesOutValuesWithoutText)
{
    QorCont control;
    // Glide modes have four texts; values 4 and 5 have none.
    control.configure (13, "Glide Mode", 382, 32, 80, 32, 0, 5, ControlType::list, ValueTextKinds::glideMode, 110);

    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    // Menu answer 3 is item id 3 and gives value 2; answer 0 is a dismissal and gives -1.
    prompts.menuChoices = { 3, 0 };

    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { control.showValueMenu (done); }), 2);
    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { control.showValueMenu (done); }), -1);

    ASSERT_EQ (prompts.offeredMenus.size(), 2u);
    const auto& menu = prompts.offeredMenus[0];
    EXPECT_EQ (menu.targetComponent, &control);
    ASSERT_EQ (menu.items.size(), 4u);
    for (int v = 0; v < 4; ++v)
    {
        // Ids start at 1 because a menu result of 0 means nothing was chosen.
        EXPECT_EQ (menu.items[(std::size_t) v].itemId, v + 1);
        EXPECT_EQ (menu.items[(std::size_t) v].text, parameterValueText (ValueTextKinds::glideMode, v));
        EXPECT_TRUE (menu.items[(std::size_t) v].isEnabled);
        EXPECT_FALSE (menu.items[(std::size_t) v].isTicked);
    }
}

TEST (ValueControl, ValueMenuOfANegativeMaximumIsEmpty)
{
    QorCont control;
    // A range of -3..-1 leaves no values to offer: the menu is empty and the answer is -1.
    control.configure (0, "", 0, 16, 80, 32, -3, -1, ControlType::list, 0, 0);

    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { control.showValueMenu (done); }), -1);
    ASSERT_EQ (prompts.offeredMenus.size(), 1u);
    EXPECT_TRUE (prompts.offeredMenus[0].items.empty());
}

TEST (ValueControl, AuxContBehavesAsTheValueControlWithMembersSetDirectly)
{
    // Set up only through its members, with no configure; its value starts unset at -1.
    auxCont channel;
    EXPECT_EQ (channel.value, -1);
    channel.type = ControlType::list;
    channel.minimum = 0;
    channel.maximum = 16;
    channel.designWidth = 50;
    channel.designHeight = 20;
    channel.setBounds (60, 137, 50, 20);
    channel.setValue (0, "Global");

    ChangeRecorder<Event> recorder (channel, [&] { return Event { channel.eventCode, channel.proposedValue }; });
    // A press and release inside the 20-pixel list opens the value list with proposed value 0.
    channel.pressAt (10, 10, false);
    channel.releaseAt (10, 10, false);
    EXPECT_EQ (recorder.deliver(), (Events { { WidgetEventCode::openValueList, 0 } }));

    // One wheel step up from 0 proposes 1.
    channel.wheelMoved (1.0f);
    EXPECT_EQ (recorder.deliver(), (Events { { WidgetEventCode::wheelStep, 1 } }));
}

TEST (ValueControl, MessagesCoalesceToTheLatestCodeAndValue)
{
    ValueControlFixture f (ControlType::knob);
    // On 0..127 a knob moves one step per pixel, so the drags to 5 and 9 coalesce into a single
    // valueDragged of 9.
    f.control.pressAt (0, 0, false);
    f.control.dragTo (5, 0);
    f.control.dragTo (9, 0);
    // The gesture begin is delivered at the press itself, so only the drags coalesce.
    EXPECT_EQ (f.deliver(), (Events { { gestureBegin, 0 }, { WidgetEventCode::valueDragged, 9 } }));
}

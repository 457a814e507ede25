// Input that arrives together, before the message loop runs (X delivers a fast hand's events in one
// batch): a press that begins a gesture and the drag that follows it must still show the listener
// the begin before the values, or the host records the values outside any gesture; wheel steps
// must each count.

#include "model/ParameterVocabulary.h"
#include "widgets/Envel.h"
#include "widgets/QorCont.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

TEST (GestureBeginDelivery, AKnobDraggedAtOnceAfterThePressStillBeginsItsGesture)
{
    for (const int type : { (int) ControlType::knob, (int) ControlType::verticalSlider })
    {
        QorCont control;
        control.configure (7, "Caption", 100, 50, 65, 64, 0, 127, type, ValueTextKinds::plainNumber, 0);
        control.setValue (64, "64");
        ChangeRecorder<int> recorder { control, [&] { return control.eventCode; } };

        control.pressAt (30, 40, false);
        control.dragTo (30, 10);   // no message delivered in between
        const auto codes = recorder.deliver();

        ASSERT_FALSE (codes.empty()) << "type " << type;
        EXPECT_EQ (codes.front(), WidgetEventCode::gestureBegin) << "type " << type;
        EXPECT_EQ (codes.back(), WidgetEventCode::valueDragged) << "type " << type;
    }
}

TEST (GestureBeginDelivery, AnEnvelopeHandleDraggedAtOnceAfterThePressStillBeginsItsGesture)
{
    Envel envelope;
    envelope.setBounds (0, 0, 226, 83);
    envelope.attack = envelope.decay = envelope.sustain = envelope.release = 30.0f;
    envelope.updatePath();
    ChangeRecorder<int> recorder { envelope, [&] { return envelope.eventCode; } };

    const auto peak = envelope.points[1].roundToInt();
    envelope.pressAt (peak.x, peak.y, false);
    envelope.dragTo (peak.x + 20, peak.y, false);
    const auto codes = recorder.deliver();

    ASSERT_EQ (codes.size(), 2u);
    EXPECT_EQ (codes[0], WidgetEventCode::gestureBegin);
    EXPECT_EQ (codes[1], WidgetEventCode::valueDragged);
}

namespace
{
/** Commits every proposed value, as the editor panel does. */
struct CommittingListener final : juce::ChangeListener
{
    explicit CommittingListener (QorCont& c) : control (c) { control.addChangeListener (this); }
    ~CommittingListener() override { control.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        control.setValue (control.proposedValue, juce::String (control.proposedValue));
    }

    QorCont& control;
};
} // namespace

TEST (WheelStepDelivery, WheelStepsThatArriveTogetherEachCount)
{
    QorCont control;
    control.configure (20, "Frequency", 20, 209, 65, 64, 0, 164, ControlType::knob, ValueTextKinds::plainNumber, 0);
    control.setValue (10, "10");
    CommittingListener listener (control);

    for (int step = 0; step < 3; ++step)
        control.wheelMoved (1.0f);   // no message delivered in between
    control.dispatchPendingMessages();
    EXPECT_EQ (control.value, 13);

    control.wheelMoved (-1.0f);
    control.wheelMoved (-1.0f);
    control.dispatchPendingMessages();
    EXPECT_EQ (control.value, 11);
}

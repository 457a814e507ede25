/*
 * Holds one keyboard wheel position from 0 to 127, shown as a film-strip frame. setWheelValue is
 * the only path that moves it: drags, mouse-wheel steps and the pitch wheel's return all call it
 * with notify on. With notify, it posts the value to the link's value queue and sends pitch bend
 * or a controller to the MIDI ports, each only when its pointer is set.
 */
#include "WheelCnt.h"

#include "engine/MidiCntrState.h"
#include "engine/MidiLinkConstants.h"
#include "widgets/WidgetArt.h"

// `value` is declared before `frame`, so frameFor reads the already limited value.
WheelCnt::WheelCnt (MidiCntrState& linkState, int initialValue, bool pitchWheel)
    : link (linkState),
      isPitchWheel (pitchWheel),
      value (juce::jlimit (Wheel::minimumValue, Wheel::maximumValue, (float) initialValue)),
      frame (frameFor (value)),
      filmStrip (loadWidgetArt (ArtCatalogue::wheelStrip))
{
    setOpaque (true);
    setSize ((int) Wheel::designWidth, (int) Wheel::designHeight);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

WheelCnt::~WheelCnt() = default;

int WheelCnt::frameFor (float position)
{
    // Truncates toward zero: position 0 gives frame 0, and position 127 gives the last frame.
    return (int) (position * (float) (ArtCatalogue::wheelFrameCount - 1) / Wheel::maximumValue);
}

void WheelCnt::setWheelValue (int v, bool notify)
{
    // Limited by the `minimum` and `maximum` members, which an owner may narrow from 0 to 127.
    const auto n = juce::jmin (juce::jmax ((float) v, minimum), maximum);

    // An unchanged position sends nothing and does not repaint.
    if (n == value)
        return;

    value = n;
    frame = frameFor (n);

    if (notify)
    {
        using namespace kervex::link;
        const auto position = (int) n;

        if (isPitchWheel)
        {
            // Position 64 gives a bend of 8192 and position 127 gives 16256.
            const auto bend = position * Wheel::bendPerStep;

            if (link.valueQueue != nullptr)
                link.valueQueue->postValue (hostPitchBendIndex, (float) bend / pitchBendScale);
            if (link.ports != nullptr)
                link.ports->sendPitchBend (link.baseChannel, bend);
        }
        else
        {
            // Only the modulation wheel follows the keyboard channel.
            const int keyboardChannel = link.keyboardChannel;
            // A keyboard channel of 0 or below falls back to the base channel.
            const int channel = keyboardChannel > 0 ? keyboardChannel : (int) link.baseChannel;

            if (link.valueQueue != nullptr)
                link.valueQueue->postValue (hostFirstControllerIndex + modWheelController, n / controllerScale);
            if (link.ports != nullptr)
                link.ports->sendController (channel, modWheelController, position);
        }
    }

    // Repaints even when not notifying, so positions set by the owner are shown.
    repaint();
}

void WheelCnt::pressAt (int y)
{
    startY = y;
    startValue = (int) value;
}

void WheelCnt::dragTo (int y)
{
    // Measured from the press: dragging 10 pixels up from a press at position 40 gives 50.
    // Positions outside the range are limited by setWheelValue.
    const auto n = startValue + (startY - y);

    if ((float) n != value)
        setWheelValue (n, true);
}

void WheelCnt::releaseAt()
{
    // Only the pitch wheel springs back, with notify, so the centre bend is sent. The modulation
    // wheel keeps its position.
    if (isPitchWheel)
        setWheelValue (Wheel::pitchCentre, true);
}

void WheelCnt::wheelMoved (float deltaY)
{
    if (deltaY > 0.0f)
        setWheelValue ((int) (value + 1.0f), true);
    else if (deltaY < 0.0f)
        setWheelValue ((int) (value - 1.0f), true);
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.y);
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    releaseAt();
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    wheelMoved (wheel.deltaY);
}

void WheelCnt::paint (juce::Graphics& g)
{
    const auto s = uiScale;

    g.fillAll (juce::Colours::black);
    g.setOpacity (1.0f);
    // The source column is the frame index times the strip's stride, and the destination width
    // follows the scaled design bounds.
    g.drawImage (filmStrip, 0, 0, (int) (designBounds.getWidth() * s), (int) (Wheel::designHeight * s),
                 ArtCatalogue::wheelFrameStride * frame, 0, ArtCatalogue::wheelFrameWidth, filmStrip.getHeight());
}

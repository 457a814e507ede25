#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// Range, layout and frames of the pitch and modulation wheels.
namespace Wheel
{
inline constexpr float minimumValue = 0.0f;
inline constexpr float maximumValue = 127.0f;
/** The pitch wheel springs back to this position: bend 8192, the centre. */
inline constexpr int pitchCentre = 64;
/** A position times this is the 14-bit pitch bend sent. */
inline constexpr int bendPerStep = 128;
inline constexpr float designWidth = 24.0f;
inline constexpr float designHeight = 112.0f;
} // namespace Wheel

/** The pitch wheel or the modulation wheel of the keyboard panel: a film strip of a wheel whose
    position (0 to 127) is dragged with the mouse (one pixel a step, up raises) or turned with the
    mouse wheel. A move by the user is posted to the host through the MIDI link's value queue and
    sent to the Tetra at once: the pitch wheel as host parameter 1057 and a pitch bend of position
    × 128 on the base channel, springing back to the centre when released; the modulation wheel as
    host parameter 802 and controller 1 on the keyboard channel (the base channel while that is 0).
    The owner shows movements that come from the Tetra with setWheelValue (v, false).

    Mouse input arrives through pressAt, dragTo, releaseAt and wheelMoved (component pixels), which
    the JUCE overrides call. Message thread only. */
class WheelCnt : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    /** A wheel at `initialValue` (limited to 0 to 127). */
    WheelCnt (MidiCntrState& link, int initialValue, bool isPitchWheel);
    ~WheelCnt() override;

    /** Moves the wheel to v (limited to 0 to 127); nothing when it is already there. With `notify`
        the new position goes to the host and the Tetra. */
    void setWheelValue (int v, bool notify);

    void pressAt (int y);
    void dragTo (int y);
    void releaseAt();
    /** One wheel event: above 0 one step up, below 0 one step down. */
    void wheelMoved (float deltaY);

    /** The film-strip frame of a position: 0 at 0, the last frame at 127. */
    static int frameFor (float position);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    MidiCntrState& link;
    const bool isPitchWheel;
    float minimum = Wheel::minimumValue;
    float maximum = Wheel::maximumValue;
    float value = 0.0f;
    int frame = 0;
    float uiScale = 1.0f;
    /** The unscaled bounds; the owner sets the component bounds to them times the scale. */
    juce::Rectangle<float> designBounds { 0.0f, 0.0f, Wheel::designWidth, Wheel::designHeight };
    /** Pointer y and the position at the last press. */
    int startY = 0;
    int startValue = 0;

private:
    juce::Image filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelCnt)
};

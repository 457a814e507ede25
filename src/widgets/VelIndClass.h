#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// Layout of the velocity setter in design pixels.
namespace VelocitySetter
{
inline constexpr int designWidth = 70;
inline constexpr int designHeight = 118;
inline constexpr int maximumVelocity = 127;
/** A press left of this arms the drag. */
inline constexpr float barColumnWidth = 40.0f;
inline constexpr float barTop = 16.0f;
inline constexpr float barWidth = 15.0f;
inline constexpr float barHeight = 103.0f;
inline constexpr float barCorner = 3.0f;
inline constexpr float barOutlineThickness = 1.6f;
/** The area a changed velocity repaints. */
inline constexpr float repaintWidth = 60.0f;
inline constexpr float repaintHeight = 102.0f;
inline constexpr float boxX = 26.0f;
inline constexpr float textWidth = 25.0f;
inline constexpr float valueFontHeight = 11.0f;
inline constexpr float captionFontHeight = 10.0f;
inline constexpr float captionWidth = 80.0f;
inline constexpr float captionHeight = 13.0f;
inline constexpr const char* caption = "Note Velocity";
/** Shown while no velocity is set (below 0). */
inline constexpr const char* unsetText = "KBD";

const juce::Colour barBackColour { 0x66374c53 };
const juce::Colour barDarkColour { 0xff101010 };
const juce::Colour barOutlineColour { 0xff4d5051 };
const juce::Colour valueColour { 0xff76bdd2 };
const juce::Colour captionColour { 0xffffffff };
} // namespace VelocitySetter

/** The note-velocity setter of the on-screen keyboard: a level bar with the velocity in a number
    box. A vertical drag that began on the bar column sets the velocity to 127 less the pointer's y
    (one pixel a step, limited to 0 to 127) and writes it to `MidiCntrState::keyboardVelocity`.

    Mouse input arrives through pressAt and dragTo (component pixels), which the JUCE overrides
    call. Message thread only. */
class VelIndClass : public juce::Component
{
public:
    explicit VelIndClass (MidiCntrState& link);
    ~VelIndClass() override;

    /** A press at x: arms the drag when it is on the bar column. */
    void pressAt (int x);
    /** A drag to y, while armed. */
    void dragTo (int y);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    MidiCntrState& link;
    float uiScale = 1.0f;
    /** The unscaled bounds; the owner sets the component bounds to them times the scale. */
    juce::Rectangle<float> designBounds { 0.0f, 0.0f, (float) VelocitySetter::designWidth, (float) VelocitySetter::designHeight };
    /** The velocity shown, 0 to 127; below 0 the box shows "KBD". */
    int velocity = -1;
    bool armed = false;

private:
    juce::Image numberBoxImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelIndClass)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An LED with a caption that toggles when its LED is pressed and sends a change message; the
    listener reads `state`. Message thread only. */
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED();

    /** A press at x in component pixels: only the LED reacts. */
    void pressAt (int x);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String caption;
    bool state = false;
    juce::Colour textColour { 0xffffffff };
    float fontHeight = 13.0f;
    /** Off LED at x 0, on LED at x 15. */
    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};

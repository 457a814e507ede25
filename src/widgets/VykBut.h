#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The image button of the library's category strip. The owner gives it a face picture (100 pixels
    wide; the upper half is drawn); a release over the button after a press on it sends a change
    message. Mouse input arrives through pressAt, releaseAt and setHover. Message thread only. */
class VykBut : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    VykBut (const juce::String& text, int id);

    void pressAt();
    /** A release at (x, y) in component pixels; edges count as over the button. */
    void releaseAt (int x, int y);
    void setHover (bool isOver);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String text;
    int id = 0;
    juce::Image image;
    /** The face is centred vertically as if the button were this high. */
    int imageRowHeight = 18;
    float fontHeight = 13.0f;
    juce::Colour textColour { 0xffffffff };
    juce::Colour pressedTextColour { 0xffffffff };
    bool pressed = false;
    bool hover = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VykBut)
};

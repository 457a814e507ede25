#pragma once

// The check box of the MIDI setup window; the instrument build only.
#if ! KERVEX_CONTROL_BUILD

#include <juce_gui_basics/juce_gui_basics.h>

/** A check box that toggles on the press and sends a change message; the owner reads `ticked`.
    The caption is drawn beside the box by the box itself when `captionInside` is set, else by the
    parent through drawCaption. Message thread only. */
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    Check_But();

    void pressAt();
    void releaseAt();

    /** Draws the caption right of the box into the parent's graphics, unless `captionInside`. */
    void drawCaption (juce::Graphics& parentGraphics) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool ticked = false;
    bool pressed = false;
    juce::String caption;
    juce::Colour captionColour { 0xff000000 };
    float captionHeight = 14.0f;
    bool captionInside = false;

private:
    /** Draws the caption right of a box whose top left lies at `boxOrigin` in g. */
    void paintCaptionAt (juce::Graphics& g, juce::Point<int> boxOrigin) const;

    juce::Image tickedImage, untickedImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};

#endif

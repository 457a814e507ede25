#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The value control shared by QorCont and auxCont: a list, check, knob or switch (and three
    input-only forms, see ControlType) that never commits a value of its own. On user input it
    stores a proposed value and a WidgetEventCode in its members and sends a change message; the
    listener reads them and commits through setValue.

    The members are public: owners configure and read them directly. Mouse input arrives through
    pressAt, dragTo, releaseAt and wheelMoved (component pixels), which the JUCE overrides call.
    Message thread only. */
class ValueControl : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::Timer
{
public:
    ValueControl();
    ~ValueControl() override;

    /** Commits a value and its display text. The value is limited to minimum..maximum (minimum
        wins when the range is empty); when the result equals the held value nothing happens, so
        an owner that must show a new text for the same value first stores -1 in `value`. */
    void setValue (int newValue, const juce::String& text);

    /** Sets `repaintOnChange`; a repaint owed while it was off is done now. */
    void setRepaintOnChange (bool shouldRepaint);

    /** A press at (x, y); `contextClick` for the right button or the Ctrl key. */
    void pressAt (int x, int y, bool contextClick);
    void dragTo (int x, int y);
    void releaseAt (int x, int y, bool contextClick);
    /** One wheel event: above 0 steps up, below 0 steps down, 0 does nothing. */
    void wheelMoved (float deltaY);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    int paramIndex = 0;
    int eventCode = 0;
    int formatId = 0;
    int value = -1;
    int proposedValue = 0;
    int minimum = 0;
    int maximum = 0;
    /** A ControlType; an unknown type draws nothing and only ends gestures. */
    int type = -1;
    juce::String caption;
    juce::String valueText;
    int listWidth = 0;
    /** The owner's number for a context click; the control does not use it. */
    int section = -1;
    /** Scale of all drawing and hit tests; the owner sets it with the bounds. */
    float uiScale = 1.0f;
    /** The unscaled bounds; the owner sets the component bounds to them times the scale. */
    juce::Rectangle<float> designBounds;
    int designWidth = 0;
    int designHeight = 0;
    bool dragging = false;
    bool listHeaderPressed = false;
    int dragStartValue = 0;
    int mouseDownX = 0;
    int mouseDownY = 0;
    /** The knob's film-strip frame, 0 to the last frame of the strip. */
    int knobFrame = 0;
    int knobRange = 0;
    int sliderStep = 0;
    int sliderThumbHeight = 0;
    bool repaintOnChange = true;
    bool repaintPending = false;
    bool fillBackground = false;
    juce::Colour backgroundColour;

    /** The film-strip frame shown for `v` with the control's minimum and knob range: 0 at the
        minimum, the last frame at the maximum, 0 for an empty range. */
    static int knobFrameFor (int v, int minimum, int knobRange);

protected:
    /** Fetches the pictures the current `type` draws (shared through the image cache). */
    void loadImagesForType();
    /** Fetches the pictures of every drawable type. */
    void loadAllImages();

private:
    int scaled (float designPixels) const;
    void paintList (juce::Graphics& g);
    void paintTwoState (juce::Graphics& g, int imageX);
    void paintKnob (juce::Graphics& g);
    void proposeToggle();

    juce::Image valueBoxImage, arrowImage, frameImage, switchImage, knobStripImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueControl)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The looks of a QorBut; any other style draws like `plain` and takes no colours from configure. */
namespace ButtonStyle
{
    /** A toggle with an LED at its left; only the LED and its margin react. */
    constexpr int toggleWithLed = 1;
    constexpr int plain = 5;
    /** Drawn by an inner text button, which alone reacts (bank, category and command buttons). */
    constexpr int panelButton = 130;
    /** As panelButton; the owner shows on or off through the inner button's colour (mode buttons). */
    constexpr int modeButton = 135;
    /** Drawn by an inner text button (dialog buttons); the strip below it reacts too. */
    constexpr int dialogButton = 140;
}

/** The button of the widget set. A press (or a click of the inner button) sends a change message;
    the listener tells buttons apart by `id` and reads `state`. A toggle with LED inverts `state` at
    the release that follows an accepted press; a listener may set `state` on any style to show the
    button latched. Mouse input arrives through pressAt and releaseAt (component pixels).
    Message thread only. */
class QorBut : public juce::Component,
               public juce::ChangeBroadcaster,
               public juce::Button::Listener
{
public:
    QorBut (const juce::String& text, int id, int style);
    ~QorBut() override;

    /** Applies the style's colours, font and pictures, creating the inner button where the style
        has one (laid out for the size w x h); with `applyBounds` the button is then placed at
        (x, y, w, h). Called once after construction. */
    void configure (int x, int y, int w, int h, bool applyBounds);

    void pressAt (int x, int y);
    void releaseAt();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

    juce::String text;
    int id = 0;
    int style = ButtonStyle::plain;
    bool state = false;
    bool pressed = false;
    float fontHeight = 13.0f;
    juce::Colour topLeftColour, bottomRightColour;
    juce::Colour backgroundColour, pressedBackgroundColour;
    juce::Colour textColour, pressedTextColour;
    juce::Image offImage, onImage;
    std::unique_ptr<juce::TextButton> innerButton;

private:
    bool hasInnerButton() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorBut)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The frame a QorLabel draws behind its text. */
namespace LabelFrame
{
    constexpr int none = 0;
    constexpr int filled = 1;
    constexpr int filledWithBorder = 2;
}

/** A text label that sends a change message when pressed inside it (its edges excluded). The owner
    sets every member before the label is shown. Message thread only. */
class QorLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    QorLabel() = default;

    /** A press at (x, y) in component pixels. */
    void pressAt (int x, int y);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::String text;
    /** Empty gives the default typeface. */
    juce::String typeface;
    float fontHeight = 13.0f;
    int fontStyle = juce::Font::plain;
    juce::Justification justification { juce::Justification::centredLeft };
    juce::Colour textColour { 0xffffffff };
    int frameStyle = LabelFrame::none;
    juce::Colour backgroundColour;
    juce::Colour borderColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorLabel)
};

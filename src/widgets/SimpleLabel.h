#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A filled label with one line of text in its top 20 pixels. Message thread only. */
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel() = default;

    void paint (juce::Graphics& g) override;

    juce::Colour backgroundColour;
    juce::Colour textColour { 0xffffffff };
    float fontHeight = 13.0f;
    int fontStyle = juce::Font::plain;
    juce::Justification justification { juce::Justification::centredLeft };
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};

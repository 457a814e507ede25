/*
 * Fills its bounds and draws the text, if any, in the top 20 pixels.
 */
#include "SimpleLabel.h"

#include "widgets/ArialSubstitute.h"

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // Empty text shows only the background.
    if (text.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (arialFont (fontHeight, fontStyle));
    // The text area is 20 pixels high whatever the component's height.
    g.drawText (text, juce::Rectangle<int> (0, 0, getWidth(), 20), justification, true);
}

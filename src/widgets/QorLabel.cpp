/*
 * Draws a one-line text over an optional fill and border chosen by frameStyle, and reports presses
 * inside it as change messages.
 */
#include "QorLabel.h"

void QorLabel::pressAt (int x, int y)
{
    // Strict bounds keep presses on the edge out. The label changes no state of its own; only the
    // listener is told.
    if (x > 0 && x < getWidth() && y > 0 && y < getHeight())
        sendChangeMessage();
}

void QorLabel::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void QorLabel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    // The frame styles are ordered, so filledWithBorder gets both the fill and the border.
    if (frameStyle >= LabelFrame::filled)
    {
        g.setColour (backgroundColour);
        g.fillRect (bounds);
    }

    if (frameStyle >= LabelFrame::filledWithBorder)
    {
        g.setColour (borderColour);
        g.drawRect (bounds, 1);
    }

    g.setFont (typeface.isEmpty() ? juce::Font (fontHeight, fontStyle) : juce::Font (typeface, fontHeight, fontStyle));
    g.setColour (textColour);
    // false: text that does not fit is not shortened with an ellipsis.
    g.drawText (text, bounds, justification, false);
}

/*
 * Draws a button face from the upper half of a picture 100 pixels wide: narrow buttons copy its
 * left columns, and wider ones stretch a middle slice between its two-pixel edges. Hover and press
 * add dark veils. A press followed by a release inside the bounds broadcasts a change.
 */
#include "VykBut.h"

#include "widgets/ArialSubstitute.h"

namespace
{
// The face picture: 100 columns, of which the outer 2 on each side are its edges.
constexpr int faceWidth = 100;
constexpr int faceEdge = 2;
// Buttons up to this width show the face's columns unscaled; wider ones stretch its middle.
constexpr int widestUnstretched = faceWidth - 1;
// The slice of the face stretched across a wide button: columns 2 to 11.
constexpr int stretchedMiddleX = 2;
constexpr int stretchedMiddleWidth = 10;

const juce::Colour hoverVeil { 0x11000000 };
const juce::Colour pressedVeil { 0x22000000 };
} // namespace

VykBut::VykBut (const juce::String& newText, int newId) : text (newText), id (newId)
{
}

void VykBut::pressAt()
{
    pressed = true;
    // Only the pressed look is shown here; the change is sent on release.
    repaint();
}

void VykBut::releaseAt (int x, int y)
{
    if (! pressed)
        return;

    pressed = false;

    // Bounds are inclusive, so a release on the right or bottom edge still counts. A release
    // outside clears the press without repainting or broadcasting.
    if (x >= 0 && x <= getWidth() && y >= 0 && y <= getHeight())
    {
        repaint();
        sendChangeMessage();
    }
}

void VykBut::setHover (bool isOver)
{
    hover = isOver;
    repaint();
}

void VykBut::mouseEnter (const juce::MouseEvent&)
{
    setHover (true);
}

void VykBut::mouseExit (const juce::MouseEvent&)
{
    setHover (false);
}

void VykBut::mouseDown (const juce::MouseEvent&)
{
    pressAt();
}

void VykBut::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.x, e.y);
}

void VykBut::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The source height is half the picture, so only its upper half is used. An invalid or
    // one-pixel-high picture gives 0 and draws no face.
    const auto s = image.isValid() ? image.getHeight() / 2 : 0;
    // With a height of 24 and a row height of 18, the face starts 3 pixels down.
    const auto y0 = (int) ((float) (h - imageRowHeight) * 0.5f);

    if (s > 0)
    {
        g.setOpacity (1.0f);

        if (w <= widestUnstretched)
        {
            // Source and destination widths are equal, so the columns are copied unstretched.
            g.drawImage (image, 0, y0, w, h, 0, 0, w, s);
        }
        else
        {
            g.drawImage (image, 0, y0, w, h, stretchedMiddleX, 0, stretchedMiddleWidth, s);
            // Drawn after the stretched slice, so the left edge columns cover its start.
            g.drawImage (image, 0, y0, faceEdge, h, 0, 0, faceEdge, s);
        }

        // The right edge always comes from the picture's last two columns, placed at the button's
        // right side.
        g.drawImage (image, w - faceEdge, y0, faceEdge, h, faceWidth - faceEdge, 0, faceEdge, s);
    }

    if (hover)
    {
        g.setColour (hoverVeil);
        g.fillAll();
    }

    // Drawn after the hover veil, so a hovered and pressed button is darkened by both.
    if (pressed)
    {
        g.setColour (pressedVeil);
        g.fillAll();
    }

    g.setColour (pressed ? pressedTextColour : textColour);
    g.setFont (arialFont (fontHeight));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

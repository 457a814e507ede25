/*
 * A check box that flips `ticked` on the press and broadcasts the change at once; the release only
 * clears the pressed face. The three faces are loaded once in the constructor. The caption has the
 * same geometry whether the box paints it itself or the parent paints it through drawCaption,
 * offset by the box's position.
 */
#include "Check_But.h"

#if ! KERVEX_CONTROL_BUILD

#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

namespace
{
constexpr int boxSize = 30;
constexpr int captionLeft = 30;
constexpr int captionWidth = 300;
constexpr int captionLineHeight = 15;
constexpr int imageInset = 2;
} // namespace

Check_But::Check_But()
{
    tickedImage = loadWidgetArt (ArtCatalogue::checkTicked);
    untickedImage = loadWidgetArt (ArtCatalogue::checkUnticked);
    pressedImage = loadWidgetArt (ArtCatalogue::checkPressed);
    setSize (boxSize, boxSize);
}

void Check_But::pressAt()
{
    pressed = true;
    // Toggled on the press, not the release, so a press dragged off the box still counts.
    ticked = ! ticked;
    repaint();
    // The message is asynchronous; the listener reads `ticked` when it arrives.
    sendChangeMessage();
}

void Check_But::releaseAt()
{
    pressed = false;
    repaint();
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    pressAt();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    releaseAt();
}

void Check_But::paintCaptionAt (juce::Graphics& g, juce::Point<int> boxOrigin) const
{
    g.setColour (captionColour);
    g.setFont (arialFont (captionHeight));
    g.drawText (caption, juce::Rectangle<int> (boxOrigin.x + captionLeft, boxOrigin.y, captionWidth, captionLineHeight),
                juce::Justification::centredLeft, true);
}

void Check_But::drawCaption (juce::Graphics& g) const
{
    // The parent's graphics are in parent coordinates, so the box's own position is the origin.
    if (! captionInside)
        paintCaptionAt (g, getPosition());
}

void Check_But::paint (juce::Graphics& g)
{
    if (captionInside)
        paintCaptionAt (g, {});

    const auto& picture = ArtCatalogue::checkTicked;
    // The pressed face wins over the ticked state until the release.
    const auto& image = pressed ? pressedImage : (ticked ? tickedImage : untickedImage);
    g.setOpacity (1.0f);
    // Each face is drawn at its own 20 × 11 size, 2 pixels in from the top left.
    g.drawImage (image, imageInset, imageInset, picture.width, picture.height, 0, 0, picture.width, picture.height);
}

#endif

/*
 * Toggles state on presses over the LED and notifies listeners. It paints the off or on cell of
 * the LED picture with the caption to its right.
 */
#include "SwitchLED.h"

#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

namespace
{
// Presses right of this x fall on the caption and are ignored.
constexpr int switchLedZoneRight = 19;
} // namespace

SwitchLED::SwitchLED()
{
    image = loadWidgetArt (ArtCatalogue::switchLed);
}

void SwitchLED::pressAt (int x)
{
    // Any x up to 19, negative ones included, toggles.
    if (x > switchLedZoneRight)
        return;

    // The state flips before the message is sent, so a listener reads the new state.
    state = ! state;
    sendChangeMessage();
    repaint();
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x);
}

void SwitchLED::paint (juce::Graphics& g)
{
    const auto cell = ArtCatalogue::switchLedCellWidth;
    const auto height = ArtCatalogue::switchLed.height;

    g.setOpacity (1.0f);
    // The source x picks the off or on cell; the LED is drawn 5 pixels down.
    g.drawImage (image, 0, 5, cell, height, state ? ArtCatalogue::switchLedOnX : 0, 0, cell, height);

    g.setColour (textColour);
    g.setFont (arialFont (fontHeight));
    // The caption starts at x 20, just right of the press zone.
    g.drawText (caption, juce::Rectangle<int> (20, 0, 140, 18), juce::Justification::centredLeft, true);
}

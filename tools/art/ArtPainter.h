#pragma once

#include "widgets/ArtCatalogue.h"

#include <juce_graphics/juce_graphics.h>

// Draws the pictures of the widget set: a dark hardware front panel with metal knobs, lit LEDs, an
// amber envelope display and a green-tinted LCD. Everything is drawn with JUCE's software renderer
// from fixed numbers (no fonts, no randomness beyond a fixed seed), so the same build always draws
// the same pixels.
namespace ArtPainter
{
/** The picture drawn at its catalogue size; an invalid image for a picture it does not know. */
juce::Image paint (const ArtCatalogue::Picture& picture);
} // namespace ArtPainter

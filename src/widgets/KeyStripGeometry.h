#pragma once

#include "widgets/ArtCatalogue.h"

#include <juce_graphics/juce_graphics.h>

// The layout the octave strip and the split-point strip share: a miniature keyboard drawn at 25
// design pixels to the octave, shaded with a veil over the keys outside the range or zone.
namespace KeyStripGeometry
{
inline constexpr int designWidth = ArtCatalogue::keyStrip.width;
inline constexpr int designHeight = ArtCatalogue::keyStrip.height;
inline constexpr int octaveWidth = ArtCatalogue::keyStripOctaveWidth;
inline constexpr int lowestNote = 0;
inline constexpr int highestNote = 127;

/** Design x of each semitone within its octave; semitone 11 lies one pixel beyond the octave. */
inline constexpr int semitoneOffsets[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };

/** Laid over the keys outside the range or zone. */
const juce::Colour shadeColour { 0x66000000 };

/** The pixel x of note n at scale s: (semitone offset + 25 per octave) × s, truncated. A negative
    note is taken as note 0. */
inline int noteX (int note, float scale)
{
    const auto n = juce::jmax (lowestNote, note);
    return (int) ((float) (semitoneOffsets[n % 12] + octaveWidth * (n / 12)) * scale);
}

/** Draws the strip's keyboard picture over the whole design size at scale s; returns the strip's
    pixel height. */
inline int drawStrip (juce::Graphics& g, const juce::Image& stripImage, float scale)
{
    const auto stripHeight = (int) ((float) designHeight * scale);
    g.setOpacity (1.0f);
    g.drawImage (stripImage, 0, 0, (int) ((float) designWidth * scale), stripHeight,
                 0, 0, stripImage.getWidth(), stripImage.getHeight());
    return stripHeight;
}
} // namespace KeyStripGeometry

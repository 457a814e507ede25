/*
 * Turns a press on the key-strip picture into the first note of the keyboard range, and paints the
 * strip with the notes outside that range shaded. pressAt does the arithmetic, stores lowNote and
 * writes the octave to the shared MidiCntrState; paint reads lowNote and span.
 */
#include "OctaveKeyClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/KeyStripGeometry.h"
#include "widgets/WidgetArt.h"

OctaveKeyClass::OctaveKeyClass (MidiCntrState& linkState)
    : link (linkState),
      stripImage (loadWidgetArt (ArtCatalogue::keyStrip))
{
    setOpaque (true);
    setSize (KeyStripGeometry::designWidth, KeyStripGeometry::designHeight);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

OctaveKeyClass::~OctaveKeyClass() = default;

void OctaveKeyClass::pressAt (int x)
{
    if (x < 0 || x > getWidth())
        return;

    using namespace OctaveStrip;
    const auto s = uiScale;

    // The white key under the pointer, counted from one octave into the strip.
    auto w = ((float) x / s - (float) KeyStripGeometry::octaveWidth * s) / whiteKeyWidth;
    const auto octave = (int) (w / (float) whiteKeysPerOctave);
    const auto white = (int) (w - (float) (whiteKeysPerOctave * octave));

    // Turns the white-key index into its semitone while keeping the fraction. For example, w 16.5
    // gives octave 2 and white 2, so w becomes 18.5, the note 18 + 10 = 28 and lowNote 24. A
    // negative w fails this check and the note clamps to 0.
    if (juce::isPositiveAndBelow (white, whiteKeysPerOctave))
        w += (float) (whiteKeySemitones[white] - white);

    const auto note = juce::jmax (0, (int) w + notesPerPressedOctave * octave);
    lowNote = juce::jmin (note / 12 * 12, highestLowNote);

    repaint();
    link.keyboardOctave = lowNote / 12;
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x);
}

void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e)
{
    pressAt (e.x);
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    using namespace KeyStripGeometry;
    const auto s = uiScale;
    const auto stripHeight = drawStrip (g, stripImage, s);

    g.setColour (shadeColour);
    const auto xHigh = juce::jmax (0, noteX (lowNote + span, s));
    g.fillRect (xHigh, 0, juce::roundToInt (OctaveStrip::shadeReach * s), stripHeight);
    // At lowNote 0 this rectangle has width 0, so nothing is shaded on the left.
    g.fillRect (0, 0, noteX (lowNote, s), stripHeight);
}

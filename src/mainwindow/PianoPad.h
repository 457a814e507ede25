#pragma once

#include "mainwindow/KeyOverlay.h"
#include "mainwindow/PianoKey.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// The pad of keys: its place in the keyboard panel and the key table, per key of an octave C to B
// its kind and value (a white key's width, a black key's x offset within its octave).
namespace PianoPadLayout
{
inline constexpr float designBounds[4] = { 250.0f, 20.0f, 900.0f, 151.0f };
inline constexpr int keyTableOctaves = 12;
inline constexpr int keyKindsOfOctave[PianoKeys::notesPerOctave] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
inline constexpr int keyValuesOfOctave[PianoKeys::notesPerOctave] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };
inline constexpr int whiteKeysPerOctave = 7;
/** The pad is this many white keys wide, more than the 35 it holds. */
inline constexpr int padWidthInWhiteKeys = 38;
/** The white key right of a black one starts its upper hit area this far past the black key. */
inline constexpr float blackKeyHitMargin = 2.0f;
inline constexpr juce::uint32 padColour = 0xff111111;
} // namespace PianoPadLayout

/** The 60 keys of the on-screen keyboard (five octaves from the keyboard octave) with the mouse
    layer over them. It builds the key table and the keys at scale 1; `layoutKeys` places them for
    a scale. Its destructor ends the notes of keys still held before it deletes them, so closing
    the window leaves no note sounding on the Tetra.

    Message thread only. */
class PianoPad : public juce::Component
{
public:
    explicit PianoPad (MidiCntrState& link);
    ~PianoPad() override;

    /** Places the pad, the keys and the overlay for scale s: white keys side by side from x 0,
        black keys at their octave offsets in front of them, the overlay over all. */
    void layoutKeys (float s);

    void paint (juce::Graphics& g) override;

    MidiCntrState& link;
    juce::Rectangle<float> designBounds { PianoPadLayout::designBounds[0], PianoPadLayout::designBounds[1],
                                          PianoPadLayout::designBounds[2], PianoPadLayout::designBounds[3] };
    juce::OwnedArray<PianoKey> keys;
    float uiScale = 1.0f;
    std::unique_ptr<KeyOverlay> overlay;
    /** The key table, entry i for key i: 12 octaves, of which the keyboard uses the first 60. */
    juce::Array<int> keyKinds;
    juce::Array<int> keyValues;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoPad)
};

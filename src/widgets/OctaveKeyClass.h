#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The octave strip's range: the first note it picks, in octaves.
namespace OctaveStrip
{
inline constexpr int highestLowNote = 72;
inline constexpr int defaultSpan = 60;
/** Design pixels per white key of the strip's picture. */
inline constexpr float whiteKeyWidth = 3.573f;
inline constexpr int whiteKeysPerOctave = 7;
/** The picture's octave counted in the note arithmetic of a press: the range begins about one
    octave left of the key pressed. */
inline constexpr int notesPerPressedOctave = 5;
/** Semitones above C of white keys 0 to 6. */
inline constexpr int whiteKeySemitones[whiteKeysPerOctave] = { 0, 2, 4, 5, 7, 9, 11 };
/** The veil right of the range is drawn this wide (design pixels), past the strip's end. */
inline constexpr float shadeReach = 270.0f;
} // namespace OctaveStrip

/** The strip of keys that picks the octave range of the on-screen keyboard. A press or drag picks
    the first note of the range (0 to 72 in steps of 12) from the pointer's x and writes it, in
    octaves, to `MidiCntrState::keyboardOctave`; the keys outside the range are shaded. It sends no
    change message.

    Mouse input arrives through pressAt (component pixels), which mouseDown and mouseDrag call.
    Message thread only. */
class OctaveKeyClass : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    explicit OctaveKeyClass (MidiCntrState& link);
    ~OctaveKeyClass() override;

    /** A press or drag at x: ignored outside 0 to the width. */
    void pressAt (int x);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    MidiCntrState& link;
    /** The keyboard panel sets it to 0.7 times its own scale. */
    float uiScale = 1.0f;
    /** First note of the range: 0, 12, ... 72. */
    int lowNote = 0;
    /** Semitones of the range left unshaded. */
    int span = OctaveStrip::defaultSpan;

private:
    juce::Image stripImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveKeyClass)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The keys of the on-screen keyboard: sizes in design units, velocity from the pointer height, and
// the repaint delays after a press and a release.
namespace PianoKeys
{
inline constexpr int whiteKind = 0;
inline constexpr int blackKind = 1;
inline constexpr int whiteWidth = 25;
inline constexpr int whiteHeight = 152;
inline constexpr int blackWidth = 16;
inline constexpr int blackHeight = 100;
inline constexpr int numKeys = 60;
inline constexpr int notesPerOctave = 12;
inline constexpr int highestNote = 127;

/** A keyboard velocity of this or less means the velocity comes from the pointer height. */
inline constexpr int heightVelocityLimit = 5;
inline constexpr int lowestHeightVelocity = 5;
inline constexpr int highestVelocity = 127;
/** A white key plays its lowest velocity down to this height, its highest at the key's bottom. */
inline constexpr int whiteVelocityTop = 52;
inline constexpr int lowestKeyPoint = 152;
/** Velocity per unit of height: 100 units give 127. */
inline constexpr double velocityPerUnit = 1.27;
/** A black key pressed below its bottom, and a key of another kind, use these heights. */
inline constexpr int belowBlackKeyHeight = 127;
inline constexpr int otherKindHeight = 100;

inline constexpr int pressRepaintMs = 20;
inline constexpr int releaseRepaintMs = 30;
} // namespace PianoKeys

/** One key of the on-screen keyboard: white or black, drawn from the MIDI link's shared key
    pictures, lit while held. The key overlay presses and releases it; the note it plays is the
    keyboard octave × 12 + its index, on the base channel, through the link's output port.

    A key remembers the note it started and ends that one, so a key held across an octave change
    leaves no note hanging. Its picture follows its state through a short timer, not at once, so
    a fast glissando repaints each key at most once per change.

    Message thread only. */
class PianoKey : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    PianoKey (MidiCntrState& link, int kind, int index, float uiScale);
    ~PianoKey() override;

    /** Presses the key with the pointer at height y (overlay pixels, not scaled): sends the note on
        and lights the key. Nothing while lit, for a note above 127, or, while the velocity comes
        from the height, for y below the key's bottom (above 152). */
    void press (int y);

    /** Ends the note the key started and unlights it; nothing while it is not lit. */
    void release();

    /** The velocity a press at height y plays with the current keyboard velocity; -1 when the press
        plays nothing because of its height. */
    int velocityAt (int y) const;

    /** The note this key plays at the current octave. */
    int noteNumber() const;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    MidiCntrState& link;
    /** The key in the pad: x, y, width, height. */
    juce::Rectangle<float> layoutBounds;
    /** The left edge and width of the key's upper hit area. */
    float hitX = 0.0f;
    float hitWidth = 0.0f;
    bool drawnLit = false;
    bool lit = false;
    float uiScale = 1.0f;
    const int kind;
    const int index;
    /** The velocity of the last press; 0 once released. */
    int velocity = 0;
    /** The note the press sent, ended by the release whatever the octave is then; -1 when none. */
    int startedNote = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoKey)
};

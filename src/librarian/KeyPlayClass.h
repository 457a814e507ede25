#pragma once

#include "KeyPlayListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MidiCntrState;

/** The computer-keyboard player of the library manager window: while it has the keyboard focus the
    letter keys Z S X D C V G B H N J M play an octave of notes on the Tetra (on the link's base
    channel), I and U change the velocity, O and P the octave, and space ends every note. A status
    text names what happened and clears itself once it has shown for 750 ms on the platform's clock. The strip also serves as a handle to
    drag the window: it reports the mouse to its listeners.

    Each note ends when the key that started it is released, whatever the octave is by then; notes
    still sounding when the strip loses the focus or is destroyed are ended too.

    Message thread only: keys, mouse, painting and the timer. The lock of `listeners` is taken only
    while a listener is added. The MIDI link sends from this thread without waiting. */
class KeyPlayClass : public juce::Component,
                     public juce::Timer
{
public:
    /** The note keys in the order of their key index 0 to 11. */
    static constexpr std::array<char, 12> noteKeys { 'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M' };

    explicit KeyPlayClass (MidiCntrState& link);
    /** Ends the notes still sounding. */
    ~KeyPlayClass() override;

    /** Adds a listener unless it is already registered. */
    void addListener (KeyPlayListener* listener);

    /** Plays note octave base + k (k = 0 to 11) unless it sounds already; notes above 127 are not
        sent. Sets the status text either way. */
    void playNote (int keyIndex);
    /** Ends the note of the first note key that is no longer down; true when one ended. */
    bool endReleasedNote();
    /** Ends every note the strip started (note-offs for the notes still held). */
    void endHeldNotes();

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType cause) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    juce::Array<KeyPlayListener*> listeners;
    juce::CriticalSection listenerLock;
    MidiCntrState& midiLink;
    juce::Colour fillColour { 0x000A0A0A };
    juce::Colour textColour { 0xFFFFFFFF };
    int velocity = 100;
    /** The note of the key Z. */
    int octaveBase = 36;
    float fontHeight = 12.0f;
    juce::String statusText;
    /** When the status text was set, on the platform's millisecond clock. */
    juce::uint32 statusShownAt = 0;
    /** One entry per note number: 1 while that note was started here and not yet ended. */
    std::array<juce::uint8, 128> heldNotes {};
    /** The note each note key started and that has not ended yet; -1 for none. */
    std::array<int, 12> keyNotes;
    /** Whether a key code is down; JUCE's own query unless replaced (the tests press keys so). */
    std::function<bool (int keyCode)> isKeyDown = [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); };

private:
    void showStatus (const juce::String& text);
    void endNote (int note);
    template <typename Call>
    void callListeners (Call call);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};

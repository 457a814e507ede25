/*
 * Turns the computer keyboard into a note player: each key in noteKeys plays octaveBase plus its
 * index through the MIDI link, and a few letters change velocity or octave or send all notes off.
 * keyNotes maps each key to the note it started (-1 for none), and heldNotes marks each note that
 * is sounding, so a release ends the note its key started even after an octave change. Releases
 * are found by polling key states in keyStateChanged, and losing focus or being destroyed ends
 * every held note. Each action shows a status line that a timer clears after statusShownMs, and
 * mouse events go to the listeners in parent coordinates.
 */
#include "KeyPlayClass.h"

#include "engine/MidiCntrState.h"
#include "widgets/ArialSubstitute.h"

namespace
{
constexpr int statusShownMs = 750;
constexpr int notesPerOctave = 12;
/** The octave number shown is octave base / 12 less this (base 36 is octave 1). */
constexpr int octaveNumberOffset = 2;

// Velocity and octave steps and where they stop.
constexpr int velocityStep = 5;
// Velocity rises only while below 122 and falls only while above 4, so a step from a value in
// range lands between 0 and 126.
constexpr int velocityRaiseBelow = 122;
constexpr int velocityLowerAbove = 4;
// The base rises only while at or below 114, so it never goes above 126.
constexpr int octaveRaiseUpTo = 114;

constexpr int textAreaWidth = 400;
const char* const noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

/** Keys the strip swallows without doing anything, so they do not reach the window. */
bool isSwallowedKey (const juce::KeyPress& key)
{
    // Digits, arrows, F5 and F6 are reported as handled, so they do nothing while the strip has
    // focus.
    const int code = key.getKeyCode();
    return (code >= '0' && code <= '9') || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey
        || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey || code == juce::KeyPress::F5Key
        || code == juce::KeyPress::F6Key;
}
} // namespace

KeyPlayClass::KeyPlayClass (MidiCntrState& link) : midiLink (link)
{
    // -1 marks a key that has no note of its own.
    keyNotes.fill (-1);
    // Key presses reach the strip only while it has keyboard focus; a click gives it focus.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

KeyPlayClass::~KeyPlayClass()
{
    // Releases can no longer arrive, so any note still held gets its note-off now.
    endHeldNotes();
}

void KeyPlayClass::addListener (KeyPlayListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Call>
void KeyPlayClass::callListeners (Call call)
{
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

// Notes ----------------------------------------------------------------------------------------

void KeyPlayClass::playNote (int k)
{
    // An index outside noteKeys is ignored.
    if (! juce::isPositiveAndBelow (k, (int) noteKeys.size()))
        return;

    // Example: octaveBase 36 and k = 4 give note 40, shown as "E3" (40 % 12 = 4, 40 / 12 = 3).
    const int note = octaveBase + k;

    // A key's automatic repeat neither restarts its note nor starts another after an octave change.
    if (keyNotes[(size_t) k] >= 0 || (note <= kervex::link::highestNote && heldNotes[(size_t) note] != 0))
        return;

    const int channel = midiLink.baseChannel;

    // A note above highestNote is neither recorded nor sent, but its status line is still shown.
    if (note <= kervex::link::highestNote)
    {
        heldNotes[(size_t) note] = 1;
        keyNotes[(size_t) k] = note;
        midiLink.sendNoteOn (channel, note, velocity);
    }

    showStatus ("Play Chn: " + juce::String (channel) + " Key: " + noteNames[note % notesPerOctave]
                + juce::String (note / notesPerOctave) + " Vel: " + juce::String (velocity));
}

void KeyPlayClass::endNote (int note)
{
    // Notes out of range or not held are ignored, so ending a note twice sends only one note-off.
    if (! juce::isPositiveAndNotGreaterThan (note, kervex::link::highestNote) || heldNotes[(size_t) note] == 0)
        return;

    heldNotes[(size_t) note] = 0;
    midiLink.sendNoteOff (midiLink.baseChannel, note);
}

bool KeyPlayClass::endReleasedNote()
{
    // The key state change does not say which key went up, so every key that owns a note is
    // checked.
    for (size_t k = 0; k < noteKeys.size(); ++k)
    {
        const int note = keyNotes[k];
        const auto upper = noteKeys[k];
        // The key counts as still down if either case of its letter is down.
        const auto lower = (char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) upper);

        if (note < 0 || isKeyDown (upper) || isKeyDown (lower))
            continue;

        // The note this key started, whatever the octave is now.
        keyNotes[k] = -1;

        // At most one note is ended per call. A key whose note was already ended elsewhere, for
        // example by the space bar, is only cleared and the loop goes on.
        if (heldNotes[(size_t) note] != 0)
        {
            endNote (note);
            return true;
        }
    }

    return false;
}

void KeyPlayClass::endHeldNotes()
{
    // Cleared first, so no key still points at a note that is about to end.
    keyNotes.fill (-1);

    for (int note = 0; note <= kervex::link::highestNote; ++note)
        endNote (note);
}

// Keys -----------------------------------------------------------------------------------------

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    const auto code = (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    for (size_t k = 0; k < noteKeys.size(); ++k)
    {
        if (code == noteKeys[k])
        {
            playNote ((int) k);
            return true;
        }
    }

    switch (code)
    {
        case ' ':
            // Unlike endHeldNotes, this sends a note-off for every note number, whether held or
            // not.
            keyNotes.fill (-1);
            for (int note = 0; note <= kervex::link::highestNote; ++note)
            {
                heldNotes[(size_t) note] = 0;
                midiLink.sendNoteOff (midiLink.baseChannel, note);
            }
            showStatus ("All Notes OFF");
            return true;

        case 'I':
            if (velocity < velocityRaiseBelow)
                velocity += velocityStep;
            showStatus ("Note Velocity: " + juce::String (velocity));
            return true;

        case 'U':
            if (velocity > velocityLowerAbove)
                velocity -= velocityStep;
            showStatus ("Note Velocity: " + juce::String (velocity));
            return true;

        case 'O':
            if (octaveBase > 0)
                octaveBase -= notesPerOctave;
            // Example: base 36 shows "Octave 1" and base 0 shows "Octave -2".
            showStatus ("Octave " + juce::String (octaveBase / notesPerOctave - octaveNumberOffset));
            return true;

        case 'P':
            if (octaveBase <= octaveRaiseUpTo)
                octaveBase += notesPerOctave;
            showStatus ("Octave " + juce::String (octaveBase / notesPerOctave - octaveNumberOffset));
            return true;

        default:
            break;
    }

    // Keys that are neither used nor swallowed return false and are left to the rest of the
    // window.
    return isSwallowedKey (key);
}

bool KeyPlayClass::keyStateChanged (bool)
{
    // True when a released key's note was ended.
    return endReleasedNote();
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    // The key releases would no longer reach the strip.
    endHeldNotes();
}

void KeyPlayClass::showStatus (const juce::String& text)
{
    statusText = text;
    // The time the text was shown, measured on the platform clock, for timerCallback to check.
    statusShownAt = midiLink.getPlatform().clock.getMillisecondCounter();
    repaint();
    // Each new status restarts the countdown.
    startTimer (statusShownMs);
}

void KeyPlayClass::timerCallback()
{
    // The text's age comes from the platform's clock, not from the timer: a timer that fires early
    // waits for the rest.
    const auto shownFor = (int) (midiLink.getPlatform().clock.getMillisecondCounter() - statusShownAt);
    // Example: if the timer fires after 700 ms, it is restarted for the remaining 50 ms.
    if (shownFor < statusShownMs)
    {
        startTimer (statusShownMs - shownFor);
        return;
    }
    stopTimer();
    statusText = {};
    repaint();
}

// Mouse and painting ---------------------------------------------------------------------------

void KeyPlayClass::mouseDown (const juce::MouseEvent& e)
{
    // Adding the strip's own position gives the point in its parent's coordinates.
    const auto at = e.getPosition() + getPosition();
    callListeners ([at] (KeyPlayListener& l) { l.keyPlayMouseDown (at.x, at.y); });
}

void KeyPlayClass::mouseDrag (const juce::MouseEvent& e)
{
    const auto at = e.getPosition() + getPosition();
    callListeners ([at] (KeyPlayListener& l) { l.keyPlayMouseDrag (at.x, at.y); });
}

void KeyPlayClass::mouseUp (const juce::MouseEvent& e)
{
    const auto at = e.getPosition() + getPosition();
    callListeners ([at] (KeyPlayListener& l) { l.keyPlayMouseUp (at.x, at.y); });
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);
    g.setColour (textColour);
    g.setFont (arialFont (fontHeight));
    // The text is drawn left-aligned in the first textAreaWidth pixels and shortened with an
    // ellipsis when it does not fit.
    g.drawText (statusText, juce::Rectangle<int> (0, 0, textAreaWidth, getHeight()), juce::Justification::centredLeft, true);
}

/*
 * Turns presses on one on-screen key into note on and note off messages through the shared MIDI
 * state, and draws the key from that state's pictures. press and release must alternate, because
 * each is ignored unless the lit flag shows the other came last. release ends the note that press
 * stored, not the one the current octave would give. Neither call repaints; each restarts a timer,
 * and the callback repaints only when the lit state differs from what was last painted.
 */
#include "PianoKey.h"

#include "engine/MidiCntrState.h"

using namespace PianoKeys;

PianoKey::PianoKey (MidiCntrState& linkState, int keyKind, int keyIndex, float scale)
    : link (linkState), uiScale (scale), kind (keyKind), index (keyIndex)
{
    setOpaque (true);
}

PianoKey::~PianoKey()
{
    stopTimer();
}

int PianoKey::noteNumber() const
{
    return link.keyboardOctave * notesPerOctave + index;
}

int PianoKey::velocityAt (int y) const
{
    // Above 5, the fixed keyboard velocity is used and y is ignored.
    if (link.keyboardVelocity > heightVelocityLimit)
        return link.keyboardVelocity;

    // Heights in pixels of the overlay, deliberately not scaled.
    if (y > lowestKeyPoint)
        return -1;

    int d = otherKindHeight;
    // For a white key, y 102 gives d 50, and 50 * 1.27 = 63.5 truncates to 63. y 40 gives d 0,
    // which is clamped up to 5. For a black key, y 120 is below its bottom, so 127 * 1.27 = 161 is
    // clamped to 127.
    if (kind == whiteKind)
        d = juce::jmax (0, y - whiteVelocityTop);
    else if (kind == blackKind)
        d = y <= blackHeight ? y : belowBlackKeyHeight;

    return juce::jlimit (lowestHeightVelocity, highestVelocity, (int) ((double) d * velocityPerUnit));
}

void PianoKey::press (int y)
{
    if (lit)
        return;

    const int v = velocityAt (y);
    if (v < 0)
        return;

    velocity = v;

    const int n = noteNumber();
    // The velocity is stored even when the note is out of range, but no note is sent and the key
    // stays unlit.
    if (n > highestNote)
        return;

    link.sendNoteOn (link.baseChannel, n, v);
    startedNote = n;
    lit = true;
    startTimer (pressRepaintMs);
}

void PianoKey::release()
{
    if (! lit)
        return;

    velocity = 0;
    link.sendNoteOff (link.baseChannel, startedNote);
    startedNote = -1;
    lit = false;
    startTimer (releaseRepaintMs);
}

void PianoKey::paint (juce::Graphics& g)
{
    const auto& art = link.resources;
    const juce::Image* image = nullptr;
    int w = 0, h = 0;

    if (kind == whiteKind)
    {
        image = lit ? &art.whiteKeyDown : &art.whiteKeyUp;
        w = whiteWidth;
        h = whiteHeight;
    }
    else if (kind == blackKind)
    {
        image = lit ? &art.blackKeyDown : &art.blackKeyUp;
        w = blackWidth;
        h = blackHeight;
    }

    if (image != nullptr)
        g.drawImage (*image, 0, 0, (int) ((float) w * uiScale), (int) ((float) h * uiScale),
                     0, 0, image->getWidth(), image->getHeight());

    // Recording what was drawn lets the timer skip a repaint that a paint has already done.
    drawnLit = lit;
}

void PianoKey::timerCallback()
{
    stopTimer();
    if (lit != drawnLit)
        repaint();
}

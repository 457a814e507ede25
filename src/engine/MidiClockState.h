#pragma once

#include "MidiLinkConstants.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The MIDI clock that follows the host's transport: clock ticks, Song Position Pointer, Continue
    and Stop for the Tetra, worked out block by block from the host's tempo and position.

    The processor owns one and calls `advance` once per audio block while the MIDI output is open;
    `advance` only collects the block's messages at their sample positions, the caller sends them.

    Threads: only the processor's audio callback uses it; it sets `sendTicks` at each block from
    the switch that `prepareToPlay` and `releaseResources` latch. */
class MidiClockState
{
public:
    MidiClockState() = default;

    /** Runs one block of `numSamples` samples at `sampleRate` against the host position that the
        previous block left, and adds the block's Clock, Continue, Stop and Song Position messages
        to `out` at their sample positions. Allocates nothing beyond what `out` needs to grow.

        A block of no samples, a tempo or sample rate that is not a positive finite number, a
        position that is not finite, or a tempo so fast that a clock lasts under half a sample
        cannot be clocked: such a block adds nothing and changes no state. */
    void advance (const juce::AudioPlayHead::CurrentPositionInfo& position, int numSamples, double sampleRate,
                  juce::MidiBuffer& out);

    /** Clock ticks (0xF8) are generated. */
    bool sendTicks = true;
    /** The host was playing in the previous block. */
    bool wasPlaying = false;
    /** Quarter notes: the position of the last processed sample, or where the host stood stopped. */
    double lastPosition = kervex::link::clockStartPosition;
    /** Seconds of song time a block start may differ from the expected position before it counts
        as a jump. */
    double tolerance = kervex::link::clockJumpToleranceSeconds;
    /** Quarter notes: the first sixteenth boundary at or after where play started or jumped (the
        song start when that lies before it). */
    double nextSixteenth = 0.0;
    /** A Continue is owed at the next sixteenth boundary. */
    bool continuePending = false;
    /** The Stop before the loop end has been sent. */
    bool loopStopSent = false;

    const juce::MidiMessage clockMessage { juce::MidiMessage::midiClock() };
    const juce::MidiMessage continueMessage { juce::MidiMessage::midiContinue() };
    const juce::MidiMessage stopMessage { juce::MidiMessage::midiStop() };
    /** Rewritten with the song position before each use. */
    juce::MidiMessage songPositionMessage { juce::MidiMessage::songPositionPointer (0) };

private:
    /** Sets the song position message to ceil (4 × ppq) sixteenths, limited to 0 to 16383, and adds
        it at sample 0. */
    void addSongPosition (double ppq, juce::MidiBuffer& out);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiClockState)
};

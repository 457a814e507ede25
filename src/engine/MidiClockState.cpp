#include "MidiClockState.h"

#include <cmath>

using namespace kervex::link;

namespace
{
/** The nearest integer, a half going to the even neighbour. */
double roundHalfEven (double x) noexcept
{
    const double below = std::floor (x);
    const double fraction = x - below;

    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (below, 2.0) != 0.0))
        return below + 1.0;

    return below;
}

double roundHalfUp (double x) noexcept
{
    return std::floor (x + 0.5);
}

bool isPositiveFinite (double x) noexcept
{
    return std::isfinite (x) && x > 0.0;
}

bool isCountable (double samples) noexcept
{
    return std::abs (samples) <= largestClockSampleCount;
}
} // namespace

void MidiClockState::advance (const juce::AudioPlayHead::CurrentPositionInfo& position, int numSamples,
                              double sampleRate, juce::MidiBuffer& out)
{
    const double bpm = position.bpm;
    const double p0 = position.ppqPosition;

    if (numSamples <= 0 || ! isPositiveFinite (bpm) || ! isPositiveFinite (sampleRate) || ! std::isfinite (p0))
        return;

    const double beatsPerSample = bpm / 60.0 / sampleRate;
    const double samplesPerClock = roundHalfEven (60.0 * sampleRate / (bpm * clocksPerQuarterNote));
    const double blockStartSamples = roundHalfUp ((60.0 / bpm) * p0 * sampleRate);

    // Such a block has no clock grid to lay ticks on (or one beyond exact sample counting).
    if (samplesPerClock < 1.0 || ! isCountable (samplesPerClock) || ! isCountable (blockStartSamples + numSamples))
        return;

    // One millisecond of song time.
    const double allowedDeviation = tolerance * sampleRate * beatsPerSample;
    const bool jumped = lastPosition - allowedDeviation > p0 || p0 > lastPosition + allowedDeviation;
    const bool playing = position.isPlaying || position.isRecording;
    // Before the song start the Song Position names the start, so the Continue waits for it too.
    const double firstSixteenth = juce::jmax (0.0, std::ceil (p0 * sixteenthsPerQuarterNote)
                                                       / sixteenthsPerQuarterNote);

    if (! playing)
    {
        if (wasPlaying || jumped)
        {
            out.addEvent (stopMessage, 0);
            addSongPosition (p0, out);
        }

        lastPosition = p0;
        continuePending = true;
        loopStopSent = false;
        wasPlaying = false;
        return;
    }

    if (wasPlaying)
    {
        if (jumped)
        {
            nextSixteenth = firstSixteenth;

            // A Stop already went out before the loop end, or the Tetra has been stopped since.
            if (! continuePending && ! loopStopSent)
                out.addEvent (stopMessage, 0);

            addSongPosition (p0, out);
            continuePending = true;
            loopStopSent = false;
        }
    }
    else
    {
        nextSixteenth = firstSixteenth;

        // Measured against where the host stopped; the stop left a Continue owed.
        if (jumped)
            addSongPosition (p0, out);
    }

    const auto clock = (juce::int64) samplesPerClock;
    const auto blockStart = (juce::int64) blockStartSamples;
    const bool loopCanStop = position.isLooping && position.ppqLoopStart != position.ppqLoopEnd;

    for (int i = 0; i < numSamples; ++i)
    {
        const double q = p0 + i * beatsPerSample;
        lastPosition = q;

        if (q >= nextSixteenth)
        {
            if (continuePending)
            {
                out.addEvent (continueMessage, i);
                continuePending = false;
            }

            // Stop the Tetra within one clock of the loop end, so it waits for the return.
            if (loopCanStop && ! loopStopSent
                && roundHalfUp ((60.0 / bpm) * std::abs (position.ppqLoopEnd - q) * sampleRate) <= samplesPerClock)
            {
                out.addEvent (stopMessage, i);
                loopStopSent = true;
            }
        }

        if (sendTicks && (blockStart + i) % clock == 0)
            out.addEvent (clockMessage, i);
    }

    wasPlaying = true;
}

void MidiClockState::addSongPosition (double ppq, juce::MidiBuffer& out)
{
    // Positions before the song start go out as its start; the pointer cannot reach past 16383.
    const double sixteenths = std::ceil (ppq * sixteenthsPerQuarterNote);
    const int songPosition = (int) juce::jlimit (0.0, (double) highestSongPosition, sixteenths);

    songPositionMessage = juce::MidiMessage::songPositionPointer (songPosition);
    out.addEvent (songPositionMessage, 0);
}

// What both builds' audio callbacks share: the host's rate followed, the port queue emptied at the
// start and end of playback, and the input port's notes merged into the host's MIDI output. Each
// build's own callback is in KervexAudioProcessorInstrumentAudio.cpp and src/variant.
#include "KervexAudioProcessor.h"

#include <cmath>
#include <utility>

namespace
{
using namespace kervex;
using namespace kervex::link;
} // namespace

void KervexAudioProcessor::updateSampleRate (double rate)
{
    // A host that has not told its rate reports 0: the last known rate stays, so no delay is
    // ever converted at zero samples per second.
    if (! (rate >= 1.0) || ! std::isfinite (rate))
        return;

    const double wholeHertz = std::floor (rate);

    // Both atomic: another thread may for a moment see the new rate with the old class, which
    // only picks the delay of the rate just left.
    if (wholeHertz != midiState.sampleRate)
    {
        midiState.sampleRate = wholeHertz;
        midiState.sampleRateCode = MidiCntrState::sampleRateClassFor (wholeHertz);
    }
}

void KervexAudioProcessor::followClockSwitchAndEmptyPortQueue()
{
    // Clock ticks follow the clock switch only here, at the start and end of playback.
   #if ! KERVEX_CONTROL_BUILD
    {
        const juce::ScopedLock guard (clockLock);
        clockState.sendTicks = midiState.clockEnabled;
    }
   #endif

    midiState.clearThruQueue();
}

void KervexAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Playback (re)starts on whichever thread the host's next audio callback comes on.
    endAudioThread();
    updateSampleRate (sampleRate);
    midiState.blockSize = samplesPerBlock;
    setLatencySamples (0);

    followClockSwitchAndEmptyPortQueue();
}

void KervexAudioProcessor::releaseResources()
{
    endAudioThread();
    followClockSwitchAndEmptyPortQueue();
}

void KervexAudioProcessor::endAudioThread()
{
    // Once playback stops, the thread that ran it is an ordinary host thread again (hosts call
    // their other functions on it too): its calls act at once, and what it left waiting is taken
    // in here, on the thread that stops playback.
    midiState.ports->endAudioThread();

    if (unsentLayerValues > 0)
        sendTakenLayerValues (std::exchange (unsentLayerValues, 0), true);

    int taken = 0;
    {
        const juce::ScopedLock guard (midiState.dataLock);
        taken = takePendingLayerValues();
    }

    sendTakenLayerValues (taken, true);
}

void KervexAudioProcessor::mergeThruQueueIfFree (juce::MidiBuffer& midi, int numSamples)
{
    // The input thread holds the link's lock only to add a note or swap the queue's buffers; when
    // it holds it this moment, the notes wait for the next block.
    const juce::GenericScopedTryLock<juce::CriticalSection> guard (midiState.lock);

    if (guard.isLocked())
        mergeThruQueue (midi, numSamples);
}

void KervexAudioProcessor::mergeThruQueue (juce::MidiBuffer& midi, int numSamples)
{
    auto& queue = midiState.thruQueue;

    // An empty block has no position to put them at: they wait for the next block.
    if (queue.isEmpty() || numSamples <= 0)
        return;

    // The stamps are the millisecond counter cast to int, so the queue (ordered by int) may hold
    // notes from before the counter passed 2^31 after those from after it. Each stamp is measured
    // from the first one on the counter's unsigned scale, as a signed distance: the queue never
    // spans more than a few seconds, so that distance is exact.
    const auto reference = (juce::uint32) queue.getFirstEventTime();
    const auto distance = [reference] (int stamp)
    {
        const auto ahead = (juce::uint32) stamp - reference;
        return ahead < 0x80000000u ? (juce::int64) ahead : (juce::int64) ahead - 0x100000000LL;
    };

    juce::int64 oldest = 0, newest = 0;

    for (const auto metadata : queue)
    {
        oldest = juce::jmin (oldest, distance (metadata.samplePosition));
        newest = juce::jmax (newest, distance (metadata.samplePosition));
    }

    const double samplesPerMs = (double) numSamples / (double) (newest - oldest + 1);

    // Oldest first: the notes older than the first one in the queue (those from before the wrap),
    // then the rest, each part already in time order. Notes that share a position keep it.
    for (const bool beforeTheFirst : { true, false })
    {
        for (const auto metadata : queue)
        {
            const auto d = distance (metadata.samplePosition);

            if ((d < 0) != beforeTheFirst)
                continue;

            const auto position = (int) std::nearbyint ((double) (d - oldest) * samplesPerMs);
            midi.addEvent (metadata.data, metadata.numBytes, juce::jlimit (0, numSamples - 1, position));
        }
    }

    queue.clear();
}

void KervexAudioProcessor::clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer)
{
    // Audio passes through; output channels without an input are cleared.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

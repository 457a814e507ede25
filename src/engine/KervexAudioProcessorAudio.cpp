// What both builds' audio callbacks share: the host's rate followed, the port queue emptied at the
// start and end of playback, and the input port's notes merged into the host's MIDI output. Each
// build's own callback is in KervexAudioProcessorInstrumentAudio.cpp and src/variant.
#include "KervexAudioProcessor.h"

#include <cmath>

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
    applyPendingLayerValues();
}

void KervexAudioProcessor::mergeThruQueueIfFree (juce::MidiBuffer& midi, int numSamples)
{
    // The input thread holds the link's lock only to drop old notes and add one; when it holds it
    // this moment, the notes wait for the next block.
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

    // Each stamp is measured from the oldest note's on the counter's unsigned scale, as a signed
    // distance: the queue never spans more than a few seconds, so the distance is exact wherever
    // the counter wraps.
    const auto reference = queue.oldest().stampMs;
    const auto distance = [reference] (juce::uint32 stamp) { return (juce::int64) (juce::int32) (stamp - reference); };

    juce::int64 oldest = 0, newest = 0;
    queue.forEach ([&] (const WaitingNotes::Note& note)
    {
        oldest = juce::jmin (oldest, distance (note.stampMs));
        newest = juce::jmax (newest, distance (note.stampMs));
    });

    // The queue's time span is spread over the block; notes that share a position keep their order.
    const double samplesPerMs = (double) numSamples / (double) (newest - oldest + 1);

    queue.forEach ([&] (const WaitingNotes::Note& note)
    {
        const auto position = (int) std::nearbyint ((double) (distance (note.stampMs) - oldest) * samplesPerMs);
        midi.addEvent (note.bytes, note.size, juce::jlimit (0, numSamples - 1, position));
    });

    queue.clear();
}

void KervexAudioProcessor::clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer)
{
    // Audio passes through; output channels without an input are cleared.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

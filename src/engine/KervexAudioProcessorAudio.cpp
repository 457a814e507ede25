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
    clockTicksSwitch = midiState.clockEnabled.load();
   #endif

    midiState.clearThruQueue();
}

void KervexAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // What host threads left before playback (re)starts is acted on here, on the host's thread.
    applyPendingValues();
    updateSampleRate (sampleRate);
    midiState.blockSize = samplesPerBlock;
    setLatencySamples (0);

    followClockSwitchAndEmptyPortQueue();
}

void KervexAudioProcessor::releaseResources()
{
    // Once playback stops no callback comes: what the last blocks left is acted on here.
    applyPendingValues();
    followClockSwitchAndEmptyPortQueue();
}

void KervexAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A bypassed instance still follows its automation, on whichever thread the host plays it.
    const MIDI_PORTS_Control::AudioThreadScope scope { ! MIDI_PORTS_Control::isMessageThread() };
    applyPendingValues();
    juce::AudioProcessor::processBlockBypassed (buffer, midi);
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

    // On an audio thread the host's buffer must not grow (that allocates): only the notes that
    // fit in what a host's buffer is sure to hold are merged, oldest first, and the rest wait for
    // the next block. Each event takes its position, its size and its bytes.
    const bool bounded = onAudioThread();
    const auto used = (size_t) midi.data.size();
    auto room = used < (size_t) host::hostMidiBufferBytes ? (size_t) host::hostMidiBufferBytes - used : (size_t) 0;
    int merged = 0;
    bool full = false;

    queue.forEach ([&] (const WaitingNotes::Note& note)
    {
        const auto eventBytes = sizeof (juce::int32) + sizeof (juce::uint16) + note.size;
        full = full || (bounded && eventBytes > room);   // the notes after the first that waits wait too

        if (full)
            return;

        const auto position = (int) std::nearbyint ((double) (distance (note.stampMs) - oldest) * samplesPerMs);
        midi.addEvent (note.bytes, note.size, juce::jlimit (0, numSamples - 1, position));
        room -= juce::jmin (room, eventBytes);
        ++merged;
    });

    for (int i = 0; i < merged; ++i)
        queue.dropOldest();
}

void KervexAudioProcessor::clearOutputsWithoutInput (juce::AudioBuffer<float>& buffer)
{
    // Audio passes through; output channels without an input are cleared.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

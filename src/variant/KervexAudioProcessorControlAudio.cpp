// The control build's audio callback: the input port's notes merged into the host's MIDI output and
// the audio passed through, nothing else. The host track's MIDI is dropped unread, no clock is sent
// and the host's play head is never asked.
#include "engine/KervexAudioProcessor.h"

void KervexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The link's lock is the only one taken; the input thread fills the port queue under it.
    {
        const juce::ScopedLock guard (midiState.lock);
        midi.clear();
        mergeThruQueue (midi, buffer.getNumSamples());
    }

    clearOutputsWithoutInput (buffer);
}

// The control build's audio callback: the input port's notes merged into the host's MIDI output and
// the audio passed through, nothing else. The host track's MIDI is dropped unread, no clock is sent
// and the host's play head is never asked.
#include "engine/KervexAudioProcessor.h"

void KervexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // From here on this thread's sends only queue; the layer values the host set on it are sent.
    midiState.ports->setAudioThread();
    applyPendingLayerValues();

    midi.clear();
    mergeThruQueueIfFree (midi, buffer.getNumSamples());

    clearOutputsWithoutInput (buffer);
}

// The control build's audio callback: the input port's notes merged into the host's MIDI output and
// the audio passed through, nothing else. The host track's MIDI is dropped unread, no clock is sent
// and the host's play head is never asked.
#include "engine/KervexAudioProcessor.h"

void KervexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Whatever thread the host plays on, its sends only queue and nothing here waits (the message
    // thread excepted); the values the host set are sent.
    const MIDI_PORTS_Control::AudioThreadScope scope { ! MIDI_PORTS_Control::isMessageThread() };
    applyPendingValues();

    midi.clear();
    mergeThruQueueIfFree (midi, buffer.getNumSamples());

    clearOutputsWithoutInput (buffer);
}

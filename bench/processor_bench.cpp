// Figures of the processor: one 64-sample audio callback with no MIDI and with a full block of host
// automation, each against a JUCE pass-through processor with none of the system's code, and the
// time to build and free an instance while a user Tetra Data file is present. Prints figures only.

#include "BenchSinkDevices.h"
#include "BenchTiming.h"
#include "engine/LegacyHostCalls.h"
#include "engine/TrafficTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/MidiLinkConstants.h"
#include "support/TestPlatform.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <iostream>

namespace
{
using Clock = std::chrono::steady_clock;

/** What the system's processor is measured against: audio through, MIDI untouched. */
class PassThroughProcessor final : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "pass-through"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
            buffer.clear (channel, 0, buffer.getNumSamples());
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;


void prepare (juce::AudioProcessor& p)
{
    p.enableAllBuses();
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    TestPlatform platform;
    SinkDevices sink;
    const PlatformServices services { platform.folder, sink, platform.clock, platform.display };

    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    constexpr int rounds = 200000;

    PassThroughProcessor reference;
    prepare (reference);
    const double referenceNs = nanosecondsEach (rounds, [&] (int)
    {
        midi.clear();
        reference.processBlock (audio, midi);
    }, rounds / 10);

    double quietNs = 0.0, automatedNs = 0.0, referenceAutomatedNs = 0.0;
    bool outputOpen = false;
    {
        KervexAudioProcessor processor (services);
        traffic::connect (processor.midiState, false, "Sink");
        outputOpen = processor.midiState.outputIsOpen();
        processor.midiState.delayMode = 250;   // no latency: the figures measure the work alone
        prepare (processor);

        quietNs = nanosecondsEach (rounds, [&] (int)
        {
            midi.clear();
            processor.processBlock (audio, midi);
        }, rounds / 10);

        // A full block of automation: a new value for 64 layer parameters before every block, each
        // stored, sent to the Tetra as NRPN and announced.
        automatedNs = nanosecondsEach (rounds / 10, [&] (int round)
        {
            for (int i = 0; i < blockSize; ++i)
                legacyHost::set (processor, i, (float) ((round + i) % 2));
            midi.clear();
            processor.processBlock (audio, midi);
            processor.midiState.takeStateEvents();
        }, rounds / 10 / 10);

        referenceAutomatedNs = nanosecondsEach (rounds / 10, [&] (int round)
        {
            for (int i = 0; i < blockSize; ++i)
                legacyHost::set (reference, i, (float) ((round + i) % 2));
            midi.clear();
            reference.processBlock (audio, midi);
        }, rounds / 10 / 10);
    }

    std::cout << "MIDI output to the sink open: " << (outputOpen ? "yes" : "no") << "\n";
    std::cout << "audio callback of " << blockSize << " samples, JUCE pass-through: " << referenceNs << " ns\n";
    std::cout << "audio callback, no MIDI: " << quietNs << " ns (" << quietNs / referenceNs << " x pass-through)\n";
    std::cout << "audio callback with " << blockSize << " automated parameters: " << automatedNs << " ns ("
              << automatedNs / juce::jmax (1.0, referenceAutomatedNs) << " x pass-through with the same calls, "
              << referenceAutomatedNs << " ns)\n";

    // The first instance writes the Tetra Data file when it ends; the timed ones find it.
    { KervexAudioProcessor first (services); }
    const auto dataFile = platform.folder.getFolder().getChildFile (kervex::link::settingsFolderName)
                                                  .getChildFile (kervex::link::tetraDataFileName);
    std::cout << "user " << kervex::link::tetraDataFileName << " present: " << (dataFile.existsAsFile() ? "yes" : "no")
              << " (" << dataFile.getSize() << " bytes)\n";

    constexpr int instances = 20;
    const auto start = Clock::now();
    for (int i = 0; i < instances; ++i)
        KervexAudioProcessor instance (services);
    const auto ms = (double) std::chrono::duration_cast<std::chrono::microseconds> (Clock::now() - start).count() / 1000.0;
    std::cout << "instance built and freed: " << ms / instances << " ms\n";
    return 0;
}

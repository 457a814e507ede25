#pragma once

#include "PlatformServices.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ArialSubstitute;

/** The processor of one plug-in instance. */
class KervexAudioProcessor final : public juce::AudioProcessor
{
public:
    explicit KervexAudioProcessor (const PlatformServices& services = PlatformServices::system());
    ~KervexAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    const PlatformServices& getPlatform() const noexcept { return platform; }

    /** Size given to the next editor. */
    int editorWidth = 0;
    int editorHeight = 0;

private:
    const PlatformServices platform;
    juce::SharedResourcePointer<ArialSubstitute> arialSubstitute;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KervexAudioProcessor)
};

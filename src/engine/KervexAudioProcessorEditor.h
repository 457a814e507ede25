#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KervexAudioProcessor;

/** The editor shell of an instance. */
class KervexAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit KervexAudioProcessorEditor (KervexAudioProcessor& processor);
    ~KervexAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    KervexAudioProcessor& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KervexAudioProcessorEditor)
};

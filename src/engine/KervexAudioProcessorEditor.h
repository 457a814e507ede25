#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KervexAudioProcessor;
class MainComp;

/** The editor shell of an instance: the main window filling it, a resize corner within fixed
    limits and the tooltip window. Its size is kept by the processor for the next editor. */
class KervexAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                         public juce::ChangeListener
{
public:
    explicit KervexAudioProcessorEditor (KervexAudioProcessor& processor);
    ~KervexAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    MainComp* getMainComp() const noexcept { return mainComp.get(); }

private:
    KervexAudioProcessor& owner;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KervexAudioProcessorEditor)
};

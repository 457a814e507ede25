#include "KervexAudioProcessor.h"

#include "EngineConstants.h"
#include "KervexAudioProcessorEditor.h"
#include "widgets/ArialSubstitute.h"

KervexAudioProcessor::KervexAudioProcessor (const PlatformServices& services)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      platform (services)
{
    const bool narrow = platform.display.getUsableWidth() < kervex::editor::wideWidth;
    editorWidth = narrow ? kervex::editor::narrowWidth : kervex::editor::wideWidth;
    editorHeight = narrow ? kervex::editor::narrowHeight : kervex::editor::wideHeight;
}

KervexAudioProcessor::~KervexAudioProcessor() = default;

const juce::String KervexAudioProcessor::getName() const
{
    return kervex::processorName;
}

void KervexAudioProcessor::prepareToPlay (double, int) {}

void KervexAudioProcessor::releaseResources() {}

bool KervexAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void KervexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Audio passes through; output channels without an input are cleared.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

juce::AudioProcessorEditor* KervexAudioProcessor::createEditor()
{
    return new KervexAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KervexAudioProcessor();
}

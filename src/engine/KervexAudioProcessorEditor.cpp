#include "KervexAudioProcessorEditor.h"

#include "KervexAudioProcessor.h"

KervexAudioProcessorEditor::KervexAudioProcessorEditor (KervexAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), owner (processor)
{
    setSize (owner.editorWidth, owner.editorHeight);
}

KervexAudioProcessorEditor::~KervexAudioProcessorEditor() = default;

void KervexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1d21));
    g.setColour (juce::Colour (0xffd8dde6));
    g.setFont (juce::Font ("Arial", 28.0f, juce::Font::bold));
    g.drawText (JucePlugin_Name, getLocalBounds().reduced (24).removeFromTop (40), juce::Justification::centredLeft);
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText ("Tetra editor and librarian", getLocalBounds().reduced (24).withTrimmedTop (44).removeFromTop (24),
                juce::Justification::centredLeft);
}

void KervexAudioProcessorEditor::resized()
{
    owner.editorWidth = getWidth();
    owner.editorHeight = getHeight();
}

#include "KervexAudioProcessorEditor.h"

#include "EngineConstants.h"
#include "KervexAudioProcessor.h"
#include "mainwindow/MainComp.h"

using namespace kervex;

KervexAudioProcessorEditor::KervexAudioProcessorEditor (KervexAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      owner (processor),
      tooltipWindow (nullptr, editor::tooltipDelayMs)
{
    mainComp = std::make_unique<MainComp> (owner);

    // Registered once built; its first update then runs at once, so the events of its own
    // construction (the global request's off-line state) show without waiting for the next event.
    owner.midiState.addListener (mainComp.get());
    mainComp->handleAsyncUpdate();
    mainComp->layoutPanels();
    mainComp->setBounds (0, 0, 10, 10);
    addAndMakeVisible (*mainComp);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizeCorner);

    constrainer.setSizeLimits (editor::minimumWidth, editor::minimumHeight, editor::maximumWidth, editor::maximumHeight);
    setSize (owner.editorWidth, owner.editorHeight);
}

// The main window leaves the MIDI link's listeners in its own destructor.
KervexAudioProcessorEditor::~KervexAudioProcessorEditor()
{
    resizeCorner.reset();
    mainComp.reset();
}

void KervexAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (editor::background));
}

void KervexAudioProcessorEditor::resized()
{
    if (mainComp != nullptr)
        mainComp->setSize (getWidth(), getHeight());

    if (resizeCorner != nullptr)
        resizeCorner->setBounds (getWidth() - editor::resizeCornerSize, getHeight() - editor::resizeCornerSize,
                                 editor::resizeCornerSize, editor::resizeCornerSize);

    owner.editorWidth = getWidth();
    owner.editorHeight = getHeight();
}

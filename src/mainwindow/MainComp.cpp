#include "MainComp.h"

#include "editor/SeqPanel.h"
#include "engine/EngineConstants.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/LayeredIndex.h"
#include "mainwindow/ViewCommand.h"
#include "model/ModelConstants.h"
#include "widgets/QorBut.h"

#include <array>

namespace
{
/** The pages start below the title strip. */
constexpr int pageTop = 23;
} // namespace

MainComp::MainComp (KervexAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), owner (processorToUse)
{
    setOpaque (false);
    auto& link = owner.midiState;

    link.transfer.active = false;
    link.transfer.storeIntoBank = false;
    link.requestGlobalDump();
    link.sendGlobalNrpn (kervex::link::modeGlobalNrpn, kervex::link::editorModeGlobalValue);

    buildSequencerPage();

    constructed = true;
}

MainComp::~MainComp()
{
    owner.midiState.removeListener (this);
    cancelPendingUpdate();
    seqPanel.reset();
}

void MainComp::layoutPanels()
{
    owner.midiState.uiScale = (float) getWidth() / (float) kervex::editor::wideWidth;
    layoutSequencerPage();
}

void MainComp::resized()
{
    if (! constructed)
        return;

    layoutPanels();

    auto& settings = owner.midiState.settingsBlock;
    const auto bounds = getBounds();
    settings.writeInt32 (PluginSettingsBlock::windowXPosition, bounds.getX());
    settings.writeInt32 (PluginSettingsBlock::windowYPosition, bounds.getY());
    settings.writeInt32 (PluginSettingsBlock::windowWidthPosition, bounds.getWidth());
    settings.writeInt32 (PluginSettingsBlock::windowHeightPosition, bounds.getHeight());
}

void MainComp::midiCntrStateChanged (MidiCntrState&)
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    for (const auto event : owner.midiState.takeStateEvents())
        handleStateEvent (event);
}

void MainComp::handleStateEvent (StateEvent event)
{
    switch (stateEvent::typeOf (event))
    {
        case (juce::uint64) StateEventType::transferFinished:
            owner.midiState.transfer.active = false;
            owner.midiState.transfer.storeIntoBank = false;
            break;

        case (juce::uint64) StateEventType::parameterValue:
            showSequencerParameter (stateEvent::data1Of (event), stateEvent::data2Of (event));
            break;

        case (juce::uint64) StateEventType::editBufferLoaded:
            refreshSequencerPage();
            break;

        default:
            break;
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    handleSequencerPageChange (source);
}

// The sequencer page ------------------------------------------------------------------------------

void MainComp::buildSequencerPage()
{
    seqPanel = std::make_unique<SeqPanel> (owner);
    seqPanel->addChangeListener (this);
    listenToPageButton (seqPanel->programButton);
    addChildComponent (*seqPanel);
}

void MainComp::listenToPageButton (QorBut& button)
{
    button.addChangeListener (this);
}

void MainComp::showSequencerPage (bool shouldShow)
{
    if (! shouldShow && seqPanel->singleTrackView)
        seqPanel->showSequencerView();

    sequencerPageShown = shouldShow;
    layoutPanels();
}

void MainComp::layoutSequencerPage()
{
    if (seqPanel == nullptr)
        return;

    if (! sequencerPageShown)
    {
        seqPanel->setVisible (false);
        return;
    }

    // The page keeps its design proportions at the window's scale.
    const auto s = owner.midiState.uiScale;
    seqPanel->setBounds (0, pageTop, (int) ((float) SeqPanelLayout::designWidth * s),
                         (int) ((float) SeqPanelLayout::designHeight * s));

    if (seqPanel->singleTrackView)
        seqPanel->layoutWithSideControls (s);
    else
        seqPanel->layoutWithTopControls (s);

    seqPanel->repaint();
    seqPanel->setVisible (true);
}

bool MainComp::handleSequencerPageChange (juce::ChangeBroadcaster* source)
{
    if (seqPanel == nullptr)
        return false;

    if (source == seqPanel.get())
    {
        if (seqPanel->command == SeqPanelCommand::enlargeTrack)
            showSingleSequencerTrack (seqPanel->commandTrack);
        else if (seqPanel->command == SeqPanelCommand::fourTrackView)
            layoutPanels();

        return true;
    }

    // Page buttons: the sequencer page's PROGRAM and the parameter editor's SEQUENCER.
    if (auto* button = dynamic_cast<QorBut*> (source))
    {
        if (button->id == ViewCommand::programEditor)
            showSequencerPage (false);
        else if (button->id == ViewCommand::sequencer)
            showSequencerPage (true);
        else
            return false;

        return true;
    }

    return false;
}

void MainComp::showSingleSequencerTrack (int track)
{
    if (! juce::isPositiveAndBelow (track, kervex::model::sequencerTracks))
        return;

    seqPanel->selectedTrack = track;
    seqPanel->singleTrackView = true;
    seqPanel->placeSingleTrackView();
    seqPanel->layoutWithSideControls (owner.midiState.uiScale);
    seqPanel->repaint();
}

void MainComp::showSequencerParameter (int layeredParameter, int value)
{
    using namespace kervex::model;

    const auto p = layeredParameter - owner.midiState.layerOffset;
    const auto firstStep = firstSequencerStepPosition;
    const auto pastLastStep = firstSequencerStepPosition + sequencerTracks * sequencerStepsPerTrack;

    if (p >= firstStep && p < pastLastStep)
    {
        const auto step = (p - firstStep) % sequencerStepsPerTrack;
        seqPanel->tracks[(p - firstStep) / sequencerStepsPerTrack]->setStepValue (step, value);
        return;
    }

    // The rows mirror the sequencer's program parameters; the page shows them on its own rows
    // until the parameter editor's controls are there to pass instead.
    if (auto* row = seqPanel->rowForParameter (p))
        seqPanel->updateDestinationLabels (*row, value);
}

void MainComp::refreshSequencerPage()
{
    using namespace kervex::model;

    // The shown layer's block of the edit buffer, copied under the data lock.
    std::array<juce::uint8, numParameters> block {};
    {
        auto& link = owner.midiState;
        const auto start = layeredToHostIndex (link.layerOffset);
        const juce::ScopedLock guard (link.dataLock);
        const auto& buffer = link.presetBank.editBuffer;
        for (int i = 0; i < numParameters; ++i)
            if (juce::isPositiveAndBelow (start + i, buffer.size()))
                block[(size_t) i] = buffer.getUnchecked (start + i);
    }

    // Every row takes its text again, even for an unchanged value.
    for (auto& row : seqPanel->rows)
    {
        row.value = -1;
        seqPanel->updateDestinationLabels (row, block[(size_t) row.paramIndex]);
    }

    for (int t = 0; t < sequencerTracks; ++t)
        seqPanel->tracks[t]->setAllSteps (block.data() + sequencerStepPosition (t, 0), sequencerStepsPerTrack);
}

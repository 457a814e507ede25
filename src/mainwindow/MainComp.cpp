#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/EngineConstants.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/LayeredIndex.h"
#include "mainwindow/ViewCommand.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/VirBank.h"
#include "widgets/QorBut.h"

#include <array>

MainComp::MainComp (KervexAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), owner (processorToUse)
{
    setOpaque (false);
    buildEditorPanels();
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
    layoutEditorPanels (owner.midiState.uiScale);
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
        case (juce::uint64) StateEventType::parameterValue:
            showEditorParameterValue (stateEvent::data1Of (event), stateEvent::data2Of (event));
            showSequencerParameter (stateEvent::data1Of (event), stateEvent::data2Of (event));
            break;

        case (juce::uint64) StateEventType::editBufferLoaded:
            refreshEditorPanels();
            refreshSequencerPage();
            break;

        case (juce::uint64) StateEventType::transferFinished:
            owner.midiState.transfer.active = false;
            owner.midiState.transfer.storeIntoBank = false;
            break;

        default:
            break;
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (handleEditorPanelChange (source))
        return;

    handleSequencerPageChange (source);
}

// The parameter editor and its enlarged section view -------------------------------------------

namespace
{
using namespace kervex::model;

/** The control that shows layered parameter number L while `layerOffset` is shown, or -1 when L
    belongs to a layer that is not shown or names no control. The split point and the key mode
    never take a layer offset: their one value (layer A's, or voice 1's) shows in every layer. */
int shownControlOf (int layered, int layerOffset) noexcept
{
    int blockOffset = 0;
    int p = layered;

    if (layered >= layerBOffset && layered < layerBOffset + layerBParameters)
    {
        blockOffset = layerBOffset;
        p = layered - layerBOffset;
    }
    else if (layered >= layerBOffset)
    {
        constexpr int voiceBlockMask = 0xF00;
        const int voiceBlock = layered & voiceBlockMask;
        blockOffset = voiceOffsets[layerBlockCount - 1];

        for (int voice = 0; voice < layerBlockCount - 1; ++voice)
            if (voiceBlock == voiceOffsets[voice])
                blockOffset = voiceOffsets[voice];

        p = layered - blockOffset;
    }

    if (! juce::isPositiveAndBelow (p, EditorControlTable::numControls))
        return -1;

    if (EditorControlTable::takesNoLayerOffset (p))
        return blockOffset == 0 || blockOffset == voiceOffsets[0] ? p : -1;

    return blockOffset == layerOffset ? p : -1;
}
} // namespace

void MainComp::buildEditorPanels()
{
    editorPanel = std::make_unique<EditorPanel> (owner);
    addAndMakeVisible (*editorPanel);
    editorPanel->addChangeListener (this);
    editorPanel->assignButton->addChangeListener (this);
    for (auto& button : editorPanel->layerButtons)
        button->addChangeListener (this);

    listenToPageButton (*editorPanel->sequencerButton);

    flashPanel = std::make_unique<FlashPanel> (owner);
    addChildComponent (*flashPanel);
    flashPanel->addChangeListener (this);

    showEditorModeChildren();
    selectEditorLayer (owner.midiState.currentLayer);
}

void MainComp::layoutEditorPanels (float scale)
{
    const int keyboardTop = (int) ((float) keyboardPanelDesignTop * scale);
    const int height = keyboardTop - editorPanelTop;

    // The sequencer page takes the editor's place while it is shown.
    editorPanel->setVisible (! sequencerPageShown);
    if (sequencerPageShown)
        closeEnlargedSection();

    editorPanel->setBounds (0, editorPanelTop, getWidth(), height);
    editorPanel->setUiScale (scale);
    flashPanel->setBounds (0, editorPanelTop, (int) (scale * (float) EditorPanelLayout::designWidth), height);
}

void MainComp::showEditorModeChildren()
{
    auto& link = owner.midiState;
    const bool combo = link.mode == tetraComboMode;
    const bool multi = link.multiMode;

    editorPanel->splitStrip->setVisible (! combo);
    for (const int index : { EditorControlTable::splitPoint, EditorControlTable::keyMode })
        editorPanel->controls.getUnchecked (index)->setVisible (! combo);

    constexpr int firstVoiceOnlyButton = 2;
    for (int k = 0; k < EditorPanelLayout::numLayerButtons; ++k)
    {
        auto& button = *editorPanel->layerButtons[(size_t) k];

        if (multi)
            button.text = "Chan. " + juce::String (link.baseChannel + k);
        else if (combo)
            button.text = "Voice " + juce::String (k + 1);
        else if (k < firstVoiceOnlyButton)
            button.text = EditorPanelLayout::layerButtonCaptions[k];

        if (k >= firstVoiceOnlyButton)
            button.setVisible (combo);
        button.repaint();
    }
}

void MainComp::selectEditorLayer (int n)
{
    auto& link = owner.midiState;
    link.currentLayer = n;

    const bool programMode = link.mode == tetraProgramMode;
    const bool comboMode = link.mode == tetraComboMode;
    const bool multi = link.multiMode;

    if (juce::isPositiveAndBelow (n, layerBlockCount) && (programMode || comboMode))
    {
        juce::String label;

        if (programMode && ! multi)
        {
            if (n < 2)
            {
                link.layerOffset = n * layerBOffset;
                label = n == 0 ? "A" : "B";
                editorPanel->splitStrip->side = n == 0 ? ZoneSide::shadeAbove : ZoneSide::shadeBelow;
                editorPanel->splitStrip->repaint();
            }
        }
        else
        {
            link.layerOffset = voiceOffsets[n];
            label = multi ? "Ch-" + juce::String (link.baseChannel + n) : "V-" + juce::String (n + 1);
        }

        if (label.isNotEmpty())
        {
            editorPanel->layerLabel->text = label;
            editorPanel->layerLabel->repaint();
        }
    }

    if (programMode || comboMode)
        refreshEditorPanels();
}

void MainComp::refreshEditorPanels()
{
    auto& link = owner.midiState;
    // The shown layer's block in the edit buffer: layer A and voice 1 block 0, layer B and
    // voice 2 block 1, voices 3 and 4 blocks 2 and 3.
    const int blockStart = layeredToHostIndex (link.layerOffset);
    const int programBlock = link.multiMode ? blockStart / layerBlockSize : 0;
    const int layer = link.currentLayer;

    std::array<int, EditorControlTable::numControls> shown {};
    int bank = 0, program = 0, category = 0;
    juce::String name;
    {
        const juce::ScopedLock guard (link.dataLock);
        const auto& buffer = link.presetBank.editBuffer;
        const auto byteAt = [&buffer] (int index) { return index < buffer.size() ? (int) buffer.getUnchecked (index) : 0; };

        for (int p = 0; p < EditorControlTable::numControls; ++p)
            shown[(size_t) p] = byteAt (EditorControlTable::takesNoLayerOffset (p) ? p : blockStart + p);

        bank = link.layerBank[layer];
        program = link.layerProgram[layer];
        category = byteAt (programBlock * layerBlockSize + categoryOffset);
        name = layerProgramName (link.presetBank, programBlock);
    }

    editorPanel->lcd->setProgramText (false, bank, program, category, name, categoryMenuName (category));
    editorPanel->lcd->repaint();

    for (const int e : flashPanel->shownControls)
    {
        auto* control = flashPanel->controls.getUnchecked (e);
        control->value = -1;
        flashPanel->showControlValue (control, shown[(size_t) e]);
    }

    for (int p = 0; p < EditorControlTable::numControls; ++p)
    {
        auto* control = editorPanel->controls.getUnchecked (p);
        control->value = -1;
        editorPanel->showControlValue (control, shown[(size_t) p]);
    }
}

void MainComp::showEditorParameterValue (int layeredNumber, int value)
{
    const int p = shownControlOf (layeredNumber, owner.midiState.layerOffset);
    if (p < 0)
        return;

    editorPanel->showControlValue (editorPanel->controls.getUnchecked (p), value);

    if (flashPanel->shownControls.contains (p))
        flashPanel->showControlValue (flashPanel->controls.getUnchecked (p), value);
}

void MainComp::openEnlargedSection (int section)
{
    auto& view = *flashPanel;
    if (! juce::isPositiveAndBelow (section, view.sectionCount))
        return;

    const float scale = view.uiScale;
    view.setVisible (false);
    view.currentSection = section;
    view.offsetX = (int) (((float) getWidth() - (float) view.sectionWidth[section] * scale) * 0.5f);
    view.offsetY = FlashPanelLayout::boxTop;

    for (const int i : view.shownControls)
        view.controls.getUnchecked (i)->setVisible (false);
    for (auto* envelope : { view.filterEnvelope.get(), view.ampEnvelope.get(), view.envelope3.get() })
        envelope->setVisible (false);
    view.splitStrip->setVisible (false);
    view.shownControls.clear();

    for (int i = 0; i < view.controls.size(); ++i)
    {
        auto* control = view.controls.getUnchecked (i);
        if (control->section != section)
            continue;

        view.shownControls.add (i);
        control->setTopLeftPosition ((int) ((float) view.offsetX + control->designBounds.getX() * scale),
                                     (int) ((float) view.offsetY + control->designBounds.getY() * scale));
        control->setVisible (true);
    }

    if (auto* envelope = view.envelopeOfKind (section - EditorPanelLayout::filterSection))
    {
        envelope->uiScale = scale;
        envelope->setBounds ((int) ((float) view.offsetX + (float) FlashPanelLayout::envelopeX * scale),
                             (int) ((float) view.offsetY + (float) FlashPanelLayout::envelopeY * scale),
                             (int) (EditorPanelLayout::filterEnvelopeBounds.width * scale),
                             (int) (EditorPanelLayout::filterEnvelopeBounds.height * scale));
        envelope->updatePath();
        envelope->setVisible (true);
    }

    if (section == EditorPanelLayout::splitSection)
    {
        auto& strip = *view.splitStrip;
        strip.side = owner.midiState.layerOffset != 0 ? ZoneSide::shadeBelow : ZoneSide::shadeAbove;
        strip.uiScale = scale * FlashPanelLayout::splitStripScale;
        strip.setBounds ((int) ((float) view.offsetX + (float) FlashPanelLayout::splitStripX * scale),
                         (int) ((float) view.offsetY + (float) FlashPanelLayout::splitStripY * scale),
                         (int) (EditorPanelLayout::splitStripBounds.width * strip.uiScale),
                         (int) (EditorPanelLayout::splitStripBounds.height * strip.uiScale));
        strip.setVisible (true);
    }

    for (int i = 0; i < editorPanel->controls.size(); ++i)
    {
        const auto* source = editorPanel->controls.getUnchecked (i);
        if (source->section != section)
            continue;

        auto* control = view.controls.getUnchecked (i);
        control->value = -1;
        if (view.shownControls.contains (i))
            view.showControlValue (control, source->value);
    }

    view.toFront (false);
    view.setVisible (true);
}

void MainComp::closeEnlargedSection()
{
    flashPanel->setVisible (false);
}

bool MainComp::handleEditorPanelChange (juce::ChangeBroadcaster* source)
{
    if (editorPanel == nullptr)
        return false;

    if (source == editorPanel.get())
    {
        if (editorPanel->requestCode >= EditorPanelLayout::sectionRequestBase)
            openEnlargedSection (editorPanel->requestCode - EditorPanelLayout::sectionRequestBase);
        return true;
    }

    if (source == flashPanel.get())
    {
        closeEnlargedSection();
        return true;
    }

    if (source == editorPanel->assignButton.get())
    {
        editorPanel->setAssignMode (editorPanel->assignButton->id);
        return true;
    }

    for (auto& button : editorPanel->layerButtons)
    {
        if (source == button.get())
        {
            selectEditorLayer (button->id - EditorPanelLayout::firstLayerButtonId);
            return true;
        }
    }

    return false;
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
    seqPanel->setBounds (0, editorPanelTop, (int) ((float) EditorPanelLayout::designWidth * s),
                         (int) ((float) EditorPanelLayout::designHeight * s));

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

    // The sequencer's program parameters are shown through the parameter editor's control, which
    // the page mirrors onto its own rows.
    if (p >= firstSequencerParameter && p <= lastSequencerParameter && editorPanel != nullptr)
        seqPanel->updateDestinationLabels (*editorPanel->controls.getUnchecked (p), value);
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

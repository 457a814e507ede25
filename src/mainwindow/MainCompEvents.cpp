// The MIDI link's state events and the full refresh of the window's controls.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/LayeredIndex.h"
#include "engine/MIDI_Setup.h"
#include "librarian/BankComp.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowLayout.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/VirBank.h"
#include "widgets/ProgBar.h"

#include <array>

using namespace kervex::model;

namespace
{
constexpr int sevenBits = kervex::link::dataByteMask;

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

// Wake-up and draining ----------------------------------------------------------------------------

void MainComp::midiCntrStateChanged (MidiCntrState&)
{
    // Any thread, under the link's lock: the trigger is thread-safe and coalesces.
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    // Taken whole under the link's eventLock; events posted while these are applied stay queued
    // and trigger the next update.
    for (const auto event : owner.midiState.takeStateEvents())
        handleStateEvent (event);
}

void MainComp::handleStateEvent (StateEvent event)
{
    const int data1 = stateEvent::data1Of (event);
    const int data2 = stateEvent::data2Of (event);

    switch (stateEvent::typeOf (event))
    {
        case (juce::uint64) StateEventType::controller:
            // The window only moves the wheel: nothing is sent to the Tetra or the host.
            if ((data1 & sevenBits) == kervex::link::modWheelController)
                keyboard->modWheel->setWheelValue (data2 & sevenBits, false);
            break;

        case (juce::uint64) StateEventType::pitchBend:
            keyboard->pitchWheel->setWheelValue (data2 & sevenBits, false);
            break;

        case (juce::uint64) StateEventType::parameterValue:
            showParameterValue (data1, data2);
            showSequencerParameter (data1, data2);
            break;

        case (juce::uint64) StateEventType::transferFinished:
            endTransfer();
            break;

        case (juce::uint64) StateEventType::editBufferLoaded:
            // A restored state may come in another mode: the window shows that mode (sending
            // nothing), which refreshes too.
            if (owner.midiState.mode != shownMode || owner.midiState.multiMode != shownMultiMode)
                applyMode (owner.midiState.mode, false);
            else
                refreshAll();
            break;

        case (juce::uint64) StateEventType::globalsReceived:
            showOnlineState (true);
            break;

        case (juce::uint64) StateEventType::globalsRequested:
            showOnlineState (false);
            break;

        case (juce::uint64) StateEventType::transferProgress:
            showTransferProgress (data1, data2);
            break;

        case (juce::uint64) StateEventType::programBankChanged:
            if (bankBrowserShown)
            {
                auto& list = bankBrowser->programList;
                list.showPrograms (list.programMode, list.programValue);
            }
            break;

        case (juce::uint64) StateEventType::comboBankChanged:
            if (bankBrowserShown)
            {
                auto& list = bankBrowser->comboList;
                list.showCombos (list.comboMode, list.comboValue);
            }
            break;

        case (juce::uint64) StateEventType::modeChanged:
            applyModeReport (data2);
            break;

        case (juce::uint64) StateEventType::presetChanged:
            // The host chose a slot while the overlay was open: OK now stores into that one.
            showCurrentHostSlot();
            break;

        default:
            // Notes, and any type the window does not show.
            break;
    }
}

// Parameter values --------------------------------------------------------------------------------

void MainComp::showParameterValue (int layeredNumber, int value)
{
    const int p = shownControlOf (layeredNumber, owner.midiState.layerOffset);
    if (p < 0)
        return;

    editorPanel->showControlValue (editorPanel->controls.getUnchecked (p), value);

    if (editorShown && flashPanel->shownControls.contains (p))
        flashPanel->showControlValue (flashPanel->controls.getUnchecked (p), value);
}

void MainComp::showSequencerParameter (int layeredNumber, int value)
{
    const auto p = layeredNumber - owner.midiState.layerOffset;
    const auto firstStep = firstSequencerStepPosition;
    const auto pastLastStep = firstSequencerStepPosition + sequencerTracks * sequencerStepsPerTrack;

    if (p >= firstStep && p < pastLastStep)
    {
        const auto step = (p - firstStep) % sequencerStepsPerTrack;
        seqPanel->tracks[(p - firstStep) / sequencerStepsPerTrack]->setStepValue (step, value);
        return;
    }

    // The sequencer's program parameters are shown through the parameter editor's control, which
    // the sequencer panel mirrors onto its own controls.
    if (p >= firstSequencerParameter && p <= lastSequencerParameter)
        seqPanel->updateDestinationLabels (*editorPanel->controls.getUnchecked (p), value);
}

// Full refresh ------------------------------------------------------------------------------------

void MainComp::showSoundInDisplay()
{
    auto& link = owner.midiState;
    // The display names the shown layer's own program only in multi mode.
    const int programBlock = link.multiMode ? layeredToHostIndex (link.layerOffset) / layerBlockSize : 0;
    const int layer = link.currentLayer;

    int bank = 0, program = 0, category = 0;
    juce::String name;
    {
        // Copied under the data lock, which the MIDI input and audio threads write under.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& buffer = link.presetBank.editBuffer;
        const int categoryIndex = programBlock * layerBlockSize + categoryOffset;

        bank = link.layerBank[layer];
        program = link.layerProgram[layer];
        category = categoryIndex < buffer.size() ? (int) buffer.getUnchecked (categoryIndex) : 0;
        name = layerProgramName (link.presetBank, programBlock);
    }

    editorPanel->lcd->setProgramText (false, bank, program, category, name, categoryMenuName (category));
    editorPanel->lcd->repaint();
}

void MainComp::refreshAll()
{
    auto& link = owner.midiState;
    // The shown layer's block in the edit buffer: layer A and voice 1 block 0, layer B and
    // voice 2 block 1, voices 3 and 4 blocks 2 and 3.
    const int blockStart = layeredToHostIndex (link.layerOffset);

    std::array<int, numParameters> block {};
    std::array<int, EditorControlTable::numControls> shown {};
    {
        // Copied under the data lock, which the MIDI input and audio threads write under.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& buffer = link.presetBank.editBuffer;
        const auto byteAt = [&buffer] (int index) { return index < buffer.size() ? (int) buffer.getUnchecked (index) : 0; };

        for (int i = 0; i < numParameters; ++i)
            block[(size_t) i] = byteAt (blockStart + i);

        for (int p = 0; p < EditorControlTable::numControls; ++p)
            shown[(size_t) p] = EditorControlTable::takesNoLayerOffset (p) ? byteAt (p) : block[(size_t) p];
    }

    showSoundInDisplay();

    // Each control is set once; -1 first, as a control ignores the value it already shows.
    if (editorShown)
    {
        for (const int e : flashPanel->shownControls)
        {
            auto* control = flashPanel->controls.getUnchecked (e);
            control->value = -1;
            flashPanel->showControlValue (control, shown[(size_t) e]);
        }
    }

    // The editor's controls bring their envelope editors and the split strip with them.
    for (int p = 0; p < EditorControlTable::numControls; ++p)
    {
        auto* control = editorPanel->controls.getUnchecked (p);
        control->value = -1;
        editorPanel->showControlValue (control, shown[(size_t) p]);
    }

    for (auto& row : seqPanel->rows)
    {
        row.value = -1;
        seqPanel->updateDestinationLabels (row, block[(size_t) row.paramIndex]);
    }

    std::array<juce::uint8, sequencerStepsPerTrack> steps {};
    for (int t = 0; t < sequencerTracks; ++t)
    {
        for (int s = 0; s < sequencerStepsPerTrack; ++s)
            steps[(size_t) s] = (juce::uint8) block[(size_t) sequencerStepPosition (t, s)];
        seqPanel->tracks[t]->setAllSteps (steps.data(), sequencerStepsPerTrack);
    }
}

// On-line state -----------------------------------------------------------------------------------

void MainComp::showOnlineState (bool online)
{
    using namespace MainWindowLayout;
    const juce::String text (online ? onlineText : offlineText);

    const auto showOnKeyboard = [this, &text]
    {
        keyboard->statusText = text;
        keyboard->repaint (boundsOf (KeyboardPanel::statusRepaintBounds).getIntersection (keyboard->getLocalBounds()));
    };
    const auto showOnTitleStrip = [this, &text]
    {
        titleBar->statusLabel->text = text;
        titleBar->statusLabel->repaint();
    };

    if (online)
    {
        showOnTitleStrip();
        showOnKeyboard();
    }
    else
    {
        showOnKeyboard();
        showOnTitleStrip();
    }

    if (midiSetupShown && midiSetupWindow != nullptr)
    {
        midiSetupWindow->statusLabel.text = text;
        midiSetupWindow->statusLabel.repaint();
    }
}

// Bank transfers ----------------------------------------------------------------------------------

void MainComp::showTransferProgress (int bank, int slot)
{
    if (progressWindow == nullptr)
        return;

    // The bank letter (A for combos) and the slot counted from 1.
    constexpr int byteMask = 0xFF;
    constexpr int pixelsPerSlot = 3;
    auto& window = *progressWindow;
    const auto text = juce::String::charToString ((juce::juce_wchar) ('A' + (bank & byteMask))) + ":" + juce::String (slot + 1);

    window.value = juce::jlimit (window.minimum, window.maximum, slot);
    if (window.caption != nullptr)
        window.caption->setText (text, juce::dontSendNotification);
    window.text = text;
    if (window.fill != nullptr)
        window.fill->setSize (pixelsPerSlot * window.value, ProgBar::trackHeight);
}

void MainComp::endTransfer()
{
    auto& link = owner.midiState;
    link.transfer.active = false;
    link.transfer.storeIntoBank = false;

    if (progressWindow != nullptr)
    {
        progressWindow->setVisible (false);
        progressWindow->exitModalState (0);
    }

    link.transfer.kind = -1;
    progressWindow.reset();

    if (link.transmitTimerRunning)
    {
        link.transmitTimerRunning = false;
        stopTimer();
    }
}

// Mode reports ------------------------------------------------------------------------------------

void MainComp::applyModeReport (int mode)
{
    if (bankBrowserShown)
        hideBankBrowser();

    if (mode != tetraProgramMode && mode != tetraComboMode)
        return;

    // The window follows the Tetra, then confirms the mode to it.
    applyMode (mode, false);
    owner.midiState.sendCommand (mode, 0, 0);
}

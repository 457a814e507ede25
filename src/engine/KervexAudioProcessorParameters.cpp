// The host parameters. JUCE offers index-based parameters only through its deprecated interface;
// every override and call of it is in this file.
#include "KervexAudioProcessor.h"

#include "model/ParameterVocabulary.h"
#include "widgets/LCD_Comp.h"

#include <algorithm>
#include <cmath>
#include <utility>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
using namespace kervex;
using namespace kervex::link;

bool isHostIndex (int index) noexcept
{
    return juce::isPositiveAndBelow (index, host::numParameters);
}

/** A normalised value times its scale, in single precision, to the nearest integer (a half to the
    even neighbour, the default rounding mode). */
int scaledValue (float scale, float normalised) noexcept
{
    // Inline rather than a library call: a host may set hundreds of values before each block.
    return juce::roundToInt (scale * normalised);
}

bool isLayerIndex (int index) noexcept
{
    return juce::isPositiveAndBelow (index, numLayerHostParameters);
}

} // namespace

int KervexAudioProcessor::getNumParameters()
{
    return host::numParameters;
}

const juce::String KervexAudioProcessor::getParameterName (int index)
{
    if (isLayerIndex (index))
        return "V" + juce::String (index / model::numParameters + 1) + " "
             + shortParameterName ((juce::uint32) (index % model::numParameters));

    switch (index)
    {
        case hostProgramIndex:  return "PROGRAM";
        case hostModWheelIndex: return "MOD WHEEL";
        case hostVolumeIndex: return "VOLUME";
        case hostBankIndex:     return "BANK";
        case hostPitchBendIndex: return "PITCHBEND";
        case hostChannelPressureIndex: return "CHANNELPRESS";
        default: break;
    }

    if (index > hostProgramIndex && index < hostFirstPolyPressureIndex)
        return "CC# " + juce::String (index - hostFirstControllerIndex);

    if (index >= hostFirstPolyPressureIndex && index < hostPitchBendIndex)
        return "AT# " + juce::String (index - hostFirstPolyPressureIndex);

    return {};
}

float KervexAudioProcessor::hostScale (int index) const noexcept
{
    if (index == hostPitchBendIndex)
        return pitchBendScale;

    if (index == hostBankIndex)
        return midiState.mode == tetraProgramMode ? bankScaleProgramMode : bankScaleComboMode;

    return controllerScale;
}

int KervexAudioProcessor::getHostValue (int index) const noexcept
{
    return isHostIndex (index) && index >= hostProgramIndex ? hostValues[(size_t) index].load() : 0;
}

float KervexAudioProcessor::getParameter (int index)
{
    if (! isHostIndex (index))
        return 0.0f;

    // Off the message thread this is a host's call on its audio thread (or one like it): it
    // never waits.
    const MIDI_PORTS_Control::AudioThreadScope scope { ! MIDI_PORTS_Control::isMessageThread() };

    if (isLayerIndex (index))
    {
        const int maximum = midiState.maxValues[index % model::numParameters];

        if (maximum < 1)
            return 0.0f;

        // A value the audio thread set and the edit buffer has not taken yet is the current one.
        if (const int pending = pendingLayerValues.get (index); pending >= 0)
            return (float) pending / (float) maximum;

        // The edit buffer's value as of the last release of `dataLock`, read without waiting: a
        // host reads values on its audio thread before each automated change, and on threads
        // that are not JUCE's message thread while that thread holds the lock.
        return (float) midiState.dataLock.published (index) / (float) maximum;
    }

    return (float) hostValues[(size_t) index].load() / hostScale (index);
}

juce::String KervexAudioProcessor::programText() const
{
    const int bank = hostValues[(size_t) hostBankIndex].load();
    const int program = hostValues[(size_t) hostProgramIndex].load();

    auto text = LCD_Comp::slotLabel (false, bank, program);

    // Only banks A to D exist; any other bank value names no program.
    if (! juce::isPositiveAndBelow (bank, model::numProgramBanks) || midiState.programBanks[bank] == nullptr)
        return text;

    text << " " << midiState.dataLock.names().programName (bank, juce::jlimit (0, model::slotsPerBank - 1, program));
    return text;
}

const juce::String KervexAudioProcessor::getParameterText (int index)
{
    if (! isHostIndex (index))
        return {};

    if (isLayerIndex (index))
    {
        // The value `getParameter` answers, read as it reads it: without waiting.
        const auto kind = midiState.displayKinds[index % model::numParameters];
        int value = pendingLayerValues.get (index);

        if (value < 0)
            value = midiState.dataLock.published (index);

        return parameterValueText ((int) kind, value);
    }

    if (index == hostProgramIndex)
        return programText();

    if (index == hostBankIndex)
        return juce::String::charToString ((juce::juce_wchar) ('A' + hostValues[(size_t) hostBankIndex].load()));

    return juce::String (hostValues[(size_t) index].load());
}

void KervexAudioProcessor::setParameter (int index, float newValue)
{
    if (! isHostIndex (index) || ! std::isfinite (newValue))
        return;

    // Outside 0 to 1 a scaled value would pass the parameter's maximum or wrap in the byte it is
    // stored in.
    newValue = juce::jlimit (0.0f, 1.0f, newValue);

    // Off the message thread the host sets a block's changes on the thread that plays it (or on
    // one like it): the value is only left for the next callback, which never waits.
    const MIDI_PORTS_Control::AudioThreadScope scope { ! MIDI_PORTS_Control::isMessageThread() };

    if (isLayerIndex (index))
    {
        setLayerParameter (index, newValue);
        // The host knows the value it set; the next comparison of the state leaves it out.
        stateChangeNotice.hostSetEditByte (index);
    }
    else
        setHostParameter (index, newValue);
}

bool KervexAudioProcessor::onAudioThread() const noexcept
{
    return MIDI_PORTS_Control::isAudioThread();
}

bool KervexAudioProcessor::anyValuePending (bool withSelections) const noexcept
{
    if (pendingLayerValues.any() || unsentLayerValuesWait.load (std::memory_order_acquire))
        return true;

    for (size_t word = 0; word < pendingHostMarks.size(); ++word)
        if ((pendingHostMarks[word].load (std::memory_order_acquire) & (word == 0 && ! withSelections ? ~selectionMarks : ~(juce::uint64) 0)) != 0)
            return true;

    return false;
}

void KervexAudioProcessor::requestPendingFlush() noexcept
{
    midiState.ports->triggerAsyncUpdateFromSender (pendingFlush);
}

void KervexAudioProcessor::PendingFlush::handleAsyncUpdate()
{
    // A program or bank a host thread chose waits for a callback (or the end of playback): loaded
    // here, its sound would reach the host as edits made on its message thread, which a host that
    // restores a state meanwhile may hand back after the restore.
    owner.applyPendingValues (false);
}

KervexAudioProcessor::PendingFlush::~PendingFlush()
{
    if (owner.midiState.ports != nullptr)
        owner.midiState.ports->forgetAsyncUpdater (*this);

    cancelPendingUpdate();
}

void KervexAudioProcessor::setLayerParameter (int index, float newValue)
{
    const int value = scaledValue ((float) midiState.maxValues[index % model::numParameters], newValue);

    // An audio thread leaves it for the next callback, which stores, sends and announces it, or
    // for the message thread when no callback comes.
    if (onAudioThread())
    {
        pendingLayerValues.set (index, value);
        requestPendingFlush();
        return;
    }

    // A value set here is newer than one the audio thread left waiting.
    pendingLayerValues.forget (index);

    {
        const EditDataLock::ScopedLockType guard (midiState.dataLock);

        if (! storeLayerValue (index, value))
            return;
    }

    const int layered = sendLayerValue (index, value);
    midiState.postEvent (StateEventType::parameterValue, 0, layered, value);
}

bool KervexAudioProcessor::storeLayerValue (int index, int value)
{
    auto& buffer = midiState.presetBank.editBuffer;

    if (index < buffer.size() && buffer.getUnchecked (index) == (juce::uint8) value)
        return false;

    // A short edit buffer grows with zeros, so the byte lands at its own position.
    if (buffer.size() <= index)
        buffer.insertMultiple (buffer.size(), 0, index + 1 - buffer.size());

    buffer.set (index, (juce::uint8) value);
    // Readers find it at once: a value that waited is dropped from its slot only after this.
    midiState.dataLock.publish (index);

    // Layers 3 and 4 of a program outside multi mode are stored only.
    const bool programMode = midiState.mode == tetraProgramMode;
    return ! (programMode && ! midiState.multiMode && index / model::numParameters >= 2);
}

int KervexAudioProcessor::layerNrpn (int index, int value, MidiCntrState::NrpnSend& nrpn) const noexcept
{
    const int block = index / model::numParameters;
    const int position = index % model::numParameters;
    const bool programMode = midiState.mode == tetraProgramMode;
    const bool multi = midiState.multiMode;

    int layered = index;

    if (midiState.mode == tetraComboMode || (programMode && multi))
        layered = model::voiceOffsets[block] + position;

    int channelOffset = 0;

    if (multi)
    {
        if (layered >= model::voiceOffsets[3])
            channelOffset = 3;
        else if (layered >= model::voiceOffsets[2])
            channelOffset = 2;
        else if (layered >= model::voiceOffsets[1])
            channelOffset = 1;
    }

    nrpn.layer = channelOffset;
    nrpn.number = midiState.parameterIndexToNrpn (layered);
    nrpn.value = value;
    return layered;
}

int KervexAudioProcessor::nrpnDelayMs() const
{
    // The control build sends every NRPN at once.
   #if KERVEX_CONTROL_BUILD
    return 0;
   #else
    return midiState.latencyDelay();
   #endif
}

int KervexAudioProcessor::sendLayerValue (int index, int value)
{
    MidiCntrState::NrpnSend nrpn;
    const int layered = layerNrpn (index, value, nrpn);
    midiState.sendNrpns (&nrpn, 1, nrpnDelayMs());
    return layered;
}

template <typename Work>
void KervexAudioProcessor::withEditBuffer (bool onlyTry, Work&& work)
{
    // The work writes the edit buffer only through `storeLayerValue`, which publishes each byte.
    const EditDataLock::PublishingHold guard (midiState.dataLock, onlyTry);

    if (guard.isLocked())
        work();
}

void KervexAudioProcessor::applyPendingValues (bool withSelections)
{
    if (! anyValuePending (withSelections))
        return;

    if (onAudioThread())
    {
        {
            const juce::GenericScopedTryLock<juce::CriticalSection> guard (applyLock);

            if (guard.isLocked())
            {
                applyPendingLayerValues();
                applyPendingHostValues (withSelections);
            }
        }

        // What had to wait (a lock held elsewhere, the send queue full, another thread acting)
        // leaves with a later callback, or through the message thread if none comes.
        if (anyValuePending (false))
            requestPendingFlush();

        return;
    }

    const juce::ScopedLock order (selectionOrder.lock);
    const juce::ScopedLock guard (applyLock);
    applyPendingLayerValues();
    applyPendingHostValues (withSelections);
}

void KervexAudioProcessor::applyPendingLayerValues()
{
    if (! pendingLayerValues.any() && ! unsentLayerValuesWait.load())
        return;

    const bool onlyTry = onAudioThread();
    int count = 0;
    LayerIndexSet sending {};

    // Under the NRPN lock, values leave as the edit buffer holds them then: a value another thread
    // stored meanwhile leaves after this lock from that thread, so the Tetra never gets an older
    // value after a newer one. One pass of the NRPN lock and the send queue, and one of the event
    // queue, for them all; held elsewhere (a state or a bank being copied), the edit buffer takes
    // them with a later callback and a read finds them waiting until then.
    const bool sent = midiState.sendBuiltNrpns ([this, &count, &sending, onlyTry] (MidiCntrState::NrpnWriter& nrpns)
    {
        withEditBuffer (onlyTry, [this, &count, &sending, &nrpns]
        {
            takePendingLayerValues();
            takeUnsentLayerValues (nrpns, count, sending);
        });
    }, nrpnDelayMs());

    if (sent)
    {
        for (size_t word = 0; word < unsentLayerIndices.size(); ++word)
            unsentLayerIndices[word] &= ~sending[word];
    }
    else
    {
        // The send queue had no room, or another thread is sending an NRPN this moment: the edit
        // buffer takes the new values now, and every NRPN waits for a later callback (with the
        // value the edit buffer then holds). Announced when sent.
        count = 0;
        withEditBuffer (onlyTry, [this] { takePendingLayerValues(); });
    }

    unsentLayerValuesWait = std::any_of (unsentLayerIndices.begin(), unsentLayerIndices.end(), [] (auto word) { return word != 0; });
    midiState.postEvents (takenLayerEvents.data(), count);
}

void KervexAudioProcessor::takePendingLayerValues()
{
    pendingLayerValues.takeAll ([this] (int index, int value)
    {
        if (storeLayerValue (index, value))
            unsentLayerIndices[(size_t) index / 64] |= (juce::uint64) 1 << (index % 64);
    });
}

void KervexAudioProcessor::takeUnsentLayerValues (MidiCntrState::NrpnWriter& nrpns, int& count, LayerIndexSet& taken) noexcept
{
    const auto& buffer = midiState.presetBank.editBuffer;

    for (size_t word = 0; word < unsentLayerIndices.size(); ++word)
    {
        for (auto bits = unsentLayerIndices[word]; bits != 0; bits &= bits - 1)
        {
            const int bit = __builtin_ctzll (bits);
            const int index = (int) word * 64 + bit;

            // A full batch leaves the rest waiting, neither announced nor counted as sent.
            if (! takeLayerValue (nrpns, count, index, index < buffer.size() ? buffer.getUnchecked (index) : 0))
                return;

            taken[word] |= (juce::uint64) 1 << bit;
        }
    }
}

void KervexAudioProcessor::applyPendingHostValues (bool withSelections)
{
    for (size_t word = 0; word < pendingHostMarks.size(); ++word)
    {
        const auto taken = word == 0 && ! withSelections ? ~selectionMarks : ~(juce::uint64) 0;

        if ((pendingHostMarks[word].load (std::memory_order_relaxed) & taken) == 0)
            continue;

        for (auto bits = pendingHostMarks[word].fetch_and (~taken, std::memory_order_acq_rel) & taken; bits != 0; bits &= bits - 1)
        {
            const int bit = __builtin_ctzll (bits);
            const int index = hostProgramIndex + (int) word * 64 + bit;

            // The newest value is the one sent; one the queue had no room for is tried again.
            if (! actOnHostValue (index, hostValues[(size_t) index].load()))
                pendingHostMarks[word].fetch_or ((juce::uint64) 1 << bit, std::memory_order_acq_rel);
        }
    }
}

bool KervexAudioProcessor::takeLayerValue (MidiCntrState::NrpnWriter& nrpns, int& count, int index, int value) noexcept
{
    // Its NRPN and event are built as it is taken: on a core this instance has not run on lately,
    // each further pass over the values would fetch their lines again.
    MidiCntrState::NrpnSend nrpn;
    const int layered = layerNrpn (index, value, nrpn);

    if (! nrpns.add (nrpn))
        return false;

    takenLayerEvents[(size_t) count++] = stateEvent::pack ((juce::uint64) StateEventType::parameterValue, 0, layered, value);
    return true;
}

void KervexAudioProcessor::chooseHostProgram (int program)
{
    const int layer = midiState.currentLayer;
    int bank = 0;
    int number = 0;
    {
        const EditDataLock::ScopedLockType guard (midiState.dataLock);

        if (layer >= 0 && layer < midiState.layerProgram.size())
            midiState.layerProgram.set (layer, program);

        bank = midiState.layerBank[layer];
        number = midiState.layerProgram[layer];
    }
    midiState.selectProgram (bank, number, true, false);
}

void KervexAudioProcessor::chooseHostBank (int bank)
{
    const int layer = midiState.currentLayer;

    if (midiState.mode == tetraProgramMode && layer >= 0)
    {
        const EditDataLock::ScopedLockType guard (midiState.dataLock);

        if (layer < midiState.layerBank.size())
            midiState.layerBank.set (layer, bank % model::slotsPerBank);
    }
}

void KervexAudioProcessor::applyComboProgramChange (int program)
{
    if (midiState.mode == tetraComboMode)
        midiState.selectProgram (0, program, false, true);
}

void KervexAudioProcessor::DeferredSelections::add (Kind kind, int value) noexcept
{
    const auto choice = (juce::uint64) owner.restoreGeneration.load() << 32 | (juce::uint64) kind << 24
                      | (juce::uint64) (value & 0xFFFFFF);
    {
        // Published when the scope ends, before the update that reads it can be triggered.
        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return;

        choices[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = choice;
    }

    // Only the audio callback adds (one at a time), once the port holder exists.
    owner.midiState.ports->triggerAsyncUpdateFromSender (*this);
}

KervexAudioProcessor::DeferredSelections::~DeferredSelections()
{
    if (owner.midiState.ports != nullptr)
        owner.midiState.ports->forgetAsyncUpdater (*this);

    cancelPendingUpdate();
}

void KervexAudioProcessor::DeferredSelections::loadAll()
{
    for (;;)
    {
        // The check and the load are one step against a restore (see `SelectionOrder`).
        const juce::ScopedLock order (owner.selectionOrder.lock);
        juce::uint64 choice = 0;
        {
            const auto scope = fifo.read (1);

            if (scope.blockSize1 + scope.blockSize2 == 0)
                return;

            choice = choices[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        }

        // A state restored since the choice was made holds the sound the host wants.
        if ((juce::uint32) (choice >> 32) != owner.restoreGeneration.load())
            continue;

        if (owner.selectionOrder.choiceChecked)
            owner.selectionOrder.choiceChecked();

        const int value = (int) (choice & 0xFFFFFF);

        switch ((int) ((choice >> 24) & 0xFF))
        {
            case hostProgram:        owner.chooseHostProgram (value); break;
            case hostBank:           owner.chooseHostBank (value); break;
            case comboProgramChange: owner.applyComboProgramChange (value); break;
            default: break;
        }
    }
}

void KervexAudioProcessor::setHostParameter (int index, float newValue)
{
    const int value = scaledValue (hostScale (index), newValue);

    if (hostValues[(size_t) index].exchange (value) == value)
        return;

    // An audio thread leaves the value, read at once from `hostValues`, for the next callback.
    if (onAudioThread())
    {
        const int bit = index - hostProgramIndex;
        pendingHostMarks[(size_t) bit / 64].fetch_or ((juce::uint64) 1 << (bit % 64), std::memory_order_acq_rel);
        requestPendingFlush();
        return;
    }

    actOnHostValue (index, value);
}

bool KervexAudioProcessor::actOnHostValue (int index, int value)
{
    const int channel = midiState.baseChannel;

    // Loading a program copies it from the banks: on an audio thread the message thread does it.
    if (index == hostProgramIndex || index == hostBankIndex)
    {
        const bool program = index == hostProgramIndex;

        if (onAudioThread())
        {
            deferredSelections.add (program ? DeferredSelections::hostProgram : DeferredSelections::hostBank, value);
        }
        else
        {
            const juce::ScopedLock order (selectionOrder.lock);

            if (program)
                chooseHostProgram (value);
            else
                chooseHostBank (value);
        }

        return true;
    }

    if (midiState.ports == nullptr)
        return true;

    if (index < hostFirstPolyPressureIndex)
    {
        const int controller = index - hostFirstControllerIndex;

        if (! midiState.ports->sendController (channel, controller, value))
            return false;

        if (index == hostModWheelIndex)
            midiState.postControllerEvent (channel, modWheelController, value);

        return true;
    }

    const int statusChannel = juce::jmax (0, channel - 1);
    const auto sendNow = [this] (const juce::MidiMessage& message)
    {
        return ! midiState.outputIsOpen() || midiState.ports->sendMessageNowOrKeep (message) || ! midiState.outputIsOpen();
    };

    if (index < hostPitchBendIndex)
    {
        return channel > highestChannel
            || sendNow (juce::MidiMessage (polyPressureStatus + statusChannel,
                                           (index - hostFirstPolyPressureIndex) & dataByteMask,
                                           value & dataByteMask));
    }

    if (index == hostPitchBendIndex)
    {
        if (! midiState.ports->sendPitchBend (channel, value))
            return false;

        midiState.postEvent (StateEventType::pitchBend, channel, 0, value / 128);
        return true;
    }

    return channel > highestChannel
        || sendNow (juce::MidiMessage (channelPressureStatus + statusChannel, value & dataByteMask));
}

// The queue drain ------------------------------------------------------------------------------

void KervexAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == midiState.valueQueue.get())
        drainValues();
    else if (source == midiState.gestureBeginQueue.get())
        drainGestureBegins();
    else if (source == midiState.gestureEndQueue.get())
        drainGestureEnds();
}

void KervexAudioProcessor::drainValues()
{
    // Taken and applied as one step: a drain on another thread waits for this one, so values
    // reach the host in the order queued, and a restore waits until these are applied.
    const juce::ScopedLock guard (drainLock);

    // The member arrays go into the queue in exchange for what it holds, storage and all.
    midiState.takeHostValues (drainedValueIndices, drainedValues);
    applyHostValues (drainedValueIndices, drainedValues);
}

void KervexAudioProcessor::applyHostValues (const juce::Array<int>& indices, const juce::Array<float>& values)
{
    for (int i = 0; i < indices.size() && i < values.size(); ++i)
    {
        const int index = indices.getUnchecked (i);
        const float value = values.getUnchecked (i);

        if (! isHostIndex (index))
            continue;

        // The truncated value makes a queued value that is not exactly 0 reach the setter as a
        // change, so it is applied and sent again even when it equals the previous one.
        if (index >= hostProgramIndex)
            hostValues[(size_t) index] = (int) value;

        setParameterNotifyingHost (index, value);
    }
}

void KervexAudioProcessor::drainGestureBegins()
{
    midiState.gestureBeginQueue->takeGestureBegins (drainedGestureBegins);

    for (const int index : drainedGestureBegins)
    {
        if (! isHostIndex (index) || gestureOpen[index] != 0)
            continue;

        gestureOpen[index] = 1;
        beginParameterChangeGesture (index);
    }
}

void KervexAudioProcessor::drainGestureEnds()
{
    midiState.gestureEndQueue->takeGestureEnds (drainedGestureEnds);

    for (const int index : drainedGestureEnds)
    {
        if (! isHostIndex (index) || gestureOpen[index] == 0)
            continue;

        gestureOpen[index] = 0;
        endParameterChangeGesture (index);
    }
}

// Channel names ---------------------------------------------------------------------------------

const juce::String KervexAudioProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String KervexAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "MidiCntrState.h"

#include "HostDetection.h"
#include "SettingsFiles.h"

#include <algorithm>

using namespace kervex::link;

namespace
{
/** Notes, bends and transfer progress only show what passes: none changes the state the host
    saves, and while notes play no comparison of it need run. */
bool anyMayChangeState (const StateEvent* events, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        switch ((StateEventType) stateEvent::typeOf (events[i]))
        {
            case StateEventType::noteOn:
            case StateEventType::noteOff:
            case StateEventType::pitchBend:
            case StateEventType::transferProgress:
                break;
            default:
                return true;
        }
    }

    return false;
}
} // namespace

MidiCntrState::MidiCntrState (const PlatformServices& services) : platform (services)
{
    // Room for the longest message and every gesture incoming NRPN can open, so the input and
    // audio threads need not allocate.
    sysexBuffer.ensureStorageAllocated (largestTetraMessage);
    touchedList.ensureStorageAllocated (numLayerHostParameters);
}

MidiCntrState::~MidiCntrState()
{
    // Nothing may arrive while the state is written and freed: stop the input, then the timer
    // (which the input restarts with every NRPN).
    if (ports != nullptr)
        closePort (true);

    stopTimer();

    if (initialised)
    {
        loadOrSaveSettings (true);
        saveTetraDataFile();
    }

    for (int i = programBankList.size(); --i >= 0;)
    {
        programBanks[i] = nullptr;
        programBankList.remove (i);
    }

    // Closes the output and releases every device entry.
    ports.reset();
}

void MidiCntrState::initialise()
{
    if (initialised)
        return;

    for (int i = 0; i < numLayers; ++i)
    {
        layerBank.add (0);
        layerProgram.add (0);
    }

    buildParameterOrderTable();
    buildParameterPropertyTables();

    loadOrSaveSettings (false);

    const int channel = settingsBlock.getByte (PluginSettingsBlock::baseChannelByte);

    if (channel >= lowestChannel && channel <= highestChannel)
    {
        baseChannel = channel;
    }
    else
    {
        baseChannel = lowestChannel;
        settingsBlock.setByte (PluginSettingsBlock::baseChannelByte, (juce::uint8) lowestChannel);
    }

    loadBanks();
    // Loaded without the lock: their names are published for the host's lock-free reads.
    dataLock.publishAll();

    valueQueue = std::make_unique<HandlerComp>();
    gestureEndQueue = std::make_unique<HandlerComp>();
    gestureBeginQueue = std::make_unique<HandlerComp>();

    touchedParameters.insertMultiple (0, 0, numLayerHostParameters);

    ports = std::make_unique<MIDI_PORTS_Control> (platform.midiDevices, platform.clock);
    ports->addAsyncUpdater (*this);
    loadOrSavePortSettings (false);
    reopenSavedPorts();

    clockEnabled = settingsBlock.getByte (PluginSettingsBlock::clockByte) == 1;
    hostToPortThru = true;
    portToHostThru = settingsBlock.getByte (PluginSettingsBlock::portToHostThruByte) == 1;

    // Worked out once per loaded module, at its first set-up.
    static const int hostCode = detectHost();
    hostUsesDelayMode = hostCode == hostCodeDelayModes;

    readLatencySettings();
    initialised = true;
}

void MidiCntrState::loadBanks()
{
    for (int n = 0; n < kervex::model::numProgramBanks; ++n)
        programBanks[n] = programBankList.add (new Bank_Program (programBankNames[n]));

    comboBank = std::make_unique<Bank_Combo> (comboBankName);

    juce::MemoryBlock image;
    const auto found = readExistingFile (getTetraDataFile (platform.appDataFolder), image);

    // A file that is there but could not be read may hold the user's banks: it is never written
    // over. The factory banks are used meanwhile.
    tetraDataUnreadable = found == FileReadResult::unreadable;

    if ((int) image.getSize() > kervex::model::tetraDataMinimumUsableSize)
    {
        // A short image gives what it holds; the rest of each bank comes from the factory data.
        for (int n = 0; n < kervex::model::numProgramBanks; ++n)
            programBanks[n]->loadFromTetraData (n, image);

        comboBank->loadFromTetraData (image);
    }
    else
    {
        for (int n = 0; n < kervex::model::numProgramBanks; ++n)
            loadFactoryProgramBank (*programBanks[n], n);

        loadFactoryCombos (*comboBank);
    }

    storedTetraData = buildTetraDataImage();
}

void MidiCntrState::readLatencySettings()
{
    // The control build never writes the latency settings: it reads them from a copy of the block
    // and stores the block back with the file's own latency bytes.
   #if KERVEX_CONTROL_BUILD
    auto latencyBlock = settingsBlock;
   #else
    auto& latencyBlock = settingsBlock;
   #endif
    latencyBlock.ensureLatencySettings();
    // Each limited to the range the latency panel offers: a corrupt file must not schedule MIDI
    // days ahead, after which nothing would reach the Tetra again.
    const auto delays = latencyBlock.latencyDelays();

    delayMode = hostUsesDelayMode ? (int) latencyBlock.latencyMode() : 0;

    const juce::ScopedLock guard (latencyLock);
    sampleRateDelays.addArray (delays);
}

void MidiCntrState::postEvent (juce::uint64 type, int channel, int data1, int data2)
{
    const auto event = stateEvent::pack (type, channel, data1, data2);
    postEvents (&event, 1);
}

void MidiCntrState::postEvents (const StateEvent* events, int count)
{
    if (count <= 0)
        return;

    if (ports != nullptr && ports->isAudioThread())
    {
        postFromAudioThread (events, count);
        return;
    }

    {
        const juce::ScopedLock guard (eventLock);
        moveAudioEventsLocked();

        stateEvents.append (events, count);
    }

    if (anyMayChangeState (events, count))
        stateMayHaveChanged();

    const juce::ScopedLock guard (lock);
    tellListenersLocked();
}

void MidiCntrState::stateMayHaveChanged()
{
    if (stateChangeNotice != nullptr)
        stateChangeNotice->checkSoon();
}

void MidiCntrState::postFromAudioThread (const StateEvent* events, int count)
{
    // Into the queue when its lock is free this moment, after what waits in the audio thread's
    // own ring; otherwise into that ring, which the next post or take moves. A full ring drops the
    // newest, as a full queue drops the oldest, and neither waits.
    {
        const juce::GenericScopedTryLock<juce::CriticalSection> guard (eventLock);

        if (guard.isLocked())
        {
            moveAudioEventsLocked();
            stateEvents.append (events, count);
        }
        else
        {
            const auto scope = audioEvents.write (juce::jmin (count, audioEvents.getFreeSpace()));
            std::copy (events, events + scope.blockSize1, audioEventRing.begin() + scope.startIndex1);
            std::copy (events + scope.blockSize1, events + scope.blockSize1 + scope.blockSize2,
                       audioEventRing.begin() + scope.startIndex2);
        }
    }

    if (anyMayChangeState (events, count))
        audioPostsMayChangeState.store (true, std::memory_order_release);

    ports->triggerAsyncUpdateFromSender (*this);
}

void MidiCntrState::handleAsyncUpdate()
{
    if (audioPostsMayChangeState.exchange (false, std::memory_order_acq_rel))
        stateMayHaveChanged();

    const juce::ScopedLock guard (lock);
    tellListenersLocked();
}

void MidiCntrState::moveAudioEventsLocked()
{
    const auto scope = audioEvents.read (audioEvents.getNumReady());

    stateEvents.append (audioEventRing.data() + scope.startIndex1, scope.blockSize1);
    stateEvents.append (audioEventRing.data() + scope.startIndex2, scope.blockSize2);
}

void MidiCntrState::tellListenersLocked()
{
    // The last registered first; a listener that removes itself meanwhile is skipped safely.
    for (int i = listeners.size(); --i >= 0;)
        if (auto* listener = listeners[i])
            listener->midiCntrStateChanged (*this);
}

void MidiCntrState::postEvent (StateEventType type, int channel, int data1, int data2)
{
    postEvent ((juce::uint64) type, channel, data1, data2);
}

#if ! KERVEX_CONTROL_BUILD
void MidiCntrState::postNoteOffEvent (int channel, int note)
{
    if ((unsigned int) note <= 127)
        postEvent (StateEventType::noteOff, channel, note, 0);
}
#endif

void MidiCntrState::postControllerEvent (int channel, int controller, int value)
{
    if ((unsigned int) controller <= 127)
        postEvent (StateEventType::controller, channel, controller, value);
}

juce::Array<StateEvent> MidiCntrState::takeStateEvents()
{
    // One taker at a time; the posters' lock is held only to swap the queue for the empty spare,
    // so a poster on the audio thread never waits for the copy below.
    const juce::ScopedLock takerGuard (takeLock);
    {
        const juce::ScopedLock guard (eventLock);
        moveAudioEventsLocked();
        stateEvents.swapWith (takenEvents);
    }

    juce::Array<StateEvent> events;
    events.ensureStorageAllocated (takenEvents.size());
    takenEvents.takeAll (events);
    return events;
}

void MidiCntrState::addListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock guard (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock guard (lock);
    listeners.removeFirstMatchingValue (listener);
}

int MidiCntrState::getNumListeners() const
{
    const juce::ScopedLock guard (lock);
    return listeners.size();
}

void MidiCntrState::discardUnheardStateEvents()
{
    // Listeners are added on this thread only, so none can join between the check and the clear;
    // the two locks are taken one after the other, never nested.
    if (getNumListeners() > 0)
        return;

    const juce::ScopedLock guard (eventLock);
    moveAudioEventsLocked();
    stateEvents.clear();
}

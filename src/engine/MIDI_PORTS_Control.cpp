#include "MIDI_PORTS_Control.h"

#include "MidiLinkConstants.h"

#include <algorithm>
#include <thread>
#include <vector>

using namespace kervex::link;

namespace
{
using EntryList = juce::ReferenceCountedArray<MidiDeviceListEntry>;

bool sameDevice (const juce::MidiDeviceInfo& a, const juce::MidiDeviceInfo& b)
{
    return a.name == b.name && a.identifier == b.identifier;
}

bool listMatches (const EntryList& list, const juce::Array<juce::MidiDeviceInfo>& available)
{
    if (list.size() != available.size())
        return false;

    for (int i = 0; i < list.size(); ++i)
        if (! sameDevice (list.getObjectPointerUnchecked (i)->info, available.getReference (i)))
            return false;

    return true;
}

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& available)
{
    juce::StringArray names;

    for (auto& device : available)
        names.add (device.name);

    return names;
}
} // namespace

/** Hands what the audio thread queued to the output, and triggers the updater it left: every
    `senderPollMs` while MIDI flows, then, after `senderIdleRounds` rounds with nothing, asleep until
    the audio thread wakes it. */
class MIDI_PORTS_Control::SenderThread final : public juce::Thread
{
public:
    explicit SenderThread (MIDI_PORTS_Control& o) : juce::Thread ("Kervex MIDI sender"), owner (o) {}

    ~SenderThread() override { stopThread (-1); }

    /** Called on an audio thread after it queued: a word exchanged, and a signal only when asleep. */
    void wakeIfAsleep() noexcept
    {
        if (asleep.exchange (false))
            notify();
    }

    void run() override
    {
        int idleRounds = 0;

        while (! threadShouldExit())
        {
            if (owner.handOverQueued() > 0)
                idleRounds = 0;

            owner.triggerWaitingUpdaters();
            owner.logDroppedRecords();

            if (++idleRounds < senderIdleRounds)
            {
                wait (senderPollMs);
                continue;
            }

            // Announced before the last look, so a send queued after it finds the flag and wakes.
            asleep = true;

            // A run of drops still going on is ended by a round, not left for the next wake.
            if (owner.sendQueue.isEmpty() && ! owner.anyUpdaterWaiting()
                && owner.droppedRecordsLog.isWritten (owner.getDroppedRecords()) && ! threadShouldExit())
                wait (-1);

            asleep = false;
            idleRounds = 0;
        }
    }

private:
    MIDI_PORTS_Control& owner;
    // On a line of its own: the audio thread exchanges it at every send, and the thread's own
    // event, which the sender writes at every wait, must not share its line.
    alignas (kervex::link::cacheLineBytes) std::atomic<bool> asleep { false };
};

MIDI_PORTS_Control::MIDI_PORTS_Control (MidiDevices& d, MillisecondClock& c)
    : devices (d), clock (c), sendQueue (sendQueueBytes)
{
    // Room for the longest Tetra message with its event header, so handing over never allocates.
    constexpr int eventHeaderBytes = 16;
    handOverBuffer.ensureSize ((size_t) (largestTetraMessage + eventHeaderBytes));

    sender = std::make_unique<SenderThread> (*this);
    sender->startThread();
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // The sender thread stops first: nothing hands over while the devices go. A run of drops
    // it had not ended is written now.
    sender.reset();
    droppedRecordsLog.close (getDroppedRecords());

    closeInput();
    closeOutput();

    EntryList releasedOutputs;
    {
        const juce::ScopedLock guard (outputLock);
        releasedOutputs.swapWith (outputs);
    }

    releasedOutputs.clear();
    inputs.clear();
    inputNames.clear();
    outputNames.clear();
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    const auto available = isInput ? devices.getInputDevices() : devices.getOutputDevices();
    auto& list = isInput ? inputs : outputs;

    if (listMatches (list, available))
        return;

    EntryList updated;
    juce::Array<MidiDeviceListEntry*> carriedOver;

    for (auto& device : available)
    {
        MidiDeviceListEntry::Ptr entry;

        for (auto* old : list)
        {
            if (sameDevice (old->info, device) && ! carriedOver.contains (old))
            {
                entry = old;
                carriedOver.add (old);
                break;
            }
        }

        updated.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (device)));
    }

    auto& index = isInput ? inputIndex : outputIndex;
    auto& open = isInput ? inputOpen : outputOpen;
    const int openIndex = index;
    auto* openEntry = juce::isPositiveAndBelow (openIndex, list.size()) ? list.getObjectPointerUnchecked (openIndex) : nullptr;
    const int movedTo = openEntry != nullptr ? updated.indexOf (openEntry) : -1;

    // Devices of vanished entries are closed, whoever else still holds such an entry.
    std::vector<std::unique_ptr<MidiInputPort>> closedInputs;
    std::vector<std::unique_ptr<MidiOutputPort>> closedOutputs;
    {
        const juce::ScopedLock guard (outputLock);

        for (auto* old : list)
        {
            if (carriedOver.contains (old))
                continue;

            if (old->inputDevice != nullptr)
                closedInputs.push_back (std::move (old->inputDevice));

            if (old->outputDevice != nullptr)
                closedOutputs.push_back (std::move (old->outputDevice));
        }

        list.swapWith (updated);
        index = movedTo;

        if (movedTo < 0)
            open = false;
    }

    for (auto& input : closedInputs)
        input->stop();

    closedInputs.clear();
    closedOutputs.clear();
    updated.clear();   // now the old list
}

void MIDI_PORTS_Control::openInput (int index, juce::MidiInputCallback& callback)
{
    closeInput();
    inputNames = namesOf (devices.getInputDevices());

    if (! juce::isPositiveAndBelow (index, inputs.size()))
        return;

    auto& device = inputs.getObjectPointerUnchecked (index)->inputDevice;

    if (device != nullptr)
        device->stop();

    device.reset();
    device = devices.openInput (inputs.getObjectPointerUnchecked (index)->info.identifier, callback);

    if (device != nullptr)
    {
        inputIndex = index;
        inputOpen = true;
        device->start();
    }
}

void MIDI_PORTS_Control::openOutput (int index)
{
    closeOutput();
    outputNames = namesOf (devices.getOutputDevices());

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return;

    MidiDeviceListEntry::Ptr entry = outputs.getUnchecked (index);
    std::unique_ptr<MidiOutputPort> opened;

    if (entry->info.identifier.isNotEmpty())
        opened = devices.openOutput (entry->info.identifier);

    std::unique_ptr<MidiOutputPort> previous;
    {
        const juce::ScopedLock guard (outputLock);
        previous = std::move (entry->outputDevice);
        entry->outputDevice = std::move (opened);

        if (entry->outputDevice != nullptr)
        {
            outputIndex = index;
            outputOpen = true;
        }
    }
}

void MIDI_PORTS_Control::closeInput()
{
    const int index = inputIndex.exchange (-1);
    inputOpen = false;

    if (juce::isPositiveAndBelow (index, inputs.size()))
    {
        // Once stop returns no callback runs any more.
        auto& device = inputs.getObjectPointerUnchecked (index)->inputDevice;

        if (device != nullptr)
            device->stop();

        device.reset();
    }
}

void MIDI_PORTS_Control::closeOutput()
{
    std::unique_ptr<MidiOutputPort> closing;
    {
        const juce::ScopedLock guard (outputLock);

        // What was sent while it was open still goes to it.
        handOverQueued();

        const int index = outputIndex.exchange (-1);
        outputOpen = false;

        if (juce::isPositiveAndBelow (index, outputs.size()))
            closing = std::move (outputs.getObjectPointerUnchecked (index)->outputDevice);
    }
}

bool MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    const int c = senderChannel (channel);

    if (c <= 0 || ! outputOpen)
        return true;

    return sendMessageNowOrKeep (juce::MidiMessage::controllerEvent (c, controller & 0x7F, value & 0x7F)) || ! outputOpen;
}

bool MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    const int c = senderChannel (channel);

    if (c <= 0 || ! outputOpen)
        return true;

    return sendMessageNowOrKeep (juce::MidiMessage (0xE0 + c - 1, value & 0x7F, (value >> 7) & 0x7F)) || ! outputOpen;
}

void MIDI_PORTS_Control::sendSysex (const juce::uint8* data, int size)
{
    if (data != nullptr && size > 0 && outputOpen)
        sendBytes (data, size, (double) clock.getMillisecondCounter());
}

bool MIDI_PORTS_Control::sendMessageNow (const juce::MidiMessage& message)
{
    return sendBytes (message.getRawData(), message.getRawDataSize(), (double) clock.getMillisecondCounter());
}

bool MIDI_PORTS_Control::sendMessageNowOrKeep (const juce::MidiMessage& message)
{
    return sendBytesOrKeep (message.getRawData(), message.getRawDataSize(), (double) clock.getMillisecondCounter());
}

bool MIDI_PORTS_Control::sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (! outputOpen)
        return false;

    const double msPerSample = samplesPerSecond > 0.0 ? 1000.0 / samplesPerSecond : 0.0;

    // On an audio thread a full queue refuses each message (counted); the rest still get their try.
    bool queuedAll = true;

    for (const auto metadata : buffer)
    {
        if (! queue (metadata.data, metadata.numBytes, startMs + metadata.samplePosition * msPerSample))
        {
            queuedAll = false;

            if (! outputOpen)
                return false;
        }
    }

    deliverQueued();
    return queuedAll;
}

bool MIDI_PORTS_Control::sendBytes (const juce::uint8* bytes, int size, double departsAtMs)
{
    if (! outputOpen || ! queue (bytes, size, departsAtMs))
        return false;

    deliverQueued();
    return true;
}

bool MIDI_PORTS_Control::sendBytesOrKeep (const juce::uint8* bytes, int size, double departsAtMs)
{
    if (! outputOpen || ! queue (bytes, size, departsAtMs, false))
        return false;

    deliverQueued();
    return true;
}

bool MIDI_PORTS_Control::queue (const juce::uint8* bytes, int size, double departsAtMs, bool countRefusal)
{
    if (bytes == nullptr || size <= 0)
        return true;   // nothing to send is sent

    // A record that long never finds room, however much is handed over; no Tetra message comes near.
    if (size > sendQueue.maximumRecordBytes())
        return false;

    while (! sendQueue.put (bytes, size, departsAtMs))
    {
        if (! outputOpen)
            return false;

        // Full: the room comes back as soon as the queue is handed to the port, which takes
        // messages faster than the wire carries them (it keeps them until they are due). An audio
        // thread never waits for that: its record is refused and counted, and the caller keeps
        // what must still arrive (parameter values stay pending).
        if (isAudioThread())
        {
            if (countRefusal)
                droppedRecords.fetch_add (1, std::memory_order_relaxed);

            sender->wakeIfAsleep();
            return false;
        }

        handOverQueued();
    }

    return true;
}

void MIDI_PORTS_Control::deliverQueued()
{
    if (isAudioThread())
        sender->wakeIfAsleep();
    else
        handOverQueued();
}

namespace
{
/** How deep the calling thread is in audio-thread scopes. */
thread_local int audioThreadScopeDepth = 0;
} // namespace

MIDI_PORTS_Control::AudioThreadScope::AudioThreadScope (bool a) noexcept : active (a)
{
    if (active)
        ++audioThreadScopeDepth;
}

MIDI_PORTS_Control::AudioThreadScope::~AudioThreadScope() noexcept
{
    if (active)
        --audioThreadScopeDepth;
}

bool MIDI_PORTS_Control::isAudioThread() noexcept
{
    return audioThreadScopeDepth > 0;
}

bool MIDI_PORTS_Control::isMessageThread() noexcept
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

void MIDI_PORTS_Control::addAsyncUpdater (juce::AsyncUpdater& updater) noexcept
{
    const juce::SpinLock::ScopedLockType guard (triggerLock);

    for (auto& slot : updaters)
    {
        if (slot.load() == &updater)
            return;

        juce::AsyncUpdater* expected = nullptr;

        if (slot.compare_exchange_strong (expected, &updater))
            return;
    }

    jassertfalse;   // more updaters than `updaterSlots`
}

void MIDI_PORTS_Control::triggerAsyncUpdateFromSender (juce::AsyncUpdater& updater) noexcept
{
    for (size_t i = 0; i < updaters.size(); ++i)
    {
        if (updaters[i].load (std::memory_order_acquire) != &updater)
            continue;

        // A flag already set (the usual case while automation plays) was woken for by whoever
        // set it: read, it costs no write to the line the sender thread clears it on, nor to the
        // sender's sleep flag.
        if (updatersOwed[i].load (std::memory_order_acquire))
            return;

        updatersOwed[i].store (true, std::memory_order_release);
        sender->wakeIfAsleep();
        return;
    }

    jassertfalse;   // never registered
}

void MIDI_PORTS_Control::forgetAsyncUpdater (juce::AsyncUpdater& updater) noexcept
{
    const juce::SpinLock::ScopedLockType guard (triggerLock);

    for (size_t i = 0; i < updaters.size(); ++i)
    {
        auto* expected = &updater;

        if (updaters[i].compare_exchange_strong (expected, nullptr))
            updatersOwed[i] = false;
    }
}

void MIDI_PORTS_Control::triggerWaitingUpdaters()
{
    const juce::SpinLock::ScopedLockType guard (triggerLock);

    for (size_t i = 0; i < updaters.size(); ++i)
        if (updatersOwed[i].load (std::memory_order_acquire) && updatersOwed[i].exchange (false, std::memory_order_acq_rel))
            if (auto* updater = updaters[i].load())
                updater->triggerAsyncUpdate();
}

bool MIDI_PORTS_Control::anyUpdaterWaiting() const noexcept
{
    return std::any_of (updatersOwed.begin(), updatersOwed.end(), [] (const auto& owed) { return owed.load(); });
}

void MIDI_PORTS_Control::logDroppedRecords()
{
    droppedRecordsLog.round (getDroppedRecords());
}

void MIDI_PORTS_Control::DroppedRecordsLog::round (juce::uint64 dropped)
{
    // While drops go on, each round finds more: a stalled port writes one line, not one a round.
    if (dropped != seen)
    {
        seen = dropped;
        return;
    }

    write (dropped);
}

void MIDI_PORTS_Control::DroppedRecordsLog::close (juce::uint64 dropped)
{
    write (dropped);
}

void MIDI_PORTS_Control::DroppedRecordsLog::write (juce::uint64 dropped)
{
    if (dropped == written)
        return;

    juce::Logger::writeToLog ("Kervex: " + juce::String (dropped - written)
                              + " MIDI messages to the Tetra were dropped: the output queue was full");
    seen = written = dropped;
}

int MIDI_PORTS_Control::handOverQueued()
{
    const juce::ScopedLock guard (outputLock);

    const int index = outputIndex;
    MidiOutputPort* device = nullptr;

    if (outputOpen && juce::isPositiveAndBelow (index, outputs.size()))
        device = outputs.getObjectPointerUnchecked (index)->outputDevice.get();

    // A closed output takes nothing: its records are dropped, as a send to it would be refused.
    return sendQueue.takeAll ([this, device] (const juce::uint8* bytes, int size, double departsAtMs)
    {
        if (device == nullptr)
            return;

        // A record holds one message, or channel messages one after the other. Each is handed
        // over on its own: a buffer that collects many events at one time grows in quadratic time.
        for (int position = 0; position < size;)
        {
            const auto status = bytes[position];
            const bool channelMessage = status >= 0x80 && status < 0xF0;
            const int length = channelMessage ? juce::jmin (size - position, juce::MidiMessage::getMessageLengthFromFirstByte (status))
                                              : size - position;
            handOverBuffer.clear();
            handOverBuffer.addEvent (bytes + position, length, 0);
            device->sendBlockOfMessages (handOverBuffer, departsAtMs, immediateSamplesPerSecond);
            position += length;
        }
    });
}

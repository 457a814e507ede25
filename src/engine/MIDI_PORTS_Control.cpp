#include "MIDI_PORTS_Control.h"

#include "MidiLinkConstants.h"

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

MIDI_PORTS_Control::MIDI_PORTS_Control (MidiDevices& d, MillisecondClock& c) : devices (d), clock (c)
{
    // Room for the longest Tetra message with its event header, so single sends never allocate.
    constexpr int eventHeaderBytes = 16;
    messageBuffer.ensureSize ((size_t) (largestTetraMessage + eventHeaderBytes));
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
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
        const int index = outputIndex.exchange (-1);
        outputOpen = false;

        if (juce::isPositiveAndBelow (index, outputs.size()))
            closing = std::move (outputs.getObjectPointerUnchecked (index)->outputDevice);
    }
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    const int c = senderChannel (channel);

    if (c > 0 && outputOpen)
        sendMessageNow (juce::MidiMessage::controllerEvent (c, controller & 0x7F, value & 0x7F));
}

void MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    const int c = senderChannel (channel);

    if (c > 0 && outputOpen)
        sendMessageNow (juce::MidiMessage (0xE0 + c - 1, value & 0x7F, (value >> 7) & 0x7F));
}

void MIDI_PORTS_Control::sendSysex (const juce::uint8* data, int size)
{
    if (data != nullptr && size > 0 && outputOpen)
        sendMessageNow (juce::MidiMessage (data, size));
}

bool MIDI_PORTS_Control::sendMessageNow (const juce::MidiMessage& message)
{
    // The lock is re-entrant: sendBlock takes it again while the buffer is handed over.
    const juce::ScopedLock guard (outputLock);
    messageBuffer.clear();
    messageBuffer.addEvent (message, 0);
    return sendBlockNow (messageBuffer);
}

bool MIDI_PORTS_Control::sendBlockNow (const juce::MidiBuffer& buffer)
{
    return sendBlock (buffer, (double) clock.getMillisecondCounter(), immediateSamplesPerSecond);
}

bool MIDI_PORTS_Control::sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    const juce::ScopedLock guard (outputLock);

    if (! outputOpen)
        return false;

    const int index = outputIndex;

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return false;

    auto* device = outputs.getObjectPointerUnchecked (index)->outputDevice.get();

    if (device == nullptr)
        return false;

    device->sendBlockOfMessages (buffer, startMs, samplesPerSecond);
    return true;
}

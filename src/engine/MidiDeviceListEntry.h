#pragma once

#include "PlatformServices.h"

#include <memory>

/** One device of a port holder's input or output list, with the device opened for it, if any.
    Held by reference-counted pointers, so a list update can carry an entry (and its open device)
    over into the new list. */
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    /** An entry for the device, holding no opened device. */
    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& device);

    /** Deletes the output device, then stops and deletes the input device. */
    ~MidiDeviceListEntry() override;

    juce::MidiDeviceInfo info;
    std::unique_ptr<MidiInputPort> inputDevice;    ///< input list only
    std::unique_ptr<MidiOutputPort> outputDevice;  ///< output list only

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDeviceListEntry)
};

/*
 * Wraps one MIDI device's info and, on destruction, releases the ports opened for it.
 */
#include "MidiDeviceListEntry.h"

MidiDeviceListEntry::MidiDeviceListEntry (const juce::MidiDeviceInfo& device) : info (device)
{
}

MidiDeviceListEntry::~MidiDeviceListEntry()
{
    outputDevice.reset();

    if (inputDevice != nullptr)
        inputDevice->stop();

    inputDevice.reset();
}

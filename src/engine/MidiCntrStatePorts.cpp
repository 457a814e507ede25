/*
 * Opens and closes the MIDI input and output through the port holder, and reopens the ports whose
 * device names were saved. For each direction, the reopen looks up the saved name in the current
 * device list and closes the port. It then refreshes the holder's list and opens by position only
 * if the name was found.
 */
#include "MidiCntrState.h"

using namespace kervex::link;

namespace
{
/** Position of the first device whose name equals the saved name exactly; -1 when none does or the
    name is too short to be sought. */
int findSavedDevice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& savedName)
{
    if (savedName.length() < shortestSoughtPortName)
        return -1;

    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference (i).name == savedName)
            return i;

    return -1;
}
} // namespace

void MidiCntrState::openPort (bool isInput, int index)
{
    if (ports == nullptr)
        return;

    if (isInput)
        ports->openInput (index, *this);
    else
        ports->openOutput (index);
}

void MidiCntrState::closePort (bool isInput)
{
    if (ports == nullptr)
        return;

    if (isInput)
        ports->closeInput();
    else
        ports->closeOutput();
}

void MidiCntrState::reopenSavedPorts()
{
    for (const bool isInput : { true, false })
    {
        const int nameIndex = isInput ? 0 : 1;
        // Entry 0 holds the input's saved name and entry 1 the output's; a missing entry gives an
        // empty name.
        const auto savedName = nameIndex < portNames.size() ? portNames[nameIndex] : juce::String();
        auto& devices = platform.midiDevices;
        const int position = findSavedDevice (isInput ? devices.getInputDevices() : devices.getOutputDevices(), savedName);

        // Closed whether or not the device is found, so afterwards the port is open only on the
        // saved device.
        closePort (isInput);

        if (position >= 0)
        {
            ports->updateDeviceList (isInput);
            openPort (isInput, position);
        }
    }
}

// The MIDI setup window: opening and closing it, and carrying out its commands and its latency
// panel's changes.

#include "MainComp.h"

#include "engine/KervexAudioProcessor.h"
#include "engine/MIDI_Setup.h"
#include "engine/MidiSetupShared.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowLayout.h"

namespace
{
/** The window repaints its port rows and switches after a port choice: this part of it. */
const juce::Rectangle<int> portArea { 40, 20, 750, 250 };

/** Position of the `occurrence`-th device (from 0) named `name` in the list; -1 when there is none. */
int findDevice (const juce::ReferenceCountedArray<MidiDeviceListEntry>& devices, const juce::String& name, int occurrence)
{
    for (int i = 0; i < devices.size(); ++i)
        if (devices.getObjectPointerUnchecked (i)->info.name == name && occurrence-- == 0)
            return i;

    return -1;
}

juce::StringArray deviceNames (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;

    for (const auto& device : devices)
        names.add (device.name);

    return names;
}
} // namespace

void MainComp::showMidiSetup()
{
    if (midiSetupShown)
    {
        closeMidiSetup();
        return;
    }

    auto& link = owner.midiState;
    midiSetupShown = true;
    midiSetupWindow = std::make_unique<MIDI_Setup>();
    auto& window = *midiSetupWindow;
    window.setBounds (getLocalBounds());
    // The window covers the title strip with its dimmed layer; the MIDI button, seen through it,
    // still takes its click, which closes the window again.
    if (auto* midiButton = titleBar->buttonWithId (MainWindowLayout::TitleCommand::midi))
        window.passThroughArea = getLocalArea (midiButton, midiButton->getLocalBounds());
    addAndMakeVisible (window);
    window.addChangeListener (this);

    // Fresh device lists, in the platform's order; open devices keep their entries.
    if (link.ports != nullptr)
    {
        auto& ports = *link.ports;
        ports.updateDeviceList (true);
        ports.updateDeviceList (false);
        ports.inputNames = deviceNames (link.getPlatform().midiDevices.getInputDevices());
        ports.outputNames = deviceNames (link.getPlatform().midiDevices.getOutputDevices());
    }

    window.showLinkState (link);
    window.setAlwaysOnTop (false);
    window.setAlwaysOnTop (true);

   #if ! KERVEX_CONTROL_BUILD
    window.syncPanel.showLatencyState (link, SampleRateClasses::nameOf (link.sampleRateCode));
    window.syncPanel.addChangeListener (this);
   #endif

    link.requestGlobalDump();
}

void MainComp::closeMidiSetup()
{
    midiSetupShown = false;
    owner.midiState.loadOrSavePortSettings (true);

    if (midiSetupWindow != nullptr)
    {
        midiSetupWindow->setVisible (false);
        removeChildComponent (midiSetupWindow.get());
        midiSetupWindow.reset();
    }
}

bool MainComp::handleMidiSetupChange (juce::ChangeBroadcaster* source)
{
    if (! midiSetupShown || midiSetupWindow == nullptr)
        return false;

    if (source == midiSetupWindow.get())
    {
        runMidiSetupCommand (midiSetupWindow->command, midiSetupWindow->commandValue);
        return true;
    }

   #if ! KERVEX_CONTROL_BUILD
    if (source == &midiSetupWindow->syncPanel)
    {
        takeLatencyFromPanel();
        return true;
    }
   #endif

    return false;
}

void MainComp::runMidiSetupCommand (int command, int value)
{
    auto& link = owner.midiState;

    switch (command)
    {
       #if ! KERVEX_CONTROL_BUILD
        // The control build's window has no switches, and its settings keep what an instrument
        // build stored for them.
        case MidiSetupCommand::hostThruToggled:
        case MidiSetupCommand::clockToggled:
        case MidiSetupCommand::portThruToggled:
            setMidiSwitch (command, value == 1);
            endMidiSetupChange();
            break;
       #endif

        case MidiSetupCommand::inputPortChosen:
        case MidiSetupCommand::outputPortChosen:
            chooseMidiPort (command == MidiSetupCommand::inputPortChosen, value);
            endMidiSetupChange();
            break;

        case MidiSetupCommand::ok:
            link.requestGlobalDump();
            link.loadOrSaveSettings (true);
            if (midiSetupShown)
                closeMidiSetup();
            break;

        default:
            break;
    }
}

void MainComp::endMidiSetupChange()
{
    auto& link = owner.midiState;
    link.requestGlobalDump();
    link.loadOrSaveSettings (true);
}

void MainComp::chooseMidiPort (bool isInput, int position)
{
    auto& link = owner.midiState;
    auto& window = *midiSetupWindow;

    if (link.ports == nullptr)
        return;

    auto& ports = *link.ports;
    const int nameEntry = isInput ? 0 : 1;
    const auto setPortName = [&link, nameEntry] (const juce::String& name)
    {
        // Entry 0 is the input's name, entry 1 the output's, whatever was stored before.
        while (link.portNames.size() <= nameEntry)
            link.portNames.add (kervex::link::noPortName);

        link.portNames.set (nameEntry, name);
    };

    if (isInput)
        link.closePort (true);

    if (position == 0)
    {
        // "NONE" closes the port, so nothing more is sent to (or taken from) the device the user
        // deselected.
        setPortName (kervex::link::noPortName);
        link.closePort (isInput);
    }
    else if (position > 0)
    {
        // The menu showed the window's list, and the devices may have changed since: the choice
        // is the device of the name shown there (its n-th namesake for repeated names), found in
        // the list as it is now. A device that went away opens nothing, and the port stays closed.
        const auto& shown = isInput ? window.inputNames : window.outputNames;
        const auto name = shown[position];
        int occurrence = 0;
        for (int i = 1; i < position; ++i)
            if (shown[i] == name)
                ++occurrence;

        ports.updateDeviceList (isInput);
        const int device = juce::isPositiveAndBelow (position, shown.size())
                               ? findDevice (isInput ? ports.getInputs() : ports.getOutputs(), name, occurrence)
                               : -1;

        if (device >= 0)
        {
            setPortName (name);
            link.openPort (isInput, device);
        }
        else
        {
            link.closePort (isInput);
        }
    }

    (isInput ? window.inputIndex : window.outputIndex) = position;
    (isInput ? window.inputPortOpen : window.outputPortOpen) = isInput ? ports.inputOpen.load() : ports.outputOpen.load();

    const auto area = portArea.getIntersection (window.getLocalBounds());
    if (! area.isEmpty())
        window.repaint (area);
}

#if ! KERVEX_CONTROL_BUILD
void MainComp::setMidiSwitch (int command, bool on)
{
    auto& link = owner.midiState;
    int byte = 0;

    switch (command)
    {
        case MidiSetupCommand::hostThruToggled:
            link.hostToPortThru = on;
            byte = PluginSettingsBlock::hostToPortThruByte;
            break;
        case MidiSetupCommand::clockToggled:
            link.clockEnabled = on;
            byte = PluginSettingsBlock::clockByte;
            break;
        case MidiSetupCommand::portThruToggled:
            link.portToHostThru = on;
            byte = PluginSettingsBlock::portToHostThruByte;
            break;
        default:
            return;
    }

    link.settingsBlock.setByte (byte, on ? 1 : 0);
}

void MainComp::takeLatencyFromPanel()
{
    auto& link = owner.midiState;
    const auto& panel = midiSetupWindow->syncPanel;

    link.delayMode = panel.delayMode;
    {
        // The audio thread reads the delays under this lock.
        const juce::ScopedLock guard (link.latencyLock);
        link.sampleRateDelays = panel.delays;
    }

    // Missing delays are stored as 0 (juce::Array reads past its end as 0). The settings file is
    // written by the window's next command or when the instance ends.
    auto& block = link.settingsBlock;
    block.writeInt32 (PluginSettingsBlock::latencyMarkerPosition, PluginSettingsBlock::latencyMarker);
    for (int k = 0; k < PluginSettingsBlock::numRateDelays; ++k)
        block.writeInt32 (PluginSettingsBlock::rateDelaysPosition + 4 * k, panel.delays[k]);
    block.writeInt32 (PluginSettingsBlock::latencyModePosition, panel.delayMode);
    block.writeInt32 (PluginSettingsBlock::userDelayPosition, panel.delays[LatencySlots::user]);
}
#endif

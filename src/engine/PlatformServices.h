#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Seams for the platform interfaces that an instance depends on: the application-data folder,
// the computer's MIDI devices, the millisecond clocks and the display. Each is a small interface;
// the JUCE implementation is the default, and tests hand in their own through `PlatformServices`.

/** The folder under which the settings folder lives (the user's application-data folder). */
class AppDataFolder
{
public:
    virtual ~AppDataFolder() = default;
    virtual juce::File getFolder() const = 0;

    /** The user's application-data folder: on Linux $XDG_CONFIG_HOME when it is an absolute
        path, else ~/.config; elsewhere JUCE's user application-data folder. */
    static AppDataFolder& system();
};

/** An open MIDI input of the computer; it calls its callback on its own thread once started. */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

/** An open MIDI output of the computer. Blocks are sent by a background thread at their time stamps. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    /** Sends every message of the block at millisecondCounterToStartAt plus its sample position
        divided by samplesPerSecondForBuffer (as juce::MidiOutput::sendBlockOfMessages). */
    virtual void sendBlockOfMessages (const juce::MidiBuffer& buffer,
                                      double millisecondCounterToStartAt,
                                      double samplesPerSecondForBuffer) = 0;

    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

/** The computer's MIDI devices: list and open. */
class MidiDevices
{
public:
    virtual ~MidiDevices() = default;
    virtual juce::Array<juce::MidiDeviceInfo> getInputDevices() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getOutputDevices() = 0;

    /** Opens the input with this identifier, or returns nullptr. It is not started. */
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                                      juce::MidiInputCallback& callback) = 0;

    /** Opens the output with this identifier, or returns nullptr. */
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    /** juce::MidiInput and juce::MidiOutput. */
    static MidiDevices& system();
};

/** JUCE's millisecond clocks. */
class MillisecondClock
{
public:
    virtual ~MillisecondClock() = default;
    virtual juce::uint32 getMillisecondCounter() const = 0;
    virtual double getMillisecondCounterHiRes() const = 0;

    /** juce::Time's counters. */
    static MillisecondClock& system();
};

/** The display the editor opens on. */
class DisplayInfo
{
public:
    virtual ~DisplayInfo() = default;

    /** Usable width in logical pixels of the main display; 0 when there is no display. */
    virtual int getUsableWidth() const = 0;

    /** juce::Desktop's main display. */
    static DisplayInfo& system();
};

/** The platform services that an instance uses, chosen when it is built. */
struct PlatformServices
{
    AppDataFolder& appDataFolder = AppDataFolder::system();
    MidiDevices& midiDevices = MidiDevices::system();
    MillisecondClock& clock = MillisecondClock::system();
    DisplayInfo& display = DisplayInfo::system();

    static const PlatformServices& system();
};

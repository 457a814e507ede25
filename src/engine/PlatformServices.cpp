/*
 * Supplies the JUCE default behind each platform seam: the settings' parent folder, listing and
 * opening MIDI devices, the millisecond counters and the main display's usable width. Each
 * `system()` accessor returns a function-local static, built on its first call and shared by every
 * later caller; C++ makes that first construction thread-safe. The port wrappers own the opened
 * `juce::MidiInput` or `juce::MidiOutput` through a `unique_ptr`, so destroying a wrapper destroys
 * the device object with it. `PlatformServices::system()` gathers the four accessors' objects
 * through its default member initialisers.
 */
#include "PlatformServices.h"

namespace
{
struct SystemAppDataFolder final : AppDataFolder
{
    juce::File getFolder() const override
    {
       #if JUCE_LINUX || JUCE_BSD
        // The freedesktop base-directory rule, which JUCE's folder does not follow (it reads
        // ~/.config/user-dirs.dirs): $XDG_CONFIG_HOME when it holds an absolute path, else
        // ~/.config. A relative path, or one starting with "~" (the shell's, not a path), is not
        // absolute and is ignored. Read at every call, so the folder follows the environment.
        const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});

        // An unset variable gives the empty default passed above, which fails this test as "cfg"
        // or "~/cfg" do. All three fall through to ~/.config, while "/tmp/cfg" is used as it
        // stands.
        if (configHome.startsWithChar ('/'))
            return juce::File (configHome);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
       #else
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
       #endif
    }
};

struct JuceMidiInputPort final : MidiInputPort
{
    // The wrapper is built only from a successful open, so `input` is never null in `start` or
    // `stop`.
    explicit JuceMidiInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
    void start() override { input->start(); }
    void stop() override { input->stop(); }

    std::unique_ptr<juce::MidiInput> input;
};

struct JuceMidiOutputPort final : MidiOutputPort
{
    explicit JuceMidiOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out))
    {
        // Started here so a block can be queued as soon as the port exists; the destructor stops
        // the thread before the member `output` is destroyed after it.
        output->startBackgroundThread();
    }

    ~JuceMidiOutputPort() override { output->stopBackgroundThread(); }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
    {
        output->sendBlockOfMessages (buffer, startMs, samplesPerSecond);
    }

    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

    std::unique_ptr<juce::MidiOutput> output;
};

struct SystemMidiDevices final : MidiDevices
{
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        // `openDevice` gives null for an unknown identifier or a device that fails to open, and
        // that null is handed on rather than wrapped.
        if (auto in = juce::MidiInput::openDevice (identifier, &callback))
            return std::make_unique<JuceMidiInputPort> (std::move (in));
        return nullptr;
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        if (auto out = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<JuceMidiOutputPort> (std::move (out));
        return nullptr;
    }
};

struct SystemClock final : MillisecondClock
{
    juce::uint32 getMillisecondCounter() const override { return juce::Time::getMillisecondCounter(); }
    double getMillisecondCounterHiRes() const override { return juce::Time::getMillisecondCounterHiRes(); }
};

struct SystemDisplay final : DisplayInfo
{
    int getUsableWidth() const override
    {
        // With no display attached, `getPrimaryDisplay` gives null and the width falls back to 0.
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea.getWidth();
        return 0;
    }
};
} // namespace

AppDataFolder& AppDataFolder::system()
{
    static SystemAppDataFolder folder;
    return folder;
}

MidiDevices& MidiDevices::system()
{
    static SystemMidiDevices devices;
    return devices;
}

MillisecondClock& MillisecondClock::system()
{
    static SystemClock clock;
    return clock;
}

DisplayInfo& DisplayInfo::system()
{
    static SystemDisplay display;
    return display;
}

const PlatformServices& PlatformServices::system()
{
    static const PlatformServices services;
    return services;
}

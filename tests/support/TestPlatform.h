#pragma once

#include "InMemoryMidiBackend.h"
#include "engine/PlatformServices.h"

#include <atomic>

/** An application-data folder in a fresh temporary folder, deleted with the object. */
class TemporaryAppDataFolder final : public AppDataFolder
{
public:
    TemporaryAppDataFolder();
    ~TemporaryAppDataFolder() override;
    juce::File getFolder() const override { return folder; }

private:
    juce::File folder;
};

/** A clock that follows the real one until a test sets it; then it only moves when told to. */
class ManualClock final : public MillisecondClock
{
public:
    juce::uint32 getMillisecondCounter() const override { return (juce::uint32) getMillisecondCounterHiRes(); }

    double getMillisecondCounterHiRes() const override
    {
        return frozen.load() ? nowMs.load() : juce::Time::getMillisecondCounterHiRes();
    }

    void set (double ms)
    {
        nowMs = ms;
        frozen = true;
    }

    void advance (double ms) { set (getMillisecondCounterHiRes() + ms); }

private:
    std::atomic<bool> frozen { false };
    std::atomic<double> nowMs { 0.0 };
};

class FixedDisplay final : public DisplayInfo
{
public:
    int getUsableWidth() const override { return usableWidth; }
    int usableWidth = 1920;
};

/** Every platform seam in its test form, for one test. */
class TestPlatform
{
public:
    TestPlatform() : midi (clock) {}

    PlatformServices services() { return PlatformServices { folder, midi, clock, display }; }

    TemporaryAppDataFolder folder;
    ManualClock clock;
    InMemoryMidiBackend midi;
    FixedDisplay display;
};

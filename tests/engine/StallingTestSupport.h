#pragma once

#include "ProcessorTestSupport.h"
#include "support/SimulatedTetra.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A processor whose MIDI device keeps a send waiting on request, and what the tests that hold a
// sender that way read from the traffic.
namespace proctest
{
/** A device that, once told to, keeps the thread handing it MIDI inside its send (and so inside
    the port holder's lock) until it is let go. */
class StallingDevices final : public MidiDevices
{
public:
    explicit StallingDevices (MidiDevices& d) : inner (d) {}

    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return inner.getInputDevices(); }
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return inner.getOutputDevices(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& id, juce::MidiInputCallback& callback) override
    {
        return inner.openInput (id, callback);
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& id) override
    {
        struct Output final : MidiOutputPort
        {
            Output (std::unique_ptr<MidiOutputPort> o, StallingDevices& d) : port (std::move (o)), owner (d) {}

            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double rate) override
            {
                {
                    std::unique_lock<std::mutex> lock (owner.mutex);

                    if (owner.stalling)
                    {
                        owner.stalled = true;
                        owner.changed.notify_all();
                        owner.changed.wait (lock, [this] { return ! owner.stalling; });
                    }
                }

                port->sendBlockOfMessages (buffer, startMs, rate);
            }

            void sendMessageNow (const juce::MidiMessage& m) override { port->sendMessageNow (m); }

            std::unique_ptr<MidiOutputPort> port;
            StallingDevices& owner;
        };

        auto port = inner.openOutput (id);
        return port != nullptr ? std::make_unique<Output> (std::move (port), *this) : nullptr;
    }

    void stallNextSend()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        stalling = true;
        stalled = false;
    }

    /** Waits until a send is kept; false when none is within the limit, which only bounds a
        failure. */
    bool waitUntilStalled (std::chrono::milliseconds limit = std::chrono::seconds (60))
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, limit, [this] { return stalled; });
    }

    void letGo()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            stalling = false;
        }
        changed.notify_all();
    }

private:
    MidiDevices& inner;
    std::mutex mutex;
    std::condition_variable changed;
    bool stalling = false, stalled = false;
};

/** A job on a thread of its own whose first send the device keeps, with the locks its sender
    holds (the NRPN lock, for an NRPN), until `letGo` or the end of this object, a failed
    assertion's way out included. */
class HeldSend
{
public:
    HeldSend (StallingDevices& d, std::function<void()> job) : devices (d)
    {
        devices.stallNextSend();
        thread = std::thread (std::move (job));
    }

    ~HeldSend() { letGo(); }

    /** False when the job's send never reached the device. */
    bool reachedDevice() { return devices.waitUntilStalled(); }

    void letGo()
    {
        devices.letGo();
        if (thread.joinable())
            thread.join();
    }

private:
    StallingDevices& devices;
    std::thread thread;
};

/** A processor on the test platform whose MIDI devices stall on request, its output and input on
    the device "Tetra". */
struct StallingRig
{
    StallingRig()
    {
        platform.midi.addOutputDevice ("Tetra");
        platform.midi.addInputDevice ("Tetra");
        processor = std::make_unique<KervexAudioProcessor> (PlatformServices { platform.folder, devices, platform.clock, platform.display });
        traffic::connect (processor->midiState, true);
        processor->midiState.takeStateEvents();
    }

    ~StallingRig() { processor.reset(); }

    /** Playback as the host starts it: 64-sample blocks at 48 kHz, no latency. */
    void prepare()
    {
        processor->prepareToPlay (48000.0, 64);
        processor->midiState.delayMode = 250;
    }

    /** One empty block, as the host's audio callback runs it (on the calling thread). */
    void playBlock()
    {
        buffer.clear();
        midi.clear();
        processor->processBlock (buffer, midi);
    }

    TestPlatform platform;
    StallingDevices devices { platform.midi };
    std::unique_ptr<KervexAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, 64 };
    juce::MidiBuffer midi;
};

/** The edit buffer byte of a layer parameter. */
inline int editByte (KervexAudioProcessor& p, int index)
{
    const EditDataLock::ScopedLockType guard (p.midiState.dataLock);
    return p.midiState.presetBank.editBuffer[index];
}

/** The value the Tetra holds for an NRPN number on channel 1 after the controllers sent, or -1. */
inline int lastNrpnValue (const std::vector<traffic::Bytes>& sent, int number)
{
    int msb = -1, lsb = -1, valueMsb = 0, value = -1;

    for (const auto& m : sent)
    {
        if (m.size() != 3 || m[0] != 0xB0)
            continue;

        if (m[1] == 99) msb = m[2];
        if (m[1] == 98) lsb = m[2];
        if (m[1] == 6) valueMsb = m[2];
        if (m[1] == 38 && msb * 128 + lsb == number)
            value = valueMsb * 128 + m[2];
    }

    return value;
}

/** The value the last of a controller on channel 1 carries, or -1. */
inline int lastControllerValue (const std::vector<traffic::Bytes>& sent, int controller)
{
    int value = -1;
    for (const auto& m : sent)
        if (m.size() == 3 && m[0] == 0xB0 && m[1] == controller)
            value = m[2];
    return value;
}

/** The 14-bit value the last pitch bend on channel 1 carries, or -1. */
inline int lastPitchBend (const std::vector<traffic::Bytes>& sent)
{
    int value = -1;
    for (const auto& m : sent)
        if (m.size() == 3 && m[0] == 0xE0)
            value = m[1] | m[2] << 7;
    return value;
}

/** The value the last channel pressure on channel 1 carries, or -1. */
inline int lastChannelPressure (const std::vector<traffic::Bytes>& sent)
{
    int value = -1;
    for (const auto& m : sent)
        if (m.size() == 2 && m[0] == 0xD0)
            value = m[1];
    return value;
}

/** How many whole NRPN of the number on channel 1 (number controllers 99 and 98) were sent. */
inline int nrpnCount (const std::vector<traffic::Bytes>& sent, int number)
{
    int count = 0;
    for (size_t i = 0; i + 1 < sent.size(); ++i)
        count += sent[i] == traffic::cc (1, 99, number >> 7) && sent[i + 1] == traffic::cc (1, 98, number & 127) ? 1 : 0;
    return count;
}

/** Where the controllers of parameter NRPN on channel 1 (99, 98, 6, 38) do not come as whole
    NRPN, number and value in this order with nothing between: the position of the first that
    breaks a group, or -1 when none does. */
inline int firstPartedNrpn (const std::vector<traffic::Bytes>& sent)
{
    static constexpr int order[] = { 99, 98, 6, 38 };
    int expected = 0;   // the position in `order` the next NRPN controller must have

    for (size_t i = 0; i < sent.size(); ++i)
    {
        const auto& m = sent[i];
        const bool nrpnController = m.size() == 3 && m[0] == 0xB0 && (m[1] == 99 || m[1] == 98 || m[1] == 6 || m[1] == 38);

        if (! nrpnController)
        {
            if (expected != 0)
                return (int) i;

            continue;
        }

        if (m[1] != order[expected])
            return (int) i;

        expected = (expected + 1) % 4;
    }

    return expected == 0 ? -1 : (int) sent.size();
}
/** What the held-sender tests automate in round n: each of the 64 layer values another value of
    its range every round, the mod wheel, pitch bend and channel pressure. */
struct HeldSenderAutomation
{
    const MidiCntrState& link;

    int layerValue (int round, int index) const { return (round + index) % (link.maxValues[index] + 1); }
    static int modWheel (int round) { return round % 128; }
    static int pitchBend (int round) { return round * 97 % 16000; }
    static int pressure (int round) { return round * 5 % 128; }

    /** Sets round n's values as JUCE's VST3 wrapper does: each read first, set when it differs. */
    void setRound (juce::AudioProcessor& p, int round) const
    {
        const auto set = [&p] (int index, float value)
        {
            if (legacyHost::value (p, index) != value)
                legacyHost::set (p, index, value);
        };

        for (int i = 0; i < automatedParameters; ++i)
            set (i, (float) layerValue (round, i) / (float) juce::jmax (1, (int) link.maxValues[i]));

        set (kervex::link::hostModWheelIndex, (float) modWheel (round) / kervex::link::controllerScale);
        set (kervex::link::hostPitchBendIndex, (float) pitchBend (round) / kervex::link::pitchBendScale);
        set (kervex::link::hostChannelPressureIndex, (float) pressure (round) / kervex::link::controllerScale);
    }

    /** Round n's values are the Tetra's, and each is the last of its kind in what was sent. */
    void expectLastValuesOf (int round, const SimulatedTetra& tetra, const std::vector<traffic::Bytes>& sent) const
    {
        for (int i = 0; i < automatedParameters; ++i)
        {
            const int number = link.parameterIndexToNrpn (i);
            EXPECT_EQ (tetra.nrpnValue (number), layerValue (round, i)) << i;
            EXPECT_EQ (lastNrpnValue (sent, number), layerValue (round, i)) << i;
        }

        EXPECT_EQ (lastControllerValue (sent, kervex::link::modWheelController), modWheel (round));
        EXPECT_EQ (lastPitchBend (sent), pitchBend (round));
        EXPECT_EQ (lastChannelPressure (sent), pressure (round));
    }
};
} // namespace proctest

#pragma once

#include "LegacyHostCalls.h"
#include "TrafficTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/PostedMessages.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Helpers of the processor tests.
namespace proctest
{
/** A processor whose output port goes to a device named "Tetra" (and, when asked, whose input port
    comes from one). */
struct Rig
{
    explicit Rig (bool withInput = false)
    {
        platform.midi.addOutputDevice ("Tetra");
        if (withInput)
            platform.midi.addInputDevice ("Tetra");
        processor = std::make_unique<KervexAudioProcessor> (platform.services());
        traffic::connect (link(), withInput);
        link().takeStateEvents();
    }

    ~Rig() { processor.reset(); }

    MidiCntrState& link() { return processor->midiState; }

    /** What reached the Tetra since the last call; waits for delayed messages first. */
    std::vector<traffic::Bytes> takeSent() { return traffic::takeSent (platform.midi); }

    /** Runs the queue drain as the change messages of the three queues would. */
    void drainQueues()
    {
        processor->changeListenerCallback (link().gestureBeginQueue.get());
        processor->changeListenerCallback (link().valueQueue.get());
        processor->changeListenerCallback (link().gestureEndQueue.get());
    }

    TestPlatform platform;
    std::unique_ptr<KervexAudioProcessor> processor;
};

/** What a host is told by the processor. */
struct HostRecorder final : public juce::AudioProcessorListener
{
    struct Call
    {
        char kind;   ///< 'b' gesture begin, 'v' value, 'e' gesture end
        int index;
        float value;
        bool operator== (const Call& o) const { return kind == o.kind && index == o.index && value == o.value; }
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { calls.push_back ({ 'v', index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { calls.push_back ({ 'b', index, 0.0f }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { calls.push_back ({ 'e', index, 0.0f }); }

    std::vector<Call> calls;
};

inline std::ostream& operator<< (std::ostream& os, const HostRecorder::Call& c)
{
    return os << c.kind << "(" << c.index << ", " << c.value << ")";
}

using traffic::cc;
using traffic::nrpn;

/** Each message of a MIDI buffer with its sample position. */
inline std::vector<std::pair<int, traffic::Bytes>> contentsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, traffic::Bytes>> out;
    for (const auto m : midi)
        out.push_back ({ m.samplePosition, traffic::bytesOf (m.getMessage()) });
    return out;
}

/** Queues a message as the input port's callback does, stamped in milliseconds. */
inline void queueFromPort (MidiCntrState& link, const juce::MidiMessage& message, int stampMs)
{
    const juce::ScopedLock guard (link.lock);
    link.thruQueue.add (message, (juce::uint32) stampMs);
}

/** The state the host saves. */
inline juce::MemoryBlock stateOf (KervexAudioProcessor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

/** Runs one block of `numSamples` with the host's MIDI; returns what the host gets back. */
inline juce::MidiBuffer runBlock (KervexAudioProcessor& p, juce::MidiBuffer midi, int numSamples = 512)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    audio.clear();
    p.processBlock (audio, midi);
    return midi;
}

/** A thread of its own that runs what it is given, as a host's audio thread runs the callbacks:
    the processor takes it for its audio thread, which the message thread never is. */
class AudioThread
{
public:
    AudioThread() : thread ([this] { loop(); }) {}

    ~AudioThread()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            quitting = true;
        }
        wake.notify_all();
        thread.join();
    }

    /** Runs the job on the audio thread; returns once it has run, or false when it has not
        finished within the time given (a job that waits for a lock the caller holds). */
    bool run (std::function<void()> job, std::chrono::milliseconds limit = std::chrono::seconds (60))
    {
        std::unique_lock<std::mutex> lock (mutex);
        pending = std::move (job);
        wake.notify_all();
        return wake.wait_for (lock, limit, [this] { return pending == nullptr; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock (mutex);

        for (;;)
        {
            wake.wait (lock, [this] { return quitting || pending != nullptr; });

            if (pending == nullptr)
                return;

            lock.unlock();
            pending();
            lock.lock();
            pending = nullptr;
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> pending;
    bool quitting = false;
    std::thread thread;
};

constexpr int automatedParameters = 64;

/** One host block as a host plays it: new values for 64 layer parameters (alternating between two
    values, so each is a change; like a host, it reads each first and sets only a change), then the
    callback, in the host's audio buffer kept from block to block, with a note from the track. */
inline void playAutomatedBlock (KervexAudioProcessor& p, juce::MidiBuffer& midi, int round)
{
    for (int i = 0; i < automatedParameters; ++i)
    {
        const auto value = (float) ((round + i) % 2);

        if (legacyHost::value (p, i) != value)
            legacyHost::set (p, i, value);
    }

    static thread_local juce::AudioBuffer<float> audio (2, 64);
    audio.clear();
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 60 + round % 12, (juce::uint8) 90), round % 64);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60 + (round + 11) % 12), 63);
    p.processBlock (audio, midi);
}

/** Host rounds on the audio thread, as a host plays them: in each, a note from the Tetra's input
    port for the host, then `round (n)` on the audio thread; between rounds the caller (the message
    thread) handles what they posted. Runs `warmUp` rounds, then `counted` rounds, and returns the
    allocations the counted rounds made on the audio thread. */
template <typename Round>
long allocationsOfRounds (Rig& rig, AudioThread& audio, int warmUp, int counted, Round&& round)
{
    long allocations = 0;

    for (int n = 0; n < warmUp + counted; ++n)
    {
        rig.platform.midi.sendFromDevice ("Tetra", juce::MidiMessage::noteOn (1, 40 + n % 8, (juce::uint8) 70));
        rig.platform.midi.waitUntilIdle();

        const bool ran = audio.run ([&]
        {
            const allocations::CountOnThisThread count;
            round (n);

            if (n >= warmUp)
                allocations += count.count();
        });

        if (! ran)
            return -1;

        deliverPostedMessages();
    }

    return allocations;
}
/** What a host with a pool of audio threads does: `poolThreads` threads, each block played on one
    drawn at random, from the first block after `prepareToPlay` on (no warm-up). Each block's
    parameter changes are set on its thread just before the callback, each read first as JUCE's
    VST3 wrapper does (`changes (round)` names them through `set`); every 5th block is bypassed,
    and every 7th is a parameter flush, the changes with no callback, as the wrapper handles a
    process call without samples. A note from the Tetra's input port and one from the host's track
    go with each block, into buffers the host keeps (its MIDI buffer has the room JUCE's wrapper
    gives it). The caller is the message thread and handles what was posted between blocks.
    Returns the allocations made on the host threads, or -1 when a block did not complete. */
constexpr int poolThreads = 16;

template <typename Changes>
long poolHostAllocations (Rig& rig, int blocks, juce::uint32 seed, Changes&& changes)
{
    auto& p = *rig.processor;
    std::vector<std::unique_ptr<AudioThread>> pool;
    for (int i = 0; i < poolThreads; ++i)
        pool.push_back (std::make_unique<AudioThread>());

    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    midi.ensureSize (kervex::host::hostMidiBufferBytes);
    juce::Random random ((juce::int64) seed);
    long allocations = 0;

    const auto set = [&p] (int index, float value)
    {
        if (legacyHost::value (p, index) != value)
            legacyHost::set (p, index, value);
    };

    for (int round = 0; round < blocks; ++round)
    {
        rig.platform.midi.sendFromDevice ("Tetra", juce::MidiMessage::noteOn (1, 40 + round % 8, (juce::uint8) 70));
        rig.platform.midi.waitUntilIdle();
        audio.clear();
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + round % 12, (juce::uint8) 90), round % 64);

        const bool ran = pool[(size_t) random.nextInt (poolThreads)]->run ([&]
        {
            const allocations::CountOnThisThread count;
            changes (round, set);

            if (round % 7 != 6)
            {
                if (round % 5 == 4)
                    p.processBlockBypassed (audio, midi);
                else
                    p.processBlock (audio, midi);
            }

            allocations += count.count();
        });

        if (! ran)
            return -1;

        deliverPostedMessages();
    }

    return allocations;
}
} // namespace proctest


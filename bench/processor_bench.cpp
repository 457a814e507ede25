// Figures of the processor: one 64-sample audio callback with no MIDI and with a full block of host
// automation, each against a JUCE pass-through processor with none of the system's code; the audio
// callback on an audio thread of its own, and with automation also on a pool of 16 host threads
// (each block on one drawn at random, as multi-core hosts play), alone and while other threads save
// and restore the state and deliver notes from the MIDI input, with the same timing around plain
// arithmetic (on one thread and on the pool) and how often the machine takes a core away, which
// show how much of the callback's tail is the machine's; and the time to build and free an
// instance while a user Tetra Data file is present. Prints figures only.

#include "support/SinkMidiDevices.h"
#include "BenchTiming.h"
#include "engine/LegacyHostCalls.h"
#include "engine/ProcessorTestSupport.h"
#include "engine/TrafficTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/MidiLinkConstants.h"
#include "support/TestPlatform.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/** What the system's processor is measured against: audio through, MIDI untouched. */
class PassThroughProcessor final : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    const juce::String getName() const override { return "pass-through"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
            buffer.clear (channel, 0, buffer.getNumSamples());
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;


void prepare (juce::AudioProcessor& p)
{
    p.enableAllBuses();
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

/** Times of single audio callbacks in nanoseconds, sorted. */
struct CallbackTimes
{
    std::vector<double> sorted;

    double at (double fraction) const { return sorted[(size_t) ((double) (sorted.size() - 1) * fraction)]; }
    double mean() const
    {
        double sum = 0.0;
        for (auto t : sorted)
            sum += t;
        return sum / (double) sorted.size();
    }
};

/** One row of the callback table, in microseconds. */
void printRow (const char* label, const CallbackTimes& t)
{
    const auto us = [] (double ns)
    {
        std::ostringstream text;
        text << std::fixed << std::setprecision (ns < 10000.0 ? 2 : ns < 100000.0 ? 1 : 0) << ns / 1000.0 << " \u00b5s";
        return text.str();
    };

    std::cout << "| " << label << " | " << us (t.mean()) << " | " << us (t.at (0.5)) << " | " << us (t.at (0.99)) << " | "
              << us (t.at (0.999)) << " | " << us (t.sorted.back()) << " |\n";
}

/** Plays each block on the calling thread. */
struct OnThisThread
{
    template <typename Job>
    void operator() (Job& job) const { job(); }
};

/** Plays each block on one of a pool of host threads, drawn at random (a fixed seed), as hosts
    that run plug-ins on a pool of worker threads do; returns once the block has been played. */
class OnHostPool
{
public:
    OnHostPool()
    {
        for (int i = 0; i < proctest::poolThreads; ++i)
            pool.push_back (std::make_unique<proctest::AudioThread>());
    }

    template <typename Job>
    void operator() (Job& job)
    {
        pool[(size_t) random.nextInt (proctest::poolThreads)]->run (std::ref (job));
    }

private:
    std::vector<std::unique_ptr<proctest::AudioThread>> pool;
    juce::Random random { 45 };
};

/** Times `block (i)` on the thread that `play` runs it on (the calling thread unless told
    otherwise), a block every 10 microseconds (or as soon as the last was handed back, when that
    takes longer) for a few seconds, so other threads run through many rounds of their work
    meanwhile; `before (i)` runs untimed before each block on the same thread. Handing a block to
    its thread and waiting for it are not timed. */
template <typename Before, typename Block, typename Play = OnThisThread>
CallbackTimes timeBlocks (Before&& before, Block&& block, Play&& play = Play {})
{
    constexpr auto warmUp = std::chrono::milliseconds (200);
    constexpr auto measured = std::chrono::seconds (3);
    constexpr auto interval = std::chrono::microseconds (10);
    CallbackTimes times;
    times.sorted.reserve (400000);
    const auto begin = Clock::now();

    for (int i = 0;; ++i)
    {
        const auto due = Clock::now() + interval;
        Clock::time_point start, end;

        auto job = [&]
        {
            before (i);
            start = Clock::now();
            block (i);
            end = Clock::now();
        };
        play (job);

        if (end - begin > warmUp + measured)
            break;

        if (end - begin > warmUp)
            times.sorted.push_back (std::chrono::duration<double, std::nano> (end - start).count());

        while (Clock::now() < due) {}
    }

    std::sort (times.sorted.begin(), times.sorted.end());
    return times;
}

/** Runs the work on a thread of its own, as a host runs its audio callbacks (never on its
    message thread), and waits for it. */
template <typename Work>
void onAudioThread (Work&& work)
{
    std::thread audio (std::forward<Work> (work));
    audio.join();
}

/** The audio callback of an instance (with the parameter changes before it), each block with a note for the Tetra from the host's track
    (forwarded after the latency delay) and, when `automated`, 64 automated layer parameters.
    With `onPool`, each block is played on a thread of a host's pool (see `OnHostPool`), its
    parameter changes set on that thread just before the callback. With `underLoad`, two threads
    run meanwhile: one saves and restores the state as a host's message thread does (128 KB each
    way), the other delivers chords from the MIDI input port, a note every 125 microseconds,
    which queue for the host. */
CallbackTimes callbackTimes (const PlatformServices& services, bool automated, bool underLoad, bool onPool)
{
    KervexAudioProcessor processor (services);
    traffic::connect (processor.midiState, false, "Sink");
    processor.midiState.delayMode = 250;   // no latency
    prepare (processor);

    std::atomic<bool> stop { false };
    std::vector<std::thread> load;

    if (underLoad)
    {
        load.emplace_back ([&]
        {
            juce::MemoryBlock state;
            while (! stop)
            {
                state.reset();
                processor.getStateInformation (state);
                processor.setStateInformation (state.getData(), (int) state.getSize());
            }
        });

        load.emplace_back ([&]
        {
            for (int i = 0; ! stop; ++i)
            {
                for (int note = 0; note < 8; ++note)
                {
                    const auto n = 48 + (i * 8 + note) % 36;
                    processor.midiState.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, n, (juce::uint8) 100));
                    processor.midiState.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOff (1, n));
                }
                processor.midiState.takeStateEvents();
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (256);

    const auto before = [&] (int i)
    {
        if (i % 64 == 0 && ! underLoad)
            processor.midiState.takeStateEvents();

        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i % 12, (juce::uint8) 90), i % blockSize);
    };

    const auto block = [&] (int i)
    {
        // A host hands the block's parameter changes to the plug-in on the audio thread, just
        // before the block: both are timed.
        if (automated)
            for (int p = 0; p < blockSize; ++p)
                legacyHost::set (processor, p, (float) ((i + p) % 2));

        processor.processBlock (audio, midi);
    };

    const auto times = onPool ? timeBlocks (before, block, OnHostPool {}) : timeBlocks (before, block);

    stop = true;
    for (auto& thread : load)
        thread.join();

    return times;
}

/** A loop of plain arithmetic (no memory, no lock, no call) that takes about `nanoseconds` when
    nothing interrupts it: the machine's own share of a block's tail. */
struct Arithmetic
{
    explicit Arithmetic (double nanoseconds)
    {
        constexpr int calibrationRounds = 20000000;
        const auto start = Clock::now();
        run (calibrationRounds);
        const auto ns = std::chrono::duration<double, std::nano> (Clock::now() - start).count();
        rounds = juce::jmax (1, (int) (nanoseconds * calibrationRounds / ns));
    }

    void run (int count) const
    {
        juce::uint32 x = 1;
        for (int i = 0; i < count; ++i)
            x = x * 1664525u + 1013904223u;
        result = x;
    }

    int rounds = 1;
    mutable std::atomic<juce::uint32> result { 0 };
};

/** Spans in which a thread that only reads the clock lost its core (the machine served something
    else), per second. */
struct LostCore
{
    double fiveMicrosecondsOrMore = 0.0, twentyMicrosecondsOrMore = 0.0;
};

LostCore lostCore()
{
    constexpr auto measured = std::chrono::seconds (3);
    int over5 = 0, over20 = 0;
    const auto begin = Clock::now();

    for (auto last = begin;;)
    {
        const auto now = Clock::now();
        const auto gap = now - last;
        last = now;
        over5 += gap >= std::chrono::microseconds (5) ? 1 : 0;
        over20 += gap >= std::chrono::microseconds (20) ? 1 : 0;

        if (now - begin > measured)
            break;
    }

    const auto seconds = (double) measured.count();
    return { over5 / seconds, over20 / seconds };
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    TestPlatform platform;
    SinkDevices sink;
    const PlatformServices services { platform.folder, sink, platform.clock, platform.display };

    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    constexpr int rounds = 200000;

    PassThroughProcessor reference;
    prepare (reference);
    const double referenceNs = nanosecondsEach (rounds, [&] (int)
    {
        midi.clear();
        reference.processBlock (audio, midi);
    }, rounds / 10);

    double quietNs = 0.0, automatedNs = 0.0, referenceAutomatedNs = 0.0;
    bool outputOpen = false;
    onAudioThread ([&]
    {
        KervexAudioProcessor processor (services);
        traffic::connect (processor.midiState, false, "Sink");
        outputOpen = processor.midiState.outputIsOpen();
        processor.midiState.delayMode = 250;   // no latency: the figures measure the work alone
        prepare (processor);

        quietNs = nanosecondsEach (rounds, [&] (int)
        {
            midi.clear();
            processor.processBlock (audio, midi);
        }, rounds / 10);

        // A full block of automation: a new value for 64 layer parameters before every block, each
        // stored, sent to the Tetra as NRPN and announced.
        automatedNs = nanosecondsEach (rounds / 10, [&] (int round)
        {
            for (int i = 0; i < blockSize; ++i)
                legacyHost::set (processor, i, (float) ((round + i) % 2));
            midi.clear();
            processor.processBlock (audio, midi);
            processor.midiState.takeStateEvents();
        }, rounds / 10 / 10);

        referenceAutomatedNs = nanosecondsEach (rounds / 10, [&] (int round)
        {
            for (int i = 0; i < blockSize; ++i)
                legacyHost::set (reference, i, (float) ((round + i) % 2));
            midi.clear();
            reference.processBlock (audio, midi);
        }, rounds / 10 / 10);
    });

    std::cout << "MIDI output to the sink open: " << (outputOpen ? "yes" : "no") << "\n";
    std::cout << "audio callback of " << blockSize << " samples, JUCE pass-through: " << referenceNs << " ns\n";
    std::cout << "audio callback, no MIDI: " << quietNs << " ns (" << quietNs / referenceNs << " x pass-through)\n";
    std::cout << "audio callback with " << blockSize << " automated parameters: " << automatedNs << " ns ("
              << automatedNs / juce::jmax (1.0, referenceAutomatedNs) << " x pass-through with the same calls, "
              << referenceAutomatedNs << " ns)\n";

    // The audio callback alone and while other threads use the instance: any wait for another
    // thread shows in the upper percentiles. A 64-sample block at 48 kHz has 1,333 microseconds.
    std::cout << "\naudio callback of a 64-sample block, on an audio thread of its own or on a pool of host threads:\n\n"
              << "| case | mean | median | 99 % | 99.9 % | worst |\n|---|---|---|---|---|---|\n";
    static_assert (proctest::poolThreads == 16, "the pool rows name their threads");
    struct Case { const char* label; bool automated, underLoad, onPool; };
    double automatedBusyMedian = 0.0;
    CallbackTimes automatedAlone, poolAlone, poolBusy;
    for (const auto& c : { Case { "a forwarded note, alone", false, false, false },
                           Case { "a forwarded note, state and MIDI input busy", false, true, false },
                           Case { "a note and 64 automated parameters, alone", true, false, false },
                           Case { "a note and 64 automated parameters, state and MIDI input busy", true, true, false },
                           Case { "a note and 64 automated parameters, a pool of 16 host threads", true, false, true },
                           Case { "a note and 64 automated parameters, a pool of 16 host threads, state and MIDI input busy", true, true, true } })
    {
        CallbackTimes times;
        onAudioThread ([&] { times = callbackTimes (services, c.automated, c.underLoad, c.onPool); });
        printRow (c.label, times);
        automatedBusyMedian = times.at (0.5);

        if (c.automated && ! c.underLoad)
            (c.onPool ? poolAlone : automatedAlone) = times;
        else if (c.automated && c.onPool)
            poolBusy = times;
    }

    // The same timing around code of ours that waits for nothing: whatever reaches its tail comes
    // from the machine (interrupts, other guests of the host), and reaches a block of that length too.
    std::cout << "\nthe machine alone, timed the same way:\n\n"
              << "| case | mean | median | 99 % | 99.9 % | worst |\n|---|---|---|---|---|---|\n";
    // A thread of a pool, woken for each block on whichever core is free, has a tail of its own.
    CallbackTimes arithmeticTimes, arithmeticOnPoolTimes;
    LostCore lost;
    onAudioThread ([&]
    {
        const Arithmetic arithmetic (automatedBusyMedian);
        const auto run = [&] (int) { arithmetic.run (arithmetic.rounds); };
        arithmeticTimes = timeBlocks ([] (int) {}, run);
        arithmeticOnPoolTimes = timeBlocks ([] (int) {}, run, OnHostPool {});
        lost = lostCore();
    });
    printRow ("plain arithmetic as long as the last case's median", arithmeticTimes);
    printRow ("plain arithmetic as long as the last case's median, a pool of 16 host threads", arithmeticOnPoolTimes);
    std::cout << "\na thread that only reads the clock lost its core " << std::fixed << std::setprecision (0)
              << lost.fiveMicrosecondsOrMore << " times a second for 5 \u00b5s or more, "
              << lost.twentyMicrosecondsOrMore << " for 20 \u00b5s or more\n" << std::defaultfloat;

    // The pool rows read against this run's own rows: a block on a core that did not play the last
    // one first fetches what it touches, which the pool's 99th percentile shows.
    std::cout << "the pool against this run: alone, a mean " << std::fixed << std::setprecision (2)
              << (poolAlone.mean() - automatedAlone.mean()) / 1000.0 << " \u00b5s over the one-thread row's; busy, a 99.9th percentile "
              << poolBusy.at (0.999) / juce::jmax (1.0, arithmeticOnPoolTimes.at (0.999)) << " times the plain arithmetic pool row's\n\n"
              << std::defaultfloat;

    // The first instance writes the Tetra Data file when it ends; the timed ones find it.
    { KervexAudioProcessor first (services); }
    const auto dataFile = platform.folder.getFolder().getChildFile (kervex::link::settingsFolderName)
                                                  .getChildFile (kervex::link::tetraDataFileName);
    std::cout << "user " << kervex::link::tetraDataFileName << " present: " << (dataFile.existsAsFile() ? "yes" : "no")
              << " (" << dataFile.getSize() << " bytes)\n";

    constexpr int instances = 20;
    const auto start = Clock::now();
    for (int i = 0; i < instances; ++i)
        KervexAudioProcessor instance (services);
    const auto ms = (double) std::chrono::duration_cast<std::chrono::microseconds> (Clock::now() - start).count() / 1000.0;
    std::cout << "instance built and freed: " << ms / instances << " ms\n";
    return 0;
}

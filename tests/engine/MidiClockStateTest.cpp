#include "engine/MidiClockState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
// The MIDI bytes the Tetra expects.
constexpr int clockByte = 0xF8;
constexpr int continueByte = 0xFB;
constexpr int stopByte = 0xFC;
constexpr int songPositionByte = 0xF2;

// At 120 bpm and 48000 Hz a quarter note lasts 24000 samples, a clock (1/24 quarter) 1000.
constexpr double rate = 48000.0;
constexpr int samplesPerQuarter = 24000;
constexpr int samplesPerClock = 1000;

/** One collected message: its sample position (in the block, or from the start of a run) and bytes. */
struct ClockEvent
{
    juce::int64 at = 0;
    std::vector<int> bytes;

    bool operator== (const ClockEvent& other) const { return at == other.at && bytes == other.bytes; }
};

std::ostream& operator<< (std::ostream& os, const ClockEvent& e)
{
    os << "@" << e.at << ":";
    for (auto b : e.bytes)
        os << " " << std::hex << b << std::dec;
    return os;
}

using Events = std::vector<ClockEvent>;

ClockEvent tick (juce::int64 at) { return { at, { clockByte } }; }
ClockEvent cont (juce::int64 at) { return { at, { continueByte } }; }
ClockEvent stop (juce::int64 at) { return { at, { stopByte } }; }
ClockEvent songPosition (juce::int64 at, int sixteenths)
{
    return { at, { songPositionByte, sixteenths & 0x7F, (sixteenths >> 7) & 0x7F } };
}

Events eventsOf (const juce::MidiBuffer& buffer)
{
    Events events;
    for (const auto meta : buffer)
    {
        ClockEvent e { meta.samplePosition, {} };
        for (int i = 0; i < meta.numBytes; ++i)
            e.bytes.push_back (meta.data[i]);
        events.push_back (e);
    }
    return events;
}

Events withoutTicks (const Events& events)
{
    Events kept;
    for (const auto& e : events)
        if (e.bytes != std::vector<int> { clockByte })
            kept.push_back (e);
    return kept;
}

std::vector<juce::int64> tickTimes (const Events& events)
{
    std::vector<juce::int64> times;
    for (const auto& e : events)
        if (e.bytes == std::vector<int> { clockByte })
            times.push_back (e.at);
    return times;
}

/** A host transport: tempo, play state and loop, and a position that moves on by whole blocks
    while playing and returns to the loop start at the loop end. The position is counted in samples
    from the last locate, tempo change or loop return, so it stays exact. */
struct Host
{
    juce::AudioPlayHead::CurrentPositionInfo info;   // 120 bpm, stopped at 0
    double anchor = 0.0;
    juce::int64 samplesSinceAnchor = 0;
    juce::int64 samplesRun = 0;

    void locate (double ppq)
    {
        anchor = ppq;
        samplesSinceAnchor = 0;
        info.ppqPosition = ppq;
    }

    void setTempo (double bpm)
    {
        locate (info.ppqPosition);
        info.bpm = bpm;
    }

    void loop (double start, double end)
    {
        info.isLooping = true;
        info.ppqLoopStart = start;
        info.ppqLoopEnd = end;
    }

    /** One block; the events at their sample positions in the block. */
    Events block (MidiClockState& clock, int numSamples)
    {
        juce::MidiBuffer out;
        clock.advance (info, numSamples, rate, out);

        if (info.isPlaying)
        {
            samplesSinceAnchor += numSamples;
            info.ppqPosition = anchor + (double) samplesSinceAnchor * info.bpm / 60.0 / rate;

            if (info.isLooping && info.ppqPosition >= info.ppqLoopEnd)
                locate (info.ppqLoopStart + (info.ppqPosition - info.ppqLoopEnd));
        }

        samplesRun += numSamples;
        return eventsOf (out);
    }

    /** `count` blocks; the events at their sample positions from the start of the run. */
    Events run (MidiClockState& clock, int numSamples, int count)
    {
        Events all;
        const auto start = samplesRun;
        for (int k = 0; k < count; ++k)
        {
            const auto offset = samplesRun - start;
            for (auto e : block (clock, numSamples))
                all.push_back ({ offset + e.at, e.bytes });
        }
        return all;
    }
};

/** A clock whose first block has told the Tetra Stop and Song Position 0, as every instance's does. */
struct MidiClockStateAfterFirstBlock : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ (host.block (clock, 512), (Events { stop (0), songPosition (0, 0) }));
    }

    Host host;
    MidiClockState clock;
};
} // namespace

TEST (MidiClockState, StartValues)
{
    MidiClockState clock;
    EXPECT_TRUE (clock.sendTicks);
    EXPECT_FALSE (clock.wasPlaying);
    EXPECT_EQ (clock.lastPosition, -999.0);
    EXPECT_EQ (clock.tolerance, 0.001);
    EXPECT_EQ (clock.nextSixteenth, 0.0);
    EXPECT_FALSE (clock.continuePending);
    EXPECT_FALSE (clock.loopStopSent);

    const Events messages = eventsOf ([&] {
        juce::MidiBuffer b;
        for (const juce::MidiMessage* m : { &clock.clockMessage, &clock.continueMessage, &clock.stopMessage,
                                            static_cast<const juce::MidiMessage*> (&clock.songPositionMessage) })
            b.addEvent (*m, 0);
        return b;
    }());
    EXPECT_EQ (messages, (Events { tick (0), cont (0), stop (0), songPosition (0, 0) }));
}

TEST_F (MidiClockStateAfterFirstBlock, PlayFromTheSongStartTicksEveryClock)
{
    host.info.isPlaying = true;
    EXPECT_EQ (host.block (clock, 512), (Events { cont (0), tick (0) }));
    // This block starts 512 samples in: the next clock is 488 samples away.
    EXPECT_EQ (host.block (clock, 512), (Events { tick (samplesPerClock - 512) }));
}

TEST_F (MidiClockStateAfterFirstBlock, RecordingCountsAsPlaying)
{
    host.info.isRecording = true;
    EXPECT_EQ (host.block (clock, 512), (Events { cont (0), tick (0) }));
}

TEST_F (MidiClockStateAfterFirstBlock, StartAwayFromTheStopPositionSendsSongPositionThenContinueAtTheNextSixteenth)
{
    host.locate (1.1);
    host.info.isPlaying = true;

    // 1.1 quarters lie 26400 samples in: Song Position ceil (4.4) = 5, the Continue where 1.25 is
    // reached (3600 samples on), ticks where 26400 + i is a multiple of 1000.
    EXPECT_EQ (host.block (clock, 4096),
               (Events { songPosition (0, 5), tick (600), tick (1600), tick (2600), cont (3600), tick (3600) }));
    EXPECT_EQ (host.block (clock, 4096), (Events { tick (504), tick (1504), tick (2504), tick (3504) }));
}

TEST (MidiClockState, HostAlreadyPlayingIsStartedInTheSecondBlock)
{
    Host host;
    MidiClockState clock;

    // The first block sees the default record: stopped at 0.
    EXPECT_EQ (host.block (clock, 512), (Events { stop (0), songPosition (0, 0) }));

    host.locate (3.0);
    host.info.isPlaying = true;
    EXPECT_EQ (host.block (clock, 512), (Events { songPosition (0, 12), cont (0), tick (0) }));
}

TEST_F (MidiClockStateAfterFirstBlock, StopSendsStopAndSongPositionAndResumingContinuesAtTheNextSixteenth)
{
    host.info.isPlaying = true;
    host.run (clock, 512, 10);

    // Stopped 5120 samples (0.2133 quarters) in: Song Position 1 names the next sixteenth.
    host.info.isPlaying = false;
    EXPECT_EQ (host.block (clock, 512), (Events { stop (0), songPosition (0, 1) }));
    EXPECT_EQ (host.block (clock, 512), Events {});
    EXPECT_FALSE (clock.wasPlaying);
    EXPECT_TRUE (clock.continuePending);

    // Resumed where it stopped: no Song Position; Continue and a tick at sixteenth 1 (6000 samples).
    host.info.isPlaying = true;
    EXPECT_EQ (host.block (clock, 1024), (Events { cont (880), tick (880) }));
}

TEST_F (MidiClockStateAfterFirstBlock, LocatorMovedWhileStoppedSendsStopAndSongPositionOnce)
{
    struct Step
    {
        const char* what;
        double ppq;
        Events expected;
    };

    const Step steps[] = {
        { "standing still", 0.0, {} },
        { "moved to 2.5", 2.5, { stop (0), songPosition (0, 10) } },
        { "standing at 2.5", 2.5, {} },
        { "moved by less than a millisecond", 2.5 + 0.001, {} },
        { "moved to 0.7", 0.7, { stop (0), songPosition (0, 3) } },
        { "standing at 0.7", 0.7, {} },
    };

    for (const auto& step : steps)
    {
        host.locate (step.ppq);
        EXPECT_EQ (host.block (clock, 512), step.expected) << step.what;
    }
}

TEST_F (MidiClockStateAfterFirstBlock, JumpWhilePlayingStopsThenContinuesAtTheNextSixteenth)
{
    host.info.isPlaying = true;
    host.run (clock, 512, 10);

    host.locate (4.3);
    const auto events = host.run (clock, 512, 12);

    // 4.3 quarters: Song Position ceil (17.2) = 18; Continue where 4.5 is reached, 4800 samples on.
    EXPECT_EQ (withoutTicks (events), (Events { stop (0), songPosition (0, 18), cont (4800) }));
    EXPECT_FALSE (clock.continuePending);
}

TEST_F (MidiClockStateAfterFirstBlock, JumpWhileAContinueIsOwedSendsNoSecondStop)
{
    // Started at 1.1: the Continue waits for 1.25, 3600 samples on; the host jumps before that.
    host.locate (1.1);
    host.info.isPlaying = true;
    EXPECT_EQ (withoutTicks (host.block (clock, 512)), (Events { songPosition (0, 5) }));

    host.locate (3.0);
    EXPECT_EQ (withoutTicks (host.block (clock, 512)), (Events { songPosition (0, 12), cont (0) }));
}

TEST_F (MidiClockStateAfterFirstBlock, LoopStopsOnceBeforeTheEndAndContinuesAtTheReturn)
{
    // Bar 1 to bar 3 in 4/4: quarters 0 to 8, 192000 samples; 375 blocks of 512 samples each pass.
    const juce::int64 pass = 8 * samplesPerQuarter;
    host.loop (0.0, 8.0);
    host.info.isPlaying = true;

    const auto events = host.run (clock, 512, 2 * 375 + 20);

    // The Stop goes out one clock before the loop end; the return names the loop start and
    // continues at once, with no second Stop.
    EXPECT_EQ (withoutTicks (events), (Events { cont (0),
                                                stop (pass - samplesPerClock),
                                                songPosition (pass, 0), cont (pass),
                                                stop (2 * pass - samplesPerClock),
                                                songPosition (2 * pass, 0), cont (2 * pass) }));

    // The loop length is whole clocks, so the ticks run on unbroken.
    const auto ticks = tickTimes (events);
    ASSERT_FALSE (ticks.empty());
    for (size_t k = 0; k < ticks.size(); ++k)
        ASSERT_EQ (ticks[k], (juce::int64) k * samplesPerClock) << "tick " << k;
}

TEST_F (MidiClockStateAfterFirstBlock, LoopWithoutLengthNeverStops)
{
    host.loop (4.0, 4.0);
    host.info.isPlaying = true;
    EXPECT_EQ (withoutTicks (host.run (clock, 512, 200)), (Events { cont (0) }));
}

TEST_F (MidiClockStateAfterFirstBlock, TempoChangeWhilePlayingMovesTheTickGridWithoutStopping)
{
    struct Case
    {
        double bpm;
        juce::int64 clockSamples;   // 60 × 48000 / (bpm × 24), to the nearest integer
    };

    for (const auto c : { Case { 90.0, 1333 }, Case { 240.0, 500 }, Case { 100.0, 1200 }, Case { 125.0, 960 } })
    {
        Host h;
        MidiClockState ck;
        h.block (ck, 512);
        h.info.isPlaying = true;

        const auto before = h.run (ck, 512, 20);
        h.setTempo (c.bpm);
        const double changedAt = h.info.ppqPosition;
        const auto after = h.run (ck, 512, 60);

        EXPECT_EQ (withoutTicks (before), (Events { cont (0) })) << c.bpm;
        EXPECT_EQ (withoutTicks (after), Events {}) << c.bpm << " bpm: a tempo change is no jump";

        for (auto t : tickTimes (before))
            EXPECT_EQ (t % samplesPerClock, 0) << c.bpm;

        // After the change a tick falls where the song position, counted in samples at the new
        // tempo, is a whole number of the new clocks.
        const auto songSamples = (juce::int64) std::floor (60.0 / c.bpm * changedAt * rate + 0.5);
        const auto ticks = tickTimes (after);
        ASSERT_GE (ticks.size(), 10u) << c.bpm;
        for (size_t k = 0; k < ticks.size(); ++k)
        {
            EXPECT_EQ ((songSamples + ticks[k]) % c.clockSamples, 0) << c.bpm << " bpm, tick " << k;
            if (k > 0)
            {
                EXPECT_EQ (ticks[k] - ticks[k - 1], c.clockSamples) << c.bpm << " bpm, tick " << k;
            }
        }
    }
}

TEST_F (MidiClockStateAfterFirstBlock, TicksSwitchedOffLeaveTheTransportMessages)
{
    clock.sendTicks = false;
    host.locate (1.1);
    host.info.isPlaying = true;
    EXPECT_EQ (host.block (clock, 4096), (Events { songPosition (0, 5), cont (3600) }));
}

TEST (MidiClockState, SongPositionIsLimitedToWhatThePointerCarries)
{
    struct Case
    {
        double ppq;
        int sixteenths;
    };

    // Before the song start the pointer names the start; past 16383 sixteenths it stays there.
    const Case cases[] = { { 2.5, 10 }, { 0.01, 1 }, { -0.1, 0 }, { -3.7, 0 }, { -5000.0, 0 },
                           { 31.99, 128 }, { 4095.75, 16383 }, { 4095.9, 16383 }, { 4096.0, 16383 }, { 1.0e9, 16383 } };

    for (const auto& c : cases)
    {
        Host host;
        MidiClockState clock;
        host.locate (c.ppq);
        EXPECT_EQ (host.block (clock, 64), (Events { stop (0), songPosition (0, c.sixteenths) })) << c.ppq;
    }
}

TEST_F (MidiClockStateAfterFirstBlock, StartBeforeTheSongStartContinuesWhenTheSongStarts)
{
    // A count-in from a quarter before the start: Song Position 0, the Continue where the song
    // position reaches 0 (24000 samples on), ticks before it on the clock grid.
    host.locate (-1.0);
    host.info.isPlaying = true;
    const auto events = host.run (clock, 1000, 30);

    EXPECT_EQ (withoutTicks (events), (Events { songPosition (0, 0), cont (samplesPerQuarter) }));
    const auto ticks = tickTimes (events);
    ASSERT_EQ (ticks.size(), 30u);
    for (size_t k = 0; k < ticks.size(); ++k)
        EXPECT_EQ (ticks[k], (juce::int64) k * samplesPerClock);
}

namespace
{
/** Every field of the clock that a block may change. */
struct ClockFields
{
    bool wasPlaying;
    double lastPosition;
    double nextSixteenth;
    bool continuePending;
    bool loopStopSent;
    std::vector<int> songPositionBytes;

    explicit ClockFields (const MidiClockState& c)
        : wasPlaying (c.wasPlaying), lastPosition (c.lastPosition), nextSixteenth (c.nextSixteenth),
          continuePending (c.continuePending), loopStopSent (c.loopStopSent),
          songPositionBytes (c.songPositionMessage.getRawData(),
                             c.songPositionMessage.getRawData() + c.songPositionMessage.getRawDataSize())
    {
    }

    bool operator== (const ClockFields& o) const
    {
        return wasPlaying == o.wasPlaying && lastPosition == o.lastPosition && nextSixteenth == o.nextSixteenth
               && continuePending == o.continuePending && loopStopSent == o.loopStopSent
               && songPositionBytes == o.songPositionBytes;
    }
};
} // namespace

TEST (MidiClockState, BlocksThatCannotBeClockedAddNothingAndChangeNothing)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double bpm;
        double sampleRate;
        double ppq;
        int numSamples;
    };

    const Case cases[] = {
        { "no samples", 120.0, rate, 0.1, 0 },
        { "negative sample count", 120.0, rate, 0.1, -64 },
        { "tempo 0", 0.0, rate, 0.1, 512 },
        { "negative tempo", -120.0, rate, 0.1, 512 },
        { "tempo NaN", nan, rate, 0.1, 512 },
        { "tempo infinite", inf, rate, 0.1, 512 },
        // 60 × 48000 / (300000 × 24) = 0.4: under half a sample per clock.
        { "clock under half a sample", 300000.0, rate, 0.1, 512 },
        { "sample rate 0", 120.0, 0.0, 0.1, 512 },
        { "negative sample rate", 120.0, -rate, 0.1, 512 },
        { "sample rate NaN", 120.0, nan, 0.1, 512 },
        { "sample rate infinite", 120.0, inf, 0.1, 512 },
        { "position NaN", 120.0, rate, nan, 512 },
        { "position infinite", 120.0, rate, inf, 512 },
        { "position negative infinite", 120.0, rate, -inf, 512 },
        { "position beyond counting in samples", 120.0, rate, 1.0e300, 512 },
        // 60 / 1e-300 × 48000 / 24 samples per clock: no whole count.
        { "tempo near 0", 1.0e-300, rate, 0.1, 512 },
    };

    for (const bool playing : { false, true })
    {
        for (const auto& c : cases)
        {
            // Mid-play, with a loop Stop owed soon, so a block that ran would change something.
            Host host;
            MidiClockState clock;
            host.block (clock, 512);
            host.info.isPlaying = true;
            host.loop (0.0, 0.2);
            host.block (clock, 512);
            const ClockFields before (clock);

            auto info = host.info;
            info.bpm = c.bpm;
            info.ppqPosition = c.ppq;
            info.isPlaying = playing;

            juce::MidiBuffer out;
            clock.advance (info, c.numSamples, c.sampleRate, out);
            EXPECT_TRUE (out.isEmpty()) << c.what << (playing ? ", playing" : ", stopped");
            EXPECT_TRUE (ClockFields (clock) == before) << c.what << (playing ? ", playing" : ", stopped");

            // The next good block carries on as if the bad one had not come.
            const auto next = host.block (clock, 512);
            EXPECT_EQ (withoutTicks (next), Events {}) << c.what;
            EXPECT_FALSE (tickTimes (next).empty()) << c.what;
        }
    }
}

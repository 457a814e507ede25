// MIDI clock from the host's transport through the audio callback: instrument build only.
#include "ProcessorClockTestSupport.h"

#include <gtest/gtest.h>

using namespace proctest;
using Sent = Transport::Sent;

namespace
{
std::vector<Sent> ticksBetween (int from, int to, int every)
{
    std::vector<Sent> ticks;
    for (int s = from; s < to; s += every)
        ticks.push_back ({ s, tick });
    return ticks;
}

std::vector<Sent> concat (std::vector<Sent> a, const std::vector<Sent>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (ProcessorClock, PlayThenStop)
{
    Rig rig;
    rig.link().clockEnabled = true;
    Transport t (rig);

    // The first block sees no position yet: Stop and Song Position 0.
    t.block();
    EXPECT_EQ (t.takeSent(), (std::vector<Sent> { { 0, stop }, { 0, songPosition (0) } }));

    // The host starts at the song start with the second block. Each block works from the position
    // the previous block reported, so the clock follows one block later, from sample 1024:
    // Continue, then a tick every 1000 samples (120 bpm at 48000 Hz).
    t.head.playing = true;
    t.blocks (8);
    EXPECT_EQ (t.takeSent(), concat ({ { 1024, resume } }, ticksBetween (1024, 9 * 512, 1000)));

    // The host stops after 8 blocks of play, at 4096 samples (0.1707 quarters). The clock plays
    // out the last block it was told of, then sends Stop and the next sixteenth's position.
    t.head.playing = false;
    t.blocks (3);
    EXPECT_EQ (t.takeSent(), (std::vector<Sent> { { 5024, tick }, { 10 * 512, stop }, { 10 * 512, songPosition (1) } }));
}

TEST (ProcessorClock, LoopSendsOneStopBeforeItsEndAndResumesAtItsStart)
{
    Rig rig;
    rig.link().clockEnabled = true;
    Transport t (rig);
    t.block();
    t.takeSent();

    // A loop over the first half quarter (12000 samples).
    t.head.playing = true;
    t.head.looping = true;
    t.head.loopEnd = 0.5;
    t.blocks (40);
    const auto sent = t.takeSent();

    std::vector<Sent> transport;
    for (auto& s : sent)
        if (s.bytes != tick)
            transport.push_back (s);

    // The clock runs one block behind the host (from sample 1024). Continue at the start; Stop
    // once, a clock before the loop's end; the host reports the return to the start 288 samples
    // into the loop (12288 - 12000) for the block at 13312: Song Position 1 (the next sixteenth)
    // without a second Stop, then Continue where the song reaches that sixteenth (6000 samples).
    ASSERT_EQ (transport.size(), 4u) << testing::PrintToString (transport);
    EXPECT_EQ (transport[0], (Sent { 1024, resume }));
    EXPECT_EQ (transport[1], (Sent { 1024 + 12000 - 1000, stop }));
    EXPECT_EQ (transport[2], (Sent { 13312, songPosition (1) }));
    // (The host's wrapped position is not exact in floating point: a sample either way.)
    EXPECT_EQ (transport[3].bytes, resume);
    EXPECT_NEAR (transport[3].sample, 13312 + 6000 - 288, 1);
}

TEST (ProcessorClock, TempoChangeChangesTheTickSpacing)
{
    Rig rig;
    rig.link().clockEnabled = true;
    Transport t (rig);
    t.block();
    t.head.playing = true;
    t.blocks (4);
    t.takeSent();

    // At 60 bpm a clock lasts 2000 samples; ticks fall where the song time in samples is a
    // multiple of it.
    t.head.bpm = 60.0;
    t.head.ppq = 1.0;   // 48000 samples into the song at 60 bpm
    t.blocks (1);
    t.takeSent();       // the jump: Stop and Song Position
    t.blocks (12);
    std::vector<int> tickSamples;
    for (auto& s : t.takeSent())
        if (s.bytes == tick)
            tickSamples.push_back (s.sample);

    ASSERT_GE (tickSamples.size(), 2u);
    for (size_t i = 1; i < tickSamples.size(); ++i)
        EXPECT_EQ (tickSamples[i] - tickSamples[i - 1], 2000);
}

TEST (ProcessorClock, ClockSwitchAndTickSwitch)
{
    // Clock off: the state advances but nothing is sent.
    {
        Rig rig;
        rig.link().clockEnabled = false;
        Transport t (rig);
        t.head.playing = true;
        t.blocks (6);
        EXPECT_TRUE (t.takeSent().empty());

        // Switched on: transport messages pass at once; ticks wait for the next prepare.
        rig.link().clockEnabled = true;
        t.head.playing = false;
        t.blocks (2);
        EXPECT_EQ (t.takeSent().size(), 2u);
        t.head.playing = true;
        t.blocks (6);
        for (auto& s : t.takeSent())
            EXPECT_NE (s.bytes, tick);

        rig.processor->prepareToPlay (Transport::sampleRate, Transport::blockSize);
        t.blocks (4);
        bool ticked = false;
        for (auto& s : t.takeSent())
            ticked = ticked || s.bytes == tick;
        EXPECT_TRUE (ticked);
    }

    // Closed output: nothing is collected, so the first block after opening starts afresh.
    {
        Rig rig;
        rig.link().clockEnabled = true;
        rig.link().closePort (false);
        Transport t (rig);
        t.head.playing = true;
        t.blocks (4);
        EXPECT_TRUE (t.takeSent().empty());
    }
}

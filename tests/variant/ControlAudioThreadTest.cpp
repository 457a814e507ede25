// The control build's audio callback and host parameter calls on a thread of their own, as a host
// runs them: nothing there allocates or waits for another thread.
#include "engine/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace proctest;

TEST (ControlAudioThread, AllocatesNothingWithNotesAutomationAndAProgramChange)
{
    if (! allocations::countingAvailable)
        GTEST_SKIP() << "the sanitizers' runtime owns the allocation functions";

    Rig rig (true);
    auto& p = *rig.processor;
    rig.link().portToHostThru = true;
    p.prepareToPlay (48000.0, 64);

    AudioThread audio;
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    const auto allocations = allocationsOfRounds (rig, audio, 64, 256, [&] (int round)
    {
        if (round % 8 == 0)
            legacyHost::set (p, kervex::link::hostProgramIndex, (float) (round / 8 % 16) / 127.0f);

        legacyHost::set (p, kervex::link::hostModWheelIndex, (float) (round % 2));
        playAutomatedBlock (p, midi, round);
    });

    EXPECT_EQ (allocations, 0);

    // It did what it was meant to: NRPN reached the Tetra and the port's notes the host.
    const auto sent = rig.takeSent();
    EXPECT_NE (std::find (sent.begin(), sent.end(), traffic::cc (1, 99, 0)), sent.end());
}

TEST (ControlAudioThread, APoolOfHostThreadsAllocatesNothingFromTheFirstBlock)
{
    if (! allocations::countingAvailable)
        GTEST_SKIP() << "the sanitizers' runtime owns the allocation functions";

    Rig rig (true);
    auto& p = *rig.processor;
    rig.link().portToHostThru = true;
    p.prepareToPlay (48000.0, 64);

    const auto allocations = poolHostAllocations (rig, 400, 11, [&] (int round, auto& set)
    {
        for (int i = 0; i < automatedParameters; ++i)
            set (i, (float) ((round + i) % 2));

        set (kervex::link::hostModWheelIndex, (float) (round % 2));

        if (round % 8 == 0)
            set (kervex::link::hostProgramIndex, (float) (round / 8 % 16) / 127.0f);
    });

    EXPECT_EQ (allocations, 0);

    p.releaseResources();
    const auto sent = rig.takeSent();
    EXPECT_NE (std::find (sent.begin(), sent.end(), traffic::cc (1, 99, 0)), sent.end());
    EXPECT_NE (std::find (sent.begin(), sent.end(), traffic::cc (1, 1, 127)), sent.end());
}

TEST (ControlAudioThread, BlocksCompleteWhileOtherThreadsHoldTheStateLockAndTheNrpnReachesTheTetraAfter)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    p.prepareToPlay (48000.0, 64);

    AudioThread audio;
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::AudioBuffer<float> buffer (2, 64);
    ASSERT_TRUE (audio.run ([&] { p.processBlock (buffer, midi); }));   // the host's first block
    rig.takeSent();

    std::vector<int> initialBytes;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        for (int i = 0; i < automatedParameters; ++i)
            initialBytes.push_back (link.presetBank.editBuffer[i]);
    }

    bool completed = false;
    {
        const EditDataLock::ScopedLockType stateGuard (link.dataLock);
        completed = audio.run ([&]
        {
            for (int round = 0; round < 16; ++round)
            {
                legacyHost::set (p, kervex::link::hostModWheelIndex, (float) (round % 2));
                playAutomatedBlock (p, midi, round);
            }
        });
    }
    ASSERT_TRUE (completed) << "an audio callback waited for a lock another thread held";

    // The mod wheel's controllers leave; no NRPN of a value does while the edit buffer is held.
    link.ports->handOverQueued();
    for (const auto& m : rig.takeSent())
        EXPECT_FALSE (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && (m[1] == 99 || m[1] == 98 || m[1] == 6 || m[1] == 38))
            << "values left while the edit buffer was held";

    // With the edit buffer free, the next block takes its values in and sends them.
    const auto valueOf = [&] (int i) { return (16 + i) % 2 == 0 ? 0 : link.maxValues[i]; };
    ASSERT_TRUE (audio.run ([&] { playAutomatedBlock (p, midi, 16); }));
    link.ports->handOverQueued();

    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        for (int i = 0; i < automatedParameters; ++i)
            EXPECT_EQ (link.presetBank.editBuffer[i], valueOf (i)) << i;
    }

    // Block 16's values reached the Tetra: the NRPN of the first one that changed is there.
    int changed = 0;
    while (changed < automatedParameters && initialBytes[(size_t) changed] == valueOf (changed))
        ++changed;
    ASSERT_LT (changed, automatedParameters);
    const auto sent = rig.takeSent();
    const auto first = traffic::nrpn (1, link.parameterIndexToNrpn (changed), valueOf (changed));
    EXPECT_NE (std::search (sent.begin(), sent.end(), first.begin(), first.end()), sent.end()) << changed;
}

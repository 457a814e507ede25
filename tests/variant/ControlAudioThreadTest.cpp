// The control build's audio callback and host parameter calls on a thread of their own, as a host
// runs them: nothing there allocates or waits for another thread.
#include "engine/ProcessorTestSupport.h"
#include "engine/PortNotesTestSupport.h"
#include "engine/StallingTestSupport.h"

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
    Rig rig (true);
    auto& p = *rig.processor;
    rig.link().portToHostThru = true;
    p.prepareToPlay (48000.0, 64);

    const auto allocated = poolHostAllocations (rig, 400, 11, [&] (int round, auto& set)
    {
        for (int i = 0; i < automatedParameters; ++i)
            set (i, (float) ((round + i) % 2));

        set (kervex::link::hostModWheelIndex, (float) (round % 2));

        if (round % 8 == 0)
            set (kervex::link::hostProgramIndex, (float) (round / 8 % 16) / 127.0f);
    });

    ASSERT_GE (allocated, 0) << "a block did not complete";

    // Under the sanitizers their runtime owns the allocation functions: nothing is counted there.
    if (allocations::countingAvailable)
    {
        EXPECT_EQ (allocated, 0);
    }

    // It did what it was meant to: NRPN and the mod wheel reached the Tetra, nothing was dropped,
    // and the last block's values are the edit buffer's.
    p.releaseResources();
    const auto sent = rig.takeSent();
    EXPECT_NE (std::find (sent.begin(), sent.end(), traffic::cc (1, 99, 0)), sent.end());
    EXPECT_NE (std::find (sent.begin(), sent.end(), traffic::cc (1, 1, 127)), sent.end());
    EXPECT_EQ (rig.link().ports->getDroppedRecords(), 0u);
    for (int i = 0; i < automatedParameters; ++i)
        EXPECT_EQ (editByte (p, i), (399 + i) % 2 == 0 ? 0 : rig.link().maxValues[i]) << i;
}

TEST (ControlAudioThread, MoreNotesFromTheInputPortThanTheHostsBufferHoldsLeaveOverTheNextBlocksWithoutAllocating)
{
    // 700 notes arrive from the input port for one block: more than the 2,048 bytes the host's
    // buffer is sure to hold take (9 bytes a note), and more than the room JUCE's array makes
    // when asked for them (half as much again: 342 notes). They leave over the next blocks, as
    // many as 2,048 bytes take in each, all of them and in the order they came, and the host's
    // buffer never grows on the audio thread.
    Rig rig (true);
    rig.link().portToHostThru = true;
    rig.processor->prepareToPlay (48000.0, 64);

    AudioThread audio;
    const auto merged = mergePortNotes (rig, audio, 700);
    ASSERT_TRUE (merged.completed) << "a block did not return";

    expectLeftOverBlocksWithinTheHostsBuffer (merged);
}

TEST (ControlAudioThread, BlocksCompleteWhileOtherThreadsHoldTheLocksTheyShareAndTheNrpnReachesTheTetraAfter)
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
        // This thread holds the order of restores and program choices, the listeners', the
        // latency list's and the event queue's locks and the sound data, nested as the processor
        // and the link nest them.
        const juce::ScopedLock orderGuard (p.selectionOrder.lock);
        const juce::ScopedLock listenerGuard (link.lock);
        const juce::ScopedLock latencyGuard (link.latencyLock);
        const juce::ScopedLock eventGuard (link.eventLock);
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

TEST (ControlAudioThread, CallbacksReturnWhileTheQueueOverflowsAndEveryLastValueArrivesAfter)
{
    // The port holder's sender thread stays inside the device's send, as a sender that gets no
    // core for a long time, while the host automates: the send queue fills and refuses, yet every
    // callback returns; what it refused are values, which wait (none is dropped) and leave once
    // the sender moves again, the last of each parameter among them.
    StallingRig rig;
    SimulatedTetra tetra (rig.platform.midi, rig.platform.clock);
    auto& p = *rig.processor;
    auto& link = p.midiState;
    rig.prepare();

    const HeldSenderAutomation automation { link };

    // On every way out of the test, a failed assertion's too, the device lets the sender go (the
    // port holder's destructor waits for the sender thread), then the audio thread ends its job.
    AudioThread audio;
    const juce::ScopeGuard letGoOnEveryPath { [&rig] { rig.devices.letGo(); } };

    // One round on the audio thread: its changes set (each read first, as a host does), then the
    // callback. Returns false when the callback did not return.
    const auto playRound = [&] (int round, bool automate)
    {
        return audio.run ([&, round, automate]
        {
            if (automate)
                automation.setRound (p, round);

            rig.playBlock();
        });
    };

    ASSERT_TRUE (playRound (0, true));   // the host's first block, with the sender free
    link.ports->handOverQueued();
    ASSERT_TRUE (tetra.waitUntilIdle());
    rig.platform.midi.clearSent ("Tetra");

    // The sender thread takes the next round's first record and the device keeps it there; then
    // hundreds of rounds more. The queue (256 KB, about 860 bytes a round) fills within about 300
    // of them and refuses from then on.
    constexpr int firstHeld = 1, lastHeld = 700;
    rig.devices.stallNextSend();
    ASSERT_TRUE (playRound (firstHeld, true));
    ASSERT_TRUE (rig.devices.waitUntilStalled()) << "the sender thread never reached the device";

    for (int round = firstHeld + 1; round <= lastHeld; ++round)
        ASSERT_TRUE (playRound (round, true)) << "the callback of round " << round << " did not return";

    // The edit buffer holds every newest value, though its NRPN waits.
    for (int i = 0; i < automatedParameters; ++i)
        EXPECT_EQ (editByte (p, i), automation.layerValue (lastHeld, i)) << i;

    rig.devices.letGo();
    link.ports->handOverQueued();
    ASSERT_TRUE (tetra.waitUntilIdle());
    const auto held = traffic::takeSent (rig.platform.midi);

    // Fewer rounds' values left than were played: the queue refused the others' NRPN. Every NRPN
    // that left came whole, and nothing was dropped.
    ASSERT_GE (link.maxValues[0], 1);
    const int firstParameterSent = nrpnCount (held, link.parameterIndexToNrpn (0));
    EXPECT_GT (firstParameterSent, 0);
    EXPECT_LT (firstParameterSent, lastHeld - firstHeld + 1);
    EXPECT_EQ (firstPartedNrpn (held), -1);
    EXPECT_EQ (link.ports->getDroppedRecords(), 0u);

    // The next round, with no new values, sends what waited: the last value of each parameter
    // reaches the Tetra.
    ASSERT_TRUE (playRound (lastHeld + 1, false));
    link.ports->handOverQueued();
    ASSERT_TRUE (tetra.waitUntilIdle());
    auto sent = held;
    const auto after = traffic::takeSent (rig.platform.midi);
    sent.insert (sent.end(), after.begin(), after.end());

    EXPECT_EQ (firstPartedNrpn (sent), -1);
    EXPECT_EQ (link.ports->getDroppedRecords(), 0u);

    automation.expectLastValuesOf (lastHeld, tetra, sent);
}

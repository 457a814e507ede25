// The audio callback and the host's parameter calls on a thread of their own, as a host runs them:
// nothing there allocates or waits for another thread, and what it leaves for later arrives.
#include "ProcessorClockTestSupport.h"
#include "PortNotesTestSupport.h"
#include "StallingTestSupport.h"
#include "model/NameCoding.h"
#include "widgets/LCD_Comp.h"

#include <gtest/gtest.h>

#include <map>

using namespace proctest;
using namespace kervex;


namespace
{
/** A processor that a host plays on an audio thread of its own: 64-sample blocks at 48 kHz, no
    latency. */
struct PlayedRig : Rig
{
    PlayedRig()
    {
        processor->prepareToPlay (48000.0, 64);
        link().delayMode = 250;
    }

    /** One empty block, as the host's audio callback runs it (on the calling thread). */
    void playBlock()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        midi.clear();
        processor->processBlock (buffer, midi);
    }

    AudioThread audio;
    juce::MidiBuffer midi;
};

/** A listener of the link that notes on which thread it is told. */
struct ThreadNotingListener final : MidiCntrStateListener
{
    void midiCntrStateChanged (MidiCntrState&) override
    {
        if (std::this_thread::get_id() == audioThread.load())
            ++toldOnAudioThread;
        else
            ++toldElsewhere;
    }

    std::atomic<std::thread::id> audioThread {};
    std::atomic<int> toldOnAudioThread { 0 }, toldElsewhere { 0 };
};
} // namespace

TEST (ProcessorAudioThread, AllocatesNothingWithNotesClockForwardingAutomationAndAProgramChange)
{
    if (! allocations::countingAvailable)
        GTEST_SKIP() << "the sanitizers' runtime owns the allocation functions";

    Rig rig (true);
    auto& link = rig.link();
    link.clockEnabled = true;
    link.hostToPortThru = true;
    link.portToHostThru = true;
    Transport transport (rig);
    transport.head.playing = true;
    auto& p = *rig.processor;

    AudioThread audio;
    juce::MidiBuffer midi;
    midi.ensureSize (8192);   // a host's MIDI buffer has room for what a plug-in puts out
    int rounds = 0;

    // Warm-up and counted rounds alike: automation, a note forwarded, clock running, the input
    // port's notes merged, and every 8th block a host program change (loaded by the message
    // thread, which this test thread is, between blocks).
    const auto allocations = allocationsOfRounds (rig, audio, 64, 256, [&] (int round)
    {
        if (round % 8 == 0)
            legacyHost::set (p, kervex::link::hostProgramIndex, (float) (round / 8 % 16) / 127.0f);

        legacyHost::set (p, kervex::link::hostModWheelIndex, (float) (round % 2));
        playAutomatedBlock (p, midi, round);
        transport.head.ppq += 0.1;
        rounds = round + 1;
    });

    EXPECT_EQ (allocations, 0);

    // It did what it was meant to: the Tetra received clock, the forwarded notes and NRPN.
    const auto sent = rig.takeSent();
    const auto has = [&sent] (const traffic::Bytes& b) { return std::find (sent.begin(), sent.end(), b) != sent.end(); };
    EXPECT_TRUE (has (tick));
    EXPECT_TRUE (has (traffic::bytesOf (juce::MidiMessage::noteOn (1, 60 + (rounds - 1) % 12, (juce::uint8) 90))));
    EXPECT_TRUE (has (traffic::cc (1, 99, 0)));
}

TEST (ProcessorAudioThread, APoolOfHostThreadsAllocatesNothingFromTheFirstBlock)
{
    Rig rig (true);
    auto& link = rig.link();
    link.clockEnabled = true;
    link.hostToPortThru = true;
    link.portToHostThru = true;
    Transport transport (rig);
    transport.head.playing = true;
    auto& p = *rig.processor;
    p.prepareToPlay (48000.0, 64);

    // 64 automated layer values, the mod wheel, pitch bend, and every 8th block a program. The
    // play head stands where the blocks with samples so far put it (64 samples are 1/375 quarter
    // at 120 bpm and 48 kHz; a flush, every 7th round, has none), so the clock ticks every 1000
    // samples of song time.
    int samplesPlayed = 0;
    const auto allocated = poolHostAllocations (rig, 400, 7, [&] (int round, auto& set)
    {
        for (int i = 0; i < automatedParameters; ++i)
            set (i, (float) ((round + i) % 2));

        set (kervex::link::hostModWheelIndex, (float) (round % 2));
        set (kervex::link::hostPitchBendIndex, (float) (round % 3) / 2.0f);

        if (round % 8 == 0)
            set (kervex::link::hostProgramIndex, (float) (round / 8 % 16) / 127.0f);

        transport.head.ppq = samplesPlayed / 24000.0;
        samplesPlayed += round % 7 == 6 ? 0 : 64;
    });

    ASSERT_GE (allocated, 0) << "a block did not complete";

    // Under the sanitizers their runtime owns the allocation functions: nothing is counted there.
    if (allocations::countingAvailable)
    {
        EXPECT_EQ (allocated, 0);
    }

    // It did what it was meant to: the Tetra received forwarded notes, NRPN, the mod wheel and
    // clock ticks, nothing was dropped, and the last block's values are the edit buffer's.
    rig.processor->releaseResources();
    const auto sent = rig.takeSent();
    const auto has = [&sent] (const traffic::Bytes& b) { return std::find (sent.begin(), sent.end(), b) != sent.end(); };
    EXPECT_TRUE (has (traffic::bytesOf (juce::MidiMessage::noteOn (1, 60 + 399 % 12, (juce::uint8) 90))));
    EXPECT_TRUE (has (traffic::cc (1, 99, 0)));
    EXPECT_TRUE (has (traffic::cc (1, 1, 127)));
    EXPECT_EQ (link.ports->getDroppedRecords(), 0u);
    for (int i = 0; i < automatedParameters; ++i)
        EXPECT_EQ (editByte (p, i), (399 + i) % 2 == 0 ? 0 : link.maxValues[i]) << i;

    // Ticks, and never more than one per clock of the song time played (a bypassed block sends
    // none; the clock then finds the next block's position ahead of it and goes on from there).
    const auto ticks = std::count (sent.begin(), sent.end(), tick);
    EXPECT_GT (ticks, 0);
    EXPECT_LE (ticks, samplesPlayed / 1000 + 1);
}

TEST (ProcessorAudioThread, AHostTracksSysexReachesTheTetraWholeWithoutAllocating)
{
    if (! allocations::countingAvailable)
        GTEST_SKIP() << "the sanitizers' runtime owns the allocation functions";

    Rig rig;
    rig.link().hostToPortThru = true;
    auto& p = *rig.processor;
    p.prepareToPlay (48000.0, 64);
    rig.link().delayMode = 250;   // no latency

    // Longer than any buffer reserved for a block's MIDI.
    std::vector<juce::uint8> sysex (4000, 0x11);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;

    AudioThread audio;
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    juce::AudioBuffer<float> buffer (2, 64);

    const auto allocations = allocationsOfRounds (rig, audio, 8, 32, [&] (int round)
    {
        midi.clear();
        midi.addEvent (sysex.data(), (int) sysex.size(), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + round % 12, (juce::uint8) 90), 10);
        p.processBlock (buffer, midi);
    });

    EXPECT_EQ (allocations, 0);

    rig.link().ports->handOverQueued();
    const auto sent = rig.takeSent();
    ASSERT_EQ (sent.size(), 80u) << "each block's SysEx and note";
    EXPECT_EQ (sent[78], traffic::Bytes (sysex.begin(), sysex.end()));
    EXPECT_EQ (sent[79], traffic::bytesOf (juce::MidiMessage::noteOn (1, 60 + 39 % 12, (juce::uint8) 90)));
}

TEST (ProcessorAudioThread, MoreNotesFromTheInputPortThanTheHostsBufferHoldsLeaveOverTheNextBlocksWithoutAllocating)
{
    // 700 notes arrive from the input port for one block: more than the 2,048 bytes the host's
    // buffer is sure to hold take (9 bytes a note), and more than the room JUCE's array makes
    // when asked for them (half as much again: 342 notes). They leave over the next blocks, as
    // many as 2,048 bytes take in each, all of them and in the order they came, and the host's
    // buffer never grows on the audio thread.
    Rig rig (true);
    rig.link().portToHostThru = true;
    rig.processor->prepareToPlay (48000.0, 64);
    rig.link().delayMode = 250;   // no latency

    AudioThread audio;
    const auto merged = mergePortNotes (rig, audio, 700);
    ASSERT_TRUE (merged.completed) << "a block did not return";

    expectLeftOverBlocksWithinTheHostsBuffer (merged);
}

TEST (ProcessorAudioThread, BlocksCompleteWhileOtherThreadsHoldTheLocksTheyShareAndWhatWaitedLeavesInOrder)
{
    StallingRig rig;
    auto& p = *rig.processor;
    auto& link = p.midiState;
    link.hostToPortThru = true;
    p.prepareToPlay (48000.0, 64);

    // A latency mode that takes the stored delay of the rate's class (none stored: no latency),
    // which every block reads from the latency list.
    link.delayMode = 0;
    ASSERT_EQ (link.sampleRateCode.load(), 1);

    // The audio thread goes (its last job done) before what its jobs use.
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::AudioBuffer<float> buffer (2, 64);
    AudioThread audio;
    ASSERT_TRUE (audio.run ([&] { p.processBlock (buffer, midi); }));   // the host's first block
    rig.platform.midi.waitUntilIdle();
    rig.platform.midi.clearSent ("Tetra");

    // A port thread sends an NRPN and the device keeps it inside its send: it holds the NRPN lock
    // and the port lock.
    rig.devices.stallNextSend();
    std::thread portThread ([&link] { link.sendNrpn (0, 200, 5, 0, 0.0); });

    // The port thread is let go and joined on every way out of the test, a failed assertion's too.
    const auto releasePortThread = [&]
    {
        rig.devices.letGo();
        if (portThread.joinable())
            portThread.join();
    };
    const juce::ScopeGuard releaseOnEveryPath { releasePortThread };

    ASSERT_TRUE (rig.devices.waitUntilStalled()) << "the port thread's send never reached the device";

    // The job keeps its own bounds: after a callback that did not return, it runs on after this.
    const auto runBlocks = [&] (int from, int to)
    {
        return audio.run ([&, from, to]
        {
            for (int round = from; round < to; ++round)
                playAutomatedBlock (p, midi, round);
        });
    };

    bool completed = false;
    {
        // This thread holds the lock that orders restores and program choices, the listeners'
        // lock, the one the latency panel replaces the delays under, the event queue's, and the
        // one under which states are saved and restored (outer ones first, as the processor and
        // the link nest them).
        const juce::ScopedLock orderGuard (p.selectionOrder.lock);
        const juce::ScopedLock listenerGuard (link.lock);
        const juce::ScopedLock latencyGuard (link.latencyLock);
        const juce::ScopedLock eventGuard (link.eventLock);
        const EditDataLock::ScopedLockType stateGuard (link.dataLock);
        completed = runBlocks (0, 16);
    }
    ASSERT_TRUE (completed) << "an audio callback waited for a lock another thread held";

    // With the edit buffer free, the next block takes the automation in; its NRPNs wait while the
    // port thread still sends one.
    ASSERT_TRUE (runBlocks (16, 17)) << "an audio callback waited for the NRPN lock";
    for (int i = 0; i < automatedParameters; ++i)
        EXPECT_EQ (editByte (p, i), (16 + i) % 2 == 0 ? 0 : link.maxValues[i]) << i;

    releasePortThread();

    // Then they leave with the next block, after the port thread's NRPN, and every forwarded note
    // left in the order played.
    ASSERT_TRUE (runBlocks (17, 18));
    link.ports->handOverQueued();

    const auto sent = traffic::takeSent (rig.platform.midi);
    ASSERT_GE (sent.size(), 4u);
    EXPECT_EQ (std::vector<traffic::Bytes> (sent.begin(), sent.begin() + 4), traffic::nrpn (1, 200, 5));

    std::vector<traffic::Bytes> notes, expectedNotes;
    for (auto& m : sent)
        if ((m[0] & 0xF0) == 0x90 || (m[0] & 0xF0) == 0x80)
            notes.push_back (m);

    for (int round = 0; round < 18; ++round)
    {
        expectedNotes.push_back (traffic::bytesOf (juce::MidiMessage::noteOn (1, 60 + round % 12, (juce::uint8) 90)));
        expectedNotes.push_back (traffic::bytesOf (juce::MidiMessage::noteOff (1, 60 + (round + 11) % 12)));
    }
    EXPECT_EQ (notes, expectedNotes);

    // Block 17's values replaced block 16's, which waited: each parameter's NRPN leaves once, with
    // block 17's value, the first one whole (the port thread's NRPN came between).
    const auto lastValue = [&link] (int i) { return (17 + i) % 2 == 0 ? 0 : link.maxValues[i]; };
    int firstChanged = 0;
    while (firstChanged < automatedParameters && link.maxValues[firstChanged] < 1)
        ++firstChanged;
    ASSERT_LT (firstChanged, automatedParameters);
    const auto first = traffic::nrpn (1, link.parameterIndexToNrpn (firstChanged), lastValue (firstChanged));
    EXPECT_NE (std::search (sent.begin(), sent.end(), first.begin(), first.end()), sent.end()) << firstChanged;

    for (int i = 0; i < automatedParameters; ++i)
        EXPECT_TRUE (link.maxValues[i] < 1 || lastNrpnValue (sent, link.parameterIndexToNrpn (i)) == lastValue (i)) << i;

    // The events the audio thread posted while the queue was held arrive, in order.
    std::vector<int> notesAnnounced;
    for (const auto event : link.takeStateEvents())
        if (stateEvent::typeOf (event) == (juce::uint64) StateEventType::noteOn)
            notesAnnounced.push_back (stateEvent::data1Of (event));

    std::vector<int> expectedAnnounced;
    for (int round = 0; round < 18; ++round)
        expectedAnnounced.push_back (60 + round % 12);
    EXPECT_EQ (notesAnnounced, expectedAnnounced);

    // A host thread acts on a value a host thread left with no callback to follow, as when
    // playback stops (the message thread's flush takes the same way), and the device keeps that
    // NRPN inside its send: the thread holds the lock that orders restores and program choices,
    // the one under which the values host threads left are acted on, the NRPN lock and the port
    // lock.
    const int maximum = link.maxValues[5];
    ASSERT_EQ (editByte (p, 5), 0);
    ASSERT_TRUE (audio.run ([&] { legacyHost::set (p, 5, 1.0f); }));
    HeldSend stoppingThread (rig.devices, [&p] { p.releaseResources(); });
    ASSERT_TRUE (stoppingThread.reachedDevice()) << "the stopping thread's send never reached the device";

    // The blocks complete; their values wait, and a read finds them at once.
    ASSERT_TRUE (runBlocks (18, 34)) << "an audio callback waited for a lock another thread held";
    for (int i = 0; i < automatedParameters; ++i)
    {
        EXPECT_EQ (legacyHost::value (p, i), (float) ((33 + i) % 2)) << i;
        EXPECT_EQ (editByte (p, i), i == 5 ? maximum : (17 + i) % 2 == 0 ? 0 : link.maxValues[i]) << i;
    }

    stoppingThread.letGo();

    // The next block takes them in and sends them, after the stopping thread's NRPN; the notes
    // and their announcements are in the order played.
    ASSERT_TRUE (runBlocks (34, 35));
    link.ports->handOverQueued();
    const auto sentAfterStop = traffic::takeSent (rig.platform.midi);
    ASSERT_GE (sentAfterStop.size(), 4u);
    EXPECT_EQ (std::vector<traffic::Bytes> (sentAfterStop.begin(), sentAfterStop.begin() + 4),
               traffic::nrpn (1, link.parameterIndexToNrpn (5), maximum));

    std::vector<traffic::Bytes> notesAfterStop, expectedAfterStop;
    for (auto& m : sentAfterStop)
        if ((m[0] & 0xF0) == 0x90 || (m[0] & 0xF0) == 0x80)
            notesAfterStop.push_back (m);

    std::vector<int> announcedAfterStop, expectedAnnouncedAfterStop;
    for (int round = 18; round < 35; ++round)
    {
        expectedAfterStop.push_back (traffic::bytesOf (juce::MidiMessage::noteOn (1, 60 + round % 12, (juce::uint8) 90)));
        expectedAfterStop.push_back (traffic::bytesOf (juce::MidiMessage::noteOff (1, 60 + (round + 11) % 12)));
        expectedAnnouncedAfterStop.push_back (60 + round % 12);
    }
    EXPECT_EQ (notesAfterStop, expectedAfterStop);

    for (const auto event : link.takeStateEvents())
        if (stateEvent::typeOf (event) == (juce::uint64) StateEventType::noteOn)
            announcedAfterStop.push_back (stateEvent::data1Of (event));
    EXPECT_EQ (announcedAfterStop, expectedAnnouncedAfterStop);

    for (int i = 0; i < automatedParameters; ++i)
    {
        const int last = (34 + i) % 2 == 0 ? 0 : link.maxValues[i];
        EXPECT_EQ (editByte (p, i), last) << i;
        EXPECT_EQ (lastNrpnValue (sentAfterStop, link.parameterIndexToNrpn (i)), last) << i;
    }
    EXPECT_EQ (firstPartedNrpn (sentAfterStop), -1);
}

TEST (ProcessorAudioThread, AValueSetElsewhereWhileTheAutomatedOnesNrpnWaitsIsTheOneTheTetraKeeps)
{
    // The host automates a parameter while another thread sends an NRPN, so its NRPN waits; the
    // window sets the same parameter meanwhile. Whatever order the sends take, the Tetra ends
    // with the value the edit buffer ends with: the window's, the newer.
    StallingRig rig;
    auto& p = *rig.processor;
    auto& link = p.midiState;
    rig.prepare();

    AudioThread audio;
    const auto playBlock = [&rig] { rig.playBlock(); };
    ASSERT_TRUE (audio.run (playBlock));   // the host's first block

    constexpr int index = 5;
    const int maximum = link.maxValues[index];
    ASSERT_GE (maximum, 2);
    const int automated = (editByte (p, index) + 1) % (maximum + 1);
    const int windowValue = (automated + 1) % (maximum + 1);

    rig.devices.stallNextSend();
    std::thread portThread ([&link] { link.sendNrpn (0, 200, 5, 0, 0.0); });
    std::thread window;
    const juce::ScopeGuard releaseOnEveryPath { [&]
    {
        rig.devices.letGo();
        for (auto* thread : { &portThread, &window })
            if (thread->joinable())
                thread->join();
    } };
    ASSERT_TRUE (rig.devices.waitUntilStalled()) << "the port thread's send never reached the device";

    ASSERT_TRUE (audio.run ([&]
    {
        legacyHost::set (p, index, (float) automated / (float) maximum);
        playBlock();
    }));
    ASSERT_EQ (editByte (p, index), automated);

    // The window's edit reaches the processor on the message thread (this one): stored at once,
    // its NRPN waits for the port thread too. Another thread lets the port thread go once the
    // window's value is stored.
    window = std::thread ([&]
    {
        // The limit only ends a test whose window edit never stores.
        for (int i = 0; i < 20000 && editByte (p, index) != windowValue; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        rig.devices.letGo();
    });
    legacyHost::set (p, index, (float) windowValue / (float) maximum);
    ASSERT_EQ (editByte (p, index), windowValue);

    portThread.join();
    window.join();
    ASSERT_TRUE (audio.run (playBlock));
    link.ports->handOverQueued();
    ASSERT_TRUE (rig.platform.midi.waitUntilIdle());

    EXPECT_EQ (editByte (p, index), windowValue);
    EXPECT_EQ (lastNrpnValue (traffic::takeSent (rig.platform.midi), link.parameterIndexToNrpn (index)), windowValue);
}

TEST (ProcessorAudioThread, EveryLayerAutomatedInTwoBlocksWhileAnNrpnIsSentLeavesOnceWithItsLastValue)
{
    // Combo mode, every layer parameter automated in two blocks in a row, the first while another
    // thread sends an NRPN: the edit buffer takes the first block's values and their NRPN wait;
    // the second block's values replace them. Each parameter leaves once, with its last value,
    // and is announced once.
    StallingRig rig;
    auto& p = *rig.processor;
    auto& link = p.midiState;
    rig.prepare();
    link.mode = tetraComboMode;

    AudioThread audio;
    const auto playBlock = [&rig] { rig.playBlock(); };
    ASSERT_TRUE (audio.run (playBlock));   // the host's first block
    link.ports->handOverQueued();
    ASSERT_TRUE (rig.platform.midi.waitUntilIdle());
    traffic::takeSent (rig.platform.midi);
    traffic::takeEvents (link);

    // Two values for each parameter that has three, each a change from the one before. Some
    // layers' parameters share an NRPN; the Tetra's value is checked for those that have their own.
    struct Automated { int index, maximum, first, last, nrpn; };
    std::vector<Automated> automated;
    std::map<int, int> sharing;

    for (int index = 0; index < link::numLayerHostParameters; ++index)
    {
        const int position = index % model::numParameters;
        const int maximum = link.maxValues[position];

        if (maximum < 2)
            continue;

        const int now = editByte (p, index);
        const int nrpn = link.parameterIndexToNrpn (model::voiceOffsets[index / model::numParameters] + position);
        automated.push_back ({ index, maximum, (now + 1) % (maximum + 1), (now + 2) % (maximum + 1), nrpn });
        ++sharing[nrpn];
    }
    ASSERT_GT ((int) automated.size(), link::numLayerHostParameters / 2);

    const auto setAll = [&p, &automated] (int Automated::* which)
    {
        for (const auto& a : automated)
            legacyHost::set (p, a.index, (float) (a.*which) / (float) a.maximum);
    };

    HeldSend portThread (rig.devices, [&link] { link.sendNrpn (0, 200, 5, 0, 0.0); });
    ASSERT_TRUE (portThread.reachedDevice()) << "the port thread's send never reached the device";

    ASSERT_TRUE (audio.run ([&] { setAll (&Automated::first); playBlock(); }));
    portThread.letGo();
    ASSERT_TRUE (audio.run ([&] { setAll (&Automated::last); playBlock(); }));
    link.ports->handOverQueued();
    ASSERT_TRUE (rig.platform.midi.waitUntilIdle());

    const auto sent = traffic::takeSent (rig.platform.midi);
    int checked = 0, missed = 0;

    for (const auto& a : automated)
    {
        EXPECT_EQ (editByte (p, a.index), a.last) << a.index;

        if (sharing[a.nrpn] == 1)
        {
            ++checked;
            missed += lastNrpnValue (sent, a.nrpn) != a.last ? 1 : 0;
        }
    }
    ASSERT_GT (checked, link::numLayerHostParameters / 2);
    EXPECT_EQ (missed, 0) << "of " << checked << " last values, these did not reach the Tetra";

    // Announced under its layered number, once, with its last value.
    std::map<int, int> lastAnnounced;
    int announced = 0;

    for (const auto& event : traffic::takeEvents (link))
    {
        if (event.type == StateEventType::parameterValue)
        {
            lastAnnounced[event.data1] = event.data2;
            ++announced;
        }
    }

    EXPECT_EQ (announced, (int) automated.size());

    for (const auto& a : automated)
        EXPECT_EQ (lastAnnounced[model::voiceOffsets[a.index / model::numParameters] + a.index % model::numParameters], a.last) << a.index;
}

TEST (ProcessorAudioThread, AValueWhoseNrpnWaitedLeavesAfterABlockThatFoundTheSoundDataHeld)
{
    // The host automates a parameter while another thread sends an NRPN: the edit buffer takes the
    // value and its NRPN waits. The next block finds the sound data held by another thread (a
    // state being saved), so it builds no NRPN, though its send of none goes out; the value's
    // NRPN still waits, and leaves with the block after.
    StallingRig rig;
    auto& p = *rig.processor;
    auto& link = p.midiState;
    rig.prepare();

    AudioThread audio;
    const auto playBlock = [&rig] { rig.playBlock(); };
    ASSERT_TRUE (audio.run (playBlock));   // the host's first block
    link.ports->handOverQueued();
    ASSERT_TRUE (rig.platform.midi.waitUntilIdle());
    traffic::takeSent (rig.platform.midi);

    constexpr int index = 5;
    const int maximum = link.maxValues[index];
    ASSERT_GE (maximum, 1);
    const int automated = editByte (p, index) == maximum ? 0 : maximum;

    HeldSend portThread (rig.devices, [&link] { link.sendNrpn (0, 200, 5, 0, 0.0); });
    ASSERT_TRUE (portThread.reachedDevice()) << "the port thread's send never reached the device";

    ASSERT_TRUE (audio.run ([&]
    {
        legacyHost::set (p, index, (float) automated / (float) maximum);
        playBlock();
    }));
    ASSERT_EQ (editByte (p, index), automated) << "the edit buffer takes the value while its NRPN waits";
    portThread.letGo();

    {
        const EditDataLock::ScopedLockType stateGuard (link.dataLock);
        ASSERT_TRUE (audio.run (playBlock));
    }

    ASSERT_TRUE (audio.run (playBlock));
    link.ports->handOverQueued();
    ASSERT_TRUE (rig.platform.midi.waitUntilIdle());
    EXPECT_EQ (lastNrpnValue (traffic::takeSent (rig.platform.midi), link.parameterIndexToNrpn (index)), automated);
}

TEST (ProcessorAudioThread, ARestoreForgetsTheValuesWhoseNrpnStillWaits)
{
    // The host automates a parameter while another thread sends an NRPN, so the edit buffer takes
    // the value and its NRPN waits; then the host restores a state. A restore sends nothing: the
    // restored value of that parameter never reaches the Tetra with a later block.
    StallingRig rig;
    auto& p = *rig.processor;
    auto& link = p.midiState;
    rig.prepare();

    AudioThread audio;
    const auto playBlock = [&rig] { rig.playBlock(); };
    juce::MemoryBlock state;
    p.getStateInformation (state);

    constexpr int index = 5;
    const int maximum = link.maxValues[index];
    const int automated = editByte (p, index) == maximum ? 0 : maximum;

    HeldSend portThread (rig.devices, [&link] { link.sendNrpn (0, 200, 5, 0, 0.0); });
    ASSERT_TRUE (portThread.reachedDevice()) << "the port thread's send never reached the device";

    ASSERT_TRUE (audio.run ([&]
    {
        legacyHost::set (p, index, (float) automated / (float) juce::jmax (1, maximum));
        playBlock();
    }));
    ASSERT_EQ (editByte (p, index), automated) << "the edit buffer takes the value while its NRPN waits";

    p.setStateInformation (state.getData(), (int) state.getSize());
    portThread.letGo();
    ASSERT_TRUE (audio.run (playBlock));
    link.ports->handOverQueued();
    ASSERT_TRUE (rig.platform.midi.waitUntilIdle());

    EXPECT_EQ (lastNrpnValue (traffic::takeSent (rig.platform.midi), link.parameterIndexToNrpn (index)), -1);
    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (after, state);
}

TEST (ProcessorAudioThread, ALayerValueSetThereReadsAtOnceAndLeavesWithTheNextBlock)
{
    PlayedRig rig;
    auto& p = *rig.processor;
    auto& audio = rig.audio;

    ASSERT_TRUE (audio.run ([&] { rig.playBlock(); }));   // the host's first block
    const int before = editByte (p, 5);
    const int maximum = rig.link().maxValues[5];
    const int chosen = before == maximum ? 0 : maximum;

    ASSERT_TRUE (audio.run ([&] { legacyHost::set (p, 5, (float) chosen / (float) maximum); }));

    // The host reads its value back at once; the edit buffer and the Tetra get it with the block.
    EXPECT_FLOAT_EQ (legacyHost::value (p, 5), (float) chosen / (float) maximum);
    EXPECT_EQ (editByte (p, 5), before);
    EXPECT_TRUE (rig.takeSent().empty());

    ASSERT_TRUE (audio.run ([&] { rig.playBlock(); }));
    rig.link().ports->handOverQueued();

    EXPECT_EQ (editByte (p, 5), chosen);
    EXPECT_EQ (rig.takeSent(), traffic::nrpn (1, rig.link().parameterIndexToNrpn (5), chosen));
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<traffic::Event> { { StateEventType::parameterValue, 5, chosen } }));
}

TEST (ProcessorAudioThread, AStateSavedWhileLayerValuesWaitHoldsThem)
{
    // Values the audio thread set belong to the sound before the next block takes them in: a state
    // saved meanwhile equals one saved after. The indices span every word of the waiting marks.
    PlayedRig rig;
    auto& p = *rig.processor;
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    juce::MemoryBlock before;
    p.getStateInformation (before);

    const std::vector<int> indices { 0, 5, 63, 64, 130, 200, 511, 512, 640, 799 };
    ASSERT_TRUE (rig.audio.run ([&]
    {
        for (const int index : indices)
        {
            const int maximum = rig.link().maxValues[index % model::numParameters];
            const int other = editByte (p, index) == maximum ? 0 : maximum;
            legacyHost::set (p, index, (float) other / (float) juce::jmax (1, maximum));
        }
    }));

    juce::MemoryBlock whileWaiting;
    p.getStateInformation (whileWaiting);

    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));
    juce::MemoryBlock takenIn;
    p.getStateInformation (takenIn);

    EXPECT_NE (before, takenIn);
    EXPECT_EQ (whileWaiting, takenIn);
}

TEST (ProcessorAudioThread, AutomationOnEveryThreadThatPlayedNeverWaitsForTheEditBuffer)
{
    // A host reads each parameter before it sets an automated value, on the thread that plays the
    // block; a host with a pool of audio threads plays on one, then another. While another thread
    // holds the edit buffer (a state being saved), none of this waits, and every value lands.
    PlayedRig rig;
    auto& p = *rig.processor;
    AudioThread otherAudio;
    const int maximum = rig.link().maxValues[5];

    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));
    ASSERT_TRUE (otherAudio.run ([&] { rig.playBlock(); }));
    const int before = editByte (p, 5);
    const int chosen = before == maximum ? 0 : maximum;
    const float value = (float) chosen / (float) maximum;

    bool completed = false;
    {
        const EditDataLock::ScopedLockType stateGuard (rig.link().dataLock);
        // The limit only ends a test that would otherwise wait for ever.
        completed = rig.audio.run ([&]
        {
            if (legacyHost::value (p, 5) != value)
                legacyHost::set (p, 5, value);
        }, std::chrono::seconds (20));
    }
    ASSERT_TRUE (completed) << "an automated value waited for the edit buffer";

    ASSERT_TRUE (otherAudio.run ([&] { rig.playBlock(); }));
    EXPECT_EQ (editByte (p, 5), chosen);
}

TEST (ProcessorAudioThread, TextsAreReadWithoutWaitingWhileAnotherThreadHoldsTheSoundData)
{
    // A host asks for a parameter's or a program's text on any thread, as it reads its value:
    // while another thread holds the sound data (a state compared, a bank received), the texts
    // answer at once, a layer value left waiting included, and the names read before stand.
    PlayedRig rig;
    auto& p = *rig.processor;
    const int maximum = rig.link().maxValues[5];
    ASSERT_GE (maximum, 1);
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    const int chosen = editByte (p, 5) == maximum ? 0 : maximum;
    const auto programText = legacyHost::text (p, link::hostProgramIndex);
    ASSERT_GT (programText.length(), 6) << "the slot label and the program's name";
    p.changeProgramName (7, "Held Slot");
    const auto presetNameBefore = p.getProgramName (7);
    ASSERT_EQ (presetNameBefore.trimEnd(), "Held Slot");

    juce::String layerText, programTextRead, presetName;
    bool completed = false;
    {
        const EditDataLock::ScopedLockType stateGuard (rig.link().dataLock);
        // The limit only ends a test that would otherwise wait for ever.
        completed = rig.audio.run ([&]
        {
            legacyHost::set (p, 5, (float) chosen / (float) maximum);
            layerText = legacyHost::text (p, 5);
            programTextRead = legacyHost::text (p, link::hostProgramIndex);
            presetName = p.getProgramName (7);
        }, std::chrono::seconds (20));
    }
    ASSERT_TRUE (completed) << "a text waited for the sound data";

    EXPECT_EQ (programTextRead, programText);
    EXPECT_EQ (presetName, presetNameBefore);
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));
    ASSERT_EQ (editByte (p, 5), chosen);
    EXPECT_EQ (layerText, legacyHost::text (p, 5)) << "the text of the value set, read while it waited";
}

TEST (ProcessorAudioThread, NamesReadWhileAnotherThreadHoldsTheSoundDataAreTheSlotsCurrentOnes)
{
    // A host lists the programs while another thread holds the sound data: each name answers at
    // once and is the slot's own, whether the host never read it before or read it before it
    // changed (a slot renamed, a state restored, a bank's program replaced as a bank received
    // replaces it).
    PlayedRig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    const auto readWhileHeld = [&] (const std::function<juce::String()>& read)
    {
        juce::String text;
        const EditDataLock::ScopedLockType stateGuard (link.dataLock);
        // The limit only ends a test that would otherwise wait for ever.
        EXPECT_TRUE (rig.audio.run ([&] { text = read(); }, std::chrono::seconds (20))) << "a name waited for the sound data";
        return text;
    };
    const auto programTextOf = [&] (int bank, int program)
    {
        legacyHost::set (p, link::hostBankIndex, (float) bank / link::bankScaleProgramMode);
        legacyHost::set (p, link::hostProgramIndex, (float) program / 127.0f);
        const EditDataLock::ScopedLockType guard (link.dataLock);
        return LCD_Comp::slotLabel (false, bank, program) + " " + programNameInBank (*link.programBanks[bank], program);
    };

    // Preset slots: one named and never read, one read and then renamed, one read and then
    // restored with the rest of a state.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    const auto savedName = p.getProgramName (20);
    p.changeProgramName (20, "Gone On Restore");
    ASSERT_EQ (p.getProgramName (20).trimEnd(), "Gone On Restore");
    p.setStateInformation (state.getData(), (int) state.getSize());

    p.changeProgramName (12, "Never Listed");
    (void) p.getProgramName (7);
    p.changeProgramName (7, "Renamed Since");
    EXPECT_EQ (readWhileHeld ([&] { return p.getProgramName (12); }).trimEnd(), "Never Listed");
    EXPECT_EQ (readWhileHeld ([&] { return p.getProgramName (7); }).trimEnd(), "Renamed Since");
    EXPECT_EQ (readWhileHeld ([&] { return p.getProgramName (20); }), savedName);

    // A factory program never read.
    const auto factoryText = programTextOf (2, 9);
    ASSERT_GT (factoryText.trimEnd().length(), 6) << "the slot label and the program's name";
    EXPECT_EQ (readWhileHeld ([&] { return legacyHost::text (p, link::hostProgramIndex); }), factoryText);

    // A program read, then replaced in its bank.
    (void) programTextOf (1, 4);
    (void) legacyHost::text (p, link::hostProgramIndex);
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        auto& bank = *link.programBanks[1];
        juce::Array<juce::uint8> record (bank.data.begin() + 4 * model::programRecordSize, model::programRecordSize);
        writeNameCodes (record.getRawDataPointer() + model::nameOffset, "Arrived Later");
        storeProgramInBank (bank, 4, record);
    }
    const auto replacedText = programTextOf (1, 4);
    ASSERT_TRUE (replacedText.contains ("Arrived Later"));
    EXPECT_EQ (readWhileHeld ([&] { return legacyHost::text (p, link::hostProgramIndex); }), replacedText);
}

TEST (ProcessorAudioThread, AValueAHostThreadSetsReadsBackAsSetWhileBlocksTakeItIn)
{
    // JUCE's VST3 wrapper reads a parameter before it sets it and skips a set that reads equal, so
    // a read that answers the value before the one just set loses the host's next change. A host
    // thread sets one parameter to its two ends in turn and reads each back at once, while the
    // audio thread plays blocks that take the values into the edit buffer.
    PlayedRig rig;
    auto& p = *rig.processor;
    const int maximum = rig.link().maxValues[5];
    ASSERT_GE (maximum, 1);
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    constexpr int rounds = 2000000;
    std::atomic<bool> setting { true };
    int staleReads = 0, blocks = 0;

    std::thread host ([&]
    {
        for (int round = 0; round < rounds; ++round)
        {
            const float value = (float) (round % 2);
            legacyHost::set (p, 5, value);

            if (legacyHost::value (p, 5) != value)
                ++staleReads;
        }

        setting = false;
    });
    const juce::ScopeGuard joinOnEveryPath { [&host] { if (host.joinable()) host.join(); } };

    ASSERT_TRUE (rig.audio.run ([&]
    {
        while (setting.load())
        {
            rig.playBlock();
            ++blocks;
        }
    }, std::chrono::minutes (10)));

    host.join();
    EXPECT_EQ (staleReads, 0) << "over " << rounds << " values set, " << blocks << " blocks played";
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));
    EXPECT_EQ (editByte (p, 5), (rounds - 1) % 2 == 0 ? 0 : maximum);
}

namespace
{
/** Rounds of a host thread setting one layer value while the message thread does `forgetting`,
    which forgets the values left waiting (a restore, the message thread's own set of the same
    parameter). The host thread leaves its value waiting first; then, as JUCE's VST3 wrapper does
    before each set, it reads the parameter and sets its value again the moment it reads another:
    that is, just after the forgetting emptied its slot. After each round a block plays and the
    parameter must read back what the edit buffer then holds: the value landed, or it is gone.
    Returns the rounds after which it read back a value no block stored. */
int roundsWhoseValueNoBlockStores (PlayedRig& rig, int index, int baseValue, int hostValue, int rounds,
                                   const std::function<void()>& forgetting)
{
    auto& p = *rig.processor;
    const auto maximum = (float) rig.link().maxValues[index];
    std::atomic<int> go { -1 }, armed { -1 }, forgotten { -1 }, stopped { -1 };
    std::atomic<bool> quitting { false };

    std::thread host ([&]
    {
        for (int round = 0; round < rounds; ++round)
        {
            while (go.load() != round)
            {
                if (quitting.load())
                    return;

                std::this_thread::yield();
            }

            legacyHost::set (p, index, (float) hostValue / maximum);
            armed.store (round);

            while (forgotten.load() != round)
                if (legacyHost::value (p, index) != (float) hostValue / maximum)
                    legacyHost::set (p, index, (float) hostValue / maximum);

            stopped.store (round);
        }
    });
    const juce::ScopeGuard joinOnEveryPath { [&] { quitting = true; host.join(); } };

    int stranded = 0;

    for (int round = 0; round < rounds; ++round)
    {
        // The host thread reads another value than its own only where the edit buffer holds one.
        if (editByte (p, index) != baseValue)
            legacyHost::set (p, index, (float) baseValue / maximum);

        go.store (round);

        while (armed.load() != round)
            std::this_thread::yield();

        forgetting();
        forgotten.store (round);

        while (stopped.load() != round)
            std::this_thread::yield();

        if (! rig.audio.run ([&rig] { rig.playBlock(); }))
            return -1;

        if (legacyHost::value (p, index) != (float) editByte (p, index) / maximum)
            ++stranded;
    }

    return stranded;
}

/** A layer parameter with three values at least. */
int parameterWithThreeValues (MidiCntrState& link)
{
    int index = 0;
    while (index < model::numParameters && link.maxValues[index] < 2)
        ++index;
    return index;
}

// A restore is slow beside a set. The sanitizer passes look for what the threads touch, which a
// few rounds show; their spinning threads would only slow the other tests sharing the cores.
#if KERVEX_SANITIZED_ALLOCATIONS
constexpr int restoreRounds = 200, setRounds = 2000;
#else
constexpr int restoreRounds = 5000, setRounds = 30000;
#endif
} // namespace

TEST (ProcessorAudioThread, AValueAHostThreadSetsAsAStateIsRestoredLandsWithTheNextBlockOrIsGone)
{
    PlayedRig rig;
    auto& p = *rig.processor;
    const int index = parameterWithThreeValues (rig.link());
    ASSERT_LT (index, model::numParameters);
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    const int restored = editByte (p, index);
    const int hostValue = (restored + 1) % (rig.link().maxValues[index] + 1);
    juce::MemoryBlock state;
    p.getStateInformation (state);

    const int stranded = roundsWhoseValueNoBlockStores (rig, index, restored, hostValue, restoreRounds, [&]
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
    });
    EXPECT_EQ (stranded, 0) << "of " << restoreRounds << " restores";
}

TEST (ProcessorAudioThread, AValueAHostThreadSetsAsTheMessageThreadSetsTheSameParameterLandsWithTheNextBlockOrIsGone)
{
    PlayedRig rig;
    auto& p = *rig.processor;
    const int index = parameterWithThreeValues (rig.link());
    ASSERT_LT (index, model::numParameters);
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    const int cycle = rig.link().maxValues[index] + 1;
    const int baseValue = editByte (p, index);
    const int hostValue = (baseValue + 1) % cycle;
    const int windowValue = (baseValue + 2) % cycle;

    const int stranded = roundsWhoseValueNoBlockStores (rig, index, baseValue, hostValue, setRounds, [&]
    {
        legacyHost::set (p, index, (float) windowValue / (float) (cycle - 1));
    });
    EXPECT_EQ (stranded, 0) << "of " << setRounds << " sets";
}

TEST (ProcessorAudioThread, AStateSavedWhileBlocksTakeInTheValuesAHostThreadSetsHoldsTheLastOneSet)
{
    // A host thread sets one parameter to value after value while the audio thread plays blocks
    // that take them into the edit buffer, and the message thread saves the state: each state
    // holds the value last set before the save began, or one set during it, never an older one.
    PlayedRig rig;
    auto& p = *rig.processor;
    int index = 0;
    while (index < model::numParameters && rig.link().maxValues[index] < 100)
        ++index;
    ASSERT_LT (index, model::numParameters);
    const int cycle = rig.link().maxValues[index] + 1;
    ASSERT_TRUE (rig.audio.run ([&] { rig.playBlock(); }));

    std::atomic<int> lastSet { -1 };
    std::atomic<bool> setting { true };
    // A save copies the whole state, which the sanitizers' checked copies make slow; their pass
    // looks for what the threads touch, which fewer saves show.
   #if KERVEX_SANITIZED_ALLOCATIONS
    constexpr int saves = 1000;
   #else
    constexpr int saves = 20000;
   #endif
    int olderValues = 0;

    std::thread host ([&]
    {
        for (int n = 0; setting.load(); ++n)
        {
            legacyHost::set (p, index, (float) (n % cycle) / (float) (cycle - 1));
            lastSet.store (n, std::memory_order_release);
        }
    });
    std::thread blocks ([&]
    {
        rig.audio.run ([&]
        {
            while (setting.load())
                rig.playBlock();
        }, std::chrono::minutes (10));
    });
    const juce::ScopeGuard joinOnEveryPath { [&]
    {
        setting = false;
        for (auto* thread : { &host, &blocks })
            if (thread->joinable())
                thread->join();
    } };

    const auto offset = (size_t) (chunk::bankSize + chunk::editTrailerEditBufferOffset + index);
    juce::MemoryBlock state;

    for (int save = 0; save < saves; ++save)
    {
        const int before = lastSet.load (std::memory_order_acquire);
        state.reset();
        p.getStateInformation (state);
        const int after = lastSet.load (std::memory_order_acquire);

        // The value set as `before` or any set after it, up to one under way as the save ended.
        const int saved = (juce::uint8) state[offset];
        const int since = (saved - (before < 0 ? 0 : before % cycle) + cycle) % cycle;

        if (before >= 0 && after + 1 - before < cycle && since > after + 1 - before)
            ++olderValues;
    }

    EXPECT_EQ (olderValues, 0) << "of " << saves << " states saved";
}

TEST (ProcessorAudioThread, WhatTheAudioThreadLeftBeforeARestoreNeverLandsAfterIt)
{
    PlayedRig rig;
    auto& p = *rig.processor;
    auto& audio = rig.audio;

    juce::MemoryBlock state;
    p.getStateInformation (state);
    const int restoredByte = editByte (p, 5);
    const int maximum = rig.link().maxValues[5];
    const int other = restoredByte == maximum ? 0 : maximum;

    // The audio thread sets a layer value and chooses a program; then the host restores a state
    // on its own thread, with no message loop between.
    ASSERT_TRUE (audio.run ([&]
    {
        rig.playBlock();
        legacyHost::set (p, 5, (float) other / (float) maximum);
        legacyHost::set (p, kervex::link::hostProgramIndex, 9.0f / 127.0f);
    }));
    rig.link().valueQueue->postValue (7, 1.0f);   // a value the link queued for the host meanwhile
    p.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_FLOAT_EQ (legacyHost::value (p, 5), (float) restoredByte / (float) maximum);

    ASSERT_TRUE (audio.run ([&] { rig.playBlock(); }));
    HostRecorder host;
    p.addListener (&host);
    deliverPostedMessages();
    rig.drainQueues();
    p.removeListener (&host);

    EXPECT_EQ (editByte (p, 5), restoredByte);
    EXPECT_TRUE (host.calls.empty());
    EXPECT_TRUE (rig.takeSent().empty());

    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (after, state);
}

TEST (ProcessorAudioThread, AProgramChoiceBeingLoadedWhenAStateIsRestoredNeverLandsAfterIt)
{
    // The message thread has checked a program choice against the restores and is about to load
    // it when a host thread restores a state: the restore waits for the load, so the restored
    // sound is the one that stays.
    PlayedRig rig;
    auto& p = *rig.processor;
    rig.link().editorOpened = true;   // once a window opened, a chosen program loads into the edit buffer
    juce::MemoryBlock state;
    p.getStateInformation (state);

    ASSERT_TRUE (rig.audio.run ([&]
    {
        legacyHost::set (p, kervex::link::hostProgramIndex, 9.0f / 127.0f);
        rig.playBlock();
    }));

    std::mutex mutex;
    std::condition_variable changed;
    bool restoreWaiting = false, restored = false;
    std::thread host;
    p.selectionOrder.restoreWaits = [&]
    {
        const std::lock_guard<std::mutex> guard (mutex);
        restoreWaiting = true;
        changed.notify_all();
    };
    p.selectionOrder.choiceChecked = [&]
    {
        host = std::thread ([&]
        {
            p.setStateInformation (state.getData(), (int) state.getSize());
            const std::lock_guard<std::mutex> guard (mutex);
            restored = true;
            changed.notify_all();
        });

        // The restore either waits for this load or, unordered, ends before it. The limit only
        // ends a test whose restore does neither.
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait_for (lock, std::chrono::seconds (60), [&] { return restoreWaiting || restored; });
    };

    p.loadDeferredSelections();
    host.join();
    p.selectionOrder.choiceChecked = nullptr;
    p.selectionOrder.restoreWaits = nullptr;

    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (after, state);
}

TEST (ProcessorAudioThread, ListenersAreToldOfItsPostsOnTheMessageThreadAlongsideAProgramChosenThere)
{
    // A window's listener posts a message when told, which allocates: the audio thread never
    // tells it. The sender thread has the message thread tell it, and load a program chosen in
    // the same block: neither waiting update takes the other's place.
    PlayedRig rig;
    auto& p = *rig.processor;
    rig.link().editorOpened = true;
    ThreadNotingListener listener;
    rig.link().addListener (&listener);
    ASSERT_TRUE (rig.audio.run ([&]
    {
        rig.playBlock();   // the host's first block
        listener.audioThread = std::this_thread::get_id();
    }));

    ASSERT_TRUE (rig.audio.run ([&]
    {
        legacyHost::set (p, kervex::link::hostProgramIndex, 9.0f / 127.0f);
        playAutomatedBlock (p, rig.midi, 1);
    }));
    EXPECT_EQ (listener.toldOnAudioThread.load(), 0);

    // The limit only ends a test whose updates never come.
    const auto limit = juce::Time::getMillisecondCounter() + 20000;
    while ((listener.toldElsewhere == 0 || rig.link().layerProgram[0] != 9) && juce::Time::getMillisecondCounter() < limit)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    EXPECT_GT (listener.toldElsewhere.load(), 0);
    EXPECT_EQ (rig.link().layerProgram[0], 9);
    EXPECT_EQ (listener.toldOnAudioThread.load(), 0);
    rig.link().removeListener (&listener);
}

TEST (ProcessorAudioThread, AProgramChosenThereIsLoadedByTheMessageThread)
{
    PlayedRig rig;
    auto& p = *rig.processor;
    rig.link().editorOpened = true;   // once a window opened, a chosen program loads into the edit buffer
    rig.takeSent();
    rig.link().takeStateEvents();

    ASSERT_TRUE (rig.audio.run ([&]
    {
        rig.playBlock();
        legacyHost::set (p, kervex::link::hostProgramIndex, 9.0f / 127.0f);
        rig.playBlock();   // the block the host set it for
    }));

    // Nothing was loaded on the audio thread: the bank and the edit buffer wait for the message
    // thread, which loads program 9 of the layer's bank and tells the Tetra.
    EXPECT_EQ (rig.link().layerProgram[0], 0);
    p.loadDeferredSelections();

    EXPECT_EQ (rig.link().layerProgram[0], 9);
    {
        const EditDataLock::ScopedLockType guard (rig.link().dataLock);
        const auto& bank = rig.link().programBanks[0]->data;
        for (int i = 0; i < 184; ++i)
            EXPECT_EQ (rig.link().presetBank.editBuffer[i], bank[9 * model::programRecordSize + i]) << i;
    }
    const auto sent = rig.takeSent();
    EXPECT_NE (std::find (sent.begin(), sent.end(), traffic::Bytes { 0xC0, 9 }), sent.end());
}

TEST (ProcessorAudioThread, WhatAHostThreadSetsWhileNoCallbackRunsLeavesThroughTheMessageThread)
{
    // Hosts call everything on a thread of theirs after playing on it (a validator, an offline
    // render), or flush parameters with no block: what the last block left is taken in when
    // playback stops, and a value set with no callback to follow reads back at once and reaches
    // the edit buffer and the Tetra through the message thread.
    PlayedRig rig;
    auto& p = *rig.processor;
    auto& host = rig.audio;
    const int maximum = rig.link().maxValues[5];

    ASSERT_TRUE (host.run ([&]
    {
        rig.playBlock();
        legacyHost::set (p, 5, 1.0f);   // left for the next block
        p.releaseResources();            // which does not come: playback stops
    }));

    EXPECT_EQ (editByte (p, 5), maximum);
    EXPECT_EQ (rig.takeSent(), traffic::nrpn (1, rig.link().parameterIndexToNrpn (5), maximum));

    ASSERT_TRUE (host.run ([&] { legacyHost::set (p, 5, 0.0f); }));
    EXPECT_FLOAT_EQ (legacyHost::value (p, 5), 0.0f);
    EXPECT_EQ (editByte (p, 5), maximum) << "a host thread never waits for the edit buffer";

    // The limit only ends a test whose flush never comes.
    for (int i = 0; i < 20000 && editByte (p, 5) != 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    EXPECT_EQ (editByte (p, 5), 0);
    // As the continuation of the NRPN the Tetra has: only the value's low byte.
    EXPECT_EQ (rig.takeSent(), (std::vector<traffic::Bytes> { traffic::cc (1, 38, 0) }));
}

TEST (ProcessorAudioThread, AProgramOrBankAHostChoosesOffTheMessageThreadReadsAtOnceAndNeverLandsAfterARestore)
{
    // A host thread's choice of a program or a bank through its host parameter reads back at once;
    // the next block hands it to the message thread, which loads it. A state the host restores
    // before the message thread has loaded it holds, on the host's thread or the message thread,
    // whether the restore comes before that block (the choice still waits for the block) or after
    // it (the choice waits for the message thread).
    struct Choice
    {
        const char* what;
        int index;
        float value;
        int chosen;
        std::function<int (MidiCntrState&)> layerEntry;   ///< what the choice sets, of layer A
    };

    struct Restore
    {
        const char* what;
        bool afterTheBlock, onTheMessageThread;
    };

    const Choice choices[] {
        { "a program", kervex::link::hostProgramIndex, 9.0f / 127.0f, 9, [] (MidiCntrState& link) { return link.layerProgram[0]; } },
        { "a bank", kervex::link::hostBankIndex, 2.0f / kervex::link::bankScaleProgramMode, 2, [] (MidiCntrState& link) { return link.layerBank[0]; } },
    };

    const Restore restores[] {
        { "restored on the host's thread before the block", false, false },
        { "restored on the host's thread after the block", true, false },
        { "restored on the message thread before the block", false, true },
        { "restored on the message thread after the block", true, true },
    };

    for (const auto& choice : choices)
        for (const auto& restore : restores)
        {
            SCOPED_TRACE (juce::String (choice.what) + ", " + restore.what);
            Rig rig;
            auto& p = *rig.processor;
            rig.link().editorOpened = true;   // once a window opened, a chosen program loads into the edit buffer
            p.prepareToPlay (48000.0, 64);
            const auto state = stateOf (p);
            ASSERT_NE (choice.layerEntry (rig.link()), choice.chosen);
            rig.takeSent();

            AudioThread host;
            juce::MidiBuffer midi;
            const auto playBlock = [&] { runBlock (p, midi, 64); };
            const auto restoreState = [&] { p.setStateInformation (state.getData(), (int) state.getSize()); };

            ASSERT_TRUE (host.run ([&]
            {
                legacyHost::set (p, choice.index, choice.value);

                if (restore.afterTheBlock)
                    playBlock();
            }));
            EXPECT_FLOAT_EQ (legacyHost::value (p, choice.index), choice.value);

            if (restore.onTheMessageThread)
                restoreState();
            else
                ASSERT_TRUE (host.run (restoreState));

            ASSERT_TRUE (host.run (playBlock));
            deliverPostedMessages();
            p.loadDeferredSelections();
            rig.drainQueues();

            EXPECT_EQ (choice.layerEntry (rig.link()), 0);
            EXPECT_EQ (stateOf (p), state);
            EXPECT_TRUE (rig.takeSent().empty());

            // With no restore between, the choice is loaded.
            ASSERT_TRUE (host.run ([&]
            {
                legacyHost::set (p, choice.index, choice.value);
                playBlock();
            }));
            p.loadDeferredSelections();
            EXPECT_EQ (choice.layerEntry (rig.link()), choice.chosen);
            EXPECT_NE (stateOf (p), state);
        }
}

// The audio callback while the port holder's sender thread stays inside the device's send, as a
// sender that gets no core for a long time: the send queue fills and refuses, yet every callback
// returns; once the sender moves again, what left is in order, what was refused is counted, and
// the last value of every automated parameter reaches the Tetra.
#include "ProcessorClockTestSupport.h"
#include "StallingTestSupport.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

using namespace proctest;

namespace
{
/** The notes (on and off) among what was sent, in order. */
std::vector<traffic::Bytes> notesAmong (const std::vector<traffic::Bytes>& sent)
{
    std::vector<traffic::Bytes> notes;
    for (const auto& m : sent)
        if ((m[0] & 0xF0) == 0x90 || (m[0] & 0xF0) == 0x80)
            notes.push_back (m);
    return notes;
}

/** `part` keeps the order `whole` has: each of its messages is found in `whole` after the one
    before it. */
bool isInOrderWithin (const std::vector<traffic::Bytes>& part, const std::vector<traffic::Bytes>& whole)
{
    auto next = whole.begin();
    for (const auto& m : part)
    {
        next = std::find (next, whole.end(), m);
        if (next == whole.end())
            return false;
        ++next;
    }
    return true;
}
} // namespace

TEST (ProcessorHeldSender, CallbacksReturnWhileTheQueueOverflowsAndWhatLeavesAfterIsInOrderWithEveryLastValue)
{
    FakePlayHead head;
    head.playing = true;
    CapturedLog log;   // outlives the rig, whose sender thread writes to it
    StallingRig rig;
    SimulatedTetra tetra (rig.platform.midi, rig.platform.clock);
    auto& p = *rig.processor;
    auto& link = p.midiState;
    link.hostToPortThru = true;
    link.clockEnabled = true;   // playback starts with the clock on
    p.setPlayHead (&head);
    rig.prepare();

    juce::MidiBuffer midi;
    midi.ensureSize (kervex::host::hostMidiBufferBytes);
    juce::AudioBuffer<float> buffer (2, 64);
    int blocksPlayed = 0;
    std::vector<traffic::Bytes> notesPlayed;

    const HeldSenderAutomation automation { link };

    // On every way out of the test, a failed assertion's too, the device lets the sender go (the
    // port holder's destructor waits for the sender thread), then the audio thread ends its job
    // before what the job uses goes.
    AudioThread audio;
    const juce::ScopeGuard letGoOnEveryPath { [&rig] { rig.devices.letGo(); } };

    // One round as a host plays it, on the audio thread: the round's changes set (each read first,
    // as JUCE's VST3 wrapper does), the play head where the blocks so far put it (120 bpm at
    // 48 kHz: 64 samples are 1/375 quarter), and a note on and its note off from the track, whose
    // note and velocity name the round. Returns false when the callback did not return.
    const auto playRound = [&] (int round, bool automate)
    {
        const auto on = juce::MidiMessage::noteOn (1, round % 128, (juce::uint8) (1 + round / 128));
        const auto off = juce::MidiMessage::noteOff (1, round % 128, (juce::uint8) (1 + round / 128));
        notesPlayed.push_back (traffic::bytesOf (on));
        notesPlayed.push_back (traffic::bytesOf (off));

        return audio.run ([&, round, automate, on, off]
        {
            if (automate)
                automation.setRound (p, round);

            head.ppq = blocksPlayed * 64 / 24000.0;
            midi.clear();
            midi.addEvent (on, round % 64);
            midi.addEvent (off, 63);
            buffer.clear();
            p.processBlock (buffer, midi);
            ++blocksPlayed;
        });
    };

    // Two rounds start the clock (the first block has no position yet, the second sends the song
    // position) and reach the Tetra with the sender free.
    ASSERT_TRUE (playRound (0, true));
    ASSERT_TRUE (playRound (1, true));
    link.ports->handOverQueued();
    ASSERT_TRUE (tetra.waitUntilIdle());
    rig.platform.midi.clearSent ("Tetra");
    notesPlayed.clear();

    // The sender thread takes the next round's first record and the device keeps it there; then
    // hundreds of rounds more. The queue (256 KB, about 900 bytes a round) fills within about 300
    // of them and refuses from then on.
    constexpr int firstHeld = 2, lastHeld = 700;
    rig.devices.stallNextSend();
    ASSERT_TRUE (playRound (firstHeld, true));
    ASSERT_TRUE (rig.devices.waitUntilStalled()) << "the sender thread never reached the device";

    for (int round = firstHeld + 1; round <= lastHeld; ++round)
        ASSERT_TRUE (playRound (round, true)) << "the callback of round " << round << " did not return";

    const auto dropped = link.ports->getDroppedRecords();
    ASSERT_GT (dropped, 0u) << "the send queue never refused a record";

    // The edit buffer holds every newest value, though its NRPN waits.
    for (int i = 0; i < automatedParameters; ++i)
        EXPECT_EQ (editByte (p, i), automation.layerValue (lastHeld, i)) << i;

    // The sender is let go; this thread hands over whatever it has not.
    rig.devices.letGo();
    link.ports->handOverQueued();
    ASSERT_TRUE (tetra.waitUntilIdle());
    const auto held = traffic::takeSent (rig.platform.midi);

    // The notes that left are in the order played, the first round's among them; every NRPN came
    // whole; the clock ran on with the transport (nothing but ticks).
    const auto heldNotes = notesAmong (held);
    ASSERT_FALSE (heldNotes.empty());
    EXPECT_EQ (heldNotes.front(), notesPlayed.front());
    EXPECT_TRUE (isInOrderWithin (heldNotes, notesPlayed));
    EXPECT_EQ (firstPartedNrpn (held), -1);

    // Fewer rounds' values left than were played: the queue refused the others' NRPN, which wait.
    ASSERT_GE (link.maxValues[0], 1);
    EXPECT_LT (nrpnCount (held, link.parameterIndexToNrpn (0)), lastHeld - firstHeld + 1);

    int ticksLeft = 0;
    for (const auto& m : held)
    {
        EXPECT_FALSE (m[0] == 0xF2 || m[0] == 0xFA || m[0] == 0xFB || m[0] == 0xFC) << "the transport jumped";
        ticksLeft += m[0] == 0xF8 ? 1 : 0;
    }

    // What is missing is what was counted: each block runs the clock against the position the
    // previous block reported, so the held rounds' blocks cover the song's samples from
    // 64 × (firstHeld - 1) to 64 × lastHeld, with a tick every 1000 samples (120 bpm at 48 kHz).
    // Parameter values and the other host values are not dropped: they wait.
    int ticksMade = 0;
    for (int sample = 64 * (firstHeld - 1); sample < 64 * lastHeld; ++sample)
        ticksMade += sample % 1000 == 0 ? 1 : 0;

    ASSERT_LE (ticksLeft, ticksMade);
    const auto notesMissing = notesPlayed.size() - heldNotes.size();
    EXPECT_EQ (dropped, (juce::uint64) notesMissing + (juce::uint64) (ticksMade - ticksLeft))
        << notesMissing << " notes and " << ticksMade - ticksLeft << " ticks are missing";

    // The next round, with no new values, sends what waited: the last value of each parameter
    // reaches the Tetra, and nothing more is dropped.
    ASSERT_TRUE (playRound (lastHeld + 1, false));
    link.ports->handOverQueued();
    ASSERT_TRUE (tetra.waitUntilIdle());
    auto sent = held;
    const auto after = traffic::takeSent (rig.platform.midi);
    sent.insert (sent.end(), after.begin(), after.end());

    EXPECT_EQ (link.ports->getDroppedRecords(), dropped);
    EXPECT_EQ (firstPartedNrpn (sent), -1);
    EXPECT_TRUE (isInOrderWithin (notesAmong (sent), notesPlayed));
    EXPECT_EQ (notesAmong (after), std::vector<traffic::Bytes> (notesPlayed.end() - 2, notesPlayed.end()));

    automation.expectLastValuesOf (lastHeld, tetra, sent);
    EXPECT_EQ (p.getHostValue (kervex::link::hostPitchBendIndex), HeldSenderAutomation::pitchBend (lastHeld));

    // The drops ended with the stall: the sender thread's next round tells JUCE's log their count,
    // in one line, and nothing more is told, closing the instance included. The limit only ends a
    // test whose line never comes.
    const juce::String dropLine = "MIDI messages to the Tetra were dropped";
    juce::StringArray lines;
    for (int i = 0; i < 20000 && lines.isEmpty(); ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        lines.addArray (log.take (dropLine));
    }
    EXPECT_EQ (lines, juce::StringArray ("Kervex: " + juce::String (dropped)
                                         + " MIDI messages to the Tetra were dropped: the output queue was full"));

    rig.processor.reset();
    EXPECT_TRUE (log.take (dropLine).isEmpty());
}

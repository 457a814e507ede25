// Forwarding of the host track's MIDI and the window events it gives: instrument build only.
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace proctest;
using traffic::Event;

// Delay mode 401 puts 32 ms at 96000 Hz on every message of the block; each message then leaves at
// the block's clock time plus that delay plus its own sample offset (96 samples per ms), so offset
// 96 leaves at 10032 + 1 = 10033 ms.
TEST (ProcessorForwarding, ThruSendsTheTracksMidiWithOneDelayForTheWholeBlock)
{
    Rig rig;
    auto& link = rig.link();
    rig.platform.clock.set (10000.0);
    rig.processor->setRateAndBufferSizeDetails (96000.0, 512);
    rig.processor->prepareToPlay (96000.0, 512);
    link.delayMode = 401;   // SMALL: 32 ms at 96000 Hz
    link.hostToPortThru = true;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 50);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 98, 1), 60);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 6, 1), 61);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 1), 62);
    midi.addEvent (juce::MidiMessage::programChange (1, 5), 70);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 96);
    runBlock (*rig.processor, midi);
    // Moves the clock 100 ms on, so all three send times (at most 10033 ms) are past before the
    // sent list is read.
    rig.platform.clock.advance (100.0);
    rig.platform.midi.waitUntilIdle();

    const auto sent = rig.platform.midi.sentTo ("Tetra");
    // Only the note on, the CC 7 and the note off reach the Tetra: CC 98, 6 and 32 at samples 60
    // to 62 and the program change at 70 are absent from what was sent.
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (traffic::bytesOf (sent[0].message), (traffic::Bytes { 0x90, 60, 100 }));
    EXPECT_EQ (traffic::bytesOf (sent[1].message), (traffic::Bytes { 0xB0, 7, 90 }));
    EXPECT_EQ (traffic::bytesOf (sent[2].message), (traffic::Bytes { 0x80, 60, 0 }));

    // The note at sample 0 leaves after the same delay as the rest, so its note off never
    // overtakes it.
    EXPECT_DOUBLE_EQ (sent[0].timeMs, 10032.0);
    // Sample 50 of 96000 Hz is 50/96 ms after the block start, on top of the same 32 ms.
    EXPECT_DOUBLE_EQ (sent[1].timeMs, 10032.0 + 50.0 / 96.0);
    EXPECT_DOUBLE_EQ (sent[2].timeMs, 10033.0);
}

TEST (ProcessorForwarding, ThruOffForwardsNothing)
{
    Rig rig;
    rig.link().hostToPortThru = false;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 10);
    runBlock (*rig.processor, midi);
    EXPECT_TRUE (rig.takeSent().empty());
}

TEST (ProcessorForwarding, TheTracksMidiShowsInTheWindow)
{
    Rig rig;
    auto& link = rig.link();
    link.hostToPortThru = false;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 61, (juce::uint8) 90), 0);
    // A note on with velocity 0 shows in the window as a note off.
    midi.addEvent (juce::MidiMessage::noteOn (3, 62, (juce::uint8) 0), 1);
    midi.addEvent (juce::MidiMessage::noteOff (3, 63), 2);
    // The bank select controllers 0 and 32 add no event; only controller 74 appears.
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 0, 1), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 32, 1), 4);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 74, 20), 5);
    // 0x2005 splits into LSB 5 and MSB 64 (0x2005 >> 7); the expected event keeps 64 and has 0
    // where the LSB would be.
    midi.addEvent (juce::MidiMessage::pitchWheel (3, 0x2000 + 5), 6);
    midi.addEvent (juce::MidiMessage::programChange (3, 9), 7);   // program mode: nothing
    runBlock (*rig.processor, midi);

    EXPECT_EQ (traffic::takeEvents (link), (std::vector<Event> { { StateEventType::noteOn, 61, 90 },
                                                                 { StateEventType::noteOff, 62, 0 },
                                                                 { StateEventType::noteOff, 63, 0 },
                                                                 { StateEventType::controller, 74, 20 },
                                                                 { StateEventType::pitchBend, 0, 64 } }));
}

TEST (ProcessorForwarding, AllNotesOffClearsEveryNoteOfTheChannel)
{
    Rig rig;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::allNotesOff (2), 0);
    runBlock (*rig.processor, midi);

    const auto events = traffic::takeEvents (rig.link());
    // 129 events: the controller 123 event first, then a note off for each of the 128 notes, in
    // note order.
    ASSERT_EQ (events.size(), 129u);
    EXPECT_EQ (events[0], (Event { StateEventType::controller, 123, 0 }));
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (events[(size_t) note + 1], (Event { StateEventType::noteOff, note, 0 }));
}

TEST (ProcessorForwarding, ProgramChangeSelectsTheComboInComboMode)
{
    Rig rig;
    auto& link = rig.link();
    // In combo mode with the editor open, a program change sets the current combo rather than
    // going to the Tetra.
    link.mode = tetraComboMode;
    link.editorOpened = true;
    link.hostToPortThru = false;

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 12), 0);
    runBlock (*rig.processor, midi);

    EXPECT_EQ (link.currentCombo, 12);
    // Nothing goes to the Tetra; the host is told bank and program.
    EXPECT_TRUE (rig.takeSent().empty());
    const auto values = traffic::takeValues (link);
    ASSERT_EQ (values.size(), 2u);
    // The second host value, index 800, carries the program as a fraction of 127: 12 becomes
    // 12/127.
    EXPECT_EQ (values[1].index, 800);
    EXPECT_FLOAT_EQ (values[1].value, 12.0f / 127.0f);
}

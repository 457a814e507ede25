// The control build's processor: no clock, no forwarding, parameters sent at once.
#include "engine/ProcessorClockTestSupport.h"

#include <gtest/gtest.h>

using namespace proctest;

TEST (ControlProcessor, SendsNoClockAndForwardsNothing)
{
    Rig rig;
    rig.link().clockEnabled = true;
    rig.link().hostToPortThru = true;
    Transport t (rig);
    t.head.playing = true;

    for (int i = 0; i < 12; ++i)
    {
        juce::AudioBuffer<float> audio (2, Transport::blockSize);
        audio.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
        rig.processor->processBlock (audio, midi);
        EXPECT_TRUE (midi.isEmpty());
        t.head.ppq += 0.05;
    }

    EXPECT_TRUE (t.takeSent().empty());
    EXPECT_TRUE (rig.link().takeStateEvents().isEmpty());
}

TEST (ControlProcessor, HostParameterGoesOutAsNrpnAtOnce)
{
    Rig rig;
    rig.platform.clock.set (2000.0);
    rig.link().delayMode = 403;
    legacyHost::set (*rig.processor, 5, 1.0f);

    rig.platform.midi.waitUntilIdle();
    const auto sent = rig.platform.midi.sentTo ("Tetra");
    ASSERT_EQ (sent.size(), 4u);
    for (auto& s : sent)
        EXPECT_DOUBLE_EQ (s.timeMs, 2000.0);
    EXPECT_EQ (rig.link().presetBank.editBuffer[5], rig.link().maxValues[5]);
}

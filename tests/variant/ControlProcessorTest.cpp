// The control build's processor: no clock, no forwarding, parameters sent at once.
#include "engine/MidiSetupShared.h"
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

TEST (ControlProcessor, HostParameterGoesOutAsNrpnAtOnceWhateverLatencyIsStored)
{
    // LARGE, and USER with the longest delay the latency panel offers: the instrument build would
    // hold the NRPN back; the control build sends it with the current time.
    for (const int mode : { LatencyMode::presetLarge, LatencyMode::user })
    {
        SCOPED_TRACE (mode);
        Rig rig;
        rig.platform.clock.set (2000.0);
        rig.processor->prepareToPlay (48000.0, 512);
        rig.link().delayMode = mode;
        {
            const juce::ScopedLock guard (rig.link().latencyLock);
            rig.link().sampleRateDelays.fill (PluginSettingsBlock::maximumDelayMs);
        }
        legacyHost::set (*rig.processor, 5, 1.0f);

        rig.platform.midi.waitUntilIdle();
        const auto sent = rig.platform.midi.sentTo ("Tetra");
        ASSERT_EQ (sent.size(), 4u);
        for (auto& s : sent)
            EXPECT_DOUBLE_EQ (s.timeMs, 2000.0);
        EXPECT_EQ (rig.link().presetBank.editBuffer[5], rig.link().maxValues[5]);
    }
}

TEST (ControlProcessor, ModWheelPostsItsControllerEventAsTheInstrumentDoes)
{
    Rig rig;
    rig.link().baseChannel = 3;

    legacyHost::set (*rig.processor, 802, 10.0f / 127.0f);
    legacyHost::set (*rig.processor, 808, 64.0f / 127.0f);

    EXPECT_EQ (rig.takeSent(), (std::vector<traffic::Bytes> { { 0xB2, 1, 10 }, { 0xB2, 7, 64 } }));
    // Only the mod wheel is shown in the window.
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<traffic::Event> { { StateEventType::controller, 1, 10 } }));
}

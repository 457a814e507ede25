// The control build's audio callback: the input port's messages merged into the host's MIDI output,
// the host's own MIDI dropped unread, audio passed through, and nothing else.
#include "engine/ProcessorClockTestSupport.h"

#include <gtest/gtest.h>

using namespace proctest;

static_assert (KERVEX_CONTROL_BUILD == 1, "these tests belong to the control build");

namespace
{
using Merged = std::vector<std::pair<int, traffic::Bytes>>;

/** A play head that counts how often it is asked. */
struct CountingPlayHead final : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        ++asked;
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (1.0);
        return info;
    }

    mutable int asked = 0;
};
} // namespace

TEST (ControlAudioCallback, PortMessagesLandWhereTheirStampsPutThem)
{
    struct Case
    {
        const char* label;
        std::vector<int> stampsMs;
        int numSamples;
        std::vector<int> positions;
    };

    const Case cases[] = {
        // Scale 64 / 4 = 16 samples a millisecond.
        { "three messages over 4 ms", { 1000, 1001, 1003 }, 64, { 0, 16, 48 } },
        { "one message", { 5000 }, 64, { 0 } },
        { "messages sharing a stamp", { 2000, 2000, 2001 }, 64, { 0, 0, 32 } },
        // More milliseconds than samples: squeezed in order; the last at 99 × 16 / 100 = 15.84,
        // rounded 16, kept at the block's last sample.
        { "more milliseconds than samples", { 1000, 1050, 1099 }, 16, { 0, 8, 15 } },
        // Scale 5 / 10 = 0.5: halves round to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
        { "ties to even", { 0, 1, 3, 5, 9 }, 5, { 0, 0, 2, 2, 4 } },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        Merged expected;

        for (size_t i = 0; i < c.stampsMs.size(); ++i)
        {
            const auto message = juce::MidiMessage::noteOn (1, 40 + (int) i, (juce::uint8) 100);
            queueFromPort (rig.link(), message, c.stampsMs[i]);
            expected.push_back ({ c.positions[i], traffic::bytesOf (message) });
        }

        EXPECT_EQ (contentsOf (runBlock (*rig.processor, {}, c.numSamples)), expected) << c.label;
        EXPECT_TRUE (rig.link().thruQueue.isEmpty()) << c.label;
    }
}

TEST (ControlAudioCallback, AnEmptyBlockKeepsPortMessagesForTheNext)
{
    Rig rig;
    queueFromPort (rig.link(), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);
    queueFromPort (rig.link(), juce::MidiMessage::noteOff (1, 60), 1001);

    // No event at a negative position: the queue waits.
    EXPECT_TRUE (runBlock (*rig.processor, {}, 0).isEmpty());
    EXPECT_EQ (rig.link().thruQueue.getNumEvents(), 2);

    EXPECT_EQ (contentsOf (runBlock (*rig.processor, {}, 64)),
               (Merged { { 0, { 0x90, 60, 100 } }, { 32, { 0x80, 60, 0 } } }));
}

TEST (ControlAudioCallback, HostMidiIsDroppedUnread)
{
    // In combo mode a host program change would select a program in the instrument build; here
    // nothing of the host's MIDI reaches the Tetra, the window or the host's MIDI output.
    Rig rig;
    auto& link = rig.link();
    link.hostToPortThru = true;
    link.mode = tetraComboMode;
    const auto programBefore = link.layerProgram[0];

    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    host.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 3);
    host.addEvent (juce::MidiMessage::allNotesOff (1), 4);
    host.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 5);
    host.addEvent (juce::MidiMessage::programChange (1, 9), 6);
    host.addEvent (juce::MidiMessage::noteOff (1, 60), 7);

    // A port message still comes through, alone.
    queueFromPort (link, juce::MidiMessage::noteOn (2, 50, (juce::uint8) 70), 3000);

    EXPECT_EQ (contentsOf (runBlock (*rig.processor, host, 64)), (Merged { { 0, { 0x91, 50, 70 } } }));
    EXPECT_TRUE (rig.takeSent().empty());
    EXPECT_TRUE (link.takeStateEvents().isEmpty());
    EXPECT_EQ (link.layerProgram[0], programBefore);
}

TEST (ControlAudioCallback, PassesStereoAudioAndAsksTheHostNothing)
{
    Rig rig;
    ASSERT_TRUE (rig.processor->enableAllBuses());
    ASSERT_EQ (rig.processor->getTotalNumInputChannels(), 2);
    CountingPlayHead head;
    rig.processor->setPlayHead (&head);
    rig.processor->setRateAndBufferSizeDetails (48000.0, 32);
    rig.processor->prepareToPlay (48000.0, 32);
    const auto rate = rig.link().sampleRate.load();
    const int blockSize = rig.link().blockSize;

    // The host changes its rate and block size without preparing again: the callback follows
    // neither (prepareToPlay does).
    rig.processor->setRateAndBufferSizeDetails (96000.0, 48);
    juce::AudioBuffer<float> audio (2, 48);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 48; ++i)
            audio.setSample (ch, i, std::sin ((float) (i + 7 * ch) * 0.3f));
    const juce::AudioBuffer<float> before (audio);

    for (int block = 0; block < 3; ++block)
    {
        juce::MidiBuffer midi;
        rig.processor->processBlock (audio, midi);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 48; ++i)
            ASSERT_EQ (audio.getSample (ch, i), before.getSample (ch, i)) << ch << ":" << i;

    EXPECT_EQ (head.asked, 0);
    EXPECT_EQ (rig.link().sampleRate.load(), rate);
    EXPECT_EQ (rig.link().blockSize, blockSize);
    rig.processor->setPlayHead (nullptr);
}

TEST (ControlAudioCallback, ClearsOutputsThatHaveNoInput)
{
    // A host that switches on the output bus alone.
    Rig rig;
    auto layout = rig.processor->getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (rig.processor->setBusesLayout (layout));
    ASSERT_EQ (rig.processor->getTotalNumInputChannels(), 0);
    ASSERT_EQ (rig.processor->getTotalNumOutputChannels(), 2);
    juce::AudioBuffer<float> audio (2, 16);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            audio.setSample (ch, i, 0.5f);

    juce::MidiBuffer midi;
    rig.processor->processBlock (audio, midi);

    EXPECT_EQ (audio.getMagnitude (0, 0, 16), 0.0f);
    EXPECT_EQ (audio.getMagnitude (1, 0, 16), 0.0f);
}

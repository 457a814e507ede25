#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace proctest;
using traffic::Event;

namespace
{
std::vector<std::pair<int, traffic::Bytes>> contentsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, traffic::Bytes>> out;
    for (const auto m : midi)
        out.push_back ({ m.samplePosition, traffic::bytesOf (m.getMessage()) });
    return out;
}

void queueFromPort (MidiCntrState& link, const juce::MidiMessage& message, int stampMs)
{
    const juce::ScopedLock guard (link.lock);
    link.thruQueue.addEvent (message, stampMs);
}
} // namespace

TEST (ProcessorMidi, PortMessagesSpreadOverTheBlock)
{
    Rig rig;
    auto& link = rig.link();
    queueFromPort (link, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);
    queueFromPort (link, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 1005);
    queueFromPort (link, juce::MidiMessage::noteOff (1, 60), 1010);

    // The host's own MIDI never comes back; the port's messages do, spread by their stamps.
    juce::MidiBuffer hostMidi;
    hostMidi.addEvent (juce::MidiMessage::noteOn (2, 30, (juce::uint8) 1), 3);
    const auto out = contentsOf (runBlock (*rig.processor, hostMidi, 512));

    EXPECT_EQ (out, (std::vector<std::pair<int, traffic::Bytes>> { { 0, { 0x90, 60, 100 } }, { 233, { 0x90, 64, 100 } },
                                                                   { 465, { 0x80, 60, 0 } } }));
    EXPECT_TRUE (link.thruQueue.isEmpty());
}

TEST (ProcessorMidi, AnEmptyBlockKeepsPortMessagesForTheNext)
{
    Rig rig;
    queueFromPort (rig.link(), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);

    EXPECT_TRUE (runBlock (*rig.processor, {}, 0).isEmpty());
    EXPECT_EQ (contentsOf (runBlock (*rig.processor, {}, 64)),
               (std::vector<std::pair<int, traffic::Bytes>> { { 0, { 0x90, 60, 100 } } }));
}

TEST (ProcessorMidi, PrepareAndReleaseEmptyThePortQueue)
{
    Rig rig;
    queueFromPort (rig.link(), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);
    rig.processor->prepareToPlay (48000.0, 256);
    EXPECT_TRUE (rig.link().thruQueue.isEmpty());
    EXPECT_EQ (rig.link().sampleRateCode, 1);
    EXPECT_EQ (rig.link().blockSize, 256);

    queueFromPort (rig.link(), juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1000);
    rig.processor->releaseResources();
    EXPECT_TRUE (rig.link().thruQueue.isEmpty());
}

TEST (ProcessorMidi, AnUnknownHostRateKeepsTheLastOne)
{
    Rig rig;
    rig.processor->setRateAndBufferSizeDetails (0.0, 64);
    runBlock (*rig.processor, {}, 64);
    EXPECT_EQ (rig.link().sampleRate, 44100.0);

    rig.processor->setRateAndBufferSizeDetails (88200.5, 64);
    runBlock (*rig.processor, {}, 64);
    EXPECT_EQ (rig.link().sampleRate, 88200.0);
    EXPECT_EQ (rig.link().sampleRateCode, 2);
}

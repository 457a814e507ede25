#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

TEST (ProcessorMidi, PortMessagesKeepTheirOrderWhenTheCounterWraps)
{
    // The stamps are the millisecond counter cast to int: past 2^31 ms they turn negative, past
    // 2^32 ms they start again from 0. Three messages 0, 1 and 3 ms after the first stamp.
    struct Case { const char* label; juce::uint32 firstMs; };
    const Case cases[] = {
        { "far from any wrap", 1000u },
        { "across 2^31", 0x7FFFFFFEu },
        { "across 2^32", 0xFFFFFFFEu },
    };

    for (auto& c : cases)
    {
        Rig rig;
        auto& link = rig.link();
        const auto stamp = [&c] (juce::uint32 after) { return (int) (c.firstMs + after); };
        queueFromPort (link, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), stamp (0));
        queueFromPort (link, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), stamp (1));
        queueFromPort (link, juce::MidiMessage::noteOff (1, 60), stamp (3));

        // Four milliseconds over 512 samples: 128 samples each.
        EXPECT_EQ (contentsOf (runBlock (*rig.processor, {}, 512)),
                   (std::vector<std::pair<int, traffic::Bytes>> { { 0, { 0x90, 60, 100 } }, { 128, { 0x90, 64, 100 } },
                                                                  { 384, { 0x80, 60, 0 } } }))
            << c.label;
        EXPECT_TRUE (link.thruQueue.isEmpty()) << c.label;
    }
}

TEST (ProcessorMidi, PortNotesArriveOnceAndInOrderWhileOldOnesAreDropped)
{
    // The input thread sends numbered notes; now and then the clock jumps past the age a note may
    // wait, so the queued notes are sorted out while the audio callback takes the queue block by
    // block. Every note reaches the host at most once, in the order sent.
    Rig rig;
    auto& link = rig.link();
    rig.platform.clock.set (1000.0);
    constexpr int notes = 20000;

    std::thread input ([&]
    {
        for (int i = 0; i < notes; ++i)
        {
            if (i % 50 == 49)
                rig.platform.clock.advance (600.0);

            // The number in the channel, the note and the velocity.
            link.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1 + i / 128 % 16, i % 128, (juce::uint8) (1 + i / 2048)));
        }
    });

    std::vector<int> received;
    std::atomic<bool> done { false };
    std::thread finished ([&] { input.join(); done = true; });

    for (bool last = false; ! last;)
    {
        last = done;
        for (const auto m : runBlock (*rig.processor, {}, 64))
        {
            const auto message = m.getMessage();
            received.push_back ((message.getVelocity() - 1) * 2048 + (message.getChannel() - 1) * 128 + message.getNoteNumber());
        }
    }
    finished.join();

    ASSERT_FALSE (received.empty());
    int wrong = 0;
    for (size_t i = 1; i < received.size(); ++i)
        wrong += received[i] <= received[i - 1] ? 1 : 0;
    EXPECT_EQ (wrong, 0) << "notes repeated or out of order";
    EXPECT_LE (received.size(), (size_t) notes);
}

TEST (ProcessorMidi, TheHostRateChangesWhileAnotherThreadAutomates)
{
    // The audio callback follows the host's rate while a host thread automates a parameter, whose
    // setter reads the rate for the NRPN it sends. Under a thread checker this shows the rate is
    // handed over safely; here it shows both keep working.
    Rig rig;
    auto& p = *rig.processor;
    std::atomic<bool> stop { false };
    std::atomic<int> automated { 0 };

    std::thread host ([&]
    {
        for (int i = 0; ! stop; ++i, ++automated)
            legacyHost::set (p, 5, (float) (i % 2));
    });

    for (int block = 0; block < 2000 || automated < 100; ++block)
    {
        p.setRateAndBufferSizeDetails (block % 2 == 0 ? 48000.0 : 96000.0, 64);
        runBlock (p, {}, 64);
    }

    stop = true;
    host.join();
    EXPECT_TRUE (rig.link().sampleRate == 48000.0 || rig.link().sampleRate == 96000.0);
    EXPECT_EQ (rig.link().sampleRateCode, rig.link().sampleRate == 48000.0 ? 1 : 3);
}

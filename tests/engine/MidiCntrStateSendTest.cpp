/*
 * Exercises MidiCntrState's output side through an in-memory MIDI backend. It covers NRPNs and
 * their per-channel cache, channel and multi-mode number mapping, delayed and immediate sends,
 * SysEx commands, notes, bank and program, and whole program records split into host values and
 * NRPNs to the Tetra. Output may leave after the call returns, so each test calls waitUntilIdle
 * before reading what was sent. Taking the host values with takeValues is also what lets a
 * program's name and category go to the Tetra. receivedNrpns decodes a stream the way a receiver
 * would, and Wire records the Tetra output in delivery order so tests can see what overtook what.
 */
#include "TrafficTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace traffic;

namespace
{
/** The (number, value) pairs a receiver that follows the NRPN protocol takes from a stream: each
    CC 38 completes the number and value MSB last received. */
std::vector<std::pair<int, int>> receivedNrpns (const std::vector<Bytes>& stream)
{
    // The channel is ignored, and the three remembered bytes persist across messages, so a lone CC
    // 38 pairs with the last number and MSB. For example, 99=0, 98=3, 6=1, 38=2 gives (3, 130),
    // and a following 38=4 alone gives (3, 132).
    std::vector<std::pair<int, int>> received;
    int numberMsb = 0, numberLsb = 0, valueMsb = 0;
    for (auto& m : stream)
    {
        if (m.size() != 3 || (m[0] & 0xF0) != 0xB0)
            continue;
        switch (m[1])
        {
            case 99: numberMsb = m[2]; break;
            case 98: numberLsb = m[2]; break;
            case 6: valueMsb = m[2]; break;
            case 38: received.push_back ({ numberMsb * 128 + numberLsb, valueMsb * 128 + m[2] }); break;
            default: break;
        }
    }
    return received;
}

void sendNrpnNow (MidiCntrState& link, int layer, int number, int value)
{
    // A delay of 0, so the NRPN leaves at once; the rate does not matter then.
    link.sendNrpn (layer, number, value, 0, 44100.0);
}

/** What the Tetra receives on the "Tetra" output, in the order the output lets it go. */
class Wire
{
public:
    explicit Wire (InMemoryMidiBackend& backend) : midi (backend)
    {
        // The receiver may run while the test thread calls received, so both go through the mutex.
        midi.setReceiver ("Tetra", [this] (const juce::MidiMessage& message, double)
        {
            const std::lock_guard<std::mutex> guard (mutex);
            messages.push_back (bytesOf (message));
        });
    }

    // Removes the receiver before the Wire is destroyed, so the backend never calls into a dead
    // object.
    ~Wire() { midi.setReceiver ("Tetra", {}); }

    std::vector<Bytes> received() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        // Returns a copy, so the caller reads it after the lock is released.
        return messages;
    }

private:
    InMemoryMidiBackend& midi;
    mutable std::mutex mutex;
    std::vector<Bytes> messages;
};
} // namespace

TEST (MidiCntrStateSend, NrpnCacheLeavesOutWhatTheTetraHas)
{
    // Each step: layer, number, value, and the controllers it must send after the steps before.
    struct Step { int layer, number, value; std::vector<Bytes> expected; };
    // The cache is kept per channel. Layer 1 goes on channel 2, where nothing has been sent yet,
    // so the same number and value there go out whole.
    const std::vector<Step> steps = {
        { 0, 3, 5, nrpn (1, 3, 5) },
        { 0, 3, 5, {} },                                  // the same again: nothing
        { 0, 3, 6, { cc (1, 38, 6) } },                   // only the LSB changed
        { 0, 3, 130, { cc (1, 6, 1), cc (1, 38, 2) } },   // the MSB changed
        { 1, 3, 130, nrpn (2, 3, 130) },                  // the same number on the next channel
        { 1, 200, 130, nrpn (2, 200, 130) },              // another number
        { 0, 1029, 1, nrpn (1, 1029, 1) },                // no multi mode: sent as it is (CC 99 = 8, CC 98 = 5)
    };

    TestPlatform platform;
    auto link = makeSendingLink (platform);

    for (size_t i = 0; i < steps.size(); ++i)
    {
        sendNrpnNow (*link, steps[i].layer, steps[i].number, steps[i].value);
        // Waits first, so every controller of the step has reached the backend before it is taken.
        ASSERT_TRUE (platform.midi.waitUntilIdle());
        EXPECT_EQ (takeSent (platform.midi), steps[i].expected) << "step " << i;
    }
}

TEST (MidiCntrStateSend, NrpnChannelAndMultiModeNumbers)
{
    struct Case { const char* label; bool multi; int base, layer, number; std::vector<Bytes> expected; };
    // In multi mode, a number from 512 on loses 512 plus 256 per layer, so layer 2's 1029 goes as
    // 5 on channel 3 and layer 0's 532 as 20 on channel 4. Numbers below 512 are unchanged.
    // Outside multi mode the channel is base plus layer, limited to 16.
    const Case cases[] = {
        { "multi mode drops the voice offset of layer 2", true, 1, 2, 1029, nrpn (3, 5, 9) },
        { "multi mode, layer 0", true, 4, 0, 512 + 20, nrpn (4, 20, 9) },
        { "multi mode, number below 512 stays", true, 1, 1, 300, nrpn (2, 300, 9) },
        { "channel 19 is sent on 16", false, 16, 3, 7, nrpn (16, 7, 9) },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = makeSendingLink (platform);
        link->multiMode = c.multi;
        link->baseChannel = c.base;
        sendNrpnNow (*link, c.layer, c.number, 9);
        ASSERT_TRUE (platform.midi.waitUntilIdle());
        EXPECT_EQ (takeSent (platform.midi), c.expected) << c.label;
    }
}

TEST (MidiCntrStateSend, DelayedNrpnLeavesLaterAndImmediateOnesNow)
{
    TestPlatform platform;
    platform.clock.set (5000.0);
    auto link = makeSendingLink (platform);

    // A delay of 25 makes it leave at 5025, 25 ms after the current clock.
    link->sendNrpn (0, 10, 1, 25, 48000.0);
    link->sendNrpn (0, 11, 1, 0, 48000.0);
    // Moves the clock past 5025 so the delayed NRPN is due before the output is drained.
    platform.clock.advance (30.0);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    const auto sent = platform.midi.sentTo ("Tetra");
    // Both NRPNs go out whole, four controllers each. The delayed one's four come first, stamped
    // 5025, and the immediate one's follow, stamped 5000.
    ASSERT_EQ (sent.size(), 8u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ (sent[(size_t) i].timeMs, 5025.0) << "delayed by 25 ms";
        EXPECT_DOUBLE_EQ (sent[(size_t) i + 4].timeMs, 5000.0) << "at once";
    }
}

TEST (MidiCntrStateSend, AnNrpnThatOvertakesAQueuedOneLeavesTheCacheRightOnTheWire)
{
    TestPlatform platform;
    platform.clock.set (5000.0);
    auto link = makeSendingLink (platform);

    Wire wire (platform.midi);

    link->sendNrpn (0, 10, 1, 25, 48000.0);   // leaves at 5025
    link->sendNrpn (0, 11, 2, 0, 48000.0);    // leaves at once, before it
    link->sendNrpn (0, 11, 3, 25, 48000.0);   // leaves at 5025, after the first
    platform.clock.advance (30.0);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    // Nothing is queued any more: a later NRPN to the same parameter needs only its value again.
    link->sendNrpn (0, 11, 4, 0, 48000.0);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    const auto received = wire.received();
    // Each value reaches its own number in wire order, even though (11, 2) overtook the queued
    // (10, 1) and (11, 3) followed it. So the queued ones had to carry their whole NRPN.
    EXPECT_EQ (receivedNrpns (received), (std::vector<std::pair<int, int>> { { 11, 2 }, { 10, 1 }, { 11, 3 }, { 11, 4 } }));
    ASSERT_FALSE (received.empty());
    // The wire ends with number 11 and value MSB 0 from value 3. Value 4 therefore needs only CC
    // 38.
    EXPECT_EQ (received.back(), cc (1, 38, 4)) << "the cache is used again once nothing can be overtaken";
}

TEST (MidiCntrStateSend, ADelayedValueKeepsItsNumberWhateverLeavesWhileItWaits)
{
    // Two delayed values of parameter 10; while the second waits in the output, something is sent
    // at once and departs before it. The second value must still reach parameter 10, not the
    // number that slipped in (global 407 would switch multi mode).
    std::vector<juce::uint8> program (400);
    // Bytes 'A' to 'Z' repeating: nonzero and below 128, so each fits a data byte as it is.
    for (size_t i = 0; i < program.size(); ++i)
        program[i] = (juce::uint8) ('A' + i % 26);

    struct Case
    {
        const char* label;
        std::function<void (MidiCntrState&)> sendAtOnce;
        size_t sentAtOnce;   ///< NRPNs it sends
    };
    const Case cases[] = {
        { "a global NRPN", [] (MidiCntrState& link) { link.sendGlobalNrpn (407, 0); }, 1 },
        { "a program's category and name (they leave when its host values are taken)", [&program] (MidiCntrState& link)
          {
              link.sendAllParametersAsNrpn (0, program.data(), (int) program.size());
              // Taking the host values is what lets those 17 NRPNs out.
              takeValues (link);
          }, 17 },
        { "a parameter sent at once", [] (MidiCntrState& link) { link.sendNrpn (0, 200, 65, 0, 0.0); }, 1 },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        platform.clock.set (5000.0);
        auto link = makeSendingLink (platform);
        Wire wire (platform.midi);

        link->sendNrpn (0, 10, 1, 25, 48000.0);   // leaves at 5025
        platform.clock.set (5010.0);
        link->sendNrpn (0, 10, 2, 25, 48000.0);   // leaves at 5035
        // At 5030 the first value has left, and the second waits until 5035.
        platform.clock.set (5030.0);
        ASSERT_TRUE (platform.midi.waitUntilIdle()) << c.label;

        c.sendAtOnce (*link);                      // leaves at 5030, between the two
        platform.clock.set (5040.0);
        ASSERT_TRUE (platform.midi.waitUntilIdle()) << c.label;

        const auto received = receivedNrpns (wire.received());
        // Every NRPN sent at once, plus the two delayed ones, each reaching the receiver whole.
        ASSERT_EQ (received.size(), c.sentAtOnce + 2) << c.label;
        EXPECT_EQ (received.front(), std::make_pair (10, 1)) << c.label;
        EXPECT_EQ (received.back(), std::make_pair (10, 2)) << c.label << ": the value landed on another number";
    }
}

TEST (MidiCntrStateSend, GlobalNrpnMakesTheNextParameterNrpnWhole)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    // Base channel 3, so the global NRPN and the layer 0 parameter share one channel.
    link->baseChannel = 3;

    sendNrpnNow (*link, 0, 3, 5);
    // Goes on the base channel as 99=3, 98=29, replacing the number the cache held for channel 3.
    link->sendGlobalNrpn (413, 2);
    // The same NRPN as the first. Without the global in between it would send nothing; here it
    // must go whole.
    sendNrpnNow (*link, 0, 3, 5);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    auto expected = nrpn (3, 3, 5);
    for (auto& m : std::vector<Bytes> { cc (3, 99, 3), cc (3, 98, 29), cc (3, 6, 0), cc (3, 38, 2) })
        expected.push_back (m);
    for (auto& m : nrpn (3, 3, 5))
        expected.push_back (m);
    EXPECT_EQ (takeSent (platform.midi), expected);
}

TEST (MidiCntrStateSend, ClosedOutputSendsNothingAndKeepsTheCache)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    sendNrpnNow (*link, 0, 3, 5);
    link->closePort (false);

    sendNrpnNow (*link, 0, 3, 6);
    link->sendGlobalNrpn (407, 1);
    link->sendCommand (requestProgramDump, 1, 2);
    link->sendNoteOn (1, 60, 100);
    link->sendBankAndProgram (1, 1, 5, true, false);
    link->requestGlobalDump();
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    // Only the NRPN sent before closing reaches the output.
    EXPECT_EQ (takeSent (platform.midi), nrpn (1, 3, 5));
    // The cache still holds what the first NRPN left, untouched by the sends made while closed.
    EXPECT_EQ (std::vector<int> (std::begin (link->nrpnCache), std::end (link->nrpnCache)), (std::vector<int> { 3, 1, 0, 5 }));
    EXPECT_EQ (link->transfer.lastRequestBank.load(), 0) << "a request never sent is not recorded";
    // requestGlobalDump still announces the request, although nothing was sent.
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::globalsRequested } }));
}

TEST (MidiCntrStateSend, ConcurrentNrpnsNeverTakeEachOthersValues)
{
    // Two threads drag two parameters on one channel. A receiver that follows the protocol must
    // only ever see each parameter with one of its own values.
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    constexpr int numberA = 10, numberB = 20, rounds = 3000;

    // Each parameter's values have value MSBs and LSBs of their own, so a controller that lands on
    // the other parameter shows.
    struct Range { int firstMsb, firstLsb; };
    // A takes MSBs 10 to 11 and LSBs 1 to 3, and B takes MSBs 40 to 41 and LSBs 100 to 102. Any
    // byte from the other parameter puts a value out of range.
    const std::map<int, Range> ranges { { numberA, { 10, 1 } }, { numberB, { 40, 100 } } };

    auto drag = [&link, &ranges] (int number)
    {
        const auto range = ranges.at (number);
        for (int i = 0; i < rounds; ++i)
            link->sendNrpn (0, number, (range.firstMsb + i % 2) * 128 + range.firstLsb + i % 3, 0, 44100.0);
    };

    std::thread a (drag, numberA);
    std::thread b (drag, numberB);
    a.join();
    b.join();
    // Both threads have finished; waits until their output has left.
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    const auto received = receivedNrpns (sentBytes (platform.midi));
    ASSERT_GE (received.size(), 2u);
    int wrong = 0;
    for (auto& [number, value] : received)
    {
        // Only the two dragged numbers may appear; a number built from the other parameter's bytes
        // fails here.
        ASSERT_TRUE (ranges.count (number) == 1) << number;
        const auto range = ranges.at (number);
        const int msb = value / 128, lsb = value % 128;
        if (msb < range.firstMsb || msb > range.firstMsb + 1 || lsb < range.firstLsb || lsb > range.firstLsb + 2)
            ++wrong;
    }
    EXPECT_EQ (wrong, 0) << "values that landed on the other parameter";
}

TEST (MidiCntrStateSend, CommandsSendTheirRequests)
{
    struct Case { int code, bank, program; std::vector<Bytes> expected; };
    // Each code goes as F0 01 26 code F7, with bank and program for 5 and the program alone for
    // 33. Code 100 sends global NRPN 407 with value 1 instead, as 99=3, 98=23. Code 7 sends
    // nothing. Every case, 7 included, records its bank and program as the last request.
    const Case cases[] = {
        { 5, 2, 17, { { 0xF0, 0x01, 0x26, 0x05, 0x02, 0x11, 0xF7 } } },
        { 6, 9, 9, { { 0xF0, 0x01, 0x26, 0x06, 0xF7 } } },
        { 14, 0, 0, { { 0xF0, 0x01, 0x26, 0x0E, 0xF7 } } },
        { 33, 0, 5, { { 0xF0, 0x01, 0x26, 0x21, 0x05, 0xF7 } } },
        { 48, 0, 0, { { 0xF0, 0x01, 0x26, 0x30, 0xF7 } } },
        { 49, 0, 0, { { 0xF0, 0x01, 0x26, 0x31, 0xF7 } } },
        { 56, 0, 0, { { 0xF0, 0x01, 0x26, 0x38, 0xF7 } } },
        { 100, 3, 4, { cc (1, 99, 3), cc (1, 98, 407 & 127), cc (1, 6, 0), cc (1, 38, 1) } },   // multi mode on
        { 7, 1, 1, {} },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = makeSendingLink (platform);
        link->multiMode = true;
        link->sendCommand (c.code, c.bank, c.program);
        ASSERT_TRUE (platform.midi.waitUntilIdle());
        EXPECT_EQ (takeSent (platform.midi), c.expected) << "code " << c.code;
        EXPECT_EQ (link->transfer.lastRequestBank.load(), c.bank) << "code " << c.code;
        EXPECT_EQ (link->transfer.lastRequestProgram.load(), c.program) << "code " << c.code;
    }
}

TEST (MidiCntrStateSend, NotesAreCheckedAndLimited)
{
    struct Case { int channel, note, velocity; bool on; std::vector<Bytes> expected; };
    // The velocity's low byte is taken and then limited to 127, so 200 becomes 127 and 0x164
    // becomes 100. Channel 0 counts as 1. Channels above 16 or below 0, and notes outside 0 to
    // 127, send nothing, and a note off carries velocity 0.
    const Case cases[] = {
        { 1, 60, 200, true, { { 0x90, 60, 127 } } },
        { 0, 60, 0x164, true, { { 0x90, 60, 100 } } },   // channel 0 counts as 1; the velocity's low byte
        { 16, 0, 1, true, { { 0x9F, 0, 1 } } },
        { 1, 128, 100, true, {} },
        { 17, 60, 100, true, {} },
        { -1, 60, 100, true, {} },
        { 5, 127, 0, false, { { 0x84, 127, 0 } } },
        { 1, -1, 0, false, {} },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = makeSendingLink (platform);
        if (c.on)
            link->sendNoteOn (c.channel, c.note, c.velocity);
        else
            link->sendNoteOff (c.channel, c.note);
        ASSERT_TRUE (platform.midi.waitUntilIdle());
        EXPECT_EQ (takeSent (platform.midi), c.expected) << c.channel << " " << c.note << " " << c.velocity;
    }
}

TEST (MidiCntrStateSend, BankAndProgramTellTheHostAndTheTetra)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);

    // Program 200 is beyond a program change, so only the bank select goes out. The host still
    // gets the bank and the program, the program limited to 1.
    link->sendBankAndProgram (2, 2, 200, true, true);
    // With its fifth argument false, this call reaches the Tetra but adds no host values.
    link->sendBankAndProgram (2, 1, 5, true, false);
    link->mode = tetraComboMode;
    // In combo mode, with its fourth argument false, nothing is sent, yet the bank and program
    // reach the host.
    link->sendBankAndProgram (1, 1, 127, false, true);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    EXPECT_EQ (takeSent (platform.midi), (std::vector<Bytes> { cc (2, 32, 2), cc (2, 32, 1), { 0xC1, 5 } }))
        << "program 200 gets no program change";

    const auto values = takeValues (*link);
    ASSERT_EQ (values.size(), 4u);
    EXPECT_EQ (values[0].index, 833);
    EXPECT_FLOAT_EQ (values[0].value, 2.0f / 3.0f);
    EXPECT_EQ (values[1].index, 800);
    EXPECT_FLOAT_EQ (values[1].value, 1.0f) << "program 200 / 127 is limited to 1";
    EXPECT_EQ (values[2].index, 833);
    EXPECT_FLOAT_EQ (values[2].value, 1.0f) << "combo mode divides by 1";
    EXPECT_FLOAT_EQ (values[3].value, 1.0f);
}

TEST (MidiCntrStateSend, AllParametersOfALayer)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    const auto record = patternBytes (400, 7);
    const auto editBufferBefore = link->presetBank.editBuffer;

    link->sendAllParametersAsNrpn (0, record.getRawDataPointer(), record.size());
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    // Host values: 0 to 101, 120 to 183, then 118 and 119 (program mode, layer 0), each limited to 1.
    std::vector<int> expectedIndices;
    for (int p = 0; p <= 101; ++p) expectedIndices.push_back (p);
    for (int p = 120; p <= 183; ++p) expectedIndices.push_back (p);
    expectedIndices.push_back (118);
    expectedIndices.push_back (119);

    // Values come in host index order: 0 to 101, 120 to 183, then 118 and 119.
    const auto values = takeValues (*link);
    ASSERT_EQ (values.size(), expectedIndices.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const int p = expectedIndices[i];
        EXPECT_EQ (values[i].index, p);
        // Each value is the record's byte over the parameter's largest value, limited to 1.
        EXPECT_FLOAT_EQ (values[i].value, juce::jmin (1.0f, record[p] / (float) link->maxValues[p])) << p;
    }

    // Category and name: into the edit buffer, to the Tetra and announced, in the order 117, 184 to 199.
    std::vector<int> direct { 117 };
    for (int p = 184; p < 200; ++p) direct.push_back (p);
    std::vector<std::pair<int, int>> expectedNrpns;
    std::vector<Event> expectedEvents;
    for (int p : direct)
    {
        EXPECT_EQ (link->presetBank.editBuffer[p], record[p]) << p;
        // Sent to the Tetra under the parameter's NRPN number from nrpnOrder, with the raw byte as
        // value.
        expectedNrpns.push_back ({ link->nrpnOrder[p], (int) record[p] });
        expectedEvents.push_back ({ StateEventType::parameterValue, p, (int) record[p] });
    }
    EXPECT_EQ (receivedNrpns (takeSent (platform.midi)), expectedNrpns);
    EXPECT_EQ (takeEvents (*link), expectedEvents);

    // Checks all 1000 edit buffer bytes; only the 17 direct bytes of layer A may change.
    for (int i = 0; i < 1000; ++i)
    {
        const bool direct = i == 117 || (i >= 184 && i <= 199);
        EXPECT_TRUE (direct || link->presetBank.editBuffer[i] == editBufferBefore[i]) << "only the direct bytes change: " << i;
    }
}

TEST (MidiCntrStateSend, OnlyTheFirstLayerCarriesNameAndCategory)
{
    // A program's layer B block holds zeros where layer A keeps its name: sending layers 1 to 3
    // must not wipe the name or the category of the edit buffer or of the Tetra.
    struct Case { int layer, size; int firstHostIndex; };
    // Layers 1 to 3 with records of 400, 1000 and 1024 bytes; their host values start at 200 *
    // layer. A 1024-byte record keeps each layer in a 256-byte block and the others use 200-byte
    // blocks, so layer 3's first byte is at 768.
    const Case cases[] = { { 1, 400, 200 }, { 2, 1000, 400 }, { 3, 1024, 600 } };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = makeSendingLink (platform);
        const auto record = patternBytes (c.size, c.layer);
        const auto editBufferBefore = link->presetBank.editBuffer;

        link->sendAllParametersAsNrpn (c.layer, record.getRawDataPointer(), record.size());
        ASSERT_TRUE (platform.midi.waitUntilIdle());

        // Nothing goes to the Tetra, nothing is announced and the edit buffer stays as it was;
        // only layer 0 carries the name and category.
        EXPECT_TRUE (sentBytes (platform.midi).empty()) << "layer " << c.layer;
        EXPECT_TRUE (takeEvents (*link).empty()) << "layer " << c.layer;
        EXPECT_EQ (link->presetBank.editBuffer, editBufferBefore) << "layer " << c.layer;

        const auto values = takeValues (*link);
        ASSERT_EQ (values.size(), 166u) << "0 to 101 and 120 to 183, no 118 and 119";
        const int blockStart = c.size == 1024 ? c.layer * 256 : c.layer * 200;
        EXPECT_EQ (values.front().index, c.firstHostIndex);
        // The first value is the block's first byte over maxValues[0].
        EXPECT_FLOAT_EQ (values.front().value, juce::jmin (1.0f, record[blockStart] / (float) link->maxValues[0]));
        EXPECT_EQ (values.back().index, c.firstHostIndex + 183);
    }

    TestPlatform platform;
    auto link = makeSendingLink (platform);
    // 300 bytes is not a record size it takes.
    const auto record = patternBytes (300, 1);
    link->sendAllParametersAsNrpn (0, record.getRawDataPointer(), record.size());
    EXPECT_TRUE (takeValues (*link).empty()) << "a record of another size sends nothing";
}

TEST (MidiCntrStateSend, ASoundReplacedBeforeItWasTakenSendsNeitherItsValuesNorItsName)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    const auto first = patternBytes (400, 1);
    const auto second = patternBytes (400, 2);

    link->sendAllParametersAsNrpn (0, first.getRawDataPointer(), first.size());
    // The second sound replaces the first before the first's values were taken.
    link->sendAllParametersAsNrpn (0, second.getRawDataPointer(), second.size());
    ASSERT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_TRUE (sentBytes (platform.midi).empty()) << "the name leaves with the host values";

    // The window is told of each name as it loads; the edit buffer keeps the second.
    std::vector<int> direct { 117 };
    for (int p = 184; p < 200; ++p) direct.push_back (p);
    std::vector<Event> expectedEvents;
    std::vector<std::pair<int, int>> expectedNrpns;
    // Each load announces its own 17 name and category bytes to the window: the first's, then the
    // second's.
    for (auto* record : { &first, &second })
        for (int p : direct)
            expectedEvents.push_back ({ StateEventType::parameterValue, p, (int) (*record)[p] });
    for (int p : direct)
    {
        EXPECT_EQ (link->presetBank.editBuffer[p], second[p]) << p;
        expectedNrpns.push_back ({ link->nrpnOrder[p], (int) second[p] });
    }
    EXPECT_EQ (takeEvents (*link), expectedEvents);

    const auto values = takeValues (*link);
    // 168 is 166 parameter values plus 118 and 119.
    ASSERT_EQ (values.size(), 168u) << "the second sound's values alone";
    for (auto& v : values)
        EXPECT_FLOAT_EQ (v.value, juce::jmin (1.0f, second[v.index] / (float) link->maxValues[v.index])) << v.index;

    // The name NRPNs left when the values were taken; waits for them to arrive.
    ASSERT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_EQ (receivedNrpns (takeSent (platform.midi)), expectedNrpns) << "the second sound's name alone";
    // Nothing of the first sound is left to take.
    EXPECT_TRUE (takeValues (*link).empty());
}

TEST (MidiCntrStateSend, SelectProgramChecksBankAndNumber)
{
    struct Case { const char* label; int mode; bool multi; int bank, number; bool selects; };
    // Program mode takes banks 0 to 3 and programs 0 to 127, in multi mode too. Combo mode ignores
    // the bank (99 passes) but needs a combo from 0 to 127, and it refuses multi mode. A refused
    // selection changes nothing and sends nothing.
    const Case cases[] = {
        { "program", tetraProgramMode, false, 3, 127, true },
        { "bank 4", tetraProgramMode, false, 4, 1, false },
        { "bank -1", tetraProgramMode, false, -1, 1, false },
        { "bank 127", tetraProgramMode, false, 127, 1, false },
        { "program 128", tetraProgramMode, false, 1, 128, false },
        { "program -1", tetraProgramMode, false, 1, -1, false },
        { "multi mode", tetraProgramMode, true, 2, 9, true },
        { "multi mode, bank 5", tetraProgramMode, true, 5, 9, false },
        { "combo", tetraComboMode, false, 99, 127, true },
        { "combo 128", tetraComboMode, false, 0, 128, false },
        { "combo -1", tetraComboMode, false, 0, -1, false },
        { "combo in multi mode", tetraComboMode, true, 0, 3, false },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = makeSendingLink (platform);
        // Editor open and layer 1 current; the expected buffer slices and channels below depend on
        // both.
        link->editorOpened = true;
        link->mode = c.mode;
        link->multiMode = c.multi;
        link->currentLayer = 1;
        const auto editBufferBefore = link->presetBank.editBuffer;

        link->selectProgram (c.bank, c.number, true, true);
        ASSERT_TRUE (platform.midi.waitUntilIdle());

        const auto events = takeEvents (*link);
        if (! c.selects)
        {
            EXPECT_TRUE (events.empty()) << c.label;
            EXPECT_TRUE (sentBytes (platform.midi).empty()) << c.label;
            EXPECT_TRUE (takeValues (*link).empty()) << c.label;
            EXPECT_EQ (link->presetBank.editBuffer, editBufferBefore) << c.label;
            // No layer's bank moved.
            EXPECT_EQ (toVector (link->layerBank), (std::vector<int> { 0, 0, 0, 0 })) << c.label;
            EXPECT_EQ (link->currentCombo.load(), 0) << c.label;
            continue;
        }

        EXPECT_EQ (events, (std::vector<Event> { { StateEventType::editBufferLoaded } })) << c.label;
        const auto& buffer = link->presetBank.editBuffer;
        if (c.mode == tetraComboMode)
        {
            EXPECT_EQ (link->currentCombo.load(), c.number);
            const auto& combos = link->comboBank->data;
            // Each voice fills 200 edit buffer bytes from its 256-byte block at number * 1024 + v
            // * 256.
            for (int v = 0; v < 4; ++v)
                EXPECT_EQ (slice (buffer, v * 200, 200), slice (combos, c.number * 1024 + v * 256, 200)) << c.label;
            // Combos go on channel 1 with bank 0.
            EXPECT_EQ (sentBytes (platform.midi), (std::vector<Bytes> { cc (1, 32, 0), { 0xC0, c.number } })) << c.label;
        }
        else
        {
            EXPECT_EQ (link->layerBank[1], c.bank) << c.label;
            EXPECT_EQ (link->layerProgram[1], c.number) << c.label;
            const auto& bank = link->programBanks[c.bank]->data;
            // Multi mode fills only the current layer's 200 bytes, 200 to 399 for layer 1, from
            // the program's first 200, and leaves layer 0 alone. Otherwise the program's 400 bytes
            // fill both layers.
            if (c.multi)
            {
                EXPECT_EQ (slice (buffer, 200, 200), slice (bank, c.number * 400, 200)) << c.label;
                EXPECT_EQ (slice (buffer, 0, 200), slice (editBufferBefore, 0, 200)) << c.label;
            }
            else
            {
                EXPECT_EQ (slice (buffer, 0, 400), slice (bank, c.number * 400, 400)) << c.label;
            }
            // Layer 1 goes on channel 2: its bank as controller 32, then 0xC1 with the number.
            EXPECT_EQ (sentBytes (platform.midi), (std::vector<Bytes> { cc (2, 32, c.bank), { 0xC1, c.number } })) << c.label;
        }
    }
}

TEST (MidiCntrStateSend, SelectingBeforeTheEditorOpensSendsTheProgram)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    const auto& program = link->programBanks[2]->data;
    const int number = 17;

    // With the editor not opened, both layers go to the host and layer A's name and category go to
    // the Tetra.
    link->selectProgram (2, number, false, false);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    // Layers A and B as host values, the name and category of layer A to the Tetra.
    const auto values = takeValues (*link);
    // 168 values for layer A, including 118 and 119, then 166 for layer B. Entry 168 is layer B's
    // first, at host index 200.
    ASSERT_EQ (values.size(), 168u + 166u);
    EXPECT_EQ (values[168].index, 200);
    EXPECT_FLOAT_EQ (values[168].value, juce::jmin (1.0f, program[number * 400 + 200] / (float) link->maxValues[0]));

    const auto received = receivedNrpns (sentBytes (platform.midi));
    // 17 name and category NRPNs with 117 first, so entry 1 is byte 184.
    ASSERT_EQ (received.size(), 17u);
    EXPECT_EQ (received[1], (std::pair<int, int> { link->nrpnOrder[184], program[number * 400 + 184] }));
}

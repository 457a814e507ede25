/*
 * Exercises what MidiCntrState does with bytes arriving from the Tetra. Each test calls the input
 * callback directly, then reads back the gesture queues, host values, events, thru queue, bank and
 * program fields and SysEx buffer. Times come from the TestPlatform clock, so gesture ends and
 * note ages are stepped by setting the clock and calling timerCallback by hand. Every test, and
 * every case of the table tests, builds its own platform and link, so remembered NRPN bytes,
 * queues and caches never carry over. The helpers below turn channel, controller and NRPN values
 * into the raw bytes the callback takes.
 */
#include "TrafficTestSupport.h"
#include "support/DsiPacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

using namespace traffic;

namespace
{
// Hands the bytes to handleIncomingMidiMessage with a null source. The vector is taken by value so
// brace lists can be passed straight in.
void receive (MidiCntrState& link, std::vector<juce::uint8> bytes)
{
    link.handleIncomingMidiMessage (nullptr, messageOf (bytes));
}

void receiveController (MidiCntrState& link, int channel, int controller, int value)
{
    // Channel is 1-based, so channel 3 gives status 0xB2. Nothing checks it; every caller here
    // passes 1 to 16.
    receive (link, { (juce::uint8) (0xB0 + channel - 1), (juce::uint8) controller, (juce::uint8) value });
}

// Sends the four controllers in the order a receiver expects. 99 and 98 carry the number's high
// and low seven bits, and 6 and 38 carry the value's. For example, number 413 goes as 3 and 29,
// and value 64 goes as 0 and 64.
void receiveNrpn (MidiCntrState& link, int channel, int number, int value)
{
    receiveController (link, channel, 99, number >> 7);
    receiveController (link, channel, 98, number & 127);
    receiveController (link, channel, 6, value >> 7);
    receiveController (link, channel, 38, value & 127);
}

// Each take drains its queue, so a later take sees only what arrived since.
std::vector<int> takeBegins (MidiCntrState& link) { return toVector (link.gestureBeginQueue->takeGestureBegins()); }
std::vector<int> takeEnds (MidiCntrState& link) { return toVector (link.gestureEndQueue->takeGestureEnds()); }

/** The thru queue's messages with their stamps. */
std::vector<std::pair<Bytes, int>> thruQueueOf (MidiCntrState& link)
{
    // Holds link.lock while walking the thru queue, so the copy is one consistent view and not a
    // queue half changed by an arriving note.
    const juce::ScopedLock guard (link.lock);
    std::vector<std::pair<Bytes, int>> queued;
    link.thruQueue.forEach ([&queued] (const WaitingNotes::Note& note)
    {
        // The stamp is narrowed to int here. Past 2^31 ms it reads as negative, which the wrap
        // tests below expect.
        queued.push_back ({ Bytes (note.bytes, note.bytes + note.size), (int) note.stampMs });
    });
    return queued;
}

std::vector<juce::uint8> programEditBufferDump (const SimulatedTetra::Bytes& program)
{
    // A program edit buffer dump: the four header bytes, the program packed into seven-bit bytes
    // by TestDsiPacking, then F7.
    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x26, 0x03 };
    for (auto b : TestDsiPacking::pack (program))
        dump.push_back (b);
    dump.push_back (0xF7);
    return dump;
}

const ParameterTables& tables() { return ParameterTables::shared(); }
} // namespace

TEST (MidiCntrStateInput, NrpnEditsOpenOneGestureThatEndsASecondAfterTheLast)
{
    TestPlatform platform;
    platform.clock.set (10000.0);
    auto link = linktest::makeLink (platform);
    // The host index that NRPN 3 maps to; both the values and the gesture edges are reported under
    // it.
    const int position = tables().nrpnToParameterIndex (3);

    // The first value opens the gesture and delivers its host value at once.
    receiveNrpn (*link, 1, 3, 64);
    EXPECT_EQ (takeBegins (*link), (std::vector<int> { position }));
    auto values = takeValues (*link);
    ASSERT_EQ (values.size(), 1u);
    EXPECT_EQ (values[0].index, position);
    // A host value is the raw value over the parameter's largest value, here 64 /
    // maxValues[position].
    EXPECT_FLOAT_EQ (values[0].value, 64.0f / (float) link->maxValues[position]);

    // A second value 600 ms later: no second begin; the end waits a full second from it.
    platform.clock.advance (600.0);
    // A lone CC 38 is enough, because the number and value MSB of the NRPN before are still
    // remembered. So 65 goes to the same parameter.
    receiveController (*link, 1, 38, 65);
    EXPECT_TRUE (takeBegins (*link).empty());
    EXPECT_EQ (takeValues (*link).size(), 1u);

    // At 999 ms after the last value, and again without moving the clock, the gesture is still
    // open. The end needs a full 1000 ms since the last value, which is 10600 + 1000 = 11600.
    for (double step : { 999.0, 0.0 })
    {
        platform.clock.advance (step);
        link->timerCallback();
        EXPECT_TRUE (takeEnds (*link).empty()) << "the timer came early";
    }

    platform.clock.advance (1.0);
    // Exactly 1000 ms after the last value, the timer ends the gesture.
    link->timerCallback();
    EXPECT_EQ (takeEnds (*link), (std::vector<int> { position }));
    // A second tick with nothing new gives no second end.
    link->timerCallback();
    EXPECT_TRUE (takeEnds (*link).empty()) << "ended once";

    // The next edit opens a new gesture.
    receiveNrpn (*link, 1, 3, 1);
    EXPECT_EQ (takeBegins (*link), (std::vector<int> { position }));
}

TEST (MidiCntrStateInput, NrpnNumbersMapOnlyToParametersOfTheMode)
{
    // Each case gives an NRPN number and the host index it must reach, or -1 where it must be
    // ignored. Layer A number nrpnOrder[p] lands at p, and layer B adds 200 to both. In combo mode
    // voice v starts at 512 + 256 * (v - 1) and lands at 200 * (v - 1) + p, so 768 + order[5]
    // gives 205. In multi mode the channel's distance from the base channel picks the layer, and
    // only one layer's numbers count.
    const auto& order = tables().nrpnOrder;
    struct Case { const char* label; int mode; bool multi; int base, channel, number, hostIndex; };
    const Case cases[] = {
        { "layer A", tetraProgramMode, false, 1, 1, order[20], 20 },
        { "layer A on any channel", tetraProgramMode, false, 1, 9, order[20], 20 },
        { "layer B", tetraProgramMode, false, 1, 1, 200 + order[10], 210 },
        { "layer B's last", tetraProgramMode, false, 1, 1, 383, 383 },
        { "global 384", tetraProgramMode, false, 1, 1, 384, -1 },
        { "global 407", tetraProgramMode, false, 1, 1, 407, -1 },
        { "mode announcement 413", tetraProgramMode, false, 1, 1, 413, -1 },
        { "global 511", tetraProgramMode, false, 1, 1, 511, -1 },
        { "voice numbers in program mode", tetraProgramMode, false, 1, 1, 512 + order[10], -1 },
        { "largest number", tetraProgramMode, false, 1, 1, 16383, -1 },
        { "voice 1", tetraComboMode, false, 1, 1, 512 + order[10], 10 },
        { "voice 2", tetraComboMode, false, 1, 1, 768 + order[5], 205 },
        { "voice 4's last", tetraComboMode, false, 1, 1, 1280 + 199, 799 },
        { "past voice 4's parameters", tetraComboMode, false, 1, 1, 1280 + 200, -1 },
        { "past voice 1's parameters", tetraComboMode, false, 1, 1, 512 + 230, -1 },
        { "layer numbers in combo mode", tetraComboMode, false, 1, 1, order[20], -1 },
        { "global in combo mode", tetraComboMode, false, 1, 1, 400, -1 },
        { "multi: channel 3 is layer 2", tetraProgramMode, true, 1, 3, order[5], 405 },
        { "multi: channel 4 is layer 3", tetraComboMode, true, 1, 4, order[199], 799 },
        { "multi: channel 5 is no layer", tetraProgramMode, true, 1, 5, order[5], -1 },
        { "multi: below the base channel", tetraProgramMode, true, 2, 1, order[5], -1 },
        { "multi: a number beyond one layer", tetraProgramMode, true, 1, 1, 200, -1 },
        { "multi: 413", tetraProgramMode, true, 1, 1, 413, -1 },
    };

    // A fresh link per case, with mode, multi mode and base channel set directly. This way no NRPN
    // bytes remembered from another case can complete this one.
    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = linktest::makeLink (platform);
        link->mode = c.mode;
        link->multiMode = c.multi;
        link->baseChannel = c.base;

        receiveNrpn (*link, c.channel, c.number, 1);

        const auto begins = takeBegins (*link);
        const auto values = takeValues (*link);
        if (c.hostIndex < 0)
        {
            EXPECT_TRUE (begins.empty()) << c.label;
            EXPECT_TRUE (values.empty()) << c.label;
            continue;
        }

        EXPECT_EQ (begins, (std::vector<int> { c.hostIndex })) << c.label;
        ASSERT_EQ (values.size(), 1u) << c.label;
        EXPECT_EQ (values[0].index, c.hostIndex) << c.label;
        // The divisor comes from the parameter's position within its layer or voice; for example,
        // host index 205 divides by maxValues[5].
        EXPECT_FLOAT_EQ (values[0].value, 1.0f / (float) link->maxValues[c.hostIndex % 200]) << c.label;
    }
}

TEST (MidiCntrStateInput, HostValuesStayWithinZeroAndOne)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    const int position = 4;   // its largest value is 1

    // 16383 is far above this parameter's largest value, yet the host value stays at 1.
    receiveNrpn (*link, 1, tables().nrpnOrder[position], 16383);
    receive (*link, { 0xE0, 0x7F, 0x7F });   // the Tetra's full bend: 16383 / 16363
    // The bend centre: 0x40 * 128 = 8192, and 8192 over 16363 is just above one half.
    receive (*link, { 0xE0, 0x00, 0x40 });

    const auto values = takeValues (*link);
    ASSERT_EQ (values.size(), 3u);
    EXPECT_EQ (values[0].index, position);
    EXPECT_FLOAT_EQ (values[0].value, 1.0f);
    // Pitch bend lands on host index 1057, here from channel 1 and in the controller cases from
    // channel 5.
    EXPECT_EQ (values[1].index, 1057);
    EXPECT_FLOAT_EQ (values[1].value, 1.0f);
    EXPECT_FLOAT_EQ (values[2].value, 8192.0f / 16363.0f);
}

TEST (MidiCntrStateInput, NotesGoToTheHostQueueAndAreAnnounced)
{
    TestPlatform platform;
    platform.clock.set (1000.0);
    auto link = linktest::makeLink (platform);

    receive (*link, { 0x92, 60, 100 });
    platform.clock.set (1400.0);
    receive (*link, { 0x92, 61, 0 });
    platform.clock.set (1501.0);
    // When this arrives at 1501, the note stamped 1000 has waited 501 ms, which is over 500, so it
    // leaves the thru queue. The note from 1400 has waited 101 ms and stays.
    receive (*link, { 0x82, 62, 30 });

    EXPECT_EQ (thruQueueOf (*link), (std::vector<std::pair<Bytes, int>> { { { 0x92, 61, 0 }, 1400 }, { { 0x82, 62, 30 }, 1501 } }))
        << "the note that waited more than 500 ms is gone, the others are unchanged";
    // Events normalise notes. A note on with velocity 0 is reported as a note off, and a note
    // off's own velocity (30) is reported as 0. The queued bytes are kept exactly as they came.
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::noteOn, 60, 100 },
                                                          { StateEventType::noteOff, 61, 0 },
                                                          { StateEventType::noteOff, 62, 0 } }));
    // Notes give no host values.
    EXPECT_TRUE (takeValues (*link).empty());

    // Past 2^31 ms the stamps are negative numbers: old notes still go.
    platform.clock.set (3.0e9);
    receive (*link, { 0x90, 1, 1 });
    platform.clock.set (3.0e9 + 600.0);
    // 600 ms later the first note is too old and goes, just as it would before the wrap.
    receive (*link, { 0x90, 2, 1 });
    const auto queued = thruQueueOf (*link);
    ASSERT_EQ (queued.size(), 1u);
    EXPECT_EQ (queued[0].first, (Bytes { 0x90, 2, 1 }));
}

TEST (MidiCntrStateInput, ControllersPressureAndBankSelect)
{
    struct Case { const char* label; int mode; std::vector<juce::uint8> message; std::vector<HostValue> values; std::vector<Event> events; int bank; };
    // Bank select (controller 32) is taken only for banks 0 to 3 and only in program mode. It
    // lands on host index 833 as bank / 3 and in the current layer's layerBank. Controllers 0 and
    // 1 go to 801 and 802 over 127, and only the mod wheel is also announced. Pitch bend is (MSB *
    // 128 + LSB) / 16363, and its event carries the MSB. A data byte with bit 7 set, or a short
    // message, is dropped whole.
    const Case cases[] = {
        { "controller 0", tetraProgramMode, { 0xB0, 0, 64 }, { { 801, 64 / 127.0f } }, {}, 0 },
        { "mod wheel", tetraProgramMode, { 0xB3, 1, 127 }, { { 802, 1.0f } }, { { StateEventType::controller, 1, 127 } }, 0 },
        { "controller 7 does nothing", tetraProgramMode, { 0xB0, 7, 100 }, {}, {}, 0 },
        { "bank select", tetraProgramMode, { 0xB0, 32, 2 }, { { 833, 2 / 3.0f } }, {}, 2 },
        { "bank select of no bank", tetraProgramMode, { 0xB0, 32, 4 }, {}, {}, 0 },
        { "bank select of bank 127", tetraProgramMode, { 0xB0, 32, 127 }, {}, {}, 0 },
        { "bank select in combo mode", tetraComboMode, { 0xB0, 32, 2 }, {}, {}, 0 },
        { "poly pressure", tetraProgramMode, { 0xA0, 5, 127 }, { { 934, 1.0f } }, {}, 0 },
        { "channel pressure", tetraProgramMode, { 0xD0, 64 }, { { 1058, 64 / 127.0f } }, {}, 0 },
        { "pitch bend", tetraProgramMode, { 0xE4, 0x10, 0x20 }, { { 1057, (0x20 * 128 + 0x10) / 16363.0f } },
          { { StateEventType::pitchBend, 0, 0x20 } }, 0 },
        { "data byte with bit 7", tetraProgramMode, { 0xB0, 1, 0x80 }, {}, {}, 0 },
        { "short message", tetraProgramMode, { 0xB0, 1 }, {}, {}, 0 },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = linktest::makeLink (platform);
        link->mode = c.mode;
        // Bank select is stored for the current layer. Choosing layer 2 shows it landing in
        // layerBank[2] rather than at the default.
        link->currentLayer = 2;

        receive (*link, c.message);

        const auto values = takeValues (*link);
        ASSERT_EQ (values.size(), c.values.size()) << c.label;
        for (size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_EQ (values[i].index, c.values[i].index) << c.label;
            EXPECT_FLOAT_EQ (values[i].value, c.values[i].value) << c.label;
        }
        EXPECT_EQ (takeEvents (*link), c.events) << c.label;
        EXPECT_EQ (link->layerBank[2], c.bank) << c.label;
        // None of these messages are notes, so the thru queue stays empty.
        EXPECT_TRUE (thruQueueOf (*link).empty()) << c.label;
    }
}

TEST (MidiCntrStateInput, ProgramChangeSelectsFromTheLinksBanks)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    link->editorOpened = true;
    link->currentLayer = 1;

    receive (*link, { 0xB0, 32, 2 });
    // Discards the bank select's host value so only the program change's values are counted.
    takeValues (*link);
    // With the editor open, the program change loads bank 2's program 9 into the edit buffer. It
    // reports only the bank and the program as host values.
    receive (*link, { 0xC0, 9 });

    EXPECT_EQ (link->layerBank[1], 2);
    EXPECT_EQ (link->layerProgram[1], 9);
    // Programs are 400 bytes each, so program 9 starts at byte 3600 of the bank.
    EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 400), slice (link->programBanks[2]->data, 9 * 400, 400));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
    const auto values = takeValues (*link);
    ASSERT_EQ (values.size(), 2u);
    EXPECT_EQ (values[0].index, 833);
    EXPECT_FLOAT_EQ (values[0].value, 2 / 3.0f);
    EXPECT_EQ (values[1].index, 800);
    EXPECT_FLOAT_EQ (values[1].value, 9 / 127.0f);

    // In combo mode a program change, here on channel 6, picks combo 77. Combos are 1024 bytes,
    // and the edit buffer's fourth 200-byte voice comes from the combo's fourth 256-byte block, at
    // 77 * 1024 + 768.
    link->mode = tetraComboMode;
    receive (*link, { 0xC5, 77 });
    EXPECT_EQ (link->currentCombo.load(), 77);
    EXPECT_EQ (slice (link->presetBank.editBuffer, 600, 200), slice (link->comboBank->data, 77 * 1024 + 768, 200));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
}

namespace
{
/** Each host index's last value in what was taken. */
std::map<int, float> lastWords (const std::vector<HostValue>& values, std::map<int, float> words = {})
{
    // Later entries overwrite earlier ones, so the map holds each index's final value. Passing the
    // previous map in lets several drains accumulate.
    for (auto& v : values)
        words[v.index] = v.value;
    return words;
}

/** What the host holds once program `number` of bank 0 came in by program change in program mode
    before the window opened: both layers' values, the program-only pair, the bank and program. */
std::map<int, float> wordsOfProgram (MidiCntrState& link, int number, std::map<int, float> words = {})
{
    const auto& data = link.programBanks[0]->data;
    const auto valueAt = [&] (int layer, int p)
    {
        // The byte at number * 400 + layer * 200 + p, over the parameter's largest value and
        // limited to 1.
        return juce::jmin (1.0f, data[number * 400 + layer * 200 + p] / (float) link.maxValues[p]);
    };
    // Each layer has 102 + 64 indices, 332 in all. Adding 118 and 119 of layer A gives 334
    // parameter values, and bank 0 and the program number add two more.
    for (int layer = 0; layer < 2; ++layer)
    {
        for (int p = 0; p <= 101; ++p) words[layer * 200 + p] = valueAt (layer, p);
        for (int p = 120; p <= 183; ++p) words[layer * 200 + p] = valueAt (layer, p);
    }
    words[118] = valueAt (0, 118);
    words[119] = valueAt (0, 119);
    words[833] = 0.0f;
    words[800] = number / 127.0f;
    return words;
}
} // namespace

TEST (MidiCntrStateInput, ProgramsReplacedBeforeTheHostTookThemGiveOnlyTheLastSound)
{
    // Before the window opens a program change from the Tetra reaches the host as the program's
    // host values. One replaced by a later program before they were taken gives none of them, and
    // an edit from the Tetra keeps its place between the programs: every index's last value is
    // what the Tetra holds last.
    const int editNumber = 3;
    const int editIndex = tables().nrpnToParameterIndex (editNumber);

    struct Step { int program, edit; };
    struct Case { const char* label; std::vector<Step> steps; };
    const Case cases[] = {
        { "two programs", { { 9, -1 }, { 10, -1 } } },
        { "three programs", { { 9, -1 }, { 10, -1 }, { 11, -1 } } },
        { "a program, then an edit", { { 9, -1 }, { -1, 1 } } },
        { "an edit, then a program", { { -1, 1 }, { 9, -1 } } },
        { "a program, an edit, a program", { { 9, -1 }, { -1, 1 }, { 10, -1 } } },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = linktest::makeLink (platform);
        // With the editor closed, a program change sends every parameter of the program as host
        // values, which this test depends on.
        link->editorOpened = false;

        std::map<int, float> expected;
        size_t programs = 0, edits = 0;

        for (auto& step : c.steps)
        {
            if (step.program >= 0)
            {
                receive (*link, { 0xC0, (juce::uint8) step.program });
                // A program overwrites every index it covers, including the index of an earlier
                // edit.
                expected = wordsOfProgram (*link, step.program, expected);
                ++programs;
            }
            else
            {
                receiveNrpn (*link, 1, editNumber, step.edit);
                expected[editIndex] = step.edit / (float) link->maxValues[editIndex];
                ++edits;
            }
        }

        const auto values = takeValues (*link);
        EXPECT_EQ (lastWords (values), expected) << c.label;
        // Only the last program's 334 parameter values arrive, but every program still adds its
        // bank and program values and every edit adds its own. For a program, an edit and a
        // program, that is 334 + 4 + 1 = 339.
        EXPECT_EQ (values.size(), 334 + 2 * programs + edits) << c.label << ": one program's values, each bank and program, each edit";
    }
}

TEST (MidiCntrStateInput, ProgramChangesOnTheInputThreadWhileTheHostTakesEndWithTheLastSound)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    // Closed editor, so each program change produces a full set of host values for the taking
    // thread to race with.
    link->editorOpened = false;
    constexpr int changes = 3000;
    std::atomic<bool> done { false };

    std::thread input ([&]
    {
        for (int i = 0; i < changes; ++i)
        {
            // Program numbers wrap at 128. Every fifth change also sends an edit with value 1 to
            // number i % 90.
            receive (*link, { 0xC0, (juce::uint8) (i % 128) });
            if (i % 5 == 0)
                receiveNrpn (*link, 1, i % 90, 1);
        }
        done = true;
    });

    std::map<int, float> words;
    // Drains while the input thread is still writing, so takes fall between and inside program
    // changes.
    while (! done)
        words = lastWords (takeValues (*link), words);
    input.join();
    // One more drain after join picks up whatever arrived after the loop's last take.
    words = lastWords (takeValues (*link), words);

    // The last change is 2999 % 128 = 55. Whatever was taken along the way, each of that program's
    // indices must end on its value.
    const auto expected = wordsOfProgram (*link, (changes - 1) % 128);
    for (auto& [index, value] : expected)
        EXPECT_EQ (words[index], value) << index;
}

TEST (MidiCntrStateInput, SysexIsHandledOnlyWhenComplete)
{
    // A 384-byte program dump, split at bytes 200 and 300; none of the three pieces is complete on
    // its own.
    const auto dump = programEditBufferDump (patternOf (384, 3));
    const std::vector<juce::uint8> firstPart (dump.begin(), dump.begin() + 200);
    const std::vector<juce::uint8> middle (dump.begin() + 200, dump.begin() + 300);
    const std::vector<juce::uint8> lastPart (dump.begin() + 300, dump.end());
    // 2000 bytes from F0 to F7, more than the collected SysEx may hold.
    const std::vector<juce::uint8> oversized = [] { std::vector<juce::uint8> m (2000, 0x01); m.front() = 0xF0; m.back() = 0xF7; return m; }();
    // 1000 bytes with no end, later followed by 500 more and an F7, so the message grows past the
    // limit over several calls.
    const std::vector<juce::uint8> longStart = [] { std::vector<juce::uint8> m (1000, 0x01); m.front() = 0xF0; return m; }();
    const std::vector<juce::uint8> longRest (500, 0x02);
    const std::vector<juce::uint8> f7 { 0xF7 };
    const Event loaded { StateEventType::editBufferLoaded };
    // The expectations take a complete F0 01 26 31 F7 as this mode change carrying 0x31 = 49. That
    // makes it plain which bytes a completed message was built from.
    const Event combo { StateEventType::modeChanged, 0, 49 };

    using Step = std::vector<juce::uint8>;
    struct Case { const char* label; std::vector<Step> steps; bool partialAfterFirst; std::vector<Event> events; };
    // In 'a controller in between', the controller's bytes are appended to the unfinished SysEx,
    // so the completed message is nothing known. In 'a partial SysEx', handlePartialSysexMessage
    // throws away what had been collected, so the later pieces complete nothing.
    const Case cases[] = {
        { "whole", { dump }, false, { loaded } },
        { "in three pieces", { firstPart, middle, lastPart }, false, { loaded } },
        { "completed by a lone F7", { { 0xF0, 0x01, 0x26, 0x31 }, f7 }, false, { combo } },
        { "a controller in between is taken into it", { { 0xF0, 0x01, 0x26, 0x31 }, { 0xB0, 7, 1 }, f7 }, false, {} },
        { "a new F0 replaces the unfinished one", { firstPart, { 0xF0, 0x01, 0x26, 0x31, 0xF7 }, lastPart }, false, { combo } },
        { "a partial SysEx drops the unfinished one", { firstPart, middle, lastPart }, true, {} },
        { "the rest without a start", { middle, lastPart, f7 }, false, {} },
        { "longer than any Tetra message", { oversized }, false, {} },
        { "grows longer than any Tetra message", { longStart, longRest, f7 }, false, {} },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = linktest::makeLink (platform);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            receive (*link, c.steps[i]);
            // After every piece the collected SysEx stays at 1177 bytes or fewer, however long the
            // input grows.
            EXPECT_LE (link->sysexBuffer.size(), 1177) << c.label;
            if (i == 0 && c.partialAfterFirst)
                link->handlePartialSysexMessage (nullptr, c.steps[0].data(), (int) c.steps[0].size(), 0.0);
        }

        EXPECT_EQ (takeEvents (*link), c.events) << c.label;
        // Every case ends with the buffer empty, whether its message was handled or dropped.
        EXPECT_TRUE (link->sysexBuffer.isEmpty()) << c.label;
    }
}

TEST (MidiCntrStateInput, OldNotesGoWhereverTheCounterWraps)
{
    // As ints, the stamps from 2^31 on are negative: the ages must not be taken on that scale.
    constexpr double wrap = 2147483648.0;
    struct Case { const char* label; std::vector<double> times; std::vector<int> kept; };
    // Ages are measured at the last arrival. In the first case the first note is 550 ms old and
    // goes. In the second, the first is 600 ms old and goes, while the next is exactly 500 ms old
    // and stays. In the third, the first note is 521 ms old.
    const Case cases[] = {
        { "before and after the wrap", { wrap - 300, wrap - 100, wrap + 100, wrap + 250 }, { 1, 2, 3 } },
        { "a stamp of exactly -2^31", { wrap, wrap + 100, wrap + 600 }, { 1, 2 } },
        { "a stamp of exactly 2^31 - 1", { wrap - 1, wrap + 300, wrap + 520 }, { 1, 2 } },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = linktest::makeLink (platform);

        for (size_t i = 0; i < c.times.size(); ++i)
        {
            platform.clock.set (c.times[i]);
            receive (*link, { 0x90, (juce::uint8) (10 + i), 1 });
        }

        std::vector<std::pair<Bytes, int>> expected;
        for (int i : c.kept)
            expected.push_back ({ { 0x90, 10 + i, 1 }, (int) (juce::uint32) (juce::int64) c.times[(size_t) i] });

        EXPECT_EQ (thruQueueOf (*link), expected) << c.label;
    }
}

TEST (MidiCntrStateInput, NotesBeyondTheQueuesRoomDropTheOlderHalf)
{
    // However many arrive, at most the queue's room (1024) wait. A note that finds it full drops
    // the older half of them (by whole milliseconds); the newest always stay, in order.
    constexpr int room = kervex::link::thruQueueCapacity;
    struct Case { const char* label; int notes, notesPerMs, firstKept; };
    // The expected first kept notes follow from each arrival at a full queue leaving its newest
    // 512 notes. At four a millisecond it halves at notes 1024 and 1536, keeping 1024 to 2047.
    // With the clock still it halves at 1024, 1536, 2048 and 2560, keeping 2048 to 2999.
    const Case cases[] = {
        { "four notes a millisecond", 2 * room, 4, room },
        { "the clock standing still", 3000, 0, 2 * room },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        platform.clock.set (1000.0);
        auto link = linktest::makeLink (platform);
        // Note i's stamp is 1000 + i / 4 at four a millisecond, so notes 0 to 3 share 1000. With 0
        // notes per millisecond, every stamp is 1000.
        const auto stampOf = [&c] (int i) { return 1000 + (c.notesPerMs > 0 ? i / c.notesPerMs : 0); };
        // Key and velocity cycle through 1 to 127, so every byte is a valid data byte and
        // neighbouring notes differ.
        const auto noteOf = [] (int i) { return Bytes { 0x90, 1 + i % 127, 1 + (i / 127) % 127 }; };
        size_t mostWaiting = 0;

        for (int i = 0; i < c.notes; ++i)
        {
            platform.clock.set (stampOf (i));
            const auto b = noteOf (i);
            receive (*link, { (juce::uint8) b[0], (juce::uint8) b[1], (juce::uint8) b[2] });
            // Keeps the fullest the queue ever was, which is checked against its room afterwards.
            mostWaiting = std::max (mostWaiting, thruQueueOf (*link).size());
        }

        std::vector<std::pair<Bytes, int>> expected;
        for (int i = c.firstKept; i < c.notes; ++i)
            expected.push_back ({ noteOf (i), stampOf (i) });

        EXPECT_LE (mostWaiting, (size_t) room) << c.label;
        EXPECT_EQ (thruQueueOf (*link), expected) << c.label;
    }
}

/*
 * Feeds hand-built Tetra sysex messages straight into MidiCntrState::handleSysex and checks which
 * events it posts and which stored bytes change. Most tests build a fresh link from a
 * TestPlatform, pass messages through feed, then drain the posted events with takeEvents and read
 * banks and the edit buffer back through programSlot, comboSlot and slice. The transfer tests also
 * send requests and wait for the simulated MIDI port to go idle before reading what was sent, so
 * takeSent sees the requests that reply handling produced. Message validity, global-parameter
 * decoding, mode messages, dumps outside and inside a transfer, and direct stores and recall are
 * tested in turn.
 */
#include "TrafficTestSupport.h"
#include "support/DsiPacking.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace traffic;
using Dump = std::vector<juce::uint8>;

namespace
{
// The header after F0 is maker 01, device 26, command 02, then bank and slot; dumpOf builds the
// full message from this header and the data.
Dump programDump (int bank, int slot, const SimulatedTetra::Bytes& data) { return dumpOf ({ 0x01, 0x26, 0x02, bank, slot }, data); }
// Command 03 carries no numbers, so this dump is two bytes shorter than a slot dump of the same
// data.
Dump programEditBufferDump (const SimulatedTetra::Bytes& data) { return dumpOf ({ 0x01, 0x26, 0x03 }, data); }
// Command 22 plus the combo number, which makes it one byte longer than the combo edit buffer
// dump.
Dump comboDump (int combo, const SimulatedTetra::Bytes& data) { return dumpOf ({ 0x01, 0x26, 0x22, combo }, data); }
// Command 37 with no numbers after it.
Dump comboEditBufferDump (const SimulatedTetra::Bytes& data) { return dumpOf ({ 0x01, 0x26, 0x37 }, data); }

// Passes the whole message, F0 and F7 included, with its size as an int.
void feed (MidiCntrState& link, const Dump& message)
{
    link.handleSysex (message.data(), (int) message.size());
}

// Program slots are 400 bytes each in a bank's data, so slot 5 starts at byte 2000.
std::vector<juce::uint8> programSlot (MidiCntrState& link, int bank, int slot)
{
    return slice (link.programBanks[bank]->data, slot * 400, 400);
}

// Combo slots are 1024 bytes each, so combo 9 starts at byte 9216.
std::vector<juce::uint8> comboSlot (MidiCntrState& link, int combo)
{
    return slice (link.comboBank->data, combo * 1024, 1024);
}

// Builds what a combo dump should leave at the front of the edit buffer: the first 200 bytes of
// each 256-byte voice block, packed back to back into 800 bytes. Voice 2, for example, contributes
// combo bytes 512 to 711 at edit buffer bytes 400 to 599.
std::vector<juce::uint8> comboVoicesInEditBuffer (const SimulatedTetra::Bytes& combo)
{
    std::vector<juce::uint8> voices;
    for (int v = 0; v < 4; ++v)
        voices.insert (voices.end(), combo.begin() + v * 256, combo.begin() + v * 256 + 200);
    return voices;
}

// The Tetra requests the link sends: F0 01 26 05 bank slot F7 and F0 01 26 21 combo F7.
Bytes programRequest (int bank, int slot) { return { 0xF0, 0x01, 0x26, 0x05, bank, slot, 0xF7 }; }
Bytes comboRequest (int combo) { return { 0xF0, 0x01, 0x26, 0x21, combo, 0xF7 }; }

// Program patterns hold 384 data bytes; programRecordOf turns them into the 400-byte record the
// tests compare slots with, and the second seed makes programB differ from programA.
const auto programA = patternOf (384, 11);
const auto programB = patternOf (384, 12);
// A combo pattern is a full 1024-byte combo, compared with a slot byte for byte with no
// conversion.
const auto comboA = patternOf (1024, 13);
} // namespace

// Each refused case differs from a valid dump in one respect (maker, device, command, length,
// framing or a data byte with the high bit set) and must post no event and leave the edit buffer,
// bank 1 and the combo bank as they were.
TEST (MidiCntrStateSysex, OnlyTetraMessagesOfTheirLengthAreTaken)
{
    // Each lambda takes the dump by value, so the shared valid dumps stay intact and every case
    // gets its own copy.
    auto withByte = [] (Dump dump, size_t index, int value) { dump[index] = (juce::uint8) value; return dump; };
    // Cuts the dump and closes it again with F7, so only the length is wrong.
    auto truncated = [] (Dump dump, size_t size) { dump.resize (size); dump.back() = 0xF7; return dump; };
    // Adds one zero data byte before the F7, so the framing stays valid and only the length grows
    // by one.
    auto extended = [] (Dump dump) { dump.insert (dump.end() - 1, 0x00); return dump; };

    const auto editBuffer = programEditBufferDump (programA);
    const auto slotDump = programDump (1, 5, programA);
    const auto combo = comboDump (3, comboA);
    const auto comboEdit = comboEditBufferDump (comboA);
    // A universal identity reply: it holds 01 26 further in but not right after F0, so it must not
    // pass as a Tetra message.
    auto identityReply = Dump { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, 0x26, 0x01, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0xF7 };

    // events lists what must be posted, in order; an empty list means the message is refused.
    struct Case { const char* label; Dump message; std::vector<Event> events; };
    // The length cases show that command and length are checked together: command 03 at a slot
    // dump's length, 02 at an edit buffer's, 22 at the combo edit buffer's 1176 bytes and 37 at a
    // combo slot's 1177 are all refused. A 0x90 at byte 100 is a status byte inside the data and
    // refuses the whole message.
    const std::vector<Case> cases = {
        { "program edit buffer", editBuffer, { { StateEventType::editBufferLoaded } } },
        { "program slot", slotDump, { { StateEventType::programBankChanged }, { StateEventType::editBufferLoaded } } },
        { "combo slot", combo, { { StateEventType::comboBankChanged }, { StateEventType::editBufferLoaded } } },
        { "combo edit buffer", comboEdit, { { StateEventType::editBufferLoaded } } },
        { "another maker with 26 third", withByte (editBuffer, 1, 0x02), {} },
        { "another device", withByte (editBuffer, 2, 0x25), {} },
        { "identity reply", identityReply, {} },
        { "03 at the slot dump's length", withByte (slotDump, 3, 0x03), {} },
        { "02 at the edit buffer's length", withByte (editBuffer, 3, 0x02), {} },
        { "22 at 1176", withByte (comboEdit, 3, 0x22), {} },
        { "37 at 1177", withByte (combo, 3, 0x37), {} },
        { "combo with six header bytes (1178)", extended (combo), {} },
        { "program dump one byte long", extended (slotDump), {} },
        { "truncated program dump", truncated (slotDump, 223), {} },
        { "no F7 at the end", withByte (editBuffer, editBuffer.size() - 1, 0x00), {} },
        { "no F0 at the start", withByte (editBuffer, 0, 0x90), {} },
        { "a status byte inside", withByte (editBuffer, 100, 0x90), {} },
        { "header alone", { 0xF0, 0x01, 0x26, 0xF7 }, {} },
        { "unknown command", { 0xF0, 0x01, 0x26, 0x40, 0xF7 }, {} },
    };

    for (auto& c : cases)
    {
        // A fresh platform and link per case keep one case's stored bytes and events from reaching
        // the next.
        TestPlatform platform;
        auto link = linktest::makeLink (platform);
        // These snapshots are compared only when the case expects no events, since accepted dumps
        // change state.
        const auto editBufferBefore = link->presetBank.editBuffer;
        const auto bank1Before = link->programBanks[1]->data;
        const auto combosBefore = link->comboBank->data;

        feed (*link, c.message);

        EXPECT_EQ (takeEvents (*link), c.events) << c.label;
        if (c.events.empty())
        {
            EXPECT_EQ (link->presetBank.editBuffer, editBufferBefore) << c.label;
            EXPECT_EQ (link->programBanks[1]->data, bank1Before) << c.label;
            EXPECT_EQ (link->comboBank->data, combosBefore) << c.label;
        }
    }
}

// Command 0F: each pair of data bytes is one value, low nibble first, and only the low four bits
// of each byte count. 01 02 gives 0x21, 7F 7F gives 0xFF and 1A 20 gives 0x0A. A trailing odd byte
// is ignored, values overwrite from index 0 onward, and the array grows when more values arrive
// than it holds.
TEST (MidiCntrStateSysex, GlobalDumpDecodesNibblePairsBeforeTheF7)
{
    struct Case { const char* label; Dump message; std::vector<int> expected; };
    const Case cases[] = {
        { "two values", { 0xF0, 0x01, 0x26, 0x0F, 0x01, 0x02, 0x03, 0x04, 0xF7 }, { 0x21, 0x43, 9, 9, 9 } },
        { "an odd byte has no partner", { 0xF0, 0x01, 0x26, 0x0F, 0x01, 0x02, 0x03, 0xF7 }, { 0x21, 9, 9, 9, 9 } },
        { "nibbles are masked", { 0xF0, 0x01, 0x26, 0x0F, 0x7F, 0x7F, 0x1A, 0x20, 0xF7 }, { 0xFF, 0x0A, 9, 9, 9 } },
        { "no values", { 0xF0, 0x01, 0x26, 0x0F, 0xF7 }, { 9, 9, 9, 9, 9 } },
        { "grows", { 0xF0, 0x01, 0x26, 0x0F, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0xF7 }, { 1, 2, 3, 4, 5, 6 } },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = linktest::makeLink (platform);
        // Five 9s make untouched entries visible: any 9 left in the result was not written.
        link->globalParameters.insertMultiple (0, 9, 5);

        feed (*link, c.message);

        EXPECT_EQ (std::vector<int> (link->globalParameters.begin(), link->globalParameters.end()), c.expected) << c.label;
        // The flag is set and the event posted even when the dump carries no values.
        EXPECT_TRUE (link->globalsReceived.load()) << c.label;
        EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::globalsReceived } })) << c.label;
    }
}

// Commands 30 and 31 post modeChanged with the command byte, 48 or 49, as the event's last number,
// yet leave the stored mode alone.
TEST (MidiCntrStateSysex, ModeMessagesAreOnlyAnnounced)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    // Starting in combo mode shows that neither message rewrites the stored mode.
    link->mode = tetraComboMode;

    feed (*link, { 0xF0, 0x01, 0x26, 0x30, 0xF7 });
    feed (*link, { 0xF0, 0x01, 0x26, 0x31, 0xF7 });

    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::modeChanged, 0, 48 }, { StateEventType::modeChanged, 0, 49 } }));
    EXPECT_EQ (link->mode.load(), (int) tetraComboMode);
}

// With no transfer running, a program slot dump is stored, selected on the current layer and
// loaded into the edit buffer; a combo slot dump is stored, becomes the current combo and loads
// its voices; edit buffer dumps only load.
TEST (MidiCntrStateSysex, DumpsOutsideATransfer)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    // Layer 1 is current, so the slot dump selects its bank and program on layer 1.
    link->currentLayer = 1;
    const auto record = programRecordOf (programA);

    // A slot dump: stored, selected, loaded.
    feed (*link, programDump (1, 5, programA));
    EXPECT_EQ (programSlot (*link, 1, 5), record);
    EXPECT_EQ (link->layerBank[1], 1);
    EXPECT_EQ (link->layerProgram[1], 5);
    EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 400), record);
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::programBankChanged }, { StateEventType::editBufferLoaded } }));

    // A bank byte above 3 names no bank: no bank and no selection change, the edit buffer loads.
    const auto banksBefore = std::vector<juce::Array<juce::uint8>> { link->programBanks[0]->data, link->programBanks[1]->data,
                                                                     link->programBanks[2]->data, link->programBanks[3]->data };
    // Bank 4 is just past the four banks 0 to 3.
    feed (*link, programDump (4, 6, programB));
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (link->programBanks[b]->data, banksBefore[(size_t) b]) << b;
    EXPECT_EQ (link->layerBank[1], 1);
    EXPECT_EQ (link->layerProgram[1], 5);
    EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 400), programRecordOf (programB));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));

    // An edit buffer dump only loads the edit buffer.
    const auto tail = slice (link->presetBank.editBuffer, 400, 600);
    // The 600 bytes after the first 400, saved just above, must survive: a program edit buffer
    // dump writes only the first 400.
    feed (*link, programEditBufferDump (programA));
    EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 400), record);
    EXPECT_EQ (slice (link->presetBank.editBuffer, 400, 600), tail);
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));

    // Combos: a slot dump becomes the current combo; an edit buffer dump only loads.
    feed (*link, comboDump (9, comboA));
    EXPECT_EQ (comboSlot (*link, 9), std::vector<juce::uint8> (comboA.begin(), comboA.end()));
    EXPECT_EQ (link->currentCombo.load(), 9);
    // The combo's four 200-byte voices fill the first 800 bytes of the edit buffer.
    EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 800), comboVoicesInEditBuffer (comboA));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::comboBankChanged }, { StateEventType::editBufferLoaded } }));

    const auto otherCombo = patternOf (1024, 14);
    feed (*link, comboEditBufferDump (otherCombo));
    EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 800), comboVoicesInEditBuffer (otherCombo));
    // Slot 9 still holds comboA, so an edit buffer dump is not stored into the bank.
    EXPECT_EQ (comboSlot (*link, 9), std::vector<juce::uint8> (comboA.begin(), comboA.end()));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
}

// A transfer waits for one reply at a time and moves on only when that exact bank and slot arrive.
// Anything else, including a second copy of the reply already taken, is dropped without storing,
// selecting, loading or sending.
TEST (MidiCntrStateSysex, TransferTakesOnlyTheAwaitedReplyOnce)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    // The first request, for bank 2 slot 0, goes out three times, so several answers to it can
    // arrive.
    startTransfer (*link, 0, 2);
    // Waits for the MIDI port to be idle so takeSent sees every request queued so far.
    EXPECT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_EQ (takeSent (platform.midi), (std::vector<Bytes> (3, programRequest (2, 0))));
    const auto bank2Before = link->programBanks[2]->data;
    const auto editBufferBefore = link->presetBank.editBuffer;

    // The awaited reply: stored, announced, the next slot requested.
    feed (*link, programDump (2, 0, programA));
    EXPECT_EQ (programSlot (*link, 2, 0), programRecordOf (programA));
    // transferProgress carries the bank and slot of the reply just stored.
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::transferProgress, 2, 0 } }));
    EXPECT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_EQ (takeSent (platform.midi), (std::vector<Bytes> { programRequest (2, 1) }));

    // The answers to the repeated first request, another slot, another bank and a combo: dropped.
    for (const auto& dump : { programDump (2, 0, programB), programDump (2, 0, programB), programDump (2, 9, programB),
                              programDump (1, 1, programB), comboDump (1, comboA) })
    {
        feed (*link, dump);
        EXPECT_TRUE (takeEvents (*link).empty());
        EXPECT_TRUE (platform.midi.waitUntilIdle());
        EXPECT_TRUE (takeSent (platform.midi).empty());
    }
    EXPECT_EQ (programSlot (*link, 2, 0), programRecordOf (programA)) << "a late duplicate does not overwrite";
    EXPECT_EQ (programSlot (*link, 2, 9), slice (bank2Before, 9 * 400, 400));
    // Dropped dumps neither load the edit buffer nor select anything on layer 0.
    EXPECT_EQ (link->presetBank.editBuffer, editBufferBefore);
    EXPECT_EQ (link->layerBank[0], 0);

    // An edit buffer dump is handled the same in every state.
    feed (*link, programEditBufferDump (programB));
    // Edit buffer dumps pass regardless of the transfer and load even while a reply is awaited.
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));

    // The awaited slot 1 is still taken after all the dropped messages, and slot 2 is asked for
    // next.
    feed (*link, programDump (2, 1, programB));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::transferProgress, 2, 1 } }));
    EXPECT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_EQ (takeSent (platform.midi), (std::vector<Bytes> { programRequest (2, 2) }));
}

// Reaching slot 127 ends a transfer or moves it on: kind 0 copies one bank and finishes there,
// while kind 7 asks for the next bank's slot 0 until bank 3's last slot finishes it. Finishing
// posts programBankChanged then transferFinished and sends nothing more.
TEST (MidiCntrStateSysex, TransferEndsOfBanks)
{
    struct Case { const char* label; int kind, bank; std::vector<Event> events; std::vector<Bytes> requests; };
    const Case cases[] = {
        { "one bank ends with its last slot", 0, 2,
          { { StateEventType::transferProgress, 2, 127 }, { StateEventType::programBankChanged }, { StateEventType::transferFinished } }, {} },
        { "all banks move to the next bank", 7, 0, { { StateEventType::transferProgress, 0, 127 } }, { programRequest (1, 0) } },
        { "all banks end with bank 3", 7, 3,
          { { StateEventType::transferProgress, 3, 127 }, { StateEventType::programBankChanged }, { StateEventType::transferFinished } }, {} },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto link = makeSendingLink (platform);
        // The transfer state is set by hand to reach the last slot without 127 earlier replies;
        // sendCommand then asks for slot 127, which becomes the reply the transfer accepts.
        link->transfer.kind = c.kind;
        link->transfer.storeIntoBank = true;
        link->transfer.active = true;
        link->sendCommand (requestProgramDump, c.bank, 127);
        EXPECT_TRUE (platform.midi.waitUntilIdle());
        // The request itself is discarded; only what the reply causes is checked.
        takeSent (platform.midi);

        feed (*link, programDump (c.bank, 127, programA));
        EXPECT_EQ (takeEvents (*link), c.events) << c.label;
        EXPECT_TRUE (platform.midi.waitUntilIdle());
        EXPECT_EQ (takeSent (platform.midi), c.requests) << c.label;
        EXPECT_EQ (programSlot (*link, c.bank, 127), programRecordOf (programA)) << c.label;
        if (! c.requests.empty())
        {
            // Moving on sets the transfer's bank to the next and its program to 0, so bank 0 slot
            // 127 leads to bank 1 slot 0.
            EXPECT_EQ (link->transfer.bank.load(), c.bank + 1) << c.label;
            EXPECT_EQ (link->transfer.program.load(), 0) << c.label;

            // A repeat of the last slot while the next bank's first is awaited is dropped and asks
            // for nothing more: the awaited request is already out.
            feed (*link, programDump (c.bank, 127, programB));
            EXPECT_TRUE (takeEvents (*link).empty()) << c.label;
            EXPECT_TRUE (platform.midi.waitUntilIdle());
            EXPECT_TRUE (takeSent (platform.midi).empty()) << c.label;
            EXPECT_EQ (programSlot (*link, c.bank, 127), programRecordOf (programA)) << c.label;
        }
    }
}

// Once a transfer has finished or been ended, a late reply to one of its requests is not stored,
// selected or loaded. A request sent with no transfer active is answered like any other slot dump,
// even for the same slot.
TEST (MidiCntrStateSysex, RepliesAfterTheTransferEndedAreDropped)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    link->transfer.kind = 0;
    link->transfer.storeIntoBank = true;
    link->transfer.active = true;
    // A one-bank transfer at its last slot, so the reply below finishes it.
    link->sendCommand (requestProgramDump, 3, 127);
    feed (*link, programDump (3, 127, programA));
    // Drains the finishing events so the checks below see only what the repeats cause.
    takeEvents (*link);

    // A repeat while the window has not yet cleared the flags, and after it has.
    feed (*link, programDump (3, 127, programB));
    // endTransfer clears the transfer flags; the same repeat is fed before and after it.
    endTransfer (*link);
    feed (*link, programDump (3, 127, programB));

    EXPECT_TRUE (takeEvents (*link).empty());
    EXPECT_EQ (programSlot (*link, 3, 127), programRecordOf (programA));
    EXPECT_EQ (link->layerBank[0], 0);
    // Not programB: neither repeat reached the edit buffer.
    EXPECT_NE (slice (link->presetBank.editBuffer, 0, 400), programRecordOf (programB));

    // A cancelled transfer's outstanding reply is dropped too.
    link->transfer.storeIntoBank = true;
    link->transfer.active = true;
    link->sendCommand (requestProgramDump, 1, 40);
    endTransfer (*link);
    feed (*link, programDump (1, 40, programB));
    EXPECT_TRUE (takeEvents (*link).empty());
    EXPECT_NE (programSlot (*link, 1, 40), programRecordOf (programB));

    // A request of the window's own outside a transfer is answered as usual, the same slot too.
    link->sendCommand (requestProgramDump, 3, 127);
    feed (*link, programDump (3, 127, programB));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::programBankChanged }, { StateEventType::editBufferLoaded } }));
    EXPECT_EQ (programSlot (*link, 3, 127), programRecordOf (programB));
    EXPECT_EQ (link->layerBank[0], 3);
    EXPECT_EQ (link->layerProgram[0], 127);
}

// Kind 10 transfers combos: only the awaited combo number is taken, a repeat and a program dump
// are dropped, and combo 127 finishes the transfer. Replies go into the combo bank only.
TEST (MidiCntrStateSysex, ComboTransferSteps)
{
    TestPlatform platform;
    auto link = makeSendingLink (platform);
    link->transfer.kind = 10;
    link->transfer.storeIntoBank = true;
    link->transfer.active = true;
    const auto editBufferBefore = link->presetBank.editBuffer;

    // Asks for combo 126, so the transfer awaits it and one more reply after it ends the transfer.
    link->sendCommand (requestComboDump, 0, 126);
    EXPECT_TRUE (platform.midi.waitUntilIdle());
    takeSent (platform.midi);
    feed (*link, comboDump (126, comboA));
    feed (*link, comboDump (126, patternOf (1024, 15)));   // a repeat
    // One progress event for two feeds: the repeat was dropped.
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::transferProgress, 0, 126 } }));
    EXPECT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_EQ (takeSent (platform.midi), (std::vector<Bytes> { comboRequest (127) }));

    feed (*link, programDump (0, 127, programA));   // a program dump during a combo transfer
    feed (*link, comboDump (127, comboA));
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::transferProgress, 0, 127 },
                                                          { StateEventType::comboBankChanged },
                                                          { StateEventType::transferFinished } }));
    EXPECT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_TRUE (takeSent (platform.midi).empty());
    EXPECT_EQ (comboSlot (*link, 126), std::vector<juce::uint8> (comboA.begin(), comboA.end()));
    EXPECT_EQ (comboSlot (*link, 127), std::vector<juce::uint8> (comboA.begin(), comboA.end()));
    // The combo transfer left the edit buffer and the current combo untouched.
    EXPECT_EQ (link->presetBank.editBuffer, editBufferBefore);
    EXPECT_EQ (link->currentCombo.load(), 0);
}

// storeProgram and storeCombo write straight into a bank slot or the edit buffer; a bank outside 0
// to 3, a program slot outside 0 to 127 or combo 128 is refused with no event and no change. One
// link serves every case, so each case compares against the state the earlier ones left.
TEST (MidiCntrStateSysex, StoresAndRecallForTheWindowAndTheProcessor)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    const auto program = patternBytes (400, 21);
    const auto combo = patternBytes (1024, 22);

    struct Case { const char* label; bool toBank; int bank, slot; bool stores; };
    const Case programCases[] = {
        { "bank 3 slot 127", true, 3, 127, true },
        { "bank 4", true, 4, 0, false },
        { "bank -1", true, -1, 0, false },
        { "slot 128", true, 0, 128, false },
        { "edit buffer", false, 9, 999, true },
    };

    for (auto& c : programCases)
    {
        const auto editBufferBefore = link->presetBank.editBuffer;
        // For the edit buffer, bank 9 and slot 999 do not stop the store, though both are out of
        // range for a bank.
        link->storeProgram (c.toBank, c.bank, c.slot, program.getRawDataPointer(), program.size());
        const auto events = takeEvents (*link);

        if (! c.stores)
        {
            EXPECT_TRUE (events.empty()) << c.label;
            EXPECT_EQ (link->presetBank.editBuffer, editBufferBefore) << c.label;
        }
        else if (c.toBank)
        {
            EXPECT_EQ (events, (std::vector<Event> { { StateEventType::programBankChanged } })) << c.label;
            EXPECT_EQ (programSlot (*link, c.bank, c.slot), slice (program, 0, 400)) << c.label;
        }
        else
        {
            EXPECT_EQ (events, (std::vector<Event> { { StateEventType::editBufferLoaded } })) << c.label;
            EXPECT_EQ (slice (link->presetBank.editBuffer, 0, 400), slice (program, 0, 400)) << c.label;
        }
    }

    link->storeCombo (true, 5, combo.getRawDataPointer(), combo.size());
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::comboBankChanged } }));
    EXPECT_EQ (comboSlot (*link, 5), slice (combo, 0, 1024));
    // Combo 128 is one past the last slot and stores nothing.
    link->storeCombo (true, 128, combo.getRawDataPointer(), combo.size());
    EXPECT_TRUE (takeEvents (*link).empty());
    link->storeCombo (false, 0, combo.getRawDataPointer(), combo.size());
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
    // Voice 1 starts at byte 256 of the combo and lands at byte 200 of the edit buffer, right
    // after voice 0's 200 bytes.
    EXPECT_EQ (slice (link->presetBank.editBuffer, 200, 200), slice (combo, 256, 200));

    // Recall: the current preset slot becomes the edit buffer, which grows when it is shorter.
    const auto slotBytes = patternBytes (1000, 23);
    // Fills preset slot 7 through the pointer that presetBank.slot returns.
    std::memcpy (link->presetBank.slot (7), slotBytes.getRawDataPointer(), 1000);
    link->currentPresetSlot = 7;
    // Cutting the edit buffer to 10 bytes shows that recall brings it back to the slot's full 1000
    // bytes.
    link->presetBank.editBuffer.resize (10);
    link->recallCurrentPreset();
    EXPECT_EQ (link->presetBank.editBuffer, slotBytes);
    EXPECT_EQ (takeEvents (*link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
}

// Which slot dumps the MIDI link takes once a bank transfer has ended: a transfer's reply that
// comes late (the last request's, or a repeat of the one before) changes nothing, while the user's
// own request for a slot afterwards is answered as usual.

#include "engine/LinkTestSupport.h"
#include "engine/TrafficTestSupport.h"

#include <gtest/gtest.h>

namespace
{
std::vector<juce::uint8> slotDump (int bank, int slot, int seed)
{
    return traffic::dumpOf ({ 0x01, 0x26, 0x02, bank, slot }, traffic::patternOf (384, seed));
}

void receive (MidiCntrState& link, const std::vector<juce::uint8>& dump)
{
    link.handleSysex (dump.data(), (int) dump.size());
}

std::vector<juce::uint8> slotOf (MidiCntrState& link, int bank, int slot)
{
    const EditDataLock::ScopedLockType guard (link.dataLock);
    const auto* data = link.programBanks[bank]->data.getRawDataPointer() + slot * 400;
    return { data, data + 400 };
}

std::vector<juce::uint8> editBufferOf (MidiCntrState& link)
{
    const EditDataLock::ScopedLockType guard (link.dataLock);
    return { link.presetBank.editBuffer.begin(), link.presetBank.editBuffer.end() };
}
} // namespace

TEST (MidiCntrStateTransferReplies, LateRepliesOfAnEndedTransferChangeNothingButTheUsersOwnRequestIsAnswered)
{
    TestPlatform platform;
    auto link = traffic::makeSendingLink (platform);

    // A receive of bank B: slot 0 is taken and asks for slot 1; then the user cancels.
    link->transfer.kind = 0;
    link->transfer.storeIntoBank = true;
    link->transfer.active = true;
    link->sendCommand (requestProgramDump, 1, 0);
    receive (*link, slotDump (1, 0, 10));
    EXPECT_EQ (slotOf (*link, 1, 0), traffic::programRecordOf (traffic::patternOf (384, 10)));
    link->transfer.active = false;
    link->transfer.storeIntoBank = false;
    link->transfer.kind = -1;
    link->takeStateEvents();

    const auto slot0 = slotOf (*link, 1, 0);
    const auto slot1 = slotOf (*link, 1, 1);
    const auto editBuffer = editBufferOf (*link);

    // A repeat of slot 0's reply and the reply to slot 1, both after the end.
    receive (*link, slotDump (1, 0, 11));
    receive (*link, slotDump (1, 1, 12));
    EXPECT_EQ (slotOf (*link, 1, 0), slot0);
    EXPECT_EQ (slotOf (*link, 1, 1), slot1);
    EXPECT_EQ (editBufferOf (*link), editBuffer);
    EXPECT_TRUE (link->takeStateEvents().isEmpty());

    // The user asks for slot 0 afterwards: its reply is the user's and is taken.
    link->sendCommand (requestProgramDump, 1, 0);
    receive (*link, slotDump (1, 0, 13));
    const auto expected = traffic::programRecordOf (traffic::patternOf (384, 13));
    EXPECT_EQ (slotOf (*link, 1, 0), expected);
    auto edited = editBufferOf (*link);
    edited.resize (400);
    EXPECT_EQ (edited, expected);
}

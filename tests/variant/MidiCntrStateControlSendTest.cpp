#include "engine/TrafficTestSupport.h"

#include <gtest/gtest.h>

using namespace traffic;

// The control build's NRPN sender has no latency: every NRPN leaves at once, with the same running
// cache as the instrument build's.
TEST (MidiCntrStateControlSend, NrpnLeavesAtOnce)
{
    TestPlatform platform;
    platform.clock.set (7000.0);
    auto link = makeSendingLink (platform);
    link->baseChannel = 2;

    link->sendNrpn (1, 300, 129);
    link->sendNrpn (1, 300, 129);
    link->sendNrpn (1, 300, 130);
    ASSERT_TRUE (platform.midi.waitUntilIdle());

    const auto sent = platform.midi.sentTo ("Tetra");
    std::vector<Bytes> bytes;
    for (auto& s : sent)
    {
        bytes.push_back (bytesOf (s.message));
        EXPECT_DOUBLE_EQ (s.timeMs, 7000.0);
    }
    EXPECT_EQ (bytes, (std::vector<Bytes> { { 0xB2, 99, 2 }, { 0xB2, 98, 44 }, { 0xB2, 6, 1 }, { 0xB2, 38, 1 }, { 0xB2, 38, 2 } }));
}

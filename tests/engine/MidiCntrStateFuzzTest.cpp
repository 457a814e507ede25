// Arbitrary bytes from the wire fed to the input callback: random bytes, mutated Tetra dumps,
// truncated and oversized SysEx, malformed channel messages, in pieces of any length, with the
// link's modes and transfer state changing in between. Run under the address and undefined
// behaviour sanitizers by the test script, it shows that nothing that arrives reads or writes
// outside a buffer; the invariants show that nothing lands out of range either. The libFuzzer
// harness tests/fuzz/MidiInputFuzz.cpp feeds the same way far more inputs.

#include "LinkFuzzSupport.h"

#include <gtest/gtest.h>

using namespace linkfuzz;

TEST (MidiCntrStateFuzz, ArbitraryInputStaysInItsBuffers)
{
    TestPlatform platform;
    platform.clock.set (1000.0);
    auto link = makeSendingLink (platform);
    const auto valid = validMessages();
    juce::MidiDataConcatenator parser (256);
    juce::Random random (0x7E7A);
    constexpr int numInputs = 20000;

    for (int input = 0; input < numInputs; ++input)
    {
        if (input % 10 == 0)
            changeState (*link, random);

        deliver (*link, parser, random, nextStream (random, valid));

        platform.clock.advance (random.nextInt (700));
        if (random.nextInt (4) == 0)
            link->timerCallback();

        ASSERT_EQ (brokenInvariant (*link, platform.midi), "") << "input " << input;
    }
}

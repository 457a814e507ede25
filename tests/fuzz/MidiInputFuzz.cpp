// Bytes from the MIDI input port, handed to the MIDI link's input callback the ways the platform
// delivers them (through JUCE's byte-stream parser in chunks, or cut into messages anywhere), with
// the link's modes and transfer state set from the input. The link must stay within its buffers
// and keep every value it hands on in range.

#include "FuzzSupport.h"
#include "engine/LinkFuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& platform = fuzz::platform().test;
    auto* link = &fuzz::link();
    static const bool connected = [link] { traffic::connect (*link, false); return link->outputIsOpen(); }();
    fuzz::check (connected, "output to the Tetra not open");

    // The first eight bytes choose the state and the way of delivery, the rest is the stream.
    juce::int64 seed = 0;
    if (size < sizeof (seed))
        return 0;

    std::memcpy (&seed, data, sizeof (seed));
    juce::Random random (seed);
    const linkfuzz::Stream stream (data + sizeof (seed), data + size);

    // Each input starts from a state of its own, not from what the previous one left.
    link->handlePartialSysexMessage (nullptr, nullptr, 0, 0.0);
    link->transfer.active = false;
    link->transfer.storeIntoBank = false;
    link->transfer.kind = -1;
    linkfuzz::changeState (*link, random);

    juce::MidiDataConcatenator parser (256);
    linkfuzz::deliver (*link, parser, random, stream);

    platform.clock.advance (random.nextInt (700));
    if (random.nextInt (4) == 0)
        link->timerCallback();

    const auto broken = linkfuzz::brokenInvariant (*link, platform.midi);
    if (! broken.empty())
        fuzz::fail (broken);

    return 0;
}

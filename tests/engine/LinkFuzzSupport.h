#pragma once

// Arbitrary bytes from the wire for the MIDI link's input callback, shared by the fuzz test and the
// libFuzzer harness of the MIDI input: streams to feed, the ways the platform delivers them, state
// changes in between, and the invariants the link keeps whatever arrives.

#include "TrafficTestSupport.h"
#include "support/DsiPacking.h"

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

#include <string>

namespace linkfuzz
{
using namespace traffic;
using Stream = std::vector<juce::uint8>;

/** Valid messages of every kind the Tetra sends, to mutate. */
inline std::vector<Stream> validMessages()
{
    Stream globals { 0xF0, 0x01, 0x26, 0x0F };
    for (int i = 0; i < 64; ++i)
        globals.push_back ((juce::uint8) (i & 0x0F));
    globals.push_back (0xF7);

    return {
        dumpOf ({ 0x01, 0x26, 0x02, 1, 5 }, patternOf (384, 1)),
        dumpOf ({ 0x01, 0x26, 0x03 }, patternOf (384, 2)),
        dumpOf ({ 0x01, 0x26, 0x22, 9 }, patternOf (1024, 3)),
        dumpOf ({ 0x01, 0x26, 0x37 }, patternOf (1024, 4)),
        globals,
        { 0xF0, 0x01, 0x26, 0x30, 0xF7 },
        { 0xF0, 0x01, 0x26, 0x31, 0xF7 },
        { 0xB0, 99, 0, 0xB0, 98, 20, 0xB0, 6, 0, 0xB0, 38, 100 },
        { 0xB2, 99, 3, 0xB2, 98, 29, 0xB2, 6, 0, 0xB2, 38, 1 },
        { 0xB0, 32, 2, 0xC0, 17 },
        { 0x90, 60, 100, 0x80, 60, 0, 0xE0, 0x7F, 0x7F, 0xD0, 5, 0xA0, 1, 2 },
    };
}

inline Stream randomBytes (juce::Random& random, int maxLength)
{
    Stream bytes ((size_t) (1 + random.nextInt (maxLength)));
    for (auto& b : bytes)
        b = (juce::uint8) random.nextInt (256);
    return bytes;
}

inline Stream mutated (juce::Random& random, Stream message)
{
    const int edits = 1 + random.nextInt (4);
    for (int i = 0; i < edits && ! message.empty(); ++i)
    {
        const auto at = (size_t) random.nextInt ((int) message.size());
        switch (random.nextInt (4))
        {
            case 0: message[at] = (juce::uint8) random.nextInt (256); break;
            case 1: message[at] ^= 0x80; break;
            case 2: message.insert (message.begin() + (std::ptrdiff_t) at, (juce::uint8) random.nextInt (256)); break;
            default: message.erase (message.begin() + (std::ptrdiff_t) at); break;
        }
    }
    return message;
}

inline Stream nextStream (juce::Random& random, const std::vector<Stream>& valid)
{
    const auto& seed = valid[(size_t) random.nextInt ((int) valid.size())];

    switch (random.nextInt (6))
    {
        case 0: return randomBytes (random, 64);
        case 1:
        {
            // A long SysEx of random bytes, with or without its end.
            auto bytes = randomBytes (random, 3000);
            bytes.front() = 0xF0;
            if (random.nextBool())
                bytes.back() = 0xF7;
            return bytes;
        }
        case 2: return mutated (random, seed);
        case 3: return Stream (seed.begin(), seed.begin() + 1 + random.nextInt ((int) seed.size()));   // truncated
        case 4:
        {
            // Oversized: a valid start that goes on far past any Tetra message.
            Stream big (seed.begin(), seed.end() - 1);
            big.resize (big.size() + (size_t) random.nextInt (4000), (juce::uint8) random.nextInt (128));
            big.push_back (0xF7);
            return big;
        }
        default: return seed;
    }
}

/** Hands a stream to the link as the platform would: JUCE's byte-stream parser turns the bytes,
    arriving in chunks, into messages and partial SysEx; or, as a driver that cuts messages
    anywhere might, in pieces of any length, each piece one message. */
inline void deliver (MidiCntrState& link, juce::MidiDataConcatenator& parser, juce::Random& random, const Stream& stream)
{
    const bool parsed = random.nextBool();
    const bool wholeMessages = random.nextBool();

    for (size_t start = 0; start < stream.size();)
    {
        const auto left = (int) (stream.size() - start);
        const auto length = (size_t) (wholeMessages ? left : 1 + random.nextInt (juce::jmin (left, 600)));

        if (parsed)
            parser.pushMidiData (stream.data() + start, (int) length, 0.0, (juce::MidiInput*) nullptr, link);
        else if (random.nextInt (20) == 0)
            link.handlePartialSysexMessage (nullptr, stream.data() + start, (int) length, 0.0);
        else
            link.handleIncomingMidiMessage (nullptr, juce::MidiMessage (stream.data() + start, (int) length));

        start += length;
    }
}

inline void changeState (MidiCntrState& link, juce::Random& random)
{
    link.mode = random.nextBool() ? tetraProgramMode : tetraComboMode;
    link.multiMode = random.nextInt (3) == 0;
    link.baseChannel = 1 + random.nextInt (16);
    link.currentLayer = random.nextInt (4);
    // Mostly as in use: the window open, so a program change loads the edit buffer rather than
    // sending the whole program (which is slow on the in-memory backend).
    link.editorOpened = random.nextInt (20) != 0;

    if (random.nextInt (3) == 0)
    {
        const int kinds[] = { 0, 7, 10 };
        link.transfer.kind = kinds[random.nextInt (3)];
        link.transfer.storeIntoBank = random.nextBool();
        link.transfer.active = random.nextBool();
        if (link.transfer.kind == 10)
            link.sendCommand (requestComboDump, 0, random.nextInt (128));
        else
            link.sendCommand (requestProgramDump, random.nextInt (4), random.nextInt (128));
    }
}

/** The first invariant the link breaks, or an empty text. Takes what the link queued for the host
    and the window meanwhile (it checks the host values and gestures on the way), into arrays kept
    between calls, as the processor's drain does, so the queues and the checks stop allocating
    once grown. One thread at a time. */
inline std::string brokenInvariant (MidiCntrState& link)
{
    std::string broken;
    const auto check = [&broken] (bool holds, const char* what)
    {
        if (! holds && broken.empty())
            broken = what;
    };

    check (link.sysexBuffer.size() <= 1177, "SysEx buffer longer than the longest Tetra message");
    check (link.presetBank.editBuffer.size() == 1000, "edit buffer size");
    check (link.touchedParameters.size() == 800, "gesture flags");
    check (link.touchedList.size() <= 800, "open gestures");
    check (link.globalParameters.size() <= (1177 - 5) / 2, "global parameters");

    for (int b = 0; b < 4; ++b)
        check (link.programBanks[b]->data.size() == 51200, "program bank size");

    check (link.comboBank->data.size() == 131072, "combo bank size");

    for (int layer = 0; layer < 4; ++layer)
        check (juce::isPositiveAndBelow (link.layerBank[layer], 4), "layer bank");

    check (juce::isPositiveAndBelow (link.currentCombo.load(), 128), "current combo");

    static juce::Array<int> indices, gestures;
    static juce::Array<float> values;
    link.takeHostValues (indices, values);

    for (int i = 0; i < indices.size(); ++i)
    {
        check (juce::isPositiveAndBelow (indices.getUnchecked (i), 1059), "host value index");
        check (values.getUnchecked (i) >= 0.0f && values.getUnchecked (i) <= 1.0f, "host value outside 0 to 1");
    }

    link.gestureBeginQueue->takeGestureBegins (gestures);

    for (int index : gestures)
        check (juce::isPositiveAndBelow (index, 800), "gesture index");

    link.gestureEndQueue->takeGestureEnds (gestures);
    link.takeStateEvents();
    {
        const juce::ScopedLock guard (link.lock);
        check (link.thruQueue.getNumEvents() <= kervex::link::thruQueueCapacity, "more notes waiting for the host than the queue's room");
        link.thruQueue.clear();
    }
    return broken;
}
} // namespace linkfuzz

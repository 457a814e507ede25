#pragma once

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

// More notes from the Tetra's input port for one block than the host's MIDI buffer holds, played
// in either build.
namespace proctest
{
/** What the host got of notes from the Tetra's input port, block by block. */
struct MergedPortNotes
{
    std::vector<traffic::Bytes> fromPort;                ///< what the port delivered, in order
    std::vector<std::vector<traffic::Bytes>> blocks;     ///< what each block handed the host
    std::vector<size_t> blockBytes;                      ///< the bytes the host's buffer held after each
    long allocations = 0;                                ///< made on the audio thread by those blocks
    bool completed = true;                               ///< every block returned
};

/** `count` notes from the Tetra's input port, all at one moment (the clock held) before the next
    block, each note and velocity naming its place; then blocks played on `audio` until one hands
    the host nothing (at most `maxBlocks`). The host's MIDI buffer is kept as JUCE's VST3 wrapper
    keeps it: 2,048 bytes reserved when playback is prepared, cleared before each block. A few
    blocks with one note each come first, as the host's first blocks, and are not counted. The
    port must be forwarded to the host and the processor prepared; the caller is the message
    thread and handles what each block posted. */
inline MergedPortNotes mergePortNotes (Rig& rig, AudioThread& audio, int count, int maxBlocks = 16)
{
    auto& p = *rig.processor;
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.ensureSize (kervex::host::hostMidiBufferBytes);
    MergedPortNotes merged;

    // One block on the audio thread; false when it did not return.
    const auto playBlock = [&] (long& allocations)
    {
        const bool ran = audio.run ([&]
        {
            const allocations::CountOnThisThread counter;
            buffer.clear();
            midi.clear();
            p.processBlock (buffer, midi);
            allocations += counter.count();
        });
        deliverPostedMessages();
        return ran;
    };

    long uncounted = 0;
    for (int n = 0; n < 8; ++n)
    {
        rig.platform.midi.sendFromDevice ("Tetra", juce::MidiMessage::noteOn (2, 40 + n, (juce::uint8) 70));
        rig.platform.midi.waitUntilIdle();
        merged.completed = merged.completed && playBlock (uncounted);
    }

    rig.platform.clock.set (rig.platform.clock.getMillisecondCounterHiRes());

    for (int i = 0; i < count; ++i)
    {
        const auto note = juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) (1 + i / 128));
        rig.platform.midi.sendFromDevice ("Tetra", note);
        merged.fromPort.push_back (traffic::bytesOf (note));
    }
    rig.platform.midi.waitUntilIdle();

    for (int block = 0; block < maxBlocks && merged.completed; ++block)
    {
        merged.completed = playBlock (merged.allocations);

        std::vector<traffic::Bytes> handed;
        for (const auto& event : contentsOf (midi))
            handed.push_back (event.second);

        if (handed.empty())
            break;

        merged.blocks.push_back (handed);
        merged.blockBytes.push_back ((size_t) midi.data.size());
    }

    return merged;
}

/** The port's notes reached the host over several blocks, all of them and in order, each block
    with as many as the 2,048 bytes take (9 bytes a note), and, where allocations are counted,
    with none on the audio thread. */
inline void expectLeftOverBlocksWithinTheHostsBuffer (const MergedPortNotes& merged)
{
    std::vector<traffic::Bytes> handed;
    for (const auto& block : merged.blocks)
        handed.insert (handed.end(), block.begin(), block.end());
    EXPECT_EQ (handed, merged.fromPort);

    constexpr size_t noteBytes = sizeof (juce::int32) + sizeof (juce::uint16) + 3;
    constexpr auto room = (size_t) kervex::host::hostMidiBufferBytes;
    EXPECT_GE (merged.blocks.size(), 2u);

    for (size_t i = 0; i < merged.blocks.size(); ++i)
    {
        EXPECT_LE (merged.blockBytes[i], room) << "block " << i;

        if (i + 1 < merged.blocks.size())
        {
            EXPECT_GT (merged.blockBytes[i] + noteBytes, room) << "block " << i << " left room for another note";
        }
    }

    // Under the sanitizers their runtime owns the allocation functions: nothing is counted there.
    if (allocations::countingAvailable)
    {
        EXPECT_EQ (merged.allocations, 0);
    }
}
} // namespace proctest

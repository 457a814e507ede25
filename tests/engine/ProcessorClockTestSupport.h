#pragma once

#include "ProcessorTestSupport.h"

#include <cmath>

// A host transport for the processor tests: a play head and the blocks a host runs.
namespace proctest
{
struct FakePlayHead final : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setIsLooping (looping);
        info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }

    double bpm = 120.0, ppq = 0.0, loopStart = 0.0, loopEnd = 0.0;
    bool playing = false, looping = false;
};

/** Runs a processor block by block as a host does: the play head tells where each block starts,
    the millisecond clock moves with the blocks, and every message that reaches the Tetra is kept
    with the sample of the song time at which it leaves (latency set to 0). */
struct Transport
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr double startMs = 100000.0;

    explicit Transport (Rig& r) : rig (r)
    {
        rig.link().delayMode = 250;   // no latency
        rig.processor->setPlayHead (&head);
        rig.processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        rig.processor->prepareToPlay (sampleRate, blockSize);
        rig.platform.clock.set (startMs);
    }

    ~Transport() { rig.processor->setPlayHead (nullptr); }

    /** One block; afterwards the play head moves on by the block while playing. */
    void block()
    {
        rig.platform.clock.set (startMs + (double) blocksRun * blockSize * 1000.0 / sampleRate);
        juce::AudioBuffer<float> audio (2, blockSize);
        audio.clear();
        juce::MidiBuffer midi;
        rig.processor->processBlock (audio, midi);
        ++blocksRun;

        if (head.playing)
        {
            head.ppq += blockSize / sampleRate * head.bpm / 60.0;
            if (head.looping && head.ppq >= head.loopEnd)
                head.ppq -= head.loopEnd - head.loopStart;
        }
    }

    void blocks (int n)
    {
        for (int i = 0; i < n; ++i)
            block();
    }

    struct Sent
    {
        int sample;
        traffic::Bytes bytes;
        bool operator== (const Sent& o) const { return sample == o.sample && bytes == o.bytes; }
    };

    /** What reached the Tetra since the last call, at the sample (counted from the first block)
        at which it leaves. */
    std::vector<Sent> takeSent()
    {
        rig.platform.midi.waitUntilIdle();
        std::vector<Sent> out;
        for (auto& s : rig.platform.midi.sentTo ("Tetra"))
            out.push_back ({ (int) std::lround ((s.timeMs - startMs) * sampleRate / 1000.0), traffic::bytesOf (s.message) });
        rig.platform.midi.clearSent ("Tetra");
        return out;
    }

    Rig& rig;
    FakePlayHead head;
    int blocksRun = 0;
};

inline std::ostream& operator<< (std::ostream& os, const Transport::Sent& s)
{
    os << s.sample << ":";
    for (int b : s.bytes)
        os << " " << std::hex << b << std::dec;
    return os;
}

inline const traffic::Bytes tick { 0xF8 }, start { 0xFA }, resume { 0xFB }, stop { 0xFC };
inline traffic::Bytes songPosition (int sixteenths) { return { 0xF2, sixteenths & 127, (sixteenths >> 7) & 127 }; }
} // namespace proctest

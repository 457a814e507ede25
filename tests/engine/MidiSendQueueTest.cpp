#include "engine/MidiSendQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
struct Record
{
    std::vector<juce::uint8> bytes;
    double timeMs = 0.0;
    bool operator== (const Record& o) const { return bytes == o.bytes && timeMs == o.timeMs; }
};

std::vector<Record> takeAllOf (MidiSendQueue& queue)
{
    std::vector<Record> out;
    queue.takeAll ([&out] (const juce::uint8* bytes, int size, double timeMs)
    {
        out.push_back ({ std::vector<juce::uint8> (bytes, bytes + size), timeMs });
    });
    return out;
}

Record recordNumber (int n)
{
    // Sizes from 1 to 23 bytes, so records end anywhere within a word and the ring wraps at
    // every offset.
    Record r;
    r.bytes.resize ((size_t) (1 + n % 23));
    for (size_t i = 0; i < r.bytes.size(); ++i)
        r.bytes[i] = (juce::uint8) (n + (int) i);
    r.timeMs = 1000.0 + n;
    return r;
}
} // namespace

TEST (MidiSendQueue, RecordsComeOutWholeAndInOrderAcrossManyWraps)
{
    MidiSendQueue queue (256);
    int next = 0, expected = 0;

    for (int round = 0; round < 500; ++round)
    {
        // A few in, then all out: the write position passes the ring's end again and again.
        for (int i = 0; i < 1 + round % 5; ++i, ++next)
        {
            const auto r = recordNumber (next);
            ASSERT_TRUE (queue.put (r.bytes.data(), (int) r.bytes.size(), r.timeMs)) << next;
        }

        for (const auto& r : takeAllOf (queue))
            ASSERT_EQ (r, recordNumber (expected++));
    }

    EXPECT_EQ (expected, next);
    EXPECT_TRUE (queue.isEmpty());
}

TEST (MidiSendQueue, AFullRingRefusesARecordAndTakesItOnceEmptied)
{
    MidiSendQueue queue (256);
    const juce::uint8 bytes[8] = { 0xB0, 1, 2, 0xB0, 3, 4, 0xB0, 5 };
    int accepted = 0;

    while (queue.put (bytes, 8, accepted))
        ++accepted;

    // 24 bytes a record (header and one word of bytes): 256 / 24 of them fit.
    EXPECT_EQ (accepted, 256 / 24);
    EXPECT_EQ ((int) takeAllOf (queue).size(), accepted);
    EXPECT_TRUE (queue.put (bytes, 8, 0.0));

    // Empty, too long and absent records are refused.
    EXPECT_FALSE (queue.put (bytes, 0, 0.0));
    EXPECT_FALSE (queue.put (nullptr, 3, 0.0));
    std::vector<juce::uint8> tooLong ((size_t) queue.maximumRecordBytes() + 1, 0xF0);
    EXPECT_FALSE (queue.put (tooLong.data(), (int) tooLong.size(), 0.0));
}

TEST (MidiSendQueue, WritersOnManyThreadsLoseNothingAndKeepTheirOwnOrder)
{
    MidiSendQueue queue (1024);
    constexpr int writers = 4, perWriter = 20000;
    std::atomic<bool> done { false };
    std::vector<std::vector<int>> seen (writers);

    // The reader takes while the writers put; a writer that finds the ring full puts again.
    std::thread reader ([&]
    {
        const auto take = [&] (const juce::uint8* bytes, int size, double)
        {
            ASSERT_EQ (size, 5);
            seen[bytes[0]].push_back (bytes[1] | bytes[2] << 8 | bytes[3] << 16);
            EXPECT_EQ (bytes[4], (juce::uint8) (bytes[0] ^ bytes[1]));
        };

        while (! done)
            queue.takeAll (take);

        queue.takeAll (take);
    });

    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back ([&queue, w]
        {
            for (int n = 0; n < perWriter; ++n)
            {
                const juce::uint8 bytes[5] = { (juce::uint8) w, (juce::uint8) n, (juce::uint8) (n >> 8), (juce::uint8) (n >> 16),
                                               (juce::uint8) (w ^ (n & 0xFF)) };
                while (! queue.put (bytes, 5, 0.0))
                    std::this_thread::yield();
            }
        });

    for (auto& t : threads)
        t.join();
    done = true;
    reader.join();

    for (int w = 0; w < writers; ++w)
    {
        ASSERT_EQ ((int) seen[(size_t) w].size(), perWriter) << w;
        for (int n = 0; n < perWriter; ++n)
            ASSERT_EQ (seen[(size_t) w][(size_t) n], n) << w;
    }
}

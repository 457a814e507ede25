/*
 * Keeps a copy of every program and preset name that readers can take without the sound data's
 * lock. Names 0 to `programNames - 1` are bank × `slotsPerBank` + program, and the preset slots
 * follow. `publish`, under the lock, recompares only banks whose write count moved and rewrites
 * only names whose bytes differ from `seen`. Each rewrite goes through a per-name sequence number,
 * and `read` retries until it sees an even, unchanged one.
 */
#include "PublishedNames.h"

#include "model/NameCoding.h"

#include <cstring>

using namespace kervex::model;

PublishedNames::PublishedNames (const VirBank& presetBankToPublish, Bank_Program* const (&programBanksToPublish)[numProgramBanks]) noexcept
    : presetBank (presetBankToPublish), programBanks (programBanksToPublish)
{
}

PublishedNames::Bytes PublishedNames::current (size_t n) const noexcept
{
    Bytes bytes {};
    const juce::uint8* source = nullptr;
    int available = 0;

    if (n < programNames)
    {
        // A missing bank leaves `source` null and `available` 0, so its names publish as all
        // zeros.
        if (const auto* bank = programBanks[n / (size_t) slotsPerBank])
        {
            const int start = (int) (n % (size_t) slotsPerBank) * programRecordSize + nameOffset;
            source = bank->data.begin() + start;
            // Only the bytes the bank really holds are copied: a record cut short by the end of
            // `data` copies what remains and leaves the rest zero. A start past the end clamps to
            // 0.
            available = juce::jlimit (0, nameLength, bank->data.size() - start);
        }
    }
    else if (const auto* slot = presetBank.slot ((int) (n - programNames)))
    {
        source = slot + nameOffset;
        available = nameLength;
    }

    if (available > 0)
        std::memcpy (bytes.data(), source, (size_t) available);

    return bytes;
}

void PublishedNames::publish() const noexcept
{
    for (size_t b = 0; b < seenBankRevisions.size(); ++b)
    {
        // A bank made after a release (at set-up) counts its first load as a write.
        const auto revision = programBanks[b] != nullptr ? programBanks[b]->getRevision() : 0;

        // On the first call `comparedOnce` is false, so every bank is compared even when its count
        // still equals the zero held in `seenBankRevisions`.
        if (comparedOnce && revision == seenBankRevisions[b])
            continue;

        seenBankRevisions[b] = revision;
        publishChanged (b * (size_t) slotsPerBank, (size_t) slotsPerBank);
    }

    if (const auto revision = presetBank.getSlotsRevision(); ! comparedOnce || revision != seenSlotsRevision)
    {
        seenSlotsRevision = revision;
        publishChanged (programNames, (size_t) slotsPerBank);
    }

    comparedOnce = true;
}

void PublishedNames::publishChanged (size_t first, size_t number) const noexcept
{
    for (size_t n = first; n < first + number; ++n)
    {
        const auto bytes = current (n);

        // An unchanged name leaves its sequence alone, so readers of it never retry.
        if (bytes == seen[n])
            continue;

        seen[n] = bytes;
        juce::uint64 words[2];
        std::memcpy (words, bytes.data(), sizeof (words));

        auto& name = names[n];
        const auto sequence = name.sequence.load (std::memory_order_relaxed);
        // The sequence goes odd before the words change and even after, for example 4, then 5,
        // then 6. The release fence keeps the odd store ahead of the word stores.
        name.sequence.store (sequence + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        name.words[0].store (words[0], std::memory_order_relaxed);
        name.words[1].store (words[1], std::memory_order_relaxed);
        name.sequence.store (sequence + 2, std::memory_order_release);
    }
}

juce::String PublishedNames::read (size_t n) const
{
    const auto& name = names[n];
    juce::uint64 words[2] = {};

    // A name changes in a few instructions under the lock; a read that keeps finding it changing
    // (its writer stopped halfway) answers what it read last rather than wait.
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        const auto before = name.sequence.load (std::memory_order_acquire);
        words[0] = name.words[0].load (std::memory_order_relaxed);
        words[1] = name.words[1].load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);

        // An odd value, or one that moved while the words were read, means a write overlapped this
        // read. After 64 such tries the words last read are used.
        if ((before & 1) == 0 && name.sequence.load (std::memory_order_relaxed) == before)
            break;
    }

    juce::uint8 bytes[nameLength];
    std::memcpy (bytes, words, sizeof (bytes));
    return readName (bytes, nameLength, 0);
}

juce::String PublishedNames::programName (int bank, int program) const
{
    // An out-of-range bank or program would index past the program names into the preset slots or
    // beyond `names`, so it gives an empty name instead.
    if (! juce::isPositiveAndBelow (bank, numProgramBanks) || ! juce::isPositiveAndBelow (program, slotsPerBank))
        return {};

    return read ((size_t) (bank * slotsPerBank + program));
}

juce::String PublishedNames::presetName (int slot) const
{
    if (! juce::isPositiveAndBelow (slot, slotsPerBank))
        return {};

    return read (programNames + (size_t) slot);
}

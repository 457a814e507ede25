#pragma once

#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "model/VirBank.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The names of the four banks' programs and of the preset slots as the sound data's lock
    (`EditDataLock`) was last released, for hosts that ask for a program's name on any thread and
    never wait for another thread's hold of the sound data (a state compared, a bank received).

    Whoever releases the lock publishes each name that changed while it was held, whatever wrote
    it (a bank received or loaded, a slot written, a name changed), so a name read without the lock
    is the slot's current one even when it was never read before. Only a bank whose bytes were
    written since (its write count moved: `Bank_Program::written`, `VirBank::slotsWritten`) is
    compared again: a release after a program change or an edit compares five numbers.

    Threads: `publish` under the lock alone (one writer at a time); the reads on any thread, never
    waiting. Each name's 16 bytes are two atomic words behind a sequence number that is odd while
    they change: a read that saw it change reads again, so it does not mix two names (unless the
    writer stalls halfway through one name for all of its tries). */
class PublishedNames final
{
public:
    PublishedNames (const VirBank& presetBankToPublish, Bank_Program* const (&programBanksToPublish)[kervex::model::numProgramBanks]) noexcept;

    /** The caller holds the lock: publishes each name of a bank written since the last call that
        differs from the one last published. */
    void publish() const noexcept;

    /** Lock-free: the name of program `program` of bank `bank` (0 to 3), or of preset slot `slot`;
        empty outside their ranges. */
    juce::String programName (int bank, int program) const;
    juce::String presetName (int slot) const;

private:
    static constexpr int nameLength = kervex::model::nameLength;
    static constexpr size_t programNames = (size_t) (kervex::model::numProgramBanks * kervex::model::slotsPerBank);
    static constexpr size_t count = programNames + (size_t) kervex::model::slotsPerBank;
    static_assert (nameLength == 2 * sizeof (juce::uint64));

    using Bytes = std::array<juce::uint8, (size_t) nameLength>;

    struct Name
    {
        std::atomic<juce::uint32> sequence { 0 };
        std::array<std::atomic<juce::uint64>, 2> words {};
    };

    /** The bytes of name `n` as the sound data holds them now (zeros where there are none). */
    Bytes current (size_t n) const noexcept;
    /** Publishes each of the `number` names from `first` on that changed. */
    void publishChanged (size_t first, size_t number) const noexcept;
    juce::String read (size_t n) const;

    const VirBank& presetBank;
    Bank_Program* const (&programBanks)[kervex::model::numProgramBanks];
    mutable std::array<Bytes, count> seen {};
    /** Each program bank's write count, then the preset slots', as last compared. */
    mutable std::array<juce::uint32, (size_t) kervex::model::numProgramBanks> seenBankRevisions {};
    mutable juce::uint32 seenSlotsRevision = 0;
    mutable bool comparedOnce = false;
    mutable std::array<Name, count> names;

    JUCE_DECLARE_NON_COPYABLE (PublishedNames)
};

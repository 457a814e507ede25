#pragma once

#include "MidiLinkConstants.h"
#include "PublishedNames.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The lock that guards the sound data (the MIDI link's `dataLock`), which also publishes the
    edit buffer's layer values for readers that must not wait.

    Whoever releases it copies the layer values that changed while it was held into atomics, so a
    read without the lock finds the value the edit buffer held when the lock was last released: the
    one a read under the lock would find, unless a change is under way, which then lands after the
    read. Hosts read parameter values on any thread, their audio thread too, and a thread the host
    treats as its own message thread while JUCE's is another; none of them waits for the lock, and
    none is answered with anything but a value the parameter has.

    It publishes the names of the banks' programs and of the preset slots the same way
    (`names`), which a host asks for on any thread too.

    Threads: `enter`, `tryEnter` and `exit` as a CriticalSection's (re-entrant); `published` and
    `names` on any thread. `seen` is used under the lock alone. The release compares the first
    `link::numLayerHostParameters` bytes of the edit buffer, and the names of a bank only once it
    was written: a few hundred nanoseconds as a rule. */
class EditDataLock final
{
public:
    EditDataLock (const VirBank& presetBank, Bank_Program* const (&programBanks)[kervex::model::numProgramBanks]) noexcept;

    void enter() const noexcept { lock.enter(); }
    bool tryEnter() const noexcept { return lock.tryEnter(); }
    void exit() const noexcept;

    using ScopedLockType = juce::GenericScopedLock<EditDataLock>;
    using ScopedTryLockType = juce::GenericScopedTryLock<EditDataLock>;

    /** Takes the lock to publish what was written without it (the banks loaded as the link is
        set up). */
    void publishAll() const noexcept { enter(); exit(); }

    /** Leaves the lock without comparing the edit buffer or the names: for a holder that wrote
        only the edit buffer, through `publish`. */
    void exitPublished() const noexcept { lock.exit(); }

    /** Holds the lock (or only tries it) for a holder that writes the edit buffer only through
        `publish`: its release compares nothing, which on a core that has not run this instance
        lately would fetch every line of the edit buffer. */
    class PublishingHold final
    {
    public:
        PublishingHold (const EditDataLock& l, bool onlyTry) noexcept
            : owner (l), held (onlyTry ? l.tryEnter() : (l.enter(), true)) {}
        ~PublishingHold() { if (held) owner.exitPublished(); }

        bool isLocked() const noexcept { return held; }

    private:
        const EditDataLock& owner;
        const bool held;

        JUCE_DECLARE_NON_COPYABLE (PublishingHold)
    };

    /** The caller holds the lock: publishes edit buffer byte `index` now, before the release (a
        value that waited elsewhere and is dropped there once stored). */
    void publish (int index) const noexcept;

    /** The edit buffer byte of layer index `index` (0 to 799) as of the last release; 0 where the
        edit buffer is shorter. Lock-free. */
    int published (int index) const noexcept;

    /** The names of the banks' programs and of the preset slots as of the last release. */
    const PublishedNames& names() const noexcept { return publishedNames; }

private:
    void publishByte (size_t index, juce::uint8 value) const noexcept;

    static constexpr size_t publishedBytes = (size_t) kervex::link::numLayerHostParameters;

    juce::CriticalSection lock;
    const juce::Array<juce::uint8>& editBuffer;
    mutable std::array<juce::uint8, publishedBytes> seen {};
    mutable std::array<std::atomic<juce::uint8>, publishedBytes> values {};
    const PublishedNames publishedNames;

    JUCE_DECLARE_NON_COPYABLE (EditDataLock)
};

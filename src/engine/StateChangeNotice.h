#pragma once

#include "MidiLinkConstants.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>

/** Tells the host that the state its project keeps changed in a way no host parameter told it,
    once per change: whoever changes that state asks for a comparison (`checkSoon`), which runs on
    the message thread and compares the state with the one the host was last told of or restored.
    Nothing is told when the state came back as it was.

    What host parameters set is left out of the comparison: the snapshot holds no values of host
    parameters from 800 on, and the edit buffer bytes the host set through a layer parameter since
    the last comparison are taken as they are now. A byte the host set while a comparison is under
    way is told once as a change at most.

    Threads: `checkSoon` on any thread but the audio thread (it posts a message); `hostSetEditByte`
    on any thread, the audio thread too (one atomic bit); `rebase` and `rebaseAfter` on any thread but
    the audio thread; the comparison on the message thread. `lock` guards the last snapshot between a
    comparison and a rebase from a host's thread; the snapshot is taken under it and the host is
    told after it is released. */
class StateChangeNotice final : private juce::AsyncUpdater
{
public:
    /** `snapshot` writes the state as compared (the caller's threads); `tell` tells the host
        (message thread). `editBytesOffset` is where the edit buffer starts in a snapshot. */
    StateChangeNotice (std::function<void (juce::MemoryBlock&)> snapshot, std::function<void()> tell,
                       size_t editBytesOffset);
    ~StateChangeNotice() override;

    /** Asks for a comparison on the message thread; several asked in one turn of the message loop
        run as one. */
    void checkSoon() { triggerAsyncUpdate(); }

    /** The state as it is now is the one the host knows (a new instance's). */
    void rebase() { rebaseAfter ([] {}); }
    /** Runs `restore` (a state the host restores), after which the state is the one the host
        knows; no comparison runs in between. */
    void rebaseAfter (const std::function<void()>& restore);

    /** The host set edit buffer byte `index` through a host parameter; called after the byte was
        written. */
    void hostSetEditByte (int index) noexcept;

    /** The edit buffer bytes that layer parameters set: one per host index below 800. */
    static constexpr int editBytes = kervex::link::numLayerHostParameters;

private:
    void handleAsyncUpdate() override;

    const std::function<void (juce::MemoryBlock&)> takeSnapshot;
    const std::function<void()> tellHost;
    const size_t editOffset;

    juce::CriticalSection lock;
    juce::MemoryBlock told;
    std::array<std::atomic<juce::uint64>, (editBytes + 63) / 64> hostSetBytes {};

    JUCE_DECLARE_NON_COPYABLE (StateChangeNotice)
};

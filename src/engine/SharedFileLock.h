#pragma once

#include <juce_core/juce_core.h>

/** A lock between processes for one shared file, held while this object lives: instances in
    other processes (a host that runs each plug-in in a process of its own) re-read, merge and
    write the same file, and one that re-read before the other wrote would drop the other's
    records. Named from the file's full path ("<file>.lock", a file beside it), so every process
    finds the same lock for the same file. The wait for it is bounded; when it cannot be had,
    `isHeld` is false, the caller leaves the file as it is, and JUCE's log says so (a save made
    while an instance closes has no window to say it in).

    Threads: used on the thread that writes the file (the message thread); the lock keeps other
    processes out, not other threads of this one. */
class SharedFileLock final
{
public:
    /** The longest wait for another process's step to end: far more than a step takes. */
    static constexpr int defaultWaitMs = 2000;

    explicit SharedFileLock (const juce::File& file, int waitMs = defaultWaitMs);
    ~SharedFileLock();

    bool isHeld() const noexcept { return held; }

    /** The name of the lock of `file`. */
    static juce::String lockNameOf (const juce::File& file);

private:
    juce::InterProcessLock lock;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (SharedFileLock)
};

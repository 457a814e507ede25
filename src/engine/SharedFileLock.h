#pragma once

#include "PlatformServices.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A lock between processes for one shared file, held while this object lives: instances in
    other processes (a host that runs each plug-in in a process of its own) re-read, merge and
    write the same file, and one that re-read before the other wrote would drop the other's
    records. Its lock file lies in the settings folder's hidden lock folder (`getLockFolder`),
    named from the real path of the guarded file's folder (its symbolic links resolved) and the
    file's name, so every process finds the same lock for the same file, however it names the
    folder, and the folder that holds the file gains nothing. The lock is held only when it was
    taken: when no lock file can be opened there, or another process keeps the lock past the
    bounded wait, `isHeld` is false, the caller leaves the file as it is, and JUCE's log says which
    of the two it was (a save made while an instance closes has no window to say it in).

    Threads: used on the thread that writes the file (the message thread). The lock keeps other
    processes out, and another instance of this process too, whichever thread it writes on. */
class SharedFileLock final
{
public:
    /** The longest wait for another process's step to end: far more than a step takes. */
    static constexpr int defaultWaitMs = 2000;

    /** Takes the lock of `file` among the locks of the settings folder under `appData`. */
    SharedFileLock (const juce::File& file, const AppDataFolder& appData, int waitMs = defaultWaitMs);
    ~SharedFileLock();

    bool isHeld() const noexcept { return held; }

    /** The lock file of `file`: in the lock folder, named from a hash of the real path of the
        file's folder (of its nearest folder that exists, and the rest of the path as written)
        and the file's name; on Windows, of the file's full path. */
    static juce::File lockFileOf (const juce::File& file, const AppDataFolder& appData);

private:
    /** Takes the lock in `lockFile`; returns why it could not, or an empty text once held. */
    juce::String take (const juce::File& lockFile, int waitMs);

   #if JUCE_WINDOWS
    std::unique_ptr<juce::InterProcessLock> windowsLock;
   #else
    int descriptor = -1;
   #endif
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (SharedFileLock)
};

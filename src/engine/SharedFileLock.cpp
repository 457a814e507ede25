#include "SharedFileLock.h"

#include "SettingsFiles.h"

#include <chrono>
#include <system_error>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdlib>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace
{
/** How often a lock kept by another process is tried again within the wait. */
constexpr int sharedLockPollMs = 5;

/** The path a lock is named from: the same for one file whichever way its folder is named. */
juce::String lockedPathOf (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.getFullPathName();
   #else
    // The folder's symbolic links resolved, not the file's: the file may not be made yet, and each
    // save replaces it. A folder not made yet is named from the nearest one that is, so that its
    // lock stays the same once it is made.
    auto folder = file.getParentDirectory();
    auto rest = file.getFileName();

    for (;;)
    {
        if (char* const resolved = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
        {
            const auto path = juce::File (juce::CharPointer_UTF8 (resolved)).getChildFile (rest).getFullPathName();
            std::free (resolved);
            return path;
        }

        const auto parent = folder.getParentDirectory();

        if (parent == folder)
            return file.getFullPathName();

        rest = folder.getFileName() + "/" + rest;
        folder = parent;
    }
   #endif
}
} // namespace

SharedFileLock::SharedFileLock (const juce::File& file, const AppDataFolder& appData, int waitMs)
{
    const auto refusal = take (lockFileOf (file, appData), waitMs);

    if (! held)
        juce::Logger::writeToLog ("Kervex: \"" + file.getFileName() + "\" was left as it was: " + refusal);
}

juce::File SharedFileLock::lockFileOf (const juce::File& file, const AppDataFolder& appData)
{
    // Not the guarded file itself: each is written by replacing it with a new file, and a lock on
    // the one replaced would guard nothing. Nor a lock file beside it: it would be left for good
    // in a folder that may be the musician's own. The locks lie in the program's own hidden folder,
    // one for each file ever guarded, and are never removed: removing one while another process
    // waits on it would let a third take a new one alongside it. JUCE's 64-bit hash of the path is
    // the same in every process; two paths of one hash would only share a lock.
    return getLockFolder (appData).getChildFile (juce::String::toHexString ((juce::int64) lockedPathOf (file).hashCode64())
                                                 + ".lock");
}

#if JUCE_WINDOWS

// JUCE's lock there is a named kernel mutex: no file is made, and a mutex that cannot be had is
// not held.
juce::String SharedFileLock::take (const juce::File& lockFile, int waitMs)
{
    windowsLock = std::make_unique<juce::InterProcessLock> ("Kervex-" + lockFile.getFileNameWithoutExtension());
    held = windowsLock->enter (waitMs);
    return held ? juce::String() : "another process kept it busy for " + juce::String (waitMs) + " ms";
}

SharedFileLock::~SharedFileLock()
{
    if (held)
        windowsLock->exit();
}

#else

// flock, not fcntl's record locks: a record lock belongs to the process, so a second instance in
// the same process would take it again at once, and closing any descriptor of the lock file in
// that process (another instance's lock ending) would drop it. A flock lock belongs to the open
// file: each SharedFileLock opens its own, so two in one process keep each other out as two
// processes do. The descriptor is closed on exec, so a process started meanwhile does not keep
// the lock after this one lets it go.
juce::String SharedFileLock::take (const juce::File& lockFile, int waitMs)
{
    // A folder that cannot be made shows as the open's failure.
    lockFile.getParentDirectory().createDirectory();

    int error = 0;

    do
    {
        descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        error = errno;
    }
    while (descriptor < 0 && error == EINTR);

    if (descriptor < 0)
        return "no lock file could be made at \"" + lockFile.getFullPathName() + "\" ("
               + std::generic_category().message (error) + ")";

    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds (waitMs);

    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            held = true;
            return {};
        }

        error = errno;

        if (error == EINTR)
            continue;

        if (error != EWOULDBLOCK)
        {
            ::close (descriptor);
            descriptor = -1;
            return "the lock file \"" + lockFile.getFullPathName() + "\" could not be locked ("
                   + std::generic_category().message (error) + ")";
        }

        if (std::chrono::steady_clock::now() >= giveUp)
        {
            ::close (descriptor);
            descriptor = -1;
            return "another process kept it busy for " + juce::String (waitMs) + " ms";
        }

        juce::Thread::sleep (sharedLockPollMs);
    }
}

SharedFileLock::~SharedFileLock()
{
    if (descriptor < 0)
        return;

    // Let go before closing: a process forked meanwhile may still share this open file.
    ::flock (descriptor, LOCK_UN);
    ::close (descriptor);
}

#endif

#include "SharedFileLock.h"

SharedFileLock::SharedFileLock (const juce::File& file, int waitMs)
    : lock (lockNameOf (file))
{
    held = lock.enter (waitMs);
}

SharedFileLock::~SharedFileLock()
{
    if (held)
        lock.exit();
}

juce::String SharedFileLock::lockNameOf (const juce::File& file)
{
    // JUCE keeps a lock in a file whose name is the lock's; a name that is an absolute path is
    // that file itself. So the lock lies beside the file it guards, in the musician's own folder,
    // where every process of that musician finds it.
    return file.getFullPathName() + ".lock";
}

#include "SharedFileLock.h"

SharedFileLock::SharedFileLock (const juce::File& file, int waitMs)
    : lock (lockNameOf (file))
{
    held = lock.enter (waitMs);

    if (! held)
        juce::Logger::writeToLog ("Kervex: \"" + file.getFileName() + "\" was left as it was: another process kept it busy for "
                                  + juce::String (waitMs) + " ms");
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

#include "TestPlatform.h"

TemporaryAppDataFolder::TemporaryAppDataFolder()
    // A random name: test programs run in parallel, and a "first free name" would be picked by
    // two of them at once.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("kervex-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TemporaryAppDataFolder::~TemporaryAppDataFolder()
{
    folder.deleteRecursively();
}

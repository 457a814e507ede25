#include "TestPlatform.h"

TemporaryAppDataFolder::TemporaryAppDataFolder()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("kervex-test-", "", false))
{
    folder.createDirectory();
}

TemporaryAppDataFolder::~TemporaryAppDataFolder()
{
    folder.deleteRecursively();
}

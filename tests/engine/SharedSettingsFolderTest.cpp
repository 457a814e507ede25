/*
 * Runs the two shared settings folder checks from the support header as separate tests.
 */
#include "SharedFolderTestSupport.h"

TEST (SharedSettingsFolder, TwoInstancesWritingInTurnLeaveFilesThatLoad)
{
    sharedfolder::twoInstancesWriteInTurn();
}

TEST (SharedSettingsFolder, TheSystemFolderFollowsXdgConfigHome)
{
    sharedfolder::settingsFolderFollowsXdgConfigHome();
}

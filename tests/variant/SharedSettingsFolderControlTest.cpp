/*
 * Runs the shared settings-folder checks from the support header under this build's test names.
 */
#include "engine/SharedFolderTestSupport.h"

TEST (SharedSettingsFolderControl, TwoInstancesWritingInTurnLeaveFilesThatLoad)
{
    sharedfolder::twoInstancesWriteInTurn();
}

TEST (SharedSettingsFolderControl, TheSystemFolderFollowsXdgConfigHome)
{
    sharedfolder::settingsFolderFollowsXdgConfigHome();
}

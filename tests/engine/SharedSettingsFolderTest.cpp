#include "SharedFolderTestSupport.h"

TEST (SharedSettingsFolder, TwoInstancesWritingInTurnLeaveFilesThatLoad)
{
    sharedfolder::twoInstancesWriteInTurn();
}

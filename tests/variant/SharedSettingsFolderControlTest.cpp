#include "engine/SharedFolderTestSupport.h"

TEST (SharedSettingsFolderControl, TwoInstancesWritingInTurnLeaveFilesThatLoad)
{
    sharedfolder::twoInstancesWriteInTurn();
}

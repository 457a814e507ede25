// Pasting into the edit buffer and the category menus.

#include "MainComp.h"

void MainComp::pasteProgram()
{
    // Pasting is not part of this window yet: the EDIT menu's paste item changes nothing.
}

void MainComp::pasteCombo()
{
    // Pasting is not part of this window yet: the EDIT menu's paste item changes nothing.
}

void MainComp::showProgramCategoryMenu (int, int, int)
{
    // The category menus are not part of this window yet: no category is chosen.
}

void MainComp::showComboCategoryMenu (int, int)
{
    // The category menus are not part of this window yet: no category is chosen.
}

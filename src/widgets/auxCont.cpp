/*
 * Loads every form's pictures in the constructor, before the owner sets the type.
 */
#include "auxCont.h"

auxCont::auxCont()
{
    loadAllImages();
}

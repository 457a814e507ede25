#pragma once

#include "widgets/ValueControl.h"

/** The value control of the main window's channel selector: a ValueControl whose owner sets its
    members directly (type, range, design size, bounds). It holds the pictures of every form from
    the start, so whichever form the owner gives it draws. */
class auxCont : public ValueControl
{
public:
    auxCont();

    JUCE_DECLARE_NON_COPYABLE (auxCont)
};

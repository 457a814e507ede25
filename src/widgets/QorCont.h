#pragma once

#include "widgets/ValueControl.h"

#include <functional>

/** The value control of the program editor and the sequencer: a ValueControl that its owner sets
    up with configure and whose list form offers the value texts in a menu. */
class QorCont : public ValueControl
{
public:
    QorCont() = default;

    /** Stores the arguments and places the control: `y` is the caption line of the design, so the
        control begins 16 pixels above it. Sets the value to 0 and fetches the pictures of the type.
        A knob needs maximum > minimum and a vertical slider a range of at least 61. */
    void configure (int paramIndex, const juce::String& caption, int x, int y, int w, int h,
                    int minimum, int maximum, int type, int formatId, int listWidth);

    /** Offers the value texts 0 to maximum of `formatId` (leaving out those that have no text);
        `chosen` receives the chosen value, or -1 when the menu was dismissed, while the control
        exists. */
    void showValueMenu (std::function<void (int)> chosen);

    JUCE_DECLARE_NON_COPYABLE (QorCont)
};

#pragma once

#include <juce_core/juce_core.h>

/** Selects how a parameter value is shown: the display kind of a parameter and the format id of a
    value control. Unsigned 16-bit, since some kinds (40108, 40110) do not fit a signed one. */
using ValueTextKind = juce::uint16;

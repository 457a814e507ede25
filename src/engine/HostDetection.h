#pragma once

#include <juce_core/juce_core.h>

/** Host codes found by `detectHost`; 0 when no host is recognised. Only `hostCodeDelayModes`
    changes behaviour: that host works with the latency modes. */
inline constexpr int hostCodeUnknown = 0;
inline constexpr int hostCodeDelayModes = 6;

/** The host code of a host application, from its full path and the path's last component. */
int hostCodeForPath (const juce::String& fullPath);

/** The host code of the application this module is loaded into. */
int detectHost();

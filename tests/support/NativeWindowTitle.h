#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The title that the X server holds for a window on the desktop (its WM_NAME), which window
    managers list it by. Asked on a connection of its own, after a round trip on JUCE's connection
    has sent every request JUCE made before. Empty for a component without a native window, without
    a display or without libX11. Message thread only. */
juce::String nativeWindowTitle (const juce::Component& window);

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A press with the right button or with the Ctrl key held is a context click: the widgets report
    it to their owner instead of acting on it. */
inline bool isContextClick (const juce::ModifierKeys& mods)
{
    return mods.isRightButtonDown() || mods.isCtrlDown();
}

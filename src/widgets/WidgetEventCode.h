#pragma once

// The widget protocol: a control stores one of these codes (and, where one applies, a proposed
// value) in its own members, then sends a change message; its listener reads them back and decides.

namespace WidgetEventCode
{
    /** A knob or slider was dragged to a proposed value that differs from the committed one. */
    constexpr int valueDragged = 1;
    /** A check, switch or toggle was pressed: the proposed value is the other state. */
    constexpr int toggled = 64;
    /** One wheel step proposed the committed value plus or minus one. */
    constexpr int wheelStep = 65;
    /** The gesture on the control is over (sent a short while after the release). */
    constexpr int gestureEnd = 66;
    /** A drag gesture starts. */
    constexpr int gestureBegin = 67;
    /** The header of a list was clicked: the listener shows the value list. */
    constexpr int openValueList = 99;
    /** A right-button or Ctrl click; what it means is up to the owner. */
    constexpr int contextRequest = 100;

    /** A click on the split-point strip. */
    constexpr int splitStripClicked = 0;
    /** A sequencer track's step value changed. */
    constexpr int sequencerStepValue = 68;
    /** A sequencer track was selected. */
    constexpr int sequencerTrackSelected = 69;
    /** A context click on the category column of the program grid. */
    constexpr int gridCategoryContext = 88;
    /** A context click elsewhere on the program grid. */
    constexpr int gridContext = 90;
    /** A row of the program grid was clicked. */
    constexpr int gridRowChosen = 91;
}

/** The form of a value control (its `type`). */
namespace ControlType
{
    constexpr int list = 0;
    constexpr int check = 1;
    constexpr int knob = 3;
    constexpr int verticalSlider = 4;
    constexpr int toggle = 5;
    constexpr int dragOnly = 9;
    constexpr int switchButton = 101;
}

namespace WidgetTiming
{
    /** A gesture ends this long after the last release, so one end follows a burst of clicks. */
    constexpr int gestureEndDelayMs = 100;
}

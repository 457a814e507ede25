#pragma once

#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"

#include <juce_events/juce_events.h>

// Clicks on the bank browser's and the write dialog's controls as the user makes them, with the
// change messages delivered at once instead of through the message loop.
namespace banklisttest
{
/** Delivers the pending change message of a broadcaster to all its listeners now. */
inline void deliver (juce::ChangeBroadcaster& broadcaster)
{
    broadcaster.dispatchPendingMessages();
}

/** A click on a button's face: its inner button reports the click, and the message is delivered. */
inline void click (QorBut& button)
{
    if (button.innerButton != nullptr)
        button.buttonClicked (button.innerButton.get());
    else
        button.pressAt (1, 1);
    deliver (button);
}

/** The name column of a list, where a press picks a row without touching the category. */
inline constexpr int nameColumnX = 100;
/** The category column (the third) of a list with widths 50, 140, 100. */
inline constexpr int categoryColumnX = 240;

/** A press on the row that is `visibleRow` rows below the list's top (a context click with
    `context`), its message delivered. */
inline void pressRow (QorGrid& list, int visibleRow, bool context = false, int x = nameColumnX)
{
    list.pressAt (x, visibleRow * list.rowHeight + list.rowHeight / 2, context);
    deliver (list);
}
/** A press on row `row` of the list, which must be in view (a context click with `context`). */
inline void pressListRow (QorGrid& list, int row, bool context = false, int x = nameColumnX)
{
    pressRow (list, row - list.firstRow, context, x);
}
} // namespace banklisttest

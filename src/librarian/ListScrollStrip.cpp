/*
 * Arithmetic and drawing for a list's scroll strip. A list passes in its sizes and scroll position
 * and acts on what comes back. pressAt sorts a press into rows, thumb or the strip around the
 * thumb. dragThumb and placeThumb convert between thumb pixels and the first visible row through
 * the same rows-per-pixel ratio, one in each direction.
 */
#include "ListScrollStrip.h"

namespace kervex::librarian::scrollstrip
{
namespace
{
constexpr int trackShrink = 12;
constexpr float trackCorner = 3.0f;
constexpr float trackThickness = 2.1f;
const juce::Colour trackFill { 0x50323030 };
const juce::Colour trackOutline { 0x5a4b4f57 };
} // namespace

int visibleRows (int listHeight, int rowHeight) noexcept
{
    return rowHeight > 0 ? listHeight / rowHeight : 0;
}

int maxTop (int rowCount, int visibleRows) noexcept
{
    return juce::jmax (0, rowCount - visibleRows);
}

Press pressAt (int x, int y, int rowAreaWidth, bool canScroll, int thumbY, int thumbHeight) noexcept
{
    // With rowAreaWidth 302, x from 1 to 271 is in the rows; x of 0 or less, or exactly 272, lands
    // nowhere, and the strip begins at 273.
    if (x > 0 && x < rowAreaWidth - rowsGrip)
        return Press::rows;

    if (x <= rowAreaWidth - rowsGrip || ! canScroll)
        return Press::none;

    // The thumb's edges belong to neither the thumb nor the strip.
    if (y > thumbY && y < thumbY + thumbHeight)
        return Press::thumb;

    if (y < thumbY)
        return Press::above;

    if (y > thumbY + thumbHeight)
        return Press::below;

    return Press::none;
}

ThumbDrag dragThumb (int y, int thumbHeight, int travel, int maxTop) noexcept
{
    ThumbDrag drag;

    if (travel <= 0)
        return drag;

    drag.scrolls = true;
    drag.ratio = (float) maxTop / (float) travel;
    // Example: maxTop 10 over travel 100 gives 0.1 rows per pixel; y 80 with a 40-pixel thumb
    // gives t = 60, so row 6.
    const int t = juce::jmin (juce::jmax (0, y - thumbHeight + thumbDragOffset), travel + 1);
    drag.position = (int) (drag.ratio * (float) t);
    return drag;
}

int wheelStep (float deltaY) noexcept
{
    if (deltaY < 0.0f)
        return 1;

    return deltaY > 0.0f ? -1 : 0;
}

ThumbPlace placeThumb (int listHeight, int thumbHeight, int maxTop, int scrollPosition) noexcept
{
    ThumbPlace place;
    const int travel = listHeight - thumbHeight;
    place.ratio = travel > 0 ? (float) maxTop / (float) travel : 0.0f;
    // Inverse of dragThumb's ratio: listHeight 300, thumb 50 and maxTop 10 give 0.04, so row 5
    // puts the thumb's top at 125.
    place.y = place.ratio > 0.0f ? (int) ((float) scrollPosition / place.ratio) : 0;
    return place;
}

void drawTrack (juce::Graphics& g, int x, int thumbWidth, int listHeight)
{
    const juce::Rectangle<float> track ((float) x, 0.0f, (float) (thumbWidth - trackShrink), (float) listHeight);
    g.setColour (trackFill);
    g.fillRoundedRectangle (track, trackCorner);
    g.setColour (trackOutline);
    g.drawRoundedRectangle (track, trackCorner, trackThickness);
}
} // namespace kervex::librarian::scrollstrip

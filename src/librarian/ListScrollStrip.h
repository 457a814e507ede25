#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scroll strip of the librarian's scrolling lists (the program library and the preset bank's
    slot list): a track at the right of the rows with a thumb over it. A press on the thumb grabs
    it, a press above or below it steps a row and repeats while held, a drag of the thumb scrolls in
    proportion and the wheel steps a row.

    These functions hold the strip's arithmetic and drawing once; each list keeps its own scroll
    state, its repeat timer and its repaints, and calls them from the message thread. */
namespace kervex::librarian::scrollstrip
{
/** A press this far left of the row area's right edge still lies in the rows. */
constexpr int rowsGrip = 30;
/** A press held above or below the thumb steps again this often. */
constexpr int repeatIntervalMs = 200;
/** A dragged thumb's top stays the thumb's height less this above the pointer. */
constexpr int thumbDragOffset = 20;

/** Rows that fit the list's height (0 for rows without height). */
int visibleRows (int listHeight, int rowHeight) noexcept;

/** The highest first visible row: never below 0, so a list taller than its rows keeps its first
    row at the top. */
int maxTop (int rowCount, int visibleRows) noexcept;

/** Where a press lands. */
enum class Press
{
    none,  ///< the left edge, the gap before the strip, or the strip of a list that can't scroll
    rows,  ///< the row area
    thumb, ///< the thumb: a drag moves it
    above, ///< the strip above the thumb: a step up
    below  ///< the strip below the thumb: a step down
};

/** Where a press at (x, y) lands, for rows `rowAreaWidth` wide and the thumb at `thumbY`. */
Press pressAt (int x, int y, int rowAreaWidth, bool canScroll, int thumbY, int thumbHeight) noexcept;

/** A thumb drag's outcome: whether it scrolls, the rows per pixel of travel and the first
    visible row it asks for. */
struct ThumbDrag
{
    bool scrolls = false;
    float ratio = 0.0f;
    int position = 0;
};

/** The thumb dragged to y over `travel` pixels; a list too short for the thumb to travel (travel
    of 0 or less) has nothing to drag. */
ThumbDrag dragThumb (int y, int thumbHeight, int travel, int maxTop) noexcept;

/** One wheel event's step: a negative delta scrolls a row down (+1), a positive one a row up (-1). */
int wheelStep (float deltaY) noexcept;

/** Where `paint` puts the thumb: the rows per pixel of travel and the thumb's top. */
struct ThumbPlace
{
    float ratio = 0.0f;
    int y = 0;
};

/** The thumb's place for the first visible row `scrollPosition`; a list no taller than the thumb
    leaves it no travel, and the thumb stays at the top. */
ThumbPlace placeThumb (int listHeight, int thumbHeight, int maxTop, int scrollPosition) noexcept;

/** Draws the track, `thumbWidth` less its margins wide and the list's height tall, its left at x. */
void drawTrack (juce::Graphics& g, int x, int thumbWidth, int listHeight);
} // namespace kervex::librarian::scrollstrip

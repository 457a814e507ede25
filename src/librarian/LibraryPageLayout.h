#pragma once

#include <juce_graphics/juce_graphics.h>

// The layout the library manager window's two pages share (the library page and the preset bank
// page), in page pixels: the list on the left, the column of buttons on the right.
namespace LibraryPageLayout
{
inline constexpr int initialWidth = 500;
inline constexpr int initialHeight = 600;

inline constexpr int listX = 20;
inline constexpr int listY = 10;
inline constexpr int listWidth = 334;
inline constexpr int listRowAreaWidth = 302;
inline constexpr int listShownRows = 15;

inline constexpr int buttonWidth = 100;
inline constexpr int buttonHeight = 34;
/** Buttons stand this far from the page's right edge. */
inline constexpr int buttonColumnInset = 120;
inline constexpr int loadY = 10;
inline constexpr int saveY = 50;
inline constexpr int renameFromBottom = 130;
inline constexpr int doneFromBottom = 40;

/** Hidden overlays wait off the page at this size. */
inline const juce::Rectangle<int> overlayParking { -100, -100, 50, 50 };
/** The line across the top of each page. */
inline const juce::Colour separatorColour { 0xff0a0a0a };
inline constexpr int separatorY = 4;
inline constexpr int separatorHeight = 2;
inline constexpr const char* loadFromCaption = "Load From ";
} // namespace LibraryPageLayout

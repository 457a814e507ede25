#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The status line of the library page and the preset bank page: a label near the page's bottom
    that shows the tooltip of the button under the pointer. Message thread only. */
namespace kervex::librarian::pagestatus
{
/** A new status line, sized but not placed. */
std::unique_ptr<juce::Label> createLine();

/** The status line's place on a page `pageHeight` pixels tall. */
juce::Rectangle<int> lineBounds (int pageHeight) noexcept;
} // namespace kervex::librarian::pagestatus

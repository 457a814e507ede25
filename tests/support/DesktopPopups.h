#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <vector>

// The windows a test opens on the desktop (JUCE's popup menus and lists are windows of their
// own), found by what shows before and after.
namespace desktoppopups
{
using Popups = std::vector<juce::Component::SafePointer<juce::Component>>;

/** The windows on the desktop that show now. */
inline std::vector<juce::Component*> shownWindows()
{
    std::vector<juce::Component*> shown;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing())
            shown.push_back (c);
    return shown;
}

/** Runs `open` and returns the windows it put on the desktop: the popup it opened. */
inline Popups opened (const std::function<void()>& open)
{
    const auto before = shownWindows();
    open();
    Popups added;
    for (auto* c : shownWindows())
        if (std::find (before.begin(), before.end(), c) == before.end())
            added.emplace_back (c);
    return added;
}

/** How many of `popups` still show. */
inline int stillShown (const Popups& popups)
{
    return (int) std::count_if (popups.begin(), popups.end(),
                                [] (const auto& p) { return p != nullptr && p->isShowing(); });
}

/** A right-click on a text box, which opens the text box's own menu. */
inline void rightClick (juce::TextEditor& box)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at (5.0f, 5.0f);
    box.mouseDown (juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::popupMenuClickModifier),
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box,
                                     juce::Time(), at, juce::Time(), 1, false));
}
} // namespace desktoppopups

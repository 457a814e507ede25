#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for the librarian's components, which take their input through JUCE's mouse
// callbacks.
namespace librariantest
{
/** A press of the main mouse at (x, y) in the component's pixels. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, int x = 0, int y = 0)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> position ((float) x, (float) y);
    return juce::MouseEvent (source, position, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, juce::Time(), position, juce::Time(), 1, false);
}
} // namespace librariantest

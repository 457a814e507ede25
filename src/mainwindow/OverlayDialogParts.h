#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorBut;

// What the message box and the host preset slot overlay share: a dimmed window with a black,
// rounded box and its shadow, a text label in their common style and their OK and CANCEL buttons.
namespace OverlayDialogParts
{
/** Dims the whole component, then draws the box's shadow, its black face and its grey outline. */
void paintFrame (juce::Graphics& g, juce::Rectangle<int> component, juce::Rectangle<int> box);

/** A label without a name: "Arial" 18, centred, not editable, light text; its editor black text on
    a transparent background. */
std::unique_ptr<juce::Label> makeTextLabel (const juce::String& text);

/** A dialog button (id 999, inner text button style) at (x, y), 60 x 24. */
std::unique_ptr<QorBut> makeButton (const juce::String& caption, int x, int y);

/** Draws a line of the overlay's white 18-point text, centred in the area, with an ellipsis when
    it does not fit. */
void drawCentredLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area);
} // namespace OverlayDialogParts

#pragma once

#include "editor/ParameterPanelBase.h"

/** The enlarged view of one section of the parameter editor, at the fixed scale 1.2 in a box over
    the dimmed window. It is a second complete editor with its own 117 controls, envelope editors
    and split strip, which edit the same parameters in the same way; its buttons, label and LCD are
    never shown, and context clicks do nothing here.

    After construction each control's `designBounds` holds its place relative to its section's box.
    The main window opens section k by setting `currentSection`, `offsetX` and `offsetY`, placing
    the controls of that section (`shownControls`) at the box's offset and showing the view; a press
    outside the box sends the view's change message, on which the main window hides it again.

    Threads: message thread only (see ParameterPanelBase). */
class FlashPanel final : public ParameterPanelBase
{
public:
    explicit FlashPanel (KervexAudioProcessor& owner);
    ~FlashPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** A press at (x, y) in view pixels: outside the shown box it asks to close the view. */
    void pressAt (int x, int y);

    /** Width and height of box `section` in view pixels; empty when it is no section. */
    juce::Rectangle<float> shownBoxSize (int section) const;

    /** The section shown. */
    int currentSection = 0;
    /** The controls whose section is `currentSection`, in index order. */
    juce::Array<int> shownControls;
    /** The top-left corner of the shown box in view pixels. */
    int offsetX = 0;
    int offsetY = 0;

private:
    void buildControls();
    void placeControlsInTheirBoxes();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlashPanel)
};

#pragma once

#include "editor/ParameterPanelBase.h"

/** The parameter editor: every sound parameter of the shown layer on one 1148 x 684 design,
    scaled as a whole. Ten framed sections hold the 117 value controls (an eleventh, above the
    panel's top edge, serves the enlarged view), with the three envelope editors, the split strip,
    the layer buttons, the "Assign Params" and "SEQUENCER" buttons, the layer label and the LCD.

    The main window places the panel, calls `setUiScale` at every layout, `setAssignMode` for the
    assign button's ids and `showControlValue` for parameter events of the shown layer, and acts on
    the buttons' ids. A context click on a section (or on one of its controls or envelope editors)
    stores 100 + the section in `requestCode` and sends the panel's change message, asking the main
    window for the enlarged view of that section.

    Threads: message thread only (see ParameterPanelBase). */
class EditorPanel final : public ParameterPanelBase
{
public:
    explicit EditorPanel (KervexAudioProcessor& owner);
    ~EditorPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Stores the scale and places every child at its design bounds times the scale. */
    void setUiScale (float scale);

    /** 190 enters the assign mode (knob assignment lists shown instead of controls 96 to 98),
        191 leaves it; any other code shows controls 96 to 98 and hides the lists. */
    void setAssignMode (int code);

    /** A press at (x, y) in panel pixels; a context click inside a section box asks for its
        enlarged view. */
    void pressAt (float x, float y, bool contextClick);

private:
    void buildControls();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};

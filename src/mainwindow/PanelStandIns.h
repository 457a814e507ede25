#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LCD_Comp;
class MidiCntrState;
class QorBut;
class QorGrid;

// A placeholder for the write dialog, whose own class is built with the bank lists: it carries
// exactly the members that the main window's panel operations use, under the names the real
// dialog has, so `MainComp::showPanel` works on it unchanged; the real class replaces it.

/** Stands in for the write dialog: the sound's display, the program and combo lists and the WRITE
    and CANCEL buttons, laid out plainly. */
class WriteDialogStandIn : public juce::Component,
                           public juce::ChangeBroadcaster
{
public:
    explicit WriteDialogStandIn (MidiCntrState& link);
    ~WriteDialogStandIn() override;

    /** The display at the top left, the lists below it and the buttons at their right, for the
        area (0, 23, width, height) of the window. */
    void layoutControls (int width, int height);
    void paint (juce::Graphics& g) override;

    std::unique_ptr<LCD_Comp> display;
    std::unique_ptr<QorGrid> programList;
    std::unique_ptr<QorGrid> comboList;
    std::unique_ptr<QorBut> writeButton;
    std::unique_ptr<QorBut> cancelButton;

private:
    MidiCntrState& link;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteDialogStandIn)
};

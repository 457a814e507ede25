#pragma once

#include "widgets/QorBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The busy overlay laid over the whole main window while a bank is transferred: it dims the
    window and holds a progress track with its fill, a caption and a "CANCEL" button (id 999) in
    a panel at its centre. The main window creates the children, updates the fill's width and the
    caption, and listens to the button. Message thread only. */
class ProgBar : public juce::Component
{
public:
    ProgBar() = default;

    /** Centres the 400 x 40 panel in a parent of the given size and creates the four children in
        it: the track, the fill (width 0), the caption "-" and the CANCEL button. */
    void createChildren (int parentWidth, int parentHeight);

    void paint (juce::Graphics& g) override;

    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 40;
    static constexpr int trackWidth = 384;
    static constexpr int trackHeight = 24;
    static constexpr int cancelButtonId = 999;

    /** The transfer's progress: the slot reached, limited to minimum..maximum, and its text. */
    int value = 0;
    int minimum = 0;
    int maximum = 127;
    juce::String text;

    /** The panel in the overlay's coordinates. */
    juce::Rectangle<int> panel;
    std::unique_ptr<juce::TextButton> track;
    std::unique_ptr<juce::TextButton> fill;
    std::unique_ptr<juce::Label> caption;
    std::unique_ptr<QorBut> cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};

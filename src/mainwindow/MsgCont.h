#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorBut;

/** The main window's modal message box: a line of text in a black box over the dimmed window, with
    an OK button (and a CANCEL button that is built but stays hidden). It covers the whole window;
    the window listens to both buttons and deletes the box when either is pressed. It sends no
    change message of its own. Message thread only. */
class MsgCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    /** The box for a window of the given size: 460 x 100, centred (integer division), the text
        at its top and OK at its lower right; the component covers the window. */
    MsgCont (const juce::String& text, int windowWidth, int windowHeight);
    ~MsgCont() override;

    void paint (juce::Graphics& g) override;

    juce::Rectangle<int> box() const { return { boxX, boxY, boxWidth, boxHeight }; }

    std::unique_ptr<QorBut> cancelButton;
    std::unique_ptr<QorBut> okButton;
    std::unique_ptr<juce::Label> textLabel;
    int boxX = 0;
    int boxHeight = 0;
    int boxY = 0;
    int boxWidth = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsgCont)
};

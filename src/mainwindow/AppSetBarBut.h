#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The title strip's three-bar menu button: three grey bars on the strip's colour. A click leaves
    the command 128 (open the library manager window) in `commandCode` and sends a change message.
    Message thread only. */
class AppSetBarBut : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    explicit AppSetBarBut (MidiCntrState& link);
    ~AppSetBarBut() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** A release of a click on the button. */
    void click();

    MidiCntrState& link;
    /** 0 until the first click, then `MainWindowLayout::menuButtonCommand`. */
    int commandCode = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetBarBut)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The five pictures the MIDI link state keeps for the life of an instance and shares with the
    window: the panel strip and the up and down faces of the white and black piano keys. They are
    decoded when it is built and released in reverse order when it is destroyed. */
class QorResor : public juce::Component
{
public:
    QorResor();
    ~QorResor() override;

    juce::Image panelStrip;
    juce::Image whiteKeyUp;
    juce::Image whiteKeyDown;
    juce::Image blackKeyUp;
    juce::Image blackKeyDown;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorResor)
};

#pragma once

#include "LibButListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The librarian's image button: a dark key picture with a caption, a numeric id and a hover
    text. A press reports `LibButListener::libButClicked` (releasing does nothing); the pointer
    entering and leaving report `libButEntered` and `libButExited`. The button never shows its
    `tooltip`: its owner does, when told that the pointer entered.

    Message thread only. `listeners` has a lock of its own, taken only while a listener is added;
    the callbacks walk the array without it, from the last added listener to the first. */
class LibBut : public juce::Component
{
public:
    /** A button of 60 x 40 until its owner places it. */
    LibBut (const juce::String& caption, int buttonId);
    ~LibBut() override;

    /** Adds a listener unless it is already registered. */
    void addListener (LibButListener* listener);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    /** The body picture into (0, y, 100, 24) and the end cap into (width - 5, y, 5, 24), with y
        centring the 24-pixel key, then the caption centred over the whole button. */
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Array<LibButListener*> listeners;
    juce::CriticalSection listenerLock;
    juce::String tooltip;
    juce::String caption;
    int buttonId = 0;
    float textHeight = 12.0f;

private:
    template <typename Call>
    void callListeners (Call call);

    juce::Image bodyImage, capImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibBut)
};

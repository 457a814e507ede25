#pragma once

#include "mainwindow/winToolListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The window-tool strip of the library manager window: its close mark, lit with its symbol while
    the pointer is over the strip. Releasing a press on the strip, wherever the pointer is
    released, asks every listener to hide the window (`WindowToolCode::hide`), the last added first.
    It sends no other code.

    Message thread only. `listenerLock` guards adding to the listener list; the notification walks
    the list without it, as both happen on the message thread. Mouse input arrives through
    pointerMoved, pointerLeft, pressAt and releaseAt, which the JUCE overrides call. */
class WinMovCan : public juce::Component
{
public:
    /** 70 x 22, with both pictures, nothing highlighted. */
    WinMovCan();
    ~WinMovCan() override;

    /** Adds a listener unless it is in the list already. */
    void addListener (winToolListener* listener);

    /** The pointer moved over the strip, or left it. */
    void pointerMoved();
    void pointerLeft();
    /** A press on the strip, and its release wherever the pointer is. */
    void pressAt();
    void releaseAt();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::Array<winToolListener*> listeners;
    juce::CriticalSection listenerLock;
    /** The code of the last release and of the last press; 0 before the first. */
    int releasedCode = 0;
    int pressedCode = 0;
    juce::Image plainImage;
    juce::Image highlightImage;
    /** The pointer is over the strip. */
    bool closeHighlighted = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};

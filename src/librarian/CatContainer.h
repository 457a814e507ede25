#pragma once

#include "CatListener.h"

#include "widgets/SimpleLabel.h"
#include "widgets/VykBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The library page's category grid: 28 category buttons in rows of four, each with a count label
    below it. Button c (0 to 25) filters the library by category c, button 27 ("ALL") shows every
    category; button 26 is never shown. The page writes the counts into `countLabels`.

    A button reports its release asynchronously (`VykBut` sends a change message); the grid then
    tells every `CatListener`, the last added first. The grid is drawn through a cached image of
    itself. Message thread only. `listeners` has a lock of its own, taken only to add a listener. */
class CatContainer : public juce::Component,
                     public juce::ChangeListener
{
public:
    /** Builds, configures and places the buttons and labels; 440 x 380. */
    CatContainer();
    ~CatContainer() override;

    /** Adds a listener unless it is already registered. */
    void addListener (CatListener* listener);

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override {}
    /** A message from one of the 28 buttons tells every listener that button's index. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::Array<CatListener*> listeners;
    juce::CriticalSection listenerLock;
    juce::OwnedArray<SimpleLabel> countLabels;
    juce::OwnedArray<VykBut> buttons;
    juce::Colour backgroundColour { 0xff373535 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};

#pragma once

#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The bank browser, laid over the lower part of the editor: its frame, the program list, the
    combo list and OK. The main window builds it hidden with the window, listens to the lists, to
    OK and to the browser itself, and places it and its children while it is shown.

    Message thread only. */
class BankComp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    explicit BankComp (MidiCntrState& owner);
    ~BankComp() override;

    /** Dims the whole browser and draws its frame. */
    void paint (juce::Graphics& g) override;

    MidiCntrState& owner;
    QorBut okButton;
    QorGrid programList;
    QorGrid comboList;
    /** The last command code stored before a change message. */
    int command = 0;
    /** The drawn frame; set by the main window's layout. */
    juce::Rectangle<int> frameBounds;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};

#pragma once

#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** What the bank browser asks of the main window: the code it stores in `BankComp::command` before
    its change message. */
namespace BankCommand
{
/** A bank button was clicked in program mode: the program list now asks for that bank. */
inline constexpr int chooseBank = 200;
/** PRESETS: factory presets and initialisation. */
inline constexpr int presets = 201;
/** The "Use Loaded Data" switch: toggle the setting. */
inline constexpr int toggleUseLoadedData = 206;
/** FILE: bank files. */
inline constexpr int file = 890;
/** MIDI: bank transfers. */
inline constexpr int midi = 891;
} // namespace BankCommand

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

    // The buttons whose commands open the main window's menus; each menu appears at its button.
    QorBut fileButton { "FILE", 6, ButtonStyle::panelButton };
    QorBut midiButton { "MIDI", 6, ButtonStyle::panelButton };
    QorBut presetsButton { "PRESETS", 6, ButtonStyle::panelButton };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};

#pragma once

#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"
#include "widgets/SwitchLED.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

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

/** The bank browser, laid over the lower part of the editor: the four program bank buttons, FILE,
    MIDI and PRESETS, the "Use Loaded Data" switch, the program and combo lists, the category
    buttons and OK. It filters its lists by category itself; every other choice goes to the main
    window as a command code (`BankCommand`) in `command`, announced by a change message. The main
    window builds it hidden with the window, listens to the lists, to OK and to the browser itself,
    and places it and its children while it is shown.

    Message thread only. Change messages are asynchronous, so the main window reads `command` when
    the message arrives: a second click before then leaves only the last code. */
class BankComp : public juce::Component,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numCategoryButtons = 28;
    /** Buttons 0 to 25 carry the categories; the last two stay hidden and empty. */
    static constexpr int shownCategoryButtons = 26;

    explicit BankComp (MidiCntrState& owner);
    ~BankComp() override;

    /** The browser's own controls: a category button filters the list of the mode, a bank button
        (program mode) asks for its bank, FILE, MIDI, PRESETS and the switch store their codes. The
        lists and OK are left to the main window. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Dims the whole browser and draws its frame. */
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override {}

    MidiCntrState& owner;
    QorBut okButton;
    std::array<std::unique_ptr<QorBut>, 4> bankButtons;
    QorBut fileButton;
    QorBut midiButton;
    QorBut presetsButton;
    QorGrid programList;
    QorGrid comboList;
    SwitchLED useLoadedDataSwitch;
    /** The last command code stored before a change message (`BankCommand`). */
    int command = 0;
    /** Entry c is the button of category c (`kCategoryNames`). */
    std::array<std::unique_ptr<QorBut>, numCategoryButtons> categoryButtons;
    /** The drawn frame; set by the main window's layout. */
    juce::Rectangle<int> frameBounds;

private:
    void announce (int code);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};

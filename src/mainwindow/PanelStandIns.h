#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class LCD_Comp;
class MidiCntrState;
class QorBut;
class QorGrid;
class SwitchLED;

// Placeholders for panels whose own classes are not built yet: the write dialog and the bank
// browser (built with the bank lists) and the about box (built with the window chrome). Each
// carries exactly the members that the main window's panel operations use, under the names the
// real panel has, so `MainComp::showPanel` works on them unchanged; the real classes replace them.

/** Stands in for the write dialog: the sound's display, the program and combo lists and the WRITE
    and CANCEL buttons, laid out plainly. */
class WriteDialogStandIn : public juce::Component,
                           public juce::ChangeBroadcaster
{
public:
    explicit WriteDialogStandIn (MidiCntrState& link);
    ~WriteDialogStandIn() override;

    /** The display at the top left, the lists below it and the buttons at their right, for the
        area (0, 23, width, height) of the window. */
    void layoutControls (int width, int height);
    void paint (juce::Graphics& g) override;

    std::unique_ptr<LCD_Comp> display;
    std::unique_ptr<QorGrid> programList;
    std::unique_ptr<QorGrid> comboList;
    std::unique_ptr<QorBut> writeButton;
    std::unique_ptr<QorBut> cancelButton;

private:
    MidiCntrState& link;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteDialogStandIn)
};

/** Stands in for the about box: the version over a dark veil; a click or the end of its time
    sends a change message. */
class AboutBoxStandIn : public juce::Component,
                        public juce::ChangeBroadcaster,
                        public juce::Timer
{
public:
    explicit AboutBoxStandIn (const juce::String& version);

    void mouseDown (const juce::MouseEvent&) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    juce::String versionText;
    /** Set while the closing timer runs. */
    bool timerArmed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutBoxStandIn)
};

/** Stands in for the bank browser: its program and combo lists, bank buttons and "Use Loaded
    Data" switch. */
class BankBrowserStandIn : public juce::Component,
                           public juce::ChangeBroadcaster
{
public:
    explicit BankBrowserStandIn (MidiCntrState& link);
    ~BankBrowserStandIn() override;

    void paint (juce::Graphics& g) override;

    std::unique_ptr<QorGrid> programList;
    std::unique_ptr<QorGrid> comboList;
    std::array<std::unique_ptr<QorBut>, 4> bankButtons;
    std::unique_ptr<SwitchLED> useLoadedDataSwitch;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankBrowserStandIn)
};

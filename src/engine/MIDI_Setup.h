#pragma once

#include "engine/MIDI_Sync.h"
#include "widgets/QorBut.h"
#include "widgets/QorLabel.h"

#if ! KERVEX_CONTROL_BUILD
 #include "widgets/Check_But.h"
#endif

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The MIDI setup window's panel: it covers the editor with a dimmed layer and shows the MIDI input
    and output rows of the computer's ports, a status line, a hint on the Tetra's own global
    settings and OK; the instrument build adds the switches for MIDI clock and the two forwarding
    directions and the latency panel.

    The panel opens no port and changes nothing in the MIDI link: each choice from a port menu,
    each switch and OK is stored as a MidiSetupCommand code in `command` (with `commandValue`)
    followed by a change message, and the listener (the main window) carries it out. The control
    build has no switches and no latency panel; its changes are OK and the port menus only.
    Mouse presses on the panel itself arrive through pressAt (panel pixels). Message thread only. */
class MIDI_Setup : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster
{
public:
    MIDI_Setup();
    ~MIDI_Setup() override;

    /** Shows the port holder's device lists (after "NONE"), its open entries and open flags, and
        in the instrument build ticks the switches as the link has them. The caller brings the
        device lists up to date first. */
    void showLinkState (const MidiCntrState& link);

    /** A press at (x, y): inside the input row opens the input menu, inside the output row the
        output menu; anywhere else nothing happens. */
    void pressAt (int x, int y);

    /** Offers `inputNames` (code 300) or `outputNames` (302) below the row; a choice shows that
        entry and is reported with its position. A list holding only "NONE" offers nothing. */
    void showPortMenu (int code);

    /** Presses inside `passThroughArea` are not the panel's: they reach what lies below it. */
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The last MidiSetupCommand code and its value. */
    int command = 0;
    int commandValue = 0;
    juce::Label glbLabel;
    QorLabel statusLabel;
   #if ! KERVEX_CONTROL_BUILD
    MIDI_Sync syncPanel;
   #endif
    /** The row's lamp: a port of that direction is open. */
    bool inputPortOpen = false;
    bool outputPortOpen = false;
    /** "NONE" followed by the device names. */
    juce::StringArray inputNames;
    juce::StringArray outputNames;
    /** The entry shown in each row: a position in its list, 0 = "NONE". */
    int inputIndex = 0;
    int outputIndex = 0;
   #if ! KERVEX_CONTROL_BUILD
    Check_But clockCheck;
    Check_But hostThruCheck;
    Check_But portThruCheck;
   #endif
    QorBut okButton;
    /** Panel pixels that let presses through to what lies below; empty unless the owner sets it
        (the main window lets its MIDI button, which closes the window again, be pressed). */
    juce::Rectangle<int> passThroughArea;

private:
    void paintPortRow (juce::Graphics& g, int rowY, const juce::String& caption,
                       const juce::StringArray& names, int index, bool open) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Setup)
};

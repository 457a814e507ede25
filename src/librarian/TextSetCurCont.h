#pragma once

#include "LibBut.h"
#include "textSetCurListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KervexAudioProcessor;

/** The slot chooser of the preset bank page's SET CURRENT: a name field for the sound being
    stored, a field naming the destination slot (a press on it offers the 128 slots), OK and
    CANCEL. It reports the answer to its `textSetCurListener`s, the last registered first.

    Message thread only. The slot names are read from the processor's preset bank under the MIDI
    link's `dataLock`. `listeners` has a lock of its own, taken only while a listener is added. */
class TextSetCurCont : public juce::Component,
                       public LibButListener,
                       public juce::ChangeBroadcaster
{
public:
    /** 600 x 400, the slot 0 chosen. */
    explicit TextSetCurCont (KervexAudioProcessor& processor);
    ~TextSetCurCont() override;

    /** Adds a listener unless it is already registered. */
    void addListener (textSetCurListener* listener);

    /** Makes `slot` the destination and renews `slotText` ("n    name", n = slot + 1). */
    void chooseSlot (int slot);

    /** A press inside `slotBox` offers the 128 slots; a choice becomes the destination. */
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** OK tells the listeners the chosen slot, CANCEL that nothing is to be stored. */
    void libButClicked (LibBut& button, int id) override;
    void libButEntered (LibBut&, int) override {}
    void libButExited (LibBut&, int) override {}

    KervexAudioProcessor& processor;
    juce::Array<textSetCurListener*> listeners;
    juce::CriticalSection listenerLock;
    std::unique_ptr<juce::TextEditor> nameEditor;
    juce::Colour backgroundColour { 0xff191919 };
    /** The clickable slot field; its x is set by `resized`. */
    juce::Rectangle<int> slotBox { 0, 140, 280, 30 };
    int chosenSlot = 0;
    std::unique_ptr<LibBut> okButton;
    std::unique_ptr<LibBut> cancelButton;
    juce::String slotText;

private:
    template <typename Call>
    void callListeners (Call call);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};

/** The text of slot s in the chooser and its menu: the slot number (s + 1), four spaces, the name. */
juce::String presetSlotText (KervexAudioProcessor& processor, int slot);

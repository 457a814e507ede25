#pragma once

#include "engine/MidiCntrStateListener.h"
#include "engine/StateEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class KervexAudioProcessor;

/** The main window of an instance, held by the editor shell and filling it. It carries the panels,
    takes the MIDI link's events on the message thread and applies them to the panels.

    The shell builds it, registers it with the MIDI link (`MidiCntrState::addListener`) and lays it
    out; it removes itself from the link's listeners when it is destroyed. */
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public MidiCntrStateListener,
                 public juce::AsyncUpdater
{
public:
    /** Clears the transfer flags, asks the Tetra for its global parameters and puts it into the
        mode the editor works with (global NRPN 413 = 2). */
    explicit MainComp (KervexAudioProcessor& owner);
    ~MainComp() override;

    /** Places the panels for the current width and sets the link's UI scale (width / 1148). */
    void layoutPanels();
    /** Once constructed: lays the panels out and stores the window's bounds in the settings block. */
    void resized() override;

    /** Any thread: only asks for `handleAsyncUpdate` on the message thread. */
    void midiCntrStateChanged (MidiCntrState& source) override;
    /** Takes every queued event and applies them, oldest first. */
    void handleAsyncUpdate() override;
    /** Applies one event of the MIDI link. */
    void handleStateEvent (StateEvent event);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    KervexAudioProcessor& owner;
    /** Set at the end of construction; `resized` does nothing before. */
    bool constructed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};

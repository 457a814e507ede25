#pragma once

// The latency panel of the MIDI setup window; the instrument build only.
#if ! KERVEX_CONTROL_BUILD

#include "widgets/QorLabel.h"
#include "widgets/RateSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

/** The latency panel: how many milliseconds the MIDI sent to the Tetra is delayed, either as a user
    delay per sample-rate class or, where the host works with latency modes, as USER (one user
    delay) or one of the presets SMALL, MEDIUM and LARGE.

    The panel works on its own copies of the MIDI link's latency state and sends a change message
    after every change; its listener (the main window) copies `delayMode` and `delays` back into
    the link and its settings block. It changes nothing in the link itself. A click on the mode
    label opens the mode menu; the slider edits the delay of slot `sampleRateCode`.
    Message thread only. */
class MIDI_Sync : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    MIDI_Sync();
    ~MIDI_Sync() override;

    /** Takes the latency state and shows it: the rate name, the mode label and slider for the mode,
        the slider at the delay of the edited slot (0 when missing or negative, at most the
        slider's maximum). With latency modes the edited slot is the USER slot. */
    void showLatencyState (bool usesDelayModes, int mode, int rateClass, const juce::Array<int>& delayList,
                           const juce::String& rateName);

    /** The same, copied from the MIDI link. */
    void showLatencyState (const MidiCntrState& link, const juce::String& rateName);

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    QorLabel presetLabel;
    QorLabel rateLabel;
    RateSlider delaySlider;
    juce::Label delayCaption;
    /** The host works with latency modes. */
    bool hostUsesDelayMode = false;
    /** 400 USER, 401 SMALL, 402 MEDIUM, 403 LARGE; 99 or less the per-class delays. */
    int delayMode = 0;
    /** The slot of `delays` the slider edits: the sample-rate class, or the USER slot. */
    int sampleRateCode = 0;
    /** The delays in ms of the six sample-rate classes, then the USER delay. */
    juce::Array<int> delays;

private:
    void chooseMode();
    void showMode();
    /** Writes the delay of the edited slot, growing the list with zero delays up to it. */
    void storeDelay (int ms);
    int storedDelay() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};

#endif

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorBut;

/** The host preset slot overlay: asks whether the edited sound should be stored into the host
    preset slot it names. A black box over the dimmed window with the slot's number and name, OK
    and CANCEL; it covers the whole window but is not modal. The window listens to both buttons
    and deletes the overlay when either is pressed. Message thread only. */
class UpdHostCont : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    /** The overlay for preset slot `slot` named `slotName`, in a window of the given size: a box of
        500 x 200 centred (integer division), the label "slot + 1: name" and OK and CANCEL at its
        lower right; the component covers the window. */
    UpdHostCont (int slot, const juce::String& slotName, int windowWidth, int windowHeight);
    ~UpdHostCont() override;

    /** Names another slot: the slot OK stores into, and the label "slot + 1: name" (the label
        sends no change message). */
    void showSlot (int slot, const juce::String& slotName);

    /** The frame, then "Current Host FX program:" above the label and the hint below it. */
    void paint (juce::Graphics& g) override;

    juce::Rectangle<int> box() const { return { boxX, boxY, boxWidth, boxHeight }; }

    std::unique_ptr<QorBut> cancelButton;
    std::unique_ptr<QorBut> okButton;
    int presetSlot = 0;
    int boxX = 0;
    int boxHeight = 0;
    int boxY = 0;
    int boxWidth = 0;
    std::unique_ptr<juce::Label> slotLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdHostCont)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The zones of an LCD_Comp that a press reports in `clickedZone`. */
namespace LcdZone
{
    constexpr int slot = 1;
    constexpr int name = 2;
    constexpr int info = 3;
}

/** The small LCD that shows a program or combo slot, its name and an info text. A press sends a
    change message with the zone in `clickedZone`. Message thread only. */
class LCD_Comp : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    LCD_Comp();

    /** Shows a slot with its name and info text; `bank`, `number` and `extra` are kept for the
        owner (the display shows only the slot label made of them). */
    void setProgramText (bool combo, int bank, int number, int extra, const juce::String& name, const juce::String& info);

    /** Shows another slot; the name and the info text stay. */
    void setSlotText (bool combo, int bank, int number);

    /** "A:001" to "D:128" for program banks 0 to 3, "Cb:001" to "Cb:128" for combos. */
    static juce::String slotLabel (bool combo, int bank, int number);

    /** The zone under a press at (x, y) in component pixels. */
    int zoneAt (int x, int y) const;
    /** A press at (x, y): stores its zone and sends a change message. */
    void pressAt (int x, int y);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::String nameText;
    juce::String slotText;
    juce::String infoText;
    int clickedZone = 0;
    int bankIndex = 0;
    int slotIndex = 0;
    int extraValue = 0;
    float uiScale = 1.0f;

private:
    juce::Image backgroundImage, glassImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};

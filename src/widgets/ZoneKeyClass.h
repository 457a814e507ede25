#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The shaded side of the split-point strip (its `side`).
namespace ZoneSide
{
/** The keys from the split note up are shaded. */
inline constexpr int shadeAbove = 0;
/** The keys below the split note are shaded. */
inline constexpr int shadeBelow = 1;
} // namespace ZoneSide

/** The strip of keys that shows the split point of a program's two layers, shading the keys on one
    side of the split note. A click (released inside the strip) stores code 0 in `eventCode` and
    sends a change message; the owner answers with a menu of notes.

    Mouse input arrives through releaseAt (component pixels), which mouseUp calls. Message thread
    only. */
class ZoneKeyClass : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZoneKeyClass();
    ~ZoneKeyClass() override;

    /** Shows a split note, limited to 0 to 127, and repaints. */
    void setSplitNote (int note);

    /** A release at (x, y): a click when inside the strip, edges included. */
    void releaseAt (int x, int y);

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    float uiScale = 1.0f;
    /** The split note shown; set it through setSplitNote. */
    int splitNote = 0;
    /** A ZoneSide; any other value shades nothing. */
    int side = ZoneSide::shadeAbove;
    int eventCode = 0;

private:
    juce::Image stripImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneKeyClass)
};

#pragma once

#include "mainwindow/PianoPad.h"
#include "widgets/OctaveKeyClass.h"
#include "widgets/VelIndClass.h"
#include "widgets/WheelCnt.h"
#include "widgets/auxCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KervexAudioProcessor;

// The keyboard panel's design: places in design units of a window 1148 wide, scaled by the panel's
// UI scale.
namespace KeyboardPanel
{
inline constexpr int barHeight = 20;
inline constexpr juce::uint32 backgroundColour = 0xff181c1d;
inline constexpr float velocitySetterBounds[4] = { 27.0f, 38.0f, 70.0f, 120.0f };
inline constexpr float pitchWheelBounds[4] = { 140.0f, 45.0f, 24.0f, 112.0f };
inline constexpr float modWheelBounds[4] = { 190.0f, 45.0f, 24.0f, 112.0f };
inline constexpr float channelSelectorBounds[4] = { 60.0f, 137.0f, 50.0f, 20.0f };
/** The octave strip is drawn smaller than the panel: at 0.7 times its scale. */
inline constexpr double octaveStripScale = 0.7;
inline constexpr float octaveStripBounds[4] = { 40.0f, 38.0f, 269.0f, 16.0f };
/** The wells behind the pitch wheel and the modulation wheel. */
inline constexpr float wellBounds[2][4] = { { 139.0f, 43.0f, 36.0f, 116.0f }, { 189.0f, 43.0f, 36.0f, 116.0f } };
inline constexpr float channelCaptionBounds[4] = { 50.0f, 118.0f, 75.0f, 16.0f };
inline constexpr const char* channelCaption = "MIDI Channel:";
inline constexpr float channelCaptionFontHeight = 11.0f;
/** The on-line text in the bar; a new text repaints the unscaled area from x 20 to 220. */
inline constexpr float statusBounds[4] = { 20.0f, 0.0f, 1200.0f, 20.0f };
inline constexpr juce::uint32 statusColour = 0xfff0e5e5;
inline constexpr float statusFontHeight = 12.0f;
inline constexpr int statusRepaintBounds[4] = { 20, 0, 200, 20 };

// The drawer: closed, its top lies at 682 (only the bar inside a window of design height 702);
// open, at 530 (the whole panel inside). A release snaps it to the nearer of the two when its top
// lies within half the panel's height of it; a drag never lifts it above the title strip.
inline constexpr int openTop = 530;
inline constexpr int highestTop = 23;
inline constexpr float snapReach = 0.5f;

// The channel selector: the channel of the modulation wheel's controller, 0 for the base channel,
// up to the link's highest channel.
inline constexpr int channelFormat = 8888;
inline constexpr const char* globalChannelText = "Global";
inline constexpr const char* channelPrefix = "Chn: ";
/** Menu item 1 is "Global", item c + 1 channel c. */
inline constexpr int channelItemOffset = 1;

inline juce::Rectangle<float> designRect (const float (&b)[4])
{
    return { b[0], b[1], b[2], b[3] };
}

/** A design rectangle at scale s, each value truncated. */
inline juce::Rectangle<int> scaledRect (juce::Rectangle<float> r, float s)
{
    return { (int) (r.getX() * s), (int) (r.getY() * s), (int) (r.getWidth() * s), (int) (r.getHeight() * s) };
}

/** The selector's text for channel c. */
inline juce::String channelText (int c)
{
    return c == 0 ? juce::String (globalChannelText) : channelPrefix + juce::String (c);
}
} // namespace KeyboardPanel

/** The keyboard panel at the bottom of the main window, a drawer whose 20-pixel bar shows while it
    is closed: the bar with the Tetra's on-line state, the velocity setter, the 60 keys, the octave
    strip, the pitch and modulation wheels in their wells and the channel selector of the
    modulation wheel. Dragging the bar moves the drawer; the release snaps it open or closed and
    sends a change message. The main window builds it, places it (closed) with `setUiScale` at
    every layout and sets `statusText`.

    Mouse input on the drawer arrives through pressAt, dragTo and releaseDrawer (panel pixels),
    which the JUCE overrides call.

    Message thread only. */
class KeyBrd : public juce::Component,
               public juce::ChangeListener,
               public juce::ChangeBroadcaster
{
public:
    /** Builds the children at scale 1, the velocity setter and the octave strip showing the MIDI
        link's keyboard velocity and octave, the channel selector its keyboard channel. */
    explicit KeyBrd (KervexAudioProcessor& owner);
    ~KeyBrd() override;

    /** Places the panel, closed, at the bottom of a window of scale s and rescales every child;
        then brings the panel in front of its siblings. */
    void setUiScale (float s);

    void paint (juce::Graphics& g) override;

    /** The channel selector: a click on its list offers "Global" and channels 1 to 16; the choice
        (or a dragged value) is shown and becomes `MidiCntrState::keyboardChannel`. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows channel c (0 to 16) on the selector and makes it the keyboard channel. */
    void chooseChannel (int c);

    /** A press at y: brings the panel in front and, on the bar, starts a drawer drag. */
    void pressAt (int y);
    /** During a drawer drag: moves the panel's top by the pointer's move, between the title strip
        and the closed place. */
    void dragTo (int y);
    /** Snaps the drawer closed or open when it lies near either place, then sends a change
        message; on every release, dragged or not. */
    void releaseDrawer();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    KervexAudioProcessor* owner;
    float uiScale = 1.0f;
    std::unique_ptr<OctaveKeyClass> octaveStrip;
    std::unique_ptr<WheelCnt> modWheel;
    std::unique_ptr<WheelCnt> pitchWheel;
    std::unique_ptr<VelIndClass> velocitySetter;
    std::unique_ptr<auxCont> channelSelector;
    std::unique_ptr<PianoPad> keyPad;
    /** The on-line text drawn in the bar; empty until the first on-line event. */
    juce::String statusText;
    juce::Image stripImage;
    juce::Image wheelImage;
    bool dragging = false;
    /** The pointer's y in the panel when the drawer drag began. */
    int dragStartY = 0;

private:
    /** Offers the channels at the pointer; the choice sets the keyboard's channel. */
    void showChannelMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBrd)
};

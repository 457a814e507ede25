#pragma once

#include "engine/MidiLinkConstants.h"
#include "engine/PluginSettingsBlock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iterator>

/** The codes the MIDI setup panel stores in its `command` (with `commandValue`) before its change
    message; the main window reads them back and carries them out. */
namespace MidiSetupCommand
{
    /** An entry of the input-port menu was chosen; the value is its position (0 = "NONE"). */
    inline constexpr int inputPortChosen = 300;
    /** An entry of the output-port menu was chosen; the value is its position (0 = "NONE"). */
    inline constexpr int outputPortChosen = 302;
    /** OK was clicked; the value is left as it was. */
    inline constexpr int ok = 203;
    /** "Clock ON/OFF" was toggled; the value is the new state, 1 ticked or 0. */
    inline constexpr int clockToggled = 206;
    /** "THRU: Host -> MIDI Out Port" was toggled; the value is the new state. */
    inline constexpr int hostThruToggled = 202;
    /** "THRU: MIDI In Port -> Host" was toggled; the value is the new state. */
    inline constexpr int portThruToggled = 210;
}

/** The latency modes of delayed MIDI (the MIDI link's `delayMode`). A mode of `highestPerClass` or
    less takes the user delay of the current sample-rate class; USER takes the one USER delay; the
    three presets take fixed delays per class. */
namespace LatencyMode
{
    inline constexpr int highestPerClass = 99;
    inline constexpr int user = 400;
    inline constexpr int presetSmall = 401;
    inline constexpr int presetMedium = 402;
    inline constexpr int presetLarge = 403;
}

/** The latency delays: one per sample-rate class, then the USER delay. */
namespace LatencySlots
{
    inline constexpr int numRateClasses = PluginSettingsBlock::numRateDelays;
    /** The slot of the USER delay, edited when the host works with latency modes. */
    inline constexpr int user = numRateClasses;
}

/** The sample-rate classes: a host rate, truncated to whole hertz, that equals one of `namedRatesHz`
    gives class 1 to 5 in this order; every other rate gives class 0. */
namespace SampleRateClasses
{
    inline constexpr int other = 0;
    inline constexpr int firstNamed = 1;
    inline constexpr int namedRatesHz[] = { 48000, 88200, 96000, 176400, 192000 };
    static_assert (firstNamed + (int) std::size (namedRatesHz) == LatencySlots::numRateClasses);

    /** What the latency panel shows for classes 0 to 5 (class 0 holds 44100 Hz and every rate
        that is not named). */
    inline constexpr const char* names[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    static_assert ((int) std::size (names) == LatencySlots::numRateClasses);

    /** The shown name of a class; empty for a class outside 0 to 5. */
    inline juce::String nameOf (int rateClass)
    {
        return juce::isPositiveAndBelow (rateClass, (int) std::size (names)) ? juce::String (names[rateClass]) : juce::String();
    }
}

/** The fixed delays in ms of the presets SMALL, MEDIUM and LARGE, by sample-rate class. */
namespace LatencyPresets
{
    inline constexpr int count = LatencyMode::presetLarge - LatencyMode::presetSmall + 1;
    inline constexpr int delaysMs[count][LatencySlots::numRateClasses] = {
        {  66,  62, 34, 32, 22, 20 },   // SMALL
        {  67,  64, 34, 31, 23, 20 },   // MEDIUM
        { 138, 128, 70, 64, 45, 40 }    // LARGE
    };
}

// Texts, places and colours of the MIDI setup window and its latency panel.
namespace MidiSetupLook
{
    /** The first entry of each port menu: no port open. */
    inline constexpr const char* noPort = kervex::link::noPortName;
    inline constexpr const char* clockCaption = "Clock ON/OFF";
    inline constexpr const char* hostThruCaption = "THRU: Host -> MIDI Out Port";
    inline constexpr const char* portThruCaption = "THRU: MIDI In Port -> Host";
    inline constexpr const char* inputRowCaption = "MIDI In Port";
    inline constexpr const char* outputRowCaption = "MIDI Out Port";
    inline constexpr const char* okText = "OK";
    inline constexpr int okButtonId = 1111;
    inline constexpr const char* statusUnknown = "------";
    inline constexpr const char* hintLabelName = "glbLabel";
    inline constexpr const char* hintText = "Tetra Global Settings should be set manually as follows:\n\n"
                                            "MIDI Channel = ALL\nMIDI Param Send = NRPN\nMIDI Param Receive = NRPN\n"
                                            "MIDI Controller Enable = ON\nMIDI SysEx Enable = ON\nMIDI OUT Select = OUT\n";

    inline constexpr const char* latencyTitle = "Latency settings:";
    inline constexpr const char* rateCaption = "S.Rate: ";
    inline constexpr const char* bufferRangeCaption = "Buffer Range: ";
    inline constexpr const char* delayCaption = "Delay:";
    inline constexpr const char* userModeName = "USER";
    inline constexpr const char* smallModeName = "SMALL";
    inline constexpr const char* mediumModeName = "MEDIUM";
    inline constexpr const char* largeModeName = "LARGE";

    inline constexpr const char* typeface = "Arial";
    inline constexpr float textHeight = 14.0f;
    inline constexpr float statusTextHeight = 13.0f;
    /** The captions of the two forwarding switches. */
    inline constexpr float thruCaptionHeight = 13.0f;
    inline constexpr float latencyTextHeight = 12.0f;

    // The port rows: a press inside a row's hit area opens that row's menu.
    inline constexpr int rowHitLeft = 61;
    inline constexpr int rowHitRight = 349;
    inline constexpr int inputRowHitTop = 61;
    inline constexpr int inputRowHitBottom = 83;
    inline constexpr int outputRowHitTop = 111;
    inline constexpr int outputRowHitBottom = 133;

    inline constexpr int rowX = 60;
    inline constexpr int rowWidth = 290;
    inline constexpr int rowHeight = 24;
    inline constexpr int inputRowY = 60;
    inline constexpr int outputRowY = 110;
    inline constexpr int rowTextX = 64;
    /** The name's baseline lies this far below the row's top. */
    inline constexpr int rowTextBaseline = 16;
    /** Row captions sit just above their rows, their baseline this far above the row's top. */
    inline constexpr int rowCaptionRise = 5;
    inline constexpr int lampX = 330;
    /** The lamp lies this far below the row's top. */
    inline constexpr int lampDrop = 8;
    inline constexpr int lampWidth = 10;
    inline constexpr int lampHeight = 8;
    inline constexpr float lampCorner = 2.0f;
    /** A name is cut this far left of the lamp. */
    inline constexpr int nameGapBeforeLamp = 4;

    inline const juce::Rectangle<int> mainFrame { 40, 20, 749, 250 };
    inline const juce::Rectangle<int> hintFrame { 40, 310, 749, 160 };
    inline constexpr float frameCorner = 10.0f;
    inline constexpr float frameThickness = 3.0f;

    inline const juce::Rectangle<int> hintBounds { 50, 310, 730, 160 };
    inline const juce::Rectangle<int> okBounds { 690, 236, 74, 18 };
    inline const juce::Rectangle<int> statusBounds { 40, 30, 400, 14 };
    inline const juce::Rectangle<int> clockBounds { 60, 220, 300, 18 };
    inline const juce::Rectangle<int> hostThruBounds { 390, 100, 300, 18 };
    inline const juce::Rectangle<int> portThruBounds { 390, 70, 300, 18 };
    inline const juce::Rectangle<int> latencyBounds { 373, 184, 300, 80 };

    // The latency panel, in its own pixels.
    inline constexpr int latencyWidth = 300;
    inline constexpr int latencyHeight = 80;
    inline const juce::Point<int> latencyTitleAt { 20, 14 };
    inline const juce::Point<int> rateCaptionAt { 30, 41 };
    inline const juce::Point<int> bufferRangeCaptionAt { 145, 41 };
    inline const juce::Rectangle<int> presetLabelBounds { 216, 30, 60, 14 };
    inline const juce::Rectangle<int> rateLabelBounds { 76, 30, 60, 14 };
    inline const juce::Rectangle<int> delayCaptionBounds { 26, 48, 150, 24 };
    inline const juce::Point<int> delaySliderAt { 76, 50 };

    inline const juce::Colour white { 0xffffffff };
    inline const juce::Colour dimLayer { 0x88000000 };
    inline const juce::Colour frameFill { 0xdd15222a };
    inline const juce::Colour frameOutline { 0xdd457089 };
    inline const juce::Colour rowFill { 0xff282626 };
    inline const juce::Colour rowOutline { 0xfffbffff };
    inline const juce::Colour lampOn { 0xffff0000 };
    inline const juce::Colour lampOff { 0xff432d24 };
    inline const juce::Colour lampOffOutline { 0xff000000 };
    inline const juce::Colour latencyText { 0xfff3f3f3 };
    inline const juce::Colour modeLabelFill { 0xff282828 };
    inline const juce::Colour modeLabelBorder { 0xff575757 };
}

/** Sets up a fixed text of the MIDI setup panels: the look's typeface, plain, at `fontHeight`,
    left-aligned and centred vertically, in `colour`, not editable (its editor colours black on
    clear), at `bounds`. */
void styleFixedLabel (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour,
                      const juce::Rectangle<int>& bounds);

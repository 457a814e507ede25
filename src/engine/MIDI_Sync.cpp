/*
 * Implements the latency panel of the instrument build; in the control build the whole file
 * compiles to nothing. showLatencyState copies the mode, the slot and the delay list and sets
 * which widgets show. A press on the mode label opens the menu in chooseMode, and each slider move
 * is written into the copied list through storeDelay. Every change ends in a change message and
 * leaves `delayMode` and `delays` for the listener; storedDelay and storeDelay both address the
 * list by `sampleRateCode`.
 */
#include "MIDI_Sync.h"

#if ! KERVEX_CONTROL_BUILD

#include "engine/MidiCntrState.h"
#include "engine/MidiSetupShared.h"
#include "model/PopupMenus.h"

using namespace MidiSetupLook;

namespace
{
void styleModeLabel (QorLabel& label, const juce::Rectangle<int>& bounds)
{
    label.typeface = typeface;
    label.fontHeight = latencyTextHeight;
    label.textColour = white;
    label.justification = juce::Justification::centred;
    label.frameStyle = LabelFrame::filledWithBorder;
    label.backgroundColour = modeLabelFill;
    label.borderColour = modeLabelBorder;
    label.setOpaque (true);
    label.setBounds (bounds);
}

// Any code other than the four modes, such as a per-class delay code, gives an empty name.
const char* modeName (int mode)
{
    switch (mode)
    {
        case LatencyMode::user:         return userModeName;
        case LatencyMode::presetSmall:  return smallModeName;
        case LatencyMode::presetMedium: return mediumModeName;
        case LatencyMode::presetLarge:  return largeModeName;
        default:                        return "";
    }
}
} // namespace

MIDI_Sync::MIDI_Sync()
{
    styleModeLabel (presetLabel, presetLabelBounds);
    presetLabel.addChangeListener (this);
    // Added hidden: it appears only when showLatencyState finds a host that uses latency modes.
    addChildComponent (presetLabel);

    styleModeLabel (rateLabel, rateLabelBounds);
    rateLabel.addChangeListener (this);
    addAndMakeVisible (rateLabel);

    styleFixedLabel (delayCaption, MidiSetupLook::delayCaption, latencyTextHeight, latencyText, delayCaptionBounds);
    addAndMakeVisible (delayCaption);

    delaySlider.maximum = (float) PluginSettingsBlock::maximumDelayMs;
    // Scaled so that the maximum delay spans exactly barWidth pixels.
    delaySlider.pixelsPerUnit = (float) RateSlider::barWidth / delaySlider.maximum;
    delaySlider.setTopLeftPosition (delaySliderAt);
    delaySlider.addChangeListener (this);
    addAndMakeVisible (delaySlider);

    // The owner's setBounds, called after construction, replaces this size.
    setSize (latencyWidth, latencyHeight);
}

MIDI_Sync::~MIDI_Sync()
{
    presetLabel.removeChangeListener (this);
    rateLabel.removeChangeListener (this);
    delaySlider.removeChangeListener (this);
}

void MIDI_Sync::showLatencyState (bool usesDelayModes, int mode, int rateClass, const juce::Array<int>& delayList,
                                  const juce::String& rateName)
{
    hostUsesDelayMode = usesDelayModes;
    delayMode = mode;
    sampleRateCode = rateClass;
    delays = delayList;

    rateLabel.text = rateName;
    rateLabel.repaint();

    // Starts from the per-class layout, with the mode label hidden and the slider shown; the
    // latency-mode branch below changes it.
    presetLabel.setVisible (false);
    delayCaption.setVisible (true);
    delaySlider.setVisible (true);

    if (hostUsesDelayMode)
    {
        // With latency modes, the slider edits the USER slot rather than the class that was passed
        // in.
        sampleRateCode = LatencySlots::user;
        presetLabel.setVisible (true);
        showMode();
    }

    // Shows a clamped value without altering the list: a stored -5 shows 0, and a value above the
    // maximum shows at the maximum.
    delaySlider.value = (float) juce::jlimit (0, (int) delaySlider.maximum, storedDelay());
    delaySlider.repaint();
    repaint();
}

void MIDI_Sync::showLatencyState (const MidiCntrState& link, const juce::String& rateName)
{
    showLatencyState (link.hostUsesDelayMode, link.delayMode, link.sampleRateCode, link.sampleRateDelays, rateName);
}

void MIDI_Sync::showMode()
{
    const bool user = delayMode == LatencyMode::user;
    delaySlider.setVisible (user);
    delayCaption.setVisible (user);
    presetLabel.text = modeName (delayMode);
    presetLabel.repaint();
}

int MIDI_Sync::storedDelay() const
{
    // A missing slot reads as no delay.
    return juce::jmax (0, delays[sampleRateCode]);
}

void MIDI_Sync::storeDelay (int ms)
{
    // A negative slot stores nothing.
    if (sampleRateCode < 0)
        return;

    // Each slot keeps its place: a short list is padded with zero delays, so the value never
    // lands in another sample-rate class's slot.
    while (delays.size() <= sampleRateCode)
        delays.add (0);

    // With three entries and slot 6, positions 3 to 6 are added as 0, then position 6 takes ms.
    delays.set (sampleRateCode, ms);
}

void MIDI_Sync::chooseMode()
{
    TextIdList items;
    // The item ids are the mode codes themselves, so the chosen id needs no mapping.
    for (const int mode : { LatencyMode::user, LatencyMode::presetSmall, LatencyMode::presetMedium, LatencyMode::presetLarge })
        items.add (modeName (mode), mode);

    showListMenu (items, juce::PopupMenu::Options().withMousePosition(), *this, [this] (int chosen)
    {
        // A dismissed menu returns 0, which lies outside the range, so nothing changes and nothing
        // is sent.
        if (chosen < LatencyMode::user || chosen > LatencyMode::presetLarge)
            return;

        delayMode = chosen;

        if (chosen == LatencyMode::user)
        {
            // USER starts from no delay; the slider shows the delay now stored.
            storeDelay (0);
            delaySlider.value = (float) storedDelay();
            delaySlider.repaint();
        }

        showMode();
        // Any choice is reported, even the mode already set.
        sendChangeMessage();
    });
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &presetLabel)
    {
        chooseMode();
        return;
    }

    if (source == &delaySlider)
    {
        // The slider value is truncated to whole milliseconds before it is stored.
        storeDelay ((int) delaySlider.value);

        // The slider shows only in USER mode when the host uses latency modes, so a move keeps the
        // mode at USER.
        if (hostUsesDelayMode)
            delayMode = LatencyMode::user;

        sendChangeMessage();
    }
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setColour (latencyText);
    g.setFont (juce::Font (typeface, latencyTextHeight, juce::Font::plain));
    g.drawSingleLineText (latencyTitle, latencyTitleAt.x, latencyTitleAt.y);
    g.drawSingleLineText (rateCaption, rateCaptionAt.x, rateCaptionAt.y);

    // The buffer range caption goes with the latency-mode layout only.
    if (hostUsesDelayMode)
        g.drawSingleLineText (bufferRangeCaption, bufferRangeCaptionAt.x, bufferRangeCaptionAt.y);
}

#endif

/*
 * Runs the MIDI setup panel. The constructor places OK, the status line, the hint label and, in
 * the instrument build, the three switches and the latency panel, and it listens to the button and
 * the switches. showLinkState copies the port lists, the selected entries and the open flags from
 * a MidiCntrState into the panel's own fields, and paint draws from those fields; nothing here
 * opens or closes a port. Presses on a row go through pressAt to showPortMenu. The menu callback,
 * like the button and switch callbacks, writes `command` and `commandValue` and then broadcasts,
 * so a listener reads whatever the last action left there.
 */
#include "MIDI_Setup.h"

#include "engine/MidiCntrState.h"
#include "engine/MidiSetupShared.h"
#include "model/PopupMenus.h"

using namespace MidiSetupLook;

namespace
{
// Puts the no-port entry at position 0, ahead of the device names, so a list position is the port
// holder's index plus one; with no devices the list holds only that entry, and showPortMenu then
// offers nothing.
juce::StringArray namesAfterNone (const juce::ReferenceCountedArray<MidiDeviceListEntry>& devices)
{
    juce::StringArray names { noPort };

    for (auto* entry : devices)
        names.add (entry->info.name);

    return names;
}

#if ! KERVEX_CONTROL_BUILD
// captionInside is false, so the box draws no caption of its own: the panel's paint calls
// drawCaption for each visible switch.
void setUpCheck (Check_But& box, const char* caption, float captionHeight, const juce::Rectangle<int>& bounds)
{
    box.caption = caption;
    box.captionColour = white;
    box.captionHeight = captionHeight;
    box.captionInside = false;
    box.setBounds (bounds);
}
#endif
} // namespace

MIDI_Setup::MIDI_Setup() : okButton (okText, okButtonId, ButtonStyle::dialogButton)
{
    // Each list starts with the no-port entry, so index 0 is valid and paint shows that entry
    // before showLinkState is first called.
    inputNames.add (noPort);
    outputNames.add (noPort);

    okButton.configure (okBounds.getX(), okBounds.getY(), okBounds.getWidth(), okBounds.getHeight(), true);
    // OK presses arrive in changeListenerCallback as the ok command; the destructor removes this
    // listener again.
    okButton.addChangeListener (this);
    addAndMakeVisible (okButton);

    statusLabel.text = statusUnknown;
    statusLabel.typeface = typeface;
    statusLabel.fontHeight = statusTextHeight;
    statusLabel.textColour = white;
    statusLabel.justification = juce::Justification::centred;
    statusLabel.setBounds (statusBounds);
    addAndMakeVisible (statusLabel);

   #if ! KERVEX_CONTROL_BUILD
    setUpCheck (clockCheck, clockCaption, textHeight, clockBounds);
    setUpCheck (hostThruCheck, hostThruCaption, thruCaptionHeight, hostThruBounds);
    setUpCheck (portThruCheck, portThruCaption, thruCaptionHeight, portThruBounds);

    // Each switch reports through changeListenerCallback, which maps the box to its toggle code.
    for (auto* box : { &clockCheck, &hostThruCheck, &portThruCheck })
    {
        box->addChangeListener (this);
        addAndMakeVisible (box);
    }
   #endif

    glbLabel.setName (hintLabelName);
    styleFixedLabel (glbLabel, hintText, textHeight, white, hintBounds);
    addAndMakeVisible (glbLabel);

   #if ! KERVEX_CONTROL_BUILD
    // The latency panel is a separate child that broadcasts its own changes; this panel only
    // places it.
    syncPanel.setBounds (latencyBounds);
    addAndMakeVisible (syncPanel);
   #endif
}

MIDI_Setup::~MIDI_Setup()
{
    // Unregisters from every broadcaster the constructor registered with.
    okButton.removeChangeListener (this);

   #if ! KERVEX_CONTROL_BUILD
    for (auto* box : { &clockCheck, &hostThruCheck, &portThruCheck })
        box->removeChangeListener (this);
   #endif
}

void MIDI_Setup::showLinkState (const MidiCntrState& link)
{
    // Without a port holder, the lists, indices and lamps keep what they last showed, and only the
    // switches are refreshed.
    if (link.ports != nullptr)
    {
        const auto& ports = *link.ports;
        inputNames = namesAfterNone (ports.getInputs());
        outputNames = namesAfterNone (ports.getOutputs());
        // No open entry (-1) shows "NONE".
        inputIndex = ports.inputIndex + 1;
        outputIndex = ports.outputIndex + 1;
        // The lamps take the open flags as they are, independent of the index: ports.inputIndex 1
        // becomes inputIndex 2, the second device, with its lamp lit only if inputOpen is set.
        inputPortOpen = ports.inputOpen;
        outputPortOpen = ports.outputOpen;
    }

   #if ! KERVEX_CONTROL_BUILD
    // The switches open as they are: forwarding from the host is on at every start, the clock as
    // stored, and the input-to-host switch as the settings block keeps it.
    clockCheck.ticked = link.clockEnabled;
    hostThruCheck.ticked = link.hostToPortThru;
    // Only a stored byte of exactly 1 ticks the switch; any other value shows it unticked.
    portThruCheck.ticked = link.settingsBlock.getByte (PluginSettingsBlock::portToHostThruByte) == 1;

    // The ticked flags were set directly, so each box is repainted here.
    for (auto* box : { &clockCheck, &hostThruCheck, &portThruCheck })
        box->repaint();
   #endif

    repaint();
}

void MIDI_Setup::pressAt (int x, int y)
{
    // Hit bounds are inclusive, so a press exactly on rowHitLeft or rowHitRight still counts.
    if (x < rowHitLeft || x > rowHitRight)
        return;

    // The input row is tested first, so a point inside both ranges opens the input menu.
    if (y >= inputRowHitTop && y <= inputRowHitBottom)
        showPortMenu (MidiSetupCommand::inputPortChosen);
    else if (y >= outputRowHitTop && y <= outputRowHitBottom)
        showPortMenu (MidiSetupCommand::outputPortChosen);
}

bool MIDI_Setup::hitTest (int x, int y)
{
    // With passThroughArea empty, contains is false everywhere, so the panel takes every press and
    // the dim layer blocks the editor below.
    return ! passThroughArea.contains (x, y);
}

void MIDI_Setup::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void MIDI_Setup::showPortMenu (int code)
{
    const bool isInput = code == MidiSetupCommand::inputPortChosen;
    const auto& names = isInput ? inputNames : outputNames;

    // Fewer than two entries means no device is listed, so no menu opens and nothing is reported.
    if (names.size() < 2)
        return;

    // Item ids are positions + 1, since id 0 means the menu was dismissed.
    TextIdList items;
    // For {NONE, A, B} the ids are 1, 2 and 3.
    for (int i = 0; i < names.size(); ++i)
        items.add (names[i], i + 1);

    // The menu opens below the row (above it where the screen ends), never under the pointer: a
    // press held on the row and let go in place chooses nothing.
    const int top = isInput ? inputRowHitTop : outputRowHitTop;
    const int bottom = isInput ? inputRowHitBottom : outputRowHitBottom;
    // The hit bounds are inclusive, hence the +1: left 10 and right 109 give a width of 100.
    const auto row = localAreaToGlobal (juce::Rectangle<int> (rowHitLeft, top, rowHitRight - rowHitLeft + 1, bottom - top + 1));

    showListMenu (items, juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (row), *this,
                  [this, isInput, code] (int chosen)
    {
        // The list is read again when the choice arrives, so an id beyond it, or 0 from a
        // dismissed menu, reports nothing.
        const auto& shownNames = isInput ? inputNames : outputNames;
        if (chosen < 1 || chosen > shownNames.size())
            return;

        // Choosing id 2 from {NONE, A, B} shows A and reports commandValue 1, its list position;
        // position 0 stands for the no-port entry.
        const int index = chosen - 1;
        (isInput ? inputIndex : outputIndex) = index;
        // Both fields are written before the broadcast, so the listener finds the code and its
        // value together.
        command = code;
        commandValue = index;
        repaint();
        sendChangeMessage();
    });
}

void MIDI_Setup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &okButton)
    {
        // OK leaves commandValue as the previous command set it.
        command = MidiSetupCommand::ok;
        sendChangeMessage();
        return;
    }

   #if ! KERVEX_CONTROL_BUILD
    struct Switch { Check_But& box; int code; };
    for (const auto& s : { Switch { clockCheck, MidiSetupCommand::clockToggled },
                           Switch { hostThruCheck, MidiSetupCommand::hostThruToggled },
                           Switch { portThruCheck, MidiSetupCommand::portThruToggled } })
    {
        if (source == &s.box)
        {
            // commandValue carries the switch's ticked state at the moment this callback runs, 1
            // or 0.
            commandValue = s.box.ticked ? 1 : 0;
            command = s.code;
            sendChangeMessage();
            return;
        }
    }
   #endif
}

// Draws the caption above the row box, then the selected name clipped short of the lamp, then the
// lamp; when open, the fill and outline use swapped colours.
void MIDI_Setup::paintPortRow (juce::Graphics& g, int rowY, const juce::String& caption,
                               const juce::StringArray& names, int index, bool open) const
{
    g.setColour (white);
    g.drawSingleLineText (caption, rowX, rowY - rowCaptionRise);

    const juce::Rectangle<int> row (rowX, rowY, rowWidth, rowHeight);
    g.setColour (rowFill);
    g.fillRect (row);
    g.setColour (rowOutline);
    g.drawRect (row, 1);

    {
        // A long device name stops short of the lamp.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (row.withRight (lampX - nameGapBeforeLamp));
        g.setColour (white);
        // An index outside the list draws an empty name instead of reading past the array.
        g.drawSingleLineText (juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String(),
                              rowTextX, rowY + rowTextBaseline);
    }

    const juce::Rectangle<float> lamp ((float) lampX, (float) (rowY + lampDrop), (float) lampWidth, (float) lampHeight);
    g.setColour (open ? lampOn : lampOff);
    g.fillRect (lamp);
    g.setColour (open ? lampOff : lampOffOutline);
    g.drawRoundedRectangle (lamp, lampCorner, 1.0f);
}

void MIDI_Setup::paint (juce::Graphics& g)
{
    // The dim layer covers the whole component beneath the frames.
    g.fillAll (dimLayer);

    const auto paintFrame = [&g] (const juce::Rectangle<int>& frame)
    {
        g.setColour (frameFill);
        g.fillRoundedRectangle (frame.toFloat(), frameCorner);
        g.setColour (frameOutline);
        g.drawRoundedRectangle (frame.toFloat(), frameCorner, frameThickness);
    };

    // The hint frame follows the label's visibility, so hiding the label also removes its frame.
    if (glbLabel.isVisible())
        paintFrame (hintFrame);

    paintFrame (mainFrame);

    // paintPortRow's text is drawn in the font set here.
    g.setFont (juce::Font (typeface, textHeight, juce::Font::plain));

   #if ! KERVEX_CONTROL_BUILD
    for (auto* box : { &clockCheck, &hostThruCheck, &portThruCheck })
        if (box->isVisible())
            box->drawCaption (g);
   #endif

    // The rows are painted last, on top of the main frame.
    paintPortRow (g, inputRowY, inputRowCaption, inputNames, inputIndex, inputPortOpen);
    paintPortRow (g, outputRowY, outputRowCaption, outputNames, outputIndex, outputPortOpen);
}

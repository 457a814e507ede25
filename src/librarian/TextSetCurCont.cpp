/*
 * Lets the user choose which of 128 preset slots the SET CURRENT sound is stored into, and reports
 * the chosen slot or a cancel to each `textSetCurListener`. `presetSlotText` builds the text of a
 * slot from the processor's preset bank while holding the MIDI state's `dataLock`. Both
 * `chooseSlot` and the slot menu use that text. A press inside `slotBox` opens the menu, a choice
 * calls `chooseSlot`, and OK reports `chosenSlot` as it stands at the moment of the press.
 */
#include "TextSetCurCont.h"

#include "LibrarianConstants.h"
#include "engine/KervexAudioProcessor.h"
#include "model/PopupMenus.h"
#include "model/VirBank.h"

using namespace kervex::librarian;

namespace
{
constexpr int setCurrentInitialWidth = 600;
constexpr int setCurrentInitialHeight = 400;
constexpr float setCurrentEditorFontHeight = 16.0f;
constexpr float slotTextHeight = 20.0f;
constexpr float setCurrentHeadingHeight = 24.0f;
constexpr int setCurrentNumSlots = 128;

// Layout in chooser pixels.
constexpr int setCurrentFieldWidth = 280;
constexpr int setCurrentEditorY = 64;
constexpr int setCurrentEditorHeight = 24;
// The buttons sit below the slot field, which spans y 140 to 170.
constexpr int setCurrentButtonsY = 256;
constexpr int setCurrentButtonWidth = 100;
constexpr int setCurrentButtonHeight = 34;
constexpr int setCurrentButtonStep = 120;
constexpr int setCurrentTwoButtonsWidth = 220;
constexpr int setCurrentHeadingX = 20;
constexpr int setCurrentHeadingY = 24;
constexpr int nameHeadingHeight = 30;
// Both headings start at y 24 and are centred vertically in their own heights. "Preset name:" is
// centred in 24 to 54, above the editor at 64. "Replace:" is centred in 24 to 204, around y 114,
// which is above the slot field at 140.
constexpr int replaceHeadingHeight = 180;

constexpr const char* slotNameSeparator = "    ";
} // namespace

// The lock is held from here until the returned string is built.
juce::String presetSlotText (KervexAudioProcessor& processor, int slot)
{
    const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
    // Slot 0 is shown as "1", then four spaces, then the name.
    return juce::String (slot + 1) + slotNameSeparator + presetNameInBank (processor.midiState.presetBank, slot);
}

TextSetCurCont::TextSetCurCont (KervexAudioProcessor& owner)
    : processor (owner),
      nameEditor (std::make_unique<juce::TextEditor>()),
      okButton (std::make_unique<LibBut> ("OK", okButtonId)),
      cancelButton (std::make_unique<LibBut> ("CANCEL", cancelButtonId))
{
    nameEditor->setMultiLine (false);
    nameEditor->setFont (juce::Font (setCurrentEditorFontHeight));
    addAndMakeVisible (*nameEditor);

    for (auto* button : { okButton.get(), cancelButton.get() })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (setCurrentInitialWidth, setCurrentInitialHeight);
    // The constructor already reads the processor's preset bank, so the processor must be able to
    // give slot names at that point.
    chooseSlot (0);
}

TextSetCurCont::~TextSetCurCont() = default;

void TextSetCurCont::addListener (textSetCurListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Call>
void TextSetCurCont::callListeners (Call call)
{
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

void TextSetCurCont::chooseSlot (int slot)
{
    chosenSlot = slot;
    slotText = presetSlotText (processor, slot);
    repaint();
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    // `contains` counts the left and top edges as inside and the right and bottom edges as
    // outside, unlike the strict test of the name overlay.
    if (! slotBox.contains (e.x, e.y))
        return;

    juce::PopupMenu menu;
    // Each item takes the lock on its own, once for each of the 128 slots.
    for (int s = 0; s < setCurrentNumSlots; ++s)
        menu.addItem (slotMenuFirstId + s, presetSlotText (processor, s));

    // The menu opens over the slot field, which is given in screen coordinates.
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (localAreaToGlobal (slotBox)),
                   *this, [this] (int chosen)
    {
        // Any id outside the 128 slot ids changes nothing. Id slotMenuFirstId + 5, for example,
        // selects slot 5, which is shown as "6".
        if (chosen >= slotMenuFirstId && chosen < slotMenuFirstId + setCurrentNumSlots)
            chooseSlot (chosen - slotMenuFirstId);
    });
}

void TextSetCurCont::libButClicked (LibBut&, int id)
{
    // The slot is copied before the walk, so every listener receives the same value.
    const int slot = chosenSlot;

    if (id == okButtonId)
        callListeners ([slot] (textSetCurListener& l) { l.textSetCurChanged (slot); });
    else if (id == cancelButtonId)
        callListeners ([] (textSetCurListener& l) { l.textSetCurCancelled(); });
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    nameEditor->setBounds ((w - setCurrentFieldWidth) / 2, setCurrentEditorY, setCurrentFieldWidth, setCurrentEditorHeight);
    // Only x is set here; y 140 and the 280 × 30 size come from the field's initial value.
    slotBox.setX ((w - setCurrentFieldWidth) / 2);
    // At width 600, OK starts at (600 − 220) / 2 = 190 and CANCEL 120 pixels later, at 310.
    okButton->setBounds ((w - setCurrentTwoButtonsWidth) / 2, setCurrentButtonsY, setCurrentButtonWidth, setCurrentButtonHeight);
    cancelButton->setBounds ((w - setCurrentTwoButtonsWidth) / 2 + setCurrentButtonStep, setCurrentButtonsY, setCurrentButtonWidth, setCurrentButtonHeight);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (backgroundColour);

    // The frame reaches one pixel past the field's left, top and right edges and three pixels past
    // its bottom edge.
    const juce::Rectangle<int> frame (slotBox.getX() - 1, slotBox.getY() - 1, slotBox.getWidth() + 2, slotBox.getHeight() + 4);
    g.setColour (juce::Colours::black);
    g.fillRect (frame);
    g.setColour (juce::Colours::white);
    g.drawRect (frame, 1);

    // The slot text and the headings are drawn in the white that was set for the outline.
    g.setFont (juce::Font (slotTextHeight));
    g.drawText (slotText, slotBox, juce::Justification::centred, true);

    g.setFont (juce::Font (setCurrentHeadingHeight));
    g.drawText ("Preset name:", juce::Rectangle<int> (setCurrentHeadingX, setCurrentHeadingY, w - 2 * setCurrentHeadingX, nameHeadingHeight),
                juce::Justification::centred, false);
    g.drawText ("Replace:", juce::Rectangle<int> (setCurrentHeadingX, setCurrentHeadingY, w - 2 * setCurrentHeadingX, replaceHeadingHeight),
                juce::Justification::centred, false);
}

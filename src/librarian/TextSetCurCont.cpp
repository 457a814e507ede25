#include "TextSetCurCont.h"

#include "LibrarianConstants.h"
#include "engine/KervexAudioProcessor.h"
#include "model/PopupMenus.h"
#include "model/VirBank.h"

using namespace kervex::librarian;

namespace
{
constexpr int initialWidth = 600;
constexpr int initialHeight = 400;
constexpr float editorFontHeight = 16.0f;
constexpr float slotTextHeight = 20.0f;
constexpr float headingHeight = 24.0f;
constexpr int numSlots = 128;

// Layout in chooser pixels.
constexpr int fieldWidth = 280;
constexpr int editorY = 64;
constexpr int editorHeight = 24;
constexpr int buttonsY = 256;
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 34;
constexpr int buttonStep = 120;
constexpr int twoButtonsWidth = 220;
constexpr int headingX = 20;
constexpr int headingY = 24;
constexpr int nameHeadingHeight = 30;
constexpr int replaceHeadingHeight = 180;

constexpr const char* slotNameSeparator = "    ";
} // namespace

juce::String presetSlotText (KervexAudioProcessor& processor, int slot)
{
    const juce::ScopedLock guard (processor.midiState.dataLock);
    return juce::String (slot + 1) + slotNameSeparator + presetNameInBank (processor.midiState.presetBank, slot);
}

TextSetCurCont::TextSetCurCont (KervexAudioProcessor& owner)
    : processor (owner),
      nameEditor (std::make_unique<juce::TextEditor>()),
      okButton (std::make_unique<LibBut> ("OK", okButtonId)),
      cancelButton (std::make_unique<LibBut> ("CANCEL", cancelButtonId))
{
    nameEditor->setMultiLine (false);
    nameEditor->setFont (juce::Font (editorFontHeight));
    addAndMakeVisible (*nameEditor);

    for (auto* button : { okButton.get(), cancelButton.get() })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    setSize (initialWidth, initialHeight);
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
    if (! slotBox.contains (e.x, e.y))
        return;

    juce::PopupMenu menu;
    for (int s = 0; s < numSlots; ++s)
        menu.addItem (slotMenuFirstId + s, presetSlotText (processor, s));

    const int chosen = showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this)
                                                .withTargetScreenArea (localAreaToGlobal (slotBox)));

    if (chosen >= slotMenuFirstId && chosen < slotMenuFirstId + numSlots)
        chooseSlot (chosen - slotMenuFirstId);
}

void TextSetCurCont::libButClicked (LibBut&, int id)
{
    const int slot = chosenSlot;

    if (id == okButtonId)
        callListeners ([slot] (textSetCurListener& l) { l.textSetCurChanged (slot); });
    else if (id == cancelButtonId)
        callListeners ([] (textSetCurListener& l) { l.textSetCurCancelled(); });
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    nameEditor->setBounds ((w - fieldWidth) / 2, editorY, fieldWidth, editorHeight);
    slotBox.setX ((w - fieldWidth) / 2);
    okButton->setBounds ((w - twoButtonsWidth) / 2, buttonsY, buttonWidth, buttonHeight);
    cancelButton->setBounds ((w - twoButtonsWidth) / 2 + buttonStep, buttonsY, buttonWidth, buttonHeight);
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (backgroundColour);

    const juce::Rectangle<int> frame (slotBox.getX() - 1, slotBox.getY() - 1, slotBox.getWidth() + 2, slotBox.getHeight() + 4);
    g.setColour (juce::Colours::black);
    g.fillRect (frame);
    g.setColour (juce::Colours::white);
    g.drawRect (frame, 1);

    g.setFont (juce::Font (slotTextHeight));
    g.drawText (slotText, slotBox, juce::Justification::centred, true);

    g.setFont (juce::Font (headingHeight));
    g.drawText ("Preset name:", juce::Rectangle<int> (headingX, headingY, w - 2 * headingX, nameHeadingHeight),
                juce::Justification::centred, false);
    g.drawText ("Replace:", juce::Rectangle<int> (headingX, headingY, w - 2 * headingX, replaceHeadingHeight),
                juce::Justification::centred, false);
}

#include "WriteWIN.h"

#include "engine/MidiCntrState.h"
#include "librarian/BankListLook.h"
#include "model/NameCoding.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"
#include "widgets/RenameCnt.h"

namespace
{
const juce::Colour veil { 0x66000000 };
const juce::Colour tint { 0x55221e1f };
const juce::Colour frameFill { 0xff141414 };
const juce::Colour frameOutline { 0xffe4e4e4 };
const juce::Colour headingColour { 0xfff0e8e8 };
constexpr float frameCorner = 10.0f;
constexpr float frameThickness = 2.0f;

constexpr const char* bankCaptions[4] = { "BANK A", "BANK B", "BANK C", "BANK D" };
constexpr int dialogButtonId = 999;

// Layout, in the dialog's pixels: the block of display, list and buttons is centred on a list of
// this width; the bank buttons sit left of it, WRITE and CANCEL right of it.
constexpr int designFrameMargin = 13;
constexpr int frameTop = 2;
constexpr int frameBottomRoom = 8;
constexpr int listWidth = 350;
constexpr int listTop = 87;
constexpr int listBottomRoom = 103;
constexpr int rowHeight = 26;
constexpr int bankButtonLeft = 100;
constexpr int bankButtonTop = 93;
constexpr int bankButtonStride = 36;
constexpr int buttonWidth = 70;
constexpr int buttonHeight = 18;
constexpr int displayTop = 8;
constexpr int displayWidth = 188;
constexpr int displayHeight = 41;
constexpr int sideButtonsLeft = 380;
constexpr int cancelFromListBottom = 54;
constexpr int writeFromListBottom = 18;
constexpr int dialogTop = 23;
constexpr int headingLeft = 105, headingTop = 15, headingWidth = 100, headingHeight = 20;
constexpr float headingFontHeight = 13.0f;
} // namespace

WriteWIN::WriteWIN (MidiCntrState& link)
    : owner (link)
{
    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        bankButtons[(size_t) n] = std::make_unique<QorBut> (bankCaptions[n], n, ButtonStyle::panelButton);
        auto& button = *bankButtons[(size_t) n];
        button.configure (0, 0, buttonWidth, buttonHeight, false);
        addChildComponent (button);
        button.addChangeListener (this);
    }

    // The main window listens to WRITE and CANCEL; the dialog does not.
    writeButton = std::make_unique<QorBut> ("WRITE", dialogButtonId, ButtonStyle::dialogButton);
    cancelButton = std::make_unique<QorBut> ("CANCEL", dialogButtonId, ButtonStyle::dialogButton);
    for (auto* button : { writeButton.get(), cancelButton.get() })
    {
        button->configure (0, 0, buttonWidth, buttonHeight, false);
        addChildComponent (*button);
    }

    display = std::make_unique<LCD_Comp>();
    addChildComponent (*display);

    programList = std::make_unique<QorGrid> (link, false);
    comboList = std::make_unique<QorGrid> (link, true);
    for (auto* list : { programList.get(), comboList.get() })
    {
        addChildComponent (*list);
        list->addChangeListener (this);
        BankListLook::apply (*list);
    }
}

WriteWIN::~WriteWIN()
{
    removeAllChangeListeners();

    // The rename box is not a member: it goes with the dialog, its children with it.
    if (renameBox != nullptr)
    {
        removeChildComponent (renameBox);
        delete renameBox;
        renameBox = nullptr;
    }
}

void WriteWIN::layoutControls (int w, int h)
{
    const int x0 = (int) ((float) designFrameMargin * owner.uiScale);
    frameBounds = { x0, frameTop, w - 2 * x0, h - frameBottomRoom };

    const int d = (w - listWidth) / 2;

    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        auto& button = *bankButtons[(size_t) n];
        button.configure (d - bankButtonLeft, bankButtonTop + bankButtonStride * n, buttonWidth, buttonHeight, true);
        button.setVisible (true);
    }

    display->uiScale = 1.0f;
    display->setBounds (d, frameBounds.getY() + displayTop, displayWidth, displayHeight);
    display->repaint();
    display->setVisible (true);

    // Whole rows only.
    const int r = ((frameBounds.getBottom() - listBottomRoom) / rowHeight) * rowHeight;
    programList->setBounds (d, listTop, listWidth, r);
    comboList->setBounds (d, listTop, listWidth, r);

    cancelButton->configure (d + sideButtonsLeft, listTop + r - cancelFromListBottom, buttonWidth, buttonHeight, true);
    writeButton->configure (d + sideButtonsLeft, listTop + r - writeFromListBottom, buttonWidth, buttonHeight, true);
    cancelButton->setVisible (true);
    writeButton->setVisible (true);

    const bool programs = owner.mode != tetraComboMode;
    for (auto& button : bankButtons)
        button->setVisible (programs);
    programList->setVisible (programs);
    comboList->setVisible (! programs);

    setBounds (0, dialogTop, w, h);
}

QorBut* WriteWIN::renameButton (int id) const
{
    if (renameBox == nullptr)
        return nullptr;

    for (auto* child : renameBox->getChildren())
        if (auto* button = dynamic_cast<QorBut*> (child); button != nullptr && button->id == id)
            return button;

    return nullptr;
}

void WriteWIN::closeRenameBox()
{
    // Deleting a button inside its own change message is safe: its listener list lets go of the
    // running call when it is destroyed.
    renameBox->setVisible (false);
    removeChildComponent (renameBox);
    delete renameBox;
    renameBox = nullptr;
    renameOpen = false;
}

void WriteWIN::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        if (source != bankButtons[(size_t) n].get())
            continue;

        // Hidden in combo mode; a click that still arrives there does nothing.
        if (owner.mode == tetraProgramMode)
        {
            programList->programMode = GridLayout::bankMode;
            programList->programValue = n;
            command = bankChosen;
            sendChangeMessage();
        }
        return;
    }

    // Every message of a list, whatever its code, picks its clicked row as the destination.
    if (source == programList.get())
    {
        display->setSlotText (false, programList->selectedBank, programList->selectedSlot);
        return;
    }

    if (source == comboList.get())
    {
        display->setSlotText (true, 0, comboList->selectedSlot);
        return;
    }

    if (! renameOpen || renameBox == nullptr)
        return;

    if (source == renameButton (RenameBoxButton::cancel))
    {
        closeRenameBox();
        return;
    }

    if (source == renameButton (RenameBoxButton::ok))
    {
        juce::String text;
        for (auto* child : renameBox->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                text = editor->getText();

        enteredName = fitName (text);
        display->nameText = enteredName;
        display->repaint();
        closeRenameBox();
    }
}

void WriteWIN::paint (juce::Graphics& g)
{
    g.fillAll (veil);
    g.fillAll (tint);

    const auto frame = frameBounds.toFloat();
    g.setColour (frameFill);
    g.fillRoundedRectangle (frame, frameCorner);
    g.setColour (frameOutline);
    g.drawRoundedRectangle (frame, frameCorner, frameThickness);

    g.setColour (headingColour);
    g.setFont (arialFont (headingFontHeight, juce::Font::bold));
    g.drawText ("Destination:", frameBounds.getX() + headingLeft, frameBounds.getY() + headingTop, headingWidth,
                headingHeight, juce::Justification::topLeft, false);
}

/*
 * Builds and lays out the write dialog's children and turns their change messages into the
 * dialog's state. The constructor creates every child hidden. layoutControls places them for the
 * window's size and mode and shows them, so it must run before the dialog appears.
 * changeListenerCallback routes each source: a bank button stores `command` and rebroadcasts, a
 * list click copies the chosen slot to the display, and the rename box's OK and Cancel, found
 * among the box's children by id, fill `enteredName` and delete the box. paint draws only the
 * veil, the frame and the heading.
 */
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
const juce::Colour writeVeil { 0x66000000 };
const juce::Colour writeTint { 0x55221e1f };
const juce::Colour writeFrameFill { 0xff141414 };
const juce::Colour writeFrameOutline { 0xffe4e4e4 };
const juce::Colour writeHeadingColour { 0xfff0e8e8 };
constexpr float writeFrameCorner = 10.0f;
constexpr float writeFrameThickness = 2.0f;

// WRITE and CANCEL both carry this id, so a listener tells them apart by comparing the sender with
// the buttons, not by id.
constexpr int dialogButtonId = 999;

// Layout, in the dialog's pixels: the block of display, list and buttons is centred on a list of
// this width; the bank buttons sit left of it, WRITE and CANCEL right of it.
constexpr int designFrameMargin = 13;
constexpr int frameTop = 2;
constexpr int frameBottomRoom = 8;
constexpr int writeListWidth = 350;
constexpr int listTop = 87;
constexpr int listBottomRoom = 103;
// Row pitch of both lists; layoutControls cuts the list height to a multiple of it.
constexpr int writeRowHeight = 26;
constexpr int bankButtonLeft = 100;
constexpr int bankButtonTop = 93;
// Vertical pitch of the four bank buttons, so their tops are 93, 129, 165 and 201.
constexpr int bankButtonStride = 36;
constexpr int writeButtonWidth = 70;
constexpr int writeButtonHeight = 18;
constexpr int displayTop = 8;
constexpr int displayWidth = 188;
constexpr int displayHeight = 41;
constexpr int sideButtonsLeft = 380;
constexpr int cancelFromListBottom = 54;
// WRITE is 18 high and its top is 18 up from the list's bottom, so its bottom meets the list's
// bottom; CANCEL sits 36 pixels above it.
constexpr int writeFromListBottom = 18;
constexpr int dialogTop = 23;
constexpr int writeHeadingLeft = 105, writeHeadingTop = 15, writeHeadingWidth = 100, writeHeadingHeight = 20;
constexpr float headingFontHeight = 13.0f;
} // namespace

// Every child is added hidden with zero bounds; nothing shows until layoutControls places it.
WriteWIN::WriteWIN (MidiCntrState& link)
    : owner (link)
{
    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        // Each bank button's id is its index, 0 to 3, which changeListenerCallback stores as the
        // program list's bank.
        bankButtons[(size_t) n] = std::make_unique<QorBut> (BankListLook::bankCaptions[n], n, ButtonStyle::panelButton);
        auto& button = *bankButtons[(size_t) n];
        button.configure (0, 0, writeButtonWidth, writeButtonHeight, false);
        addChildComponent (button);
        // The dialog hears its own bank buttons and passes them on as `command` with its own
        // change message.
        button.addChangeListener (this);
    }

    // The main window listens to WRITE and CANCEL; the dialog does not.
    writeButton = std::make_unique<QorBut> ("WRITE", dialogButtonId, ButtonStyle::dialogButton);
    cancelButton = std::make_unique<QorBut> ("CANCEL", dialogButtonId, ButtonStyle::dialogButton);
    for (auto* button : { writeButton.get(), cancelButton.get() })
    {
        button->configure (0, 0, writeButtonWidth, writeButtonHeight, false);
        addChildComponent (*button);
    }

    display = std::make_unique<LCD_Comp>();
    addChildComponent (*display);

    programList = std::make_unique<QorGrid> (link, false);
    comboList = std::make_unique<QorGrid> (link, true);
    for (auto* list : { programList.get(), comboList.get() })
    {
        addChildComponent (*list);
        // Row clicks come back through changeListenerCallback, which copies the chosen slot to the
        // display.
        list->addChangeListener (this);
        BankListLook::apply (*list);
    }
}

WriteWIN::~WriteWIN()
{
    // Detaches everyone listening to the dialog before any child is deleted.
    removeAllChangeListeners();

    // The rename box is not a member: it goes with the dialog, its children with it.
    if (renameBox != nullptr)
    {
        // The box leaves the child list before it is deleted, so the dialog never holds a freed
        // child.
        removeChildComponent (renameBox);
        delete renameBox;
        renameBox = nullptr;
    }
}

void WriteWIN::layoutControls (int w, int h)
{
    // The frame's side margin scales with the UI and is truncated, giving 13 at scale 1 and 19 at
    // 1.5; every other place below is unscaled.
    const int x0 = (int) ((float) designFrameMargin * owner.uiScale);
    // The frame's bottom edge is h - 6, from a top of 2 and a height of h - 8.
    frameBounds = { x0, frameTop, w - 2 * x0, h - frameBottomRoom };

    // Left edge of the centred list. For w 1024, d is 337, so the bank buttons start at 237 and
    // WRITE and CANCEL at 717.
    const int d = (w - writeListWidth) / 2;

    for (int n = 0; n < (int) bankButtons.size(); ++n)
    {
        auto& button = *bankButtons[(size_t) n];
        button.configure (d - bankButtonLeft, bankButtonTop + bankButtonStride * n, writeButtonWidth, writeButtonHeight, true);
        button.setVisible (true);
    }

    // The display is laid out and drawn at scale 1, whatever the window's scale.
    display->uiScale = 1.0f;
    display->setBounds (d, frameBounds.getY() + displayTop, displayWidth, displayHeight);
    display->repaint();
    display->setVisible (true);

    // Whole rows only.
    const int r = ((frameBounds.getBottom() - listBottomRoom) / writeRowHeight) * writeRowHeight;
    // Both lists share one place; only the mode's list is made visible below.
    programList->setBounds (d, listTop, writeListWidth, r);
    comboList->setBounds (d, listTop, writeListWidth, r);

    // With r 468, CANCEL's top is 501 and WRITE's is 537.
    cancelButton->configure (d + sideButtonsLeft, listTop + r - cancelFromListBottom, writeButtonWidth, writeButtonHeight, true);
    writeButton->configure (d + sideButtonsLeft, listTop + r - writeFromListBottom, writeButtonWidth, writeButtonHeight, true);
    cancelButton->setVisible (true);
    writeButton->setVisible (true);

    // Bank buttons and the program list show in every mode but combo mode, yet a bank click acts
    // only in program mode; combo mode shows only the combo list.
    const bool programs = owner.mode != tetraComboMode;
    for (auto& button : bankButtons)
        button->setVisible (programs);
    programList->setVisible (programs);
    comboList->setVisible (! programs);

    // The dialog starts 23 pixels down in the window, and every place above is in the dialog's own
    // pixels.
    setBounds (0, dialogTop, w, h);
}

QorBut* WriteWIN::renameButton (int id) const
{
    if (renameBox == nullptr)
        return nullptr;

    // Searches only the box's direct children and returns the first button with the id.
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
    // Clearing the flag makes later messages skip the rename branch until another box is opened.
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
            // Switches the program list to bank n; the main window reads `command` after the
            // rebroadcast.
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
        // The display shows the program list's chosen bank and slot.
        display->setSlotText (false, programList->selectedBank, programList->selectedSlot);
        return;
    }

    if (source == comboList.get())
    {
        // Combo slots have no bank, so bank 0 is passed.
        display->setSlotText (true, 0, comboList->selectedSlot);
        return;
    }

    // Messages from any other source count only while a rename box is open; without one they are
    // dropped.
    if (! renameOpen || renameBox == nullptr)
        return;

    // A null lookup never equals the non-null source, so a box without these buttons falls
    // through.
    if (source == renameButton (RenameBoxButton::cancel))
    {
        closeRenameBox();
        return;
    }

    if (source == renameButton (RenameBoxButton::ok))
    {
        // The text of the last text editor among the box's children wins; with no editor, the text
        // stays empty.
        juce::String text;
        for (auto* child : renameBox->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                text = editor->getText();

        // fitName shapes the typed text before it is kept and shown on the display.
        enteredName = fitName (text);
        display->nameText = enteredName;
        display->repaint();
        // The box is deleted only after its editor's text has been copied out.
        closeRenameBox();
    }
}

void WriteWIN::paint (juce::Graphics& g)
{
    // Two translucent fills stack to darken whatever lies behind the dialog.
    g.fillAll (writeVeil);
    g.fillAll (writeTint);

    const auto frame = frameBounds.toFloat();
    g.setColour (writeFrameFill);
    // The frame is filled first and outlined on top, with one corner radius for both.
    g.fillRoundedRectangle (frame, writeFrameCorner);
    g.setColour (writeFrameOutline);
    g.drawRoundedRectangle (frame, writeFrameCorner, writeFrameThickness);

    g.setColour (writeHeadingColour);
    g.setFont (arialFont (headingFontHeight, juce::Font::bold));
    // The heading is placed from the frame's corner, 105 to the right and 15 down.
    g.drawText ("Destination:", frameBounds.getX() + writeHeadingLeft, frameBounds.getY() + writeHeadingTop, writeHeadingWidth,
                writeHeadingHeight, juce::Justification::topLeft, false);
}

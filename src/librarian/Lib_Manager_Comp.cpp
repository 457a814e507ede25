/*
 * Builds and runs the library manager window's content. The page buttons switch between the preset
 * bank page and the library page: each page is built the first time it is shown and is parked off
 * the content while hidden, and the shown page's caption becomes both the strip's title and the
 * window's name. A DONE press on either page is passed to the window-tool strip's listeners as a
 * hide command. A press above the drag strip, or any press on the key player, sets an anchor, and
 * the window then moves by the pointer's travel from it.
 */
#include "Lib_Manager_Comp.h"

#include "LibClass.h"
#include "LibrarianConstants.h"
#include "Plugin_Bank.h"
#include "engine/KervexAudioProcessor.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/WinMovCan.h"

using namespace kervex::librarian;

namespace
{
// The content's size as built; setSize in the constructor lays the children out at this size.
constexpr int firstWidth = 500;
constexpr int firstHeight = 620;
// The tool strip's size as made; resized then gives it windowToolsBounds.
constexpr int windowToolsWidth = 70;
constexpr int windowToolsHeight = 22;

// Layout in content pixels.
const juce::Rectangle<int> windowToolsBounds { 2, 3, 54, 22 };
const juce::Rectangle<int> keyPlayerBounds { 100, 4, 200, 20 };
constexpr int pageY = 50;
// Pages start at y 50 and are 92 pixels shorter than the content: at 620 high a page is 528 high,
// reaching from 50 to 578.
constexpr int pageHeightLess = 92;
// Indexed like pageButtons, so the constructor must create the buttons in PageButton order: preset
// bank on the left, library on the right.
const juce::Rectangle<int> pageButtonBounds[] { { 20, 22, 100, 34 }, { 130, 22, 100, 34 } };
// The status line sits against the right edge, 30 pixels above the bottom: at 500 by 620 its
// bounds are (100, 590, 400, 24).
constexpr int managerStatusWidth = 400;
constexpr int managerStatusHeight = 24;
constexpr int managerStatusFromBottom = 30;
/** A page that is not shown waits off the content at this size. */
const juce::Rectangle<int> pageParking { -1000, -1000, 20, 20 };

/** Pointer presses above this y drag the window. */
constexpr int dragStripHeight = 20;
constexpr int managerTitleStripY = 4;
constexpr int managerTitleStripHeight = 20;

const juce::Colour managerBackgroundColour { 0xFF373535 };
const juce::Colour managerTitleStripColour { 0xFF0A0A0A };
const juce::Colour managerTitleTextColour { 0xFFEDE9E9 };
constexpr float managerTitleTextHeight = 15.0f;
// Joined with the shown page's caption, for example "HALVARD MX9 : LIBRARY".
constexpr const char* titlePrefix = "HALVARD MX9 : ";
const juce::Colour managerStatusTextColour { 0xFFCEBDBD };
constexpr float managerStatusTextHeight = 15.0f;

// Indices into pageButtons and pageButtonBounds.
enum PageButton
{
    presetBankButton,
    libraryButton
};
} // namespace

Lib_Manager_Comp::Lib_Manager_Comp (KervexAudioProcessor& owner) : processor (owner)
{
    // The buttons are created hidden by addChildComponent and shown by the next loop.
    for (const auto& [text, id] : { std::pair<const char*, int> { presetBankCaption, presetBankPageButtonId },
                                    std::pair<const char*, int> { libraryCaption, libraryPageButtonId } })
    {
        auto* b = new LibBut (text, id);
        addChildComponent (b);
        pageButtons.add (b);
    }

    // Both page buttons stay shown: the LIBRARY button is the way to the library page.
    for (auto* b : pageButtons)
    {
        b->setVisible (true);
        b->addListener (this);
    }

    windowTools = std::make_unique<WinMovCan>();
    windowTools->setSize (windowToolsWidth, windowToolsHeight);
    addAndMakeVisible (*windowTools);

    setSize (firstWidth, firstHeight);

    // Sends a PRESET BANK click to every listener of the button, from the last added to the first.
    // This content is one of those listeners, so the preset bank page is built and shown here,
    // after setSize, and so laid out at the first size.
    auto& presetButton = *pageButtons[presetBankButton];
    for (int i = presetButton.listeners.size(); --i >= 0;)
        presetButton.listeners.getUnchecked (i)->libButClicked (presetButton, presetBankPageButtonId);

    // The player is placed here with fixed bounds; resized never moves it.
    keyPlayer = std::make_unique<KeyPlayClass> (processor.midiState);
    addAndMakeVisible (*keyPlayer);
    keyPlayer->addListener (this);
    keyPlayer->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    keyPlayer->setBounds (keyPlayerBounds);

    // The label is made after the first layout, so resized must allow a null statusLabel; the same
    // holds for windowTools.
    statusLabel = std::make_unique<juce::Label>();
    statusLabel->setFont (juce::Font (managerStatusTextHeight));
    statusLabel->setJustificationType (juce::Justification::centredLeft);
    statusLabel->setEditable (false);
    statusLabel->setColour (juce::Label::textColourId, managerStatusTextColour);
    statusLabel->setSize (managerStatusWidth, managerStatusHeight);
    addAndMakeVisible (*statusLabel);
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    // The player goes first, ending its notes while the link is certainly there.
    keyPlayer.reset();
    // The library page goes before the preset bank page; destroying it writes the default library.
    libraryPage.reset();
    presetBankPage.reset();
}

// Pages ----------------------------------------------------------------------------------------

void Lib_Manager_Comp::showPresetBank()
{
    if (libraryPage != nullptr)
    {
        // resized only lays out visible pages, so a parked page keeps these bounds until it is
        // shown again.
        libraryPage->setBounds (pageParking);
        libraryPage->setVisible (false);
    }

    showCaption (presetBankCaption);

    if (presetBankPage == nullptr)
    {
        presetBankPage = std::make_unique<Plugin_Bank> (processor);
        addAndMakeVisible (*presetBankPage);
        // Only at creation, so this content is added once as a listener of the page's DONE.
        if (auto* done = presetBankPage->buttonWithId (presetDoneId))
            done->addListener (this);
    }

    auto& list = *presetBankPage->slotList;
    const int slot = processor.midiState.currentPresetSlot;

    // Selects the current slot only when it is a valid row and is not already selected; a slot of
    // -1 leaves the selection as it is, and the buttons are updated only after a change.
    if (slot >= 0 && slot < list.rowCount && slot != list.selectedRow)
    {
        list.selectRow (slot);
        presetBankPage->updateButtons();
    }

    presetBankPage->setVisible (true);
    // Gives the newly shown page its bounds.
    resized();
    repaint();
}

void Lib_Manager_Comp::showLibrary()
{
    if (presetBankPage != nullptr)
    {
        presetBankPage->setBounds (pageParking);
        presetBankPage->setVisible (false);
    }

    showCaption (libraryCaption);

    if (libraryPage == nullptr)
    {
        // The page reads the default library as it is built.
        libraryPage = std::make_unique<LibClass> (processor);
        addAndMakeVisible (*libraryPage);
        // DONE is found by its id among the page's buttons; the page's own handler does nothing
        // for it, so closing comes from here.
        for (auto* b : libraryPage->buttons)
            if (b->buttonId == libraryDoneId)
                b->addListener (this);
    }

    libraryPage->setVisible (true);
    resized();
    repaint();
}

// Layout and painting --------------------------------------------------------------------------

void Lib_Manager_Comp::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (windowTools != nullptr)
        windowTools->setBounds (windowToolsBounds);

    // Hidden pages are skipped so their parked bounds stay.
    for (juce::Component* page : { static_cast<juce::Component*> (presetBankPage.get()), static_cast<juce::Component*> (libraryPage.get()) })
        if (page != nullptr && page->isVisible())
            page->setBounds (0, pageY, w, h - pageHeightLess);

    for (int i = 0; i < pageButtons.size(); ++i)
    {
        pageButtons[i]->setBounds (pageButtonBounds[i]);
        pageButtons[i]->repaint();
    }

    if (statusLabel != nullptr)
        statusLabel->setBounds (w - managerStatusWidth, h - managerStatusFromBottom, managerStatusWidth, managerStatusHeight);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    g.fillAll (managerBackgroundColour);
    const juce::Rectangle<int> strip (0, managerTitleStripY, getWidth(), managerTitleStripHeight);
    g.setColour (managerTitleStripColour);
    g.fillRect (strip);
    g.setColour (managerTitleTextColour);
    g.setFont (juce::Font (managerTitleTextHeight));
    g.drawText (title(), strip, juce::Justification::centred, true);
}

juce::String Lib_Manager_Comp::title() const
{
    return titlePrefix + caption;
}

void Lib_Manager_Comp::showCaption (const juce::String& pageCaption)
{
    // Before the window is set, only the caption changes; the window takes its name from title()
    // once it holds the content.
    caption = pageCaption;

    // The window manager lists the window by the title drawn on its strip.
    if (window != nullptr)
        window->setName (title());
}

// Buttons --------------------------------------------------------------------------------------

void Lib_Manager_Comp::libButClicked (LibBut&, int id)
{
    if (id == presetBankPageButtonId)
    {
        showPresetBank();
    }
    else if (id == libraryPageButtonId)
    {
        showLibrary();
    }
    else if (id == libraryDoneId && windowTools != nullptr)
    {
        // As a click on the strip's close mark: the window's owner hides it.
        auto* tools = windowTools.get();
        for (int i = tools->listeners.size(); --i >= 0;)
            tools->listeners.getUnchecked (i)->winToolCommand (tools, WindowToolCode::hide);
    }
}

void Lib_Manager_Comp::libButEntered (LibBut& entered, int)
{
    statusLabel->setText (entered.tooltip, juce::dontSendNotification);
}

void Lib_Manager_Comp::libButExited (LibBut&, int)
{
    statusLabel->setText ({}, juce::dontSendNotification);
}

// Dragging the window --------------------------------------------------------------------------

void Lib_Manager_Comp::moveWindowBy (int dx, int dy)
{
    if (window != nullptr)
        window->setTopLeftPosition (window->getX() + dx, window->getY() + dy);
}

void Lib_Manager_Comp::pressAt (int x, int y)
{
    dragAnchor = { x, y };
    // A press below the strip clears dragging, so later drags on the content do nothing.
    dragging = y < dragStripHeight;
}

void Lib_Manager_Comp::dragTo (int x, int y)
{
    // The anchor stays fixed: the content moves with the window, so the pointer's offset from the
    // anchor is the distance still to move. A press at (30, 10) followed by a drag to (40, 12)
    // moves the window by (10, 2).
    if (dragging)
        moveWindowBy (x - dragAnchor.x, y - dragAnchor.y);
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < dragStripHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y);
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.x, e.y);
}

void Lib_Manager_Comp::keyPlayMouseDown (int x, int y)
{
    dragAnchor = { x, y };
    // A press on the player always starts a drag, whatever its y.
    dragging = true;
}

void Lib_Manager_Comp::keyPlayMouseDrag (int x, int y)
{
    // Does not check dragging: every drag reported by the player moves the window.
    moveWindowBy (x - dragAnchor.x, y - dragAnchor.y);
}

// Release changes nothing; dragging stays as set until the next press.
void Lib_Manager_Comp::keyPlayMouseUp (int, int) {}

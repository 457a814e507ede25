/*
 * Implements the write dialog placeholder. The constructor builds the display, two grids on the
 * same MIDI state and the two buttons, and adds them all without showing them. layoutControls
 * later sizes and reveals them. Only one grid is visible, and it is chosen from the link's mode
 * each time layout runs, so the shown list follows a mode change only after layoutControls runs
 * again.
 */
#include "PanelStandIns.h"

#include "engine/MidiCntrState.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"
#include "widgets/SwitchLED.h"

namespace
{
const juce::Colour panelColour { 0xff191b1d };
const juce::Colour captionColour { 0xffb8bcc0 };
constexpr int margin = 20;
constexpr int displayWidth = 188;
constexpr int displayHeight = 41;
constexpr int listWidth = 350;
constexpr int rowHeight = 26;
constexpr int buttonWidth = 70;
constexpr int buttonHeight = 18;
constexpr int listColumns[] { 40, 200, 110 };

// Both lists share the same column widths and row height. The flag is passed straight to the grid
// constructor.
std::unique_ptr<QorGrid> makeList (MidiCntrState& link, bool combos)
{
    auto list = std::make_unique<QorGrid> (link, combos);
    list->setColumnWidths ({ listColumns[0], listColumns[1], listColumns[2] });
    list->rowHeight = rowHeight;
    return list;
}
} // namespace

WriteDialogStandIn::WriteDialogStandIn (MidiCntrState& linkToUse)
    : display (std::make_unique<LCD_Comp>()),
      programList (makeList (linkToUse, false)),
      comboList (makeList (linkToUse, true)),
      writeButton (std::make_unique<QorBut> ("WRITE", 999, ButtonStyle::dialogButton)),
      cancelButton (std::make_unique<QorBut> ("CANCEL", 999, ButtonStyle::dialogButton)),
      link (linkToUse)
{
    // addChildComponent adds each child without showing it, so nothing appears before
    // layoutControls gives it bounds.
    for (auto* child : std::initializer_list<juce::Component*> { display.get(), programList.get(), comboList.get(),
                                                                 writeButton.get(), cancelButton.get() })
        addChildComponent (child);
}

WriteDialogStandIn::~WriteDialogStandIn() = default;

void WriteDialogStandIn::layoutControls (int width, int height)
{
    // The dialog starts 23 px below the window top, and its height is the height passed in.
    setBounds (0, 23, width, height);

    display->setBounds (margin, margin, displayWidth, displayHeight);
    display->setVisible (true);

    const int listTop = margin + displayHeight + margin;
    // The list height is rounded down to whole rows and is never negative. With height 300,
    // listTop is 20 + 41 + 20 = 81, which leaves 300 - 81 - 20 = 199, or 7 rows of 26 = 182.
    const int rows = juce::jmax (0, (height - listTop - margin) / rowHeight) * rowHeight;
    const bool combo = link.mode == tetraComboMode;
    programList->setBounds (margin, listTop, listWidth, rows);
    // Both lists get the same bounds, and the visibility lines below show exactly one of them.
    comboList->setBounds (margin, listTop, listWidth, rows);
    programList->setVisible (! combo);
    comboList->setVisible (combo);

    const int buttonX = margin + listWidth + margin;
    // The buttons sit 20 px right of the lists and are aligned to the list bottom, with CANCEL a
    // button height above WRITE. With rows 182, WRITE is at y 81 + 182 - 18 = 245 and CANCEL at 81
    // + 182 - 54 = 209, both at x 390.
    cancelButton->configure (buttonX, listTop + rows - 3 * buttonHeight, buttonWidth, buttonHeight, true);
    writeButton->configure (buttonX, listTop + rows - buttonHeight, buttonWidth, buttonHeight, true);
    cancelButton->setVisible (true);
    writeButton->setVisible (true);
}

void WriteDialogStandIn::paint (juce::Graphics& g)
{
    g.fillAll (panelColour);
}

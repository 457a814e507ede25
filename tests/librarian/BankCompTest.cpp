// The bank browser on its own: what it builds, what its category buttons filter, and which command
// code each of its buttons and its switch hands to the window.

#include "engine/LinkTestSupport.h"
#include "librarian/BankComp.h"
#include "librarian/BankListTestSupport.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace banklisttest;

namespace
{
namespace model = kervex::model;

/** A set-up link (factory banks) and a bank browser on it, with a recorder of what the browser
    announces. */
struct BrowserFixture
{
    // The browser and both lists get fixed bounds, so presses and row layouts in the tests land at
    // known positions. The two lists share one rectangle, so a press position means the same row
    // and column in either list.
    BrowserFixture()
    {
        browser.setBounds (0, 0, 1148, 500);
        browser.programList.setBounds (10, 40, 350, 260);
        browser.comboList.setBounds (10, 40, 350, 260);
    }

    // Returns what the recorder has gathered of browser.command. Each test calls this after its
    // clicks, and an empty vector means no command reached the recorder.
    std::vector<int> announced() { return recorder.deliver(); }

    TestPlatform platform;
    // Members are built in declaration order, so this order is needed: link is made from platform,
    // browser from *link, and the recorder listens to browser.
    std::unique_ptr<MidiCntrState> link = linktest::makeLink (platform);
    BankComp browser { *link };
    // The lambda reads browser.command only when the recorder asks. What is recorded is therefore
    // the value held at that moment, not the value at each click.
    ChangeRecorder<int> recorder { browser, [this] { return browser.command; } };
};

// Writes a category byte straight into a program bank's raw data. Record `slot` starts at slot *
// programRecordSize, and the category sits categoryOffset bytes into it. Bank 3, slot 9 is at 9 *
// programRecordSize + categoryOffset in bank 3's data. The cast keeps only the low eight bits of
// the category.
void setProgramCategory (MidiCntrState& link, int bank, int slot, int category)
{
    link.programBanks[bank]->data.set (slot * model::programRecordSize + model::categoryOffset, (juce::uint8) category);
}

// Does the same for the single combo bank, stepping by comboRecordSize instead.
void setComboCategory (MidiCntrState& link, int slot, int category)
{
    link.comboBank->data.set (slot * model::comboRecordSize + model::categoryOffset, (juce::uint8) category);
}
} // namespace

TEST (BankComp, BuildsItsButtonsListsAndSwitch)
{
    BrowserFixture f;
    auto& b = f.browser;

    // FILE, MIDI and PRESETS all carry id 6, so the id alone does not tell them apart. The command
    // each one announces is checked in EachButtonAnnouncesItsCommand.
    struct Expected { QorBut* button; const char* text; int id; int style; };
    const Expected buttons[] {
        { b.bankButtons[0].get(), "BANK A", 0, ButtonStyle::panelButton },
        { b.bankButtons[1].get(), "BANK B", 1, ButtonStyle::panelButton },
        { b.bankButtons[2].get(), "BANK C", 2, ButtonStyle::panelButton },
        { b.bankButtons[3].get(), "BANK D", 3, ButtonStyle::panelButton },
        { &b.fileButton, "FILE", 6, ButtonStyle::panelButton },
        { &b.midiButton, "MIDI", 6, ButtonStyle::panelButton },
        { &b.presetsButton, "PRESETS", 6, ButtonStyle::panelButton },
        { &b.okButton, "OK", 0, ButtonStyle::dialogButton },
    };
    for (const auto& e : buttons)
    {
        // Stops the loop on a null bank button before the dereferences below.
        ASSERT_NE (e.button, nullptr);
        EXPECT_EQ (e.button->text, e.text);
        EXPECT_EQ (e.button->id, e.id) << e.text;
        EXPECT_EQ (e.button->style, e.style) << e.text;
        // Each button must be a direct child of the browser itself.
        EXPECT_EQ (e.button->getParentComponent(), &b) << e.text;
    }

    // Category button 0 offers "-----"; 1 to 25 their names; 26 and 27 stay hidden and empty.
    EXPECT_EQ (b.categoryButtons[0]->text, "-----");
    // Indexes 1 to 25 are compared against kCategoryNames. The next check pins the last shown name
    // on its own.
    for (int c = 1; c < 26; ++c)
        EXPECT_EQ (b.categoryButtons[(size_t) c]->text, kCategoryNames[(size_t) c]) << c;
    EXPECT_EQ (b.categoryButtons[25]->text, "Arpeggiator");
    // c < 26 holds for 0 to 25, so exactly the 26 buttons with text are visible and 26 and 27 are
    // hidden.
    for (int c = 0; c < 28; ++c)
        EXPECT_EQ (b.categoryButtons[(size_t) c]->isVisible(), c < 26) << c;
    EXPECT_TRUE (b.categoryButtons[26]->text.isEmpty());
    EXPECT_TRUE (b.categoryButtons[27]->text.isEmpty());

    EXPECT_EQ (b.useLoadedDataSwitch.caption, "Use Loaded Data");
    EXPECT_FALSE (b.useLoadedDataSwitch.state);
    EXPECT_EQ (b.useLoadedDataSwitch.textColour, juce::Colour (0xfffefefe));
    EXPECT_EQ (b.useLoadedDataSwitch.fontHeight, 10.0f);
    EXPECT_EQ (b.useLoadedDataSwitch.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
    EXPECT_TRUE (b.useLoadedDataSwitch.image.isValid());
    EXPECT_TRUE (b.useLoadedDataSwitch.isVisible());

    // Both lists are checked against the same layout and colours; only isComboGrid below tells
    // them apart.
    for (auto* list : { &b.programList, &b.comboList })
    {
        // The press positions in BankListTestSupport.h rest on these widths. nameColumnX 100 falls
        // in the second column (50 to 190), and categoryColumnX 240 falls in the third (190 to
        // 290).
        EXPECT_EQ (list->columnWidths, juce::Array<int> ({ 50, 140, 100, 0 }));
        EXPECT_EQ (list->columnCount, 2);
        EXPECT_EQ (list->rowHeight, 26);
        EXPECT_EQ (list->fontHeight, 15);
        EXPECT_EQ (list->scrollBarWidth, 32);
        EXPECT_EQ (list->rowColour, 0u);
        EXPECT_EQ (list->selectedRowColour, 0x22038fbeu);
        EXPECT_EQ (list->numberColour, 0xff00bbbbu);
        EXPECT_EQ (list->nameColour, 0xff80ffffu);
        EXPECT_EQ (list->categoryColour, 0xffccccccu);
        EXPECT_EQ (list->selectedNumberColour, 0xf00ccccc);
        EXPECT_EQ (list->selectedNameColour, 0xff80ffffu);
        EXPECT_EQ (list->selectedCategoryColour, 0xffbbbbbbu);
    }
    EXPECT_FALSE (b.programList.isComboGrid);
    EXPECT_TRUE (b.comboList.isComboGrid);
    // A plain letter key is not handled by the browser (false), so it is left to the components
    // above it.
    EXPECT_FALSE (b.keyPressed (juce::KeyPress ('a')));
}

TEST (BankComp, ACategoryButtonFiltersTheListOfTheModeAndAnnouncesNothing)
{
    BrowserFixture f;
    // Every program in all four banks first gets category 3. After that, only the three slots
    // reset to 0 below match the "-----" button.
    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < 128; ++slot)
            setProgramCategory (*f.link, bank, slot, 3);
    // These are written out of order (bank 3, then 0, then 2), so the expected rows show the
    // result is sorted by bank and slot, not by the order of the writes.
    setProgramCategory (*f.link, 3, 9, 0);
    setProgramCategory (*f.link, 0, 77, 0);
    setProgramCategory (*f.link, 2, 1, 0);
    // Only combo slot 50 gets category 0; every other combo gets 3.
    for (int slot = 0; slot < 128; ++slot)
        setComboCategory (*f.link, slot, slot == 50 ? 0 : 3);

    // "-----" filters for category 0, in the order bank A to D, each by slot.
    click (*f.browser.categoryButtons[0]);
    auto& programs = f.browser.programList;
    ASSERT_EQ (programs.rowCount, 3);
    // rowBanks and rowSlots run in parallel: row i is bank rowBanks[i], slot rowSlots[i]. Row 0 is
    // therefore bank 0, slot 77.
    EXPECT_EQ (programs.rowBanks, juce::Array<int> ({ 0, 2, 3 }));
    EXPECT_EQ (programs.rowSlots, juce::Array<int> ({ 77, 1, 9 }));
    // The list records the filter as category mode, with the category number as its value.
    EXPECT_EQ (programs.programMode, GridLayout::categoryMode);
    EXPECT_EQ (programs.programValue, 0);
    // The filtering happens inside the browser, so no command is handed on to the window.
    EXPECT_TRUE (f.announced().empty());

    // A category nobody has empties the list.
    click (*f.browser.categoryButtons[12]);
    // Category 12 matches nothing, since every slot holds either 3 or 0.
    EXPECT_EQ (programs.rowCount, 0);

    // In combo mode the combo list is filtered and the program list stays.
    f.link->mode = tetraComboMode;
    click (*f.browser.categoryButtons[0]);
    EXPECT_EQ (f.browser.comboList.rowSlots, juce::Array<int> ({ 50 }));
    EXPECT_EQ (f.browser.comboList.comboMode, GridLayout::categoryMode);
    // The program list still holds 12 from the earlier click, so the combo-mode click left it
    // alone.
    EXPECT_EQ (programs.programValue, 12);
    EXPECT_TRUE (f.announced().empty());
}

TEST (BankComp, EachButtonAnnouncesItsCommand)
{
    // Each case builds a fresh fixture, so nothing announced in one case can reach the next. BANK
    // C announces 200 only in program mode, and OK announces nothing.
    struct Case { const char* what; std::function<QorBut& (BankComp&)> button; int mode; std::vector<int> announced; };
    const Case cases[] {
        { "BANK C in program mode", [] (BankComp& b) -> QorBut& { return *b.bankButtons[2]; }, tetraProgramMode, { 200 } },
        { "BANK C in combo mode", [] (BankComp& b) -> QorBut& { return *b.bankButtons[2]; }, tetraComboMode, {} },
        { "FILE", [] (BankComp& b) -> QorBut& { return b.fileButton; }, tetraProgramMode, { 890 } },
        { "MIDI", [] (BankComp& b) -> QorBut& { return b.midiButton; }, tetraComboMode, { 891 } },
        { "PRESETS", [] (BankComp& b) -> QorBut& { return b.presetsButton; }, tetraProgramMode, { 201 } },
        { "OK", [] (BankComp& b) -> QorBut& { return b.okButton; }, tetraProgramMode, {} },
    };

    for (const auto& c : cases)
    {
        BrowserFixture f;
        f.link->mode = c.mode;
        // Every case starts from a category view with value 4, the same state the bank-button
        // check below begins from.
        f.browser.programList.showPrograms (GridLayout::categoryMode, 4);
        click (c.button (f.browser));
        EXPECT_EQ (f.announced(), c.announced) << c.what;
    }

    // A bank button sets the program list's view to that bank; the window refills the list.
    BrowserFixture f;
    // Starting from category mode with value 4 makes the change to bank mode with value 3 visible.
    f.browser.programList.showPrograms (GridLayout::categoryMode, 4);
    const int rowsBefore = f.browser.programList.rowCount;
    click (*f.browser.bankButtons[3]);
    EXPECT_EQ (f.announced(), std::vector<int> ({ 200 }));
    EXPECT_EQ (f.browser.programList.programMode, GridLayout::bankMode);
    EXPECT_EQ (f.browser.programList.programValue, 3);
    // The row count is unchanged: the click only sets mode and value, and refilling is left to
    // whoever receives 200.
    EXPECT_EQ (f.browser.programList.rowCount, rowsBefore) << "the browser does not refill the list itself";

    // The switch: 206 at each click; the window toggles the setting.
    for (int i = 0; i < 2; ++i)
    {
        // The switch's change message is delivered by hand here, as click() does for buttons.
        f.browser.useLoadedDataSwitch.pressAt (5);
        deliver (f.browser.useLoadedDataSwitch);
        // Both clicks give 206; the code does not alternate with the switch's state.
        EXPECT_EQ (f.announced(), std::vector<int> ({ 206 }));
    }
    EXPECT_FALSE (f.link->useLoadedData) << "the browser does not toggle the setting itself";
}

TEST (BankComp, TwoClicksBeforeDeliveryLeaveOnlyTheLastCode)
{
    BrowserFixture f;
    // Calls buttonClicked on the inner button directly, as click() in BankListTestSupport.h does.
    f.browser.fileButton.buttonClicked (f.browser.fileButton.innerButton.get());
    deliver (f.browser.fileButton);
    f.browser.midiButton.buttonClicked (f.browser.midiButton.innerButton.get());
    deliver (f.browser.midiButton);
    // This is read only after both clicks and holds just MIDI's 891, not FILE's 890 before it.
    EXPECT_EQ (f.announced(), std::vector<int> ({ 891 }));
}

// The write dialog on its own: its children and their places, what a bank button announces, how a
// row click sets the destination, and the names the rename box hands back.

#include "engine/LinkTestSupport.h"
#include "librarian/BankListTestSupport.h"
#include "librarian/WriteWIN.h"
#include "widgets/LCD_Comp.h"
#include "widgets/RenameCnt.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace banklisttest;

namespace
{
// Builds a test platform, a link on it and a WriteWIN on that link. The members must stay in this
// order, because each is made from the one declared before it.
struct DialogFixture
{
    std::vector<int> announced() { return recorder.deliver(); }

    /** A rename box as the window opens it over the display, with its text already typed. */
    juce::TextEditor& openRenameBox (const juce::String& typed)
    {
        // Built with new and handed to the dialog as children. The last part of the rename test
        // expects the dialog to delete the box together with its buttons and editor.
        auto* box = new RenameCnt();
        auto* ok = new QorBut ("OK", RenameBoxButton::ok, ButtonStyle::dialogButton);
        auto* cancel = new QorBut ("Cancel", RenameBoxButton::cancel, ButtonStyle::dialogButton);
        ok->configure (138, 26, 50, 18, true);
        cancel->configure (0, 26, 50, 18, true);
        auto* editor = new juce::TextEditor();
        editor->setText (typed, false);
        box->addAndMakeVisible (ok);
        box->addAndMakeVisible (cancel);
        box->addAndMakeVisible (editor);
        dialog.addAndMakeVisible (box);
        // The dialog listens to both buttons, so a click reaches its change callback just as it
        // would from a box it opened itself.
        ok->addChangeListener (&dialog);
        cancel->addChangeListener (&dialog);
        // Setting renameBox and renameOpen makes the dialog treat this box as its open rename box.
        dialog.renameBox = box;
        dialog.renameOpen = true;
        okButton = ok;
        cancelButton = cancel;
        return *editor;
    }

    TestPlatform platform;
    std::unique_ptr<MidiCntrState> link = linktest::makeLink (platform);
    WriteWIN dialog { *link };
    // On each change message the recorder reads dialog.command, which announced() then returns.
    ChangeRecorder<int> recorder { dialog, [this] { return dialog.command; } };
    // These point into the box, so they are no longer valid once an OK or Cancel click removes it.
    QorBut* okButton = nullptr;
    QorBut* cancelButton = nullptr;
};
} // namespace

TEST (WriteWIN, LaysItsControlsOutAroundACentredList)
{
    struct Case { float scale; int width, height, mode; };
    const Case cases[] { { 1.0f, 1148, 659, tetraProgramMode }, { 0.85f, 975, 556, tetraComboMode }, { 1.3f, 1492, 863, tetraProgramMode } };

    for (const auto& c : cases)
    {
        DialogFixture f;
        f.link->uiScale = c.scale;
        f.link->mode = c.mode;
        auto& d = f.dialog;
        // Worked for 1148 x 659 at scale 1: x0 = 13, dx = (1148 - 350) / 2 = 399, r = (550 / 26) *
        // 26 = 21 * 26 = 546. Cancel then sits at y 87 + 546 - 54 = 579 and Write at 615.
        d.layoutControls (c.width, c.height);

        // The side margin scales with the link: 13 * 0.85 = 11.05 truncates to 11, and 13 * 1.3
        // truncates to 16.
        const int x0 = (int) (13.0f * c.scale);
        const int dx = (c.width - 350) / 2;
        // The list height is cut down to a whole number of 26-pixel rows, which the check that r %
        // 26 is zero confirms.
        const int r = ((2 + c.height - 8 - 103) / 26) * 26;
        const bool programs = c.mode == tetraProgramMode;
        SCOPED_TRACE (c.width);

        // The dialog sits 23 pixels below the top of its parent.
        EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (0, 23, c.width, c.height));
        EXPECT_EQ (d.frameBounds, juce::Rectangle<int> (x0, 2, c.width - 2 * x0, c.height - 8));
        for (int n = 0; n < 4; ++n)
        {
            EXPECT_EQ (d.bankButtons[(size_t) n]->getBounds(), juce::Rectangle<int> (dx - 100, 93 + 36 * n, 70, 18)) << n;
            // Bank buttons, like the program list, show only in program mode, while the combo list
            // shows only in combo mode.
            EXPECT_EQ (d.bankButtons[(size_t) n]->isVisible(), programs);
        }
        EXPECT_EQ (d.display->getBounds(), juce::Rectangle<int> (dx, 10, 188, 41));
        EXPECT_TRUE (d.display->isVisible());
        // The display keeps scale 1 whatever the link's uiScale is.
        EXPECT_EQ (d.display->uiScale, 1.0f);
        EXPECT_EQ (d.programList->getBounds(), juce::Rectangle<int> (dx, 87, 350, r));
        EXPECT_EQ (d.comboList->getBounds(), juce::Rectangle<int> (dx, 87, 350, r));
        EXPECT_EQ (r % 26, 0);
        EXPECT_EQ (d.programList->isVisible(), programs);
        EXPECT_EQ (d.comboList->isVisible(), ! programs);
        EXPECT_EQ (d.cancelButton->getBounds(), juce::Rectangle<int> (dx + 380, 87 + r - 54, 70, 18));
        EXPECT_EQ (d.writeButton->getBounds(), juce::Rectangle<int> (dx + 380, 87 + r - 18, 70, 18));
        EXPECT_TRUE (d.writeButton->isVisible() && d.cancelButton->isVisible());
    }

    DialogFixture f;
    EXPECT_EQ (f.dialog.writeButton->text, "WRITE");
    EXPECT_EQ (f.dialog.cancelButton->text, "CANCEL");
    // Write and Cancel share the id 999.
    EXPECT_EQ (f.dialog.writeButton->id, 999);
    EXPECT_EQ (f.dialog.cancelButton->id, 999);
    EXPECT_EQ (f.dialog.bankButtons[1]->text, "BANK B");
    EXPECT_EQ (f.dialog.programList->columnWidths, juce::Array<int> ({ 50, 140, 100, 0 }));
    EXPECT_EQ (f.dialog.comboList->scrollBarWidth, 32);
    EXPECT_FALSE (f.dialog.renameOpen);
    EXPECT_EQ (f.dialog.renameBox, nullptr);
    EXPECT_TRUE (f.dialog.enteredName.isEmpty());
}

TEST (WriteWIN, ABankButtonSetsTheListsBankAndAnnounces200InProgramModeOnly)
{
    DialogFixture f;
    // The list starts in category mode with value 2, so the click can be seen changing both the
    // mode and the bank.
    f.dialog.programList->showPrograms (GridLayout::categoryMode, 2);
    click (*f.dialog.bankButtons[2]);
    EXPECT_EQ (f.announced(), std::vector<int> ({ 200 }));
    EXPECT_EQ (f.dialog.programList->programMode, GridLayout::bankMode);
    EXPECT_EQ (f.dialog.programList->programValue, 2);

    // In combo mode a bank button announces nothing and leaves the list's bank at 2.
    f.link->mode = tetraComboMode;
    click (*f.dialog.bankButtons[1]);
    EXPECT_TRUE (f.announced().empty());
    EXPECT_EQ (f.dialog.programList->programValue, 2);
}

TEST (WriteWIN, ARowClickMakesTheDisplaysDestination)
{
    DialogFixture f;
    f.dialog.layoutControls (1148, 659);

    // Before any bank button the list's own rows count: here bank D, filled by the window.
    f.dialog.programList->showPrograms (GridLayout::bankMode, 3);
    pressRow (*f.dialog.programList, 6);
    EXPECT_EQ (f.dialog.display->slotText, "D:007");
    EXPECT_EQ (f.dialog.display->bankIndex, 3);
    EXPECT_EQ (f.dialog.display->slotIndex, 6);

    // A context click is taken the same way.
    pressRow (*f.dialog.programList, 2, true, categoryColumnX);
    EXPECT_EQ (f.dialog.display->slotText, "D:003");

    // Combo rows read "Cb:" with the row plus one, so row 11 gives "Cb:012".
    f.dialog.comboList->showCombos (GridLayout::bankMode, 0);
    pressRow (*f.dialog.comboList, 11);
    EXPECT_EQ (f.dialog.display->slotText, "Cb:012");
    EXPECT_EQ (f.dialog.display->bankIndex, 0);
    EXPECT_EQ (f.dialog.display->slotIndex, 11);
    // Row clicks only change the display; no command reaches the dialog's listeners.
    EXPECT_TRUE (f.announced().empty()) << "the window is not told";
}

TEST (WriteWIN, TheRenameBoxsOKHandsBackSixteenCharacters)
{
    struct Case { juce::String typed, name; };
    // Each case pairs the typed text with the 16-character name expected back: longer text is cut,
    // shorter text is padded with spaces, and an empty entry becomes sixteen spaces.
    const Case cases[] {
        { "Twenty Characters!!!", "Twenty Character" },
        { "", "                " },
        { "Exactly sixteen.", "Exactly sixteen." },
        { "Pad", "Pad             " },
        { juce::String (juce::CharPointer_UTF8 ("\xc3\x9c" "ber Lead Sound Deluxe")), juce::String (juce::CharPointer_UTF8 ("\xc3\x9c" "ber Lead Sound ")) },
    };

    for (const auto& c : cases)
    {
        DialogFixture f;
        // The display starts with an old name, so the check below shows that OK replaces it.
        f.dialog.display->nameText = "Old name        ";
        f.openRenameBox (c.typed);
        click (*f.okButton);

        EXPECT_EQ (f.dialog.enteredName, c.name) << c.typed;
        EXPECT_EQ (f.dialog.enteredName.length(), 16) << "characters, not bytes";
        EXPECT_EQ (f.dialog.display->nameText, c.name);
        EXPECT_FALSE (f.dialog.renameOpen);
        EXPECT_EQ (f.dialog.renameBox, nullptr);
        // Nine children remain once the box has been removed.
        EXPECT_EQ (f.dialog.getNumChildComponents(), 9) << "the box is gone";
    }

    DialogFixture f;
    f.dialog.display->nameText = "Old name        ";
    f.openRenameBox ("New name");
    // Cancel leaves the display's name as it was but still closes the box.
    click (*f.cancelButton);
    EXPECT_EQ (f.dialog.display->nameText, "Old name        ");
    EXPECT_FALSE (f.dialog.renameOpen);
    EXPECT_EQ (f.dialog.renameBox, nullptr);

    // A box still open goes with the dialog: the box, its buttons and its text box are deleted
    // with it, and the typed text is not taken.
    auto g = std::make_unique<DialogFixture>();
    g->dialog.display->nameText = "Old name        ";
    juce::Component::SafePointer<juce::Component> editor (&g->openRenameBox ("left open"));
    juce::Component::SafePointer<juce::Component> box (g->dialog.renameBox), ok (g->okButton), cancel (g->cancelButton);
    ASSERT_TRUE (box != nullptr && ok != nullptr && cancel != nullptr && editor != nullptr);
    // The typed text is only taken on OK, so the entered name is still empty while the box stays
    // open.
    EXPECT_EQ (g->dialog.enteredName, "");
    g.reset();
    EXPECT_EQ (box.getComponent(), nullptr);
    EXPECT_EQ (ok.getComponent(), nullptr);
    EXPECT_EQ (cancel.getComponent(), nullptr);
    EXPECT_EQ (editor.getComponent(), nullptr);
}

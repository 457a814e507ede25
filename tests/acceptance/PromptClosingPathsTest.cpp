// The host closes the instrument's window while one of its menus is open: real X clicks open the
// menu, the window host closes and deletes the editor, and the window and the menu are gone at
// once; a click where the menu was reaches nothing, the host lives on and a new editor works.
// Also the pictures of the port menu where it opens and of the write dialog's rename box.

#include "SettledWindow.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
class PromptClosingPaths : public SettledWindow
{
protected:
    /** Clicks (or right-clicks) the middle of the place once and waits until the popup holding
        `item` shows. */
    bool openMenuAt (const juce::String& place, const juce::String& item, bool context = false)
    {
        bool clicked = false;
        if (context)
        {
            const auto area = s.waitForPlace (place);
            clicked = ! area.isEmpty() && s.rightClickAt (area.getCentre());
        }
        else
        {
            clicked = s.click (place);
        }
        return clicked && s.waitUntil ([&] { return ! s.where (item).isEmpty(); });
    }

    /** With the menu holding `item` on screen, the host closes and deletes the editor. Before any
        further input the window and the menu are gone; then a click lands where the item was,
        and the host still answers. Returns where the item was. */
    juce::Rectangle<int> closeEditorUnder (const juce::String& item)
    {
        const auto shown = s.where (item);
        EXPECT_FALSE (shown.isEmpty()) << item;
        EXPECT_NE (s.get ("popups"), "0");

        s.ask ("close-editor");

        // At once: the very next answers, with no input in between.
        EXPECT_TRUE (s.where (item).isEmpty()) << "the menu outlived the window";
        EXPECT_EQ (s.get ("editor"), "closed");
        EXPECT_EQ (s.get ("popups"), "0") << "a window is still on screen";

        const auto pressesBefore = s.get ("presses");
        const auto at = shown.getCentre();
        s.xdotool ({ "mousemove", juce::String (at.x), juce::String (at.y) });
        s.xdotool ({ "click", "1" });
        EXPECT_EQ (s.ask ("ping"), "") << "the host lives on";
        EXPECT_EQ (s.get ("presses"), pressesBefore) << "the click reached a window";
        return shown;
    }

    /** Opens a new editor for the instance and waits until its channel label shows. */
    void reopenEditor()
    {
        s.ask ("open-editor");
        ASSERT_FALSE (s.waitForPlace ("channel").isEmpty());
        EXPECT_EQ (s.get ("editor"), "open");
    }

    /** Writes a picture of the whole screen (the window and its open menus). */
    juce::File screenPicture (const juce::String& name)
    {
        const auto file = WindowSession::picturesFolder().getChildFile (name + ".png");
        s.ask ("screenshot screen " + file.getFullPathName());
        std::cout << "picture written to " << file.getFullPathName() << "\n";
        return file;
    }
};
} // namespace

TEST_F (PromptClosingPaths, TheChannelMenuGoesWithTheWindowAndItsItemNoLongerActs)
{
    const auto before = s.get ("channel");
    ASSERT_TRUE (before.startsWith ("1 ")) << before;
    ASSERT_TRUE (openMenuAt ("channel", "item Channel 5"));

    closeEditorUnder ("item Channel 5");
    EXPECT_EQ (s.get ("channel"), "1 closed") << "the channel the closed menu offered was not set";

    // A new editor shows the channel as it was, and its own menu sets it.
    reopenEditor();
    EXPECT_EQ (s.get ("channel"), before);
    ASSERT_TRUE (openMenuAt ("channel", "item Channel 5"));
    s.click ("item Channel 5");
    EXPECT_TRUE (s.waitFor ("channel", "5 Chan: 5"));
}

TEST_F (PromptClosingPaths, ABankRowMenuGoesWithTheWindowAndItsItemNoLongerActs)
{
    ASSERT_TRUE (s.openBanks());
    EXPECT_EQ (s.get ("clipboard"), "empty");
    ASSERT_TRUE (openMenuAt ("bank-row 3", "item-starting Copy Program: ", true));

    closeEditorUnder ("item-starting Copy Program: ");
    EXPECT_EQ (s.get ("clipboard"), "empty") << "the copy the closed menu offered was not made";

    // A new editor's row menu copies.
    reopenEditor();
    ASSERT_TRUE (s.openBanks());
    ASSERT_TRUE (openMenuAt ("bank-row 3", "item-starting Copy Program: ", true));
    s.click ("item-starting Copy Program: ");
    EXPECT_TRUE (s.waitFor ("clipboard", "filled"));
}

TEST_F (PromptClosingPaths, PicturesOfThePortMenuBelowItsRowAndOfTheRenameBox)
{
    // The output row's menu opens below the row, away from the pointer that opened it.
    ASSERT_TRUE (s.click ("title MIDI") && s.waitUntil ([&] { return s.get ("midi-setup") != "closed"; }));
    const auto window = s.waitForPlace ("midi-setup");
    ASSERT_FALSE (window.isEmpty());
    const auto row = window.getTopLeft() + juce::Point<int> (200, 122);
    s.clickAt (row);
    const auto none = s.waitForPlace ("item NONE");
    ASSERT_FALSE (none.isEmpty());
    EXPECT_GT (none.getY(), row.y) << "the first entry lies below the pressed point";
    screenPicture ("port-menu-below-its-row");
    s.key ("Escape");
    ASSERT_TRUE (s.waitUntil ([&] { return s.where ("item NONE").isEmpty(); }));
    EXPECT_EQ (s.get ("midi-link").upToFirstOccurrenceOf (" clock", false, false), "in Tetra 1 out Tetra 1");
    s.click ("midi-ok");
    ASSERT_TRUE (s.waitFor ("midi-setup", "closed"));

    // The write dialog's rename box with a name typed in; Return takes it.
    ASSERT_TRUE (s.click ("title WRITE") && s.waitUntil ([&] { return s.get ("write-display") != "closed"; }));
    ASSERT_TRUE (s.click ("write-zone name") && s.waitUntil ([&] { return s.get ("write-display").endsWith ("|rename 1"); }));
    s.click ("rename-editor");
    s.xdotool ({ "key", "ctrl+a" });
    s.type ("Night Rain Pad");
    s.screenshot ("write-dialog-rename-box");
    s.key ("Return");
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("write-display").endsWith ("|Night Rain Pad  |rename 0"); }))
        << s.get ("write-display");
}

// The library manager window: its content as built, the two pages and their buttons, DONE and the
// window's close, dragging, the window that the main window makes once and shows again, and a
// picture of it on both pages over the editor.

#include "LibrarianTestSupport.h"
#include "LibraryTestSupport.h"
#include "librarian/LibClass.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "mainwindow/WinMovCan.h"
#include "support/NativeWindowTitle.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

using namespace libtest;

namespace
{
/** The content as the main window makes it, in a stand-in window that it drags, with the main
    window's part (listening to the window-tool strip) played by a log. */
struct Content
{
    Content()
    {
        // Frame sits at (200, 100), so a drag of (30, 15) later lands it at (230, 115); its size
        // matches the content's so the window and its content stay the same 1000 by 620.
        frame.setBounds (200, 100, 1000, 620);
        // Drags move whatever this points at, so the plain component stands in for the desktop
        // window and its bounds show each move.
        content.window = &frame;
        // Every command the strip sends now lands in the log, in order, where the DONE test counts
        // them.
        content.windowTools->addListener (&tools);
        content.setSize (1000, 620);
    }

    // Records each command with its source and code so a test can check both who sent it and which
    // code it was.
    struct ToolLog final : winToolListener
    {
        void winToolCommand (juce::Component* source, int code) override { calls.push_back ({ source, code }); }
        std::vector<std::pair<juce::Component*, int>> calls;
    };

    LibBut& pageButton (int index) { return *content.pageButtons[index]; }

    // Only mouse-down is sent, with no release, so these tests rely on the buttons acting on
    // press.
    void press (LibBut& b) { b.mouseDown (librariantest::mouseEventAt (b)); }

    // Searches the library page's buttons for id 1201, the same id DONE has on the preset bank
    // page; call it only after the library page has been built, as the DONE test does by pressing
    // the LIBRARY button first.
    LibBut& libraryDone()
    {
        for (auto* b : content.libraryPage->buttons)
            if (b->buttonId == 1201)
                return *b;
        // Throwing makes the test fail outright instead of handing back a reference to nothing.
        throw std::runtime_error ("no DONE");
    }

    // Members are built in declaration order: the platform before the processor that takes its
    // services, the processor before the content, and the frame and log before the constructor
    // body uses them; content, declared last, is destroyed first while the platform's folder still
    // exists.
    filetest::ScriptedChooser chooser;
    TestPlatform platform;
    KervexAudioProcessor processor { platform.services() };
    juce::Component frame;
    ToolLog tools;
    Lib_Manager_Comp content { processor };
};
} // namespace

// Checks the layout a fresh content makes at 1000 by 620, before any page button is pressed.
TEST (Lib_Manager_Comp, BuildsItsStripsButtonsAndThePresetBankPage)
{
    Content c;
    auto& content = c.content;

    ASSERT_EQ (content.pageButtons.size(), 2);
    EXPECT_EQ (c.pageButton (0).caption, "PRESET BANK");
    EXPECT_EQ (c.pageButton (0).buttonId, 1218);
    // The two page buttons are each 100 wide, at x 20 and x 130, leaving a 10 pixel gap between
    // them.
    EXPECT_EQ (c.pageButton (0).getBounds(), juce::Rectangle<int> (20, 22, 100, 34));
    EXPECT_EQ (c.pageButton (1).caption, "LIBRARY");
    EXPECT_EQ (c.pageButton (1).buttonId, 1217);
    EXPECT_EQ (c.pageButton (1).getBounds(), juce::Rectangle<int> (130, 22, 100, 34));
    EXPECT_TRUE (c.pageButton (0).isVisible());
    EXPECT_TRUE (c.pageButton (1).isVisible()) << "the library page must be reachable";

    EXPECT_EQ (content.windowTools->getBounds(), juce::Rectangle<int> (2, 3, 54, 22));
    EXPECT_EQ (content.keyPlayer->getBounds(), juce::Rectangle<int> (100, 4, 200, 20));
    EXPECT_TRUE (content.keyPlayer->getWantsKeyboardFocus());
    // The content itself is the player's only listener, which is how player drags reach the window
    // drag below.
    EXPECT_EQ (content.keyPlayer->listeners, juce::Array<KeyPlayListener*> { &content });
    EXPECT_EQ (content.keyPlayer->octaveBase, 36);
    EXPECT_EQ (content.keyPlayer->velocity, 100);
    EXPECT_EQ (content.statusLabel->getBounds(), juce::Rectangle<int> (600, 590, 400, 24));
    EXPECT_TRUE (content.statusLabel->getText().isEmpty());

    EXPECT_EQ (content.caption, "PRESET BANK");
    ASSERT_NE (content.presetBankPage, nullptr);
    EXPECT_TRUE (content.presetBankPage->isVisible());
    // A page fills from y 50 to 578, below the strips and above the status label at y 590.
    EXPECT_EQ (content.presetBankPage->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    // The library page is built only the first time it is shown.
    EXPECT_EQ (content.libraryPage, nullptr);
}

TEST (Lib_Manager_Comp, ThePageButtonsSwitchPagesAndTheLibraryPageReadsTheDefaultLibrary)
{
    Content c;
    // The default library file is written before LIBRARY is pressed, because the page reads it
    // when it is built.
    const auto stored = std::vector<FileBytes> { record (1, "Stored One", 2), record (2, "Stored Two", 5) };
    const auto file = c.platform.folder.getFolder().getChildFile ("Tralvendir/default_Lib.t4l");
    file.getParentDirectory().createDirectory();
    const auto image = libraryFile (stored);
    file.replaceWithData (image.data(), image.size());

    c.press (c.pageButton (1));
    auto& content = c.content;
    EXPECT_EQ (content.caption, "LIBRARY");
    ASSERT_NE (content.libraryPage, nullptr);
    EXPECT_TRUE (content.libraryPage->isVisible());
    EXPECT_EQ (content.libraryPage->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_EQ (recordsOf (content.libraryPage->list->records), stored);
    EXPECT_FALSE (content.presetBankPage->isVisible());
    // A hidden page is both made invisible and parked at (-1000, -1000) with a 20 by 20 size.
    EXPECT_EQ (content.presetBankPage->getBounds(), juce::Rectangle<int> (-1000, -1000, 20, 20));

    auto* library = content.libraryPage.get();
    c.press (c.pageButton (0));
    EXPECT_EQ (content.caption, "PRESET BANK");
    EXPECT_TRUE (content.presetBankPage->isVisible());
    EXPECT_EQ (content.presetBankPage->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_FALSE (library->isVisible());
    EXPECT_EQ (library->getBounds(), juce::Rectangle<int> (-1000, -1000, 20, 20));

    c.press (c.pageButton (1));
    // Showing the library a second time reuses the page built on the first press, so its records
    // are not read again.
    EXPECT_EQ (content.libraryPage.get(), library) << "built once, then kept";
}

TEST (Lib_Manager_Comp, ThePresetBankPageOpensOnTheCurrentSlotScrolledIntoView)
{
    // The top row stops at 113, where rows 113 to 127 fill the list, so slots 120 and 127 both
    // open with 113 at the top while lower slots sit at the top themselves.
    const struct
    {
        int slot, top;
    } cases[] { { 0, 0 }, { 3, 3 }, { 113, 113 }, { 120, 113 }, { 127, 113 } };

    for (const auto& k : cases)
    {
        // Each case needs its own platform and processor, because the current program must be set
        // before the content is constructed.
        filetest::ScriptedChooser chooser;
        TestPlatform platform;
        KervexAudioProcessor processor { platform.services() };
        processor.setCurrentProgram (k.slot);
        Lib_Manager_Comp content (processor);
        auto& list = *content.presetBankPage->slotList;
        EXPECT_EQ (list.selectedRow, k.slot);
        EXPECT_EQ (list.selectedSlot, k.slot);
        EXPECT_EQ (list.topRow, k.top) << k.slot;
        EXPECT_TRUE (content.presetBankPage->buttonWithId (1203)->isVisible());
    }
}

TEST (Lib_Manager_Comp, AListTallerThanItsRowsOpensWithItsFirstRowAtTheTop)
{
    Content c;
    auto& list = *c.content.presetBankPage->slotList;
    // The list is made 100 pixels taller than 128 rows of 34, so there is nothing to scroll.
    list.setBounds (20, 10, 334, 128 * 34 + 100);
    // Clearing the selection proves that showPresetBank takes the row from the processor's
    // program, 50, rather than keeping the old one.
    list.selectedRow = -1;
    c.processor.setCurrentProgram (50);

    c.content.showPresetBank();
    EXPECT_EQ (list.selectedRow, 50);
    EXPECT_EQ (list.topRow, 0);
    EXPECT_EQ (list.scrollPosition, 0);
}

TEST (Lib_Manager_Comp, DoneOnEitherPageClosesTheWindowAsItsCloseMarkDoes)
{
    Content c;
    auto& content = c.content;

    c.press (*content.presetBankPage->buttonWithId (1201));
    // DONE does not hide anything itself; it sends code 122 from the window-tool strip, the same
    // command the strip's close mark gives the main window.
    ASSERT_EQ (c.tools.calls.size(), 1u);
    EXPECT_EQ (c.tools.calls[0].first, content.windowTools.get());
    EXPECT_EQ (c.tools.calls[0].second, 122);

    c.press (c.pageButton (1));
    c.press (c.libraryDone());
    ASSERT_EQ (c.tools.calls.size(), 2u);
    EXPECT_EQ (c.tools.calls[1].second, 122);

    // A double click on a slot is a press on DONE.
    c.press (c.pageButton (0));
    // A slot's double click goes the same way and adds a third command.
    content.presetBankPage->plugFileDoubleClicked();
    EXPECT_EQ (c.tools.calls.size(), 3u);
}

TEST (Lib_Manager_Comp, HoveringAButtonShowsItsTooltipAndDoneShowsNothing)
{
    Content c;
    auto& status = *c.content.statusLabel;
    auto& done = *c.content.presetBankPage->buttonWithId (1201);

    // Entering DONE must clear text already in the label, not just leave it unchanged.
    status.setText ("old", juce::dontSendNotification);
    done.mouseEnter (librariantest::mouseEventAt (done));
    EXPECT_TRUE (status.getText().isEmpty());

    auto& page = c.pageButton (1);
    page.tooltip = "Library of programs";
    // The hover handlers are called directly with the button and its id, and the label shows
    // whatever tooltip the button holds.
    c.content.libButEntered (page, 1217);
    EXPECT_EQ (status.getText(), "Library of programs");
    c.content.libButExited (page, 1217);
    EXPECT_TRUE (status.getText().isEmpty());
}

TEST (Lib_Manager_Comp, TheTopStripAndThePlayerStripDragTheWindow)
{
    Content c;
    auto& content = c.content;

    // At x 500, y 10 is inside the drag area and y 20 is not; dragging to (530, 25) moves the
    // frame by the difference from the press, (30, 15).
    content.pressAt (500, 10);
    EXPECT_TRUE (content.dragging);
    content.dragTo (530, 25);
    EXPECT_EQ (c.frame.getBounds(), juce::Rectangle<int> (230, 115, 1000, 620));

    // Lower down nothing moves.
    content.pressAt (500, 20);
    EXPECT_FALSE (content.dragging);
    content.dragTo (600, 100);
    EXPECT_EQ (c.frame.getPosition(), juce::Point<int> (230, 115));

    // The player strip: its position in the content's pixels.
    auto& player = *content.keyPlayer;
    player.mouseDown (librariantest::mouseEventAt (player, 10, 10));
    // The press at (10, 10) in the player, which sits at (100, 4), becomes the anchor (110, 14) in
    // the content's pixels.
    EXPECT_EQ (content.dragAnchor, juce::Point<int> (110, 14));
    EXPECT_TRUE (content.dragging);
    // Drag positions are in content pixels too: (100, 4) less the anchor (110, 14) moves the frame
    // by (-10, -10), from (230, 115) to (220, 105).
    content.keyPlayMouseDrag (100, 4);
    EXPECT_EQ (c.frame.getPosition(), juce::Point<int> (220, 105));
    // Releasing ends the drag without moving the frame again.
    content.keyPlayMouseUp (0, 0);
    EXPECT_EQ (c.frame.getPosition(), juce::Point<int> (220, 105));
}

TEST (Lib_Manager_Comp, TheLibraryPageWritesTheDefaultLibraryWhenTheWindowGoes)
{
    // Content is held by pointer so the page can be destroyed on its own while the platform, and
    // its folder, stay alive.
    auto c = std::make_unique<Content>();
    c->press (c->pageButton (1));
    fill (*c->content.libraryPage->list, { record (7, "Kept", 1) });
    const auto file = c->platform.folder.getFolder().getChildFile ("Tralvendir/default_Lib.t4l");

    // The folder goes with the platform: read the file before it does.
    c->content.libraryPage.reset();
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // The file holds exactly the one record filled in, as a whole library file.
    EXPECT_EQ (bytesOf (written), libraryFile ({ record (7, "Kept", 1) }));
}

// The window -------------------------------------------------------------------------------------

TEST (Lib_Manager_Win, TheMainWindowMakesItOnceCentredOnTopAndShowsItAgain)
{
    // The window goes on the desktop, so without a display these tests are skipped rather than
    // failed.
    if (! windowtest::haveDisplay())
        GTEST_SKIP() << "no display to put the window on";

    windowtest::ConnectedWindow w;
    auto& main = w.open();
    main.showLibraryWindow();

    auto* window = dynamic_cast<Lib_Manager_Win*> (main.libraryWindow.get());
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getTitleBarHeight(), 0);
    // The window's name is the content's title, the same title the content draws.
    EXPECT_EQ (window->getName(), window->content().title());
    auto& content = window->content();
    EXPECT_EQ (content.getWidth(), 1000);
    EXPECT_EQ (content.getHeight(), 620);
    EXPECT_EQ (content.window, window);
    // The main window keeps a pointer to the strip and listens to it, which is how DONE and the
    // close mark reach it.
    EXPECT_EQ (main.libraryWindowTools, content.windowTools.get());
    EXPECT_TRUE (content.windowTools->listeners.contains (&main));

    // DONE hides it, a new request shows the same window.
    auto& done = *content.presetBankPage->buttonWithId (1201);
    done.mouseDown (librariantest::mouseEventAt (done));
    EXPECT_FALSE (window->isVisible());
    main.showLibraryWindow();
    // A second request shows the same window object again instead of making a new one.
    EXPECT_EQ (main.libraryWindow.get(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());

    // Its strip's close mark hides it too.
    content.windowTools->pressAt();
    content.windowTools->releaseAt();
    EXPECT_FALSE (window->isVisible());
}

TEST (Lib_Manager_Win, ItsNativeTitleIsTheTitleItDrawsOnEitherPage)
{
    if (! windowtest::haveDisplay())
        GTEST_SKIP() << "no display to put the window on";

    windowtest::ConnectedWindow w;
    auto& main = w.open();
    main.showLibraryWindow();
    auto& window = dynamic_cast<Lib_Manager_Win&> (*main.libraryWindow);
    auto& content = window.content();

    EXPECT_EQ (content.title(), "HALVARD MX9 : PRESET BANK");
    EXPECT_EQ (nativeWindowTitle (window), content.title());

    // Calling the click handler directly with the page id switches pages as a press would, and the
    // native title must follow.
    content.libButClicked (*content.pageButtons[1], 1217);
    EXPECT_EQ (content.title(), "HALVARD MX9 : LIBRARY");
    EXPECT_EQ (nativeWindowTitle (window), content.title()) << "the title follows the page";

    content.libButClicked (*content.pageButtons[0], 1218);
    EXPECT_EQ (nativeWindowTitle (window), juce::String ("HALVARD MX9 : PRESET BANK"));
}

TEST (Lib_Manager_Win, PictureOfBothPagesOverTheEditor)
{
    if (! windowtest::haveDisplay())
        GTEST_SKIP() << "no display to put the window on";

    windowtest::ConnectedWindow w;
    auto& main = w.open();
    w.settle();
    main.showAboutBox (false, 0);
    main.handleUpdateNowIfNeeded();

    {
        // All 128 slot names are written while holding the data lock, so the bank is not read
        // half-changed.
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        for (int s = 0; s < 128; ++s)
        {
            setPresetNameInBank (w.link.presetBank, s, "Preset " + juce::String (s + 1));
            w.link.presetBank.slot (s)[117] = (juce::uint8) (s % 30);
        }
    }
    // Slot 20 is current so the bank page opens with it selected and in view.
    w.processor.setCurrentProgram (20);
    main.showLibraryWindow();
    auto& content = static_cast<Lib_Manager_Win&> (*main.libraryWindow).content();

    const auto overEditor = [&] (const juce::String& name)
    {
        auto picture = testpictures::snapshot (*w.editor);
        {
            juce::Graphics g (picture);
            // The content's picture is drawn centred over the editor's, offset by half the
            // difference in width and height.
            g.drawImageAt (testpictures::snapshot (content), (picture.getWidth() - 1000) / 2, (picture.getHeight() - 620) / 2);
        }
        testpictures::writeTestPicture (picture, name);
        return picture;
    };

    // The key press on the player gives its strip status to draw, which the player's-status check
    // looks for.
    content.keyPlayer->keyPressed (juce::KeyPress ('p'));
    const auto presets = overEditor ("kervex-library-window-presets.png");
    // The same centring offsets turn content positions into picture positions for the checks
    // below.
    const int left = (presets.getWidth() - 1000) / 2, top = (presets.getHeight() - 620) / 2;
    EXPECT_TRUE (testpictures::hasLightInk (presets, { left + 400, top + 4, 200, 20 })) << "the caption";
    EXPECT_TRUE (testpictures::hasLightInk (presets, { left + 100, top + 4, 120, 20 })) << "the player's status";
    EXPECT_TRUE (testpictures::hasLightInk (presets, { left + 20, top + 60, 300, 500 })) << "the slots";

    {
        content.libButClicked (*content.pageButtons[1], 1217);
        fill (*content.libraryPage->list, { record (1, "Glass Bells", 3), record (2, "Fat Bass", 1), record (3, "Slow Strings", 9) });
        const auto library = overEditor ("kervex-library-window-library.png");
        // Only the caption's area is compared, since the caption changes from PRESET BANK to
        // LIBRARY.
        EXPECT_TRUE (testpictures::regionsDiffer (presets, library, { left + 400, top + 4, 200, 20 })) << "the caption follows";
        EXPECT_TRUE (testpictures::hasLightInk (library, { left + 20, top + 60, 300, 120 }, 0.7f)) << "the library's rows";
    }
}

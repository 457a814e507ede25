// Pictures of the window with the bank browser open on a factory bank, with its category filter
// on, and with the write dialog (and its rename box) open. They are written to "shots-banks" in
// the temporary folder for a person to look at; the test checks the parts that carry meaning.

#include "librarian/BankComp.h"
#include "librarian/BankListTestSupport.h"
#include "librarian/WriteWIN.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "model/Bank_Program.h"
#include "support/TestPictures.h"
#include "widgets/LCD_Comp.h"
#include "widgets/RenameCnt.h"

#include <gtest/gtest.h>

using namespace windowtest;
using namespace banklisttest;

namespace
{
juce::File browserWritePicture (const juce::Image& picture, const juce::String& name)
{
    return testpictures::writeTestPicture (picture, "shots-banks/" + name + ".png");
}

/** The area of a child in the window's pixels. */
juce::Rectangle<int> areaOf (juce::Component& child, juce::Component& window)
{
    return window.getLocalArea (&child, child.getLocalBounds());
}
} // namespace

TEST (BankBrowserPicture, TheBrowserOnAFactoryBankWithAndWithoutTheCategoryFilterAndTheWriteDialog)
{
    atDefaultSizes ([] (ConnectedWindow& w, MainComp& main, juce::Point<int>, const juce::String& name)
    {
        main.showAboutBox (false, 0);
        main.handleUpdateNowIfNeeded();

        // Factory bank B, opened with BANKS.
        {
            const EditDataLock::ScopedLockType guard (w.link.dataLock);
            loadFactoryProgramBank (*w.link.programBanks[1], 1);
            w.link.layerBank.set (0, 1);
            w.link.layerProgram.set (0, 3);
        }
        main.handleAppBarCommand (MainWindowLayout::TitleCommand::banks);
        auto& browser = *main.bankBrowser;
        const auto open = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (browserWritePicture (open, "browser-bank-" + name).existsAsFile());

        auto& list = browser.programList;
        EXPECT_TRUE (list.isVisible());
        EXPECT_EQ (list.rowBanks[0], 1);
        EXPECT_TRUE (testpictures::hasLightInk (open, areaOf (list, *w.editor).withHeight (26), 0.6f)) << "the first row's text";
        for (auto* button : { &browser.fileButton, &browser.midiButton, &browser.presetsButton, browser.bankButtons[0].get(),
                              browser.categoryButtons[25].get(), &browser.okButton })
        {
            EXPECT_TRUE (button->isVisible()) << button->text;
            EXPECT_TRUE (w.editor->getLocalBounds().contains (areaOf (*button, *w.editor))) << button->text;
        }

        // The category filter on: "Soft Bass" (8) lists the soft basses of the four banks.
        click (*browser.categoryButtons[8]);
        EXPECT_EQ (list.programMode, GridLayout::categoryMode);
        EXPECT_EQ (list.programValue, 8);
        EXPECT_GT (list.rowCount, 0);
        const auto filtered = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (browserWritePicture (filtered, "browser-category-" + name).existsAsFile());
        EXPECT_TRUE (testpictures::regionsDiffer (open, filtered, areaOf (list, *w.editor)));

        // The write dialog over the browser's window, then with its rename box open.
        main.handleAppBarCommand (MainWindowLayout::TitleCommand::banks);
        main.handleAppBarCommand (MainWindowLayout::TitleCommand::write);
        ASSERT_NE (main.writeDialog, nullptr);
        auto& dialog = *main.writeDialog;
        const auto write = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (browserWritePicture (write, "write-dialog-" + name).existsAsFile());
        EXPECT_TRUE (testpictures::hasLightInk (write, areaOf (*dialog.display, *w.editor), 0.6f)) << "the destination";
        EXPECT_TRUE (testpictures::hasLightInk (write, { dialog.frameBounds.getX() + 105, 23 + dialog.frameBounds.getY() + 15, 100, 20 }))
            << "\"Destination:\"";

        dialog.display->clickedZone = LcdZone::name;
        dialog.display->sendChangeMessage();
        deliver (*dialog.display);
        ASSERT_TRUE (dialog.renameOpen);
        const auto rename = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (browserWritePicture (rename, "write-rename-" + name).existsAsFile());
        EXPECT_TRUE (testpictures::regionsDiffer (write, rename, areaOf (*dialog.renameBox, *w.editor)));
    });
}

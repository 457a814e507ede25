// Pictures of the whole editor window as a host opens it (createEditor) at the wide and the narrow
// default size: the first opening with the about box, then the window with the Tetra on line.
// They are written to "shots-window" in the temporary folder for a person to look at; the test
// checks the parts that carry meaning.

#include "editor/EditorPanel.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
juce::File windowWritePicture (const juce::Image& picture, const juce::String& name)
{
    return testpictures::writeTestPicture (picture, "shots-window/" + name + ".png");
}
} // namespace

TEST (MainWindowPicture, TheWholeWindowWithAboutBoxThenOnLineAtBothSizes)
{
    atDefaultSizes ([] (ConnectedWindow& w, MainComp& main, juce::Point<int> size, const juce::String& name)
    {

        // The first opening: the about box over the window, whose state is not shown yet.
        const auto about = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (windowWritePicture (about, "window-about-" + name).existsAsFile());
        EXPECT_EQ (about.getWidth(), size.x);
        EXPECT_EQ (about.getPixelAt (383 + 191, 150 + 100).getAlpha(), 255);
        EXPECT_TRUE (testpictures::hasLightInk (about, { 383 + 30, 150 + 5, 120, 20 })) << "the version";

        // Closed, and the Tetra's answer applied.
        main.aboutPanel->dispatchPendingMessages();
        main.aboutPanel->timerCallback();
        main.aboutPanel->dispatchPendingMessages();
        ASSERT_EQ (main.aboutPanel, nullptr);
        main.handleUpdateNowIfNeeded();
        ASSERT_EQ (main.titleBar->statusLabel->text, "DSI:  TETRA ON-LINE");

        const auto window = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (windowWritePicture (window, "window-online-" + name).existsAsFile());

        // The status in the strip and in the keyboard's bar, both in light text.
        EXPECT_TRUE (testpictures::hasLightInk (window, { 852, 2, size.x - 852, 15 }));
        const int keyboardTop = main.keyboard->getY();
        EXPECT_TRUE (testpictures::hasLightInk (window, { 16, keyboardTop, 200, 16 }, 0.7f));
        // The channel label: light text on black.
        EXPECT_TRUE (testpictures::hasLightInk (window, { 774, 5, 56, 13 }));
        // The mode button PROGRAM is lit, COMBO is not.
        const auto programFace = window.getPixelAt (52, 6);
        const auto comboFace = window.getPixelAt (125, 6);
        EXPECT_GT (programFace.getRed() - programFace.getBlue(), 40);
        EXPECT_LT (std::abs (comboFace.getRed() - comboFace.getBlue()), 10);

        // The sequencer view: the tracks, with the editor as a thumbnail at their right.
        main.showView (ViewCommand::sequencer);
        const auto sequencer = testpictures::snapshot (*w.editor);
        ASSERT_TRUE (windowWritePicture (sequencer, "window-sequencer-" + name).existsAsFile());
        const auto thumbnail = main.editorPanel->getBounds();
        EXPECT_TRUE (testpictures::regionsDiffer (window, sequencer, thumbnail));
        EXPECT_TRUE (testpictures::hasLightInk (sequencer, thumbnail.withHeight (thumbnail.getHeight() / 4)));
    });
}

// The window's chrome: the title strip with its buttons and labels, the three-bar menu button, the
// window-tool strip and the about box.

#include "engine/LinkTestSupport.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/WinMovCan.h"
#include "support/TestPictures.h"
#include "widgets/ArialSubstitute.h"

#include <gtest/gtest.h>

namespace
{
/** Counts the change messages of one broadcaster. */
struct MessageCounter final : juce::ChangeListener
{
    // Registers on construction and unregisters in the destructor, so the counter must not outlive
    // the broadcaster it holds by reference.
    explicit MessageCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~MessageCounter() override { broadcaster.removeChangeListener (this); }
    // A broadcaster may fold several change messages into one callback, so the tests dispatch
    // pending messages after each action before reading the count.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

/** Records the window-tool codes it is told, with its own name. */
struct ToolRecorder final : winToolListener
{
    // Several recorders share one log by reference, so the order of the entries across recorders
    // shows the order in which the strip told its listeners.
    ToolRecorder (std::vector<std::pair<juce::String, int>>& log, juce::String n) : calls (log), name (std::move (n)) {}
    void winToolCommand (juce::Component* source, int code) override
    {
        // Each recorder keeps its own list of sources, while the shared log keeps only the name
        // and the code.
        sources.push_back (source);
        calls.push_back ({ name, code });
    }

    std::vector<std::pair<juce::String, int>>& calls;
    juce::String name;
    std::vector<juce::Component*> sources;
};

/** Records the order in which components are deleted. */
struct DeletionRecorder final : juce::ComponentListener
{
    // Appends in the order of deletion; the test compares this with the strip's children in
    // reverse.
    void componentBeingDeleted (juce::Component& c) override { deleted.push_back (&c); }
    std::vector<juce::Component*> deleted;
};

// The link is made from the platform, so it is declared after it, and the members are destroyed in
// reverse, the link before the platform.
struct StripFixture
{
    TestPlatform platform;
    std::unique_ptr<MidiCntrState> link = linktest::makeLink (platform);
    juce::SharedResourcePointer<ArialSubstitute> arial;
};

// Compares the whole ARGB value, alpha included, so a translucent veil such as 0x66000000 matches
// only where nothing else is drawn over it.
bool isColour (const juce::Image& picture, int x, int y, juce::uint32 argb)
{
    return picture.getPixelAt (x, y).getARGB() == argb;
}
} // namespace

TEST (TitleStrip, BuildsItsElevenButtonsAndTwoLabelsAtTheirPlaces)
{
    StripFixture f;
    AppBar strip (*f.link);

    // Before any setSize the strip keeps its built-in 1024 x 23 bounds.
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 1024, 23));
    EXPECT_EQ (strip.getNumChildComponents(), 14);

    struct Expected { const char* caption; int id; int style; juce::Rectangle<int> bounds; };
    // Rows of caption, id, style and bounds. For example, PROGRAM ends at 49 + 70 = 119 and COMBO
    // starts at 122, a 3-pixel gap, while the wider gaps of 8 split the groups.
    const Expected expected[] = {
        { "PROGRAM", 48, 135, { 49, 4, 70, 16 } },  { "COMBO", 49, 135, { 122, 4, 70, 16 } },
        { "MULTI", 100, 135, { 195, 4, 70, 16 } },  { "BANKS", 99, 130, { 273, 4, 50, 16 } },
        { "HOST", 729, 130, { 326, 4, 50, 16 } },   { "FILE", 75, 130, { 384, 4, 50, 16 } },
        { "EDIT", 73, 130, { 437, 4, 50, 16 } },    { "MIDI", 77, 130, { 490, 4, 50, 16 } },
        { "Send", 701, 130, { 543, 4, 50, 16 } },   { "Recv", 71, 130, { 596, 4, 50, 16 } },
        { "WRITE", 969, 130, { 654, 4, 50, 16 } },
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.caption);
        auto* button = strip.buttonWithId (e.id);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->text, e.caption);
        EXPECT_EQ (button->style, e.style);
        EXPECT_EQ (button->getBounds(), e.bounds);
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->getParentComponent(), &strip);
        EXPECT_NE (button->innerButton, nullptr) << "drawn and clicked through its inner button";
    }
    // An id that belongs to no button gives nullptr.
    EXPECT_EQ (strip.buttonWithId (97), nullptr);

    auto& channel = *strip.channelLabel;
    EXPECT_EQ (channel.getBounds(), juce::Rectangle<int> (772, 3, 60, 17));
    EXPECT_EQ (channel.fontHeight, 12.0f);
    EXPECT_EQ (channel.justification, juce::Justification (juce::Justification::centred));
    EXPECT_EQ (channel.frameStyle, LabelFrame::filledWithBorder);
    EXPECT_EQ (channel.backgroundColour, juce::Colour (0xff000000));
    EXPECT_EQ (channel.borderColour, juce::Colour (0xff9f9f9f));

    auto& status = *strip.statusLabel;
    EXPECT_EQ (status.getBounds(), juce::Rectangle<int> (852, 2, 300, 15));
    EXPECT_EQ (status.fontHeight, 13.0f);
    EXPECT_EQ (status.justification, juce::Justification (juce::Justification::left));
    EXPECT_EQ (status.frameStyle, LabelFrame::filled);
    EXPECT_EQ (status.backgroundColour, juce::Colour (0xff2e3335));

    // Both labels start empty and share the typeface, white text, opacity and visibility, but
    // differ in size, justification and frame.
    for (auto* label : { &channel, &status })
    {
        EXPECT_TRUE (label->text.isEmpty());
        EXPECT_EQ (label->typeface, "Arial");
        EXPECT_EQ (label->textColour, juce::Colour (0xffffffff));
        EXPECT_TRUE (label->isOpaque());
        EXPECT_TRUE (label->isVisible());
    }

    // The three-bar button is shown: it is the way to the library manager window.
    EXPECT_TRUE (strip.menuButton->isVisible());
    // A top of -3 and a height of 36 make the button overhang the 23-pixel strip above and below.
    EXPECT_EQ (strip.menuButton->getBounds(), juce::Rectangle<int> (6, -3, 36, 36));
}

TEST (TitleStrip, PaintsItsColourAroundTheMenuBarsAndDeletesItsChildrenLastFirst)
{
    StripFixture f;
    auto strip = std::make_unique<AppBar> (*f.link);
    // At 1148 wide, the gap between WRITE and the channel label lies inside the picture.
    strip->setSize (1148, 23);
    const auto picture = testpictures::snapshot (*strip);

    // x 745 lies between WRITE's right edge at 704 and the channel label at 772.
    EXPECT_TRUE (isColour (picture, 745, 12, 0xff2e3335)) << "between WRITE and the channel label";
    EXPECT_TRUE (isColour (picture, 4, 12, 0xff2e3335)) << "left of the menu button";
    // The menu bars: 20 x 3 at x 8 of the button, whose top is 3 pixels above the strip.
    for (const int barTop : { 5, 11, 17 })
    {
        // x 14 and 33 are a 20-wide bar's first and last columns: button x 6 plus 8, plus 19 more;
        // row barTop + 1 is inside the 3-row bar.
        EXPECT_TRUE (isColour (picture, 6 + 8, barTop + 1, 0xff999999)) << barTop;
        EXPECT_TRUE (isColour (picture, 6 + 8 + 19, barTop + 1, 0xff999999)) << barTop;
    }
    // Row 9 falls between the first bar's rows 5 to 7 and the second bar starting at 11.
    EXPECT_TRUE (isColour (picture, 6 + 8, 9, 0xff2e3335)) << "between the bars";
    // x 36 is past the bars' last column at 33.
    EXPECT_TRUE (isColour (picture, 6 + 30, 6, 0xff2e3335)) << "right of the bars";

    DeletionRecorder recorder;
    std::vector<juce::Component*> children;
    for (int i = 0; i < strip->getNumChildComponents(); ++i)
    {
        children.push_back (strip->getChildComponent (i));
        children.back()->addComponentListener (&recorder);
    }

    // The strip is reset explicitly while the recorder still exists, so every child's deletion is
    // heard.
    strip.reset();
    EXPECT_EQ (recorder.deleted, std::vector<juce::Component*> (children.rbegin(), children.rend()));
}

TEST (TitleStrip, MenuButtonLeavesItsCommandForEveryLaterMessage)
{
    StripFixture f;
    AppSetBarBut button (*f.link);
    MessageCounter messages (button);
    EXPECT_EQ (button.commandCode, 0);

    // The click posts its change message asynchronously, so the message is dispatched before the
    // code and the count are read.
    button.click();
    button.dispatchPendingMessages();
    EXPECT_EQ (button.commandCode, 128);
    EXPECT_EQ (messages.count, 1);

    button.click();
    button.dispatchPendingMessages();
    // The command code is not reset after the first message is handled, so each later message
    // finds 128 again.
    EXPECT_EQ (button.commandCode, 128);
    EXPECT_EQ (messages.count, 2);
}

TEST (WindowTools, AReleasedPressTellsEveryListenerOnceTheLastAddedFirst)
{
    WinMovCan strip;
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 70, 22));
    EXPECT_FALSE (strip.closeHighlighted);

    std::vector<std::pair<juce::String, int>> calls;
    ToolRecorder first (calls, "first"), second (calls, "second");
    strip.addListener (&first);
    strip.addListener (&second);
    // The expected log holds "first" only once: adding a listener again does not add a second
    // call.
    strip.addListener (&first);

    // The press only records its code; listeners are told on the release.
    strip.pressAt();
    EXPECT_EQ (strip.pressedCode, 122);
    EXPECT_TRUE (calls.empty()) << "nothing before the release";

    strip.releaseAt();
    EXPECT_EQ (strip.releasedCode, 122);
    const std::vector<std::pair<juce::String, int>> expected { { "second", 122 }, { "first", 122 } };
    // The listeners are called in reverse order of addition: second, then first. First was added
    // again after second yet is still called last, so adding it again does not move it.
    EXPECT_EQ (calls, expected);
    // The component passed to each listener is the strip itself.
    EXPECT_EQ (first.sources, std::vector<juce::Component*> { &strip });
}

TEST (WindowTools, TheCloseMarkLightsWhileThePointerIsOverTheStrip)
{
    WinMovCan strip;
    // Taken before any pointer event, with the close mark unlit.
    const auto plain = testpictures::snapshot (strip);

    strip.pointerMoved();
    EXPECT_TRUE (strip.closeHighlighted);
    const auto lit = testpictures::snapshot (strip);

    strip.pointerLeft();
    EXPECT_FALSE (strip.closeHighlighted);
    const auto again = testpictures::snapshot (strip);

    // Only the close mark is drawn, in the first 16 columns from row 2.
    EXPECT_TRUE (testpictures::regionsDiffer (plain, lit, { 0, 2, 16, 17 }));
    // After the pointer leaves, the whole strip draws pixel for pixel as it did before it was lit.
    EXPECT_FALSE (testpictures::regionsDiffer (plain, again, strip.getLocalBounds()));
    // Column 8 lies in the close mark's 16 columns, while column 30, transparent both lit and
    // unlit, shows that nothing else is drawn there.
    EXPECT_EQ (plain.getPixelAt (8, 10).getAlpha(), 255) << "the mark is drawn";
    EXPECT_EQ (plain.getPixelAt (30, 10).getAlpha(), 0) << "the other marks are not";
    EXPECT_EQ (lit.getPixelAt (30, 10).getAlpha(), 0);
}

TEST (AboutBox, DrawsItsPictureAtTheFixedCornerOverAVeilAtEveryWindowSize)
{
    // Held for the whole loop, so both sizes draw with the same shared typeface.
    const juce::SharedResourcePointer<ArialSubstitute> arial;

    for (const auto& size : { juce::Rectangle<int> (0, 0, 1148, 702), juce::Rectangle<int> (0, 0, 975, 596) })
    {
        SCOPED_TRACE (size.getWidth());
        AboutPanel box ("3.1.0");
        EXPECT_EQ (box.versionText, "3.1.0");
        // The corner is fixed before setBounds and does not follow the window size.
        EXPECT_EQ (box.corner, juce::Point<int> (383, 150));
        EXPECT_EQ (box.mainPicture.getBounds(), juce::Rectangle<int> (0, 0, 584, 304));
        EXPECT_EQ (box.logoPicture.getBounds(), juce::Rectangle<int> (0, 0, 389, 162));
        box.setBounds (size);
        const auto picture = testpictures::snapshot (box);

        EXPECT_TRUE (isColour (picture, 20, 20, 0x66000000)) << "the veil alone";
        // x 770 is 5 pixels past 383 + 382, the right edge the test takes the drawn picture to
        // have, which is less than the image's 584 pixels.
        EXPECT_TRUE (isColour (picture, 383 + 382 + 5, 200, 0x66000000)) << "right of the picture";
        // 191 is half of the 382 columns counted from the corner.
        EXPECT_EQ (picture.getPixelAt (383 + 191, 150 + 100).getAlpha(), 255) << "the picture";
        EXPECT_EQ (picture.getPixelAt (383 + 15 + 175, 150 + 250 + 72).getAlpha(), 255) << "the logo";
        EXPECT_TRUE (testpictures::hasLightInk (picture, { 383 + 30, 150 + 5, 120, 20 })) << "the version";
        EXPECT_TRUE (testpictures::hasLightInk (picture, { 383 + 35, 150 + 175, 300, 20 })) << "the copyright";
        // The width goes into the file name, so the two sizes write separate pictures.
        testpictures::writeTestPicture (picture, "kervex-about-box-" + juce::String (size.getWidth()) + ".png");
    }
}

TEST (AboutBox, SendsAMessageWhenClickedAndOnceItsTimeHasPassed)
{
    AboutPanel box ("3.1.0");
    MessageCounter messages (box);
    EXPECT_FALSE (box.timerArmed);

    box.startClosingTimer (2000);
    EXPECT_TRUE (box.timerArmed);
    EXPECT_TRUE (box.isTimerRunning());
    EXPECT_EQ (box.getTimerInterval(), 2000);

    // The callback is called directly instead of waiting 2000 ms; it stops the timer, clears
    // timerArmed and posts one change message.
    box.timerCallback();
    box.dispatchPendingMessages();
    EXPECT_FALSE (box.timerArmed);
    EXPECT_FALSE (box.isTimerRunning());
    EXPECT_EQ (messages.count, 1);

    // A hand-built press with no modifiers, with the box as both its event and its origin
    // component; the press alone sends the message, with no release and no armed timer needed.
    box.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &box, &box, juce::Time(), {}, juce::Time(), 1, false));
    box.dispatchPendingMessages();
    EXPECT_EQ (messages.count, 2);
}

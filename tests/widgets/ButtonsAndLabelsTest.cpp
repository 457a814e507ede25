/*
 * Drives the small widgets with simulated presses, releases and clicks, and checks the change
 * messages they send and the pixels they draw. ChangeRecorder listens to a widget, and deliver()
 * returns one entry for each change message, taken from the lambda it was given, so an empty
 * result means nothing was reported. Most cases build a fresh widget, set its size or configure
 * it, act on it and then read its flags, its messages or a snapshot.
 */
#include "support/TestPictures.h"
#include "widgets/ProgBar.h"
#include "widgets/QorBut.h"
#include "widgets/QorLabel.h"
#include "widgets/QorResor.h"
#include "widgets/RenameCnt.h"
#include "widgets/SwitchLED.h"
#include "widgets/VykBut.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Messages = std::vector<Notified>;

// Renders the whole component on every call, so a state set directly just before the call, with no
// repaint, still shows.
juce::Colour pixel (juce::Component& c, int x, int y)
{
    return testpictures::snapshot (c).getPixelAt (x, y);
}
} // namespace

TEST (QorBut, ToggleWithLedReactsOnlyAtItsLedAndTogglesAtTheRelease)
{
    QorBut button ("Layer A", 200, ButtonStyle::toggleWithLed);
    button.configure (10, 10, 90, 20, true);
    ChangeRecorder<bool> recorder (button, [&] { return button.state; });

    // x 30 is outside the LED area of this button, while x 10 and x 25 below are inside it. An
    // ignored press leaves pressed false, and the release that follows must then not toggle.
    button.pressAt (30, 5);
    EXPECT_FALSE (button.pressed);
    button.releaseAt();
    EXPECT_TRUE (recorder.deliver().empty());
    EXPECT_FALSE (button.state) << "a release after an ignored press must not toggle behind the listener's back";

    // The message goes out at the press and the toggle happens at the release, so a listener that
    // reads the state at the press still sees the old value.
    button.pressAt (10, 5);
    EXPECT_TRUE (button.pressed);
    EXPECT_EQ (recorder.deliver(), std::vector<bool> { false }) << "the message goes out at the press, before the toggle";
    button.releaseAt();
    EXPECT_FALSE (button.pressed);
    EXPECT_TRUE (button.state);
    EXPECT_TRUE (recorder.deliver().empty());

    // Another press inside the LED toggles the state back from true to false and sends exactly one
    // message.
    button.pressAt (25, 5);
    button.releaseAt();
    EXPECT_EQ (recorder.deliver().size(), 1u);
    EXPECT_FALSE (button.state);
}

TEST (QorBut, PanelStylesReactOnlyThroughTheirInnerButton)
{
    // Both panel styles place a 24-high inner button 3 px above the top of the 18-high outer
    // button. Presses on the outer button are ignored; only the inner button's click reports, and
    // that click neither latches state nor leaves pressed set.
    for (const auto style : { ButtonStyle::panelButton, ButtonStyle::modeButton })
    {
        SCOPED_TRACE (style);
        QorBut button ("Bank A", 5, style);
        button.configure (0, 0, 70, 18, true);
        ChangeRecorder<Notified> recorder (button, [] { return Notified {}; });

        ASSERT_NE (button.innerButton, nullptr);
        EXPECT_EQ (button.innerButton->getBounds(), juce::Rectangle<int> (0, -3, 70, 24));
        EXPECT_EQ (button.innerButton->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffacaaae));
        EXPECT_TRUE (button.innerButton->isConnectedOnLeft() && button.innerButton->isConnectedOnRight());

        button.pressAt (5, 5);
        button.releaseAt();
        EXPECT_TRUE (recorder.deliver().empty());

        button.buttonClicked (button.innerButton.get());
        EXPECT_EQ (recorder.deliver().size(), 1u);
        EXPECT_FALSE (button.pressed);
        EXPECT_FALSE (button.state);
    }
}

TEST (QorBut, DialogStyleHasADarkInnerButtonAndReactsBelowIt)
{
    QorBut button ("OK", 203, ButtonStyle::dialogButton);
    button.configure (100, 200, 60, 24, true);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (100, 200, 60, 24));
    ASSERT_NE (button.innerButton, nullptr);
    // The inner button covers y from -5 to 21, so the press at y 23 of the 24-high button below
    // lands on the outer button itself and reports at once.
    EXPECT_EQ (button.innerButton->getBounds(), juce::Rectangle<int> (0, -5, 60, 27));
    EXPECT_EQ (button.innerButton->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff5a6163));
    EXPECT_EQ (button.innerButton->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff000000));
    EXPECT_EQ (button.textColour, juce::Colour (0xffffffff));

    ChangeRecorder<Notified> recorder (button, [] { return Notified {}; });
    button.pressAt (5, 23);
    EXPECT_EQ (recorder.deliver().size(), 1u);
    button.releaseAt();
    // The dialog style sends its message but does not latch.
    EXPECT_FALSE (button.state);
}

TEST (QorBut, ConfigureWithoutBoundsLeavesThePlace)
{
    QorBut button ("X", 1, ButtonStyle::plain);
    button.setBounds (3, 4, 5, 6);
    // With its last argument false, configure keeps the earlier bounds but still sets the style's
    // background colour.
    button.configure (100, 100, 50, 20, false);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (3, 4, 5, 6));
    EXPECT_EQ (button.backgroundColour, juce::Colour (0xff202d31));
    EXPECT_EQ (button.innerButton, nullptr);
}

TEST (QorBut, PlainButtonIsDrawnPressedWhilePressedOrLatched)
{
    QorBut button ("", 7, ButtonStyle::plain);
    button.configure (0, 0, 40, 20, true);
    const auto up = juce::Colour (0xff202d31);
    const auto down = juce::Colour (0xff040405);

    EXPECT_EQ (pixel (button, 20, 10), up);

    // Setting the latched state directly, with no press at all, is enough for the dark fill.
    button.state = true;
    EXPECT_EQ (pixel (button, 20, 10), down);

    button.state = false;
    button.pressAt (20, 10);
    EXPECT_EQ (pixel (button, 20, 10), down);
    button.releaseAt();
    EXPECT_EQ (pixel (button, 20, 10), up);
    // A plain button shows pressed only while held or latched; its release does not change state.
    EXPECT_FALSE (button.state) << "only the toggle style toggles";
}

TEST (QorBut, UnknownStyleDrawsLikePlainWithoutColours)
{
    // 9 is not a named style: the button gets no background colour (a default, fully transparent
    // juce::Colour) and no inner button. A press on its last pixel, (39, 19), still reports.
    QorBut button ("", 7, 9);
    button.configure (0, 0, 40, 20, true);
    EXPECT_EQ (button.backgroundColour, juce::Colour());
    EXPECT_EQ (button.innerButton, nullptr);

    ChangeRecorder<Notified> recorder (button, [] { return Notified {}; });
    button.pressAt (39, 19);
    EXPECT_EQ (recorder.deliver().size(), 1u);
}

TEST (VykBut, SendsOnAReleaseOverItselfEdgesIncluded)
{
    struct Case { int x, y; bool sends; };
    // The button is 70 x 18. Releases at (0, 0) and at (70, 18), one past the last pixel, both
    // send, while x 71, y -1 and x -1 do not, so both edges count as inside.
    for (const auto& c : { Case { 35, 9, true }, Case { 70, 18, true }, Case { 0, 0, true }, Case { 71, 9, false },
                           Case { 35, -1, false }, Case { -1, 9, false } })
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y);
        VykBut button ("Pads", 24);
        button.setSize (70, 18);
        ChangeRecorder<Notified> recorder (button, [] { return Notified {}; });
        button.pressAt();
        EXPECT_TRUE (button.pressed);
        button.releaseAt (c.x, c.y);
        EXPECT_FALSE (button.pressed);
        EXPECT_EQ (recorder.deliver().size(), c.sends ? 1u : 0u);
    }

    // A release without an earlier press sends nothing.
    VykBut unpressed ("Keys", 1);
    unpressed.setSize (70, 18);
    ChangeRecorder<Notified> recorder (unpressed, [] { return Notified {}; });
    unpressed.releaseAt (10, 10);
    EXPECT_TRUE (recorder.deliver().empty());
}

TEST (VykBut, NarrowButtonsShowTheFaceUnscaledAndWideOnesStretchItsMiddle)
{
    // A face whose columns carry their own x in red (upper half) makes the mapping visible.
    juce::Image face (juce::Image::ARGB, 100, 36, true);
    // Only the top 18 rows are painted. Red is twice the column, so column 99 gives 198 and still
    // fits in a byte; redAt halves it to get the column back.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 18; ++y)
            face.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 2), 0, 0));

    const auto redAt = [&] (int width, int x)
    {
        VykBut button ("", 0);
        button.image = face;
        button.setSize (width, 18);
        return (int) pixel (button, x, 9).getRed() / 2;
    };

    // At width 60, columns 0 to 57 show face columns 0 to 57 unchanged, and the last two pixels
    // show face columns 98 and 99, so the face's right edge stays on the button's right edge.
    EXPECT_EQ (redAt (60, 0), 0);
    EXPECT_EQ (redAt (60, 30), 30);
    EXPECT_EQ (redAt (60, 57), 57);
    EXPECT_EQ (redAt (60, 58), 98) << "the face's right edge";
    EXPECT_EQ (redAt (60, 59), 99);

    // At width 100 the two outer columns on each side map exactly, but x 50 shows a face column
    // near 7, not 50: the middle is stretched, not copied.
    EXPECT_EQ (redAt (100, 0), 0) << "the face's left edge";
    EXPECT_EQ (redAt (100, 1), 1);
    EXPECT_NEAR (redAt (100, 50), 7, 1) << "the stretched middle";
    EXPECT_EQ (redAt (100, 98), 98);
    EXPECT_EQ (redAt (100, 99), 99);
}

TEST (QorLabel, PressSendsOnlyInsideItsEdges)
{
    struct Case { int x, y; bool sends; };
    // The label is 50 x 20. x 0, y 0, x 50 and y 20 do not send, while (5, 5) and the last pixel
    // (49, 19) do. So only the top and left edges are excluded, unlike VykBut, whose edges all
    // count.
    for (const auto& c : { Case { 5, 5, true }, Case { 0, 5, false }, Case { 50, 5, false }, Case { 5, 0, false },
                           Case { 5, 20, false }, Case { 49, 19, true } })
    {
        QorLabel label;
        label.setSize (50, 20);
        ChangeRecorder<Notified> recorder (label, [] { return Notified {}; });
        label.pressAt (c.x, c.y);
        EXPECT_EQ (recorder.deliver().size(), c.sends ? 1u : 0u) << c.x << ", " << c.y;
    }
}

TEST (QorLabel, FrameStyleDecidesFillAndBorder)
{
    struct Case { int frameStyle; juce::Colour inside, edge; };
    const auto fill = juce::Colour (0xff102030);
    const auto border = juce::Colour (0xffa0b0c0);
    const auto none = juce::Colour (0x00000000);
    // Style 0 draws nothing (transparent both inside and at column 0). Style 1 fills the whole
    // label, edge included. Style 2 fills the inside and draws the border colour at the edge.
    // Whole ARGB values are compared, so alpha counts too.
    for (const auto& c : { Case { 0, none, none }, Case { 1, fill, fill }, Case { 2, fill, border } })
    {
        QorLabel label;
        label.setSize (40, 20);
        label.frameStyle = c.frameStyle;
        label.backgroundColour = fill;
        label.borderColour = border;
        const auto picture = testpictures::snapshot (label);
        EXPECT_EQ (picture.getPixelAt (20, 10).getARGB(), c.inside.getARGB()) << c.frameStyle;
        EXPECT_EQ (picture.getPixelAt (0, 10).getARGB(), c.edge.getARGB()) << c.frameStyle;
    }
}

TEST (SwitchLED, OnlyTheLedTogglesAndEachToggleIsReported)
{
    SwitchLED led;
    led.setSize (160, 18);
    ChangeRecorder<bool> recorder (led, [&] { return led.state; });

    // The LED covers x below 20. A press at x 20 changes nothing, and each press at x 19 or x 0
    // toggles the state and reports its new value.
    led.pressAt (20);
    EXPECT_FALSE (led.state);
    EXPECT_TRUE (recorder.deliver().empty());

    led.pressAt (19);
    EXPECT_EQ (recorder.deliver(), std::vector<bool> { true });
    led.pressAt (0);
    EXPECT_EQ (recorder.deliver(), std::vector<bool> { false });
}

TEST (RenameCnt, DeletesItsChildrenWithItself)
{
    struct Child : juce::Component
    {
        explicit Child (bool& flag) : deleted (flag) {}
        ~Child() override { deleted = true; }
        bool& deleted;
    };

    // The two flags are set only by the children's destructors. Plain juce::Component does not
    // delete its children, so this shows that RenameCnt does.
    bool first = false, second = false;
    {
        RenameCnt container;
        container.addAndMakeVisible (new Child (first));
        container.addAndMakeVisible (new Child (second));
    }
    EXPECT_TRUE (first);
    EXPECT_TRUE (second);
}

TEST (ProgBar, CentresItsPanelAndBuildsTheChildren)
{
    ProgBar overlay;
    // The 400 x 40 panel is centred: (1148 - 400) / 2 = 374 and (702 - 40) / 2 = 331. The caption
    // and the cancel button sit at y 371, just below the panel, and the fill starts with width 0
    // at the track's origin.
    overlay.setBounds (0, 0, 1148, 702);
    overlay.createChildren (1148, 702);

    EXPECT_EQ (overlay.panel, juce::Rectangle<int> (374, 331, 400, 40));
    ASSERT_NE (overlay.track, nullptr);
    EXPECT_EQ (overlay.track->getBounds(), juce::Rectangle<int> (374, 331, 384, 24));
    EXPECT_EQ (overlay.fill->getBounds(), juce::Rectangle<int> (374, 331, 0, 24));
    EXPECT_TRUE (overlay.fill->isConnectedOnRight());
    EXPECT_EQ (overlay.fill->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff37a6c8));
    EXPECT_EQ (overlay.caption->getText(), "-");
    EXPECT_EQ (overlay.caption->getBounds(), juce::Rectangle<int> (374, 371, 88, 24));
    EXPECT_EQ (overlay.cancelButton->text, "CANCEL");
    EXPECT_EQ (overlay.cancelButton->id, 999);
    EXPECT_EQ (overlay.cancelButton->style, ButtonStyle::dialogButton);
    EXPECT_EQ (overlay.cancelButton->getBounds(), juce::Rectangle<int> (693, 371, 60, 24));
    EXPECT_EQ (overlay.getNumChildComponents(), 4);
}

TEST (QorResor, HoldsTheFiveSharedPictures)
{
    // Each of the five images has the size given below; there are two of each size for the up and
    // down key faces.
    QorResor resources;
    EXPECT_EQ (resources.panelStrip.getBounds(), juce::Rectangle<int> (0, 0, 1440, 78));
    EXPECT_EQ (resources.whiteKeyUp.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
    EXPECT_EQ (resources.whiteKeyDown.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
    EXPECT_EQ (resources.blackKeyUp.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
    EXPECT_EQ (resources.blackKeyDown.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
}

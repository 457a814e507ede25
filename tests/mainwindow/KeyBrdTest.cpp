// The keyboard panel as the main window builds it: its children showing the MIDI link's keyboard
// settings, the channel selector of the modulation wheel and what the closed drawer draws.

#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "support/TestPictures.h"
#include "widgets/WidgetEventCode.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
struct PanelFixture
{
    TestPlatform platform;
    KervexAudioProcessor processor { platform.services() };
    MidiCntrState& link = processor.midiState;
    ScriptedPrompts prompts;
    Prompts::ScopedOverride promptOverride { prompts };
    juce::SharedResourcePointer<ArialSubstitute> arial;
};
} // namespace

TEST (KeyboardPanel, ItsChildrenShowTheLinksKeyboardSettings)
{
    struct Case { int velocity, octave, channel; int shownVelocity, lowNote; const char* channelText; };
    const Case cases[] {
        { 100, 2, 0, 100, 24, "Global" },           // a new instance
        { 200, 0, 5, 127, 0, "Chn: 5" },            // a velocity beyond the range is limited
        { -3, 6, 16, 0, 72, "Chn: 16" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocity);
        PanelFixture f;
        f.link.keyboardVelocity = c.velocity;
        f.link.keyboardOctave = c.octave;
        f.link.keyboardChannel = c.channel;
        KeyBrd panel (f.processor);

        EXPECT_TRUE (panel.isOpaque());
        EXPECT_EQ (panel.velocitySetter->velocity, c.shownVelocity);
        EXPECT_EQ (f.link.keyboardVelocity, c.shownVelocity) << "written back limited";
        EXPECT_EQ (panel.octaveStrip->lowNote, c.lowNote) << "the octave the keys play in";
        EXPECT_EQ (panel.octaveStrip->span, 60);
        EXPECT_EQ (panel.pitchWheel->value, 64.0f);
        EXPECT_TRUE (panel.pitchWheel->isPitchWheel);
        EXPECT_EQ (panel.modWheel->value, 0.0f);
        EXPECT_FALSE (panel.modWheel->isPitchWheel);
        EXPECT_EQ (panel.channelSelector->value, c.channel);
        EXPECT_EQ (panel.channelSelector->valueText, c.channelText);
        EXPECT_EQ (panel.channelSelector->maximum, 16);
        EXPECT_EQ (panel.channelSelector->type, ControlType::list);
        EXPECT_TRUE (panel.statusText.isEmpty());

        for (auto* child : { (juce::Component*) panel.velocitySetter.get(), (juce::Component*) panel.octaveStrip.get(),
                             (juce::Component*) panel.pitchWheel.get(), (juce::Component*) panel.modWheel.get(),
                             (juce::Component*) panel.channelSelector.get() })
        {
            EXPECT_TRUE (child->isVisible());
            EXPECT_EQ (child->getParentComponent(), &panel);
        }
    }
}

TEST (KeyboardPanel, TheChannelSelectorDirectsTheModulationWheel)
{
    PanelFixture f;
    KeyBrd panel (f.processor);
    auto& selector = *panel.channelSelector;

    // A click on the list offers "Global" and the sixteen channels.
    f.prompts.menuChoices = { 6 };
    selector.eventCode = WidgetEventCode::openValueList;
    selector.sendSynchronousChangeMessage();
    f.prompts.answerPrompts();
    ASSERT_EQ (f.prompts.offeredMenus.size(), 1u);
    const auto& items = f.prompts.offeredMenus[0].items;
    ASSERT_EQ (items.size(), 17u);
    EXPECT_EQ (items[0].text, "Global");
    EXPECT_EQ (items[0].itemId, 1);
    EXPECT_EQ (items[16].text, "Chn: 16");
    EXPECT_EQ (items[16].itemId, 17);
    EXPECT_EQ (selector.valueText, "Chn: 5");
    EXPECT_EQ (f.link.keyboardChannel, 5);

    // A dismissed menu changes nothing; "Global" stores 0.
    selector.sendSynchronousChangeMessage();
    f.prompts.answerPrompts();
    EXPECT_EQ (f.link.keyboardChannel, 5);
    f.prompts.menuChoices = { 1 };
    selector.sendSynchronousChangeMessage();
    f.prompts.answerPrompts();
    EXPECT_EQ (selector.valueText, "Global");
    EXPECT_EQ (f.link.keyboardChannel, 0);

    // A dragged value is taken as it is; other codes do nothing.
    selector.eventCode = WidgetEventCode::valueDragged;
    selector.proposedValue = 9;
    selector.sendSynchronousChangeMessage();
    EXPECT_EQ (f.link.keyboardChannel, 9);
    EXPECT_EQ (selector.valueText, "Chn: 9");
    selector.eventCode = WidgetEventCode::gestureEnd;
    selector.proposedValue = 3;
    selector.sendSynchronousChangeMessage();
    EXPECT_EQ (f.link.keyboardChannel, 9);
}

TEST (KeyboardPanel, TheClosedDrawerShowsItsBarWithTheOnlineText)
{
    PanelFixture f;
    KeyBrd panel (f.processor);
    panel.setUiScale (975.0f / 1148.0f);
    panel.setSize (panel.getWidth(), 60);   // only the bar and the top of the wells

    const auto before = testpictures::snapshot (panel);
    EXPECT_FALSE (testpictures::hasLightInk (before, { 16, 0, 200, 16 }, 0.7f)) << "no text yet";

    panel.statusText = "DSI:  TETRA ON-LINE";
    panel.repaint();
    const auto after = testpictures::snapshot (panel);
    EXPECT_TRUE (testpictures::hasLightInk (after, { 16, 0, 200, 16 }, 0.7f));
    testpictures::writeTestPicture (after, "kervex-keyboard-bar.png");

    // The bar is dark metal under the text, the panel below it its own colour between the wheels
    // and the keys.
    EXPECT_LT (after.getPixelAt (600, 8).getBrightness(), 0.3f);
    EXPECT_EQ (after.getPixelAt (200, 40), juce::Colour (0xff181c1d));
}

TEST (KeyboardPanel, TheDrawerSnapsOpenOrClosedNearEitherPlace)
{
    struct Case { float scale; int releasedTop; int snappedTop; };
    const Case cases[] {
        { 1.0f, 600, 682 },    // within half the panel's height of closed
        { 1.0f, 597, 682 },
        { 1.0f, 596, 530 },    // nearer open
        { 1.0f, 590, 530 },
        { 1.0f, 445, 530 },
        { 1.0f, 444, 444 },    // far from both: stays
        { 1.0f, 400, 400 },
        { 975.0f / 1148.0f, 560, 579 },   // closed at int(682 s), half int(86 s) = 73
        { 975.0f / 1148.0f, 500, 450 },   // open at int(530 s)
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.releasedTop);
        PanelFixture f;
        KeyBrd panel (f.processor);
        panel.setUiScale (c.scale);
        const int closedTop = panel.getY();
        const juce::Point<int> size { panel.getWidth(), panel.getHeight() };

        // Grab the bar 10 pixels down and drag the top to the release point.
        panel.pressAt (10);
        ASSERT_TRUE (panel.dragging);
        panel.dragTo (10 + c.releasedTop - closedTop);
        ASSERT_EQ (panel.getY(), c.releasedTop);
        panel.releaseDrawer();
        EXPECT_EQ (panel.getY(), c.snappedTop);
        EXPECT_EQ (panel.getX(), 0);
        EXPECT_EQ (panel.getWidth(), size.x);
        EXPECT_EQ (panel.getHeight(), size.y);
    }
}

TEST (KeyboardPanel, TheDrawerMovesOnlyByItsBarAndStaysBelowTheTitleStrip)
{
    PanelFixture f;
    KeyBrd panel (f.processor);

    // A press below the bar starts no drag.
    panel.pressAt (20);
    EXPECT_FALSE (panel.dragging);
    panel.dragTo (-300);
    EXPECT_EQ (panel.getY(), 682);

    // Never above the title strip, never below the closed place.
    panel.pressAt (5);
    panel.dragTo (5 - 682);
    EXPECT_EQ (panel.getY(), 23);
    panel.dragTo (5 + 700 - panel.getY());   // the pointer's y is within the moved panel
    EXPECT_EQ (panel.getY(), 682);

    // Opened, a new layout closes it again.
    panel.dragTo (5 + 530 - panel.getY());
    panel.releaseDrawer();
    ASSERT_EQ (panel.getY(), 530);
    panel.setUiScale (1.0f);
    EXPECT_EQ (panel.getY(), 682);
}

TEST (KeyboardPanel, TheDrawerTellsTheWindowAfterEveryRelease)
{
    PanelFixture f;
    KeyBrd panel (f.processor);
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    panel.addChangeListener (&counter);

    panel.releaseDrawer();   // no drag took place
    panel.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    panel.removeChangeListener (&counter);
}

TEST (KeyboardPanel, TheOpenDrawerInTheWindowAtTwoWidths)
{
    // The window's default sizes: the open drawer fills its bottom.
    for (const auto& [width, height] : { std::pair { 1148, 702 }, std::pair { 975, 596 } })
    {
        SCOPED_TRACE (width);
        ConnectedWindow w;
        auto& main = w.open (width, height);
        w.settle();
        if (main.aboutPanel != nullptr)
            main.showAboutBox (false, 0);
        main.handleUpdateNowIfNeeded();

        auto& panel = *main.keyboard;
        const int closedTop = panel.getY();
        panel.pressAt (8);
        panel.dragTo (8 + (int) (540.0f * main.owner.midiState.uiScale) - closedTop);
        panel.releaseDrawer();
        ASSERT_EQ (panel.getY(), (int) (530.0f * (float) width / 1148.0f));

        const auto before = testpictures::snapshot (*w.editor);

        // A key held down shows lit once its timer has run.
        panel.keyPad->overlay->pressAt (33.0f, 50);
        panel.keyPad->keys[2]->timerCallback();
        const auto window = testpictures::snapshot (*w.editor);
        testpictures::writeTestPicture (window, "kervex-keyboard-open-" + juce::String (width) + ".png");

        // The white keys are light, the black keys dark, all inside the window; D shows pressed.
        const auto s = (float) width / 1148.0f;
        const auto pad = panel.keyPad->getBounds() + panel.getPosition();
        EXPECT_LE (panel.getBottom(), height);
        EXPECT_TRUE (testpictures::hasLightInk (window, { pad.getX() + 2, pad.getY() + (int) (120 * s), (int) (20 * s), 10 }, 0.7f));
        EXPECT_LT (window.getPixelAt (pad.getX() + (int) (21 * s), pad.getY() + (int) (50 * s)).getBrightness(), 0.4f) << "C#";
        const auto d = panel.keyPad->keys[2]->getBounds().withTrimmedTop ((int) (100 * s)) + pad.getPosition();
        EXPECT_TRUE (testpictures::regionsDiffer (before, window, d));
        EXPECT_FALSE (testpictures::regionsDiffer (before, window, d.translated ((int) (50 * s), 0)));
        panel.keyPad->overlay->releaseAll();
    }
}

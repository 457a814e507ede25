// A press and its release that a reply waited on outside JUCE's handler of the X connection has
// read into Xlib's queue: no further X event comes, yet the press acts.

#include "mainwindow/AppBar.h"
#include "mainwindow/MainComp.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "mainwindow/XQueueWatch.h"
#include "support/PostedMessages.h"
#include "support/XClient.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** A window that counts the presses and releases it handles. */
struct CountingWindow final : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        ++paints;
    }

    int paints = 0;
    int presses = 0;
    int releases = 0;
};

/** Runs the message loop until `done` holds; gives up after two seconds, which only ends a
    failure. */
bool runUntil (const std::function<bool()>& done)
{
    const auto giveUpAt = juce::Time::getMillisecondCounter() + 2000;
    while (! done() && juce::Time::getMillisecondCounter() < giveUpAt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}

/** The round trip that leaves the events in Xlib's queue: JUCE's pointer query, as the tooltip
    window makes it on its timer. Its reply comes after the events that reached the connection
    before it, which Xlib reads on the way into its queue, leaving the socket empty. */
void waitForAReplyOutsideJucesHandler()
{
    juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
}
} // namespace

TEST (XQueueWatch, APressAndReleaseLeftInXlibsQueueActWithNoFurtherEvent)
{
    if (! windowtest::haveDisplay())
        GTEST_SKIP() << "no display";

    XClient other;
    ASSERT_TRUE (other.isOpen());

    CountingWindow window;
    window.setBounds (100, 100, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    // The window's own events (its mapping, its first paint) are handled first.
    ASSERT_TRUE (runUntil ([&] { return window.paints > 0; }));
    deliverPostedMessages();

    XQueueWatch watch;
    ASSERT_TRUE (other.click (window, { 20, 20 }));
    waitForAReplyOutsideJucesHandler();

    EXPECT_TRUE (runUntil ([&] { return window.releases > 0; })) << "the press waited for another event";
    EXPECT_EQ (window.presses, 1);
    EXPECT_EQ (window.releases, 1);
}

TEST (XQueueWatch, TheEditorsTitleButtonActsOnAPressLeftInXlibsQueue)
{
    if (! windowtest::haveDisplay())
        GTEST_SKIP() << "no display";

    XClient other;
    ASSERT_TRUE (other.isOpen());

    windowtest::ConnectedWindow w;
    auto& main = w.openSettled();
    w.editor->addToDesktop (0);
    w.editor->setVisible (true);
    ASSERT_TRUE (runUntil ([&] { return w.editor->isShowing(); }));
    deliverPostedMessages();
    ASSERT_FALSE (main.bankBrowserShown);

    auto& banks = *main.titleBar->buttons[3];
    ASSERT_EQ (banks.text, "BANKS");
    ASSERT_TRUE (other.click (banks, banks.getLocalBounds().getCentre()));
    waitForAReplyOutsideJucesHandler();

    EXPECT_TRUE (runUntil ([&] { return main.bankBrowserShown; })) << "BANKS waited for another event";
}

// Every view of the window at the narrow and the wide size, opened and closed with real clicks, and
// a picture of each for a person to look at.

#include "WindowSession.h"

#include <gtest/gtest.h>

namespace
{
class WindowViews : public testing::TestWithParam<WindowSize>
{
protected:
    WindowSession s { GetParam().width, GetParam().height, true };

    juce::String name (const juce::String& view) const { return "view-" + juce::String (GetParam().width) + "-" + view; }

    /** The panels' state with one field replaced, as "get panels" answers it. */
    static juce::String panels (int view, int banks, int write, int host, int enlarged)
    {
        return "view " + juce::String (view) + " banks " + juce::String (banks) + " write " + juce::String (write)
             + " host " + juce::String (host) + " enlarged " + juce::String (enlarged);
    }
};

constexpr int editorView = 97, sequencerView = 98;

TEST_P (WindowViews, EachViewOpensAndClosesWithClicks)
{
    ASSERT_TRUE (s.isReady()) << s.failure;
    ASSERT_EQ (s.get ("about"), "shown");
    s.screenshot (name ("about"));
    s.click ("about");
    ASSERT_TRUE (s.waitFor ("about", "closed"));
    // A factory sound, so that the pictures show a real program rather than an empty edit buffer.
    ASSERT_TRUE (s.pickFromBankA (WindowSession::guideProgram));
    s.screenshot (name ("program"));

    s.click ("title COMBO");
    ASSERT_TRUE (s.waitFor ("mode", "49 multi 0"));
    s.screenshot (name ("combo"));
    s.click ("title PROGRAM");
    ASSERT_TRUE (s.waitFor ("mode", "48 multi 0"));

    s.click ("sequencer-button");
    EXPECT_TRUE (s.waitFor ("panels", panels (sequencerView, 0, 0, 0, 0)));
    s.screenshot (name ("sequencer"));
    s.click ("button PROGRAM");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 0, 0)));

    // A context click inside the low-pass filter's box, just below its title, enlarges it; a click
    // outside the enlarged box closes it.
    const auto filter = s.where ("section 1");
    ASSERT_FALSE (filter.isEmpty());
    s.rightClickAt ({ filter.getRight() - 20, filter.getY() + 6 });
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 0, 1)));
    s.screenshot (name ("enlarged-filter"));
    const auto enlarged = s.where ("enlarged");
    s.clickAt (enlarged.getTopLeft() + juce::Point<int> (3, 3));
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 0, 0)));

    s.click ("title BANKS");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 1, 0, 0, 0)));
    s.screenshot (name ("banks"));
    s.click ("title BANKS");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 0, 0)));

    s.click ("title HOST");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 1, 0)));
    s.screenshot (name ("host-slot"));
    s.click ("button CANCEL");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 0, 0)));

    s.click ("title WRITE");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 1, 0, 0)));
    s.screenshot (name ("write"));
    s.click ("title WRITE");
    EXPECT_TRUE (s.waitFor ("panels", panels (editorView, 0, 0, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P (Sizes, WindowViews, testing::Values (WindowSize { 975, 596 }, WindowSize { 1148, 702 }),
                          [] (const auto& info) { return "Width" + std::to_string (info.param.width); });
} // namespace

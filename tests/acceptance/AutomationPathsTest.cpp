// Clicks while the host plays automation of a parameter, its knob moving on screen: a press and
// its release with no pointer motion after them act on a title-strip button, a menu item and a
// bank-list row.

#include "SettledWindow.h"

#include <gtest/gtest.h>

namespace
{
constexpr int automatedParameter = 20;   // the filter frequency: its control and record position

/** A program's hex without the automated byte, which the automation keeps changing. */
juce::String withoutAutomatedByte (const juce::String& hex)
{
    return hex.substring (0, 2 * automatedParameter) + hex.substring (2 * automatedParameter + 2);
}

/** A session whose host plays automation of the filter frequency from the start of each test. */
class AutomationPaths : public SettledWindow
{
protected:
    void SetUp() override
    {
        SettledWindow::SetUp();
        if (HasFatalFailure())
            return;

        s.ask ("automate " + juce::String (automatedParameter));
        // The knob moves: it shows two values the automation set, one after the other.
        const auto knob = "control-value " + juce::String (automatedParameter);
        const auto first = s.get (knob);
        ASSERT_TRUE (s.waitUntil ([&] { return s.get (knob) != first; }));
        const auto second = s.get (knob);
        ASSERT_TRUE (s.waitUntil ([&] { return s.get (knob) != second; }));
    }

    void TearDown() override
    {
        s.ask ("automate off");
        SettledWindow::TearDown();
    }
};
} // namespace

TEST_F (AutomationPaths, ATitleButtonABankRowAndAMenuItemActWhileAKnobMoves)
{
    // A title-strip button.
    ASSERT_TRUE (s.openBanks());

    // A bank-list row: its program goes into the edit buffer.
    const auto program = withoutAutomatedByte (s.get ("tetra-program 1"));
    const auto edited = [&] { return withoutAutomatedByte (s.get ("edit-buffer").substring (0, program.length() + 2)); };
    ASSERT_NE (edited(), program);
    ASSERT_TRUE (s.click ("bank-row 1"));
    EXPECT_TRUE (s.waitUntil ([&] { return edited() == program; }));

    // A menu item: the channel menu's item sets the channel.
    ASSERT_TRUE (s.click ("channel"));
    ASSERT_FALSE (s.waitForPlace ("item Channel 5").isEmpty());
    ASSERT_TRUE (s.click ("item Channel 5"));
    EXPECT_TRUE (s.waitFor ("channel", "5 Chan: 5"));

    EXPECT_GT (s.get ("automation-steps").getIntValue(), 0);
}

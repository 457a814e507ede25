/*
 * Tests the prompt service that menus, file choosers, questions and notices go through, using
 * scripted prompts installed by a scoped override. Prompts are recorded when opened but answered
 * only when answerPrompts runs, so tests can dismiss or destroy owners in between.
 * dismissPromptsOf closes what a window's component tree opened, and an answer for an owner that
 * has gone runs no handler. The last test shows real JUCE menus on the desktop and checks that
 * dismissing a window closes those opened from its own text and combo boxes.
 */
#include "model/Prompts.h"
#include "support/DesktopPopups.h"
#include "support/PostedMessages.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
/** Scripted prompts installed for the test, answering each of the first `rounds` prompts of each
    kind with menu item 4, "lead.t4p" and OK; a window with a panel inside it, and a component
    elsewhere. */
struct PromptOwners
{
    explicit PromptOwners (int rounds = 1)
    {
        // The panel is the window's child, so its prompts count as the window's. The unique_ptr
        // lets a test destroy the panel while the window lives on.
        window.addChildComponent (*panel);
        for (int i = 0; i < rounds; ++i)
        {
            prompts.menuChoices.push_back (4);
            prompts.fileChoices.push_back (juce::File ("/tmp/lead.t4p"));
            prompts.questionAnswers.push_back (true);
        }
    }

    ScriptedPrompts prompts;
    // Declared after prompts, so the override is installed once prompts exists and removed before
    // prompts is destroyed.
    const Prompts::ScopedOverride scope { prompts };
    juce::Component window;
    std::unique_ptr<juce::Component> panel = std::make_unique<juce::Component>();
    juce::Component elsewhere;
};

/** What the handlers of one prompt of each kind received; -1 until they ran. */
struct Received
{
    int menu = -1;
    int question = -1;
    juce::String file = "none";
};

/** Opens one menu, one file chooser and one question for `owner`. */
void openEachKind (juce::Component& owner, Received& received)
{
    // The tests rely on this being the scripted prompts installed by the owners' override, so
    // these calls are recorded rather than shown.
    auto& prompts = Prompts::current();
    juce::PopupMenu menu;
    menu.addItem (4, "four");
    prompts.showMenu (menu, {}, owner, [&received] (int id) { received.menu = id; });
    prompts.chooseFile (false, "Open", {}, "*.t4p", owner,
                        [&received] (const juce::File& f) { received.file = f.getFileName(); });
    prompts.askOkCancel ("Replace File", "Replace it?", "Replace", "Cancel", owner,
                         [&received] (bool ok) { received.question = ok ? 1 : 0; });
}
/** A window on the desktop with a text box and a combo box on a panel inside it, each able to
    show JUCE's own menu, and a second window with a text box. Needs a display. */
struct OwnMenus
{
    // Both windows go on the desktop and are made visible, so the text boxes' and combo box's
    // menus open as real desktop popups.
    OwnMenus()
    {
        combo.addItem ("Sine", 1);
        combo.addItem ("Saw", 2);
        text.setText ("Lead");
        otherText.setText ("Pad");

        panel.setBounds (0, 0, 300, 200);
        text.setBounds (10, 10, 200, 24);
        combo.setBounds (10, 50, 200, 24);
        otherText.setBounds (10, 10, 200, 24);
        panel.addAndMakeVisible (text);
        panel.addAndMakeVisible (combo);
        window.addAndMakeVisible (panel);
        other.addAndMakeVisible (otherText);

        window.setBounds (100, 100, 300, 200);
        other.setBounds (500, 100, 300, 200);
        for (auto* w : { &window, &other })
        {
            w->addToDesktop (0);
            w->setVisible (true);
        }
    }

    // What is still open closes, and the closed menus are deleted, before the windows go.
    ~OwnMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPostedMessages();
    }

    ScriptedPrompts prompts;
    const Prompts::ScopedOverride scope { prompts };
    juce::Component window, panel, other;
    juce::TextEditor text, otherText;
    juce::ComboBox combo;
};
} // namespace

// Opening returns before any handler runs. All three stay open until answerPrompts, which returns
// how many it answered and leaves none open.
TEST (Prompts, NoAnswerArrivesWhileAPromptIsBeingOpened)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;
    Received received;

    openEachKind (*owners.panel, received);
    EXPECT_EQ (received.menu, -1);
    EXPECT_EQ (received.file, "none");
    EXPECT_EQ (received.question, -1);
    EXPECT_EQ (prompts.openPromptCount(), 3);

    EXPECT_EQ (prompts.answerPrompts(), 3);
    EXPECT_EQ (received.menu, 4);
    EXPECT_EQ (received.file, "lead.t4p");
    EXPECT_EQ (received.question, 1);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

// Prompts of the window and of its child panel close without their handlers running; only the
// component elsewhere gets its answers.
TEST (Prompts, AWindowDismissesThePromptsOfItsOwnComponentsOnly)
{
    PromptOwners owners (3);
    auto& prompts = owners.prompts;
    Received ofWindow, ofPanel, ofElsewhere;

    openEachKind (owners.window, ofWindow);
    openEachKind (*owners.panel, ofPanel);
    openEachKind (owners.elsewhere, ofElsewhere);

    // The three still open are those opened for the component elsewhere.
    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 3);
    EXPECT_EQ (prompts.waitingAnswers(), 3) << "the dismissed prompts were closed";

    EXPECT_EQ (prompts.answerPrompts(), 3);
    EXPECT_EQ (ofWindow.menu, -1);
    EXPECT_EQ (ofWindow.question, -1);
    EXPECT_EQ (ofPanel.menu, -1);
    EXPECT_EQ (ofPanel.file, "none");
    EXPECT_EQ (ofElsewhere.menu, 4);
    EXPECT_EQ (ofElsewhere.question, 1);
}

// Destroying the owner before answering still uses up the three answers, yet no handler runs and
// nothing stays open.
TEST (Prompts, AnAnswerForAnOwnerThatHasGoneIsDropped)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;
    Received received;

    openEachKind (*owners.panel, received);
    owners.panel.reset();

    EXPECT_EQ (prompts.answerPrompts(), 3);
    EXPECT_EQ (received.menu, -1);
    EXPECT_EQ (received.file, "none");
    EXPECT_EQ (received.question, -1);
    EXPECT_EQ (prompts.openPromptCount(), 0);

    // A window going away after its panel dismisses what the panel left open.
    owners.panel = std::make_unique<juce::Component>();
    owners.window.addChildComponent (*owners.panel);
    openEachKind (*owners.panel, received);
    owners.panel.reset();
    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 0);
    EXPECT_EQ (prompts.waitingAnswers(), 0);
}

// A notice counts as open only when it has an owner. The ownerless one is recorded but not open,
// and dismissing the owner's window closes the owned one.
TEST (Prompts, ANoticeWithAnOwnerClosesWithItsWindow)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;

    prompts.showNotice ("File Too Large", "not read", owners.panel.get());
    prompts.showNotice ("File Too Large", "not read");
    EXPECT_EQ (prompts.notices.size(), 2u);
    EXPECT_EQ (prompts.openPromptCount(), 1);

    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

// Answering an owned notice closes it and counts as one answer.
TEST (Prompts, ANoticeClosedByTheUserIsNoLongerOpen)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;

    prompts.showNotice ("File Too Large", "not read", owners.panel.get());
    EXPECT_EQ (prompts.openPromptCount(), 1);

    EXPECT_EQ (prompts.answerPrompts(), 1);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

TEST (Prompts, AWindowClosesTheOwnMenusOfItsTextAndComboBoxesAndNoOthers)
{
    // Real popup menus need a display, so the test is skipped when DISPLAY is unset or empty.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "menus need a display";

    struct Case
    {
        const char* what;
        std::function<void (OwnMenus&)> open;
        bool inWindow;
    };
    // The third case opens a menu in the second window, checking that dismissal stays within the
    // given window.
    const Case cases[] {
        { "the text box's menu", [] (OwnMenus& m) { desktoppopups::rightClick (m.text); }, true },
        { "the combo box's list", [] (OwnMenus& m) { m.combo.showPopup(); }, true },
        { "the other window's text box's menu", [] (OwnMenus& m) { desktoppopups::rightClick (m.otherText); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Fresh windows for each case keep one case's menus out of the next.
        OwnMenus m;
        // menus holds what opened during the call. After dismissal, stillShown must count none of
        // them for the window's own boxes and all of them for the other window.
        const auto menus = desktoppopups::opened ([&] { c.open (m); });
        ASSERT_FALSE (menus.empty()) << "the menu is on the desktop";

        m.prompts.dismissPromptsOf (m.window);
        if (c.inWindow)
            EXPECT_EQ (desktoppopups::stillShown (menus), 0) << "the menu closed with its window";
        else
            EXPECT_EQ (desktoppopups::stillShown (menus), (int) menus.size()) << "another window's menu stays";
    }
}

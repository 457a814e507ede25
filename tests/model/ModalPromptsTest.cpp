/*
 * Opens menus, file choosers, questions and notices through ModalPrompts::current(), with
 * ScriptedModalPrompts installed for as long as PromptOwners lives. Handlers run only when
 * answerPrompts() is called, never while a prompt is being opened. dismissPromptsOf closes the
 * prompts of a component and of its children without running their handlers. An answer whose owner
 * has been deleted is dropped, and a notice counts as open only when it has an owner.
 */
#include "model/ModalPrompts.h"
#include "support/ScriptedModalPrompts.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** Scripted prompts installed for the test, answering each of the first `rounds` prompts of each
    kind with menu item 4, "lead.t4p" and OK; a window with a panel inside it, and a component
    elsewhere. */
struct PromptOwners
{
    // Each round queues one answer for each prompt kind, so rounds is set to the number of times a
    // test opens each kind.
    explicit PromptOwners (int rounds = 1)
    {
        window.addChildComponent (*panel);
        for (int i = 0; i < rounds; ++i)
        {
            prompts.menuChoices.push_back (4);
            prompts.fileChoices.push_back (juce::File ("/tmp/lead.t4p"));
            prompts.questionAnswers.push_back (true);
        }
    }

    ScriptedModalPrompts prompts;
    // Declared after prompts, so the override is built after, and removed before, the prompts it
    // refers to.
    const ModalPrompts::ScopedOverride scope { prompts };
    juce::Component window;
    // Held by pointer so tests can delete the panel while its prompts are still open.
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
    auto& prompts = ModalPrompts::current();
    juce::PopupMenu menu;
    menu.addItem (4, "four");
    // The handlers capture received by reference, so it has to outlive answerPrompts.
    prompts.showMenu (menu, {}, owner, [&received] (int id) { received.menu = id; });
    prompts.chooseFile (false, "Open", {}, "*.t4p", owner,
                        [&received] (const juce::File& f) { received.file = f.getFileName(); });
    prompts.askOkCancel ("Replace File", "Replace it?", "Replace", "Cancel", owner,
                         [&received] (bool ok) { received.question = ok ? 1 : 0; });
}
} // namespace

TEST (ModalPrompts, NoAnswerArrivesWhileAPromptIsBeingOpened)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;
    Received received;

    openEachKind (*owners.panel, received);
    EXPECT_EQ (received.menu, -1);
    EXPECT_EQ (received.file, "none");
    EXPECT_EQ (received.question, -1);
    // All three prompts stay open and unanswered until answerPrompts runs.
    EXPECT_EQ (prompts.openPromptCount(), 3);

    EXPECT_EQ (prompts.answerPrompts(), 3);
    EXPECT_EQ (received.menu, 4);
    EXPECT_EQ (received.file, "lead.t4p");
    EXPECT_EQ (received.question, 1);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

TEST (ModalPrompts, AWindowDismissesThePromptsOfItsOwnComponentsOnly)
{
    PromptOwners owners (3);
    auto& prompts = owners.prompts;
    Received ofWindow, ofPanel, ofElsewhere;

    openEachKind (owners.window, ofWindow);
    openEachKind (*owners.panel, ofPanel);
    openEachKind (owners.elsewhere, ofElsewhere);

    // panel is a child of window, so six prompts close and only elsewhere's three remain.
    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 3);
    EXPECT_EQ (prompts.waitingAnswers(), 3) << "the dismissed prompts were closed";

    EXPECT_EQ (prompts.answerPrompts(), 3);
    // Dismissed prompts never run their handlers.
    EXPECT_EQ (ofWindow.menu, -1);
    EXPECT_EQ (ofWindow.question, -1);
    EXPECT_EQ (ofPanel.menu, -1);
    EXPECT_EQ (ofPanel.file, "none");
    EXPECT_EQ (ofElsewhere.menu, 4);
    EXPECT_EQ (ofElsewhere.question, 1);
}

TEST (ModalPrompts, AnAnswerForAnOwnerThatHasGoneIsDropped)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;
    Received received;

    openEachKind (*owners.panel, received);
    // The owner is deleted before the answers arrive: answerPrompts still counts three, but no
    // handler runs.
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
    // The panel is gone, yet dismissing the window still closes what the panel left open.
    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 0);
    EXPECT_EQ (prompts.waitingAnswers(), 0);
}

TEST (ModalPrompts, ANoticeWithAnOwnerClosesWithItsWindow)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;

    prompts.showNotice ("File Too Large", "not read", owners.panel.get());
    // A notice with no owner is recorded but not counted as open.
    prompts.showNotice ("File Too Large", "not read");
    EXPECT_EQ (prompts.notices.size(), 2u);
    EXPECT_EQ (prompts.openPromptCount(), 1);

    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

TEST (ModalPrompts, ANoticeClosedByTheUserIsNoLongerOpen)
{
    PromptOwners owners;
    auto& prompts = owners.prompts;

    prompts.showNotice ("File Too Large", "not read", owners.panel.get());
    EXPECT_EQ (prompts.openPromptCount(), 1);

    // Answering closes the notice as well.
    EXPECT_EQ (prompts.answerPrompts(), 1);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

#include "model/ModalPrompts.h"
#include "support/ScriptedModalPrompts.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
/** A window with a panel inside it, and a component elsewhere. */
struct PromptOwners
{
    PromptOwners() { window.addChildComponent (*panel); }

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
    auto& prompts = ModalPrompts::current();
    juce::PopupMenu menu;
    menu.addItem (4, "four");
    prompts.showMenu (menu, {}, owner, [&received] (int id) { received.menu = id; });
    prompts.chooseFile (false, "Open", {}, "*.t4p", owner,
                        [&received] (const juce::File& f) { received.file = f.getFileName(); });
    prompts.askOkCancel ("Replace File", "Replace it?", "Replace", "Cancel", owner,
                         [&received] (bool ok) { received.question = ok ? 1 : 0; });
}
} // namespace

TEST (ModalPrompts, NoAnswerArrivesWhileAPromptIsBeingOpened)
{
    ScriptedModalPrompts prompts;
    const ModalPrompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 4 };
    prompts.fileChoices = { juce::File ("/tmp/lead.t4p") };
    prompts.questionAnswers = { true };
    PromptOwners owners;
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

TEST (ModalPrompts, AWindowDismissesThePromptsOfItsOwnComponentsOnly)
{
    ScriptedModalPrompts prompts;
    const ModalPrompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 4, 4, 4 };
    prompts.questionAnswers = { true, true, true };
    PromptOwners owners;
    Received ofWindow, ofPanel, ofElsewhere;

    openEachKind (owners.window, ofWindow);
    openEachKind (*owners.panel, ofPanel);
    openEachKind (owners.elsewhere, ofElsewhere);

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

TEST (ModalPrompts, AnAnswerForAnOwnerThatHasGoneIsDropped)
{
    ScriptedModalPrompts prompts;
    const ModalPrompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 4 };
    prompts.fileChoices = { juce::File ("/tmp/lead.t4p") };
    prompts.questionAnswers = { true };
    PromptOwners owners;
    Received received;

    openEachKind (*owners.panel, received);
    owners.panel.reset();

    EXPECT_EQ (prompts.answerPrompts(), 3);
    EXPECT_EQ (received.menu, -1);
    EXPECT_EQ (received.file, "none");
    EXPECT_EQ (received.question, -1);
    EXPECT_EQ (prompts.openPromptCount(), 0);

    // A window going away after its panel dismisses what the panel left open.
    PromptOwners later;
    openEachKind (*later.panel, received);
    later.panel.reset();
    prompts.dismissPromptsOf (later.window);
    EXPECT_EQ (prompts.openPromptCount(), 0);
    EXPECT_EQ (prompts.waitingAnswers(), 0);
}

TEST (ModalPrompts, ANoticeWithAnOwnerClosesWithItsWindow)
{
    ScriptedModalPrompts prompts;
    const ModalPrompts::ScopedOverride scope (prompts);
    PromptOwners owners;

    prompts.showNotice ("File Too Large", "not read", owners.panel.get());
    prompts.showNotice ("File Too Large", "not read");
    EXPECT_EQ (prompts.notices.size(), 2u);
    EXPECT_EQ (prompts.openPromptCount(), 1);

    prompts.dismissPromptsOf (owners.window);
    EXPECT_EQ (prompts.openPromptCount(), 0);
}

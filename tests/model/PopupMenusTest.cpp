/*
 * Tests the popup menu helpers against scripted prompts. Each test installs a ScriptedPrompts for
 * its scope, scripts the item ids to be chosen, and opens a note, list or prebuilt menu. It then
 * checks both the items that were offered and the value handed to the completion callback. The
 * note menu maps ids to notes, and the list menu turns texts and ids into items and separators.
 * The overloads that take options open where those options say.
 */
#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace
{
// One expected menu entry; its text is not checked for separators.
struct ExpectedItem
{
    int id; // 0 for a separator
    const char* text;
};

// The count is asserted first so the indexing below cannot run past the offered items. Every real
// item must be enabled and unticked.
void expectItems (const ScriptedPrompts::OfferedMenu& menu, std::initializer_list<ExpectedItem> expected)
{
    ASSERT_EQ (menu.items.size(), expected.size());
    std::size_t i = 0;
    for (const auto& e : expected)
    {
        const auto& item = menu.items[i++];
        SCOPED_TRACE ("item " + std::to_string (i - 1));
        EXPECT_EQ (item.isSeparator, e.id == 0);
        if (e.id != 0)
        {
            EXPECT_EQ (item.itemId, e.id);
            EXPECT_EQ (item.text, juce::String (e.text));
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
        }
    }
}
} // namespace

// Item ids are the note plus 1, keeping id 0 free for a dismissed menu, so the scripted choice 1
// answers note 0.
TEST (PopupMenus, NoteMenuOffersTheNoteNamesWithTheNotePlusOneAsId)
{
    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 1 };
    juce::Component owner;

    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { showNoteMenu (owner, done); }), 0);

    ASSERT_EQ (prompts.offeredMenus.size(), 1u);
    const auto& items = prompts.offeredMenus[0].items;
    // All 128 notes, 0 to 127, are offered, running from "C0" to "G10".
    ASSERT_EQ (items.size(), 128u);
    for (int note = 0; note < 128; ++note)
    {
        const auto& item = items[(std::size_t) note];
        EXPECT_EQ (item.itemId, note + 1);
        EXPECT_EQ (item.text, noteName (note));
        EXPECT_TRUE (item.isEnabled && ! item.isTicked && ! item.isSeparator) << "note " << note;
    }
    EXPECT_EQ (items.front().text, "C0");
    EXPECT_EQ (items.back().text, "G10");
    EXPECT_EQ (items.back().itemId, 128);
}

// The answer is the chosen id minus one, so 61 gives 60 and a dismissal, id 0, gives -1.
TEST (PopupMenus, NoteMenuReturnsTheChosenNoteOrMinusOneWhenDismissed)
{
    struct Case { int chosenId, note; };
    for (auto c : { Case { 1, 0 }, Case { 61, 60 }, Case { 128, 127 }, Case { 0, -1 } })
    {
        ScriptedPrompts prompts;
        Prompts::ScopedOverride scope (prompts);
        prompts.menuChoices = { c.chosenId };
        juce::Component owner;
        EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { showNoteMenu (owner, done); }), c.note) << "id " << c.chosenId;
    }
}

// An id of 0 makes its entry a separator, dropping the text "second". A choice of 0 stands for
// dismissal and comes back as 0.
TEST (PopupMenus, ListMenuOffersTextsWithIdsAndSeparatorsAndReturnsTheChoice)
{
    juce::Component target;
    target.setBounds (10, 20, 30, 40);

    TextIdList list;
    list.texts = { "first", "second", "third" };
    list.ids = { 5, 0, 7 };

    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    // The two openings use the scripted choices in order: 7, then 0.
    prompts.menuChoices = { 7, 0 };

    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { showListMenu (list, target, done); }), 7);
    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { showListMenu (list, target, done); }), 0) << "dismissed";

    ASSERT_EQ (prompts.offeredMenus.size(), 2u);
    expectItems (prompts.offeredMenus[0], { { 5, "first" }, { 0, "" }, { 7, "third" } });
    EXPECT_EQ (prompts.offeredMenus[0].targetComponent, &target);
}

// Entries past the end of ids and entries with a negative id become separators, just as id 0 does.
TEST (PopupMenus, ListEntriesWithoutAnIdOrWithANegativeIdAreSeparators)
{
    juce::Component target;

    TextIdList fewerIds;
    fewerIds.texts = { "first", "second" };
    fewerIds.ids = { 3 };

    TextIdList negativeId;
    negativeId.texts = { "first", "second", "third" };
    negativeId.ids = { 1, -2, 9 };

    // Adding after a text without an id keeps each id with its own text.
    TextIdList added;
    added.add ("first", 1);
    added.texts.add ("no id");
    added.add ("third", 4);

    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    // An empty callback is passed because only the offered items are checked here.
    showListMenu (fewerIds, target, {});
    showListMenu (negativeId, target, {});
    showListMenu (added, target, {});

    ASSERT_EQ (prompts.offeredMenus.size(), 3u);
    expectItems (prompts.offeredMenus[0], { { 3, "first" }, { 0, "" } });
    expectItems (prompts.offeredMenus[1], { { 1, "first" }, { 0, "" }, { 9, "third" } });
    expectItems (prompts.offeredMenus[2], { { 1, "first" }, { 0, "" }, { 4, "third" } });
}

// With no texts, no menu is offered and the answer is 0 even though a choice of 3 is scripted.
TEST (PopupMenus, EmptyListShowsNoMenu)
{
    juce::Component target;
    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 3 };

    EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { showListMenu (TextIdList(), target, done); }), 0);
    EXPECT_TRUE (prompts.offeredMenus.empty());
}

// Options placed at the mouse position leave the recorded menu with no target component, even
// though an owner is passed.
TEST (PopupMenus, ListMenuWithOptionsOpensWhereTheyTellAndReturnsTheChoice)
{
    TextIdList list;
    list.add ("first", 2);
    list.add ("second", 4);

    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 4 };

    juce::Component owner;
    EXPECT_EQ (prompts.menuAnswer ([&] (auto done)
                         { showListMenu (list, juce::PopupMenu::Options().withMousePosition(), owner, done); }),
               4);

    ASSERT_EQ (prompts.offeredMenus.size(), 1u);
    expectItems (prompts.offeredMenus[0], { { 2, "first" }, { 4, "second" } });
    EXPECT_EQ (prompts.offeredMenus[0].targetComponent, nullptr);
}

// showPopupMenu shows an already built menu; the target set in the options is the one the scripted
// prompts record.
TEST (PopupMenus, AnyMenuIsShownWithTheGivenOptions)
{
    juce::Component target;
    juce::PopupMenu menu;
    menu.addItem (9, "only");

    ScriptedPrompts prompts;
    Prompts::ScopedOverride scope (prompts);
    prompts.menuChoices = { 9 };

    EXPECT_EQ (prompts.menuAnswer ([&] (auto done)
                         { showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (target), target, done); }),
               9);

    ASSERT_EQ (prompts.offeredMenus.size(), 1u);
    expectItems (prompts.offeredMenus[0], { { 9, "only" } });
    EXPECT_EQ (prompts.offeredMenus[0].targetComponent, &target);
}

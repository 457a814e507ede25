/*
 * Checks the editor's control table against expectations built apart from it: the shared parameter
 * tables for each row's range and display kind, hand-written sets of control numbers for each
 * control's form and section, sampled captions and places, and what `configure` does to a
 * `QorCont`. `controlsIn` builds the sets from inclusive ranges, `sections` pairs each section box
 * with the controls it frames, and `expectedSection` and `expectedType` map a control number back
 * through them. Most tests walk every row from 0 to `numControls - 1` by index into `rows()`.
 */
#include "editor/EditorControlTable.h"
#include "model/ParameterTables.h"
#include "model/ParameterVocabulary.h"
#include "support/ScriptedPrompts.h"
#include "widgets/QorCont.h"
#include "widgets/WidgetEventCode.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using EditorControlTable::rows;

/** Every control number in the inclusive ranges. */
std::set<int> controlsIn (std::initializer_list<std::pair<int, int>> ranges)
{
    // The set merges overlapping ranges, so {{0, 2}, {2, 5}} gives 0 to 5 with 2 once; a pair
    // whose first is above its last adds nothing.
    std::set<int> result;
    for (const auto& [first, last] : ranges)
        for (int i = first; i <= last; ++i)
            result.insert (i);
    return result;
}

/** The section boxes of the editor panel (design pixels) and the controls each one frames. */
struct Section
{
    // In design pixels, compared with a control's bounds after they are raised by
    // `captionLineOffset`.
    juce::Rectangle<int> box;
    std::set<int> controls;
};

const Section sections[EditorControlTable::numSections] {
    { { 13, 11, 562, 154 }, controlsIn ({ { 0, 14 }, { 16, 19 }, { 115, 116 } }) },
    { { 13, 174, 562, 154 }, controlsIn ({ { 20, 31 } }) },
    { { 13, 337, 562, 154 }, controlsIn ({ { 32, 41 } }) },
    { { 13, 500, 562, 154 }, controlsIn ({ { 62, 70 } }) },
    { { 587, 174, 200, 317 }, controlsIn ({ { 71, 82 } }) },
    { { 798, 174, 200, 317 }, controlsIn ({ { 83, 92 } }) },
    { { 1008, 366, 128, 124 }, controlsIn ({ { 93, 95 } }) },
    { { 587, 500, 549, 154 }, controlsIn ({ { 42, 61 } }) },
    { { 885, 11, 250, 154 }, controlsIn ({ { 15, 15 }, { 101, 106 } }) },
    { { 1008, 174, 128, 183 }, controlsIn ({ { 96, 98 }, { 111, 114 } }) },
    // Above the panel's top edge; its two controls sit in the row of the layer buttons instead.
    { { 885, -98, 282, 62 }, controlsIn ({ { 99, 100 } }) },
};

int expectedSection (int control)
{
    for (int s = 0; s < EditorControlTable::numSections; ++s)
        if (sections[s].controls.count (control) > 0)
            return s;
    return EditorControlTable::noSection;
}

// The sets are static, so they are built once and reused by every later call.
int expectedType (int control)
{
    static const auto lists = controlsIn ({ { 13, 13 }, { 15, 15 }, { 43, 43 }, { 45, 45 }, { 48, 48 }, { 50, 50 }, { 53, 53 },
                                            { 55, 55 }, { 58, 58 }, { 60, 60 }, { 62, 62 }, { 71, 71 }, { 73, 74 }, { 76, 77 },
                                            { 79, 80 }, { 82, 82 }, { 84, 84 }, { 86, 86 }, { 88, 88 }, { 90, 90 }, { 92, 94 },
                                            { 96, 96 }, { 98, 100 }, { 102, 103 }, { 105, 105 }, { 107, 114 } });
    static const auto checks = controlsIn ({ { 12, 12 }, { 46, 46 }, { 51, 51 }, { 56, 56 }, { 61, 61 }, { 95, 95 }, { 104, 104 },
                                             { 106, 106 } });
    static const auto switches = controlsIn ({ { 4, 4 }, { 10, 10 }, { 24, 24 }, { 70, 70 }, { 115, 116 } });

    // Checked in the order lists, checks, switches, with knob for anything left; 43 is a list, 44
    // falls through to knob.
    if (lists.count (control) > 0)
        return ControlType::list;
    if (checks.count (control) > 0)
        return ControlType::check;
    if (switches.count (control) > 0)
        return ControlType::switchButton;
    return ControlType::knob;
}

// The editor panel's size in design pixels, used only for the controls whose section box lies
// above the panel.
constexpr int designWidth = 1148;
constexpr int designHeight = 684;
// A row's y sits this far below the control's top; row 0's y of 49 puts its bounds' top at 33.
constexpr int captionLineOffset = 16;
} // namespace

TEST (EditorControlTable, EveryControlHasTheRangeAndValueKindOfItsParameter)
{
    const auto& tables = ParameterTables::shared();

    for (int i = 0; i < EditorControlTable::numControls; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = rows()[(std::size_t) i];
        EXPECT_EQ (row.maximum, (int) tables.maxValues[i]);
        EXPECT_EQ (row.formatId, (int) tables.displayKinds[i]);
        // Tempo alone starts at 30; every other control starts at 0. The next check rules out a
        // row whose range has a single value.
        EXPECT_EQ (row.minimum, i == EditorControlTable::tempo ? 30 : 0);
        EXPECT_LT (row.minimum, row.maximum);
    }
}

TEST (EditorControlTable, FormsAreTheListsChecksAndSwitchesOfTheEditorAndKnobsElsewhere)
{
    for (int i = 0; i < EditorControlTable::numControls; ++i)
        EXPECT_EQ (rows()[(std::size_t) i].type, expectedType (i)) << i;
}

TEST (EditorControlTable, EachControlBelongsToTheSectionThatFramesIt)
{
    for (int i = 0; i < EditorControlTable::numControls; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = rows()[(std::size_t) i];
        const auto section = expectedSection (i);
        EXPECT_EQ (row.section, section);

        // For control 0 this gives (20, 33, 65, 64), whose right edge 85 and bottom 97 fit inside
        // section 0's box, which ends at 575 and 165.
        const juce::Rectangle<int> bounds { row.x, row.y - captionLineOffset, row.width, row.height };
        // Three cases: controls in no section must end left of x = 0, split point and key mode
        // only need to fit on the panel because their box has a negative y, and the rest must fit
        // in their own section's box.
        if (section == EditorControlTable::noSection)
            EXPECT_LT (bounds.getRight(), 0) << "the sequence destinations lie left of the panel";
        else if (i == EditorControlTable::splitPoint || i == EditorControlTable::keyMode)
            EXPECT_TRUE (juce::Rectangle<int> (designWidth, designHeight).contains (bounds));
        else
            EXPECT_TRUE (sections[section].box.contains (bounds)) << bounds.toString();
    }
}

TEST (EditorControlTable, CaptionsAndPlacesOfSampleRows)
{
    struct Case
    {
        int i;
        const char* caption;
        int x, y, w, h;
        int listWidth;
    };
    // A list width of 0 appears only on knob and switch rows here. EXPECT_STREQ compares captions
    // character by character, so the trailing space of row 70 is part of what is expected.
    const Case cases[] {
        { 0, "Osc 1 Freq", 20, 49, 65, 64, 0 },
        { 4, "Keyboard", 336, 78, 54, 30, 0 },
        { 12, "Sync 2->1", 130, 30, 110, 20, 0 },
        { 15, "Pitch Bend Range", 1023, 140, 100, 32, 110 },
        { 45, "Destination", 596, 631, 115, 32, 120 },
        { 59, "Amount", 1075, 535, 60, 64, 0 },
        { 70, "Repeat Mode ", 15, 605, 72, 45, 120 },
        { 84, "Mod Wheel Destination", 810, 216, 110, 32, 118 },
        { 95, "", 1020, 404, 107, 16, 118 },
        { 96, "", 1084, 218, 45, 32, 45 },
        { 99, "S/P", 816, 122, 50, 32, 110 },
        { 100, "Stack A/B", 740, 122, 66, 32, 120 },
        { 101, "Tempo", 1040, 34, 65, 64, 0 },
        { 104, "", 890, 141, 28, 16, 120 },
        { 108, "Sequence 2 Dest", -1160, 73, 110, 32, 110 },
        { 114, "Knob 4", 1017, 305, 115, 32, 115 },
        { 115, "Wav1 Reset", 336, 48, 54, 30, 0 },
        { 116, "Wav2 Reset", 336, 112, 54, 30, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.i);
        const auto& row = rows()[(std::size_t) c.i];
        EXPECT_STREQ (row.caption, c.caption);
        EXPECT_EQ (juce::Rectangle<int> (row.x, row.y, row.width, row.height), juce::Rectangle<int> (c.x, c.y, c.w, c.h));
        EXPECT_EQ (row.listWidth, c.listWidth);
    }
}

TEST (EditorControlTable, GroupsNameTheEnvelopeStagesTheSequenceDestinationsAndTheKnobLists)
{
    const char* stages[] { "Attack", "Decay", "Sustain", "Release" };
    // Each envelope's four stage rows follow its attack row in the order Attack, Decay, Sustain,
    // Release.
    for (const auto first : { EditorControlTable::filterEnvelopeAttack, EditorControlTable::ampEnvelopeAttack,
                              EditorControlTable::envelope3Attack })
        for (int k = 0; k < EditorControlTable::controlsPerEnvelope; ++k)
            EXPECT_STREQ (rows()[(std::size_t) (first + k)].caption, stages[k]) << first + k;

    // Destination captions count from 1, so `firstSequenceDestination` reads "Sequence 1 Dest".
    for (int i = EditorControlTable::firstSequenceDestination; i <= EditorControlTable::lastSequenceDestination; ++i)
        EXPECT_EQ (juce::String (rows()[(std::size_t) i].caption),
                   "Sequence " + juce::String (i - EditorControlTable::firstSequenceDestination + 1) + " Dest");

    // Knob assignment captions also count from 1, from "Knob 1" at `firstKnobAssignment`.
    for (int i = EditorControlTable::firstKnobAssignment; i <= EditorControlTable::lastKnobAssignment; ++i)
        EXPECT_EQ (juce::String (rows()[(std::size_t) i].caption), "Knob " + juce::String (i - EditorControlTable::firstKnobAssignment + 1));

    EXPECT_STREQ (rows()[EditorControlTable::splitPoint].caption, "S/P");
    EXPECT_STREQ (rows()[EditorControlTable::keyMode].caption, "Stack A/B");
    EXPECT_STREQ (rows()[EditorControlTable::tempo].caption, "Tempo");
}

TEST (EditorControlTable, ConfiguredControlEditsItsParameterFromValueZeroWithoutText)
{
    for (int i = 0; i < EditorControlTable::numControls; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = rows()[(std::size_t) i];
        QorCont control;
        // A value the table has no part in, so the check below shows that `configure` leaves the
        // section to the caller.
        control.section = 42;
        EditorControlTable::configure (control, i);

        EXPECT_EQ (control.paramIndex, i);
        EXPECT_EQ (control.caption, juce::String (row.caption));
        // The same caption offset as in the section test: `configure` stores the raised bounds,
        // not the row's y.
        EXPECT_EQ (control.designBounds, juce::Rectangle<float> ((float) row.x, (float) (row.y - captionLineOffset),
                                                                 (float) row.width, (float) row.height));
        EXPECT_EQ (control.minimum, row.minimum);
        EXPECT_EQ (control.maximum, row.maximum);
        EXPECT_EQ (control.type, row.type);
        EXPECT_EQ (control.formatId, row.formatId);
        EXPECT_EQ (control.listWidth, row.listWidth);
        EXPECT_EQ (control.section, 42) << "the owner applies the section";
        // After `configure` the control holds value 0 with empty text, even for tempo, whose
        // minimum is 30.
        EXPECT_EQ (control.value, 0);
        EXPECT_TRUE (control.valueText.isEmpty());
    }
}

TEST (EditorControlTable, IndexOutsideTheTableLeavesTheControlAlone)
{
    for (const auto index : { -1, EditorControlTable::numControls })
    {
        // A fresh `QorCont` starts with type and value at -1; an index of -1 or `numControls` must
        // leave both unchanged.
        QorCont control;
        EditorControlTable::configure (control, index);
        EXPECT_EQ (control.type, -1) << index;
        EXPECT_EQ (control.value, -1) << index;
    }
}

TEST (EditorControlTable, TempoCommitsNothingBelowThirty)
{
    QorCont control;
    EditorControlTable::configure (control, EditorControlTable::tempo);
    // 12 is below tempo's minimum, so the committed value is raised to 30.
    control.setValue (12, parameterValueText (control.formatId, 12));
    EXPECT_EQ (control.value, 30);
}

TEST (EditorControlTable, KnobAssignmentListsOfferAllTwoHundredAndOneValues)
{
    for (int i = EditorControlTable::firstKnobAssignment; i <= EditorControlTable::lastKnobAssignment; ++i)
    {
        SCOPED_TRACE (i);
        QorCont control;
        EditorControlTable::configure (control, i);

        ScriptedPrompts prompts;
        // While the override is in scope, `showValueMenu` offers its menu to the scripted prompts,
        // which record the menu and answer with the queued choice.
        Prompts::ScopedOverride scope (prompts);
        prompts.menuChoices = { 201 };
        // The scripted choice 201 comes back as value 200, the last of the 201 values.
        EXPECT_EQ (prompts.menuAnswer ([&] (auto done) { control.showValueMenu (done); }), 200);

        ASSERT_EQ (prompts.offeredMenus.size(), 1u);
        const auto& items = prompts.offeredMenus[0].items;
        // 201 items cover values 0 to 200; item 117 is checked by its exact text, leading spaces
        // included.
        ASSERT_EQ (items.size(), 201u);
        EXPECT_EQ (items.front().text, "OSC1 FREQ");
        EXPECT_EQ (items[117].text, "  Reserved");
    }
}

/*
 * Checks the functions that turn values into shown text: a display kind with a value, a note
 * number, a parameter position, a modulation destination or a category index, including what each
 * gives outside its list. Most tests run a table of cases through one loop, so each failure names
 * its input. The last test walks every parameter position in ParameterTables::shared(). For each
 * one it looks up the expected texts for its kind and largest value, so a new kind or range in the
 * tables fails until a row is added here.
 */
#include "model/ParameterTables.h"
#include "model/ParameterVocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
// The int and uint32 extremes test offset arithmetic and index checks at their limits.
constexpr int intMin = std::numeric_limits<int>::min();
constexpr int intMax = std::numeric_limits<int>::max();
constexpr juce::uint32 uint32Max = std::numeric_limits<juce::uint32>::max();

// One expected text from parameterValueText for a display kind and a raw value.
struct ValueCase
{
    int kind, value;
    const char* text;
};

// Each mismatch reports its kind and value, and the loop carries on through the remaining cases.
void expectValueTexts (std::initializer_list<ValueCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (parameterValueText (c.kind, c.value), juce::String (c.text))
            << "kind " << c.kind << ", value " << c.value;
}

struct NameCase
{
    juce::uint32 index;
    const char* text;
};
} // namespace

// Kind 2 shows the value minus 4 after four named values, so 13 gives "PW 09". Kind 37 names only
// 151 to 166 and prints other values as numbers. Kinds 40108 and 40110 each extend kind 40's list
// by one entry at 48. Kinds 111 and 777 show note names, and 333 shows ON for any nonzero value.
// Unknown kinds print the plain number. Texts such as "Low Note " are compared with their trailing
// space.
TEST (ParameterVocabulary, ValueTextsOfEveryKind)
{
    expectValueTexts ({
        { 2, 0, "OFF" }, { 2, 3, "SAW/TRI" }, { 2, 4, "PW 00" }, { 2, 13, "PW 09" }, { 2, 14, "PW 10" }, { 2, 103, "PW 99" },
        { 11, 0, "Fixed Rate" }, { 11, 3, "Fixed Tm Auto" }, { 11, 4, "*/*" },
        { 37, 150, "150" }, { 37, 151, "32 st" }, { 37, 158, "1.5 st" }, { 37, 166, "1/16 st" }, { 37, 167, "167" },
        { 38, 0, "Triangle" }, { 38, 3, "Pulse (square)" }, { 38, 4, "Random" }, { 38, 5, "*/*" },
        { 40, 0, "Off" }, { 40, 22, "LFO 4 Amt" }, { 40, 47, "Feedback Gain" }, { 40, 48, "" },
        { 40108, 48, "Seq 1 Stew" }, { 40108, 47, "Feedback Gain" }, { 40108, 49, "" },
        { 40110, 48, "Seq 3 Stew" }, { 40110, 0, "Off" }, { 40110, 49, "" },
        { 65, 0, "Off" }, { 65, 4, "Sequence Track 4" }, { 65, 8, "LFO 4" }, { 65, 22, "Peak Hold" }, { 65, 23, "*/*" },
        { 92, 0, "Half Note" }, { 92, 3, "8th N 1/2S" }, { 92, 12, "64th N T" }, { 92, 13, "*/*" },
        { 93, 12, "Semitones 12" }, { 93, 0, "Semitones 0" },
        { 94, 0, "Normal" }, { 94, 5, "Feedback Vol" }, { 94, 6, "*/*" },
        { 95, 0, "1 Voice" }, { 95, 4, "All Detune 3" }, { 95, 5, "*/*" },
        { 96, 0, "Low Note " }, { 96, 1, "Low Note RT" }, { 96, 2, "High Note " }, { 96, 5, "Last Note Hit RT" }, { 96, 6, "*/*" },
        { 97, 0, "Up" }, { 97, 7, "2 Oct Up/Down" }, { 97, 14, "3 Oct Random" }, { 97, 15, "*/*" },
        { 105, 5, "Sub OSC 1" }, { 105, 199, "Name Character 16" }, { 105, 200, "" },
        { 111, 60, "C5" }, { 777, 0, "C0" }, { 777, 120, "C10" },
        { 113, 0, "Normal" }, { 113, 1, "Toggle" }, { 113, 2, "*/*" },
        { 119, 0, "Normal" }, { 119, 2, "Split" }, { 119, 3, "*/*" },
        { 222, -5, "-5" }, { 222, 127, "127" },
        { 333, 0, "OFF" }, { 333, 1, "ON" }, { 333, 2, "ON" },
        { 444, 30, "30 bpm" },
        { 555, 0, "-127" }, { 555, 127, "0" }, { 555, 254, "127" },
        { 888, 0, "-50" }, { 888, 50, "0" }, { 888, 100, "50" },
        { 0, 64, "64" }, { 567, 64, "64" }, { 1, 64, "64" }, { 12345, -7, "-7" },
    });
}

TEST (ParameterVocabulary, ValuesBelowZeroFallOutsideEveryList)
{
    expectValueTexts ({
        { 11, -1, "*/*" }, { 38, -1, "*/*" }, { 65, -1, "*/*" }, { 92, -1, "*/*" }, { 94, -1, "*/*" },
        { 95, -1, "*/*" }, { 96, -1, "*/*" }, { 97, -1, "*/*" }, { 113, -1, "*/*" }, { 119, -1, "*/*" },
        { 111, -1, "*/*" }, { 777, intMin, "*/*" },
        { 40, -1, "" }, { 40108, -1, "" }, { 40110, intMin, "" }, { 105, -1, "" },
        { 37, -1, "-1" },
    });
}

// Kinds 555, 888 and 2 subtract 127, 50 and 4. At the int limits the expected texts, such as
// intMin - 127 = -2147483775, need the offset applied without int overflow.
TEST (ParameterVocabulary, OffsetValuesDoNotOverflow)
{
    expectValueTexts ({
        { 555, intMin, "-2147483775" }, { 888, intMin, "-2147483698" }, { 2, intMax, "PW 2147483643" },
    });
}

TEST (ParameterVocabulary, NoteNames)
{
    struct Case { int note; const char* text; };
    for (auto c : { Case { 0, "C0" }, Case { 11, "B0" }, Case { 60, "C5" }, Case { 61, "C#5" }, Case { 120, "C10" },
                    Case { 127, "G10" }, Case { -1, "*/*" }, Case { -12, "*/*" }, Case { intMin, "*/*" } })
        EXPECT_EQ (noteName (c.note), juce::String (c.text)) << "note " << c.note;
}

// Positions 0 to 199 have long names: 111 to 119 are reserved and 120 onward are sequencer steps
// and name characters. 200 and the uint32 maximum give empty text. Double spaces inside names are
// part of the expected text.
TEST (ParameterVocabulary, LongParameterNames)
{
    for (auto c : { NameCase { 0, "OSC1 FREQ" }, NameCase { 45, "LFO 1 Mod  Destin" }, NameCase { 84, "Mod Wheel  Dest" },
                    NameCase { 110, "Sequence 4 Dest" }, NameCase { 111, "  Reserved" }, NameCase { 119, "  Reserved" },
                    NameCase { 120, "Seq 1 Step 1" }, NameCase { 135, "Seq 1 Step 16" }, NameCase { 136, "Seq 2 Step 1" },
                    NameCase { 183, "Seq 4 Step 16" }, NameCase { 184, "Name Character 1" },
                    NameCase { 199, "Name Character 16" }, NameCase { 200, "" }, NameCase { uint32Max, "" } })
        EXPECT_EQ (parameterName (c.index), juce::String (c.text)) << "position " << c.index;
}

// Unlike the long names, short names are empty for the reserved positions and the name characters.
// Past 199 they are empty as well.
TEST (ParameterVocabulary, ShortParameterNames)
{
    for (auto c : { NameCase { 0, "OSC1 Freq" }, NameCase { 1, "OSC1 Fine Tune" }, NameCase { 45, "LFO 1 Mod Dst" },
                    NameCase { 50, "LFO 2 Mod Dest" }, NameCase { 68, "Env 3 Sust" }, NameCase { 70, "Repeat Mode" },
                    NameCase { 110, "Sequen 4 Dest" }, NameCase { 111, "" }, NameCase { 119, "" },
                    NameCase { 120, "Seq 1 Stp 1" }, NameCase { 183, "Seq 4 Stp 16" }, NameCase { 184, "" },
                    NameCase { 199, "" }, NameCase { 200, "" }, NameCase { uint32Max, "" } })
        EXPECT_EQ (shortParameterName (c.index), juce::String (c.text)) << "position " << c.index;
}

// Destinations 0 to 47 are named and 48 upward give empty text, matching kind 40 in the value
// tests.
TEST (ParameterVocabulary, ModulationDestinationNames)
{
    for (auto c : { NameCase { 0, "Off" }, NameCase { 6, "Osc 1 Pulse Width" }, NameCase { 21, "LFO 3 Amt" },
                    NameCase { 22, "LFO 4 Amt" }, NameCase { 23, "LFO All Amt" }, NameCase { 47, "Feedback Gain" },
                    NameCase { 48, "" }, NameCase { uint32Max, "" } })
        EXPECT_EQ (modDestinationName (c.index), juce::String (c.text)) << "destination " << c.index;
}

// The menu list must equal the first 24 of the 26 category names, compared entry by entry as C
// strings.
TEST (ParameterVocabulary, CategoryNamesAndTheirFallbackBeyondTheTable)
{
    ASSERT_EQ (kCategoryNames.size(), 26u);
    ASSERT_EQ (kCategoryMenuNames.size(), 24u);
    for (std::size_t i = 0; i < kCategoryMenuNames.size(); ++i)
        EXPECT_STREQ (kCategoryMenuNames[i], kCategoryNames[i]);

    // categoryName returns the given fallback for any index outside 0 to 25, negative or too
    // large, so an empty fallback gives empty text.
    EXPECT_EQ (categoryName (0, kTextOutsideList), "- Not Assigned -");
    EXPECT_EQ (categoryName (25, kTextOutsideList), "Arpeggiator");
    EXPECT_EQ (categoryName (26, kTextOutsideList), "*/*");
    EXPECT_EQ (categoryName (255, {}), "");
    EXPECT_EQ (categoryName (-1, kTextOutsideList), "*/*");

    // categoryMenuName takes no fallback and gives empty text outside 0 to 23.
    EXPECT_EQ (categoryMenuName (23), "Sound FX");
    EXPECT_EQ (categoryMenuName (24), "");
    EXPECT_EQ (categoryMenuName (-1), "");
}

// Every parameter position shows the expected text at its smallest, middle and largest value.
// Positions that share a display kind and a largest value show the same texts.
TEST (ParameterVocabulary, EveryPositionShowsItsRangeEnds)
{
    // Expected texts for one pair of display kind and largest value; each position is matched to a
    // row by that pair.
    struct RangeTexts
    {
        int kind, maximum;
        const char* atZero;
        const char* atMiddle; // maximum / 2
        const char* atMaximum;
    };

    // Kinds whose largest value varies by position get one row per largest value, as 222 does with
    // 5, 127 and 164. The middle uses integer division: kind 2 with 103 shows value 51, and 51
    // minus 4 gives "PW 47".
    const RangeTexts expected[] {
        { 0, 127, "0", "63", "127" },
        { 2, 103, "OFF", "PW 47", "PW 99" },
        { 11, 3, "Fixed Rate", "Fixed Rt Auto", "Fixed Tm Auto" },
        { 37, 166, "0", "83", "1/16 st" },
        { 38, 4, "Triangle", "Sawtooth", "Random" },
        { 40, 47, "Off", "LFO All Amt", "Feedback Gain" },
        { 40108, 48, "Off", "Env 1 Amt", "Seq 1 Stew" },
        { 40110, 48, "Off", "Env 1 Amt", "Seq 3 Stew" },
        { 65, 22, "Off", "Envelope 3", "Peak Hold" },
        { 92, 12, "Half Note", "16th N", "64th N T" },
        { 93, 12, "Semitones 0", "Semitones 6", "Semitones 12" },
        { 94, 5, "Normal", "No Gate", "Feedback Vol" },
        { 95, 4, "1 Voice", "All Detune 1", "All Detune 3" },
        { 96, 5, "Low Note ", "High Note ", "Last Note Hit RT" },
        { 97, 14, "Up", "2 Oct Up/Down", "3 Oct Random" },
        { 105, 200, "OSC1 FREQ", "KeyMode Mode", "" }, // 200 assigns no parameter
        { 111, 127, "C0", "D#5", "G10" },
        { 113, 1, "Normal", "Normal", "Toggle" },
        { 119, 2, "Normal", "Stack", "Split" },
        { 222, 5, "0", "2", "5" },
        { 222, 127, "0", "63", "127" },
        { 222, 164, "0", "82", "164" },
        { 333, 1, "OFF", "OFF", "ON" },
        { 444, 250, "0 bpm", "125 bpm", "250 bpm" },
        { 555, 254, "-127", "0", "127" },
        { 567, 126, "0", "63", "126" },
        { 567, 127, "0", "63", "127" },
        { 777, 120, "C0", "C5", "C10" },
        { 888, 100, "-50", "0", "50" },
    };

    const auto& tables = ParameterTables::shared();
    // Both tables need one entry per position, or indexing them below would run past their end.
    ASSERT_EQ (tables.displayKinds.size(), kervex::model::numParameters);
    ASSERT_EQ (tables.maxValues.size(), kervex::model::numParameters);

    for (int position = 0; position < kervex::model::numParameters; ++position)
    {
        const int kind = tables.displayKinds[position];
        const int maximum = tables.maxValues[position];
        SCOPED_TRACE ("position " + std::to_string (position) + ", kind " + std::to_string (kind)
                      + ", maximum " + std::to_string (maximum));

        // The first position whose pair has no row ends the whole test through the failed
        // assertion.
        const auto* row = std::find_if (std::begin (expected), std::end (expected),
                                        [&] (const RangeTexts& r) { return r.kind == kind && r.maximum == maximum; });
        ASSERT_NE (row, std::end (expected)) << "no expected texts for this kind and range";

        EXPECT_EQ (parameterValueText (kind, 0), juce::String (row->atZero));
        EXPECT_EQ (parameterValueText (kind, maximum / 2), juce::String (row->atMiddle));
        EXPECT_EQ (parameterValueText (kind, maximum), juce::String (row->atMaximum));
    }
}

/*
 * Exercises a grid that lists program or combo slots from a link state, either all 128 slots of
 * one bank or, in category mode, every slot whose category byte matches, bank by bank. GridFixture
 * builds a link holding the factory banks and a 246 x 360 grid with 20-pixel rows. Its recorder
 * turns each message the grid sends into a Choice, and deliver() hands those Choices back. Tests
 * shape the listing by writing category bytes straight into bank data through the helpers, then
 * refill with showPrograms or showCombos. They drive the grid with pressAt, dragTo and wheelMoved,
 * and they check drawing by comparing regions of snapshot pictures.
 */
#include "engine/LinkTestSupport.h"
#include "model/FactorySoundsTestSupport.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "support/TestPictures.h"
#include "widgets/QorGrid.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace
{
namespace model = kervex::model;

// One message from the grid as the recorder reads it: the event code, plus the selected row, slot
// and bank at that point.
struct Choice
{
    int code;
    int row;
    int slot;
    int bank;

    // Field-by-field equality lets EXPECT_EQ compare whole vectors of recorded choices.
    bool operator== (const Choice& o) const { return code == o.code && row == o.row && slot == o.slot && bank == o.bank; }
};

// gtest prints a mismatched choice through this rather than as raw bytes.
std::ostream& operator<< (std::ostream& os, const Choice& c)
{
    return os << "{code " << c.code << ", row " << c.row << ", slot " << c.slot << ", bank " << c.bank << "}";
}

using Choices = std::vector<Choice>;
using Row = std::pair<int, int>;   // slot, bank

// Writes one category byte at the slot's record in a program bank, e.g. slot 2 lands at 2 ×
// programRecordSize + categoryOffset. Category mode reads these bytes, so tests shape its listing
// here.
void setProgramCategory (MidiCntrState& link, int bank, int slot, int category)
{
    link.programBanks[bank]->data.set (slot * model::programRecordSize + model::categoryOffset, (juce::uint8) category);
}

// Same as for programs, but in the single combo bank and with the combo record size.
void setComboCategory (MidiCntrState& link, int slot, int category)
{
    link.comboBank->data.set (slot * model::comboRecordSize + model::categoryOffset, (juce::uint8) category);
}

// Zeroes every program and combo category, so only the bytes a test sets afterwards move slots out
// of category 0.
void clearAllCategories (MidiCntrState& link)
{
    for (int b = 0; b < model::numProgramBanks; ++b)
        for (int k = 0; k < model::slotsPerBank; ++k)
            setProgramCategory (link, b, k, 0);
    for (int k = 0; k < model::slotsPerBank; ++k)
        setComboCategory (link, k, 0);
}

// Pairs rowSlots[i] with rowBanks[i] for the first rowCount rows, so a whole listing compares as
// (slot, bank) pairs in one expectation.
std::vector<Row> rowsOf (const QorGrid& grid)
{
    std::vector<Row> rows;
    for (int i = 0; i < grid.rowCount; ++i)
        rows.emplace_back (grid.rowSlots[i], grid.rowBanks[i]);
    return rows;
}

/** A set-up link with the factory banks and a program grid of 246 x 360 with rows of 20 pixels:
    18 rows fit. */
struct GridFixture
{
    // Members are initialised in declaration order, so the link exists before this initialiser
    // dereferences it, and the grid exists before the recorder attaches to it. Reordering the
    // members would read the link before it is built. Rows of 20 pixels in a height of 360 give
    // the 18 visible rows of pageRows.
    explicit GridFixture (bool combos = false) : grid (*link, combos)
    {
        grid.setColumnWidths ({ 50, 140, 100 });
        grid.rowHeight = 20;
        grid.fontHeight = 13;
        grid.setSize (246, 360);
    }

    // Returns the choices recorded since the last call; several tests call it only to discard a
    // press's message before checking what follows.
    Choices deliver() { return recorder.deliver(); }

    TestPlatform platform;
    std::unique_ptr<MidiCntrState> link = linktest::makeLink (platform);
    QorGrid grid;
    // Builds each recorded Choice from the grid's event code and its selected row, slot and bank.
    ChangeRecorder<Choice> recorder { grid, [this] { return Choice { grid.eventCode, grid.selectedRow, grid.selectedSlot, grid.selectedBank }; } };
};

constexpr int rowChosen = WidgetEventCode::gridRowChosen;
constexpr int categoryContext = WidgetEventCode::gridCategoryContext;
constexpr int elsewhereContext = WidgetEventCode::gridContext;
// 360 pixels of height divided by rows of 20 pixels.
constexpr int pageRows = 18;

using testpictures::regionsDiffer;
using testpictures::snapshot;
} // namespace

// The 246 x 360 background and the 14 x 31 thumb picture are expected before any setSize; the
// thumb height of 31 matches the thumb picture.
TEST (QorGrid, StartsEmptyWithTheDefaultSizes)
{
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    QorGrid grid (*link, false);

    EXPECT_EQ (grid.rowCount, 0);
    EXPECT_EQ (grid.selectedRow, -1);
    EXPECT_EQ (grid.scrollBarWidth, 18);
    EXPECT_EQ (grid.thumbHeight, 31);
    EXPECT_GT (grid.rowHeight, 0) << "the row height has a default before the owner sets one";
    EXPECT_GT (grid.fontHeight, 0);
    EXPECT_TRUE (grid.backgroundImage.isValid());
    EXPECT_EQ (grid.backgroundImage.getBounds(), juce::Rectangle<int> (0, 0, 246, 360));
    EXPECT_EQ (grid.thumbImage.getBounds(), juce::Rectangle<int> (0, 0, 14, 31));
}

TEST (QorGrid, BankModeListsTheSlotsOfOneBankInOrder)
{
    GridFixture f;
    // Bank mode shows slot k of the bank as row k. slotText names bank 2 by its letter C and
    // counts slots from 1, so slot 0 reads C:001.
    f.grid.showPrograms (GridLayout::bankMode, 2);

    ASSERT_EQ (f.grid.rowCount, 128);
    EXPECT_EQ (f.grid.programMode, 0);
    EXPECT_EQ (f.grid.programValue, 2);
    for (int k = 0; k < 128; ++k)
        ASSERT_EQ (Row (f.grid.rowSlots[k], f.grid.rowBanks[k]), Row (k, 2)) << "row " << k;
    EXPECT_EQ (f.grid.slotText (0), "C:001");
    EXPECT_EQ (f.grid.slotText (127), "C:128");

    f.grid.showCombos (GridLayout::bankMode, 0);
    ASSERT_EQ (f.grid.rowCount, 128);
    EXPECT_EQ (f.grid.numberText (0), "001");
    EXPECT_EQ (f.grid.numberText (127), "128");
}

TEST (QorGrid, ABankOutsideTheFourShowsNoRows)
{
    GridFixture f;

    // -1 and 4 lie just outside banks 0 to 3. Each round first refills with bank 1, so the
    // out-of-range bank has 128 rows to clear rather than starting from an empty grid.
    for (auto bank : { -1, 4, 5, 127, -1000 })
    {
        f.grid.showPrograms (GridLayout::bankMode, 1);
        ASSERT_EQ (f.grid.rowCount, 128);

        f.grid.showPrograms (GridLayout::bankMode, bank);
        EXPECT_EQ (f.grid.rowCount, 0) << "bank " << bank;
        EXPECT_EQ (f.grid.rowSlots.size(), 0);
        EXPECT_EQ (f.grid.programValue, bank) << "kept for the owner's refill";

        // Drawing and pressing the empty grid reads no bank.
        f.grid.pressAt (30, 30, false);
        // In a filled grid, y 30 would be row 1; here nothing is selected and nothing is sent.
        EXPECT_EQ (f.grid.selectedRow, -1);
        EXPECT_TRUE (f.deliver().empty());
        EXPECT_TRUE (snapshot (f.grid).isValid());
    }
}

TEST (QorGrid, OtherModesShowNoRows)
{
    GridFixture f;
    for (auto mode : { -1, 2, 91 })
    {
        // Only bankMode and categoryMode fill rows; these other mode numbers leave both programs
        // and combos empty.
        f.grid.showPrograms (mode, 0);
        EXPECT_EQ (f.grid.rowCount, 0) << "mode " << mode;
        f.grid.showCombos (mode, 0);
        EXPECT_EQ (f.grid.rowCount, 0) << "mode " << mode;
    }
}

TEST (QorGrid, CategoryModeWithEveryCategoryZero)
{
    GridFixture f;
    clearAllCategories (*f.link);

    f.grid.showPrograms (GridLayout::categoryMode, 3);
    EXPECT_EQ (f.grid.rowCount, 0);

    // With every category at zero, category 0 lists all 512 program slots in bank order: row i is
    // slot i % 128 of bank i / 128, e.g. row 200 is slot 72 of bank 1.
    f.grid.showPrograms (GridLayout::categoryMode, 0);
    ASSERT_EQ (f.grid.rowCount, 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (Row (f.grid.rowSlots[i], f.grid.rowBanks[i]), Row (i % 128, i / 128)) << "row " << i;
    EXPECT_EQ (f.grid.slotText (0), "A:001");
    EXPECT_EQ (f.grid.slotText (511), "D:128");

    // Combo listings come from one bank of 128 slots.
    f.grid.showCombos (GridLayout::categoryMode, 0);
    EXPECT_EQ (f.grid.rowCount, 128);
    f.grid.showCombos (GridLayout::categoryMode, 3);
    EXPECT_EQ (f.grid.rowCount, 0);
}

TEST (QorGrid, CategoryModeListsOnlyTheMatchingSlotsBankByBank)
{
    GridFixture f;
    clearAllCategories (*f.link);
    setProgramCategory (*f.link, 3, 0, 24);
    setProgramCategory (*f.link, 1, 127, 24);
    setProgramCategory (*f.link, 1, 5, 24);
    setProgramCategory (*f.link, 0, 64, 24);
    setProgramCategory (*f.link, 2, 64, 23);
    setComboCategory (*f.link, 100, 24);
    setComboCategory (*f.link, 7, 24);

    // The bytes were set out of order, yet the listing runs bank by bank and then slot by slot.
    // Bank 2's slot 64 carries 23 and is left out. Row 3 is slot 0 of bank 3, which reads D:001.
    f.grid.showPrograms (GridLayout::categoryMode, 24);
    EXPECT_EQ (rowsOf (f.grid), (std::vector<Row> { { 64, 0 }, { 5, 1 }, { 127, 1 }, { 0, 3 } }));
    EXPECT_EQ (f.grid.slotText (3), "D:001");

    f.grid.showPrograms (GridLayout::categoryMode, 0);
    // Five program slots carry non-zero categories, so category 0 keeps 512 − 5 = 507.
    EXPECT_EQ (f.grid.rowCount, 512 - 5);

    // Combos list within bank 0 only; row 1 is slot 100, numbered 101.
    f.grid.showCombos (GridLayout::categoryMode, 24);
    EXPECT_EQ (rowsOf (f.grid), (std::vector<Row> { { 7, 0 }, { 100, 0 } }));
    EXPECT_EQ (f.grid.numberText (1), "101");
}

TEST (QorGrid, SlotsPastAShortBankCountAsCategoryZero)
{
    GridFixture f;
    clearAllCategories (*f.link);
    setProgramCategory (*f.link, 1, 2, 5);
    // Bank B holds three programs only.
    f.link->programBanks[1]->data.resize (3 * model::programRecordSize);

    // Slot 2 of bank B was set before the shrink and still lies inside the three records kept.
    f.grid.showPrograms (GridLayout::categoryMode, 5);
    EXPECT_EQ (rowsOf (f.grid), (std::vector<Row> { { 2, 1 } }));

    // Slots 3 to 127 of bank B have no bytes, so they count as category 0. Only the one slot in
    // category 5 is missing: 512 − 1 = 511.
    f.grid.showPrograms (GridLayout::categoryMode, 0);
    EXPECT_EQ (f.grid.rowCount, 511);

    // Bank mode over the short bank still yields a valid picture.
    f.grid.showPrograms (GridLayout::bankMode, 1);
    EXPECT_TRUE (snapshot (f.grid).isValid());
}

TEST (QorGrid, NumberAndSlotTexts)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 3);

    // numberText is the slot plus one, padded to three digits: row 8 holds slot 8 and shows 009.
    const std::pair<int, const char*> numbers[] { { 0, "001" }, { 8, "009" }, { 9, "010" }, { 99, "100" }, { 127, "128" } };
    for (const auto& [row, text] : numbers)
        EXPECT_EQ (f.grid.numberText (row), text) << "row " << row;

    // Row 41 of bank 3 is slot 41, shown as D:042.
    EXPECT_EQ (f.grid.slotText (41), "D:042");
    // Rows past the arrays read as slot 0 of bank A.
    EXPECT_EQ (f.grid.slotText (128), "A:001");
    EXPECT_EQ (f.grid.numberText (128), "001");
    EXPECT_EQ (f.grid.slotText (-1), "A:001");
}

// With 20-pixel rows, y 45 falls in row 2, which in bank 1 is slot 2. Every press here therefore
// records { code, 2, 2, 1 }. With columnCount 2, only the 50- and 140-pixel columns count,
// spanning x 0 to 190.
TEST (QorGrid, ClicksAndContextClicksReportTheirCodes)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 1);
    f.grid.columnCount = 2;

    struct Case
    {
        int x;
        bool context;
        int code;
        int hitColumn;
    };
    // Plain presses report rowChosen in every case. Context presses report categoryContext where x
    // lies in no counted column: 200 is past 190, and 50 sits on the edge between the first two
    // columns. They report elsewhereContext inside column 0 or 1.
    const Case cases[] {
        { 100, true, elsewhereContext, 1 },
        { 200, true, categoryContext, 0 },   // past the two counted columns
        { 200, false, rowChosen, 0 },
        { 20, false, rowChosen, 0 },
        { 20, true, elsewhereContext, 0 },
        { 50, true, categoryContext, 0 },    // on a column edge: no column holds it
    };

    for (const auto& c : cases)
    {
        f.grid.pressAt (c.x, 45, c.context);
        EXPECT_EQ (f.deliver(), (Choices { { c.code, 2, 2, 1 } })) << "x " << c.x << (c.context ? " context" : "");
        EXPECT_EQ (f.grid.hitColumn, c.hitColumn) << "x " << c.x;
        EXPECT_TRUE (f.grid.listPressed);
    }

    // With the third column counted, x 200 falls in column 2 (190 to 290) and still reports
    // categoryContext, while x 60 in column 1 reports elsewhereContext.
    f.grid.columnCount = 3;
    f.grid.pressAt (200, 45, true);
    EXPECT_EQ (f.deliver(), (Choices { { categoryContext, 2, 2, 1 } }));
    EXPECT_EQ (f.grid.hitColumn, 2);
    f.grid.pressAt (60, 45, true);
    EXPECT_EQ (f.deliver(), (Choices { { elsewhereContext, 2, 2, 1 } }));
}

TEST (QorGrid, APressChoosesTheRowUnderItCountedFromTheFirstShownRow)
{
    GridFixture f;
    clearAllCategories (*f.link);
    setProgramCategory (*f.link, 0, 9, 4);
    setProgramCategory (*f.link, 2, 17, 4);
    setProgramCategory (*f.link, 3, 3, 4);
    // Category 4 lists three rows: slot 9 of bank 0, slot 17 of bank 2 and slot 3 of bank 3.
    f.grid.showPrograms (GridLayout::categoryMode, 4);

    // y 25 is row 1, which is slot 17 of bank 2.
    f.grid.pressAt (30, 25, false);
    EXPECT_EQ (f.deliver(), (Choices { { rowChosen, 1, 17, 2 } }));

    // Below the last row: the last row.
    f.grid.pressAt (30, 300, false);
    // y 300 would be row 15, past the three rows, so the press settles on the last row.
    EXPECT_EQ (f.deliver(), (Choices { { rowChosen, 2, 3, 3 } }));

    // Two downward wheel steps leave firstRow at 2. y 65 is shown row 3, so it picks row 2 + 3 =
    // 5, slot 5 of bank 0.
    f.grid.showPrograms (GridLayout::bankMode, 0);
    f.grid.wheelMoved (10, -1.0f);
    f.grid.wheelMoved (10, -1.0f);
    ASSERT_EQ (f.grid.firstRow, 2);
    f.grid.pressAt (30, 65, false);
    EXPECT_EQ (f.deliver(), (Choices { { rowChosen, 5, 5, 0 } }));
}

TEST (QorGrid, APressOnAnEmptyGridSendsOnlyAContextClick)
{
    GridFixture f;
    // The factory banks file nothing under category 25, so the grid is empty.
    f.grid.showPrograms (GridLayout::categoryMode, 25);
    ASSERT_EQ (f.grid.rowCount, 0);

    f.grid.pressAt (30, 10, false);
    EXPECT_TRUE (f.deliver().empty());
    EXPECT_EQ (f.grid.selectedRow, -1);

    // The context click still goes out, with row -1 and slot and bank 0.
    f.grid.pressAt (30, 10, true);
    EXPECT_EQ (f.deliver(), (Choices { { elsewhereContext, -1, 0, 0 } }));
}

TEST (QorGrid, PressesOutsideTheListSendNothing)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 0);
    // The list ends where the 18-pixel scroll bar begins, at x 228.
    const auto listWidth = 246 - 18;

    struct Case
    {
        int x;
        bool thumb;
    };
    // x 0 and x 228 count as outside the list, and x −3 hits nothing; only x from 229 grabs the
    // thumb. None of these context presses sends a message.
    for (const auto& c : { Case { 0, false }, Case { -3, false }, Case { listWidth, false }, Case { listWidth + 1, true }, Case { 245, true } })
    {
        f.grid.pressAt (c.x, 40, true);
        EXPECT_TRUE (f.deliver().empty()) << "x " << c.x;
        EXPECT_FALSE (f.grid.listPressed) << "x " << c.x;
        EXPECT_EQ (f.grid.thumbDragging, c.thumb) << "x " << c.x;
        EXPECT_EQ (f.grid.selectedRow, -1);
    }
}

TEST (QorGrid, TheWheelScrollsOneRowAStepWithinTheHiddenRows)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 0);
    // 128 rows with 18 shown leave 110 hidden, which is the largest firstRow.
    const auto hidden = 128 - pageRows;
    ASSERT_EQ (f.grid.hiddenRows(), hidden);

    // A positive delta scrolls up and a negative one down, one row per event, held within 0 to
    // hidden.
    f.grid.wheelMoved (10, 1.0f);
    EXPECT_EQ (f.grid.firstRow, 0) << "up at the top";

    for (int i = 0; i < hidden; ++i)
        f.grid.wheelMoved (10, -1.0f);
    EXPECT_EQ (f.grid.firstRow, hidden);

    f.grid.wheelMoved (10, -1.0f);
    EXPECT_EQ (f.grid.firstRow, hidden) << "down at the last page";

    f.grid.wheelMoved (10, 1.0f);
    EXPECT_EQ (f.grid.firstRow, hidden - 1);
    f.grid.wheelMoved (-1, 1.0f);
    EXPECT_EQ (f.grid.firstRow, hidden - 1) << "a wheel event above the grid is ignored";
    f.grid.wheelMoved (10, 0.0f);
    EXPECT_EQ (f.grid.firstRow, hidden - 1);

    // A refill starts at the top, and the next step is taken from there, even when the old list
    // stood where that step leads.
    f.grid.showPrograms (GridLayout::bankMode, 1);
    f.grid.wheelMoved (10, -1.0f);
    ASSERT_EQ (f.grid.firstRow, 1);
    // Refilling resets firstRow to 0, so the next step lands on row 1 rather than row 2.
    f.grid.showPrograms (GridLayout::bankMode, 2);
    EXPECT_EQ (f.grid.firstRow, 0);
    f.grid.wheelMoved (10, -1.0f);
    EXPECT_EQ (f.grid.firstRow, 1);
}

TEST (QorGrid, WithFewerRowsThanFitNothingScrolls)
{
    GridFixture f;
    clearAllCategories (*f.link);
    for (int k = 0; k < 5; ++k)
        setProgramCategory (*f.link, 1, k * 3, 9);
    // Five rows of category 9 fit well inside the 18 visible rows.
    f.grid.showPrograms (GridLayout::categoryMode, 9);
    ASSERT_EQ (f.grid.rowCount, 5);

    f.grid.wheelMoved (10, -1.0f);
    f.grid.wheelMoved (10, -1.0f);
    EXPECT_EQ (f.grid.firstRow, 0);

    // x 240 is on the scroll bar; the drags to y 400 and 500 go far below the grid. None of them
    // scrolls.
    f.grid.pressAt (240, 10, false);
    f.grid.dragTo (400);
    EXPECT_EQ (f.grid.firstRow, 0);

    f.grid.pressAt (30, 10, false);
    f.grid.dragTo (500);
    f.grid.dragTo (500);
    EXPECT_EQ (f.grid.firstRow, 0);
}

TEST (QorGrid, TheThumbDragScrollsFromTopToLastPage)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 0);
    const auto hidden = 128 - pageRows;
    // Thumb travel is 18 rows of 20 pixels, 360, less the 31-pixel thumb: 329 pixels.
    const auto travel = 20 * pageRows - 31;

    f.grid.pressAt (240, 50, false);
    ASSERT_TRUE (f.grid.thumbDragging);
    EXPECT_TRUE (f.deliver().empty());

    f.grid.dragTo (1000);
    EXPECT_EQ (f.grid.firstRow, hidden);
    // thumbScale is rows per pixel of travel: 110 / 329 ≈ 0.334.
    EXPECT_FLOAT_EQ (f.grid.thumbScale, (float) hidden / (float) travel);

    // Halfway, 164 pixels of travel times 110 / 329 gives 54.8, which truncates to firstRow 54.
    f.grid.dragTo (31 + travel / 2);
    EXPECT_EQ (f.grid.firstRow, (int) ((float) (travel / 2) * f.grid.thumbScale));

    f.grid.dragTo (-50);
    EXPECT_EQ (f.grid.firstRow, 0);
}

TEST (QorGrid, ADragFromTheListScrollsOneRowPerEventOutsideTheGrid)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 0);
    const auto hidden = 128 - pageRows;

    // The press at y 30 selects row 1; its message is discarded.
    f.grid.pressAt (30, 30, false);
    f.deliver();
    f.grid.dragTo (200);
    EXPECT_EQ (f.grid.firstRow, 0) << "inside the grid";

    for (int i = 0; i < 3; ++i)
        f.grid.dragTo (361);
    EXPECT_EQ (f.grid.firstRow, 3);
    EXPECT_EQ (f.grid.selectedRow, 1) << "the selection does not follow";

    f.grid.dragTo (-1);
    EXPECT_EQ (f.grid.firstRow, 2);

    // Repeated drags stop at 110 and at 0 and never send a message.
    for (int i = 0; i < 200; ++i)
        f.grid.dragTo (400);
    EXPECT_EQ (f.grid.firstRow, hidden);

    for (int i = 0; i < 200; ++i)
        f.grid.dragTo (-5);
    EXPECT_EQ (f.grid.firstRow, 0);
    EXPECT_TRUE (f.deliver().empty());
}

TEST (QorGrid, TheThumbAndItsTrackShowOnlyWhenTheRowsDoNotAllFit)
{
    // Columns and texts that stay clear of the scroll bar.
    GridFixture f;
    // Columns of 40, 80 and 60 end at x 180, clear of the scroll bar at x 228, so only the scroll
    // bar can change its strip.
    f.grid.setColumnWidths ({ 40, 80, 60 });
    f.grid.categoryColour = 0;
    f.grid.showPrograms (GridLayout::categoryMode, 25);
    ASSERT_EQ (f.grid.rowCount, 0);
    const auto empty = snapshot (f.grid);
    const juce::Rectangle<int> scrollBar (246 - 18, 0, 18, 360);

    clearAllCategories (*f.link);
    for (int k = 0; k < pageRows; ++k)
        setProgramCategory (*f.link, 0, k, 9);
    f.grid.showPrograms (GridLayout::categoryMode, 9);
    ASSERT_EQ (f.grid.rowCount, pageRows);
    // Exactly 18 rows fit, so the strip looks as it does in the empty grid.
    EXPECT_FALSE (regionsDiffer (snapshot (f.grid), empty, scrollBar)) << "a full page fits";

    setProgramCategory (*f.link, 0, pageRows, 9);
    f.grid.showPrograms (GridLayout::categoryMode, 9);
    const auto overflowing = snapshot (f.grid);
    // A nineteenth row hides one, and the track appears.
    EXPECT_TRUE (regionsDiffer (overflowing, empty, scrollBar)) << "one row more shows the track";

    // The thumb is drawn: without its picture the scroll bar looks different.
    f.grid.thumbImage = {};
    EXPECT_TRUE (regionsDiffer (snapshot (f.grid), overflowing, scrollBar));
}

TEST (QorGrid, NoThumbIsDrawnOrDraggedWithoutTravel)
{
    // Heights up to the thumb's leave it no travel: no thumb, and nothing divides by zero.
    for (auto height : { 31, 30, 20, 5 })
    {
        GridFixture f;
        // A height of 31 or less leaves the 31-pixel thumb no travel, so thumbScale stays 0.
        f.grid.setSize (246, height);
        f.grid.rowHeight = height;
        f.grid.showPrograms (GridLayout::bankMode, 0);

        const auto withThumb = snapshot (f.grid);
        EXPECT_FLOAT_EQ (f.grid.thumbScale, 0.0f) << "height " << height;
        f.grid.thumbImage = {};
        // Removing the thumb picture changes nothing, so no thumb was drawn.
        EXPECT_FALSE (regionsDiffer (snapshot (f.grid), withThumb, f.grid.getLocalBounds())) << "height " << height;

        f.grid.pressAt (240, 2, false);
        f.grid.dragTo (100);
        EXPECT_EQ (f.grid.firstRow, 0) << "height " << height;
        EXPECT_FLOAT_EQ (f.grid.thumbScale, 0.0f);
    }
}

TEST (QorGrid, ARowHeightOfZeroDividesByNothing)
{
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 0);

    for (auto rowHeight : { 0, -4 })
    {
        // 0 and -4 behave as rows of one pixel: 360 fit, so all 128 rows show and none are hidden.
        f.grid.rowHeight = rowHeight;
        EXPECT_TRUE (snapshot (f.grid).isValid());
        f.grid.pressAt (30, 30, false);
        // A press still picks a row and sends one message.
        EXPECT_EQ (f.deliver().size(), 1u);
        f.grid.pressAt (240, 30, false);
        f.grid.dragTo (200);
        f.grid.wheelMoved (10, -1.0f);
        EXPECT_EQ (f.grid.firstRow, 0) << "rows of one pixel all fit";
    }
}

TEST (QorGrid, ACategoryBeyondTheTableShowsNoText)
{
    // The category column is drawn in a colour that can be switched off: where the text is empty,
    // the colour makes no difference.
    GridFixture f;
    f.grid.showPrograms (GridLayout::bankMode, 0);
    // Covers x 190 (after the 50 and 140 columns) up to the scroll bar at 228, over the first
    // 20-pixel row: the category text of slot 0 in bank 0.
    const juce::Rectangle<int> firstRowCategory (190, 0, 56 - 18, 20);

    // Draws once in white and once with colour 0; the two differ only if category text was drawn.
    const auto categoryShows = [&] (int category)
    {
        setProgramCategory (*f.link, 0, 0, category);
        f.grid.categoryColour = 0xffffffff;
        const auto drawn = snapshot (f.grid);
        f.grid.categoryColour = 0;
        return regionsDiffer (drawn, snapshot (f.grid), firstRowCategory);
    };

    // 1 and 25 have names; 26 and 255 lie beyond them and show no text.
    EXPECT_TRUE (categoryShows (1));
    EXPECT_TRUE (categoryShows (25));
    EXPECT_FALSE (categoryShows (26));
    EXPECT_FALSE (categoryShows (255));
}

// The factory sounds are filed under categories, so choosing a category lists its factory programs.
TEST (QorGrid, CategoryModeListsTheFactoryProgramsOfTheCategory)
{
    GridFixture f;
    // The checks below rely on the link starting with the factory banks unchanged.
    for (int n = 0; n < model::numProgramBanks; ++n)
        ASSERT_EQ (f.link->programBanks[n]->data, linktest::factoryProgramBank (n)) << "the link holds the factory banks";

    // Orders by bank first and then by slot, as category mode lists.
    const auto inBankOrder = [] (const Row& a, const Row& b) { return std::make_pair (a.second, a.first) < std::make_pair (b.second, b.first); };

    /** Every slot of the groups filed under `category` alone, bank by bank. */
    const auto wholeGroupsOf = [] (int category)
    {
        // For each bank in turn, adds every slot of each group filed under the category, in the
        // order slotGroups gives.
        std::vector<Row> rows;
        for (int b = 0; b < model::numProgramBanks; ++b)
            for (const auto& group : factorysounds::slotGroups())
                if (group.filesUnder (category))
                    for (int k = group.firstSlot; k <= group.lastSlot; ++k)
                        rows.emplace_back (k, b);
        return rows;
    };

    struct Case
    {
        const char* category;
        bool wholeGroups;   // the category is the only one of its groups' family
    };
    const Case cases[] {
        { "Keys", true },       { "Sync", true },      { "Percussion", true }, { "Motion", true },
        { "Soft Bass", false }, { "Res Bass", false }, { "Evolution", false }, { "Noise", false },
    };

    for (const auto& c : cases)
    {
        const int category = categoryIndex (c.category);
        f.grid.showPrograms (GridLayout::categoryMode, category);
        const auto rows = rowsOf (f.grid);

        EXPECT_FALSE (rows.empty()) << c.category;
        EXPECT_TRUE (std::is_sorted (rows.begin(), rows.end(), inBankOrder)) << c.category;
        for (int i = 0; i < f.grid.rowCount; ++i)
        {
            // Each listed slot must belong to a group filed under the category, and its own byte
            // must equal the category.
            const auto& group = factorysounds::groupOfSlot (rows[(size_t) i].first);
            EXPECT_TRUE (group.filesUnder (category)) << c.category << " lists " << f.grid.slotText (i) << " of the " << group.sounds;
            EXPECT_EQ (f.link->programBanks[rows[(size_t) i].second]->data[rows[(size_t) i].first * model::programRecordSize + model::categoryOffset],
                       category) << c.category << " lists " << f.grid.slotText (i);
        }
        // Categories that alone make up their family list exactly their whole groups in each bank;
        // the others may list only part of them.
        if (c.wholeGroups)
        {
            EXPECT_EQ (rows, wholeGroupsOf (category)) << c.category;
        }
    }

    // Taken category by category, the grid lists each of the 512 factory programs once.
    std::set<Row> listed;
    // listings counts every row shown across all categories; the set counts distinct (slot, bank)
    // pairs.
    int listings = 0;
    for (int category = 0; category < model::numCategories; ++category)
    {
        f.grid.showPrograms (GridLayout::categoryMode, category);
        const auto rows = rowsOf (f.grid);
        listed.insert (rows.begin(), rows.end());
        listings += f.grid.rowCount;
        // Category 0 and every category after Sound FX list nothing.
        if (category == 0 || category > categoryIndex ("Sound FX"))
        {
            EXPECT_EQ (f.grid.rowCount, 0) << "no factory program is filed as " << categoryName (category, {});
        }
    }
    // 512 rows and 512 distinct pairs mean each factory program is listed exactly once.
    EXPECT_EQ (listings, 512);
    EXPECT_EQ (listed.size(), 512u);
}

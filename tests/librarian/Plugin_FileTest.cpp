// The preset slot list: rows and selection, the listeners' codes, the scroll strip, the wheel and
// the drag, and the rows as drawn from the processor's preset bank.

#include "LibrarianTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/Plugin_File.h"
#include "model/VirBank.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace
{
/** The list as the preset bank page lays it out: 334 x 510 (15 rows), row area 302 wide. */
struct SlotList
{
    SlotList (int height = 510)
    {
        list.rowAreaWidth = 302;
        list.setBounds (20, 10, 334, height);
        list.addListener (&log);
    }

    struct Log final : PlugFileListener
    {
        void plugFileChanged (int code) override { calls.push_back (juce::String (code)); }
        void plugFileDoubleClicked() override { calls.push_back ("double"); }
        std::vector<juce::String> calls;
    };

    /** Paints once, so the thumb's place is known as on screen. */
    void paint()
    {
        juce::Image image (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
        juce::Graphics g (image);
        list.paint (g);
    }

    void setSlot (int s, const juce::String& name, int category)
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        setPresetNameInBank (processor.midiState.presetBank, s, name);
        processor.midiState.presetBank.slot (s)[117] = (juce::uint8) category;
    }

    TestPlatform platform;
    KervexAudioProcessor processor { platform.services() };
    Plugin_File list { processor };
    Log log;
};
} // namespace

TEST (Plugin_File, ShowsTheHundredAndTwentyEightSlotsInOrder)
{
    SlotList l;
    EXPECT_EQ (l.list.rowCount, 128);
    ASSERT_EQ (l.list.rowSlots.size(), 128);
    for (int r = 0; r < 128; ++r)
        EXPECT_EQ (l.list.rowSlots[r], r);
    EXPECT_EQ (l.list.visibleRows(), 15);
    EXPECT_EQ (l.list.maxTop(), 113);
    EXPECT_EQ (l.list.selectedRow, -1);
    EXPECT_EQ (l.list.selectedSlot, -1);
}

TEST (Plugin_File, APressSelectsTheRowUnderItFromTheTopRow)
{
    const struct
    {
        int top, y, row;
    } cases[] {
        { 100, 2 * 34 + 5, 102 },   // third visible row
        { 0, 0, 0 },
        { 0, 33, 0 },
        { 0, 34, 1 },
        { 113, 14 * 34 + 30, 127 },
        { 113, 600, 127 },          // below the last row: the last row
        { 0, -40, 0 },              // above the first row: the first row
    };

    for (const auto& c : cases)
    {
        SlotList l;
        l.list.scrollTo (c.top);
        ASSERT_EQ (l.list.topRow, c.top);
        l.list.pressAt (100, c.y, false);
        EXPECT_EQ (l.list.selectedRow, c.row) << c.top << " " << c.y;
        EXPECT_EQ (l.list.selectedSlot, c.row);
        EXPECT_EQ (l.log.calls, std::vector<juce::String> { "65" });
    }
}

TEST (Plugin_File, AContextPressReportsASecondTimeByColumn)
{
    const struct
    {
        int x;
        bool context;
        std::vector<juce::String> calls;
    } cases[] {
        { 100, false, { "65" } },
        { 100, true, { "65", "90" } },
        { 179, true, { "65", "90" } },
        { 180, true, { "65", "88" } },
        { 271, true, { "65", "88" } },
    };

    for (const auto& c : cases)
    {
        SlotList l;
        l.list.pressAt (c.x, 10, c.context);
        EXPECT_EQ (l.log.calls, c.calls) << c.x;
    }

    SlotList l;
    l.list.mouseDoubleClick (librariantest::mouseEventAt (l.list, 50, 10));
    EXPECT_EQ (l.log.calls, std::vector<juce::String> { "double" });
}

TEST (Plugin_File, TheRightmostThirtyPixelsOfTheRowsAreTheScrollStrip)
{
    SlotList l;
    l.paint();
    ASSERT_EQ (l.list.thumbY, 0);

    // Below the thumb: one row down, and the repeat runs.
    l.list.pressAt (290, 200, false);
    EXPECT_TRUE (l.log.calls.empty());
    EXPECT_EQ (l.list.selectedRow, -1);
    EXPECT_EQ (l.list.topRow, 1);
    EXPECT_TRUE (l.list.isTimerRunning());
    EXPECT_EQ (l.list.getTimerInterval(), 200);
    l.list.timerCallback();
    l.list.timerCallback();
    EXPECT_EQ (l.list.topRow, 3);
    l.list.release();
    EXPECT_FALSE (l.list.isTimerRunning());

    // Above the thumb: one row up, repeating up, never above the first row.
    l.paint();
    l.list.pressAt (290, l.list.thumbY - 1, false);
    EXPECT_EQ (l.list.topRow, 2);
    for (int i = 0; i < 5; ++i)
        l.list.timerCallback();
    EXPECT_EQ (l.list.topRow, 0);
    EXPECT_EQ (l.list.scrollPosition, 0);
    l.list.release();

    // On the thumb: a drag.
    l.paint();
    l.list.pressAt (300, l.list.thumbY + 20, false);
    EXPECT_TRUE (l.list.draggingThumb);
    EXPECT_FALSE (l.list.isTimerRunning());
}

TEST (Plugin_File, DraggingTheThumbScrollsInProportionAndStopsAtTheEnds)
{
    SlotList l;
    l.paint();
    l.list.pressAt (300, 20, false);
    ASSERT_TRUE (l.list.draggingThumb);

    // Travel 15 x 34 - 43 = 467 pixels for 113 rows.
    const struct
    {
        int y, top;
    } cases[] { { 23, 0 }, { 100, (int) (113.0f / 467.0f * 77.0f) }, { 2000, 113 }, { -50, 0 } };

    for (const auto& c : cases)
    {
        l.list.dragTo (c.y);
        EXPECT_EQ (l.list.topRow, c.top) << c.y;
        EXPECT_GE (l.list.scrollPosition, 0);
        EXPECT_LE (l.list.scrollPosition, 113);
    }
}

TEST (Plugin_File, DraggingPastTheListFromARowScrollsARowAtATime)
{
    SlotList l;
    l.list.pressAt (100, 100, false);
    l.list.dragTo (600);
    l.list.dragTo (600);
    EXPECT_EQ (l.list.topRow, 2);
    l.list.dragTo (-5);
    l.list.dragTo (-5);
    l.list.dragTo (-5);
    EXPECT_EQ (l.list.topRow, 0);
    l.list.dragTo (300);
    EXPECT_EQ (l.list.topRow, 0);
}

TEST (Plugin_File, TheWheelScrollsOneRowAndScrollingIsClamped)
{
    SlotList l;
    l.list.wheelMoved (-1.0f);
    l.list.wheelMoved (-0.5f);
    EXPECT_EQ (l.list.topRow, 2);
    l.list.wheelMoved (1.0f);
    EXPECT_EQ (l.list.topRow, 1);

    for (const auto& [asked, top] : { std::pair { -7, 0 }, std::pair { 500, 113 }, std::pair { 113, 113 }, std::pair { 60, 60 } })
    {
        l.list.scrollTo (asked);
        EXPECT_EQ (l.list.topRow, top) << asked;
        EXPECT_EQ (l.list.scrollPosition, top) << asked;
    }
}

TEST (Plugin_File, WithEveryRowShownTheStripWheelAndThumbDoNothingAndTheTopRowStaysAtZero)
{
    SlotList l (128 * 34 + 50);
    EXPECT_FALSE (l.list.canScroll());
    EXPECT_EQ (l.list.maxTop(), 0);

    l.paint();
    l.list.pressAt (290, 300, false);
    EXPECT_FALSE (l.list.isTimerRunning());
    EXPECT_FALSE (l.list.draggingThumb);
    l.list.wheelMoved (-1.0f);
    l.list.scrollTo (5);
    EXPECT_EQ (l.list.topRow, 0);

    // A press in the rows reaches the last slot.
    l.list.pressAt (100, 127 * 34 + 3, false);
    EXPECT_EQ (l.list.selectedSlot, 127);
    l.list.dragTo (l.list.getHeight() + 10);
    EXPECT_EQ (l.list.topRow, 0);
}

TEST (Plugin_File, RowsShowNumberNameAndCategoryFromTheBank)
{
    SlotList l;
    l.setSlot (0, "Warm Pad", 3);
    l.setSlot (1, "Odd", 26);
    l.setSlot (2, "Neg", 0xF0);

    // A category outside 0 to 25 draws as "*/*": its row differs from a row of category 3 only
    // in the category corner, and the two out-of-range rows draw the same category text.
    const auto named = l.list.drawRow (0);
    const auto odd = l.list.drawRow (1);
    const auto negative = l.list.drawRow (2);
    const juce::Rectangle<int> categoryCorner (200, 6, 82, 20);
    EXPECT_TRUE (testpictures::regionsDiffer (named, odd, categoryCorner));
    EXPECT_FALSE (testpictures::regionsDiffer (odd, negative, categoryCorner));
    EXPECT_EQ (named.getWidth(), 298);
    EXPECT_EQ (named.getHeight(), 34);

    // The selected row is lit.
    l.list.pressAt (100, 10, false);
    EXPECT_TRUE (testpictures::regionsDiffer (named, l.list.drawRow (0), { 0, 4, 298, 26 }));

    l.list.scrollTo (100);
    const auto picture = testpictures::snapshot (l.list);
    testpictures::writeTestPicture (picture, "kervex-preset-slot-list.png");
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 0, 0, 300, 510 }, 0.7f));
}

/*
 * Shows the preset bank's slots as a scrolling list, reading each row's name and category from the
 * processor's bank at every paint. The JUCE mouse overrides pass list pixels to pressAt, dragTo,
 * release and wheelMoved. These update the selection, topRow and scrollPosition, and tell the
 * listeners about presses. paint renders each visible row through drawRow and draws the scroll
 * strip only when rows overflow. It also stores thumbY, which the next pressAt uses to hit-test
 * the thumb, so hit-testing the thumb relies on an earlier paint.
 */
#include "Plugin_File.h"

#include "LibrarianConstants.h"
#include "ListScrollStrip.h"
#include "engine/KervexAudioProcessor.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/VirBank.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/ArtCatalogue.h"
#include "widgets/WidgetArt.h"

using namespace kervex::librarian;
using namespace kervex::model;

namespace
{
// Rows.
constexpr int presetRowRowX = 1;
// The row picture's width is rowAreaWidth minus this inset, so 242 - 4 = 238 pixels by default.
constexpr int presetRowRowInsetRight = 4;
constexpr int presetRowRowFrameTop = 4;
// With the frame top at 4 and the height shrunk by 8, a 34-pixel row has its frame from y 4 to y
// 30, which leaves a 4-pixel gap above and below.
constexpr int presetRowRowFrameShrink = 8;
constexpr float presetRowRowFrameCorner = 4.0f;
constexpr float presetRowRowFrameThickness = 2.0f;
constexpr int presetRowNumberX = 7;
// With the default numberTextHeight of 14, the number's baseline is at 14 + 4 = 18.
constexpr int numberBaselineBelowText = 4;
constexpr int presetRowNameX = 44;
// The name's baseline is at 14 + 8 = 22, below the number's.
constexpr int nameBaselineBelowNumber = 8;
// The category box starts at 14 - 8 = 6, so its 20-pixel height ends at 26.
constexpr int categoryBoxAboveNumber = 8;
constexpr int presetRowCategoryBoxRightInset = 20;
constexpr int presetRowCategoryBoxHeight = 20;

// The scroll strip: the track beside the rows, the thumb over it.
constexpr int trackOffset = 3;
// The thumb image sits one pixel left of the track: the track is at rowAreaWidth + 3 and the thumb
// at rowAreaWidth + 2.
constexpr int thumbOffset = 2;
} // namespace

Plugin_File::Plugin_File (KervexAudioProcessor& owner)
    : processor (owner), thumbImage (loadWidgetArt (ArtCatalogue::presetThumb))
{
    // rowSlots starts as the identity, so row r shows slot r; selectedSlot and drawRow both read
    // through it.
    for (int s = 0; s < rowCount; ++s)
        rowSlots.add (s);

    // mouseDown grabs focus, and keyPressed returns false so that keys still reach the parent.
    setWantsKeyboardFocus (true);
    // Opaque is accurate because paint fills the whole background before drawing anything.
    setOpaque (true);
}

Plugin_File::~Plugin_File() = default;

void Plugin_File::addListener (PlugFileListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    // Registering the same listener twice leaves one entry.
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Call>
void Plugin_File::callListeners (Call call)
{
    // Walks from the last listener added to the first, without taking listenerLock.
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

// Scrolling ------------------------------------------------------------------------------------

int Plugin_File::visibleRows() const noexcept
{
    // listHeight is 0 until the first resized call.
    return scrollstrip::visibleRows (listHeight, rowHeight);
}

int Plugin_File::maxTop() const noexcept
{
    return scrollstrip::maxTop (rowCount, visibleRows());
}

bool Plugin_File::canScroll() const noexcept
{
    // When this is false, paint draws no strip and pressAt passes false to the strip's hit test.
    return visibleRows() < rowCount;
}

int Plugin_File::thumbTravel() const noexcept
{
    // With 10 visible rows of 34 pixels and a 43-pixel thumb, the thumb can travel 340 - 43 = 297
    // pixels.
    return visibleRows() * rowHeight - thumbHeight;
}

void Plugin_File::scrollTo (int position)
{
    // The early return compares the raw request with the last raw request, before clamping.
    if (position == lastScrollPosition)
        return;

    lastScrollPosition = position;
    scrollPosition = juce::jlimit (0, maxTop(), position);
    // topRow follows the clamped position and is also held between 0 and rowCount - 1.
    topRow = juce::jmin (maxTop(), juce::jmin (scrollPosition, juce::jmax (0, rowCount - 1)));
    repaint();
}

void Plugin_File::selectRow (int row)
{
    if (row < 0 || row >= rowCount)
        return;

    selectedRow = row;
    selectedSlot = rowSlots[row];
    // Never above the first row, even when every row fits.
    const int top = juce::jmax (0, juce::jmin (row, rowCount - visibleRows()));
    topRow = top;
    scrollPosition = top;
    // Matching lastScrollPosition makes a following scrollTo of this same top return early.
    lastScrollPosition = top;
    repaint();
}

// Mouse ----------------------------------------------------------------------------------------

void Plugin_File::pressAt (int x, int y, bool context)
{
    // Both flags are reset so that a drag after a press on the track neither moves the thumb nor
    // scrolls the rows.
    pressedInRows = false;
    draggingThumb = false;

    clickedColumn = -1;
    // With widths {50, 180}, x from 0 to 49 is column 0, x from 50 to 229 is column 1, and
    // anything else leaves -1.
    for (int c = 0, left = 0; c < columnWidths.size(); left += columnWidths[c], ++c)
        if (x >= left && x < left + columnWidths[c])
            clickedColumn = c;

    // thumbY is the value that the last paint stored.
    const auto press = scrollstrip::pressAt (x, y, rowAreaWidth, canScroll(), thumbY, thumbHeight);

    if (press == scrollstrip::Press::rows)
    {
        pressedInRows = true;

        if (rowCount <= 0)
            return;

        // The row is y / rowHeight + topRow, clamped; for example y 75, rowHeight 34 and topRow 10
        // give 2 + 10 = 12. The jmax guards against a zero row height.
        selectedRow = juce::jlimit (0, rowCount - 1, y / juce::jmax (1, rowHeight) + topRow);
        selectedSlot = rowSlots[selectedRow];
        repaint();
        // slotRowPressed always goes out first; a context code follows it.
        callListeners ([] (PlugFileListener& l) { l.plugFileChanged (slotRowPressed); });

        if (context)
        {
            // x is compared with columnWidths[1] (180) itself, so presses left of x 180 send
            // slotContextInNameColumns and others send slotContextBeyondNameColumns.
            const int code = x < columnWidths[1] ? slotContextInNameColumns : slotContextBeyondNameColumns;
            callListeners ([code] (PlugFileListener& l) { l.plugFileChanged (code); });
        }
        return;
    }

    if (press == scrollstrip::Press::thumb)
    {
        draggingThumb = true;
    }
    else if (press == scrollstrip::Press::above || press == scrollstrip::Press::below)
    {
        // The first step happens at once, and timerCallback repeats it in the stored direction
        // until release stops the timer.
        scrollUp = press == scrollstrip::Press::above;
        scrollTo (scrollPosition + (scrollUp ? -1 : 1));
        startTimer (scrollstrip::repeatIntervalMs);
    }
}

void Plugin_File::dragTo (int y)
{
    if (draggingThumb)
    {
        // Maps the pointer's y across the thumb's travel to a top between 0 and maxTop.
        const auto drag = scrollstrip::dragThumb (y, thumbHeight, thumbTravel(), maxTop());

        if (drag.scrolls)
        {
            // paint overwrites scrollRatio from the thumb's placement on the next repaint.
            scrollRatio = drag.ratio;
            scrollTo (drag.position);
        }
        return;
    }

    // Presses on the track above or below the thumb set neither flag, so their drags do nothing
    // here; the timer does their scrolling.
    if (! pressedInRows)
        return;

    // Dragging past the bottom edge moves topRow by one row per drag event, capped at maxTop.
    // scrollPosition, and so the thumb, stay unchanged.
    if (y > listHeight)
    {
        const int next = juce::jmin (topRow + 1, juce::jmin (maxTop(), rowCount - 1));
        if (next != topRow)
        {
            topRow = juce::jmax (0, next);
            repaint();
        }
    }
    else if (y < 0 && topRow > 0)
    {
        --topRow;
        repaint();
    }
}

void Plugin_File::release()
{
    stopTimer();
}

void Plugin_File::wheelMoved (float deltaY)
{
    // Wheel steps are ignored when every row fits.
    if (const int step = scrollstrip::wheelStep (deltaY); step != 0 && canScroll())
        scrollTo (scrollPosition + step);
}

void Plugin_File::timerCallback()
{
    scrollTo (scrollPosition + (scrollUp ? -1 : 1));
}

void Plugin_File::mouseDown (const juce::MouseEvent& e)
{
    if (isShowing())
        grabKeyboardFocus();

    // A popup-menu click or a Ctrl-click counts as a context press.
    pressAt (e.x, e.y, e.mods.isPopupMenu() || e.mods.isCtrlDown());
}

void Plugin_File::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void Plugin_File::mouseUp (const juce::MouseEvent&)
{
    release();
}

void Plugin_File::mouseDoubleClick (const juce::MouseEvent&)
{
    // The listeners get no row; the selection comes from the mouseDown that came before.
    callListeners ([] (PlugFileListener& l) { l.plugFileDoubleClicked(); });
}

void Plugin_File::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    wheelMoved (wheel.deltaY);
}

void Plugin_File::resized()
{
    // Only the height is tracked; rowAreaWidth stays at its fixed value.
    listHeight = getHeight();
}

// Drawing --------------------------------------------------------------------------------------

juce::Image Plugin_File::drawRow (int row) const
{
    // The jmax keeps the image at least 1 by 1 pixel even with a zero width or row height.
    const int w = juce::jmax (1, rowAreaWidth - presetRowRowInsetRight);
    const int h = juce::jmax (1, rowHeight);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    const bool selected = row == selectedRow;
    const int style = selected ? juce::Font::bold : juce::Font::plain;
    // juce::Array's operator[] returns 0 for an index out of range.
    const int slot = rowSlots[row];

    juce::String name;
    int category = 0;
    {
        // The lock is held only while the name and the category byte are read; all drawing happens
        // after it is released.
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        const auto& bank = processor.midiState.presetBank;
        name = presetNameInBank (bank, slot);

        if (const auto* bytes = bank.slot (slot))
            category = (int) (juce::int8) bytes[categoryOffset];
    }

    g.fillAll (backgroundColour);

    const juce::Rectangle<float> frame (0.0f, (float) presetRowRowFrameTop, (float) w, (float) (h - presetRowRowFrameShrink));
    g.setColour (selected ? selectedRowFillColour : rowFillColour);
    g.fillRoundedRectangle (frame, presetRowRowFrameCorner);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (frame, presetRowRowFrameCorner, presetRowRowFrameThickness);

    g.setColour (selected ? selectedNumberColour : numberColour);
    g.setFont (arialFont ((float) numberTextHeight, style));
    // Numbers are 1-based: row 0 shows "1".
    g.drawSingleLineText (juce::String (row + 1), presetRowNumberX, numberTextHeight + numberBaselineBelowText);

    g.setColour (selected ? selectedNameColour : nameColour);
    g.setFont (arialFont ((float) nameTextHeight, style));
    g.drawSingleLineText (name, presetRowNameX, numberTextHeight + nameBaselineBelowNumber);

    g.setColour (selected ? selectedCategoryColour : categoryColour);
    g.setFont (arialFont ((float) categoryTextHeight, style));
    // Any category outside 0 to numCategories - 1 shows kTextOutsideList.
    const auto categoryText = juce::isPositiveAndBelow (category, numCategories) ? categoryName (category, kTextOutsideList)
                                                                                 : juce::String (kTextOutsideList);
    g.drawText (categoryText,
                juce::Rectangle<int> (0, numberTextHeight - categoryBoxAboveNumber, rowAreaWidth - presetRowCategoryBoxRightInset, presetRowCategoryBoxHeight),
                juce::Justification::bottomRight, true);

    return image;
}

void Plugin_File::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // visibleRows may exceed rowCount when the list is taller than its rows.
    const int visible = juce::jmin (visibleRows(), rowCount);

    for (int i = 0; i < visible; ++i)
    {
        const int r = topRow + i;

        if (r >= rowCount)
            break;

        if (r >= 0)
            g.drawImageAt (drawRow (r), presetRowRowX, i * rowHeight);
    }

    // Without a strip, thumbY keeps the value from the last paint that drew one.
    if (! canScroll())
        return;

    scrollstrip::drawTrack (g, rowAreaWidth + trackOffset, thumbWidth, listHeight);

    const auto place = scrollstrip::placeThumb (listHeight, thumbHeight, maxTop(), scrollPosition);
    scrollRatio = place.ratio;
    // Stored for pressAt's next thumb hit test.
    thumbY = place.y;

    g.drawImage (thumbImage, juce::Rectangle<float> ((float) (rowAreaWidth + thumbOffset), (float) thumbY,
                                                     (float) thumbWidth, (float) thumbHeight));
}

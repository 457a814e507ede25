/*
 * Lists program or combo slots of the owner's banks as rows, each row being one entry of the
 * parallel arrays rowSlots and rowBanks, which showPrograms and showCombos refill through
 * clearRows and the add helpers. Painting reads each visible row's name and category from the
 * owner's banks under its data lock, starting at firstRow. Presses choose a row and column and
 * report them by storing an event code and sending change messages. Drags and wheel steps move
 * scrollRow, which applyScrollRow clamps into firstRow. Layout and hit testing use the width and
 * height cached by resized, so the column widths must be set before presses are tested against
 * columns.
 */
#include "QorGrid.h"

#include "engine/MidiCntrState.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/ContextClick.h"
#include "widgets/LCD_Comp.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"

namespace
{
namespace model = kervex::model;

/** The category column: a context click there asks for the category menu. */
constexpr int categoryColumn = 2;

/** The category byte of a slot's record; 0 past the end of the data. */
int categoryOf (const juce::Array<juce::uint8>& data, int slot, int recordSize)
{
    // The record starts at slot times recordSize and the category sits categoryOffset bytes into
    // it; juce::Array::operator[] gives 0 for an index past the end.
    return (int) data[slot * recordSize + model::categoryOffset];
}
} // namespace

// Both pictures are decoded once here and kept for the life of the grid.
QorGrid::QorGrid (MidiCntrState& linkState, bool comboGrid)
    : owner (linkState),
      isComboGrid (comboGrid),
      backgroundImage (loadWidgetArt (ArtCatalogue::gridBackground)),
      thumbImage (loadWidgetArt (ArtCatalogue::gridThumb))
{
}

QorGrid::~QorGrid() = default;

void QorGrid::setColumnWidths (const juce::Array<int>& widths)
{
    // The rows are kept; only the selection and scroll are reset, and lastScrollRow is left as it
    // is.
    columnWidths = widths;
    columnCount = widths.size();
    selectedRow = -1;
    firstRow = 0;
    scrollRow = 0;
}

void QorGrid::clearRows()
{
    selectedRow = -1;
    firstRow = 0;
    scrollRow = 0;
    // The thumb starts again from the top, so the first wheel step after a refill is not taken
    // for the position the old list ended at.
    lastScrollRow = 0;
    // clearQuick keeps the arrays' storage, so a refill of the same size does not reallocate.
    rowSlots.clearQuick();
    rowBanks.clearQuick();
}

void QorGrid::addBankRows (int bank)
{
    // No range check on bank here; callers decide which banks are valid.
    for (int k = 0; k < model::slotsPerBank; ++k)
    {
        rowSlots.add (k);
        rowBanks.add (bank);
    }
}

void QorGrid::addCategoryRows (const juce::Array<juce::uint8>* bankData, int recordSize, int bank, int category)
{
    for (int k = 0; k < model::slotsPerBank; ++k)
    {
        // A missing bank reads as category 0 in every slot.
        if ((bankData != nullptr ? categoryOf (*bankData, k, recordSize) : 0) == category)
        {
            rowSlots.add (k);
            rowBanks.add (bank);
        }
    }
}

void QorGrid::showPrograms (int mode, int value)
{
    programMode = mode;
    programValue = value;
    clearRows();

    if (mode == GridLayout::bankMode)
    {
        // Only the link's four banks can be listed.
        if (juce::isPositiveAndBelow (value, model::numProgramBanks))
            addBankRows (value);
    }
    else if (mode == GridLayout::categoryMode)
    {
        // The lock is held across all four banks, as addCategoryRows requires, so every bank is
        // read under one lock.
        const EditDataLock::ScopedLockType sl (owner.dataLock);

        for (int b = 0; b < model::numProgramBanks; ++b)
        {
            // A missing bank is passed as null, so asking for category 0 lists all of that bank's
            // slots.
            const auto* bank = owner.programBanks[b];
            addCategoryRows (bank != nullptr ? &bank->data : nullptr, model::programRecordSize, b, value);
        }
    }

    // Any mode other than the two, or an out-of-range bank, leaves the arrays empty and rowCount
    // 0.
    rowCount = rowSlots.size();
    repaint();
}

void QorGrid::showCombos (int mode, int value)
{
    comboMode = mode;
    comboValue = value;
    clearRows();

    if (mode == GridLayout::bankMode)
    {
        // value is stored unchecked as the bank of every row; combo painting ignores it and reads
        // the one combo bank.
        addBankRows (value);
    }
    else if (mode == GridLayout::categoryMode)
    {
        const EditDataLock::ScopedLockType sl (owner.dataLock);
        const auto* bank = owner.comboBank.get();
        // Category rows of the combo grid all carry bank 0.
        addCategoryRows (bank != nullptr ? &bank->data : nullptr, model::comboRecordSize, 0, value);
    }

    rowCount = rowSlots.size();
    repaint();
}

int QorGrid::rowSlot (int row) const
{
    return rowSlots[row];   // 0 past the array
}

int QorGrid::rowBank (int row) const
{
    return rowBanks[row];
}

juce::String QorGrid::slotText (int row) const
{
    return LCD_Comp::slotLabel (false, rowBank (row), rowSlot (row));
}

juce::String QorGrid::numberText (int row) const
{
    // Slot 6 gives "7" padded to "007".
    return juce::String (rowSlot (row) + 1).paddedLeft ('0', 3);
}

int QorGrid::rowStep() const
{
    // Guards the divisions in rowsPerPage and pressAt against a row height of 0 or less.
    return juce::jmax (1, rowHeight);
}

int QorGrid::listWidth() const
{
    // The list ends where the scroll bar begins.
    return width - scrollBarWidth;
}

int QorGrid::columnWidth (int column) const
{
    return columnWidths[column];   // 0 for a column the array lacks
}

int QorGrid::rowsPerPage() const
{
    // Whole rows only: a height of 205 with rows of 20 gives 10.
    return height / rowStep();
}

int QorGrid::visibleRows() const
{
    return juce::jmin (rowCount, rowsPerPage());
}

int QorGrid::hiddenRows() const
{
    // For example, 7 rows with 10 per page gives -3.
    return rowCount - rowsPerPage();
}

void QorGrid::applyScrollRow()
{
    const auto hidden = hiddenRows();
    // scrollRow is kept between 0 and the hidden rows (0 when all fit).
    scrollRow = juce::jlimit (0, juce::jmax (0, hidden), scrollRow);
    // firstRow is further kept below rowCount, and is 0 for an empty list. With 40 rows and 10 per
    // page, hidden is 30, so a scrollRow of 35 becomes 30 and rows 30 to 39 show.
    firstRow = juce::jmax (0, juce::jmin (scrollRow, rowCount - 1, hidden));
    repaint();
}

void QorGrid::pressAt (int x, int y, bool contextClick)
{
    // Both flags are cleared on every press, so only the latest press decides what a drag does.
    listPressed = false;
    thumbDragging = false;

    // The first column that holds x (a column's edges belong to none); past the counted columns
    // when none does.
    auto column = columnCount;
    // left accumulates the widths of the earlier columns. With widths {40, 120, 80}, x 50 falls in
    // column 1, and x 40 lies on an edge and falls in none.
    for (int i = 0, left = 0; i < columnCount; left += columnWidth (i), ++i)
    {
        if (left < x && x < left + columnWidth (i))
        {
            column = i;
            break;
        }
    }

    // hitColumn falls back to 0, but the category test below uses the raw column.
    hitColumn = column < columnCount ? column : 0;

    if (0 < x && x < listWidth())
    {
        listPressed = true;

        // Integer division truncates toward zero, so a y a little above 0 still picks the top
        // visible row; jmax stops larger negative offsets at row 0.
        const auto row = juce::jmax (0, y / rowStep() + firstRow);
        // A press below the last row selects the last row; with no rows selectedRow becomes -1.
        selectedRow = row < rowCount ? row : rowCount - 1;

        // Without rows nothing is chosen, and selectedSlot and selectedBank keep their old values.
        if (rowCount > 0)
        {
            selectedSlot = rowSlot (selectedRow);
            selectedBank = rowBank (selectedRow);
            eventCode = WidgetEventCode::gridRowChosen;
            repaint();
            sendChangeMessage();
        }

        if (contextClick)
        {
            // This second message follows the row message in the same call, so the listener sees
            // the context code.
            eventCode = column == categoryColumn ? WidgetEventCode::gridCategoryContext : WidgetEventCode::gridContext;
            sendChangeMessage();
        }
    }
    else if (x > listWidth())
    {
        // A press exactly on listWidth, or at x 0 or less, does nothing.
        thumbDragging = true;
    }
}

void QorGrid::dragTo (int y)
{
    if (thumbDragging)
    {
        const auto page = rowsPerPage();
        // The track holds whole rows; the thumb's top can travel the track less the thumb. With
        // rows of 20, 10 per page and a thumb of 31, travel is 169.
        const auto travel = rowStep() * page - thumbHeight;

        // A thumb as tall as the page (or taller) cannot move.
        if (travel <= 0)
        {
            thumbScale = 0.0f;
            return;
        }

        const auto hidden = rowCount - page;
        // With 40 rows, hidden is 30, so thumbScale is 30 / 169, about 0.18 rows per pixel.
        thumbScale = (float) hidden / (float) travel;

        // y 100 gives p 69 and a scrollRow of 12; a negative scale from a short list gives a
        // negative row, which applyScrollRow clamps to 0.
        const auto p = juce::jlimit (0, travel + 1, y - thumbHeight);
        scrollRow = (int) ((float) p * thumbScale);

        // Repaints only when the thumb crosses into another row.
        if (scrollRow != lastScrollRow)
        {
            lastScrollRow = scrollRow;
            applyScrollRow();
        }
    }
    else if (listPressed)
    {
        // One row per drag event while the pointer is held above or below the grid.
        const auto hidden = hiddenRows();

        if (y > height)
        {
            // Only firstRow moves here; scrollRow and the thumb stay where they were.
            firstRow = juce::jmax (0, juce::jmin (firstRow + 1, rowCount - 1, hidden));
            repaint();
        }
        else if (y < 0 && firstRow > 0)
        {
            // Steps up one row, never past the hidden rows.
            firstRow = juce::jmax (0, juce::jmin (juce::jmin (firstRow, rowCount) - 1, hidden));
            repaint();
        }
    }
}

void QorGrid::wheelMoved (int y, float deltaY)
{
    if (y < 0)
        return;

    // A negative deltaY (wheel pulled toward the user) moves down the list.
    if (deltaY < 0.0f)
        ++scrollRow;
    else if (deltaY > 0.0f)
        --scrollRow;

    // lastScrollRow keeps the unclamped value, so at the bottom (scrollRow clamped from 31 to 30)
    // a further down step makes 31 again, matches, and is dropped without a repaint.
    if (scrollRow == lastScrollRow)
        return;

    lastScrollRow = scrollRow;
    applyScrollRow();
}

void QorGrid::mouseDown (const juce::MouseEvent& e)
{
    pressAt (e.x, e.y, isContextClick (e.mods));
}

void QorGrid::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void QorGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    wheelMoved (e.y, wheel.deltaY);
}

void QorGrid::resized()
{
    // Cached here for layout and hit testing; until the first resize both are 0 and no rows paint.
    width = getWidth();
    height = getHeight();
}

void QorGrid::paint (juce::Graphics& g)
{
    // The texture shows at a quarter opacity under the rows and again over everything.
    const auto textureWidth = width - scrollBarWidth - GridLayout::textureRightGap;
    // The lambda is drawn twice, under the rows and again on top, and is skipped when the area is
    // empty.
    const auto paintTexture = [&]
    {
        if (textureWidth > 0 && height > 0)
        {
            g.setColour (GridLayout::textureTint);
            g.drawImage (backgroundImage, 0, 0, textureWidth, height,
                         0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
        }
    };

    paintTexture();

    auto font = arialFont ((float) fontHeight);
    g.setFont (font);

    // Rows past rowCount are never painted.
    for (int i = 0; i < visibleRows(); ++i)
        paintRow (g, i, font);

    paintScrollBar (g);
    paintTexture();
}

void QorGrid::paintRow (juce::Graphics& g, int viewRow, juce::Font& font)
{
    const auto r = firstRow + viewRow;
    const auto s = rowSlot (r);
    const auto b = rowBank (r);
    const auto y = viewRow * rowStep();

    juce::String name, category;
    {
        // The lock covers only the reads; drawing happens after it is released. A missing bank
        // leaves name and category empty.
        const EditDataLock::ScopedLockType sl (owner.dataLock);

        if (isComboGrid)
        {
            if (const auto* bank = owner.comboBank.get())
            {
                name = comboNameInBank (*bank, s);
                category = categoryName (categoryOf (bank->data, s, model::comboRecordSize), {});
            }
        }
        else if (juce::isPositiveAndBelow (b, model::numProgramBanks))
        {
            if (const auto* bank = owner.programBanks[b])
            {
                name = programNameInBank (*bank, s);
                category = categoryName (categoryOf (bank->data, s, model::programRecordSize), {});
            }
        }
    }

    const auto c0 = columnWidth (0);
    const auto c1 = columnWidth (1);
    // The line spans the first three columns plus the overhang; a missing width counts as 0.
    const auto lineWidth = c0 + c1 + columnWidth (2) + GridLayout::lineOverhang;

    g.setColour (GridLayout::rowLineColour);
    g.drawRect (0, y, lineWidth, 1, 1);

    const auto selected = r == selectedRow;
    juce::uint32 colours[3];

    if (selected)
    {
        g.setFont (font.boldened());
        // A colour value of 0 skips the fill. The selected fill reaches three pixels below the
        // row, while the plain fill stops a pixel short of the next row.
        if (selectedRowColour != 0)
        {
            g.setColour (juce::Colour (selectedRowColour));
            g.fillRect (0, y, lineWidth, rowHeight + GridLayout::selectedFillOverhang);
        }
        colours[0] = selectedNumberColour;
        colours[1] = selectedNameColour;
        colours[2] = selectedCategoryColour;
    }
    else
    {
        if (rowColour != 0)
        {
            g.setColour (juce::Colour (rowColour));
            g.fillRect (0, y, lineWidth, rowHeight - 1);
        }
        colours[0] = numberColour;
        colours[1] = nameColour;
        colours[2] = categoryColour;
    }

    // A row at y 40 with 13-pixel text has its baseline at 57.
    const auto baseline = y + fontHeight + GridLayout::baselineGap;
    g.setColour (juce::Colour (colours[0]));
    // Combo rows show the slot number; program rows show bank and slot.
    g.drawSingleLineText (isComboGrid ? numberText (r) : slotText (r), GridLayout::firstColumnTextX, baseline);
    g.setColour (juce::Colour (colours[1]));
    g.drawSingleLineText (name, c0 + GridLayout::columnTextInset, baseline);
    g.setColour (juce::Colour (colours[2]));
    g.drawSingleLineText (category, c0 + c1 + GridLayout::columnTextInset, baseline);

    // Restores the plain font, since setFont changed the graphics state for the rows that follow.
    if (selected)
        g.setFont (font);
}

void QorGrid::paintScrollBar (juce::Graphics& g)
{
    // The thumb travels the height less its own; with no travel there is nothing to place.
    const auto travel = height - thumbHeight;
    // The thumb's travel is the full height less the thumb, so each paint overwrites the scale
    // that dragTo computed from the track.
    thumbScale = travel > 0 ? (float) (rowCount - visibleRows()) / (float) travel : 0.0f;

    // The track covers only whole rows, like rowsPerPage.
    const auto trackHeight = rowStep() * rowsPerPage();
    const juce::Rectangle<int> track (listWidth(), 0, scrollBarWidth - 2, trackHeight);
    // The bar area is filled with rowColour even when all rows fit; a value of 0 is transparent.
    g.setColour (juce::Colour (rowColour));
    g.fillRect (track);

    // The track and thumb show only when the rows do not all fit.
    if (rowStep() * rowCount <= trackHeight)
        return;

    g.setColour (GridLayout::scrollTrackColour);
    g.fillRoundedRectangle (track.toFloat(), GridLayout::scrollTrackCorner);
    g.setColour (GridLayout::scrollTrackOutline);
    g.drawRoundedRectangle (track.toFloat(), GridLayout::scrollTrackCorner, 1.0f);

    if (thumbScale <= 0.0f)
        return;

    // scrollRow 12 at a scale of 30 / 174 places the thumb at 69, clamped to the travel.
    const auto thumbY = juce::jlimit (0, travel, (int) ((float) scrollRow / thumbScale));
    g.setColour (GridLayout::thumbTint);
    // The x offset is 1 pixel at the default scroll bar width.
    g.drawImage (thumbImage, listWidth() + scrollBarWidth / GridLayout::defaultScrollBarWidth, thumbY, scrollBarWidth, thumbHeight,
                 0, 0, GridLayout::thumbSourceWidth, thumbImage.getHeight());
}

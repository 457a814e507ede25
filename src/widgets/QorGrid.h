#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// Sizes, colours and fill modes of the program and combo grid.
namespace GridLayout
{
/** What showPrograms and showCombos list: one bank's 128 slots, or every slot of one category. */
inline constexpr int bankMode = 0;
inline constexpr int categoryMode = 1;

inline constexpr int defaultScrollBarWidth = 18;
inline constexpr int defaultThumbHeight = 31;
/** Used until the owner sets its own row height and text height. */
inline constexpr int defaultRowHeight = 20;
inline constexpr int defaultFontHeight = 13;

/** Text x positions: the first column at 7, the others 6 pixels into their column. */
inline constexpr int firstColumnTextX = 7;
inline constexpr int columnTextInset = 6;
/** The row line runs this far past the first three columns. */
inline constexpr int lineOverhang = 4;
/** The text baseline lies this far below the row's top plus the text height. */
inline constexpr int baselineGap = 4;
/** The highlighted row's fill reaches this far below the row. */
inline constexpr int selectedFillOverhang = 3;
/** The texture stops this far left of the scroll bar. */
inline constexpr int textureRightGap = 15;
inline constexpr float scrollTrackCorner = 2.0f;
/** The thumb picture is taken from this source rectangle (wider than the picture; JUCE clips it). */
inline constexpr int thumbSourceWidth = 18;

const juce::Colour textureTint { 0x40000000 };
const juce::Colour rowLineColour { 0xff555555 };
const juce::Colour scrollTrackColour { 0xff1f2224 };
const juce::Colour scrollTrackOutline { 0x55808040 };
const juce::Colour thumbTint { 0xcc000000 };
} // namespace GridLayout

/** The scrolling list of program or combo slots in which the user picks a slot of the MIDI link's
    banks. Each row shows the slot's number, its name and its category, read from the banks at
    every paint. The grid lists either the 128 slots of one bank or the matching slots of every bank
    of one category. It never changes a bank: it stores an event code (91 a row chosen, 88 a
    context click in the category column, 90 a context click elsewhere) with the chosen row, slot
    and bank, and sends a change message; the owner acts. Messages coalesce, so a press that both
    chooses a row and is a context click is seen once, with the context code.

    The owner sets the column widths, then (if it wishes) a lower `columnCount`, the row height,
    text height, colours and scroll bar width, registers as change listener and fills the grid.

    Mouse input arrives through pressAt, dragTo and wheelMoved (component pixels), which the JUCE
    overrides call. Message thread only; it reads the banks without changing them. */
class QorGrid : public juce::Component,
                public juce::ChangeListener,
                public juce::ChangeBroadcaster
{
public:
    /** A grid of the link's program banks (isComboGrid false) or of its combo bank (true). */
    QorGrid (MidiCntrState& owner, bool isComboGrid);
    ~QorGrid() override;

    /** Copies the widths; `columnCount` becomes their number; clears the selection and scrolls
        to the top. */
    void setColumnWidths (const juce::Array<int>& widths);

    /** Fills the rows with programs: bankMode lists the 128 slots of bank `value` (0 to 3; any
        other bank lists nothing), categoryMode every program of banks A to D whose category is
        `value`. Any other mode lists nothing. Clears the selection, scrolls to the top, repaints. */
    void showPrograms (int mode, int value);

    /** The same for the combo bank: bankMode the 128 combos (`value` is kept as their bank),
        categoryMode the combos whose category is `value`. */
    void showCombos (int mode, int value);

    /** "A:001" to "D:128": the row's bank letter, a colon and its slot plus one; "A:001" past the rows. */
    juce::String slotText (int row) const;
    /** "001" to "128": the row's slot plus one; "001" past the rows. */
    juce::String numberText (int row) const;

    /** A press at (x, y); `contextClick` for the right button or the Ctrl key. */
    void pressAt (int x, int y, bool contextClick);
    /** The pointer dragged to y: moves the thumb, or scrolls one row when a list press is dragged
        above or below the grid. */
    void dragTo (int y);
    /** One wheel event at y: below 0 scrolls one row down, above 0 one row up. */
    void wheelMoved (int y, float deltaY);

    /** Rows that fit the height, and rows that do not fit (negative when all fit). */
    int visibleRows() const;
    int hiddenRows() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    MidiCntrState& owner;
    const bool isComboGrid;

    /** Slot (0 to 127) and bank of each row. */
    juce::Array<int> rowSlots;
    juce::Array<int> rowBanks;
    int rowCount = 0;
    juce::Array<int> columnWidths;
    /** Columns taken into account by hit testing; the owner may lower it after setColumnWidths. */
    int columnCount = 0;
    int rowHeight = GridLayout::defaultRowHeight;
    int fontHeight = GridLayout::defaultFontHeight;
    int scrollBarWidth = GridLayout::defaultScrollBarWidth;
    int thumbHeight = GridLayout::defaultThumbHeight;
    int firstRow = 0;
    /** The scroll position in rows that places the thumb, and the last value applied. */
    int scrollRow = 0;
    int lastScrollRow = 0;
    /** Hidden rows per pixel of thumb travel; 0 while there is no travel. */
    float thumbScale = 0.0f;
    int selectedRow = -1;
    int selectedSlot = 0;
    int selectedBank = 0;
    int hitColumn = 0;
    int eventCode = 0;
    /** The arguments of the last showPrograms and showCombos; owners refill with them. */
    int programMode = 0;
    int programValue = 0;
    int comboMode = 0;
    int comboValue = 0;
    /** Row backgrounds; 0 fills nothing. */
    juce::uint32 rowColour = 0;
    juce::uint32 selectedRowColour = 0;
    juce::uint32 numberColour = 0xffdadada;
    juce::uint32 nameColour = 0xffdadada;
    juce::uint32 categoryColour = 0xffdadada;
    juce::uint32 selectedNumberColour = 0xffffffff;
    juce::uint32 selectedNameColour = 0xffffffff;
    juce::uint32 selectedCategoryColour = 0xffffffff;
    juce::Image backgroundImage;
    juce::Image thumbImage;
    bool listPressed = false;
    bool thumbDragging = false;
    /** The size as of the last resize; layout and hit testing use these. */
    int width = 0;
    int height = 0;

private:
    /** The row height used in divisions: never below 1. */
    int rowStep() const;
    int listWidth() const;
    int columnWidth (int column) const;
    int rowSlot (int row) const;
    int rowBank (int row) const;
    /** Rows that fit the height, whatever the row count. */
    int rowsPerPage() const;
    /** Scrolls to `scrollRow` limited to the hidden rows, and repaints. */
    void applyScrollRow();
    void clearRows();
    /** Adds the 128 slots of `bank` as rows. */
    void addBankRows (int bank);
    /** Adds as rows of `bank` the slots whose category byte is `category`; every slot has category
        0 when `bankData` is null. The caller holds the owner's data lock. */
    void addCategoryRows (const juce::Array<juce::uint8>* bankData, int recordSize, int bank, int category);
    void paintRow (juce::Graphics& g, int viewRow, juce::Font& font);
    void paintScrollBar (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorGrid)
};

/*
 * Keeps a library of fixed-size program records in one memory block and shows it as a filterable,
 * scrolling list. importProgramBank and appendRecords fill importBuffer with records that have
 * their duplicates removed. commitImport then appends them to, or replaces, `records` and calls
 * rebuildIndex, which rebuilds the row-to-record map `rows` and the per-category counts and resets
 * the selection and the scroll. importProgramFile adds a single program straight into the library
 * and selects it. The free functions read names, compare records, build and parse the library file
 * image (head marker, records, tail marker) and merge this instance's edits into a file's records.
 * paint stores thumbY, which pressAt uses to hit-test the thumb.
 */
#include "QorFile.h"

#include "FileMan.h"
#include "LibrarianConstants.h"
#include "ListScrollStrip.h"
#include "engine/SettingsFiles.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetArt.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

using namespace kervex::librarian;
using namespace kervex::model;

namespace
{
constexpr size_t recordBytes = (size_t) programRecordSize;

// A name byte from this range shows as its character; any other byte as nameStandIn.
constexpr int firstShownNameByte = 32;
constexpr int lastShownNameByte = 127;
constexpr juce::juce_wchar nameStandIn = 'A';

// Two bytes of the name that differ between most programs, compared before the whole name.
constexpr int secondNameProbe = nameOffset + 3;

// Rows.
constexpr int slotRowRowInsetRight = 4;
constexpr int slotRowRowFrameTop = 4;
constexpr int slotRowRowFrameShrink = 8;
constexpr float slotRowRowFrameCorner = 4.0f;
constexpr float slotRowRowFrameThickness = 2.0f;
constexpr int slotRowNumberX = 7;
constexpr int slotRowNumberBaseline = 18;
constexpr int slotRowNameX = 44;
constexpr int slotRowNameBaseline = 22;
constexpr int slotRowCategoryBoxTop = 6;
constexpr int slotRowCategoryBoxRightInset = 20;
constexpr int slotRowCategoryBoxHeight = 20;

// Scroll bar: the lane and the thumb stand beside the rows, offset by a fraction of the thumb width.
constexpr int thumbOffsetDivisor = 18;

// These are the values that autoScrollDirection holds.
constexpr int scrollUp = 1;
constexpr int scrollDown = 0;

/** 64-bit FNV-1a of one record: equal records hash alike, so only records with the same hash need
    the byte-by-byte comparison. */
std::uint64_t recordHash (const juce::uint8* record)
{
    // These are FNV-1a's 64-bit offset basis and prime; every byte of the record is folded in with
    // an XOR followed by a multiply.
    std::uint64_t hash = 14695981039346656037ull;

    for (size_t i = 0; i < recordBytes; ++i)
        hash = (hash ^ record[i]) * 1099511628211ull;

    return hash;
}
} // namespace

bool libraryRecordSameName (const juce::MemoryBlock& block, int index, const juce::uint8* record)
{
    // An index past the last whole record or a null record gives false.
    if (index < 0 || (size_t) index >= block.getSize() / recordBytes || record == nullptr)
        return false;

    const auto* stored = static_cast<const juce::uint8*> (block.getData()) + (size_t) index * recordBytes;
    // Only the nameLength name bytes are compared.
    return std::memcmp (stored + nameOffset, record + nameOffset, (size_t) nameLength) == 0;
}

juce::String libraryRecordName (const juce::MemoryBlock& block, int index)
{
    juce::String name;
    const bool inside = index >= 0 && (size_t) index < block.getSize() / recordBytes;
    const auto* stored = inside ? static_cast<const juce::uint8*> (block.getData()) + (size_t) index * recordBytes : nullptr;

    for (int i = 0; i < nameLength; ++i)
    {
        const int b = stored != nullptr ? stored[nameOffset + i] : 0;
        name += juce::String::charToString (b >= firstShownNameByte && b <= lastShownNameByte ? (juce::juce_wchar) b : nameStandIn);
    }

    return name;
}

bool libraryRecordsSame (const juce::uint8* a, const juce::uint8* b)
{
    // Cheap probes reject most mismatches first: the category, the first name byte and the fourth
    // name byte. Both pointers must address whole records.
    if (a[categoryOffset] != b[categoryOffset] || a[nameOffset] != b[nameOffset]
        || a[secondNameProbe] != b[secondNameProbe])
        return false;

    if (std::memcmp (a + nameOffset, b + nameOffset, (size_t) nameLength) != 0 || a[0] != b[0])
        return false;

    // Together with byte 0 checked above, this covers every byte, so the result is exact equality
    // of the whole record.
    return std::memcmp (a + 1, b + 1, recordBytes - 1) == 0;
}

QorFile::QorFile() : thumbImage (loadWidgetArt (ArtCatalogue::libraryThumb))
{
    // categoryCounts gets one zero per counted category; rebuildIndex's fill(0) depends on that
    // size being set here.
    categoryCounts.insertMultiple (0, 0, libraryCountedCategories);
    setWantsKeyboardFocus (true);
    setOpaque (true);
}

QorFile::~QorFile() = default;

void QorFile::addListener (QorFileListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Call>
void QorFile::callListeners (Call call)
{
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

// Records --------------------------------------------------------------------------------------

int QorFile::recordCount() const noexcept
{
    // A trailing partial record is not counted.
    return (int) (records.getSize() / recordBytes);
}

const juce::uint8* QorFile::record (int index) const noexcept
{
    if (index < 0 || index >= recordCount())
        return nullptr;

    return static_cast<const juce::uint8*> (records.getData()) + (size_t) index * recordBytes;
}

juce::uint8* QorFile::record (int index) noexcept
{
    if (index < 0 || index >= recordCount())
        return nullptr;

    return static_cast<juce::uint8*> (records.getData()) + (size_t) index * recordBytes;
}

int QorFile::findRecord (const juce::uint8* candidate) const
{
    // Returns the index of the first equal record, or -1 when there is none.
    for (int i = 0, n = recordCount(); i < n; ++i)
        if (libraryRecordsSame (record (i), candidate))
            return i;

    return -1;
}

void QorFile::removeRecord (int index)
{
    // Leaves rows and categoryCounts as they were until rebuildIndex runs.
    if (index >= 0 && index < recordCount())
        records.removeSection ((size_t) index * recordBytes, recordBytes);
}

void QorFile::appendRecords (const juce::MemoryBlock& block, size_t offset)
{
    // Only whole records are taken; an offset at or past the block's end leaves nothing to take.
    const auto size = block.getSize();

    // This return comes before importBuffer.reset(), so a block with no whole record after the
    // offset leaves the previous import in the buffer.
    if (offset > size || size - offset < recordBytes)
        return;

    // importBuffer is replaced rather than added to; `records` stays untouched until commitImport.
    importBuffer.reset();

    // Trailing bytes that make less than one record are dropped.
    const auto count = (size - offset) / recordBytes;
    const auto* first = static_cast<const juce::uint8*> (block.getData()) + offset;
    // The records taken so far by their hash; a bucket holds the import buffer's record indices.
    std::unordered_multimap<std::uint64_t, size_t> taken;
    taken.reserve (count);
    size_t kept = 0;
    // The buffer is sized for the worst case, no duplicates, and shrunk to the kept count at the
    // end.
    importBuffer.ensureSize (count * recordBytes);

    for (size_t i = 0; i < count; ++i)
    {
        const auto* candidate = first + i * recordBytes;
        const auto hash = recordHash (candidate);
        const auto [from, to] = taken.equal_range (hash);
        bool seen = false;

        // Only records in the same hash bucket are compared byte by byte. Duplicates are removed
        // within this block only, not against the library.
        for (auto it = from; it != to && ! seen; ++it)
            seen = libraryRecordsSame (static_cast<const juce::uint8*> (importBuffer.getData()) + it->second * recordBytes, candidate);

        if (seen)
            continue;

        // The first copy of each record is kept, in its original order.
        importBuffer.copyFrom (candidate, (int) (kept * recordBytes), recordBytes);
        taken.emplace (hash, kept);
        ++kept;
    }

    importBuffer.setSize (kept * recordBytes);
}

void QorFile::importProgramBank (const Bank_Program& bank, int count)
{
    count = juce::jmax (0, count);
    // The block is zero-filled, so when the bank holds fewer than `count` records the rest are
    // all-zero and then collapse to a single record.
    juce::MemoryBlock block ((size_t) count * recordBytes, true);
    // At most the block's size is copied from the bank.
    const auto available = juce::jlimit (0, (int) block.getSize(), bank.data.size());

    if (available > 0)
        block.copyFrom (bank.data.begin(), 0, (size_t) available);

    appendRecords (block, 0);
}

void QorFile::commitImport (bool append)
{
    // Any trailing partial record in the buffer is left out.
    const auto whole = importBuffer.getSize() / recordBytes * recordBytes;

    // An empty import changes nothing, even when append is false.
    if (whole == 0)
        return;

    if (! append)
        records.reset();

    // importBuffer is not cleared, so committing twice adds the same records twice.
    records.append (importBuffer.getData(), whole);
    // Every commit switches the list back to showing all records.
    rebuildIndex (libraryShowAll);
}

void QorFile::rebuildIndex (int mode)
{
    filterMode = mode;
    // The selection and the scroll are always reset, even when the mode does not change.
    selectedRow = -1;
    selectedRecord = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    appliedScrollPosition = 0;
    rows.clearQuick();

    const int n = recordCount();
    rows.ensureStorageAllocated (n);

    for (int i = 0; i < n; ++i)
        if (mode != libraryShowCategory || record (i)[categoryOffset] == filterCategory)
            rows.add (i);

    rowCount = rows.size();
    repaint();

    // The counts cover every record, whatever the filter; categories at or above
    // libraryCountedCategories are not counted.
    categoryCounts.fill (0);

    for (int i = 0; i < n; ++i)
        if (const int category = record (i)[categoryOffset]; category < libraryCountedCategories)
            categoryCounts.getReference (category)++;

    callListeners ([] (QorFileListener& l) { l.qorFileChanged (libraryIndexRebuilt, libraryIndexRebuiltValue); });
}

void QorFile::importProgramFile (const juce::String& name, const juce::MemoryBlock& recordBlock)
{
    DSI_Program program;
    program.setRawData (recordBlock);
    program.setName (name);

    // Data shorter than the category offset counts as category 0.
    const int category = program.data.size() > categoryOffset ? program.data[categoryOffset] : 0;
    int existing = -1;

    // Only data of exactly one record's size is added, and only when the library does not already
    // hold an equal record.
    if (program.data.size() == programRecordSize)
    {
        existing = findRecord (program.data.begin());

        if (existing < 0)
            records.append (program.data.begin(), recordBytes);
    }

    // The current filter mode is kept.
    rebuildIndex (filterMode);

    // The added program's row is selected, which applies it. A program that was there already
    // selects its own row when that is shown; the last row would be another program.
    int row = -1;

    if (existing >= 0)
        row = rows.indexOf (existing);
    else if ((filterMode == libraryShowAll || category == filterCategory) && rowCount > 0)
        row = rowCount - 1;

    if (row >= 0)
        selectRow (row);
}

void QorFile::selectRow (int row)
{
    selectedRow = row;
    // The listeners receive the record index, not the row.
    selectedRecord = rows[row];
    repaint();
    callListeners ([this] (QorFileListener& l) { l.qorFileChanged (libraryRowSelected, selectedRecord); });
}

// Library file ---------------------------------------------------------------------------------

juce::MemoryBlock QorFile::libraryFileImage() const
{
    return libraryFileImageOf (records);
}

bool QorFile::writeLibraryFile (const juce::File& path)
{
    const auto image = libraryFileImage();

    // An empty library writes nothing and reports false.
    if (image.isEmpty())
        return false;

    return saveDataToFile (image, path);
}

void QorFile::saveLibraryAs (std::function<void (bool)> done)
{
    // The image is built inside the callback, so it holds the records as they are when the file is
    // chosen.
    files.browseForFile (saveFileMode, saveLibraryFileType, untitledLibraryName, *this,
                         [this, done = std::move (done)] (bool chosen)
    {
        const auto image = libraryFileImage();
        // done gets false when the choice is cancelled, the library is empty or the write fails.
        const bool saved = chosen && ! image.isEmpty() && files.writeChosenFile (image);

        if (done)
            done (saved);
    });
}

bool startsWithLibraryHead (const void* bytes, size_t size)
{
    // Checks only the head marker's bytes at the start.
    return bytes != nullptr && size >= (size_t) libraryMarkerLength
        && std::memcmp (bytes, libraryFileHead, (size_t) libraryMarkerLength) == 0;
}

juce::MemoryBlock libraryRecordsOf (const juce::MemoryBlock& fileContents)
{
    const auto head = (size_t) libraryMarkerLength;
    const auto size = fileContents.getSize();

    // Anything shorter than the head plus one record gives an empty block.
    if (size < head + recordBytes)
        return {};

    // Skips the head and keeps as many whole records as follow it, without checking the marker
    // itself.
    return { static_cast<const char*> (fileContents.getData()) + head, (size - head) / recordBytes * recordBytes };
}

juce::MemoryBlock libraryFileImageOf (const juce::MemoryBlock& records)
{
    juce::MemoryBlock image;
    // Three records, for example, give a head, 3 * recordBytes and a tail the length of the head.
    const auto whole = records.getSize() / recordBytes * recordBytes;

    if (whole == 0)
        return image;

    const auto head = (size_t) libraryMarkerLength;
    image.setSize (head + whole + head);
    image.copyFrom (libraryFileHead, 0, head);
    image.copyFrom (records.getData(), (int) head, whole);
    image.copyFrom (libraryFileTail, (int) (head + whole), head);
    return image;
}

// Works out what changed between `before` and `ours` and applies those changes to the records in
// `file`, keeping the file's own order and any edits another instance made there.
juce::MemoryBlock mergeLibraryRecords (const juce::MemoryBlock& file, const juce::MemoryBlock& before,
                                       const juce::MemoryBlock& ours)
{
    // Records as strings of their 400 bytes, so that equal records meet in hash maps.
    using Record = std::string;

    // A trailing partial record is ignored.
    const auto split = [] (const juce::MemoryBlock& block)
    {
        std::vector<Record> list;
        const auto* bytes = static_cast<const char*> (block.getData());

        for (size_t at = 0; at + recordBytes <= block.getSize(); at += recordBytes)
            list.emplace_back (bytes + at, recordBytes);

        return list;
    };

    // A record with its name and category blanked: what a rename or a new category leaves alone.
    const auto sound = [] (Record r)
    {
        r[(size_t) categoryOffset] = 0;
        std::fill (r.begin() + nameOffset, r.begin() + nameOffset + nameLength, 0);
        return r;
    };

    // Trailing bytes short of a whole record are ignored in all three blocks.
    const auto was = split (before);
    const auto now = split (ours);
    auto merged = split (file);

    // This instance's changes, repeats counted: the records of `before` that `ours` lacks
    // (removed) and those of `ours` that `before` lacked (added).
    std::unordered_map<Record, int> unmatched;

    for (const auto& r : was)
        ++unmatched[r];

    std::vector<Record> added;

    for (const auto& r : now)
    {
        if (auto& count = unmatched[r]; count > 0)
            --count;
        else
            added.push_back (r);
    }

    std::vector<Record> removed;

    // Walking `was` keeps the removed records in the order of `before`, with repeats counted.
    for (const auto& r : was)
    {
        if (auto& count = unmatched[r]; count > 0)
        {
            removed.push_back (r);
            --count;
        }
    }

    // A removed record and an added one with the same sound are one record renamed or
    // re-categorised here: the added one is its change.
    std::unordered_multimap<Record, size_t> addedBySound;

    for (size_t i = 0; i < added.size(); ++i)
        addedBySound.emplace (sound (added[i]), i);

    std::vector<bool> placed (added.size(), false);

    // Records are counted, not taken as a set: a record `ours` holds twice (a copy made on
    // purpose) ends twice in the file, while one both instances added ends once.
    std::unordered_map<Record, int> held, wanted;

    for (const auto& r : now)
        ++wanted[r];

    for (const auto& r : merged)
        ++held[r];

    // Each removed record pairs with at most one added record of the same sound, because the pair
    // is erased from addedBySound.
    for (const auto& r : removed)
    {
        const Record* change = nullptr;

        if (const auto it = addedBySound.find (sound (r)); it != addedBySound.end())
        {
            change = &added[it->second];
            placed[it->second] = true;
            addedBySound.erase (it);
        }

        // The first equal copy in the file is the one that gets replaced or erased.
        const auto at = std::find (merged.begin(), merged.end(), r);

        if (at == merged.end())
        {
            // The file no longer holds the record: another instance removed or changed it. A
            // change made here is added at the end, below.
            if (change != nullptr)
                placed[(size_t) (change - added.data())] = false;

            continue;
        }

        // One copy of the removed record leaves the file's count.
        --held[r];

        // The change replaces the old record in place, so a renamed record keeps its position.
        // When the file already holds as many copies as ours wants, the old record is erased
        // instead.
        if (change != nullptr && held[*change] < wanted[*change])
        {
            *at = *change;
            ++held[*change];
        }
        else
        {
            merged.erase (at);
        }
    }

    for (size_t i = 0; i < added.size(); ++i)
    {
        // Added records are appended in the order of `ours`, skipping any that the file already
        // holds as often as ours does.
        if (placed[i] || held[added[i]] >= wanted[added[i]])
            continue;

        merged.push_back (added[i]);
        ++held[added[i]];
    }

    juce::MemoryBlock result (merged.size() * recordBytes);

    for (size_t i = 0; i < merged.size(); ++i)
        result.copyFrom (merged[i].data(), (int) (i * recordBytes), recordBytes);

    return result;
}

// Scrolling ------------------------------------------------------------------------------------

int QorFile::visibleRows() const noexcept
{
    // height comes from resized and is 0 before it first runs.
    return scrollstrip::visibleRows (height, rowHeight);
}

int QorFile::scrollRange() const noexcept
{
    return scrollstrip::maxTop (rowCount, visibleRows());
}

bool QorFile::canScroll() const noexcept
{
    return visibleRows() < rowCount;
}

void QorFile::scrollTo (int position)
{
    // scrollPosition takes the raw request before the comparison, so a request equal to the
    // applied position still leaves it matching.
    scrollPosition = position;

    if (position == appliedScrollPosition)
        return;

    // The position is clamped to 0 through scrollRange; firstVisibleRow then follows it exactly.
    const auto clamped = juce::jlimit (0, scrollRange(), position);
    scrollPosition = clamped;
    appliedScrollPosition = clamped;
    firstVisibleRow = clamped;
    repaint();
}

// Mouse ----------------------------------------------------------------------------------------

void QorFile::pressAt (int x, int y)
{
    pressedInRows = false;
    draggingThumb = false;

    // thumbY comes from the last paint that drew the strip.
    const auto press = scrollstrip::pressAt (x, y, listWidth, canScroll(), thumbY, thumbHeight);

    if (press == scrollstrip::Press::rows)
    {
        pressedInRows = true;

        // An empty list clears selectedRow without a repaint or a notification.
        if (rowCount == 0)
        {
            selectedRow = -1;
            return;
        }

        // For example, y 75 with rowHeight 34 and firstVisibleRow 10 gives row 12. The jmax guards
        // against a zero row height.
        const int row = juce::jlimit (0, rowCount - 1, y / juce::jmax (1, rowHeight) + firstVisibleRow);
        // Every press notifies the listeners, including a press on the row already selected.
        selectRow (row);
        return;
    }

    if (press == scrollstrip::Press::thumb)
    {
        draggingThumb = true;
    }
    else if (press == scrollstrip::Press::above || press == scrollstrip::Press::below)
    {
        autoScrollDirection = press == scrollstrip::Press::above ? scrollUp : scrollDown;
        scrollTo (scrollPosition + (autoScrollDirection == scrollUp ? -1 : 1));
        startTimer (scrollstrip::repeatIntervalMs);
    }
}

void QorFile::dragTo (int y)
{
    if (draggingThumb)
    {
        // The thumb's travel is the visible rows' height minus the thumb's height.
        const auto drag = scrollstrip::dragThumb (y, thumbHeight, rowHeight * visibleRows() - thumbHeight, scrollRange());

        if (drag.scrolls)
        {
            scrollRatio = drag.ratio;
            scrollTo (drag.position);
        }
        return;
    }

    if (pressedInRows)
    {
        // Each drag event past the bottom or top edge scrolls one row through scrollTo, which
        // moves the thumb as well.
        if (y > height)
            scrollTo (scrollPosition + 1);
        else if (y < 0)
            scrollTo (scrollPosition - 1);
    }
}

void QorFile::release()
{
    stopTimer();
}

void QorFile::wheelMoved (float deltaY)
{
    if (const int step = scrollstrip::wheelStep (deltaY); step != 0 && canScroll())
        scrollTo (scrollPosition + step);
}

void QorFile::timerCallback()
{
    scrollTo (scrollPosition + (autoScrollDirection == scrollUp ? -1 : 1));
}

void QorFile::mouseDown (const juce::MouseEvent& e)
{
    if (isShowing())
        grabKeyboardFocus();

    pressAt (e.x, e.y);
}

void QorFile::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.y);
}

void QorFile::mouseUp (const juce::MouseEvent&)
{
    release();
}

void QorFile::mouseDoubleClick (const juce::MouseEvent&)
{
    // The listeners always get (0, 0); the selection comes from the mouseDown before it.
    callListeners ([] (QorFileListener& l) { l.qorFileDoubleClicked (0, 0); });
}

void QorFile::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    wheelMoved (wheel.deltaY);
}

void QorFile::resized()
{
    width = getWidth();
    // height drives visibleRows, the track's length and the thumb's placement.
    height = getHeight();
}

// Drawing --------------------------------------------------------------------------------------

juce::Image QorFile::drawRow (int row, bool selected) const
{
    const int w = juce::jmax (1, listWidth - slotRowRowInsetRight);
    const int h = juce::jmax (1, rowHeight);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    const int style = selected ? juce::Font::bold : juce::Font::plain;

    g.fillAll (backgroundColour);

    const juce::Rectangle<float> frame (0.0f, (float) slotRowRowFrameTop, (float) w, (float) (h - slotRowRowFrameShrink));
    g.setColour (selected ? selectedRowFillColour : rowFillColour);
    g.fillRoundedRectangle (frame, slotRowRowFrameCorner);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (frame, slotRowRowFrameCorner, slotRowRowFrameThickness);

    // The shown number is row + 1, the position in the filtered list, not the record's index.
    const int recordIndex = rows[row];
    const auto* bytes = record (recordIndex);

    g.setColour (selected ? selectedNumberColour : numberColour);
    g.setFont (arialFont (numberTextHeight, style));
    g.drawSingleLineText (juce::String (row + 1), slotRowNumberX, slotRowNumberBaseline);

    g.setColour (selected ? selectedNameColour : nameColour);
    g.setFont (arialFont (nameTextHeight, style));
    g.drawSingleLineText (libraryRecordName (records, recordIndex), slotRowNameX, slotRowNameBaseline);

    g.setColour (selected ? selectedCategoryColour : categoryColour);
    g.setFont (arialFont (categoryTextHeight, style));
    // A missing record shows category 0.
    g.drawText (categoryName (bytes != nullptr ? bytes[categoryOffset] : 0, kTextOutsideList),
                juce::Rectangle<int> (0, slotRowCategoryBoxTop, listWidth - slotRowCategoryBoxRightInset, slotRowCategoryBoxHeight),
                juce::Justification::bottomRight, true);

    return image;
}

void QorFile::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const int visible = visibleRows();

    for (int i = 0; i < visible && i < rowCount; ++i)
    {
        const int r = firstVisibleRow + i;

        // Only the selected row is drawn in bold with the selected colours.
        if (r >= 0 && r < rowCount)
            g.drawImageAt (drawRow (r, r == selectedRow), 0, i * rowHeight);
    }

    if (! canScroll())
        return;

    // With a thumb 36 wide, 36 / 18 = 2, so the track starts at listWidth + 3 and the thumb at
    // listWidth + 2.
    scrollstrip::drawTrack (g, listWidth + thumbWidth / thumbOffsetDivisor + 1, thumbWidth, height);

    const auto place = scrollstrip::placeThumb (height, thumbHeight, scrollRange(), scrollPosition);
    scrollRatio = place.ratio;
    // Stored for pressAt's next thumb hit test.
    thumbY = place.y;

    // The thumb is drawn at its own size, not scaled to thumbWidth and thumbHeight.
    g.drawImageAt (thumbImage, listWidth + thumbWidth / thumbOffsetDivisor, thumbY);
}

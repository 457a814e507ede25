#pragma once

#include "FileMan.h"
#include "QorFileListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Bank_Program;

/** The program library: a user collection of 400-byte program records kept apart from the program
    banks, and the scrolling list that shows it on the library page.

    It holds the library's records back to back (`records`), an import buffer in which incoming
    programs wait until the page appends them or replaces the library with them, a row index that
    shows every record or the records of one category, and the number of records per category.

    The library file ("*.t4l", and "default_Lib.t4l" in the settings folder) is the 13-byte head
    "PX______Libr>", the records in list order and the 13-byte tail "<PX______Libr". The LOAD
    reader skips the head and takes the whole records after it without looking at either text;
    the default library is taken only when it starts with the head. A library without records is
    never written.

    Mouse input arrives through pressAt, dragTo, release and wheelMoved (list pixels), which the
    JUCE overrides call; the auto-scroll timer steps through timerCallback. Message thread only:
    the page's commands, painting, the mouse and the timer. The listener lock is taken only to add
    a listener; notifications walk the listeners from the last added to the first without it. */
class QorFile : public juce::Component,
                public juce::Timer
{
public:
    QorFile();
    ~QorFile() override;

    /** Adds a listener unless it is already registered. */
    void addListener (QorFileListener* listener);

    /** Fills the import buffer with the whole records of the block that start at `offset`, each
        record once (a record equal in all 400 bytes to one taken before is skipped). A block
        without a whole record from the offset on leaves the import buffer as it was. The library
        itself is not compared. */
    void appendRecords (const juce::MemoryBlock& block, size_t offset);

    /** The first `count` programs of the bank (zeros where its data ends) through `appendRecords`. */
    void importProgramBank (const Bank_Program& bank, int count);

    /** Appends the import buffer to the library (append) or replaces the library with it, then
        rebuilds the index with every record shown. An import buffer without a whole record
        commits nothing. The import buffer keeps its records until the next import. */
    void commitImport (bool append);

    /** Rebuilds the rows (mode 1: the records of `filterCategory`; any other mode: all), clears
        the selection, scrolls to the top, recounts the categories and tells the listeners 202. */
    void rebuildIndex (int mode);

    /** Adds one named program to the library unless an equal record is there already, rebuilds
        the index with the current filter and selects the program's row: the last row for a new
        record that the filter shows, the row of the equal record when that is shown, else none. */
    void importProgramFile (const juce::String& name, const juce::MemoryBlock& record);

    /** The library file of the records, or an empty block when the library has no record. */
    juce::MemoryBlock libraryFileImage() const;

    /** Writes the library file through the safe writer. Nothing is written (and an existing file
        is left alone) when the library has no record. True only when the file was written. */
    bool writeLibraryFile (const juce::File& path);

    /** Asks for a file ("Save Tetra Program Library", "Untitled") and writes the library there.
        `done` (when given) receives true only when a file was chosen and written; a cancel or a
        failed write changes nothing, and after a failed write `failedSave` names the file. The
        answer arrives while the list exists. */
    void saveLibraryAs (std::function<void (bool)> done = {});

    /** The file the last `saveLibraryAs` chose but could not write; none after a cancel or a save
        that worked. */
    const juce::File& failedSave() const noexcept { return files.failedSave; }

    /** Number of whole records in the library. */
    int recordCount() const noexcept;
    /** Record `index` of the library; nullptr outside it. */
    const juce::uint8* record (int index) const noexcept;
    juce::uint8* record (int index) noexcept;
    /** Index of the first library record equal in all 400 bytes to `candidate`, or -1. */
    int findRecord (const juce::uint8* candidate) const;
    /** Removes record `index`; the records behind it move up by one. */
    void removeRecord (int index);

    /** Rows that fit the list's height, and the highest first visible row (at least 0). */
    int visibleRows() const noexcept;
    int scrollRange() const noexcept;
    /** True when some rows do not fit. */
    bool canScroll() const noexcept;
    /** One scroll step: asks for `position` as the first visible row. */
    void scrollTo (int position);

    /** A press at (x, y): selects a row, grabs the thumb or starts auto-scrolling. */
    void pressAt (int x, int y);
    /** The pointer dragged to y: moves the thumb, or scrolls a row past either end. */
    void dragTo (int y);
    /** The mouse was released: auto-scrolling stops. */
    void release();
    /** One wheel event: a negative delta scrolls a row down, a positive one a row up. */
    void wheelMoved (float deltaY);

    /** One row as a picture: its frame, number, name and category, bold when selected. */
    juce::Image drawRow (int row, bool selected) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    /** Keys go on to the parent. */
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    /** One auto-scroll step, every 200 ms while a press above or below the thumb is held. */
    void timerCallback() override;

    juce::Array<QorFileListener*> listeners;
    juce::CriticalSection listenerLock;
    juce::Colour backgroundColour { 0xff373535 };
    /** 0 shows every record, 1 the records of `filterCategory`. */
    int filterMode = 0;
    /** Entry c: the number of records whose category byte is c (0 to 29). */
    juce::Array<int> categoryCounts;
    int filterCategory = 0;
    int rowHeight = 34;
    int rowCount = 0;
    /** The library, 400 bytes per record; a record's index is its position here. */
    juce::MemoryBlock records;
    /** Records waiting to be committed, 400 bytes each. */
    juce::MemoryBlock importBuffer;
    /** The first row scrolling asks for; `firstVisibleRow` is its clamped value, drawn at the top. */
    int scrollPosition = 0;
    int firstVisibleRow = 0;
    /** The position the last scroll step applied. */
    int appliedScrollPosition = 0;
    /** 1 scrolls up, 0 scrolls down. */
    int autoScrollDirection = 0;
    int selectedRow = -1;
    /** The record index of each shown row, in record order. */
    juce::Array<int> rows;
    int selectedRecord = -1;
    /** Width of the row area. */
    int listWidth = 242;
    int thumbHeight = 43;
    int thumbWidth = 36;
    /** The size as of the last resize. */
    int width = 0;
    int height = 0;
    juce::Colour rowFillColour { 0xff3b3b43 };
    juce::Colour numberColour { 0xffaaaaaa };
    juce::Colour nameColour { 0xffcccccc };
    juce::Colour categoryColour { 0xffbbbbbb };
    juce::Colour selectedRowFillColour { 0xff7b7f95 };
    juce::Colour selectedNumberColour { 0xffeeeeee };
    juce::Colour selectedNameColour { 0xffffffff };
    juce::Colour selectedCategoryColour { 0xffffffff };
    /** Set by `paint`: rows per pixel of thumb travel, and the thumb's top. */
    float scrollRatio = 0.0f;
    int thumbY = 0;
    float numberTextHeight = 14.0f;
    float nameTextHeight = 15.0f;
    float categoryTextHeight = 12.0f;
    bool pressedInRows = false;
    bool draggingThumb = false;
    juce::Image thumbImage;

private:
    /** The file service of the save dialog; it lives as long as the list that asks. */
    FileMan files;

    template <typename Call>
    void callListeners (Call call);
    void selectRow (int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorFile)
};

/** True when bytes 184 to 199 (the name) of record `index` of the block equal those of `record`.
    False for an index outside the block. */
bool libraryRecordSameName (const juce::MemoryBlock& block, int index, const juce::uint8* record);

/** The name of record `index` of the block: each of bytes 184 to 199 from 32 to 127 gives that
    character, any other byte (and a byte outside the block) "A". Always 16 characters. */
juce::String libraryRecordName (const juce::MemoryBlock& block, int index);

/** True when the bytes begin with the library file's head, as every library this system writes. */
bool startsWithLibraryHead (const void* bytes, size_t size);

/** The whole records of a library file's contents: every 400 bytes after the 13-byte head. */
juce::MemoryBlock libraryRecordsOf (const juce::MemoryBlock& fileContents);

/** The library file of the records (whole records only): the head, the records, the tail; an
    empty block when there is no whole record. */
juce::MemoryBlock libraryFileImageOf (const juce::MemoryBlock& records);

/** The records to write when instances share a library file: the file's records as they are now
    (`file`), with this instance's changes applied, measured from `before` (the records it read
    or last wrote) to `ours` (what it holds now). A record is recognised by its 400 bytes.

    - A record of `before` that `ours` no longer holds is removed from the file where the file
      still holds it.
    - A record of `before` that `ours` holds with another name or category (every other byte
      equal: renamed or re-categorised here) takes the old record's place where the file still
      holds that; otherwise it is added at the end.
    - A record of `ours` that `before` did not hold is added at the end.

    Records are counted: an added record is added until the file holds it as many times as `ours`
    does, so a record the file holds already is not added again, and a copy made here on purpose
    stays a copy. Records the other instance added, changed or deleted keep what it did unless
    this instance removed the same record; when both changed one record differently, both
    versions stay. */
juce::MemoryBlock mergeLibraryRecords (const juce::MemoryBlock& file, const juce::MemoryBlock& before,
                                       const juce::MemoryBlock& ours);

/** True when the two 400-byte records are equal in every byte. The category, two name bytes,
    the name and byte 0 are compared first, so most records are told apart after a few bytes. */
bool libraryRecordsSame (const juce::uint8* a, const juce::uint8* b);


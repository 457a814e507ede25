#pragma once

#include "PlugFileListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KervexAudioProcessor;

/** The scrolling list of the 128 host preset slots on the preset bank page: each row shows the
    slot's number, its name and its category, read straight from the processor's preset bank at
    every repaint (the list keeps no copy). A press selects a row and tells the listeners; a scroll
    strip at the right scrolls by dragging its thumb, by pressing above or below it (repeating every
    200 ms) or with the wheel.

    Mouse input arrives through pressAt, dragTo, release and wheelMoved (list pixels), which the
    JUCE overrides call; the repeat timer steps through timerCallback. Message thread only. The
    preset bank is read under the MIDI link's `dataLock`, held for the copy of one row's bytes. The
    listener lock is taken only to add a listener; notifications walk the listeners from the last
    added to the first without it. */
class Plugin_File : public juce::Component,
                    public juce::Timer
{
public:
    explicit Plugin_File (KervexAudioProcessor& processor);
    ~Plugin_File() override;

    /** Adds a listener unless it is already registered. */
    void addListener (PlugFileListener* listener);

    /** Rows that fit the list's height; the highest first visible row (never below 0); whether
        some rows do not fit; the thumb's travel in pixels. */
    int visibleRows() const noexcept;
    int maxTop() const noexcept;
    bool canScroll() const noexcept;
    int thumbTravel() const noexcept;

    /** Asks for `position` as the first visible row (the strip, the timer and the wheel). */
    void scrollTo (int position);

    /** Selects row `row` (0 to the row count - 1; others do nothing) and scrolls it into view: it
        becomes the first visible row, but no further than the rows that do not fit. */
    void selectRow (int row);

    /** A press at (x, y), `context` for a right-button or control-key press. */
    void pressAt (int x, int y, bool context);
    /** The pointer dragged to y. */
    void dragTo (int y);
    /** The button was released: the repeat stops. */
    void release();
    /** One wheel step: a negative delta scrolls a row down, a positive one a row up. */
    void wheelMoved (float deltaY);

    /** Row r as a picture: frame, number, slot name and category, bold on the selected row. */
    juce::Image drawRow (int row) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Keys go on to the parent. */
    bool keyPressed (const juce::KeyPress&) override { return false; }
    /** One repeat step in the stored direction. */
    void timerCallback() override;

    KervexAudioProcessor& processor;
    juce::Array<PlugFileListener*> listeners;
    juce::CriticalSection listenerLock;
    juce::Colour backgroundColour { 0xff373535 };
    int rowHeight = 34;
    int rowCount = 128;
    /** The slot shown in each row. */
    juce::Array<int> rowSlots;
    int selectedRow = -1;
    int selectedSlot = -1;
    int topRow = 0;
    int scrollPosition = 0;
    int lastScrollPosition = 0;
    bool scrollUp = false;
    juce::Array<int> columnWidths { 50, 180 };
    int clickedColumn = -1;
    int rowAreaWidth = 242;
    int listHeight = 0;
    int thumbWidth = 36;
    int thumbHeight = 43;
    /** Set by `paint`. */
    int thumbY = 0;
    float scrollRatio = 0.0f;
    int numberTextHeight = 14;
    int nameTextHeight = 15;
    int categoryTextHeight = 12;
    juce::Colour numberColour { 0xffaaaaaa };
    juce::Colour nameColour { 0xffcccccc };
    juce::Colour categoryColour { 0xffbbbbbb };
    juce::Colour selectedNumberColour { 0xffeeeeee };
    juce::Colour selectedNameColour { 0xffffffff };
    juce::Colour selectedCategoryColour { 0xffffffff };
    juce::Colour rowFillColour { 0xff3b3b43 };
    juce::Colour selectedRowFillColour { 0xff7b7f95 };
    bool pressedInRows = false;
    bool draggingThumb = false;
    juce::Image thumbImage;

private:
    template <typename Call>
    void callListeners (Call call);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Sizes, codes and timing of a sequencer track.
namespace SeqTrack
{
/** The design size of a track of the four-track view; the scales are taken against it. */
inline constexpr int designWidth = 522;
inline constexpr int designHeight = 155;

/** The highest value a drag sets: drags never make reset or off steps. */
inline constexpr int highestDraggedValue = 125;

/** A track ends its edit gesture this long after the last release. */
inline constexpr int gestureEndDelayMs = 30;

/** The view a track is shown in (its `viewMode`). */
inline constexpr int fourTrackView = 0;
inline constexpr int enlargedView = 1;
inline constexpr int thumbnailView = 2;

/** How a drag edits (its `drawMode`): Sliders changes the pressed step, Pen the step under the pointer. */
inline constexpr int slidersMode = 0;
inline constexpr int penMode = 1;
} // namespace SeqTrack

/** One track of the four-track, sixteen-step sequencer: sixteen bars with a value label each and a
    reset/off label above each bar.

    The track never changes a parameter itself. Every press, drag and wheel turn appends change
    entries (a WidgetEventCode, the index 120 + step and a value) to the pending arrays and sends a
    change message; the owner takes the entries (copies the three arrays, empties them, handles the
    copies in order) and posts the gestures and values for parameter `parameterIndex (index)`. The
    bars show only what the owner passes back through setStepValue and setAllSteps.

    Codes: 67 gesture begin, 68 step value, 66 gesture end, 64 the top band toggled a step (for
    information), 69 the thumbnail was pressed (index 120, value 0).

    Mouse input arrives through pressAt, dragTo, releaseAt and wheelMoved (component pixels), which
    the JUCE overrides call. Message thread only. */
class SeqClass : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::Timer
{
public:
    /** A track 0 to 3. */
    explicit SeqClass (int trackNumber);
    ~SeqClass() override;

    /** Places the track at design bounds times `uiScale` (set `uiScale` first when it changes). */
    void setDesignBounds (int x, int y, int width, int height);

    /** Shows a step's value (limited to 0..127, not quantised); a step outside 0..15 is ignored. */
    void setStepValue (int step, int value);

    /** Shows all sixteen steps from `size` bytes (missing bytes count as 0, bytes above 127 as 127)
        and takes them as the starting point of the next drag. */
    void setAllSteps (const juce::uint8* block, int size);

    /** Appends (code, 120 + step, value) and sends a change message. */
    void queueChange (int code, int step, int value);

    /** The record position (120 + 16 track + step) of a pending entry's index. */
    int parameterIndex (int entryIndex) const noexcept;

    /** The step whose column holds x (component pixels) for columns `width` wide; -1 on a column
        boundary, at x <= 0 and at x >= 16 columns. */
    static int stepIndexFromX (int width, int x);

    /** A step value as a quarter-tone note: the name in the octave and the octave, "C2" for 48
        and "F#+2" for 61. */
    static juce::String stepNoteName (int value);

    /** A press at (x, y) in component pixels. A gesture end still waiting for the timer is
        queued first. */
    void pressAt (int x, int y);
    void dragTo (int x, int y);
    void releaseAt();
    /** One wheel event at x: above 0 steps up, below 0 steps down. */
    void wheelMoved (int x, float deltaY);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    /** The owner places the track through setDesignBounds. */
    void resized() override {}
    void timerCallback() override;

    /** The values the bars show, 0..127. */
    std::array<int, 16> stepValues {};
    bool showNoteNames = false;
    /** Every value the track makes itself is made even. */
    bool quantize = false;
    int drawMode = SeqTrack::slidersMode;
    const int track;
    /** The step of the last press or wheel turn that hit one; -1 when none. */
    int currentStep = -1;
    juce::Array<int> pendingCodes, pendingIndices, pendingValues;
    int viewMode = SeqTrack::fourTrackView;
    float uiScale = 1.0f;
    juce::Image backgroundImage;
    /** The design bounds times `uiScale`. */
    juce::Rectangle<float> scaledBounds;
    juce::Rectangle<int> designBounds;
    /** The width of one step's column in pixels. */
    int stepWidth = 0;
    /** Set by a press that a drag may follow. */
    bool dragArmed = false;
    /** The value a step had before the top band made it a reset step. */
    std::array<int, 16> savedValues {};
    /** The last unquantised value a drag made per step. */
    std::array<int, 16> dragValues {};
    /** The value last sent per step by the top band or a drag. */
    std::array<int, 16> editValues {};
    /** Scaled width / 522 and scaled height / 155. */
    float scaleX = 0.0f;
    float scaleY = 0.0f;

private:
    /** The highest value the track may make: tracks 2 to 4 have no off step. */
    int highestValue() const noexcept;
    /** Limits to 0..127; unless equal to the held value, quantises and stores. True when stored. */
    bool applyQuantised (int& held, int requested) const;
    void setEditValue (int step, int value);
    void setShownValue (int step, int value);
    void queueStepToggle (int step, int value);
    void repaintStep (int step);
    void paintStep (juce::Graphics& g, int step, float width, float height);

    /** The step whose gesture the last press began, or -1: the timer ends it. */
    int gestureStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqClass)
};

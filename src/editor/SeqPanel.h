#pragma once

#include "editor/SeqClass.h"
#include "widgets/QorBut.h"
#include "widgets/QorCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class KervexAudioProcessor;

// Codes, rows and sizes of the sequencer page.
namespace SeqPanelCommand
{
/** The page went back to the four-track view: the owner lays its panels out again. */
inline constexpr int fourTrackView = 500;
/** The same, under the page's older code; the owner answers both alike. */
inline constexpr int normalView = 5;
/** A track asks to be shown enlarged: `commandTrack` names it. */
inline constexpr int enlargeTrack = 501;
} // namespace SeqPanelCommand

namespace SeqPanelRow
{
/** Rows 0 to 3 are the destinations of tracks 1 to 4, in track order. */
inline constexpr int firstDestination = 0;
inline constexpr int tempo = 4;
inline constexpr int clockDivide = 5;
inline constexpr int trigger = 6;
inline constexpr int sequencerSwitch = 7;
inline constexpr int count = 8;
} // namespace SeqPanelRow

/** The sequencer page: the four sequencer tracks, eight value controls for the sequencer's other
    program parameters (the four track destinations, tempo, clock divide, trigger and the sequencer
    switch) and the buttons "PROGRAM", "Edit" (one per track), "Draw Mode" and "OK".

    It has the parameter editor's design size, background and section boxes (EditorPanelLayout):
    every place on the page is given at that size and scaled by `uiScale`.

    It has a four-track view and a one-track view, in which one track is enlarged and the other
    three are thumbnails. The owner (the main window) enters the one-track view when the page
    asks for it (command 501) and lays the page out with the layout that fits `singleTrackView`.

    The page never changes a parameter itself: every change entry of a track and every event of a
    row becomes host gestures and values on the MIDI link's parameter-change queues, at the host
    index of the parameter in the layer shown (`MidiCntrState::layerOffset`). The values come back
    through the owner, which passes parameter events to `SeqClass::setStepValue` and
    `updateDestinationLabels`.

    Message thread only. The parameter-change queues it posts to guard themselves. */
class SeqPanel : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::ChangeListener
{
public:
    /** Builds the four-track view at design size, scale 1. */
    explicit SeqPanel (KervexAudioProcessor& owner);
    ~SeqPanel() override;

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Takes the track's pending change entries and posts them in order. */
    void syncTrack (int trackIndex);

    /** Shows a sequencer parameter value: `control` takes it with its value text, and for
        parameters 101, 102 and 105 to 110 so does the page's row of that parameter; for the
        destinations 107 to 110 the track switches its note names on for the pitch destinations. */
    void updateDestinationLabels (QorCont& control, int value);

    /** The row that shows parameter `parameter`, or nullptr when the page has none. */
    QorCont* rowForParameter (int parameter) noexcept;

    /** Back to the four-track view, laid out at `uiScale` and repainted. */
    void showSequencerView();

    /** Places the one-track view of `selectedTrack`: the rows move to their one-track places
        (the other tracks' destination rows out of sight), the selected track is enlarged and the
        others become thumbnails; PROGRAM and Edit are hidden and OK shown. The owner sets
        `selectedTrack` and `singleTrackView` first and lays the page out afterwards. */
    void placeSingleTrackView();

    /** The four-track layout at scale `scale`. */
    void layoutWithTopControls (float scale);
    /** The one-track layout at scale `scale`. */
    void layoutWithSideControls (float scale);

    KervexAudioProcessor* processor;
    /** Read by the owner after a change message: a SeqPanelCommand. */
    int command = 0;
    /** The track that goes with command 501. */
    int commandTrack = 0;
    /** False: the four-track view; true: the one-track view of `selectedTrack`. */
    bool singleTrackView = false;
    /** Seq 1 to Seq 4 Destination, Tempo, Clock Divide, Sequencer Trigger, Sequencer. */
    std::array<QorCont, SeqPanelRow::count> rows;
    /** Tracks 0 to 3. */
    juce::OwnedArray<SeqClass> tracks;
    QorBut programButton;
    juce::OwnedArray<QorBut> editButtons;
    QorBut drawModeButton;
    QorBut okButton;
    float uiScale = 1.0f;
    /** The enlarged track of the one-track view. */
    int selectedTrack = 0;

private:
    void showDrawModeMenu();
    void layoutRowsAndTracks (float scale);
    void placeRow (int row, int x, int designY);
    void placeFourTrackGeometry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqPanel)
};

/*
 * Lays out and draws the sequencer page: four SeqClass tracks, eight parameter rows, an Edit
 * button per track and the Program, Draw Mode and OK buttons, in a four-track view or a one-track
 * view with the selected track enlarged and the others as thumbnails. Tracks, rows and the Edit,
 * Draw Mode and OK buttons report through changeListenerCallback: row edits go to
 * ControlEdits::handleValueEvent, and syncTrack drains track entries into gesture begin, value and
 * gesture end posts on the processor's midiState. A track's selection request is not acted on
 * here; the panel sets command and commandTrack and sends its own change message.
 * showSequencerView rebuilds the four-track layout in one call, while placeSingleTrackView only
 * places rows and tracks and leaves OK and Draw Mode to layoutWithSideControls.
 */
#include "SeqPanel.h"

#include "editor/ControlEdits.h"
#include "editor/EditorControlTable.h"
#include "editor/EditorPanelLayout.h"
#include "engine/KervexAudioProcessor.h"
#include "mainwindow/ViewCommand.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/WidgetEventCode.h"

using namespace kervex::model;

namespace
{
/** A row's own caption, place (`y` is the caption line) and list width; its range, form and value
    text kind are those of the parameter editor's control of the same parameter. */
struct RowSetup
{
    int parameter;
    const char* caption;
    int x, y, width, height;
    int listWidth;
};

// Entries are indexed by SeqPanelRow, so their order must match it and fourTrackRowPlaces; the
// four destination rows sit at firstDestination + track.
constexpr RowSetup rowSetups[SeqPanelRow::count] {
    { 107, "Seq 1 Destination", 15, 56, 102, 32, 110 },
    { 108, "Seq 2 Destination", 15, 221, 102, 32, 110 },
    { 109, "Seq 3 Destination", 15, 386, 102, 32, 110 },
    { 110, "Seq 4 Destination", 15, 551, 102, 32, 110 },
    { 101, "Tempo", 785, 33, 65, 64, 0 },
    { 102, "Clock Divide", 665, 132, 110, 32, 100 },
    { 105, "Sequencer Trigger", 665, 92, 110, 32, 110 },
    { 106, "Sequencer", 665, 68, 110, 16, 110 },
};

/** The control-table row of a row's parameter with the row's own caption, place and list width. */
EditorControlTable::Row controlRowOf (const RowSetup& setup)
{
    // The table row is copied by value, so the overrides change only this panel's row.
    auto row = EditorControlTable::rows()[(size_t) setup.parameter];
    row.caption = setup.caption;
    row.x = setup.x;
    row.y = setup.y;
    row.width = setup.width;
    row.height = setup.height;
    row.listWidth = setup.listWidth;
    return row;
}

/** The destinations "Osc 1 Freq", "Osc 2 Freq" and "Osc All Freq": their tracks play notes. */
constexpr bool isPitchDestination (int value) noexcept
{
    return value >= 1 && value <= 3;
}

/** Where the rows sit (x, top edge) in the four-track view. */
constexpr juce::Point<int> fourTrackRowPlaces[SeqPanelRow::count] {
    { 15, 40 }, { 15, 208 }, { 15, 374 }, { 15, 534 }, { 785, 17 }, { 665, 116 }, { 665, 76 }, { 665, 52 },
};

/** Where the shared rows sit in the one-track view; the destination rows are placed apart. */
constexpr juce::Point<int> oneTrackTempo { 936, 17 };
constexpr juce::Point<int> oneTrackClockDivide { 816, 9 };
constexpr juce::Point<int> oneTrackTrigger { 816, 46 };
constexpr juce::Point<int> oneTrackSwitch { 101, 24 };
// Only the selected track's destination row is placed here; the others go to hiddenRowX and stay
// visible but outside the panel.
constexpr juce::Point<int> oneTrackDestination { 101, 46 };
/** The destination rows of the tracks not shown move this far left, out of sight. */
constexpr int hiddenRowX = -1500;

// Tracks.
constexpr int trackX = 123;
constexpr int firstTrackY = 2;
// Track t sits 165 design pixels below track t - 1, so track 3 starts at 2 + 495 = 497; boxes,
// titles and Edit buttons use the same spacing.
constexpr int trackSpacing = 165;
const juce::Rectangle<int> enlargedTrackBounds { 98, 100, 976, 522 };
const juce::Rectangle<int> firstThumbnailBounds { 230, 20, 136, 60 };
constexpr int thumbnailGap = 7;
// Thumbnail t starts at x 230 + 143t, so thumbnail 3 at 659.
constexpr int thumbnailSpacing = 136 + thumbnailGap;

juce::Rectangle<int> fourTrackBounds (int track)
{
    return { trackX, firstTrackY + trackSpacing * track, SeqTrack::designWidth, SeqTrack::designHeight };
}

juce::Rectangle<int> thumbnailBounds (int track)
{
    return firstThumbnailBounds.withX (firstThumbnailBounds.getX() + thumbnailSpacing * track);
}

// Buttons: bounds and caption heights.
const juce::Rectangle<int> programButtonBounds { 910, 21, 95, 20 };
constexpr float programButtonText = 13.0f;
const juce::Rectangle<int> firstEditButtonBounds { 40, 91, 60, 18 };
constexpr float editButtonText = 11.0f;
const juce::Rectangle<int> fourTrackDrawModeBounds { 685, 20, 70, 20 };
constexpr float fourTrackDrawModeText = 11.0f;
const juce::Rectangle<int> oneTrackDrawModeBounds { 1002, 14, 66, 24 };
constexpr float oneTrackDrawModeText = 12.0f;
const juce::Rectangle<int> okButtonBounds { 1002, 48, 66, 24 };
constexpr float okButtonText = 13.0f;

// Drawing: the background, the stripes' colour, the boxes and the title font are the parameter
// editor's.
constexpr int stripeCount = 13;
constexpr float stripeThickness = 2.0f;
const juce::Colour emptyThumbnailFill { 0xff2e3236 };
constexpr float thumbnailTextHeight = 11.0f;
/** The box around track 0 also holds the controls at its right. */
constexpr float firstBoxWidth = 850.0f;
constexpr float trackBoxWidth = 660.0f;
constexpr float trackBoxHeight = 158.0f;
constexpr float trackBoxX = 8.0f;
constexpr float firstTrackBoxY = 1.0f;
constexpr juce::Point<int> firstTitleAt { 21, 18 };
/** The one-track boxes are this much wider than the enlarged track. */
constexpr float oneTrackBoxWidth = 992.0f;
constexpr float oneTrackBoxX = 88.0f;
constexpr float thumbnailBoxY = 2.0f;
constexpr float thumbnailBoxHeight = 84.0f;
constexpr float enlargedBoxY = 95.0f;
constexpr float enlargedBoxHeight = 532.0f;
constexpr juce::Point<int> oneTrackTitleAt { 101, 18 };
constexpr juce::Point<int> firstThumbnailTitleAt { 260, 16 };
constexpr int emptyThumbnailHeight = 58;

// The draw-mode menu.
constexpr int slidersItem = 1;
constexpr int penItem = 2;
// Menu ids start at 1 because a dismissed JUCE popup menu returns 0.
constexpr int quantizeItem = 3;

void placeButton (QorBut& button, juce::Rectangle<int> bounds, float textHeight, float s)
{
    button.fontHeight = textHeight * s;
    button.setBounds (EditorPanelLayout::scaled (bounds.toFloat(), s));
    button.repaint();
}
} // namespace

SeqPanel::SeqPanel (KervexAudioProcessor& owner)
    : processor (&owner),
      programButton ("PROGRAM", ViewCommand::programEditor, ButtonStyle::plain),
      drawModeButton ("Draw Mode", 0, ButtonStyle::plain),
      okButton ("OK", 0, ButtonStyle::plain)
{
    // Program and OK get the same zeroed configure call as the other buttons; their places come
    // later from placeButton, and only OK is listened to.
    for (auto* button : { &programButton, &okButton })
        button->configure (0, 0, 0, 0, false);

    addAndMakeVisible (programButton);
    addChildComponent (okButton);
    okButton.addChangeListener (this);

    for (int t = 0; t < sequencerTracks; ++t)
    {
        auto* edit = editButtons.add (new QorBut ("Edit", 0, ButtonStyle::plain));
        edit->configure (0, 0, 0, 0, false);
        edit->addChangeListener (this);
        addAndMakeVisible (edit);
    }

    drawModeButton.configure (0, 0, 0, 0, false);
    drawModeButton.addChangeListener (this);
    addAndMakeVisible (drawModeButton);

    for (int r = 0; r < SeqPanelRow::count; ++r)
    {
        const auto& setup = rowSetups[r];
        auto& row = rows[(size_t) r];
        EditorControlTable::configure (row, setup.parameter, controlRowOf (setup));
        row.addChangeListener (this);
        addAndMakeVisible (row);
    }

    for (int t = 0; t < sequencerTracks; ++t)
    {
        auto* track = tracks.add (new SeqClass (t));
        const auto bounds = fourTrackBounds (t);
        // Tracks start in the four-track view at their default uiScale of 1; a later layout call
        // rescales them.
        track->setDesignBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        track->addChangeListener (this);
        addAndMakeVisible (track);
    }

    setOpaque (true);
    setBufferedToImage (true);
    setSize (EditorPanelLayout::designWidth, EditorPanelLayout::designHeight);
}

SeqPanel::~SeqPanel()
{
    // Every listener is removed before the members go, so no pending change message calls back
    // into the panel.
    for (auto& row : rows)
        row.removeChangeListener (this);
    for (auto* track : tracks)
        track->removeChangeListener (this);
    for (auto* edit : editButtons)
        edit->removeChangeListener (this);
    drawModeButton.removeChangeListener (this);
    okButton.removeChangeListener (this);
}

// Change dispatch ---------------------------------------------------------------------------------

void SeqPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto& row : rows)
    {
        if (source == &row)
        {
            // The page shows a row's value, and a destination's note names on its track.
            const auto show = [this] (QorCont& shown, int value) { updateDestinationLabels (shown, value); };
            ControlEdits::handleValueEvent (processor->midiState, row, show);
            return;
        }
    }

    for (int t = 0; t < tracks.size(); ++t)
    {
        if (source == tracks[t])
        {
            syncTrack (t);
            return;
        }
    }

    if (source == &okButton)
    {
        // OK rebuilds the four-track view first, then tells listeners through command.
        showSequencerView();
        command = SeqPanelCommand::fourTrackView;
        sendChangeMessage();
        return;
    }

    // An Edit button asks through its track, as a press on the track's thumbnail does.
    for (int t = 0; t < editButtons.size(); ++t)
    {
        if (source == editButtons[t])
        {
            // The Edit press goes through the track's queue, so after the track's change message
            // syncTrack turns it into the enlargeTrack command, just as for a thumbnail press.
            tracks[t]->queueChange (WidgetEventCode::sequencerTrackSelected, 0, 0);
            return;
        }
    }

    if (source == &drawModeButton)
        showDrawModeMenu();
}

void SeqPanel::syncTrack (int trackIndex)
{
    auto& track = *tracks[trackIndex];
    auto& link = processor->midiState;

    // The entries are copied and the track's arrays emptied before any is handled, so each entry
    // is handled once even if handling makes the track queue more.
    const auto codes = track.pendingCodes;
    const auto indices = track.pendingIndices;
    const auto values = track.pendingValues;
    track.pendingCodes.clearQuick();
    track.pendingIndices.clearQuick();
    track.pendingValues.clearQuick();

    for (int i = 0; i < codes.size(); ++i)
    {
        // The entry index (firstSequencerStepPosition + step) becomes this track's record position
        // and then the host index: track 1, step 5 becomes the first position + 21.
        const auto h = ControlEdits::hostIndexOf (link, track.parameterIndex (indices[i]));

        // Entries are handled in queue order, which keeps each gesture's begin ahead of its values
        // and end.
        switch (codes[i])
        {
            case WidgetEventCode::gestureEnd:
                ControlEdits::postEnd (link, h);
                break;

            case WidgetEventCode::gestureBegin:
                ControlEdits::postBegin (link, h);
                break;

            case WidgetEventCode::sequencerStepValue:
                ControlEdits::postValue (link, h, values[i]);
                break;

            case WidgetEventCode::sequencerTrackSelected:
                // Selection posts nothing to the host; the panel's listeners read command and
                // commandTrack.
                command = SeqPanelCommand::enlargeTrack;
                commandTrack = trackIndex;
                sendChangeMessage();
                break;

            default:
                // The top band's toggle entry is followed by the value it sets.
                break;
        }
    }
}

QorCont* SeqPanel::rowForParameter (int parameter) noexcept
{
    for (auto& row : rows)
        if (row.paramIndex == parameter)
            return &row;

    return nullptr;
}

void SeqPanel::updateDestinationLabels (QorCont& control, int value)
{
    // The control passed in is updated first, then the panel's row for the same parameter, which
    // is the same object when the control is one of the rows.
    control.setValue (value, parameterValueText (control.formatId, value));

    const auto parameter = control.paramIndex;
    auto* row = rowForParameter (parameter);
    if (row == nullptr)
        return;

    row->setValue (value, parameterValueText (control.formatId, value));

    // Only destination parameters have a track; their offset from firstSequenceDestination is the
    // track number.
    if (parameter < EditorControlTable::firstSequenceDestination || parameter > EditorControlTable::lastSequenceDestination)
        return;

    auto& track = *tracks[parameter - EditorControlTable::firstSequenceDestination];
    const auto noteNames = isPitchDestination (value);
    // The track repaints only when the label kind changes.
    if (track.showNoteNames != noteNames)
    {
        track.showNoteNames = noteNames;
        track.repaint();
    }
}

void SeqPanel::showDrawModeMenu()
{
    // The menu sets all tracks together, so track 0's state supplies the ticks.
    const auto& first = *tracks[0];

    juce::PopupMenu menu;
    menu.addItem (slidersItem, "Sliders", true, first.drawMode == SeqTrack::slidersMode);
    menu.addItem (penItem, "Pen", true, first.drawMode != SeqTrack::slidersMode);
    menu.addSeparator();
    menu.addItem (quantizeItem, "Quantize", true, first.quantize);

    // The choice arrives later in the callback; 0, a dismissed menu, matches no item and changes
    // nothing.
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&drawModeButton), *this, [this] (int choice)
    {
        if (choice == slidersItem || choice == penItem)
        {
            for (auto* track : tracks)
                track->drawMode = choice == slidersItem ? SeqTrack::slidersMode : SeqTrack::penMode;
        }
        else if (choice == quantizeItem)
        {
            // Quantize flips track 0's flag and copies it to every track, so all four end up equal
            // even if they differed.
            const auto q = ! tracks[0]->quantize;
            for (auto* track : tracks)
                track->quantize = q;
        }
    });
}

// Views and layouts -------------------------------------------------------------------------------

void SeqPanel::placeRow (int r, int x, int designY)
{
    // The design bounds are rounded to whole pixels before scaling by the row's own uiScale; only
    // the position changes.
    auto& row = rows[(size_t) r];
    row.designBounds.setPosition ((float) x, (float) designY);
    row.setBounds (EditorPanelLayout::scaled (row.designBounds.toNearestInt().toFloat(), row.uiScale));
}

void SeqPanel::placeFourTrackGeometry()
{
    for (int t = 0; t < tracks.size(); ++t)
    {
        const auto bounds = fourTrackBounds (t);
        tracks[t]->setDesignBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        tracks[t]->viewMode = SeqTrack::fourTrackView;
    }
}

void SeqPanel::showSequencerView()
{
    singleTrackView = false;
    // The one-track view blanks the Sequencer row's caption; this restores it.
    rows[SeqPanelRow::sequencerSwitch].caption = rowSetups[SeqPanelRow::sequencerSwitch].caption;

    for (int r = 0; r < SeqPanelRow::count; ++r)
        placeRow (r, fourTrackRowPlaces[r].x, fourTrackRowPlaces[r].y);

    programButton.setVisible (true);
    for (auto* edit : editButtons)
        edit->setVisible (true);
    okButton.setVisible (false);

    placeFourTrackGeometry();
    // Laying out again with the panel's uiScale rescales rows and tracks together and puts the
    // Program, Edit and Draw Mode buttons in their four-track places.
    layoutWithTopControls (uiScale);
    repaint();
}

void SeqPanel::placeSingleTrackView()
{
    // selectedTrack picks the enlarged track and its destination row; it is only read here.
    const auto k = selectedTrack;

    programButton.setVisible (false);
    for (auto* edit : editButtons)
        edit->setVisible (false);
    okButton.setVisible (true);

    rows[SeqPanelRow::sequencerSwitch].caption = {};
    placeRow (SeqPanelRow::tempo, oneTrackTempo.x, oneTrackTempo.y);
    placeRow (SeqPanelRow::clockDivide, oneTrackClockDivide.x, oneTrackClockDivide.y);
    placeRow (SeqPanelRow::trigger, oneTrackTrigger.x, oneTrackTrigger.y);
    placeRow (SeqPanelRow::sequencerSwitch, oneTrackSwitch.x, oneTrackSwitch.y);

    // Other tracks' destination rows keep their four-track y and move far left, out of the panel.
    for (int t = 0; t < sequencerTracks; ++t)
    {
        const auto r = SeqPanelRow::firstDestination + t;
        if (t == k)
            placeRow (r, oneTrackDestination.x, oneTrackDestination.y);
        else
            placeRow (r, hiddenRowX, fourTrackRowPlaces[r].y);
    }

    for (int t = 0; t < tracks.size(); ++t)
    {
        auto& track = *tracks[t];
        // Thumbnails get the thumbnail view, so a press on one asks for selection instead of
        // editing.
        const auto bounds = t == k ? enlargedTrackBounds : thumbnailBounds (t);
        track.viewMode = t == k ? SeqTrack::enlargedView : SeqTrack::thumbnailView;
        track.setDesignBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    }
}

void SeqPanel::layoutRowsAndTracks (float scale)
{
    // Rows and tracks each keep their own uiScale; setting all of them makes every later placeRow
    // and setDesignBounds use this scale.
    uiScale = scale;

    for (auto& row : rows)
    {
        row.uiScale = scale;
        // Rows are rescaled from their design bounds, so places set by placeRow survive a scale
        // change.
        row.setBounds (EditorPanelLayout::scaled (row.designBounds.toNearestInt().toFloat(), scale));
    }

    for (auto* track : tracks)
    {
        track->uiScale = scale;
        const auto& d = track->designBounds;
        track->setDesignBounds (d.getX(), d.getY(), d.getWidth(), d.getHeight());
    }
}

void SeqPanel::layoutWithTopControls (float scale)
{
    layoutRowsAndTracks (scale);
    placeButton (programButton, programButtonBounds, programButtonText, scale);

    // Edit button t sits beside track t at y 91 + 165t, so 586 for track 3.
    for (int t = 0; t < editButtons.size(); ++t)
        placeButton (*editButtons[t], firstEditButtonBounds.translated (0, trackSpacing * t), editButtonText, scale);

    placeButton (drawModeButton, fourTrackDrawModeBounds, fourTrackDrawModeText, scale);
}

void SeqPanel::layoutWithSideControls (float scale)
{
    layoutRowsAndTracks (scale);
    placeButton (okButton, okButtonBounds, okButtonText, scale);
    placeButton (drawModeButton, oneTrackDrawModeBounds, oneTrackDrawModeText, scale);
}

// Drawing -----------------------------------------------------------------------------------------

void SeqPanel::paint (juce::Graphics& g)
{
    const auto s = uiScale;

    g.fillAll (juce::Colour (EditorPanelLayout::panelBackground));
    g.setColour (juce::Colour (EditorPanelLayout::ringColour));
    for (int k = 0; k < stripeCount; ++k)
    {
        // Stripe k runs from (500 - 50k, 400 - 50k) to (200 + 100k, 200 + 100k) design pixels:
        // stripe 0 from (500, 400) to (200, 200), stripe 12 from (-100, -200) to (1400, 1400).
        const auto from = juce::Point<float> (500.0f - 50.0f * (float) k, 400.0f - 50.0f * (float) k) * s;
        const auto to = juce::Point<float> (200.0f + 100.0f * (float) k, 200.0f + 100.0f * (float) k) * s;
        g.drawLine ({ from, to }, stripeThickness * s);
    }

    const auto box = [&g, s] (juce::Rectangle<float> r) { EditorPanelLayout::drawSectionBox (g, r, s); };

    const auto text = [&g, s] (const juce::String& t, juce::Point<int> at)
    {
        g.setColour (juce::Colours::white);
        g.drawSingleLineText (t, (int) ((float) at.x * s), (int) ((float) at.y * s));
    };

    g.setFont (arialFont (EditorPanelLayout::titleFontHeight * s, juce::Font::bold));

    if (! singleTrackView)
    {
        // The first box starts one pixel down at any scale.
        box ({ trackBoxX * s, firstTrackBoxY, firstBoxWidth * s, trackBoxHeight * s });
        // Boxes 1 to 3 scale as whole rectangles, their y at 1 + 165t design pixels, and are
        // narrower than the first.
        for (int t = 1; t < sequencerTracks; ++t)
            box (juce::Rectangle<float> (trackBoxX, firstTrackBoxY + (float) (trackSpacing * t), trackBoxWidth, trackBoxHeight) * s);

        // Titles follow the 165-pixel track spacing, with baselines at 18, 183, 348 and 513 design
        // pixels.
        for (int t = 0; t < sequencerTracks; ++t)
            text ("SEQUENCER  " + juce::String (t + 1), firstTitleAt.translated (0, trackSpacing * t));
        return;
    }

    // The one-track box width is truncated to whole pixels, and the thumbnail box's y is not
    // scaled.
    const auto boxWidth = (float) (int) (oneTrackBoxWidth * s);
    box ({ oneTrackBoxX * s, thumbnailBoxY, boxWidth, thumbnailBoxHeight * s });
    box ({ oneTrackBoxX * s, enlargedBoxY * s, boxWidth, enlargedBoxHeight * s });
    text ("SEQUENCER  " + juce::String (selectedTrack + 1), oneTrackTitleAt);

    g.setFont (arialFont (thumbnailTextHeight * s, juce::Font::plain));
    for (int k = 0; k < sequencerTracks; ++k)
    {
        // Thumbnail titles use one space where the large titles use two, and move 143 design
        // pixels per track.
        text ("SEQUENCER " + juce::String (k + 1), firstThumbnailTitleAt.translated (thumbnailSpacing * k, 0));

        // The enlarged track's thumbnail slot is empty, so a plain patch fills it, with x from
        // thumbnailBounds and y and width from the first thumbnail's bounds.
        if (k == selectedTrack)
        {
            g.setColour (emptyThumbnailFill);
            g.fillRect (juce::Rectangle<float> ((float) thumbnailBounds (k).getX(), (float) firstThumbnailBounds.getY(),
                                                (float) firstThumbnailBounds.getWidth(), (float) emptyThumbnailHeight) * s);
        }
    }
}

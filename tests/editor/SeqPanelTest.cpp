/*
 * Tests SeqPanel, the sequencer page, built on a KervexAudioProcessor over a TestPlatform, by
 * driving its tracks, rows and buttons through their own input methods and checking what the
 * processor's midiState link records. Each input is followed by dispatchPendingMessages on the
 * component that queued it, because the page only reacts when those change messages arrive;
 * posted() then drains the begins, values and ends sent to the host. Host indices are the
 * parameter plus 200 per layer block, and values are divided by each parameter's maximum.
 * CommandListener captures the page's command and commandTrack, ScriptedPrompts answers its menus,
 * and the last tests check both layouts and their scaling.
 */
#include "SeqPanelTestSupport.h"

#include "editor/EditorControlTable.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "support/ScriptedPrompts.h"
#include "widgets/WidgetEventCode.h"

#include <gtest/gtest.h>

using namespace seqtest;

namespace
{
/** A sequencer page on a processor of its own, in its four-track view at design size. */
struct SeqPage
{
    // The page is laid out at scale 1 so the bounds checked below are the design positions.
    SeqPage() { panel.layoutWithTopControls (1.0f); }

    MidiCntrState& link() { return processor.midiState; }
    // takePosted empties what the link has recorded, so each call returns only what was posted
    // since the last one.
    SeqPosted posted() { return takePosted (link()); }

    /** A wheel turn up on a step of a track, delivered to the page. */
    void wheelUp (int track, int step)
    {
        // Without dispatching the track's change messages the page never sees its queued entries
        // and nothing is posted.
        panel.tracks[track]->wheelMoved (stepCentre (step), 1.0f);
        panel.tracks[track]->dispatchPendingMessages();
    }

    /** A press at (x, y) on a track, a drag to y2 and the release with its delayed gesture end,
        each delivered to the page. */
    void pressDragRelease (int track, int x, int y, int y2)
    {
        // Dispatches after the press and after the drag so begins and values reach the page in
        // order; the release only starts the end timer, so timerCallback runs before the last
        // dispatch that posts the end.
        auto& t = *panel.tracks[track];
        t.pressAt (x, y);
        t.dispatchPendingMessages();
        t.dragTo (x, y2);
        t.dispatchPendingMessages();
        t.releaseAt();
        t.timerCallback();
        t.dispatchPendingMessages();
    }

    /** A click on the header of a list row, delivered to the page. */
    void openList (int row)
    {
        // (10, 5) falls in the row header; the page answers with a menu through Prompts, which
        // ScriptedPrompts answers later.
        auto& r = panel.rows[(size_t) row];
        r.pressAt (10, 5, false);
        r.releaseAt (10, 5, false);
        r.dispatchPendingMessages();
    }

    TestPlatform platform;
    KervexAudioProcessor processor { platform.services() };
    SeqPanel panel { processor };
};

/** Records the page's commands as its listener reads them. */
struct CommandListener final : public juce::ChangeListener
{
    // Registers in its constructor and unregisters in its destructor, so it must not outlive the
    // panel.
    explicit CommandListener (SeqPanel& p) : panel (p) { panel.addChangeListener (this); }
    ~CommandListener() override { panel.removeChangeListener (this); }

    // Reads command and commandTrack when the callback runs; coalesced change messages would
    // record only the latest pair.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { commands.push_back ({ panel.command, panel.commandTrack }); }

    std::vector<std::pair<int, int>> deliver()
    {
        // Delivers the panel's pending messages at once, then returns the recorded commands and
        // empties the list.
        panel.dispatchPendingMessages();
        return std::exchange (commands, {});
    }

    SeqPanel& panel;
    std::vector<std::pair<int, int>> commands;
};

int maximumOf (int parameter)
{
    // The divisor for host values: a value v of parameter p is posted as v / maximumOf (p).
    return ParameterTables::shared().maxValues[parameter];
}

juce::Rectangle<int> boundsOf (const QorCont& row)
{
    return row.getBounds();
}
} // namespace

TEST (SeqPanel, BuildsTheFourTrackViewWithItsRowsButtonsAndTracks)
{
    SeqPage page;
    auto& panel = page.panel;

    // At scale 1 the page is 1148 by 684.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1148, 684));
    EXPECT_TRUE (panel.isOpaque());
    EXPECT_NE (panel.getCachedComponentImage(), nullptr) << "the page is buffered to an image";
    EXPECT_FALSE (panel.singleTrackView);

    struct Row { int parameter; const char* caption; juce::Rectangle<int> bounds; int minimum, maximum, type, format, listWidth; };
    // Rows come in this order: four destinations, one per track, then tempo, clock divide, trigger
    // and the switch. Track 2 and 4 destinations reach 48 and have format ids of their own; tracks
    // 1 and 3 stop at 47 and share format 40.
    const Row expected[] {
        { 107, "Seq 1 Destination", { 15, 40, 102, 32 }, 0, 47, ControlType::list, 40, 110 },
        { 108, "Seq 2 Destination", { 15, 205, 102, 32 }, 0, 48, ControlType::list, 40108, 110 },
        { 109, "Seq 3 Destination", { 15, 370, 102, 32 }, 0, 47, ControlType::list, 40, 110 },
        { 110, "Seq 4 Destination", { 15, 535, 102, 32 }, 0, 48, ControlType::list, 40110, 110 },
        { 101, "Tempo", { 785, 17, 65, 64 }, 30, 250, ControlType::knob, 444, 0 },
        { 102, "Clock Divide", { 665, 116, 110, 32 }, 0, 12, ControlType::list, 92, 100 },
        { 105, "Sequencer Trigger", { 665, 76, 110, 32 }, 0, 5, ControlType::list, 94, 110 },
        { 106, "Sequencer", { 665, 52, 110, 16 }, 0, 1, ControlType::check, 333, 110 },
    };
    for (int r = 0; r < SeqPanelRow::count; ++r)
    {
        SCOPED_TRACE (r);
        const auto& row = panel.rows[(size_t) r];
        const auto& e = expected[r];
        EXPECT_EQ (row.paramIndex, e.parameter);
        EXPECT_EQ (row.caption, e.caption);
        EXPECT_EQ (boundsOf (row), e.bounds);
        EXPECT_EQ (row.minimum, e.minimum);
        EXPECT_EQ (row.maximum, e.maximum);
        EXPECT_EQ (row.type, e.type);
        EXPECT_EQ (row.formatId, e.format);
        EXPECT_EQ (row.listWidth, e.listWidth);
        EXPECT_TRUE (row.isVisible());
        EXPECT_EQ (row.getParentComponent(), &panel);
    }

    EXPECT_EQ (panel.programButton.text, "PROGRAM");
    EXPECT_EQ (panel.programButton.id, 97);
    EXPECT_EQ (panel.programButton.getBounds(), juce::Rectangle<int> (910, 21, 95, 20));
    EXPECT_TRUE (panel.programButton.isVisible());
    EXPECT_FALSE (panel.okButton.isVisible());
    EXPECT_EQ (panel.okButton.text, "OK");
    EXPECT_EQ (panel.drawModeButton.text, "Draw Mode");
    EXPECT_EQ (panel.drawModeButton.getBounds(), juce::Rectangle<int> (685, 20, 70, 20));

    ASSERT_EQ (panel.tracks.size(), 4);
    ASSERT_EQ (panel.editButtons.size(), 4);
    for (int t = 0; t < 4; ++t)
    {
        SCOPED_TRACE (t);
        EXPECT_EQ (panel.tracks[t]->track, t);
        // Tracks are stacked 165 apart: 155 high with a 10-pixel gap.
        EXPECT_EQ (panel.tracks[t]->getBounds(), juce::Rectangle<int> (123, 2 + 165 * t, 522, 155));
        EXPECT_EQ (panel.tracks[t]->viewMode, SeqTrack::fourTrackView);
        EXPECT_EQ (panel.editButtons[t]->text, "Edit");
        EXPECT_EQ (panel.editButtons[t]->style, ButtonStyle::plain);
        EXPECT_EQ (panel.editButtons[t]->getBounds(), juce::Rectangle<int> (40, 91 + 165 * t, 60, 18));
        EXPECT_TRUE (panel.editButtons[t]->isVisible());
    }
}

TEST (SeqPanel, EveryStepOfEveryTrackPostsItsHostIndexInEveryLayer)
{
    for (const auto& layer : allLayers)
    {
        SeqPage page;
        page.link().layerOffset = layer.offset;

        for (int t = 0; t < 4; ++t)
            for (int s = 0; s < 16; ++s)
            {
                SCOPED_TRACE (juce::String (layer.name) + " track " + juce::String (t) + " step " + juce::String (s));
                // For example track 3 step 5 in block 1 is 157 + 200 = 357.
                const auto parameter = 120 + 16 * t + s;
                const auto h = parameter + 200 * layer.block;

                // Every step starts at 0, so one turn up sends 1.
                page.wheelUp (t, s);
                const auto posted = page.posted();
                EXPECT_EQ (posted.begins, (std::vector<int> { h }));
                // 1 divided by the step's maximum: 127 on track 1, whose range goes up to off, and
                // 126 on the others, which stop at reset.
                EXPECT_EQ (posted.values, (std::vector<HostValue> { { h, 1.0f / (t == 0 ? 127.0f : 126.0f) } }));
                EXPECT_EQ (posted.ends, (std::vector<int> { h }));
            }
    }
}

TEST (SeqPanel, EveryRowPostsItsHostIndexInEveryLayer)
{
    for (const auto& layer : allLayers)
    {
        SeqPage page;
        page.link().layerOffset = layer.offset;

        for (auto& row : page.panel.rows)
        {
            SCOPED_TRACE (juce::String (layer.name) + " parameter " + juce::String (row.paramIndex));
            const auto h = row.paramIndex + 200 * layer.block;
            // Each row is first shown at its minimum, so one turn up gives minimum + 1 on every
            // row, e.g. tempo 30 becomes 31 and posts 31 / 250.
            page.panel.updateDestinationLabels (row, row.minimum);
            const auto next = row.minimum + 1;

            row.wheelMoved (1.0f);
            row.dispatchPendingMessages();
            const auto posted = page.posted();
            EXPECT_EQ (posted.begins, (std::vector<int> { h }));
            EXPECT_EQ (posted.values, (std::vector<HostValue> { { h, (float) next / (float) maximumOf (row.paramIndex) } }));
            EXPECT_EQ (posted.ends, (std::vector<int> { h }));
            EXPECT_EQ (row.value, next) << "the page commits what it posts";
        }
    }
}

TEST (SeqPanel, StepDragsPostAtTheShownLayerAndEndTheGestureAfterTheRelease)
{
    struct Case { const char* what; int offset; int host; };
    const Case cases[] {
        { "layer B", 200, 357 },          // 120 + 32 + 5 + 200
        { "combo voice 3", 1024, 557 },   // 1181 - 624
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SeqPage page;
        page.link().layerOffset = c.offset;

        // Track 3, step 5: the press queues two begins as in the track tests, and only the drag
        // posts a value, 60 / 126.
        page.pressDragRelease (2, stepCentre (5), 80, dragYFor (60));
        const auto posted = page.posted();
        EXPECT_EQ (posted.begins, (std::vector<int> { c.host, c.host }));
        EXPECT_EQ (posted.values, (std::vector<HostValue> { { c.host, 60.0f / 126.0f } }));
        EXPECT_EQ (posted.ends, (std::vector<int> { c.host }));
    }
}

TEST (SeqPanel, NoEditOfTracks2To4PostsAHostValueAboveOne)
{
    SeqPage page;

    for (int t = 0; t < 4; ++t)
    {
        SCOPED_TRACE (t);
        auto& track = *page.panel.tracks[t];
        juce::uint8 highSteps[16];
        std::fill (std::begin (highSteps), std::end (highSteps), (juce::uint8) 125);
        // Every step starts at 125, the top of the drag range, so upward moves cannot raise it.
        track.setAllSteps (highSteps, 16);

        // Drags from far above the top to far below the bottom.
        page.pressDragRelease (t, stepCentre (0), 80, -500);
        page.pressDragRelease (t, stepCentre (1), 80, 900);

        // Wheel turns up into the step states, with the value shown back each time.
        for (int turn = 0; turn < 4; ++turn)
        {
            page.wheelUp (t, 2);
            for (const auto& v : page.posted().values)
                track.setStepValue (2, juce::roundToInt (v.value * (float) maximumOf (v.index % 200)));
        }

        // Three rounds of the top band, each value shown back.
        std::vector<float> topBand;
        for (int press = 0; press < 3; ++press)
        {
            // A press in the top band; its value is posted once the press is dispatched, with no
            // release or timer.
            track.pressAt (stepCentre (3), 5);
            track.dispatchPendingMessages();
            for (const auto& v : page.posted().values)
            {
                topBand.push_back (v.value);
                track.setStepValue (3, juce::roundToInt (v.value * (float) maximumOf (v.index % 200)));
            }
        }

        const auto all = page.posted();
        for (const auto& v : all.values)
            EXPECT_LE (v.value, 1.0f) << v;

        EXPECT_EQ (track.stepValues[0], 125) << "no values were shown back for the drags";
        const auto maximum = t == 0 ? 127.0f : 126.0f;
        // Track 1 from 125 goes to reset (126), off (127) and back to 125; tracks 2 to 4 go reset,
        // 125, reset. Divided by the track's maximum, none is above 1.
        const auto expected = t == 0 ? std::vector<float> { 126.0f / maximum, 127.0f / maximum, 125.0f / maximum }
                                     : std::vector<float> { 126.0f / maximum, 125.0f / maximum, 126.0f / maximum };
        EXPECT_EQ (topBand, expected);
    }
}

TEST (SeqPanel, TempoWheelInLayerBPostsBeginValueAndEnd)
{
    SeqPage page;
    page.link().layerOffset = 200;
    auto& tempo = page.panel.rows[SeqPanelRow::tempo];
    // Tempo is shown at 120; posted() then empties anything recorded before the wheel turn.
    page.panel.updateDestinationLabels (tempo, 120);
    page.posted();

    tempo.wheelMoved (-1.0f);
    tempo.dispatchPendingMessages();
    const auto posted = page.posted();
    // Tempo is 101, and block B adds 200 to give 301; one turn down posts 119 / 250.
    EXPECT_EQ (posted.begins, (std::vector<int> { 301 }));
    EXPECT_EQ (posted.values, (std::vector<HostValue> { { 301, 119.0f / 250.0f } }));
    EXPECT_EQ (posted.ends, (std::vector<int> { 301 }));
    // The row's text uses tempo's format id 444.
    EXPECT_EQ (tempo.valueText, parameterValueText (444, 119));
}

TEST (SeqPanel, TempoDragPostsInsideTheGestureOfThePressAndRelease)
{
    SeqPage page;
    auto& tempo = page.panel.rows[SeqPanelRow::tempo];
    page.panel.updateDestinationLabels (tempo, 100);

    // A press in the knob and a 10-pixel drag up move 100 to 110; the end is posted after the
    // release once the timer callback runs.
    tempo.pressAt (30, 30, false);
    tempo.dispatchPendingMessages();
    tempo.dragTo (30, 20);
    tempo.dispatchPendingMessages();
    tempo.releaseAt (30, 20, false);
    tempo.timerCallback();
    tempo.dispatchPendingMessages();

    const auto posted = page.posted();
    EXPECT_EQ (posted.begins, (std::vector<int> { 101 }));
    EXPECT_EQ (posted.values, (std::vector<HostValue> { { 101, 110.0f / 250.0f } }));
    EXPECT_EQ (posted.ends, (std::vector<int> { 101 }));
}

TEST (SeqPanel, SequencerSwitchPostsTheOtherStateInAGesture)
{
    SeqPage page;
    auto& sequencer = page.panel.rows[SeqPanelRow::sequencerSwitch];
    // A press on the switch flips 0 to 1, posted as 1 / 1.
    sequencer.pressAt (5, 5, false);
    sequencer.dispatchPendingMessages();
    sequencer.releaseAt (5, 5, false);
    sequencer.timerCallback();
    sequencer.dispatchPendingMessages();

    const auto posted = page.posted();
    EXPECT_EQ (posted.begins, (std::vector<int> { 106 }));
    EXPECT_EQ (posted.values, (std::vector<HostValue> { { 106, 1.0f } }));
    EXPECT_EQ (posted.ends, (std::vector<int> { 106 }));
    EXPECT_EQ (sequencer.value, 1);
}

TEST (SeqPanel, DestinationChosenFromTheListInLayerBPostsAndShowsNoteNames)
{
    ScriptedPrompts prompts;
    const Prompts::ScopedOverride scripted (prompts);
    SeqPage page;
    page.link().layerOffset = 200;

    // Menu ids are the value plus 1, so 3 chooses value 2 and 0 dismisses the menu.
    prompts.menuChoices = { 2 + 1 };   // "Osc 2 Freq"
    page.openList (1);
    prompts.answerPrompts();

    ASSERT_EQ (prompts.offeredMenus.size(), 1u);
    EXPECT_EQ (prompts.offeredMenus[0].targetComponent, &page.panel.rows[1]);
    const auto posted = page.posted();
    // Row 1 is track 2's destination, parameter 108; block B makes it 308, with 2 / 48 as the
    // value.
    EXPECT_EQ (posted.begins, (std::vector<int> { 308 }));
    EXPECT_EQ (posted.values, (std::vector<HostValue> { { 308, 2.0f / 48.0f } }));
    EXPECT_EQ (posted.ends, (std::vector<int> { 308 }));
    EXPECT_EQ (page.panel.rows[1].valueText, "Osc 2 Freq");
    // Only track 2, whose destination changed, turns its note names on.
    EXPECT_TRUE (page.panel.tracks[1]->showNoteNames);
    EXPECT_FALSE (page.panel.tracks[0]->showNoteNames);

    // A dismissed list posts nothing and changes nothing.
    prompts.menuChoices = { 0 };
    page.openList (1);
    prompts.answerPrompts();
    EXPECT_TRUE (page.posted().empty());
    EXPECT_EQ (page.panel.rows[1].value, 2);
}

TEST (SeqPanel, DestinationLabelsMirrorTheSequencerParametersOntoTheRows)
{
    SeqPage page;
    auto& panel = page.panel;

    struct Case { int parameter; int row; int value; };
    const Case cases[] {
        { 101, SeqPanelRow::tempo, 140 }, { 102, SeqPanelRow::clockDivide, 3 }, { 105, SeqPanelRow::trigger, 2 },
        { 106, SeqPanelRow::sequencerSwitch, 1 }, { 107, 0, 5 }, { 108, 1, 48 }, { 109, 2, 1 }, { 110, 3, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        QorCont editorControl;
        // A control set up by the editor's table for the parameter, then handed to the page with a
        // value.
        EditorControlTable::configure (editorControl, c.parameter);
        // Sets the given control and the page's matching row to the value and its text.
        panel.updateDestinationLabels (editorControl, c.value);

        EXPECT_EQ (editorControl.value, c.value);
        EXPECT_EQ (editorControl.valueText, parameterValueText (editorControl.formatId, c.value));
        EXPECT_EQ (panel.rows[(size_t) c.row].value, c.value);
        EXPECT_EQ (panel.rows[(size_t) c.row].valueText, parameterValueText (editorControl.formatId, c.value));
    }

    // Pitch destinations (1 to 3) switch the track's note names on; others off.
    EXPECT_FALSE (panel.tracks[0]->showNoteNames);
    EXPECT_FALSE (panel.tracks[1]->showNoteNames);
    EXPECT_TRUE (panel.tracks[2]->showNoteNames);
    EXPECT_TRUE (panel.tracks[3]->showNoteNames);

    // A parameter without a row changes only the control it was given.
    std::vector<int> before;
    for (auto& row : panel.rows)
        before.push_back (row.value);
    QorCont other;
    // 103 has no row on this page.
    EditorControlTable::configure (other, 103);
    panel.updateDestinationLabels (other, 7);
    EXPECT_EQ (other.value, 7);
    for (int r = 0; r < SeqPanelRow::count; ++r)
        EXPECT_EQ (panel.rows[(size_t) r].value, before[(size_t) r]) << r;
    EXPECT_TRUE (page.posted().empty()) << "showing a value posts nothing";
}

TEST (SeqPanel, EditButtonsAndThumbnailsAskToEnlargeTheirTrack)
{
    SeqPage page;
    CommandListener listener (page.panel);

    // Track 4's Edit button asks for command 501 with commandTrack 3.
    page.panel.editButtons[3]->pressAt (5, 5);
    page.panel.editButtons[3]->dispatchPendingMessages();
    page.panel.tracks[3]->dispatchPendingMessages();
    EXPECT_EQ (listener.deliver(), (std::vector<std::pair<int, int>> { { 501, 3 } }));

    page.panel.tracks[1]->viewMode = SeqTrack::thumbnailView;
    // A press anywhere on a thumbnail track also asks for 501 with its own track number; neither
    // request posts to the host.
    page.panel.tracks[1]->pressAt (20, 20);
    page.panel.tracks[1]->dispatchPendingMessages();
    EXPECT_EQ (listener.deliver(), (std::vector<std::pair<int, int>> { { 501, 1 } }));
    EXPECT_TRUE (page.posted().empty());
}

TEST (SeqPanel, DrawModeMenuSetsAllFourTracksFromTrack1)
{
    struct Case { const char* what; int choice; bool quantizeOnTrack0; int expectedDrawMode; bool expectedQuantize; };
    // Choices are menu ids: 1 Sliders, 2 Pen, 3 toggles Quantize, 0 dismisses the menu.
    const Case cases[] {
        { "Pen", 2, false, SeqTrack::penMode, false },
        { "Sliders", 1, false, SeqTrack::slidersMode, false },
        { "Quantize on", 3, false, SeqTrack::penMode, true },
        { "Quantize off", 3, true, SeqTrack::penMode, false },
        { "dismissed", 0, true, SeqTrack::penMode, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScriptedPrompts prompts;
        const Prompts::ScopedOverride scripted (prompts);
        SeqPage page;
        auto& tracks = page.panel.tracks;
        for (auto* t : tracks)
            t->drawMode = SeqTrack::penMode;
        tracks[0]->quantize = c.quantizeOnTrack0;
        tracks[2]->quantize = true;   // the first track decides, whatever the others hold

        prompts.menuChoices = { c.choice };
        page.panel.drawModeButton.pressAt (5, 5);
        page.panel.drawModeButton.dispatchPendingMessages();
        prompts.answerPrompts();

        ASSERT_EQ (prompts.offeredMenus.size(), 1u);
        const auto& items = prompts.offeredMenus[0].items;
        ASSERT_EQ (items.size(), 4u);
        EXPECT_EQ (items[0].text, "Sliders");
        EXPECT_FALSE (items[0].isTicked);
        EXPECT_EQ (items[1].text, "Pen");
        // The ticks come from track 1: Pen is ticked because every track starts in pen mode.
        EXPECT_TRUE (items[1].isTicked);
        EXPECT_TRUE (items[2].isSeparator);
        EXPECT_EQ (items[3].text, "Quantize");
        EXPECT_EQ (items[3].isTicked, c.quantizeOnTrack0);
        for (const auto i : { 0, 1, 3 })
            EXPECT_TRUE (items[(size_t) i].isEnabled);
        EXPECT_EQ (prompts.offeredMenus[0].targetComponent, &page.panel.drawModeButton);

        for (int t = 0; t < 4; ++t)
        {
            EXPECT_EQ (tracks[t]->drawMode, c.expectedDrawMode) << t;
            // Quantize gives every track the opposite of track 1's flag, including track 3 whose
            // own flag differs.
            if (c.choice == 3)
            {
                EXPECT_EQ (tracks[t]->quantize, c.expectedQuantize) << t;
            }
        }
        if (c.choice != 3)
        {
            EXPECT_TRUE (tracks[2]->quantize) << "only Quantize changes the quantize flags";
        }
    }
}

TEST (SeqPanel, OneTrackViewPlacesTheRowsAndTracksAndOkGoesBack)
{
    SeqPage page;
    auto& panel = page.panel;
    CommandListener listener (panel);

    panel.selectedTrack = 2;
    panel.singleTrackView = true;
    // Single view is marked and the selected track placed before the side layout sizes everything.
    panel.placeSingleTrackView();
    panel.layoutWithSideControls (1.0f);

    struct Place { int row; int x, y; };
    // The selected track's destination row moves into view at 101, 46; the other destination rows
    // sit at x −1500, off the page.
    for (const auto& p : { Place { 0, -1500, 40 }, Place { 1, -1500, 208 }, Place { 2, 101, 46 }, Place { 3, -1500, 534 },
                           Place { SeqPanelRow::tempo, 936, 17 }, Place { SeqPanelRow::clockDivide, 816, 9 },
                           Place { SeqPanelRow::trigger, 816, 46 }, Place { SeqPanelRow::sequencerSwitch, 101, 24 } })
        EXPECT_EQ (panel.rows[(size_t) p.row].getPosition(), juce::Point<int> (p.x, p.y)) << p.row;
    // The switch has no caption in this view and gets it back after OK.
    EXPECT_EQ (panel.rows[SeqPanelRow::sequencerSwitch].caption, "");

    for (int t = 0; t < 4; ++t)
    {
        const auto& track = *panel.tracks[t];
        if (t == 2)
        {
            EXPECT_EQ (track.getBounds(), juce::Rectangle<int> (98, 100, 976, 522));
            EXPECT_EQ (track.viewMode, SeqTrack::enlargedView);
        }
        else
        {
            // The other tracks become 136-by-60 thumbnails in a row, 143 apart from x 230.
            EXPECT_EQ (track.getBounds(), juce::Rectangle<int> (230 + 143 * t, 20, 136, 60)) << t;
            EXPECT_EQ (track.viewMode, SeqTrack::thumbnailView) << t;
        }
    }

    EXPECT_FALSE (panel.programButton.isVisible());
    for (auto* edit : panel.editButtons)
        EXPECT_FALSE (edit->isVisible());
    EXPECT_TRUE (panel.okButton.isVisible());
    EXPECT_EQ (panel.okButton.getBounds(), juce::Rectangle<int> (1002, 48, 66, 24));
    EXPECT_EQ (panel.drawModeButton.getBounds(), juce::Rectangle<int> (1002, 14, 66, 24));

    // OK: back to four tracks, then command 500.
    panel.okButton.pressAt (5, 5);
    panel.okButton.dispatchPendingMessages();
    EXPECT_EQ (listener.deliver(), (std::vector<std::pair<int, int>> { { 500, 0 } }));
    EXPECT_FALSE (panel.singleTrackView);
    EXPECT_EQ (panel.rows[SeqPanelRow::sequencerSwitch].caption, "Sequencer");

    for (const auto& p : { Place { 0, 15, 40 }, Place { 1, 15, 208 }, Place { 2, 15, 374 }, Place { 3, 15, 534 },
                           Place { SeqPanelRow::tempo, 785, 17 }, Place { SeqPanelRow::clockDivide, 665, 116 },
                           Place { SeqPanelRow::trigger, 665, 76 }, Place { SeqPanelRow::sequencerSwitch, 665, 52 } })
        EXPECT_EQ (panel.rows[(size_t) p.row].getPosition(), juce::Point<int> (p.x, p.y)) << p.row;

    for (int t = 0; t < 4; ++t)
    {
        EXPECT_EQ (panel.tracks[t]->getBounds(), juce::Rectangle<int> (123, 2 + 165 * t, 522, 155)) << t;
        EXPECT_EQ (panel.tracks[t]->viewMode, SeqTrack::fourTrackView) << t;
        EXPECT_TRUE (panel.editButtons[t]->isVisible()) << t;
    }
    EXPECT_TRUE (panel.programButton.isVisible());
    EXPECT_FALSE (panel.okButton.isVisible());
    EXPECT_EQ (panel.drawModeButton.getBounds(), juce::Rectangle<int> (685, 20, 70, 20));
}

TEST (SeqPanel, LayoutsScaleTheDesignPlacesAndCaptions)
{
    SeqPage page;
    auto& panel = page.panel;
    const auto s = 0.85f;

    panel.layoutWithTopControls (s);
    EXPECT_EQ (panel.uiScale, s);
    // Tempo's 785, 17, 65, 64 times 0.85 gives 667.25, 14.45, 55.25, 54.4, each rounded down.
    EXPECT_EQ (panel.rows[SeqPanelRow::tempo].getBounds(), juce::Rectangle<int> (667, 14, 55, 54));
    EXPECT_EQ (panel.rows[SeqPanelRow::tempo].uiScale, s);
    // Track 2's 123, 167, 522, 155 times 0.85, each rounded down.
    EXPECT_EQ (panel.tracks[1]->getBounds(), juce::Rectangle<int> (104, 141, 443, 131));
    EXPECT_EQ (panel.tracks[1]->uiScale, s);
    EXPECT_EQ (panel.programButton.getBounds(), juce::Rectangle<int> (773, 17, 80, 17));
    // Font heights scale as well: 13 for PROGRAM, 11 for Edit and Draw Mode in the top layout.
    EXPECT_FLOAT_EQ (panel.programButton.fontHeight, 13.0f * s);
    EXPECT_EQ (panel.editButtons[2]->getBounds(), juce::Rectangle<int> (34, 357, 51, 15));
    EXPECT_FLOAT_EQ (panel.editButtons[2]->fontHeight, 11.0f * s);
    EXPECT_FLOAT_EQ (panel.drawModeButton.fontHeight, 11.0f * s);

    panel.selectedTrack = 0;
    panel.singleTrackView = true;
    panel.placeSingleTrackView();
    panel.layoutWithSideControls (s);
    // The enlarged track uses the same scaled bounds as the SeqClass test: 98, 100, 976, 522 times
    // 0.85.
    EXPECT_EQ (panel.tracks[0]->getBounds(), juce::Rectangle<int> (83, 85, 829, 443));
    EXPECT_EQ (panel.okButton.getBounds(), juce::Rectangle<int> (851, 40, 56, 20));
    EXPECT_FLOAT_EQ (panel.okButton.fontHeight, 13.0f * s);
    // Beside the single track, OK uses 13 and Draw Mode 12 before scaling.
    EXPECT_FLOAT_EQ (panel.drawModeButton.fontHeight, 12.0f * s);
}

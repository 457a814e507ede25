// The main window's sequencer page: switching pages, the one-track view, and the link's events
// shown on the tracks and rows.

#include "editor/EditorPanel.h"
#include "editor/SeqPanel.h"
#include "editor/SeqPanelTestSupport.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/TrafficTestSupport.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainComp.h"
#include "mainwindow/ViewCommand.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "support/SimulatedTetra.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"
#include "widgets/ArialSubstitute.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

using namespace seqtest;

namespace
{
/** A main window on a processor of its own, registered with the link as the editor shell does. */
struct SequencerWindow
{
    // Sizes the window at the given width and a height of 702, then adds it as a listener of the
    // link so that state events from the processor reach it. The tests use 1148 or 574, and the
    // layout checks scale by width / 1148.
    explicit SequencerWindow (int width = 1148)
    {
        main.setSize (width, 702);
        link().addListener (&main);
    }

    // The link is the processor's own midiState, so each SequencerWindow has a separate link.
    MidiCntrState& link() { return processor.midiState; }
    // Dereferences the window's sequencer page. The first test expects MainComp to have built it
    // hidden at construction.
    SeqPanel& page() { return *main.seqPanel; }

    /** A press on a button of the page, delivered down to the window. */
    void press (QorBut& button)
    {
        // Each stage's pending messages are dispatched in turn: the button's, then each track's,
        // then the page's. A message posted by an earlier stage is therefore delivered before the
        // next stage is drained, and the click reaches the window within this call.
        button.pressAt (5, 5);
        button.releaseAt();
        button.dispatchPendingMessages();
        for (auto* track : page().tracks)
            track->dispatchPendingMessages();
        page().dispatchPendingMessages();
    }

    /** Every track's sixteen shown values. */
    std::vector<std::array<int, 16>> shownSteps()
    {
        // One array per track, in the page's track order. The values are copied, so a later call
        // can be compared against an earlier one.
        std::vector<std::array<int, 16>> steps;
        for (auto* track : page().tracks)
            steps.push_back (track->stepValues);
        return steps;
    }

    // The members are built in declaration order, platform, then processor, then main, and
    // destroyed in reverse, so main goes before the processor it was given.
    TestPlatform platform;
    KervexAudioProcessor processor { platform.services() };
    MainComp main { processor };
};

/** Records what the host is told. */
struct HostListener final : public juce::AudioProcessorListener
{
    // Adds itself as a listener in the constructor and removes itself in the destructor, so the
    // processor must outlive this listener.
    explicit HostListener (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostListener() override { processor.removeListener (this); }

    // Records each parameter change as its index and the normalised value the host sees. The tests
    // expect 93 to arrive as 93 / 126.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Gesture begins and ends are recorded as parameter indices only, one entry per notification.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begins.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends.push_back (index); }

    // A reference, not an owner. In SequencerConnectedWindow the host is declared after the
    // processor, so it is destroyed first.
    juce::AudioProcessor& processor;
    std::vector<HostValue> values;
    std::vector<int> begins, ends;
};

/** The processor drains the link's queues as their change messages arrive: begins, values, ends. */
void drainQueues (MidiCntrState& link)
{
    // The order, begins, then values, then ends, is the order the host tests expect to see in the
    // listener's vectors.
    link.gestureBeginQueue->dispatchPendingMessages();
    link.valueQueue->dispatchPendingMessages();
    link.gestureEndQueue->dispatchPendingMessages();
}

// Packs a parameterValue event whose second field is 0. `layered` is the parameter index plus the
// layer's offset, for example 200 + 108 for parameter 108 of layer B.
StateEvent parameterEvent (int layered, int value)
{
    return stateEvent::pack ((juce::uint64) StateEventType::parameterValue, 0, layered, value);
}

// writeTestPicture returns a default juce::File when it fails. Because this ASSERT sits in a void
// helper, it ends only the helper, not the calling test.
void save (const juce::Image& picture, const juce::String& name)
{
    ASSERT_NE (testpictures::writeTestPicture (picture, name), juce::File());
}
} // namespace

TEST (MainCompSequencer, SequencerAndProgramButtonsSwitchThePages)
{
    // pageBounds and thumbnail are the expected bounds of the page and of the editor in the
    // sequencer view at that window width.
    struct Case { int width; juce::Rectangle<int> pageBounds; juce::Rectangle<int> thumbnail; };
    for (const auto& c : { Case { 1148, { 0, 23, 1148, 684 }, { 680, 223, 456, 264 } },
                           Case { 574, { 0, 23, 574, 342 }, { 340, 123, 228, 132 } } })
    {
        SCOPED_TRACE (c.width);
        SequencerWindow w (c.width);
        auto& page = w.page();
        EXPECT_EQ (page.getParentComponent(), &w.main);
        EXPECT_FALSE (page.isVisible()) << "built hidden";

        // The title strip's PROGRAM button is the program mode, not the editor view.
        auto& programMode = *w.main.titleBar->buttonWithId (48);
        // Clicks the title strip's button with id 48 by passing its inner button to buttonClicked,
        // then delivers the resulting message.
        programMode.buttonClicked (programMode.innerButton.get());
        programMode.dispatchPendingMessages();
        EXPECT_FALSE (page.isVisible()) << "only the view ids switch views";

        // The parameter editor's SEQUENCER button shows the page; the editor becomes a thumbnail
        // beside the tracks, drawn at the thumbnail's scale in front of the page.
        auto& editor = *w.main.editorPanel;
        EXPECT_TRUE (editor.isVisible());
        w.press (*editor.sequencerButton);
        EXPECT_EQ (w.main.view, ViewCommand::sequencer);
        EXPECT_TRUE (page.isVisible());
        EXPECT_EQ (page.getBounds(), c.pageBounds);
        EXPECT_FLOAT_EQ (page.uiScale, (float) c.width / 1148.0f);
        EXPECT_TRUE (editor.isVisible());
        EXPECT_TRUE (editor.isAlwaysOnTop());
        EXPECT_EQ (editor.getBounds(), c.thumbnail);
        EXPECT_FLOAT_EQ (editor.uiScale, (float) c.width / 1148.0f * 456.0f / 1148.0f);

        w.press (page.programButton);
        EXPECT_EQ (w.main.view, ViewCommand::programEditor);
        EXPECT_FALSE (page.isVisible());
        EXPECT_TRUE (editor.isVisible());
        // The editor's height in the program view is 682 scaled by width / 1148, less the 23-pixel
        // strip: 659 at 1148 and 341 - 23 = 318 at 574.
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 23, c.width, (int) (682.0f * (float) c.width / 1148.0f) - 23));
        EXPECT_FLOAT_EQ (editor.uiScale, (float) c.width / 1148.0f);
    }
}

TEST (MainCompSequencer, EnlargeRequestShowsTheOneTrackViewAndOkLaysTheFourTracksOutAgain)
{
    SequencerWindow w (574);
    auto& page = w.page();
    w.main.showView (ViewCommand::sequencer);

    // The second track's edit button switches the page to the one-track view, with track 1
    // enlarged and the others as thumbnails along the top.
    w.press (*page.editButtons[1]);
    EXPECT_TRUE (page.singleTrackView);
    EXPECT_EQ (page.selectedTrack, 1);
    EXPECT_FALSE (w.main.editorPanel->isVisible()) << "the large track takes the thumbnail's place";
    EXPECT_EQ (page.tracks[1]->viewMode, SeqTrack::enlargedView);
    EXPECT_EQ (page.tracks[1]->getBounds(), juce::Rectangle<int> (49, 50, 488, 261));
    EXPECT_EQ (page.tracks[0]->viewMode, SeqTrack::thumbnailView);
    EXPECT_EQ (page.tracks[0]->getBounds(), juce::Rectangle<int> (115, 10, 68, 30));
    EXPECT_EQ (page.tracks[3]->getBounds(), juce::Rectangle<int> (329, 10, 68, 30));
    EXPECT_TRUE (page.okButton.isVisible());
    EXPECT_EQ (page.okButton.getBounds(), juce::Rectangle<int> (501, 24, 33, 12));
    EXPECT_FALSE (page.programButton.isVisible());
    EXPECT_EQ (page.rows[1].getBounds(), juce::Rectangle<int> (50, 23, 51, 16));

    // A thumbnail asks for its own track.
    page.tracks[3]->pressAt (10, 10);
    page.tracks[3]->dispatchPendingMessages();
    page.dispatchPendingMessages();
    EXPECT_EQ (page.selectedTrack, 3);
    EXPECT_EQ (page.tracks[3]->viewMode, SeqTrack::enlargedView);
    EXPECT_EQ (page.tracks[3]->getBounds(), juce::Rectangle<int> (49, 50, 488, 261));
    EXPECT_EQ (page.tracks[1]->viewMode, SeqTrack::thumbnailView);
    EXPECT_EQ (page.tracks[1]->getBounds(), juce::Rectangle<int> (186, 10, 68, 30));
    // The row belonging to a track that is no longer enlarged is moved off the page, at x = -750.
    // The selected track's row takes the 50, 23 position instead.
    EXPECT_EQ (page.rows[1].getX(), -750);
    EXPECT_EQ (page.rows[3].getPosition(), juce::Point<int> (50, 23));

    // OK: the page goes back to four tracks and the window lays it out at its scale.
    w.press (page.okButton);
    EXPECT_FALSE (page.singleTrackView);
    EXPECT_TRUE (page.programButton.isVisible());
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_EQ (page.tracks[t]->viewMode, SeqTrack::fourTrackView) << t;
        // The y position uses integer division: t = 0, 1, 2, 3 gives 1, 83, 166 and 248.
        EXPECT_EQ (page.tracks[t]->getBounds(), juce::Rectangle<int> (61, (2 + 165 * t) / 2, 261, 77)) << t;
    }
    EXPECT_EQ (page.programButton.getBounds(), juce::Rectangle<int> (455, 10, 47, 10));
    EXPECT_TRUE (w.main.editorPanel->isVisible());
    // These are the same thumbnail bounds as the 574-wide case of the first test, so OK restores
    // the sequencer view's layout.
    EXPECT_EQ (w.main.editorPanel->getBounds(), juce::Rectangle<int> (340, 123, 228, 132));
}

TEST (MainCompSequencer, LeavingThePageFromTheOneTrackViewReturnsToFourTracks)
{
    SequencerWindow w;
    auto& page = w.page();
    w.main.showView (ViewCommand::sequencer);
    w.press (*page.editButtons[2]);
    ASSERT_TRUE (page.singleTrackView);

    // Switching to the program editor from the one-track view clears singleTrackView and puts the
    // enlarged track back in the four-track view.
    w.main.showView (ViewCommand::programEditor);
    EXPECT_FALSE (page.singleTrackView);
    EXPECT_EQ (page.tracks[2]->viewMode, SeqTrack::fourTrackView);
    EXPECT_FALSE (page.isVisible());

    w.main.showView (ViewCommand::sequencer);
    // At width 1148 this is twice the 574-wide layout's (61, 166, 261, 77), up to rounding.
    EXPECT_EQ (page.tracks[2]->getBounds(), juce::Rectangle<int> (123, 332, 522, 155));
    EXPECT_TRUE (page.editButtons[2]->isVisible());
}

TEST (MainCompSequencer, StepEventsOfTheShownLayerReachTheirTrack)
{
    // `layered` is layerOffset + 120 + 16 * track + step. For example, 157 = 120 + 32 + 5 is track
    // index 2, step index 5. A track of -1 means no step may change.
    struct Case { const char* what; int layerOffset; int layered; int track; int step; };
    const Case cases[] {
        { "layer A, track 3 step 6", 0, 157, 2, 5 },
        { "layer A, first step", 0, 120, 0, 0 },
        { "layer A, last step", 0, 183, 3, 15 },
        { "layer B shown", 200, 357, 2, 5 },
        { "combo voice 1", 512, 512 + 140, 1, 4 },
        { "combo voice 3", 1024, 1181, 2, 5 },
        { "combo voice 4, last step", 1280, 1280 + 183, 3, 15 },
        { "layer B while A is shown", 0, 357, -1, -1 },
        { "layer A while B is shown", 200, 157, -1, -1 },
        { "voice 3 while voice 1 is shown", 512, 1181, -1, -1 },
        { "the parameter before the steps", 0, 119, -1, -1 },
        { "the name after the steps", 0, 184, -1, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SequencerWindow w;
        w.link().layerOffset = c.layerOffset;
        // A snapshot is taken before the event. Only the one expected cell becomes 77, so any
        // change to another track or step fails the comparison.
        auto expected = w.shownSteps();
        if (c.track >= 0)
            expected[(size_t) c.track][(size_t) c.step] = 77;

        // Events whose offset differs from the shown layer's are ignored, as are events outside
        // 120..183 after the offset is removed. Both 119 and 184 leave every track unchanged.
        w.main.handleStateEvent (parameterEvent (c.layered, 77));
        EXPECT_EQ (w.shownSteps(), expected);
    }
}

TEST (MainCompSequencer, SequencerParameterEventsOfTheShownLayerReachTheRows)
{
    SequencerWindow w;
    w.link().layerOffset = 200;
    auto& page = w.page();

    // 308 is parameter 108 of layer B, the shown layer. Value 2 sets row 1's text and switches
    // track index 1 to showing note names.
    w.main.handleStateEvent (parameterEvent (200 + 108, 2));
    EXPECT_EQ (page.rows[1].value, 2);
    EXPECT_EQ (page.rows[1].valueText, "Osc 2 Freq");
    EXPECT_TRUE (page.tracks[1]->showNoteNames);

    // 301 is the shown layer's parameter 101. It drives both the tempo row and the editor panel's
    // control 101.
    w.main.handleStateEvent (parameterEvent (200 + 101, 133));
    EXPECT_EQ (page.rows[SeqPanelRow::tempo].value, 133);
    EXPECT_EQ (w.main.editorPanel->controls[101]->value, 133) << "shown through the editor's control";

    w.main.handleStateEvent (parameterEvent (108, 9));
    EXPECT_EQ (page.rows[1].value, 2) << "layer A is not shown";

    std::vector<int> before;
    for (auto& row : page.rows)
        before.push_back (row.value);
    // Parameters 103 and 116 of the shown layer must leave every row's value as it was.
    w.main.handleStateEvent (parameterEvent (200 + 103, 5));
    w.main.handleStateEvent (parameterEvent (200 + 116, 1));
    for (int r = 0; r < SeqPanelRow::count; ++r)
        EXPECT_EQ (page.rows[(size_t) r].value, before[(size_t) r]) << r;
}

namespace
{
/** The window on a processor that talks to the simulated Tetra, with a host listening. */
struct SequencerConnectedWindow
{
    SequencerConnectedWindow()
    {
        // Connects the link to the simulated Tetra before main starts listening to the link.
        traffic::connect (link, true);
        link.addListener (&main);
    }

    TestPlatform platform;
    SimulatedTetra tetra { platform.midi, platform.clock, traffic::tetraOptionsWithNrpnBytes() };
    KervexAudioProcessor processor { platform.services() };
    MainComp main { processor };
    // Bound to the processor's midiState after the processor is built, because it is declared
    // after it.
    MidiCntrState& link = processor.midiState;
    HostListener host { processor };
};
} // namespace

TEST (MainCompSequencer, TetraNrpnEditOfAStepShowsOnTheTrack)
{
    SequencerConnectedWindow w;
    // The structured binding names the public members in declaration order; `link` is still the
    // reference to the processor's state.
    auto& [platform, tetra, processor, main, link, host] = w;

    // Track 2, step 5: parameter 140.
    const auto parameter = 120 + 16 + 4;
    tetra.sendNrpn (ParameterTables::shared().parameterIndexToNrpn (parameter), 93);
    ASSERT_TRUE (tetra.waitUntilIdle());

    // The NRPN only reaches the host and the track once the link's queues are drained and the
    // window's pending update runs.
    drainQueues (link);
    main.handleUpdateNowIfNeeded();

    EXPECT_EQ (main.seqPanel->tracks[1]->stepValues[4], 93);
    EXPECT_EQ (host.begins, (std::vector<int> { parameter }));
    // The host receives the raw value 93 normalised over 126, while the edit buffer keeps the raw
    // 93.
    EXPECT_EQ (host.values, (std::vector<HostValue> { { parameter, 93.0f / 126.0f } }));
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        EXPECT_EQ (link.presetBank.editBuffer[parameter], 93);
    }
}

TEST (MainCompSequencer, StepEditShowsOnceItCameBackFromTheLinkAndReachesHostAndTetra)
{
    SequencerConnectedWindow w;
    auto& [platform, tetra, processor, main, link, host] = w;
    main.setSize (1148, 702);
    main.showView (ViewCommand::sequencer);

    // A drag on track 4, step 10 to the value 40, with its gesture end.
    auto& track = *main.seqPanel->tracks[3];
    // The drag acts on step index 10 of track index 3, which is parameter 120 + 48 + 10 = 178.
    track.pressAt (stepCentre (10), 80);
    track.dispatchPendingMessages();
    track.dragTo (stepCentre (10), dragYFor (40));
    track.dispatchPendingMessages();
    // The drag alone leaves the step at 0. The new value appears only after the link's queues are
    // drained and the update runs.
    EXPECT_EQ (track.stepValues[10], 0) << "the track shows only what comes back";

    drainQueues (link);
    main.handleUpdateNowIfNeeded();
    EXPECT_EQ (track.stepValues[10], 40);

    // Release, then the timer callback and message dispatch, so the gesture's end reaches the
    // link's end queue.
    track.releaseAt();
    track.timerCallback();
    track.dispatchPendingMessages();
    drainQueues (link);

    const auto parameter = 120 + 48 + 10;
    EXPECT_EQ (host.begins, (std::vector<int> { parameter }));
    EXPECT_EQ (host.values, (std::vector<HostValue> { { parameter, 40.0f / 126.0f } }));
    EXPECT_EQ (host.ends, (std::vector<int> { parameter }));

    ASSERT_TRUE (tetra.waitUntilIdle());
    EXPECT_EQ (tetra.nrpnValue (ParameterTables::shared().parameterIndexToNrpn (parameter)), 40);
}

TEST (MainCompSequencer, FactoryProgramWithASequenceIsDrawnInBothViews)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    SequencerWindow w;
    auto& link = w.link();

    // The first factory program whose sequencer is on and whose first track varies most.
    juce::Array<juce::uint8> record;
    int mostDistinct = 0;
    // Each factory bank holds 128 records of 400 bytes. Bytes 120 to 135 are the first track's 16
    // steps, and byte 106 equal to 1 marks the sequencer as on.
    for (int bank = 0; bank < 4; ++bank)
    {
        Bank_Program factory ("factory");
        loadFactoryProgramBank (factory, bank);
        for (int p = 0; p < 128; ++p)
        {
            const auto* bytes = factory.data.getRawDataPointer() + p * 400;
            std::set<int> distinct (bytes + 120, bytes + 136);
            // The strict comparison keeps the first program that reaches the highest count of
            // distinct step values.
            if (bytes[106] == 1 && (int) distinct.size() > mostDistinct)
            {
                mostDistinct = (int) distinct.size();
                record = juce::Array<juce::uint8> (bytes, 400);
            }
        }
    }
    // At least 6 distinct values are required, so that the pictures show a varied track.
    ASSERT_GE (mostDistinct, 6) << "a factory program with a varied sequence";

    link.editorOpened = true;
    link.sendProgramOrCombo (record.getRawDataPointer(), record.size());
    w.main.handleUpdateNowIfNeeded();
    w.main.showView (ViewCommand::sequencer);

    auto& page = w.page();
    for (int t = 0; t < 4; ++t)
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (page.tracks[t]->stepValues[(size_t) s], juce::jmin (127, (int) record[120 + 16 * t + s])) << t << " " << s;
    EXPECT_EQ (page.rows[SeqPanelRow::sequencerSwitch].value, 1);
    // The tempo row shows byte 101 of the record, the same parameter as the tempo row in the row
    // test.
    EXPECT_EQ (page.rows[SeqPanelRow::tempo].value, (int) record[101]);

    const auto four = testpictures::snapshot (page);
    save (four, "kervex-sequencer-page-four-tracks.png");

    w.press (*page.editButtons[0]);
    ASSERT_TRUE (page.singleTrackView);
    const auto one = testpictures::snapshot (page);
    save (one, "kervex-sequencer-page-one-track.png");

    // The page's background beside the boxes, the first box's fill, and two views that differ.
    const juce::Colour background { 0xff2e3335 };
    const juce::Colour boxFill { 0xff232323 };
    // Point (20, 140) falls inside the first box in the four-track view but on the background in
    // the one-track view, while (1070, 60) is the reverse. This shows the two layouts differ.
    EXPECT_EQ (four.getPixelAt (2, 300), background);
    EXPECT_EQ (four.getPixelAt (20, 140), boxFill);
    EXPECT_EQ (one.getPixelAt (20, 140), background);
    EXPECT_EQ (one.getPixelAt (1070, 60), boxFill);
    EXPECT_EQ (four.getPixelAt (1070, 60), background);
}

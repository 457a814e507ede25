// The main window's enlarged views: every section request of the parameter editor places the
// section's copies, its extras and the view itself; closing the view hands live repainting back to
// the editor; the sequencer page's one-track view places its rows and tracks.

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainComp.h"
#include "mainwindow/ViewCommand.h"
#include "support/TestPictures.h"
#include "support/TestPlatform.h"
#include "widgets/ArialSubstitute.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Builds a main window on a test platform and processor; each helper drives one panel's change
// message through to the window before it returns.
struct EnlargedWindow
{
    explicit EnlargedWindow (int width = 1148)
    {
        // Keeps the 1148 by 702 proportions, so a width of 574 gives a height of (int) (702 × 574
        // / 1148) = 351.
        main.setSize (width, (int) (702.0f * (float) width / 1148.0f));
    }

    /** The editor panel asks for a section (request 100 + section) as a context click does. */
    void request (int code)
    {
        main.editorPanel->requestCode = code;
        main.editorPanel->sendChangeMessage();
        // Dispatching here runs the window's listener at once; without it the request would wait
        // for a message loop the test never runs.
        main.editorPanel->dispatchPendingMessages();
    }

    /** A click outside the shown box closes the view. */
    void closeView()
    {
        // The point (1, 1) lies above the box, which starts at y 100, so the press falls outside
        // it.
        main.flashPanel->pressAt (1, 1);
        main.flashPanel->dispatchPendingMessages();
    }

    /** The sequencer page asks the window for a request. */
    void pageRequest (int code, int track)
    {
        main.seqPanel->command = code;
        main.seqPanel->commandTrack = track;
        main.seqPanel->sendChangeMessage();
        main.seqPanel->dispatchPendingMessages();
    }

    // Members are built in declaration order: the processor needs the platform's services and the
    // window needs the processor, so these three lines must keep this order.
    TestPlatform platform;
    KervexAudioProcessor processor { platform.services() };
    MainComp main { processor };
};

using Bounds = juce::Rectangle<int>;
} // namespace

TEST (MainCompEnlargedView, EverySectionRequestPlacesItsBoxControlsAndExtras)
{
    // Each row gives the window width, the box's expected left edge, and the bounds of the
    // section's extra, if it has one.
    struct Case
    {
        int section;
        int width;              ///< of the window
        // For section 0 at width 1148: (1148 − 567 × 1.2) / 2 = 233.8, which cuts to 233. At width
        // 574: (574 − 680.4) / 2 = −53.2, which cuts toward zero to −53.
        int originX;            ///< (width - box width x 1.2) / 2, cut to an integer
        std::optional<Bounds> envelope;   ///< sections 1 to 3
        std::optional<Bounds> strip;      ///< section 10
    };

    // Box widths: 567 for sections 0 to 3, 205 for 4 and 5, 133, 565, 255, 285 and 487.
    const Case cases[] {
        { 0, 1148, 233, {}, {} },
        { 1, 1148, 233, Bounds { 631, 104, 271, 98 }, {} },
        { 2, 1148, 233, Bounds { 631, 104, 271, 98 }, {} },
        { 3, 1148, 233, Bounds { 631, 104, 271, 98 }, {} },
        { 4, 1148, 451, {}, {} },
        { 5, 1148, 451, {}, {} },
        { 6, 1148, 494, {}, {} },
        { 7, 1148, 235, {}, {} },
        { 8, 1148, 421, {}, {} },
        { 9, 1148, 403, {}, {} },
        { 10, 1148, 281, {}, Bounds { 302, 160, 548, 36 } },
        // The view keeps its scale in a narrow window: a wide box starts left of the window.
        { 0, 574, -53, {}, {} },
        { 2, 574, -53, Bounds { 345, 104, 271, 98 }, {} },
        { 4, 574, 164, {}, {} },
        { 10, 574, -5, {}, Bounds { 16, 160, 548, 36 } },
    };

    // Each case builds a fresh window, so nothing placed by one section can leak into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("section " + std::to_string (c.section) + " at " + std::to_string (c.width));
        EnlargedWindow w (c.width);
        auto& view = *w.main.flashPanel;
        auto& editor = *w.main.editorPanel;
        w.request (100 + c.section);

        ASSERT_TRUE (view.isVisible());
        EXPECT_FLOAT_EQ (view.uiScale, 1.2f);
        EXPECT_EQ (view.currentSection, c.section);
        EXPECT_EQ (view.offsetX, c.originX);
        EXPECT_EQ (view.offsetY, 100);
        // The view fills the window's width, from below the 23-pixel top strip down to the
        // keyboard's top edge.
        EXPECT_EQ (view.getBounds(), Bounds (0, 23, c.width, w.main.keyboard->getY() - 23));
        EXPECT_TRUE (view.isAlwaysOnTop());

        // Exactly the section's controls, in index order, at the box's origin plus their scaled
        // places, each showing the editor's value.
        juce::Array<int> expected;
        // Copies share their index with the editor's controls; the value check further down relies
        // on this.
        for (int i = 0; i < view.controls.size(); ++i)
        {
            auto& copy = *view.controls[i];
            const bool inSection = copy.section == c.section;
            if (inSection)
                expected.add (i);
            EXPECT_EQ (copy.isVisible(), inSection) << "control " << i;
            if (! inSection)
                continue;

            // The design offset is scaled by 1.2, added to the origin and truncated. For example,
            // a design x of 10 at origin 233 lands at 245.
            EXPECT_EQ (copy.getPosition(), juce::Point<int> ((int) ((float) c.originX + copy.designBounds.getX() * 1.2f),
                                                             (int) (100.0f + copy.designBounds.getY() * 1.2f)))
                << "control " << i;
            EXPECT_EQ (copy.value, editor.controls[i]->value) << "control " << i;
        }
        // This holds only if the view lists exactly the visible copies, in ascending index order.
        EXPECT_EQ (view.shownControls, expected);
        // This keeps a section with no controls from passing the loop without checking anything.
        EXPECT_FALSE (expected.isEmpty());

        // Index k stands for section k + 1: filter, amplifier, then the third envelope.
        const Envel* envelopes[] { view.filterEnvelope.get(), view.ampEnvelope.get(), view.envelope3.get() };
        for (int k = 0; k < 3; ++k)
        {
            const bool shown = c.section == k + 1;
            EXPECT_EQ (envelopes[k]->isVisible(), shown) << "envelope " << k;
            if (shown)
            {
                EXPECT_EQ (envelopes[k]->getBounds(), *c.envelope);
                EXPECT_FLOAT_EQ (envelopes[k]->uiScale, 1.2f);
            }
        }

        EXPECT_EQ (view.splitStrip->isVisible(), c.strip.has_value());
        if (c.strip)
        {
            EXPECT_EQ (view.splitStrip->getBounds(), *c.strip);
            // The strip uses its own scale, 2.04, not the view's 1.2.
            EXPECT_FLOAT_EQ (view.splitStrip->uiScale, 2.04f);
        }
    }
}

TEST (MainCompEnlargedView, RequestsOutsideTheSectionsAndReopeningsLeaveNothingBehind)
{
    EnlargedWindow w;
    auto& view = *w.main.flashPanel;

    // Codes below 100 name no section and must leave the view hidden.
    for (const int code : { 0, 99, -5 })
    {
        w.request (code);
        EXPECT_FALSE (view.isVisible()) << code;
    }

    // Reopening another section first hides what the last one placed.
    w.request (101);
    // Section 10 is opened straight after section 1 with no close in between, so everything
    // section 1 showed must be hidden by this reopening alone.
    w.request (110);
    for (const int i : view.shownControls)
        EXPECT_EQ (view.controls[i]->section, 10);
    for (auto* copy : view.controls)
    {
        if (copy->section == 1)
        {
            EXPECT_FALSE (copy->isVisible());
        }
    }
    EXPECT_FALSE (view.filterEnvelope->isVisible());
    EXPECT_TRUE (view.splitStrip->isVisible());
}

TEST (MainCompEnlargedView, TheSplitStripShadesBySideForEveryLayer)
{
    for (const int offset : { 0, 200, 512, 768, 1024, 1280 })
    {
        SCOPED_TRACE (offset);
        EnlargedWindow w;
        w.processor.midiState.layerOffset = offset;
        w.request (110);
        // Only an offset of 0 shades above; every nonzero offset in the list shades below.
        EXPECT_EQ (w.main.flashPanel->splitStrip->side, offset != 0 ? ZoneSide::shadeBelow : ZoneSide::shadeAbove);
    }
}

TEST (MainCompEnlargedView, ClosingHandsLiveRepaintBackToTheEditorAndOpeningGivesItToTheCopies)
{
    EnlargedWindow w;
    auto& view = *w.main.flashPanel;
    auto& editor = *w.main.editorPanel;

    // Returns true only if every control and all three envelopes of the panel have the repaint
    // flag equal to live; it stops at the first one that differs.
    const auto liveEverywhere = [] (ParameterPanelBase& panel, bool live)
    {
        for (auto* control : panel.controls)
            if (control->repaintOnChange != live)
                return false;
        for (auto* envelope : { panel.filterEnvelope.get(), panel.ampEnvelope.get(), panel.envelope3.get() })
            if (envelope->repaintOnChange != live)
                return false;
        return true;
    };

    // Something took live repainting from the editor (as a close of the view finds it).
    for (auto* control : editor.controls)
        control->setRepaintOnChange (false);
    // A repaint left owed on one control; closing must carry it out, not drop it.
    editor.controls[3]->repaintPending = true;

    w.request (104);
    w.closeView();
    EXPECT_FALSE (view.isVisible());
    EXPECT_TRUE (liveEverywhere (view, false));
    EXPECT_TRUE (liveEverywhere (editor, true));
    EXPECT_FALSE (editor.controls[3]->repaintPending) << "the owed repaint is done";

    // Opened again, the copies show each committed value at once instead of owing it.
    w.request (104);
    EXPECT_TRUE (liveEverywhere (view, true));
    auto* copy = view.controls[view.shownControls.getFirst()];
    // The new value always differs from the current one (2 if it is 1, else 1), so a real change
    // is shown.
    view.showControlValue (copy, copy->value == 1 ? 2 : 1);
    EXPECT_FALSE (copy->repaintPending);
}

TEST (MainCompOneTrackView, EachTrackRequestPlacesTheRowsAndTracks)
{
    // The y positions where each destination row is parked while its track is not the enlarged
    // one.
    const int hiddenRowY[] { 40, 208, 374, 534 };

    for (int t = 0; t < 4; ++t)
    {
        SCOPED_TRACE ("track " + std::to_string (t));
        EnlargedWindow w;
        auto& page = *w.main.seqPanel;
        auto& editor = *w.main.editorPanel;
        // The page must be showing before it can ask for a one-track view.
        w.main.showView (ViewCommand::sequencer);
        // The size is taken first so the test can prove the editor is only moved off the window,
        // not resized.
        const auto editorSize = editor.getBounds().withZeroOrigin();
        w.pageRequest (SeqPanelCommand::enlargeTrack, t);

        EXPECT_EQ (editor.getPosition(), juce::Point<int> (-2000, 23));
        EXPECT_EQ (editor.getBounds().withZeroOrigin(), editorSize);
        EXPECT_FALSE (editor.isVisible());
        EXPECT_TRUE (page.singleTrackView);
        EXPECT_EQ (page.selectedTrack, t);
        EXPECT_FALSE (page.programButton.isVisible());
        EXPECT_TRUE (page.okButton.isVisible());
        for (auto* edit : page.editButtons)
            EXPECT_FALSE (edit->isVisible());
        EXPECT_TRUE (page.rows[SeqPanelRow::sequencerSwitch].caption.isEmpty());

        struct Place { int row; juce::Point<int> at; };
        for (const auto& p : { Place { SeqPanelRow::tempo, { 936, 17 } }, Place { SeqPanelRow::clockDivide, { 816, 9 } },
                               Place { SeqPanelRow::trigger, { 816, 46 } }, Place { SeqPanelRow::sequencerSwitch, { 101, 24 } } })
            EXPECT_EQ (page.rows[(size_t) p.row].getPosition(), p.at) << "row " << p.row;

        for (int k = 0; k < 4; ++k)
        {
            // The chosen track's destination row takes the shared place (101, 46); the others are
            // moved to x −1500.
            const auto expected = k == t ? juce::Point<int> (101, 46) : juce::Point<int> (-1500, hiddenRowY[k]);
            EXPECT_EQ (page.rows[(size_t) k].getPosition(), expected) << "destination " << k;

            auto& track = *page.tracks[k];
            EXPECT_EQ (track.viewMode, k == t ? SeqTrack::enlargedView : SeqTrack::thumbnailView) << "track " << k;
            // Thumbnails step 143 pixels from x 230: track 3 starts at 659, and each 136-wide
            // thumbnail leaves a 7-pixel gap.
            EXPECT_EQ (track.getBounds(), k == t ? Bounds (98, 100, 976, 522) : Bounds (230 + k * 143, 20, 136, 60))
                << "track " << k;
        }

        // Back to four tracks (either code): the window lays itself out again.
        page.showSequencerView();
        // The code alternates with the track's parity, so both return codes are exercised; each
        // one must put the editor back at (680, 223).
        w.pageRequest (t % 2 == 0 ? SeqPanelCommand::fourTrackView : SeqPanelCommand::normalView, 0);
        EXPECT_TRUE (editor.isVisible());
        EXPECT_EQ (editor.getPosition(), juce::Point<int> (680, 223));
    }
}

TEST (MainCompEnlargedViewPicture, AnEnlargedSectionAndTheOneTrackView)
{
    // Keeps the substitute font alive for the whole test, so text in the snapshots has a typeface
    // to draw with.
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    EnlargedWindow w;
    w.main.setVisible (true);
    // The about box is closed so it does not cover the views in the snapshots.
    w.main.showAboutBox (false, 0);

    w.request (101);
    const auto section = testpictures::snapshot (w.main);
    ASSERT_TRUE (testpictures::writeTestPicture (section, "kervex-enlarged-filter-section.png").existsAsFile());
    // The envelope editor's frame is drawn inside the box.
    EXPECT_TRUE (testpictures::hasLightInk (section, w.main.flashPanel->filterEnvelope->getBounds().translated (0, 23), 0.5f));
    w.closeView();

    w.main.showView (ViewCommand::sequencer);
    w.pageRequest (SeqPanelCommand::enlargeTrack, 2);
    const auto oneTrack = testpictures::snapshot (w.main);
    ASSERT_TRUE (testpictures::writeTestPicture (oneTrack, "kervex-one-track-view.png").existsAsFile());
    // The track's bounds (98, 100) are shifted down 23 pixels into window coordinates, as with the
    // envelope's bounds above.
    EXPECT_TRUE (testpictures::hasLightInk (oneTrack, Bounds (98, 123, 976, 522), 0.5f));
}

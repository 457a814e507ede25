// The enlarged section view: its widened boxes and titles, the controls placed relative to their
// boxes at scale 1.2, the press that closes it, and edits that post exactly as the editor's.

#include "editor/EditorPanelTestSupport.h"
#include "editor/FlashPanel.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
// Same setup as the editor tests, but on the enlarged view, which has its own controls bound to
// the same processor.
struct ViewFixture : ProcessorFixture
{
    ViewFixture() { view = std::make_unique<FlashPanel> (processor); }

    // Controls are indexed by parameter index, as in the editor panel.
    QorCont& control (int i) { return *view->controls.getUnchecked (i); }

    std::unique_ptr<FlashPanel> view;
};
} // namespace

TEST (FlashPanel, WidensItsBoxesAndRetitlesTheSequencerAndPushItSections)
{
    ViewFixture f;
    auto& view = *f.view;

    struct Box
    {
        int width, height;
        const char* title;
    };
    const Box boxes[] = {
        { 567, 159, "OSCILLATORS" }, { 567, 159, "LOW PASS FILTER" }, { 567, 159, "AMP" },
        { 567, 159, "ENVELOPE 3" },  { 205, 322, "MODULATORS" },      { 205, 322, "CONTROLS" },
        { 133, 129, "UNISON" },      { 565, 159, "LFO" },             { 255, 159, "SEQUENCER" },
        { 285, 188, "PUSH IT!  &  ASSIGN PARAMS" },                    { 487, 97, "" },
    };

    ASSERT_EQ (view.sectionCount, 11);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (view.sectionWidth[i], boxes[i].width) << i;
        EXPECT_EQ (view.sectionHeight[i], boxes[i].height) << i;
        EXPECT_EQ (view.sectionTitles[i], boxes[i].title) << i;
    }

    // The shown box is the section size times the view's fixed scale of 1.2: 565 gives 678 and 285
    // gives 342.
    EXPECT_EQ (view.shownBoxSize (7).getWidth(), 678.0f);
    EXPECT_EQ (view.shownBoxSize (9).getWidth(), 342.0f);
    EXPECT_FALSE (view.isOpaque());
    EXPECT_EQ (view.uiScale, 1.2f);
    EXPECT_EQ (view.getWidth(), 1148);
    EXPECT_EQ (view.getHeight(), 684);
}

TEST (FlashPanel, PlacesEveryControlRelativeToItsSectionBox)
{
    ViewFixture f;

    struct Place
    {
        int control;
        float x, y;
        int width;
        const char* caption;
    };
    const Place places[] = {
        { 20, 10.0f, 23.0f, 65, "Frequency" },   // section 1
        { 111, 152.0f, 32.0f, 115, "Knob 1" },   // section 9, beside the push-it controls
        { 114, 152.0f, 137.0f, 115, "Knob 4" },
        { 96, 79.0f, 32.0f, 45, "" },
        { 100, 58.0f, 10.0f, 66, "Stack A/B" },  // section 10
        { 99, 174.0f, 10.0f, 50, "Split" },
        { 59, 489.0f, 23.0f, 65, "Amount" },     // wider in the view
        { 107, -1157.0f, 26.0f, 110, "Sequence 1 Dest" },
    };

    for (const auto& p : places)
    {
        SCOPED_TRACE ("control " + std::to_string (p.control));
        auto& control = f.control (p.control);
        EXPECT_EQ (control.designBounds.getX(), p.x);
        EXPECT_EQ (control.designBounds.getY(), p.y);
        EXPECT_EQ (control.designWidth, p.width);
        EXPECT_EQ (control.caption, p.caption);
        EXPECT_EQ (control.uiScale, 1.2f);
        // Pixel bounds are the design bounds scaled by 1.2, the view's scale.
        EXPECT_EQ (control.getBounds(), EditorPanelLayout::scaled (control.designBounds, 1.2f));
        // None of these controls is in section 0, the section listed at construction, so none is
        // shown yet.
        EXPECT_FALSE (control.isVisible());
    }

    // The split point and the key mode keep the background of every other control here.
    EXPECT_TRUE (f.control (99).isOpaque());
    EXPECT_TRUE (f.control (100).fillBackground);

    // Section 0 is listed at construction; buttons, label, LCD and strip are hidden.
    for (const int i : f.view->shownControls)
        EXPECT_EQ (f.control (i).section, 0);
    EXPECT_EQ (f.view->shownControls.size(), 21);
    EXPECT_FALSE (f.view->lcd->isVisible());
    EXPECT_FALSE (f.view->splitStrip->isVisible());
    EXPECT_FALSE (f.view->assignButton->isVisible());
    EXPECT_FALSE (f.view->layerButtons[0]->isVisible());
}

TEST (FlashPanel, APressOutsideTheShownBoxAsksToCloseTheView)
{
    ViewFixture f;
    auto& view = *f.view;
    view.currentSection = 4;   // 205 x 322, shown 246 x 386.4
    view.offsetX = 451;
    view.offsetY = 100;
    // Records one entry for each change the view broadcasts; a press outside the shown box
    // broadcasts one.
    ChangeRecorder<Notified> closes (view, [] { return Notified {}; });

    struct Press
    {
        int x, y;
        bool closes;
    };
    // The shown box runs from x 451 to 697 (451 + 246) and from y 100 to 486.4, edges included.
    // Presses at 450, 698, 99 and 487 fall outside and close the view.
    const Press presses[] = {
        { 451, 100, false }, { 697, 486, false }, { 600, 300, false },   // edges and middle
        { 450, 300, true },  { 698, 300, true },  { 600, 99, true },   { 600, 487, true },
    };

    for (const auto& p : presses)
    {
        view.pressAt (p.x, p.y);
        EXPECT_EQ (closes.deliver().size(), p.closes ? 1u : 0u) << p.x << ", " << p.y;
    }
}

TEST (FlashPanel, EditsPostAsTheEditorsAndContextClicksDoNothing)
{
    ViewFixture f;
    // In layer B control 20 posts to host index 220, just as in the editor panel.
    f.processor.midiState.layerOffset = kervex::model::layerBOffset;
    ChangeRecorder<int> requests (*f.view, [&] { return f.view->requestCode; });

    auto& frequency = f.control (20);
    frequency.wheelMoved (1.0f);
    ViewFixture::deliver (frequency);
    const auto posted = takePosted (f.processor);
    EXPECT_EQ (posted.begins, std::vector<int> { 220 });
    EXPECT_EQ (posted.valueIndices, std::vector<int> { 220 });
    EXPECT_EQ (posted.ends, std::vector<int> { 220 });

    // Context presses on a control and on an envelope ask for nothing here, and requestCode stays
    // 0.
    frequency.pressAt (2, 2, true);
    ViewFixture::deliver (frequency);
    f.view->filterEnvelope->pressAt (2, 2, true);
    ViewFixture::deliver (*f.view->filterEnvelope);
    EXPECT_TRUE (requests.deliver().empty());
    EXPECT_EQ (f.view->requestCode, 0);

    // Control 30 drives the filter envelope's sustain, mirrored as in the editor panel.
    f.view->showControlValue (&f.control (30), 90);
    EXPECT_EQ (f.view->filterEnvelope->sustain, 90.0f);
}

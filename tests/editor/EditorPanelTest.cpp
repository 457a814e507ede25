// The parameter editor: its controls against the control table and the parameter table, the host
// indices and values every edit posts in each layer, the envelope editors, the split strip, the
// context requests for the enlarged view, the assign mode and the scaling.

#include "editor/EditorPanel.h"
#include "editor/EditorPanelTestSupport.h"
#include "model/ParameterTables.h"
#include "model/ParameterVocabulary.h"
#include "support/ShownLayers.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
using kervex::model::layerBOffset;
using kervex::model::voiceOffsets;

// Builds a fresh processor and editor panel for each test, so layer offsets, control values and
// queued posts never carry over between tests.
struct PanelFixture : ProcessorFixture
{
    PanelFixture() { panel = std::make_unique<EditorPanel> (processor); }

    // Looks up a control by its parameter index without a bounds check; callers keep to 0 through
    // 116, the count the first test asserts.
    QorCont& control (int i) { return *panel->controls.getUnchecked (i); }

    /** One wheel step up on a control, delivered to the panel. */
    void wheelUp (int i)
    {
        // A positive wheel delta raises the value by one step; deliver then flushes the control's
        // change message, so the panel posts to the processor's queues before the test reads them.
        control (i).wheelMoved (1.0f);
        deliver (control (i));
    }

    // The layer offset on the processor's MIDI state decides which block of host indices the panel
    // posts into; setting it before an edit is enough for that edit to follow it.
    void setLayerOffset (int offset) { processor.midiState.layerOffset = offset; }

    std::unique_ptr<EditorPanel> panel;
};

using shownlayers::allLayers;
using shownlayers::Layer;

// Split point and key mode are shared by all layers, so expectedHostIndex leaves them unshifted.
bool isSplitOrKeyMode (int i) { return i == 99 || i == 100; }
// Sequence destinations can be edited but never post to the host.
bool isSequenceDestination (int i) { return i >= 107 && i <= 110; }

// The host index is the parameter index plus one block per layer; in layer B control 20 posts to
// 220, so the layer B block adds 200.
int expectedHostIndex (int i, const Layer& layer)
{
    return isSplitOrKeyMode (i) ? i : i + kervex::model::layerBlockSize * layer.block;
}
} // namespace

TEST (EditorPanel, EveryControlFollowsTheControlTableAndTheParameterTable)
{
    PanelFixture f;
    // 117 controls, one per control table row; every loop below relies on that count.
    ASSERT_EQ (f.panel->controls.size(), 117);

    for (int i = 0; i < 117; ++i)
    {
        SCOPED_TRACE ("control " + std::to_string (i));
        const auto& control = f.control (i);
        const auto& row = EditorControlTable::rows()[(size_t) i];
        const auto* parameter = parameterRow (i);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (control.paramIndex, i);
        EXPECT_EQ (control.type, row.type);
        EXPECT_EQ (control.section, row.section);
        EXPECT_EQ (control.getParentComponent(), f.panel.get());
        EXPECT_EQ (control.maximum, (int) parameter->maximum);
        EXPECT_EQ (control.formatId, (int) parameter->displayKind);
        // Only control 101, the tempo, starts above zero, at 30; every other range begins at 0.
        EXPECT_EQ (control.minimum, i == 101 ? 30 : 0);
        // Controls 111 to 114 are the knob assignment lists, hidden until assign mode is entered.
        EXPECT_EQ (control.isVisible(), i < 111 || i > 114);
        // Split point and key mode are the only controls that neither are opaque nor fill their
        // background.
        EXPECT_EQ (control.isOpaque(), ! isSplitOrKeyMode (i));
        EXPECT_EQ (control.fillBackground, ! isSplitOrKeyMode (i));
    }
}

TEST (EditorPanel, EveryEditPostsBeginValueAndEndForOneHostIndexInEveryLayer)
{
    PanelFixture f;

    for (const auto& layer : allLayers)
    {
        // One panel serves all layers and only the offset changes, so each layer's posts must
        // follow the offset at once.
        f.setLayerOffset (layer.offset);

        for (int i = 0; i < 117; ++i)
        {
            SCOPED_TRACE (std::string (layer.name) + ", control " + std::to_string (i));
            auto& control = f.control (i);
            // Starting each control at its minimum makes one wheel step up always land inside the
            // range, at minimum plus one.
            f.panel->showControlValue (&control, control.minimum);
            // Drains the queues, so the assertions below count only the wheel step's posts.
            takePosted (f.processor);

            f.wheelUp (i);
            const auto posted = takePosted (f.processor);

            if (isSequenceDestination (i))
            {
                EXPECT_TRUE (posted.begins.empty() && posted.valueIndices.empty() && posted.ends.empty());
                continue;
            }

            const int host = expectedHostIndex (i, layer);
            EXPECT_EQ (f.panel->hostIndexOf (i), host);
            EXPECT_EQ (posted.begins, std::vector<int> { host });
            EXPECT_EQ (posted.valueIndices, std::vector<int> { host });
            EXPECT_EQ (posted.ends, std::vector<int> { host });
            ASSERT_EQ (posted.values.size(), 1u);
            // The posted value is the new value divided by the parameter maximum, not by the width
            // of the range: tempo posts 31 / 250, not (31 - 30) / (250 - 30).
            EXPECT_FLOAT_EQ (posted.values[0], (float) (control.minimum + 1) / (float) parameterRow (i)->maximum);
            EXPECT_EQ (control.value, control.minimum + 1);
        }
    }
}

TEST (EditorPanel, ADragPostsItsBeginOnThePressValuesWhileDraggingAndTheEndAfterTheRelease)
{
    PanelFixture f;
    f.setLayerOffset (layerBOffset);
    auto& frequency = f.control (20);

    // The press alone opens the gesture, queuing a begin with no value yet.
    frequency.pressAt (10, 10, false);
    PanelFixture::deliver (frequency);
    EXPECT_EQ (takePosted (f.processor).begins, std::vector<int> { 220 });

    // Dragging 40 pixels up moves the frequency to 40 and posts only a value, with no second begin
    // and no end.
    frequency.dragTo (10, -30);
    PanelFixture::deliver (frequency);
    auto posted = takePosted (f.processor);
    EXPECT_TRUE (posted.begins.empty());
    EXPECT_TRUE (posted.ends.empty());
    EXPECT_EQ (posted.valueIndices, std::vector<int> { 220 });
    EXPECT_EQ (frequency.value, 40);

    frequency.releaseAt (10, -30, false);
    frequency.timerCallback();   // the gesture end's delay has passed
    PanelFixture::deliver (frequency);
    posted = takePosted (f.processor);
    EXPECT_EQ (posted.ends, std::vector<int> { 220 });
    // The release posts no value of its own; only the end follows the drag.
    EXPECT_TRUE (posted.valueIndices.empty());
}

TEST (EditorPanel, NormalisesEachValueByItsParameterMaximum)
{
    struct Case
    {
        int control, value;
        float normalised;
    };
    const Case cases[] = {
        { 101, 250, 1.0f },             // tempo at its top
        { 101, 30, 30.0f / 250.0f },    // tempo at its bottom: 0.12
        { 25, 127, 127.0f / 254.0f },   // env amount, centre
        { 0, 120, 1.0f },
    };

    PanelFixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("control " + std::to_string (c.control) + " at " + std::to_string (c.value));
        auto& control = f.control (c.control);
        // The control starts one step from the target so that a single wheel step lands on it. A
        // value at the maximum starts one below and steps up, because a step up from the maximum
        // would change nothing. Any other value starts one above and steps down, so tempo at 30
        // starts from 31.
        const bool fromAbove = c.value == control.maximum;
        f.panel->showControlValue (&control, fromAbove ? c.value - 1 : c.value + 1);
        takePosted (f.processor);

        control.wheelMoved (fromAbove ? 1.0f : -1.0f);
        PanelFixture::deliver (control);

        const auto posted = takePosted (f.processor);
        ASSERT_EQ (posted.values.size(), 1u);
        // The env amount centre shows that the divisor is the maximum: 127 / 254 gives 0.5.
        EXPECT_FLOAT_EQ (posted.values[0], c.normalised);
    }
}

TEST (EditorPanel, AValueListChoicePostsAllThreeEvenForTheSelectedValueAndADismissalNothing)
{
    PanelFixture f;
    f.setLayerOffset (layerBOffset);
    auto& glideMode = f.control (13);
    // A press and release opens the value list menu; answerPrompts replies with the scripted
    // choice, and the lambda returns what that choice posted.
    const auto openList = [&]
    {
        glideMode.pressAt (5, 2, false);
        glideMode.releaseAt (5, 2, false);
        PanelFixture::deliver (glideMode);
        f.prompts.answerPrompts();
        return takePosted (f.processor);
    };

    f.prompts.menuChoices = { 3 + 1 };   // menu ids are the value plus one
    auto posted = openList();
    EXPECT_EQ (glideMode.value, 3);
    EXPECT_EQ (posted.begins, std::vector<int> { 213 });
    EXPECT_EQ (posted.valueIndices, std::vector<int> { 213 });
    EXPECT_EQ (posted.ends, std::vector<int> { 213 });
    // The shown text is the display-kind formatting of the chosen value.
    EXPECT_EQ (glideMode.valueText, parameterValueText (glideMode.formatId, 3));

    // Choosing the value that is already selected still posts exactly one begin, one value and one
    // end.
    f.prompts.menuChoices = { 3 + 1 };
    posted = openList();
    EXPECT_EQ (posted.begins.size(), 1u);
    EXPECT_EQ (posted.values.size(), 1u);
    EXPECT_EQ (posted.ends.size(), 1u);

    // Menu id 0 is a dismissal, so nothing posts and the value stays 3.
    f.prompts.menuChoices = { 0 };
    posted = openList();
    EXPECT_TRUE (posted.begins.empty() && posted.values.empty() && posted.ends.empty());
    EXPECT_EQ (glideMode.value, 3);
}

TEST (EditorPanel, EnvelopeGesturesAndTheirValuesShareTheLayeredHostIndices)
{
    struct Case
    {
        const char* name;
        int offset;
        int kind;
        int firstControl;
        int firstHostIndex;
    };
    const Case cases[] = {
        { "filter envelope, layer A", 0, EnvelopeKind::filter, 28, 28 },
        { "filter envelope, layer B", layerBOffset, EnvelopeKind::filter, 28, 228 },
        { "amp envelope, layer B", layerBOffset, EnvelopeKind::amplifier, 36, 236 },
        { "envelope 3, voice 3", voiceOffsets[2], EnvelopeKind::envelope3, 66, 466 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PanelFixture f;
        f.setLayerOffset (c.offset);
        // Each envelope editor drives four consecutive controls starting at firstControl, and its
        // four host indices follow in the same order.
        auto& envelope = *f.panel->envelopeOfKind (c.kind);
        for (int k = 0; k < 4; ++k)
            f.panel->showControlValue (&f.control (c.firstControl + k), 40);
        const auto attackPeak = envelope.points[1];
        // Envelope points are in design units; multiplying by uiScale gives the pixel where the
        // press must land.
        const int x = (int) (attackPeak.x * envelope.uiScale);
        const int y = (int) (attackPeak.y * envelope.uiScale);

        envelope.pressAt (x, y, false);
        PanelFixture::deliver (envelope);
        const std::vector<int> all { c.firstHostIndex, c.firstHostIndex + 1, c.firstHostIndex + 2, c.firstHostIndex + 3 };
        // Pressing a point opens gestures on all four host indices at once, whichever segment is
        // dragged afterwards.
        EXPECT_EQ (takePosted (f.processor).begins, all);

        envelope.dragTo (x + 12, y, false);
        PanelFixture::deliver (envelope);
        // Delivers the four controls as well, so any change the envelope passed on to them has
        // posted before the queues are read.
        for (int k = 0; k < 4; ++k)
            PanelFixture::deliver (f.control (c.firstControl + k));
        auto posted = takePosted (f.processor);
        // Only the attack changed: one value, on the attack's host index.
        EXPECT_EQ (posted.valueIndices, std::vector<int> { c.firstHostIndex });
        // The control holds the envelope's float attack truncated to an int.
        EXPECT_EQ (f.control (c.firstControl).value, (int) envelope.attack);
        EXPECT_TRUE (posted.begins.empty() && posted.ends.empty());

        envelope.releaseAt (false);
        envelope.timerCallback();
        PanelFixture::deliver (envelope);
        // Release plus timer closes all four gestures that the press opened.
        EXPECT_EQ (takePosted (f.processor).ends, all);
    }
}

TEST (EditorPanel, SplitPointAndKeyModeNeverTakeTheLayerOffset)
{
    for (const auto& layer : allLayers)
    {
        for (const int i : { 99, 100 })
        {
            SCOPED_TRACE (std::string (layer.name) + ", control " + std::to_string (i));
            PanelFixture f;
            // Even with a voice or layer offset set, 99 and 100 post on their own indices.
            f.setLayerOffset (layer.offset);
            f.wheelUp (i);
            const auto posted = takePosted (f.processor);
            EXPECT_EQ (posted.begins, std::vector<int> { i });
            EXPECT_EQ (posted.valueIndices, std::vector<int> { i });
            EXPECT_EQ (posted.ends, std::vector<int> { i });
        }
    }
}

TEST (EditorPanel, TheSplitStripsNoteMenuProposesTheSplitPointWithoutAGesture)
{
    PanelFixture f;
    f.setLayerOffset (layerBOffset);
    auto& strip = *f.panel->splitStrip;
    auto& split = f.control (99);
    // A click on the strip opens a note menu; the chosen note reaches control 99, whose change is
    // delivered too before the queues are read.
    const auto clickStrip = [&]
    {
        strip.releaseAt (5, 5);
        PanelFixture::deliver (strip);
        f.prompts.answerPrompts();
        PanelFixture::deliver (split);
        return takePosted (f.processor);
    };

    f.prompts.menuChoices = { 125 + 1 };   // note 125 is beyond the highest split note
    auto posted = clickStrip();
    // Note 125 is clamped to 120, the split point's maximum, which normalises to 1.0.
    EXPECT_EQ (split.value, 120);
    EXPECT_EQ (strip.splitNote, 120);
    EXPECT_EQ (posted.valueIndices, std::vector<int> { 99 });
    EXPECT_FLOAT_EQ (posted.values.at (0), 1.0f);
    // The strip proposes a value without opening a gesture, so no begin or end comes with it.
    EXPECT_TRUE (posted.begins.empty() && posted.ends.empty());

    f.prompts.menuChoices = { 120 + 1 };   // the note that is already the split point
    posted = clickStrip();
    // Proposing the note that is already the split point posts nothing.
    EXPECT_TRUE (posted.begins.empty() && posted.values.empty() && posted.ends.empty());

    f.prompts.menuChoices = { 0 };
    posted = clickStrip();
    EXPECT_TRUE (posted.values.empty());
    EXPECT_EQ (split.value, 120);
}

TEST (EditorPanel, ShowingAValueMirrorsItOnTheEnvelopeEditorsAndTheSplitStrip)
{
    PanelFixture f;
    // Each row pairs a control with the envelope field it drives, through a pointer to member.
    const struct
    {
        int control;
        Envel* envelope;
        float Envel::*member;
    } mirrored[] = {
        { 28, f.panel->filterEnvelope.get(), &Envel::attack },   { 31, f.panel->filterEnvelope.get(), &Envel::release },
        { 37, f.panel->ampEnvelope.get(), &Envel::decay },       { 68, f.panel->envelope3.get(), &Envel::sustain },
    };

    for (const auto& m : mirrored)
    {
        // showControlValue sets the control and copies the value, as a float, into the mirrored
        // envelope segment.
        f.panel->showControlValue (&f.control (m.control), 77);
        EXPECT_EQ (m.envelope->*m.member, 77.0f) << "control " << m.control;
        EXPECT_EQ (f.control (m.control).value, 77);
    }

    f.panel->showControlValue (&f.control (99), 64);
    EXPECT_EQ (f.panel->splitStrip->splitNote, 64);
    EXPECT_EQ (f.control (99).valueText, parameterValueText (777, 64));
}

TEST (EditorPanel, ContextClicksAskForTheEnlargedViewOfTheirSection)
{
    PanelFixture f;
    // Records panel.requestCode each time the panel broadcasts a change; each deliver returns only
    // what arrived since the previous call, as every assertion below expects.
    ChangeRecorder<int> requests (*f.panel, [&] { return f.panel->requestCode; });

    const auto contextClickOnControl = [&] (int i)
    {
        f.control (i).pressAt (2, 2, true);
        PanelFixture::deliver (f.control (i));
        return requests.deliver();
    };

    // The request code is 100 plus the section: control 84 in section 5 asks for 105, split and
    // key mode in section 10 for 110, and control 0 in section 0 for 100.
    EXPECT_EQ (contextClickOnControl (84), std::vector<int> { 105 });   // section 5, "CONTROLS"
    EXPECT_EQ (contextClickOnControl (99), std::vector<int> { 110 });
    EXPECT_EQ (contextClickOnControl (100), std::vector<int> { 110 });
    EXPECT_EQ (contextClickOnControl (0), std::vector<int> { 100 });

    const std::pair<Envel*, int> envelopes[] = { { f.panel->filterEnvelope.get(), 101 },
                                                 { f.panel->ampEnvelope.get(), 102 },
                                                 { f.panel->envelope3.get(), 103 } };
    for (const auto& [envelope, code] : envelopes)
    {
        envelope->pressAt (3, 3, true);
        PanelFixture::deliver (*envelope);
        EXPECT_EQ (requests.deliver(), std::vector<int> { code });
    }

    struct Press
    {
        float x, y;
        bool context;
        std::vector<int> expected;
    };
    // Presses on the panel itself are hit-tested against the section boxes. Edges and gaps ask for
    // nothing, and so does a left click.
    const Press presses[] = {
        { 700.0f, 250.0f, true, { 104 } },    // inside "MODULATORS"
        { 1100.0f, 200.0f, true, { 109 } },   // inside "PUSH IT!"
        { 14.0f, 12.0f, true, { 100 } },      // just inside the first box's corner
        { 13.0f, 50.0f, true, {} },           // on the left edge
        { 587.0f, 200.0f, true, {} },         // on section 4's left edge
        { 580.0f, 200.0f, true, {} },         // between boxes
        { 700.0f, 250.0f, false, {} },        // a left click
    };
    for (const auto& p : presses)
    {
        f.panel->pressAt (p.x, p.y, p.context);
        EXPECT_EQ (requests.deliver(), p.expected) << p.x << ", " << p.y;
    }

    // At half scale the boxes shrink with the panel.
    f.panel->setUiScale (0.5f);
    // At scale 0.5 the MODULATORS press moves from (700, 250) to (350, 125) and still asks for
    // 104.
    f.panel->pressAt (350.0f, 125.0f, true);
    EXPECT_EQ (requests.deliver(), std::vector<int> { 104 });
}

TEST (EditorPanel, AssignModeSwapsThePushItControlsForTheKnobAssignments)
{
    PanelFixture f;
    auto& panel = *f.panel;
    // In assign mode the knob lists 111 to 114 show and controls 96 to 98 hide; outside it the
    // reverse holds.
    const auto knobListsShown = [&] (bool shown)
    {
        for (int i = 111; i <= 114; ++i)
            EXPECT_EQ (f.control (i).isVisible(), shown) << i;
        for (int i = 96; i <= 98; ++i)
            EXPECT_EQ (f.control (i).isVisible(), ! shown) << i;
    };

    knobListsShown (false);
    EXPECT_EQ (panel.assignButton->id, 190);
    EXPECT_EQ (panel.sectionTitles[9], "PUSH IT!");

    for (int twice = 0; twice < 2; ++twice)
    {
        // Code 190 enters assign mode, and entering twice leaves the same state.
        panel.setAssignMode (190);
        knobListsShown (true);
        EXPECT_EQ (panel.assignButton->id, 191);
        EXPECT_EQ (panel.assignButton->text, "Push It!");
        EXPECT_EQ (panel.sectionTitles[9], "ASSIGN PARAMS");
    }

    // Code 191 leaves assign mode and restores the button's id and text and section 9's title.
    panel.setAssignMode (191);
    knobListsShown (false);
    EXPECT_EQ (panel.assignButton->id, 190);
    EXPECT_EQ (panel.assignButton->text, "Assign Params");
    EXPECT_EQ (panel.sectionTitles[9], "PUSH IT!");

    panel.setAssignMode (190);
    panel.setAssignMode (7);   // any other code shows 96 to 98, leaving button and title alone
    knobListsShown (false);
    // The button keeps the id 191 that the earlier 190 set.
    EXPECT_EQ (panel.assignButton->id, 191);
}

TEST (EditorPanel, BuildsItsSectionsAndChildrenAtTheDesignSize)
{
    PanelFixture f;
    auto& panel = *f.panel;
    // The panel is built at the design size of 1148 by 684, and setUiScale scales child bounds
    // from it.
    EXPECT_EQ (panel.getWidth(), 1148);
    EXPECT_EQ (panel.getHeight(), 684);
    EXPECT_TRUE (panel.isOpaque());
    ASSERT_EQ (panel.sectionCount, 11);
    EXPECT_EQ (panel.sectionTitles[0], "OSCILLATORS");
    EXPECT_EQ (panel.sectionTitles[8], "");
    EXPECT_EQ (panel.sectionTitles[10], "");
    EXPECT_EQ (panel.sectionY[10], -98);

    EXPECT_EQ (panel.lcd->getBounds(), juce::Rectangle<int> (674, 56, 188, 41));
    EXPECT_EQ (panel.layerLabel->text, "A");
    EXPECT_EQ (panel.sequencerButton->id, 98);
    EXPECT_EQ (panel.sequencerButton->text, "SEQUENCER");
    EXPECT_TRUE (panel.sequencerButton->isVisible());
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (panel.layerButtons[(size_t) k]->id, 200 + k);
        // Only layer buttons 200 and 201 are shown; 202 and 203 exist but are hidden.
        EXPECT_EQ (panel.layerButtons[(size_t) k]->isVisible(), k < 2);
    }
    EXPECT_EQ (panel.filterEnvelope->kind, EnvelopeKind::filter);
    EXPECT_EQ (panel.envelope3->getBounds(), juce::Rectangle<int> (342, 502, 226, 82));
    EXPECT_TRUE (panel.logoImage.isValid());
    EXPECT_TRUE (panel.badgeImage.isValid());
}

TEST (EditorPanel, ScalingPlacesEveryChildAtItsDesignBoundsTimesTheScale)
{
    PanelFixture f;
    auto& panel = *f.panel;
    panel.setUiScale (0.5f);

    // Each child's uiScale is set as well, so its drawing follows the panel's scale.
    EXPECT_EQ (f.control (1).getBounds(), juce::Rectangle<int> (42, 16, 32, 32));
    EXPECT_EQ (f.control (1).uiScale, 0.5f);
    EXPECT_EQ (panel.filterEnvelope->getBounds(), juce::Rectangle<int> (171, 88, 113, 41));
    EXPECT_EQ (panel.splitStrip->getBounds(), juce::Rectangle<int> (299, 71, 134, 9));
    EXPECT_EQ (panel.layerButtons[3]->getBounds(), juce::Rectangle<int> (400, 53, 30, 10));
    // The LCD's design bounds 674, 56, 188, 41 halve to 337, 28, 94, 20, with the odd height 41
    // rounded down to 20.
    EXPECT_EQ (panel.lcd->getBounds(), juce::Rectangle<int> (337, 28, 94, 20));
    EXPECT_EQ (panel.layerLabel->fontHeight, 15.0f);

    // The sequence destinations lie left of the panel at every scale and never report.
    for (int i = 107; i <= 110; ++i)
    {
        EXPECT_EQ (f.control (i).getX(), -580);
        // The wheel steps on the four sequence destinations must post nothing; the queues are
        // checked once after all four.
        f.wheelUp (i);
    }
    const auto posted = takePosted (f.processor);
    EXPECT_TRUE (posted.begins.empty() && posted.values.empty());
}

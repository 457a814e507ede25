// The main window with the parameter editor, end to end: an edit in the panel reaches the host
// through the processor's queue drain and the simulated Tetra as its NRPN; the Tetra's NRPN edits
// come back as parameter events on the control of the shown layer only; the edit buffer refreshes
// the panels; the enlarged view opens on the panel's request and closes on its own message.

#include "editor/EditorPanel.h"
#include "editor/EditorPanelTestSupport.h"
#include "editor/FlashPanel.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/TrafficTestSupport.h"
#include "mainwindow/MainComp.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
using kervex::model::layerBOffset;
using kervex::model::voiceOffsets;

/** What the host sees of the processor's parameters. */
struct HostRecorder final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        values.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begins.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends.push_back (index); }

    std::vector<int> begins, ends;
    std::vector<std::pair<int, float>> values;
};

/** A processor wired to the simulated Tetra (both directions), with its editor window open. */
struct WindowFixture
{
    WindowFixture()
        : tetra (platform.midi, platform.clock, traffic::tetraOptionsWithNrpnBytes()),
          processor (platform.services())
    {
        traffic::connect (processor.midiState, true);
        editor.reset (processor.createEditor());
        editor->setSize (kervex::editor::wideWidth, kervex::editor::wideHeight);
        main = static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
        processor.addListener (&host);
        settle();
        takePosted (processor);
        main->handleAsyncUpdate();
    }

    ~WindowFixture()
    {
        processor.removeListener (&host);
        editor.reset();
    }

    void settle() { ASSERT_TRUE (tetra.waitUntilIdle()); }

    /** The processor's queue drain, as the message loop runs it: begins, values, then ends. */
    void drainQueues()
    {
        auto& link = processor.midiState;
        link.gestureBeginQueue->dispatchPendingMessages();
        link.valueQueue->dispatchPendingMessages();
        link.gestureEndQueue->dispatchPendingMessages();
    }

    /** Clicks a layer button of the editor panel. */
    void clickLayerButton (int k)
    {
        auto& button = *main->editorPanel->layerButtons[(size_t) k];
        button.pressAt (2, 2);
        button.dispatchPendingMessages();
        button.releaseAt();
    }

    int editBufferByte (int index)
    {
        const juce::ScopedLock guard (processor.midiState.dataLock);
        return processor.midiState.presetBank.editBuffer[index];
    }

    void setEditBufferByte (int index, int value)
    {
        const juce::ScopedLock guard (processor.midiState.dataLock);
        processor.midiState.presetBank.editBuffer.set (index, (juce::uint8) value);
    }

    QorCont& editorControl (int i) { return *main->editorPanel->controls.getUnchecked (i); }
    QorCont& viewControl (int i) { return *main->flashPanel->controls.getUnchecked (i); }

    TestPlatform platform;
    SimulatedTetra tetra;
    KervexAudioProcessor processor;
    ScriptedModalPrompts prompts;
    ModalPrompts::ScopedOverride promptOverride { prompts };
    HostRecorder host;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    MainComp* main = nullptr;
};
} // namespace

TEST (MainCompEditorPanel, APanelEditReachesTheHostAndTheTetraAsTheRightNrpn)
{
    struct Case
    {
        const char* name;
        TetraMode mode;
        int layerButton;
        int control;
        int hostIndex;
        /** The layered number the processor sends the NRPN for. */
        int layered;
    };
    const Case cases[] = {
        { "layer A, filter frequency", tetraProgramMode, 0, 20, 20, 20 },
        { "layer B, filter frequency", tetraProgramMode, 1, 20, 220, 220 },
        { "layer B, split point", tetraProgramMode, 1, 99, 99, 99 },
        { "voice 3, filter frequency", tetraComboMode, 2, 20, 420, voiceOffsets[2] + 20 },
        { "voice 2, amp release", tetraComboMode, 1, 39, 239, voiceOffsets[1] + 39 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WindowFixture f;
        f.processor.midiState.mode = c.mode;
        f.clickLayerButton (c.layerButton);

        auto& control = f.editorControl (c.control);
        const int before = f.editBufferByte (c.hostIndex);
        f.main->editorPanel->showControlValue (&control, before);
        control.wheelMoved (before < control.maximum ? 1.0f : -1.0f);
        control.dispatchPendingMessages();
        const int edited = control.value;
        ASSERT_NE (edited, before);

        f.drainQueues();
        f.settle();

        EXPECT_EQ (f.host.begins, std::vector<int> { c.hostIndex });
        EXPECT_EQ (f.host.ends, std::vector<int> { c.hostIndex });
        ASSERT_EQ (f.host.values.size(), 1u);
        EXPECT_EQ (f.host.values[0].first, c.hostIndex);
        EXPECT_FLOAT_EQ (f.host.values[0].second, (float) edited / (float) parameterRow (c.control)->maximum);
        EXPECT_EQ (f.editBufferByte (c.hostIndex), edited);

        const int nrpn = ParameterTables::shared().parameterIndexToNrpn (c.layered);
        EXPECT_EQ (f.tetra.nrpnValue (nrpn), edited) << "NRPN " << nrpn;

        // The processor's parameter event comes back to the same control.
        f.main->handleAsyncUpdate();
        EXPECT_EQ (control.value, edited);
    }
}

TEST (MainCompEditorPanel, ATetraNrpnEditShowsOnTheControlOfTheShownLayerOnly)
{
    struct Case
    {
        const char* name;
        int shownLayerButton;
        int control;
        /** The layered number whose NRPN the Tetra sends. */
        int layered;
        bool shows;
    };
    const Case cases[] = {
        { "layer A shown, layer A edit", 0, 20, 20, true },
        { "layer A shown, layer B edit", 0, 20, 220, false },
        { "layer B shown, layer B edit", 1, 20, 220, true },
        { "layer B shown, layer A edit", 1, 20, 20, false },
        { "layer B shown, split point", 1, 99, 99, true },
        { "layer A shown, layer B sustain", 0, 30, 230, false },
        { "layer B shown, layer B sustain", 1, 30, 230, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WindowFixture f;
        f.clickLayerButton (c.shownLayerButton);

        auto& control = f.editorControl (c.control);
        const int shownBefore = control.value;
        const int value = f.editBufferByte (c.layered) == 77 ? 78 : 77;

        f.tetra.sendNrpn (ParameterTables::shared().parameterIndexToNrpn (c.layered), value);
        f.settle();
        f.drainQueues();
        f.main->handleAsyncUpdate();

        EXPECT_EQ (f.editBufferByte (c.layered), value);
        EXPECT_EQ (control.value, c.shows ? value : shownBefore);

        if (c.control == 30)
        {
            EXPECT_EQ (f.main->editorPanel->filterEnvelope->sustain, (float) (c.shows ? value : shownBefore));
        }
    }
}

TEST (MainCompEditorPanel, EditBufferLoadedShowsTheShownBlockOnEveryControl)
{
    WindowFixture f;
    f.setEditBufferByte (20, 10);
    f.setEditBufferByte (layerBOffset + 20, 50);
    f.setEditBufferByte (layerBOffset + 28, 66);
    f.setEditBufferByte (99, 60);
    f.setEditBufferByte (layerBOffset + 99, 33);

    f.clickLayerButton (1);
    f.setEditBufferByte (layerBOffset + 20, 51);
    f.processor.midiState.postEvent (StateEventType::editBufferLoaded);
    f.main->handleAsyncUpdate();

    auto& panel = *f.main->editorPanel;
    EXPECT_EQ (panel.layerLabel->text, "B");
    EXPECT_EQ (f.editorControl (20).value, 51);
    EXPECT_EQ (f.editorControl (28).value, 66);
    EXPECT_EQ (panel.filterEnvelope->attack, 66.0f);
    // The split point has one value for both layers.
    EXPECT_EQ (f.editorControl (99).value, 60);
    EXPECT_EQ (panel.splitStrip->splitNote, 60);

    f.clickLayerButton (0);
    EXPECT_EQ (panel.layerLabel->text, "A");
    EXPECT_EQ (f.editorControl (20).value, 10);
}

TEST (MainCompEditorPanel, TheEnlargedViewOpensOnTheEditorsRequestAndClosesOnItsOwnMessage)
{
    WindowFixture f;
    auto& panel = *f.main->editorPanel;
    auto& view = *f.main->flashPanel;
    EXPECT_FALSE (view.isVisible());

    f.editorControl (71).pressAt (2, 2, true);   // a context click in "MODULATORS"
    f.editorControl (71).dispatchPendingMessages();
    panel.dispatchPendingMessages();

    ASSERT_TRUE (view.isVisible());
    EXPECT_EQ (view.currentSection, 4);
    EXPECT_EQ (view.offsetX, 451);   // (1148 - 205 x 1.2) / 2
    EXPECT_EQ (view.offsetY, 100);
    EXPECT_EQ (view.shownControls.size(), 12);
    for (const int i : view.shownControls)
    {
        EXPECT_EQ (view.controls[i]->section, 4);
        EXPECT_TRUE (view.controls[i]->isVisible());
        EXPECT_EQ (view.controls[i]->value, f.editorControl (i).value);
    }
    EXPECT_EQ (f.viewControl (71).getPosition(), juce::Point<int> (470, 127));
    EXPECT_FALSE (f.viewControl (20).isVisible());

    // A parameter event of a shown control reaches the view too.
    const int value = f.editBufferByte (72) == 200 ? 201 : 200;
    f.processor.midiState.postEvent (StateEventType::parameterValue, 0, 72, value);
    f.main->handleAsyncUpdate();
    EXPECT_EQ (f.viewControl (72).value, value);
    EXPECT_EQ (f.editorControl (72).value, value);

    view.pressAt (10, 10);
    view.dispatchPendingMessages();
    EXPECT_FALSE (view.isVisible());

    // Section 1 brings its envelope editor, section 10 the split strip, in place of section 4.
    panel.filterEnvelope->pressAt (2, 2, true);
    panel.filterEnvelope->dispatchPendingMessages();
    panel.dispatchPendingMessages();
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (view.currentSection, 1);
    EXPECT_TRUE (view.filterEnvelope->isVisible());
    EXPECT_FALSE (f.viewControl (71).isVisible());

    f.editorControl (100).pressAt (2, 2, true);
    f.editorControl (100).dispatchPendingMessages();
    panel.dispatchPendingMessages();
    EXPECT_EQ (view.currentSection, 10);
    EXPECT_FALSE (view.filterEnvelope->isVisible());
    EXPECT_TRUE (view.splitStrip->isVisible());
    EXPECT_TRUE (f.viewControl (99).isVisible());
    EXPECT_TRUE (f.viewControl (100).isVisible());
}

TEST (MainCompEditorPanel, TheLayoutPlacesAndScalesThePanelAtEverySize)
{
    WindowFixture f;
    const juce::Rectangle<int> sizes[] = { { 1148, 702 }, { 975, 596 }, { 452, 150 }, { 1377, 1017 } };

    for (const auto& size : sizes)
    {
        f.editor->setSize (size.getWidth(), size.getHeight());
        const float scale = (float) size.getWidth() / 1148.0f;
        auto& panel = *f.main->editorPanel;

        EXPECT_FLOAT_EQ (f.processor.midiState.uiScale, scale);
        EXPECT_FLOAT_EQ (panel.uiScale, scale);
        EXPECT_TRUE (panel.isVisible());
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 23, size.getWidth(), (int) (682.0f * scale) - 23));
        EXPECT_EQ (f.editorControl (1).getBounds(), EditorPanelLayout::scaled (f.editorControl (1).designBounds, scale));
    }
}

TEST (MainCompEditorPanel, ModeAndLayerButtonsShowTheirChildrenAndLabels)
{
    struct Case
    {
        const char* name;
        TetraMode mode;
        int button;
        int layerOffset;
        const char* label;
        bool splitShown;
    };
    const Case cases[] = {
        { "program, layer A", tetraProgramMode, 0, 0, "A", true },
        { "program, layer B", tetraProgramMode, 1, layerBOffset, "B", true },
        { "combo, voice 1", tetraComboMode, 0, voiceOffsets[0], "V-1", false },
        { "combo, voice 4", tetraComboMode, 3, voiceOffsets[3], "V-4", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestPlatform platform;
        KervexAudioProcessor processor (platform.services());
        processor.midiState.mode = c.mode;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& panel = *static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp()->editorPanel;

        auto& button = *panel.layerButtons[(size_t) c.button];
        button.pressAt (2, 2);
        button.dispatchPendingMessages();

        EXPECT_EQ (processor.midiState.layerOffset, c.layerOffset);
        EXPECT_EQ (processor.midiState.currentLayer.load(), c.button);
        EXPECT_EQ (panel.layerLabel->text, c.label);
        EXPECT_EQ (panel.splitStrip->isVisible(), c.splitShown);
        EXPECT_EQ (panel.controls[99]->isVisible(), c.splitShown);
        EXPECT_EQ (panel.layerButtons[3]->isVisible(), ! c.splitShown);
        EXPECT_EQ (panel.layerButtons[0]->text, c.splitShown ? "Layer A" : "Voice 1");

        // The assign button toggles the assign mode.
        panel.assignButton->pressAt (2, 2);
        panel.assignButton->dispatchPendingMessages();
        EXPECT_TRUE (panel.controls[111]->isVisible());
        panel.assignButton->pressAt (2, 2);
        panel.assignButton->dispatchPendingMessages();
        EXPECT_FALSE (panel.controls[111]->isVisible());
    }
}

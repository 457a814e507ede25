// The main window with the parameter editor, end to end: an edit in the panel reaches the host
// through the processor's queue drain and the simulated Tetra as its NRPN, and comes back to the
// control. (The layer buttons are tested with the window's commands, the layer filter and the full
// refresh with its events, the layout and the enlarged view in their own files.)

#include "editor/EditorPanel.h"
#include "editor/EditorPanelTestSupport.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/TrafficTestSupport.h"
#include "mainwindow/MainComp.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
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
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        return processor.midiState.presetBank.editBuffer[index];
    }

    QorCont& editorControl (int i) { return *main->editorPanel->controls.getUnchecked (i); }

    TestPlatform platform;
    SimulatedTetra tetra;
    KervexAudioProcessor processor;
    ScriptedPrompts prompts;
    Prompts::ScopedOverride promptOverride { prompts };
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

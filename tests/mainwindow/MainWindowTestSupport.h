#pragma once

#include "engine/KervexAudioProcessor.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/TrafficTestSupport.h"
#include "mainwindow/MainComp.h"
#include "support/ScriptedPrompts.h"
#include "widgets/ArialSubstitute.h"

#include <gtest/gtest.h>

#include <memory>

// Helpers of the main window's tests.
namespace windowtest
{
/** A processor whose MIDI link talks to the simulated Tetra (both directions), and its editor
    window, opened as a host opens it: through createEditor, then sized. */
struct ConnectedWindow
{
    explicit ConnectedWindow (SimulatedTetra::Options options = {})
        : tetra (platform.midi, platform.clock, std::move (options)), processor (platform.services())
    {
        traffic::connect (link, true);
    }

    // The processor, declared after the simulator, closes the link's input before it goes.
    ~ConnectedWindow() { close(); }

    /** Opens a window of this size; the processor's editor creation registers and lays it out. */
    MainComp& open (int width = kervex::editor::wideWidth, int height = kervex::editor::wideHeight)
    {
        editor.reset (processor.createEditor());
        editor->setSize (width, height);
        main = static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
        return *main;
    }

    /** Opens the window at the wide size with the about box closed, once the Tetra has answered
        its opening and the window has taken the events; the opening's messages are taken. */
    MainComp& openSettled()
    {
        open();
        main->showAboutBox (false, 0);
        settle();
        main->handleUpdateNowIfNeeded();
        takeSent();
        return *main;
    }

    void close()
    {
        editor.reset();
        main = nullptr;
    }

    /** Waits until the Tetra has answered and the link has taken its replies. */
    void settle() { ASSERT_TRUE (tetra.waitUntilIdle()); }

    /** The shown editor with the about box closed and the MIDI setup window open over it, once
        the Tetra has answered and the window has taken its state: its picture. */
    juce::Image pictureWithMidiSetup()
    {
        main->setVisible (true);
        main->showAboutBox (false, 0);
        main->showMidiSetup();
        settle();
        main->handleAsyncUpdate();
        return main->createComponentSnapshot (main->getLocalBounds());
    }

    /** Every message the Tetra received since the last call. */
    std::vector<traffic::Bytes> takeSent() { return traffic::takeSent (platform.midi); }

    TestPlatform platform;
    SimulatedTetra tetra;
    KervexAudioProcessor processor;
    MidiCntrState& link = processor.midiState;
    ScriptedPrompts prompts;
    Prompts::ScopedOverride promptOverride { prompts };
    juce::SharedResourcePointer<ArialSubstitute> arial;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    MainComp* main = nullptr;
};

/** The window's two default sizes, wide and narrow, that the picture tests draw it at. */
inline const juce::Point<int> defaultWindowSizes[] { { kervex::editor::wideWidth, kervex::editor::wideHeight },
                                                     { kervex::editor::narrowWidth, kervex::editor::narrowHeight } };

/** A window size as picture file names carry it: "1148x702". */
inline juce::String sizeName (juce::Point<int> size)
{
    return juce::String (size.x) + "x" + juce::String (size.y);
}

/** True when there is a display to put a top-level window (the library window, say) on. */
inline bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

/** Runs `body (window, main, size, name)` once for each default size, on a connected window opened
    at that size and settled, with the size's name in the failure messages. */
template <typename Body>
void atDefaultSizes (Body body)
{
    for (const auto& size : defaultWindowSizes)
    {
        const auto name = sizeName (size);
        SCOPED_TRACE (name.toStdString());
        ConnectedWindow w;
        auto& main = w.open (size.x, size.y);
        w.settle();
        body (w, main, size, name);
    }
}

/** The request of the Tetra's global parameters, F0 01 26 0E F7. */
inline const traffic::Bytes globalRequest { 0xF0, 0x01, 0x26, 0x0E, 0xF7 };

/** The global NRPN 413 with a value, as the link sends it on channel 1. */
inline std::vector<traffic::Bytes> modeNrpn (int value)
{
    return traffic::nrpn (1, 413, value);
}
} // namespace windowtest

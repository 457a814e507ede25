// Port changes in the MIDI setup window while the other threads use the ports: the host's audio
// thread runs the processor with the MIDI clock on and host notes forwarded, the Tetra sends its
// NRPN edits to the input, and the message thread swaps the input and the output, switches the
// clock and chooses "NONE". Nothing may crash or race (the sanitizer builds run this test), and
// the ports end as last chosen.

#include "engine/MidiSetupTestSupport.h"
#include "engine/ProcessorClockTestSupport.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr juce::Point<int> stressInputRow { 200, 72 }, stressOutputRow { 200, 122 }, stressClockBox { 65, 224 };
} // namespace

TEST (MainCompMidiSetupStress, PortsSwappedOnTheMessageThreadWhileTheClockAndTheTetraRun)
{
    windowtest::ConnectedWindow w;
    w.platform.midi.addInputDevice ("Keys In");
    w.platform.midi.addOutputDevice ("Synth Out");
    auto& main = w.open();
    w.settle();

    main.showMidiSetup();
    auto& window = *main.midiSetupWindow;
    const auto click = [&window] (juce::Point<int> at)
    {
        setuptest::clickAt (window, at);
        window.dispatchPendingMessages();
    };
    const auto choose = [&] (juce::Point<int> row, int position)
    {
        w.prompts.menuChoices.push_back (position + 1);
        click (row);
    };

    if (! w.link.clockEnabled)
        click (stressClockBox);
    ASSERT_TRUE (w.link.clockEnabled);
    w.link.hostToPortThru = true;
    w.link.delayMode = 250;   // no latency: everything sent is due at once

    // The host starts playback with the clock switched on.
    auto& processor = w.processor;
    proctest::FakePlayHead head;
    head.playing = true;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, edits { 0 };

    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer hostMidi;
        while (! stop)
        {
            audio.clear();
            hostMidi.clear();
            hostMidi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 10);
            hostMidi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
            head.playing = blocks % 20 < 17;   // stops now and then
            processor.processBlock (audio, hostMidi);
            head.ppq += 256.0 / 48000.0 * head.bpm / 60.0;
            ++blocks;
            // At the pace of a host, so what the blocks schedule falls due meanwhile.
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    std::thread tetraThread ([&]
    {
        while (! stop)
        {
            w.tetra.sendNrpn (10, edits++ & 0x3F);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // Each round: output to the other device, then "NONE", then back; the input likewise; the
    // clock off and on. Window events from the other threads are shown in between.
    constexpr int rounds = 40;
    for (int i = 0; i < rounds; ++i)
    {
        choose (stressOutputRow, 1 + i % 2);
        choose (stressInputRow, 0);
        choose (stressOutputRow, 0);
        choose (stressInputRow, 1 + i % 2);
        click (stressClockBox);
        choose (stressOutputRow, 1);
        choose (stressInputRow, 1);
        click (stressClockBox);
        main.handleAsyncUpdate();
    }

    // Blocks with the last choice standing (the Tetra's ports, the clock on): however long the
    // rounds took, the clock runs through these.
    const int blocksAfterTheRounds = blocks + 20;
    while (blocks < blocksAfterTheRounds)
        std::this_thread::yield();

    stop = true;
    audioThread.join();
    tetraThread.join();
    processor.setPlayHead (nullptr);
    ASSERT_TRUE (w.platform.midi.waitUntilIdle());

    // The last choice stands: the Tetra's ports, the clock on.
    auto& midi = w.platform.midi;
    EXPECT_EQ (midi.getNumOpenInputs(), 1);
    EXPECT_EQ (midi.getNumOpenOutputs(), 1);
    EXPECT_TRUE (midi.isInputOpen ("Tetra"));
    EXPECT_TRUE (midi.isOutputOpen ("Tetra"));
    EXPECT_TRUE (w.link.clockEnabled);
    EXPECT_TRUE (window.inputPortOpen);
    EXPECT_TRUE (window.outputPortOpen);

    // The clock and the forwarded notes went out through the ports while they were open.
    const auto clockTicks = [&midi] (const juce::String& name)
    {
        int n = 0;
        for (const auto& sent : midi.sentTo (name))
            n += sent.message.getRawData()[0] == 0xF8 ? 1 : 0;
        return n;
    };
    EXPECT_GT (clockTicks ("Tetra") + clockTicks ("Synth Out"), 0);
    EXPECT_GT (edits.load(), 0);

    main.showMidiSetup();
    EXPECT_EQ (main.midiSetupWindow, nullptr);
}

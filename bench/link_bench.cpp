// Figures of the MIDI link's traffic with the Tetra: a whole program bank received from the
// simulated Tetra at real MIDI wire speed, by the link alone and through the main window's transfer
// command, against the pure wire time of the bytes exchanged; the
// cost of one NRPN send and of handling one program dump. Prints figures only.

#include "support/SinkMidiDevices.h"
#include "BenchTiming.h"
#include "engine/MidiClockState.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/MidiCntrState.h"
#include "mainwindow/MainComp.h"
#include "engine/TrafficTestSupport.h"
#include "support/DsiPacking.h"
#include "support/SimulatedTetra.h"
#include "support/TestPlatform.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>

namespace
{
using Clock = std::chrono::steady_clock;

/** Wakes the waiting thread whenever the link posts an event. */
struct EventWaiter final : MidiCntrStateListener
{
    void midiCntrStateChanged (MidiCntrState&) override
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            posted = true;
        }
        wake.notify_all();
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock (mutex);
        wake.wait_for (lock, std::chrono::milliseconds (100), [this] { return posted; });
        posted = false;
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool posted = false;
};

int bytesIn (const std::vector<InMemoryMidiBackend::Sent>& messages)
{
    int total = 0;
    for (auto& m : messages)
        total += m.message.getRawDataSize();
    return total;
}

void bankAtWireSpeed()
{
    TestPlatform platform;
    SimulatedTetra tetra (platform.midi, platform.clock);
    for (int program = 0; program < 128; ++program)
    {
        SimulatedTetra::Bytes data (384);
        for (int i = 0; i < 384; ++i)
            data[(size_t) i] = (std::uint8_t) ((i * 31 + program * 7) & 0xFF);
        tetra.setProgram (1, program, data);
    }
    tetra.setWireSpeed (true);

    MidiCntrState link (platform.services());
    link.presetBank.fillWithDefaults();
    link.initialise();
    traffic::connect (link, true);
    EventWaiter waiter;
    link.addListener (&waiter);

    // As the main window starts a transfer of one bank.
    const auto start = Clock::now();
    link.transfer.kind = kervex::link::transferOneProgramBank;
    link.transfer.storeIntoBank = true;
    link.transfer.active = true;
    link.sendCommand (requestProgramDump, 1, 0);

    bool finished = false;
    while (! finished && Clock::now() - start < std::chrono::seconds (60))
    {
        waiter.wait();
        for (auto event : link.takeStateEvents())
            finished = finished || stateEvent::typeOf (event) == (juce::uint64) StateEventType::transferFinished;
    }
    const double elapsedMs = std::chrono::duration<double, std::milli> (Clock::now() - start).count();

    link.removeListener (&waiter);
    link.closePort (true);

    int replyBytes = 0;
    for (auto& s : tetra.sent())
        replyBytes += s.message.getRawDataSize();
    const int requestBytes = bytesIn (platform.midi.sentTo ("Tetra"));
    const double replyWireMs = replyBytes * SimulatedTetra::wireMsPerByte;
    const double allWireMs = (replyBytes + requestBytes) * SimulatedTetra::wireMsPerByte;

    std::cout << "bank at wire speed: " << (finished ? "finished" : "NOT FINISHED") << " in " << elapsedMs << " ms\n"
              << "  bytes exchanged: " << requestBytes << " to the Tetra, " << replyBytes << " from it\n"
              << "  elapsed / wire time of all bytes exchanged: " << elapsedMs / allWireMs << " (goal < 1.02)\n"
              << "  elapsed / wire time of the replies alone (the requests take no wire time here): "
              << elapsedMs / replyWireMs << "\n";
}

/** A program bank received from the simulated Tetra at wire speed as the user starts it: through
    the main window's transfer menu command, its progress window taking every event. */
void bankThroughWindowAtWireSpeed()
{
    TestPlatform platform;
    SimulatedTetra tetra (platform.midi, platform.clock);
    for (int program = 0; program < 128; ++program)
        tetra.setProgram (2, program, traffic::patternOf (384, program));
    tetra.setWireSpeed (true);

    KervexAudioProcessor processor (platform.services());
    traffic::connect (processor.midiState, true);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (kervex::editor::wideWidth, kervex::editor::wideHeight);
    auto& window = *static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
    window.showAboutBox (false, 0);
    tetra.waitUntilIdle();
    window.handleUpdateNowIfNeeded();
    platform.midi.clearSent ("Tetra");
    const auto repliesBefore = tetra.sent().size();

    EventWaiter waiter;
    processor.midiState.addListener (&waiter);
    const auto start = Clock::now();
    window.showProgress (kervex::link::transferOneProgramBank, 2);

    while (window.progressWindow != nullptr && Clock::now() - start < std::chrono::seconds (60))
    {
        waiter.wait();
        window.handleUpdateNowIfNeeded();
    }
    const double elapsedMs = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    const bool finished = window.progressWindow == nullptr;
    processor.midiState.removeListener (&waiter);

    int replyBytes = 0;
    const auto replies = tetra.sent();
    for (auto i = repliesBefore; i < replies.size(); ++i)
        replyBytes += replies[i].message.getRawDataSize();
    const int requestBytes = bytesIn (platform.midi.sentTo ("Tetra"));
    const double allWireMs = (replyBytes + requestBytes) * SimulatedTetra::wireMsPerByte;

    std::cout << "bank through the window at wire speed: " << (finished ? "finished" : "NOT FINISHED") << " in "
              << elapsedMs << " ms\n"
              << "  bytes exchanged: " << requestBytes << " to the Tetra, " << replyBytes << " from it\n"
              << "  elapsed / wire time of all bytes exchanged: " << elapsedMs / allWireMs << " (goal <= 1.02)\n"
              << "  elapsed / wire time of the replies alone: " << elapsedMs / (replyBytes * SimulatedTetra::wireMsPerByte) << "\n";

    editor.reset();
    processor.midiState.closePort (true);
}

void sendAndDecodeCosts()
{
    TestPlatform platform;
    SinkDevices sink;
    const PlatformServices services { platform.folder, sink, platform.clock, platform.display };
    MidiCntrState link (services);
    link.presetBank.fillWithDefaults();
    link.initialise();
    traffic::connect (link, false, "Sink");

    constexpr int sends = 1000000;
    std::cout << "sendNrpn, value LSB changes (1 controller): "
              << nanosecondsEach (sends, [&] (int i) { link.sendNrpn (0, 20, 100 + (i & 1), 0, 44100.0); }) << " ns\n";
    std::cout << "sendNrpn, another parameter each time (4 controllers): "
              << nanosecondsEach (sends, [&] (int i) { link.sendNrpn (0, 20 + (i & 1), 100, 0, 44100.0); }) << " ns\n";
    std::cout << "sendNrpn, unchanged (nothing sent): "
              << nanosecondsEach (sends, [&] (int) { link.sendNrpn (0, 20, 100, 0, 44100.0); }) << " ns\n";
    std::cout << "sendNrpn, delayed (4 controllers): "
              << nanosecondsEach (sends, [&] (int i) { link.sendNrpn (0, 20 + (i & 1), 100, 10, 44100.0); }) << " ns\n";

    SimulatedTetra::Bytes program (384);
    for (int i = 0; i < 384; ++i)
        program[(size_t) i] = (std::uint8_t) (i * 13);
    const auto packed = TestDsiPacking::pack (program);

    std::vector<juce::uint8> editBufferDump { 0xF0, 0x01, 0x26, 0x03 };
    editBufferDump.insert (editBufferDump.end(), packed.begin(), packed.end());
    editBufferDump.push_back (0xF7);

    std::vector<juce::uint8> slotDump { 0xF0, 0x01, 0x26, 0x02, 2, 9 };
    slotDump.insert (slotDump.end(), packed.begin(), packed.end());
    slotDump.push_back (0xF7);

    constexpr int dumps = 200000;
    std::cout << "program edit buffer dump handled (444 bytes: checked, decoded, loaded, announced): "
              << nanosecondsEach (dumps, [&] (int) { link.handleSysex (editBufferDump.data(), (int) editBufferDump.size()); }) << " ns\n";
    std::cout << "program slot dump handled (446 bytes: also stored and selected): "
              << nanosecondsEach (dumps, [&] (int) { link.handleSysex (slotDump.data(), (int) slotDump.size()); }) << " ns\n";
    std::cout << "program slot dump through the input callback: "
              << nanosecondsEach (dumps, [&, message = juce::MidiMessage (slotDump.data(), (int) slotDump.size())] (int)
                                  { link.handleIncomingMidiMessage (nullptr, message); }) << " ns\n";
    link.takeStateEvents();

    // The clock of a playing host, block after block, at 120 bpm and 48000 Hz.
    MidiClockState clock;
    juce::AudioPlayHead::CurrentPositionInfo position;
    position.isPlaying = true;
    juce::MidiBuffer clockBuffer;
    clockBuffer.ensureSize (2048);
    std::cout << "clock of one playing 512-sample block: "
              << nanosecondsEach (dumps, [&] (int i) {
                     position.ppqPosition = i * 512 / 24000.0;
                     clock.advance (position, 512, 48000.0, clockBuffer);
                     clockBuffer.clear();
                 }) << " ns\n";
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    sendAndDecodeCosts();
    bankAtWireSpeed();
    bankThroughWindowAtWireSpeed();
    return 0;
}

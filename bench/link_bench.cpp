// Figures of the MIDI link's traffic with the Tetra: a whole program bank received from the
// simulated Tetra at real MIDI wire speed, by the link alone and through the main window's transfer
// command, against the pure wire time of the bytes exchanged; the
// cost of one NRPN send and of handling one program dump; the MIDI input handled per second for
// streams of each kind the Tetra's port can bring, and the worst of them. Prints figures only.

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

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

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

/** A link on the test platform, set up as the processor sets it up, whose output ("Sink") drops
    what it is sent. */
struct LinkWithSink
{
    LinkWithSink()
    {
        link.presetBank.fillWithDefaults();
        link.initialise();
        traffic::connect (link, false, "Sink");
    }

    TestPlatform platform;
    SinkDevices sink;
    MidiCntrState link { PlatformServices { platform.folder, sink, platform.clock, platform.display } };
};

void sendAndDecodeCosts()
{
    LinkWithSink rig;
    auto& link = rig.link;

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

/** Bytes per second of MIDI input the link handles on the input thread: the stream is handed to
    it through JUCE's byte-stream parser in chunks, as a driver delivers them. With bytesPerMs 0 the
    chunks have 256 bytes and the link's own clock stands still (so no note is old enough to be
    dropped); otherwise each chunk has bytesPerMs bytes and the clock moves a millisecond after it.
    After each chunk what the link queued for the host and the window is taken, as the message
    thread does, on the clock: a sound loaded for the host is turned into its values there. No
    audio callback takes the notes. The wire brings 3,125 bytes per
    second. */
double inputBytesPerSecond (const std::vector<juce::uint8>& stream, bool comboMode, bool editorOpened, int bytesPerMs = 0)
{
    LinkWithSink rig;
    auto& link = rig.link;
    auto& clock = rig.platform.clock;
    link.mode = comboMode ? tetraComboMode : tetraProgramMode;
    link.editorOpened = editorOpened;

    juce::MidiDataConcatenator parser (2048);
    juce::Array<int> indices, gestures;
    juce::Array<float> values;
    const auto chunk = (size_t) (bytesPerMs > 0 ? bytesPerMs : 256);
    clock.set (1000.0);
    Clock::duration spent {};

    for (size_t start = 0; start < stream.size(); start += chunk)
    {
        const auto length = (int) juce::jmin (chunk, stream.size() - start);
        const auto before = Clock::now();
        parser.pushMidiData (stream.data() + start, length, 0.0, (juce::MidiInput*) nullptr, link);
        link.takeHostValues (indices, values);
        link.gestureBeginQueue->takeGestureBegins (gestures);
        link.takeStateEvents();
        spent += Clock::now() - before;

        if (bytesPerMs > 0)
            clock.advance (1.0);
    }

    link.closePort (true);
    return (double) stream.size() / std::chrono::duration<double> (spent).count();
}

void inputStreamRates()
{
    constexpr size_t size = 1 << 20;
    juce::Random random (35);
    const auto dataBytes = [&] (std::vector<juce::uint8> head, int low, int high)
    {
        while (head.size() < size)
            head.push_back ((juce::uint8) (low + random.nextInt (high - low + 1)));
        return head;
    };
    const auto repeated = [] (std::vector<juce::uint8> unit)
    {
        std::vector<juce::uint8> out;
        while (out.size() < size)
            out.insert (out.end(), unit.begin(), unit.end());
        return out;
    };

    std::vector<juce::uint8> dump { 0xF0, 0x01, 0x26, 0x03 };
    for (auto b : TestDsiPacking::pack (traffic::patternOf (384, 5)))
        dump.push_back (b);
    dump.push_back (0xF7);

    const auto notes = dataBytes ({ 0x90 }, 1, 127);

    struct Case { const char* label; std::vector<juce::uint8> stream; bool combo, editor; int bytesPerMs = 0; };
    const Case cases[] = {
        { "random bytes", dataBytes ({}, 0, 255), false, true },
        { "notes (running status), all within a millisecond", notes, false, true },
        { "notes (running status), one a millisecond", notes, false, true, 2 },
        { "notes (running status), two a millisecond", notes, false, true, 4 },
        { "notes (running status), three a millisecond", notes, false, true, 6 },
        { "NRPN edits (running status)", repeated ({ 0xB0, 99, 0, 98, 20, 6, 0, 38, 5 }), false, true },
        { "pitch bend (running status)", dataBytes ({ 0xE0 }, 0, 127), false, true },
        { "program edit buffer dumps", repeated (dump), false, true },
        { "program changes (running status), window opened", dataBytes ({ 0xC0 }, 0, 127), false, true },
        { "combo changes (running status), window opened", dataBytes ({ 0xC0 }, 0, 127), true, true },
        { "program changes (running status), window never opened", dataBytes ({ 0xC0 }, 0, 127), false, false },
        { "combo changes (running status), window never opened", dataBytes ({ 0xC0 }, 0, 127), true, false },
    };

    std::cout << "MIDI input handled, bytes per second (the wire brings 3125):\n";
    const char* worst = "";
    double worstRate = 0.0;

    for (auto& c : cases)
    {
        const auto rate = inputBytesPerSecond (c.stream, c.combo, c.editor, c.bytesPerMs);
        std::cout << "  " << c.label << ": " << rate << "\n";

        if (*worst == 0 || rate < worstRate)
        {
            worst = c.label;
            worstRate = rate;
        }
    }

    std::cout << "  the worst stream: " << worst << ", " << worstRate << " (goal at least 1e+06)\n";
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    inputStreamRates();
    sendAndDecodeCosts();
    bankAtWireSpeed();
    bankThroughWindowAtWireSpeed();
    return 0;
}

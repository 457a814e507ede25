/*
 * Tests the MIDI port holder, both alone (MIDI_PORTS_Control) and inside the link (MidiCntrState),
 * against a simulated device backend and a clock the test sets. Saved port names are reopened only
 * on an exact name match; device list refreshes keep the entry objects of open devices; switching
 * or closing a port releases the previous device; and the raw senders build their bytes and stamp
 * them with the clock. Senders on other threads are checked against concurrent port switches with
 * a gated output that holds a sender inside the device. The send queue's overflow behaviour and
 * the one-line logging of dropped messages are also checked.
 */
#include "TrafficTestSupport.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace linktest;

namespace
{
using traffic::Bytes;

// Gathers every message an open input delivers, so a test can compare what arrived with what a
// device sent.
struct CollectingCallback final : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        // The backend may deliver on its own thread while the test thread reads, so every access
        // to `received` goes through the mutex.
        const std::lock_guard<std::mutex> guard (mutex);
        received.push_back (traffic::bytesOf (message));
    }

    // Returns a copy taken under the lock, so the caller can compare it without holding the mutex.
    std::vector<Bytes> get()
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return received;
    }

    std::mutex mutex;
    std::vector<Bytes> received;
};

/** Names of the entries of a device list. */
juce::StringArray entryNames (const juce::ReferenceCountedArray<MidiDeviceListEntry>& list)
{
    juce::StringArray names;
    for (auto* entry : list)
        names.add (entry->info.name);
    return names;
}
} // namespace

// A previous instance saves its port names to the port file; a new link reads them back and opens
// a device only when its name matches exactly, including case.
TEST (MidiPorts, SavedPortsAreReopenedByTheirExactName)
{
    // An empty `opened` means neither an input nor an output may be opened for that case.
    struct Case { const char* label; juce::String saved; juce::StringArray devices; juce::String opened; };
    const juce::String nonAscii = juce::String::fromUTF8 ("Tëtra Ω 1");
    const Case cases[] = {
        { "exact name", "Tetra", { "Other", "tetra", "Tetra" }, "Tetra" },
        { "case matters", "TETRA", { "Other", "tetra", "Tetra" }, {} },
        { "NONE is sought like any name", "NONE", { "Other", "NONE" }, "NONE" },
        { "default NONE finds nothing", "NONE", { "Other", "Tetra" }, {} },
        { "two characters are never sought", "AB", { "AB", "Tetra" }, {} },
        { "empty name", "", { "Tetra" }, {} },   // stored as a marker at the start: read back as NONE
        { "non-ASCII name", nonAscii, { "Tetra", nonAscii }, nonAscii },
        { "absent device", "Gone", { "Tetra" }, {} },
    };

    for (auto& c : cases)
    {
        // Each case gets a fresh platform, so devices and open counts cannot carry over from one
        // case to the next.
        TestPlatform platform;
        for (auto& name : c.devices)
        {
            platform.midi.addInputDevice (name);
            platform.midi.addOutputDevice (name);
        }

        // As a previous instance stored them: through the port file.
        {
            // The first two stored names are the case's saved name and the third is NONE;
            // `previous` is destroyed at the end of this block, before the new link reads the
            // file.
            MidiCntrState previous (platform.services());
            previous.portNames = { c.saved, c.saved, "NONE" };
            ASSERT_TRUE (previous.savePortSettings());
        }

        auto link = makeLink (platform);
        // An empty saved name is read back as NONE, so the expectation maps it the same way.
        EXPECT_EQ (link->portNames[0], c.saved.isEmpty() ? juce::String ("NONE") : c.saved) << c.label;
        EXPECT_EQ (link->ports->inputOpen.load(), c.opened.isNotEmpty()) << c.label;
        EXPECT_EQ (link->ports->outputOpen.load(), c.opened.isNotEmpty()) << c.label;
        EXPECT_EQ (platform.midi.getNumOpenInputs(), c.opened.isNotEmpty() ? 1 : 0) << c.label;
        EXPECT_EQ (platform.midi.getNumOpenOutputs(), c.opened.isNotEmpty() ? 1 : 0) << c.label;

        if (c.opened.isNotEmpty())
        {
            EXPECT_TRUE (platform.midi.isInputOpen (c.opened)) << c.label;
            EXPECT_TRUE (platform.midi.isOutputOpen (c.opened)) << c.label;
            // The index is the device's position in the order it was added: "Tetra" in { "Other",
            // "tetra", "Tetra" } is index 2.
            EXPECT_EQ (link->ports->inputIndex.load(), c.devices.indexOf (c.opened)) << c.label;
            EXPECT_EQ (link->ports->outputIndex.load(), c.devices.indexOf (c.opened)) << c.label;
            EXPECT_EQ (link->ports->inputNames, c.devices) << c.label;
        }
        else
        {
            EXPECT_EQ (link->ports->inputIndex.load(), -1) << c.label;
            EXPECT_EQ (link->ports->outputIndex.load(), -1) << c.label;
        }

        // Destroying the link must close every device it opened, in both directions.
        link.reset();
        EXPECT_EQ (platform.midi.getNumOpenInputs() + platform.midi.getNumOpenOutputs(), 0) << c.label;
    }
}

// `updateDeviceList (true)` refreshes the inputs and `false` the outputs; entries are compared by
// pointer, so a refresh that rebuilt them would fail here.
TEST (MidiPorts, DeviceListUpdatesKeepOpenDevices)
{
    TestPlatform platform;
    for (auto name : { "A", "B", "C" })
    {
        platform.midi.addInputDevice (name);
        platform.midi.addOutputDevice (name);
    }

    CollectingCallback callback;
    MIDI_PORTS_Control ports (platform.midi, platform.clock);
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    ports.openInput (1, callback);
    ports.openOutput (1);
    ASSERT_TRUE (platform.midi.isInputOpen ("B"));
    ASSERT_TRUE (platform.midi.isOutputOpen ("B"));

    // The same devices: every entry stays.
    auto* inputB = ports.getInputs().getObjectPointer (1);
    auto* outputB = ports.getOutputs().getObjectPointer (1);
    auto* outputC = ports.getOutputs().getObjectPointer (2);
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    EXPECT_EQ (ports.getInputs().getObjectPointer (1), inputB);
    EXPECT_EQ (ports.getOutputs().getObjectPointer (1), outputB);
    EXPECT_EQ (ports.getOutputs().getObjectPointer (2), outputC);

    // Another device goes and one comes: the open entries move with their devices.
    platform.midi.removeInputDevice ("A");
    platform.midi.removeOutputDevice ("A");
    platform.midi.addInputDevice ("D");
    platform.midi.addOutputDevice ("D");
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);

    EXPECT_EQ (entryNames (ports.getOutputs()), (juce::StringArray { "B", "C", "D" }));
    EXPECT_EQ (ports.getInputs().getObjectPointer (0), inputB);
    EXPECT_EQ (ports.getOutputs().getObjectPointer (0), outputB);
    EXPECT_EQ (ports.getOutputs().getObjectPointer (1), outputC);
    EXPECT_EQ (ports.inputIndex.load(), 0);
    EXPECT_EQ (ports.outputIndex.load(), 0);
    EXPECT_TRUE (ports.inputOpen);
    EXPECT_TRUE (ports.outputOpen);
    EXPECT_TRUE (platform.midi.isInputOpen ("B"));
    EXPECT_TRUE (platform.midi.isOutputOpen ("B"));

    // The handles opened before the refresh still work: controller 7 on channel 1 reaches B as B0
    // 07 64 hex, and a note-on from B reaches the callback.
    ports.sendController (1, 7, 100);
    platform.midi.sendFromDevice ("B", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90));
    // Delivery by the simulated backend is asynchronous; waiting for it to go idle makes the sent
    // and received lists complete.
    ASSERT_TRUE (platform.midi.waitUntilIdle());
    EXPECT_EQ (traffic::sentBytes (platform.midi, "B"), (std::vector<Bytes> { { 0xB0, 7, 100 } }));
    EXPECT_EQ (callback.get(), (std::vector<Bytes> { { 0x90, 60, 90 } })) << "the input still delivers";

    // The open device goes: its entry is released and the direction closes.
    platform.midi.removeInputDevice ("B");
    platform.midi.removeOutputDevice ("B");
    ports.updateDeviceList (true);
    ports.updateDeviceList (false);
    EXPECT_FALSE (ports.inputOpen);
    EXPECT_FALSE (ports.outputOpen);
    EXPECT_EQ (ports.inputIndex.load(), -1);
    EXPECT_EQ (ports.outputIndex.load(), -1);
    EXPECT_EQ (platform.midi.getNumOpenInputs() + platform.midi.getNumOpenOutputs(), 0);
    // A send to a closed output must add nothing: B's sent list still holds only the one earlier
    // message.
    ports.sendController (1, 7, 1);
    EXPECT_EQ (traffic::sentBytes (platform.midi, "B").size(), 1u);
}

TEST (MidiPorts, SwitchingAPortClosesThePreviousDevice)
{
    TestPlatform platform;
    for (auto name : { "A", "B" })
    {
        platform.midi.addInputDevice (name);
        platform.midi.addOutputDevice (name);
    }

    auto link = makeLink (platform);
    // For each direction: close, refresh the list, open A, then open B without closing A first.
    for (const bool isInput : { true, false })
    {
        link->closePort (isInput);
        link->ports->updateDeviceList (isInput);
        link->openPort (isInput, 0);
        link->openPort (isInput, 1);   // without closing first: the open one is replaced
    }

    // Opening B replaced A, so exactly one device per direction is open, and it is B.
    EXPECT_EQ (platform.midi.getNumOpenInputs(), 1);
    EXPECT_EQ (platform.midi.getNumOpenOutputs(), 1);
    EXPECT_TRUE (platform.midi.isInputOpen ("B"));
    EXPECT_TRUE (platform.midi.isOutputOpen ("B"));

    // Index 2 is past the two-device list: the open B is closed too, which brings both open counts
    // to zero below.
    for (const bool isInput : { true, false })
        link->openPort (isInput, 2);   // beyond the list: the direction stays closed

    EXPECT_FALSE (link->ports->inputOpen);
    EXPECT_FALSE (link->ports->outputOpen);
    EXPECT_EQ (link->ports->inputIndex.load(), -1);
    EXPECT_EQ (link->ports->outputIndex.load(), -1);
    EXPECT_EQ (platform.midi.getNumOpenInputs() + platform.midi.getNumOpenOutputs(), 0);
}

TEST (MidiPorts, RawSendersBuildTheirBytesAndLeaveAtOnce)
{
    TestPlatform platform;
    platform.midi.addOutputDevice ("Tetra");
    MIDI_PORTS_Control ports (platform.midi, platform.clock);
    // A fixed clock value lets each case check that its message is stamped with exactly this time.
    platform.clock.set (5000.0);

    // Nothing is sent before an output is open.
    ports.sendController (1, 7, 100);
    ports.sendPitchBend (1, 8192);
    const juce::uint8 request[] = { 0xF0, 0x01, 0x26, 0x05, 0x00, 0x00, 0xF7 };
    ports.sendSysex (request, (int) sizeof (request));
    ports.updateDeviceList (false);
    ports.sendController (1, 7, 100);
    EXPECT_TRUE (platform.midi.sentTo ("Tetra").empty());

    ports.openOutput (0);
    ASSERT_TRUE (ports.outputOpen);

    struct Case { const char* label; std::function<void()> send; Bytes expected; };
    // Channels 1 to 16 become status nibbles 0 to 15 and 0 counts as 1, while 17 and -1 send
    // nothing. Controller numbers and values keep their low 7 bits (0x87 gives 7, 0x1FF gives
    // 0x7F). Pitch bend sends its 14 bits low byte first: 8192 is 0x2000, so 00 40 hex.
    const Case cases[] = {
        { "controller, channel 0 as 1", [&] { ports.sendController (0, 7, 100); }, { 0xB0, 7, 100 } },
        { "controller, channel 16", [&] { ports.sendController (16, 74, 0); }, { 0xBF, 74, 0 } },
        { "controller, masked", [&] { ports.sendController (3, 0x87, 0x1FF); }, { 0xB2, 7, 0x7F } },
        { "controller, channel 17", [&] { ports.sendController (17, 7, 1); }, {} },
        { "controller, channel -1", [&] { ports.sendController (-1, 7, 1); }, {} },
        { "pitch bend centre", [&] { ports.sendPitchBend (1, 8192); }, { 0xE0, 0x00, 0x40 } },
        { "pitch bend, channel 0 as 1", [&] { ports.sendPitchBend (0, 0); }, { 0xE0, 0x00, 0x00 } },
        { "pitch bend top, channel 16", [&] { ports.sendPitchBend (16, 16383); }, { 0xEF, 0x7F, 0x7F } },
        { "pitch bend, channel 17", [&] { ports.sendPitchBend (17, 8192); }, {} },
        { "SysEx unchanged", [&] { ports.sendSysex (request, (int) sizeof (request)); }, { 0xF0, 0x01, 0x26, 0x05, 0x00, 0x00, 0xF7 } },
        { "SysEx of no bytes", [&] { ports.sendSysex (request, 0); }, {} },
    };

    for (auto& c : cases)
    {
        // Clearing before each case leaves only that case's own message in the sent list.
        platform.midi.clearSent ("Tetra");
        c.send();
        const auto sent = platform.midi.sentTo ("Tetra");
        if (c.expected.empty())
        {
            EXPECT_TRUE (sent.empty()) << c.label;
            continue;
        }

        ASSERT_EQ (sent.size(), 1u) << c.label;
        EXPECT_EQ (traffic::bytesOf (sent[0].message), c.expected) << c.label;
        // A message stamped with the current clock leaves at once, not at some later scheduled
        // time.
        EXPECT_EQ (sent[0].timeMs, 5000.0) << c.label << ": stamped with the millisecond counter";
    }

    // Once the output is closed, both the controller and the SysEx sender must stay silent.
    ports.closeOutput();
    platform.midi.clearSent ("Tetra");
    ports.sendController (1, 7, 100);
    ports.sendSysex (request, (int) sizeof (request));
    EXPECT_TRUE (platform.midi.sentTo ("Tetra").empty()) << "nothing after closing";
}

namespace
{
/** An output that holds a sender inside `sendBlockOfMessages` until released, and notes whether it
    was destroyed while a send was in progress. The state outlives the device. */
struct GateState
{
    std::mutex mutex;
    std::condition_variable changed;
    // True while a sender is held inside `sendBlockOfMessages`.
    bool senderInside = false;
    bool closing = false;
    // Set by the test to let a held sender leave.
    bool released = false;
    bool destroyed = false;
    // Records whether a sender was still inside the device when its destructor ran.
    bool destroyedDuringSend = false;
    // Counts the calls to `sendBlockOfMessages`, so the test can tell whether anything reached the
    // device after a switch.
    int sends = 0;
};

class GatedOutput final : public MidiOutputPort
{
public:
    explicit GatedOutput (std::shared_ptr<GateState> s) : state (std::move (s)) {}

    // Records under the lock and wakes any held sender, so a destroyed device cannot leave a
    // sender waiting forever.
    ~GatedOutput() override
    {
        const std::lock_guard<std::mutex> guard (state->mutex);
        state->destroyedDuringSend = state->senderInside;
        state->destroyed = true;
        state->changed.notify_all();
    }

    void sendBlockOfMessages (const juce::MidiBuffer&, double, double) override
    {
        auto s = state;   // keeps the state alive even if this device were freed meanwhile
        std::unique_lock<std::mutex> lock (s->mutex);
        s->senderInside = true;
        ++s->sends;
        s->changed.notify_all();
        // Waking on `destroyed` as well as `released` keeps the test from deadlocking if the
        // device is freed while a sender is held.
        s->changed.wait (lock, [&] { return s->released || s->destroyed; });
        s->senderInside = false;
    }

    // Only the block path is gated; this path does nothing.
    void sendMessageNow (const juce::MidiMessage&) override {}

private:
    std::shared_ptr<GateState> state;
};

// Offers one output named "Gate" and no inputs; each `openOutput` builds a new GatedOutput sharing
// the one GateState, so the state survives the device.
class GatedDevices final : public MidiDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return { juce::MidiDeviceInfo ("Gate", "Gate") }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<GatedOutput> (state); }

    std::shared_ptr<GateState> state = std::make_shared<GateState>();
};
} // namespace

// A sender is held inside the device while another thread closes the output; the device may only
// be freed after the sender has left it.
TEST (MidiPorts, APortSwitchNeverFreesAnOutputASenderIsUsing)
{
    GatedDevices devices;
    ManualClock clock;
    MIDI_PORTS_Control ports (devices, clock);
    ports.updateDeviceList (false);
    ports.openOutput (0);
    ASSERT_TRUE (ports.outputOpen);
    auto& state = *devices.state;

    // The audio thread sends and is held inside the device.
    std::thread audioThread ([&] { ports.sendController (1, 7, 100); });
    {
        // Waiting until the sender is inside makes sure the close below overlaps a send that is in
        // progress.
        std::unique_lock<std::mutex> lock (state.mutex);
        state.changed.wait (lock, [&] { return state.senderInside; });
    }

    // The message thread switches the port meanwhile.
    std::thread messageThread ([&] { ports.closeOutput(); });

    // Give the switch every chance to free the device while the sender is inside it.
    for (int i = 0; i < 50; ++i)
        std::this_thread::yield();
    std::this_thread::sleep_for (std::chrono::milliseconds (20));

    {
        const std::lock_guard<std::mutex> guard (state.mutex);
        EXPECT_FALSE (state.destroyed) << "the device was freed while a sender was inside it";
        // Releasing the sender lets it leave the device, after which the close may finish and free
        // it.
        state.released = true;
        state.changed.notify_all();
    }

    audioThread.join();
    messageThread.join();
    // Once both threads have joined, the device is freed, but never while a sender was inside it.
    EXPECT_TRUE (state.destroyed);
    EXPECT_FALSE (state.destroyedDuringSend);
    EXPECT_FALSE (ports.outputOpen);

    // `sends` stays at 1 because the output is closed and the send never reaches the device.
    ports.sendController (1, 7, 100);
    EXPECT_EQ (state.sends, 1) << "nothing is sent after the switch";
}

TEST (MidiPorts, SendersOnOtherThreadsSurviveRepeatedPortSwitches)
{
    TestPlatform platform;
    for (auto name : { "X", "Y" })
        platform.midi.addOutputDevice (name);

    auto link = makeLink (platform);
    link->ports->updateDeviceList (false);
    link->openPort (false, 0);

    std::atomic<bool> stop { false };
    // `attempts` counts controller sends; each loop also sends one pitch bend, so at most twice
    // `attempts` messages can arrive in total.
    std::atomic<int> attempts { 0 }, running { 0 };
    auto sender = [&] (int channel)
    {
        ++running;
        while (! stop)
        {
            link->ports->sendController (channel, 7, attempts++ & 0x7F);
            link->ports->sendPitchBend (channel, 8192);
        }
    };

    std::thread audioThread (sender, 1), midiThread (sender, 2);
    // The switches start only after both senders are running, so they overlap the sending.
    while (running < 2)
        std::this_thread::yield();

    // Two hundred close, refresh and open rounds alternate between X (index 0) and Y (index 1).
    for (int i = 0; i < 200; ++i)
    {
        link->closePort (false);
        link->ports->updateDeviceList (false);
        link->openPort (false, i % 2);
    }
    stop = true;
    audioThread.join();
    midiThread.join();

    ASSERT_TRUE (platform.midi.waitUntilIdle());
    const auto total = platform.midi.sentTo ("X").size() + platform.midi.sentTo ("Y").size();
    EXPECT_GT (total, 0u);
    EXPECT_LE (total, (size_t) attempts.load() * 2);
    // The last round, i = 199, opens index 1, so exactly one output (Y) stays open.
    EXPECT_EQ (platform.midi.getNumOpenOutputs(), 1);
}

TEST (MidiPorts, AQueueFilledFasterThanItIsHandedOverLosesNothingOffTheAudioThreadAndCountsWhatTheAudioThreadDrops)
{
    // Far more SysEx than the send queue holds. Another thread hands over itself until there is
    // room: every message reaches the device whole and in the order sent. An audio thread never
    // waits for room: what finds none is refused and counted, and what was queued leaves whole
    // and in order; JUCE's log is told the count once.
    constexpr int messages = 3 * kervex::link::sendQueueBytes / kervex::link::largestTetraMessage;

    for (const bool audioThread : { true, false })
    {
        SCOPED_TRACE (audioThread ? "audio thread" : "other thread");
        CapturedLog log;
        TestPlatform platform;
        auto link = traffic::makeSendingLink (platform);

        std::thread sender ([&]
        {
            // Marks this thread as the audio thread, or as another thread, for as long as the
            // scope lasts; the port holder's choice between waiting and refusing depends on it.
            const MIDI_PORTS_Control::AudioThreadScope scope { audioThread };

            std::vector<juce::uint8> sysex ((size_t) kervex::link::largestTetraMessage, 0);
            sysex.front() = 0xF0;
            sysex.back() = 0xF7;

            for (int n = 0; n < messages; ++n)
            {
                // Bytes 1 and 2 carry n as two 7-bit digits, so the delivery order can be checked:
                // n = 200 gives 0x48 and 0x01.
                sysex[1] = (juce::uint8) (n & 0x7F);
                sysex[2] = (juce::uint8) (n >> 7);
                link->ports->sendSysex (sysex.data(), (int) sysex.size());
            }
        });
        sender.join();

        // The sender thread hands over what the audio thread left; then the backend delivers.
        link->ports->handOverQueued();
        ASSERT_TRUE (platform.midi.waitUntilIdle());

        const auto sent = platform.midi.sentTo ("Tetra");
        const auto dropped = (int) link->ports->getDroppedRecords();
        // Every message is either delivered or counted as dropped; none may vanish uncounted.
        EXPECT_EQ ((int) sent.size() + dropped, messages);

        if (! audioThread)
        {
            EXPECT_EQ (dropped, 0);
        }

        // Sequence numbers must rise strictly and every size must be the full length, so no
        // message is reordered, duplicated or cut.
        int previous = -1;
        for (size_t i = 0; i < sent.size(); ++i)
        {
            const auto* data = sent[i].message.getRawData();
            ASSERT_EQ (sent[i].message.getRawDataSize(), kervex::link::largestTetraMessage) << i;
            ASSERT_GT (data[1] | data[2] << 7, previous) << i;
            previous = data[1] | data[2] << 7;
        }

        // The sender thread writes the run of drops when a round finds no more, or the port
        // holder closing does: once either way.
        link.reset();
        const auto lines = log.take ("MIDI messages to the Tetra were dropped");

        if (audioThread)
        {
            ASSERT_GT (dropped, 0);
            EXPECT_EQ (lines, juce::StringArray ("Kervex: " + juce::String (dropped)
                                                 + " MIDI messages to the Tetra were dropped: the output queue was full"));
        }
        else
        {
            EXPECT_TRUE (lines.isEmpty());
        }
    }
}

// Checks DroppedRecordsLog on its own, with the running total of dropped records fed in for each
// round.
TEST (MidiPorts, ARunOfDropsIsWrittenOnceWhenItEndsWithTheRunsCount)
{
    // The sender thread's rounds, each with the count of records dropped so far. While each round
    // finds more, JUCE's log is told nothing (a stalled port does not flood it); the first round
    // that finds no more writes the run's count in one line, and a run still going on when the
    // port holder closes is written then.
    struct Step
    {
        const char* what;
        bool closing;
        juce::uint64 dropped;
        int written;   ///< the count the step's line tells, 0 for no line
        bool runGoesOn;
    };

    // Traced totals: 0, 3, 40 and 41 build one run from 0 that is written as 41 when the total
    // stops changing. 50 repeated writes 9 (50 minus 41), and closing at 62 after a run begun at
    // 50 writes 12 (62 minus 50).
    const Step steps[] {
        { "a round with nothing dropped", false, 0, 0, false },
        { "a run begins", false, 3, 0, true },
        { "the run goes on", false, 40, 0, true },
        { "the run goes on by one", false, 41, 0, true },
        { "a round with no more ends the run", false, 41, 41, false },
        { "the next round with no more", false, 41, 0, false },
        { "another run begins", false, 50, 0, true },
        { "and ends", false, 50, 9, false },
        { "a third run begins", false, 60, 0, true },
        { "the port holder closes with more dropped since the last round", true, 62, 12, false },
        { "and closes again", true, 62, 0, false },
    };

    CapturedLog log;
    MIDI_PORTS_Control::DroppedRecordsLog dropLog;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        if (step.closing)
            dropLog.close (step.dropped);
        else
            dropLog.round (step.dropped);

        juce::StringArray expected;
        if (step.written > 0)
            expected.add ("Kervex: " + juce::String (step.written)
                          + " MIDI messages to the Tetra were dropped: the output queue was full");

        EXPECT_EQ (log.take(), expected);
        // `isWritten` is true when the given total has already been written, so no run is waiting
        // to be logged.
        EXPECT_EQ (dropLog.isWritten (step.dropped), ! step.runGoesOn);
    }
}

TEST (MidiPorts, AMessageLongerThanTheQueueCanHoldIsRefusedAndTheNextLeaves)
{
    // No record longer than half the queue ever fits: such a message (far longer than any the
    // Tetra takes) is refused at once on any thread, and the output goes on.
    for (const bool audioThread : { true, false })
    {
        SCOPED_TRACE (audioThread ? "audio thread" : "other thread");
        TestPlatform platform;
        auto link = traffic::makeSendingLink (platform);

        // A message as long as the whole queue is longer than half of it, so it can never fit, on
        // any thread.
        std::vector<juce::uint8> huge ((size_t) kervex::link::sendQueueBytes, 0);
        huge.front() = 0xF0;
        huge.back() = 0xF7;
        const juce::uint8 next[] { 0xF0, 0x01, 0x26, 0x30, 0xF7 };
        bool hugeSent = true, nextSent = false;

        std::thread sender ([&]
        {
            const MIDI_PORTS_Control::AudioThreadScope scope { audioThread };

            // The return value tells whether the message was accepted: false for one that can
            // never fit, true for the short one after it.
            hugeSent = link->ports->sendBytes (huge.data(), (int) huge.size(), 0.0);
            nextSent = link->ports->sendBytes (next, (int) sizeof (next), 0.0);
        });
        sender.join();

        EXPECT_FALSE (hugeSent);
        EXPECT_TRUE (nextSent);
        link->ports->handOverQueued();
        ASSERT_TRUE (platform.midi.waitUntilIdle());

        const auto sent = platform.midi.sentTo ("Tetra");
        // Only the short message reaches the device; nothing of the refused one is sent.
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (traffic::bytesOf (sent[0].message), (Bytes { 0xF0, 0x01, 0x26, 0x30, 0xF7 }));
    }
}

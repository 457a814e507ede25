#include "LinkTestSupport.h"
#include "ProcessorTestSupport.h"
#include "model/VirBank.h"

#include <gtest/gtest.h>

using namespace proctest;
using traffic::Event;

namespace
{
constexpr int bankBytes = 128026;
constexpr int trailerBytes = 2110;
constexpr int trailerBytesOfVersion1 = 1030;
/** Where the trailer's numbers of the edit buffer's origin start. */
constexpr int originAt = 1030;
/** Where the values of host parameters 800 to 1058 start in the trailer. */
constexpr int liveValuesAt = originAt + 44;
constexpr int slotOfTheEdits = 9;

void restoreState (KervexAudioProcessor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock stateFixture (const char* name)
{
    return linktest::fileBytes (juce::File (KERVEX_TEST_FIXTURES).getChildFile ("state").getChildFile (name));
}

juce::MemoryBlock bytesAt (const juce::MemoryBlock& block, int start, int count)
{
    return juce::MemoryBlock (static_cast<const char*> (block.getData()) + start, (size_t) count);
}

juce::uint32 littleEndianAt (const juce::MemoryBlock& block, int offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

void putLittleEndianAt (juce::MemoryBlock& block, int offset, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + i] = (char) ((value >> (8 * i)) & 0xff);
}

/** A musician's session: a slot chosen, its sound tweaked through host parameters in all four
    blocks, and a preset renamed, so bank, slot and edit buffer all differ from a fresh instance's. */
void tweakSession (Rig& rig)
{
    auto& p = *rig.processor;
    p.setCurrentProgram (slotOfTheEdits);
    for (int index : { 0, 20, 41, 150, 201, 399, 420, 799 })
        legacyHost::set (p, index, 0.25f);
    setPresetNameInBank (rig.link().presetBank, 30, "Saved Name");

    // Where the sound came from: programs picked in each layer, a combo, multi mode.
    auto& link = rig.link();
    link.multiMode = true;
    link.currentCombo = 77;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        link.layerBank = juce::Array<int> { 0, 2, 3, 1 };
        link.layerProgram = juce::Array<int> { 6, 100, 127, 0 };
    }
    link.takeStateEvents();
    rig.takeSent();
}

/** The bank, current slot, edit buffer and the edit buffer's origin of a rig, to compare before
    and after. */
struct Snapshot
{
    explicit Snapshot (Rig& rig)
        : slots (rig.link().presetBank.slots),
          editBuffer (rig.link().presetBank.editBuffer),
          currentSlot (rig.processor->getCurrentProgram()),
          origin (originOf (rig.link()))
    {
    }

    /** "mode 48 multi 1 combo 77 banks 0 2 3 1 programs 6 100 127 0" */
    static juce::String originOf (MidiCntrState& link)
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        juce::String text;
        text << "mode " << link.mode.load() << " multi " << (link.multiMode ? 1 : 0) << " combo " << link.currentCombo.load()
             << " banks";
        for (const int bank : link.layerBank)
            text << " " << bank;
        text << " programs";
        for (const int program : link.layerProgram)
            text << " " << program;
        return text;
    }

    juce::MemoryBlock slots;
    juce::Array<juce::uint8> editBuffer;
    int currentSlot;
    juce::String origin;
};

/** A fresh rig on another slot with another edit: what a state must leave alone or replace. */
struct OtherSession
{
    OtherSession()
    {
        rig.processor->setCurrentProgram (3);
        legacyHost::set (*rig.processor, 5, 0.75f);
        rig.link().takeStateEvents();
        rig.takeSent();
    }

    Rig rig;
};
} // namespace

TEST (ProcessorState, TrailerAfterTheBankHoldsMarkerVersionSlotEditBufferAndItsOrigin)
{
    Rig rig;
    tweakSession (rig);
    auto& bank = rig.link().presetBank;
    // A short edit buffer is saved with zeros past its end.
    bank.editBuffer.removeRange (990, 10);

    const auto state = stateOf (*rig.processor);
    ASSERT_EQ ((int) state.getSize(), bankBytes + trailerBytes);

    // The bank part is exactly the preset bank file: header and slots, the edits not in them.
    EXPECT_EQ (bytesAt (state, 0, 26), juce::MemoryBlock ("Tetra4PluginBankVersion100", 26));
    EXPECT_EQ (bytesAt (state, 26, 128000), bank.slots);
    EXPECT_NE (std::memcmp (bank.slot (slotOfTheEdits), bank.editBuffer.getRawDataPointer(), 990), 0);

    EXPECT_EQ (bytesAt (state, bankBytes, 22), juce::MemoryBlock ("Tetra4PluginEditBuffer", 22));
    EXPECT_EQ (littleEndianAt (state, bankBytes + 22), 3u);
    EXPECT_EQ (littleEndianAt (state, bankBytes + 26), (juce::uint32) slotOfTheEdits);

    const auto savedEdit = bytesAt (state, bankBytes + 30, 1000);
    EXPECT_EQ (bytesAt (savedEdit, 0, 990), juce::MemoryBlock (bank.editBuffer.getRawDataPointer(), 990));
    EXPECT_EQ (bytesAt (savedEdit, 990, 10), juce::MemoryBlock (10, true));

    // Mode, multi mode, combo, the four layers' banks, then their programs.
    const juce::uint32 origin[] { 48, 1, 77, 0, 2, 3, 1, 6, 100, 127, 0 };
    for (int n = 0; n < 11; ++n)
        EXPECT_EQ (littleEndianAt (state, bankBytes + originAt + 4 * n), origin[n]) << "number " << n;

    // A combo-mode session keeps its mode.
    rig.link().mode = tetraComboMode;
    EXPECT_EQ (littleEndianAt (stateOf (*rig.processor), bankBytes + originAt), 49u);
}

TEST (ProcessorState, LiveControlsComeBackWithTheStateWithoutBeingSent)
{
    // Host parameters 800 to 1058 are no part of the sound, but a host that sets them, restores a
    // state and reads them at once must find them as they were when the state was saved.
    struct Case { int index; float saved; float movedTo; int stored; };
    const Case cases[] = {
        { 802, 0.5f, 1.0f, 64 },          // MOD WHEEL
        { 808, 0.25f, 0.0f, 32 },         // VOLUME
        { 1057, 0.75f, 0.1f, 12272 },     // PITCHBEND
        { 1058, 1.0f, 0.0f, 127 },        // CHANNELPRESS
    };

    Rig rig;
    for (const auto& c : cases)
        legacyHost::set (*rig.processor, c.index, c.saved);
    const auto state = stateOf (*rig.processor);

    for (const auto& c : cases)
        EXPECT_EQ (littleEndianAt (state, bankBytes + liveValuesAt + 4 * (c.index - 800)), (juce::uint32) c.stored) << c.index;

    for (const auto& c : cases)
        legacyHost::set (*rig.processor, c.index, c.movedTo);
    rig.takeSent();

    restoreState (*rig.processor, state);

    for (const auto& c : cases)
        EXPECT_NEAR (legacyHost::value (*rig.processor, c.index), c.saved, 0.5f / 127.0f) << c.index;   // as stored
    EXPECT_TRUE (rig.takeSent().empty());
    EXPECT_EQ (stateOf (*rig.processor), state);
}

TEST (ProcessorState, ReopenedStateBringsBackSlotAndEditedSoundWithoutSending)
{
    Rig saved;
    tweakSession (saved);
    const auto state = stateOf (*saved.processor);
    const Snapshot before (saved);

    OtherSession other;
    auto& rig = other.rig;
    // An edit buffer that is shorter than a slot grows to hold the restored one.
    rig.link().presetBank.editBuffer.removeRange (500, 500);

    restoreState (*rig.processor, state);

    const Snapshot after (rig);
    EXPECT_EQ (after.currentSlot, slotOfTheEdits);
    EXPECT_EQ (after.editBuffer, before.editBuffer);
    EXPECT_EQ (after.origin, "mode 48 multi 1 combo 77 banks 0 2 3 1 programs 6 100 127 0");
    // The slot keeps its own bytes: the edits are restored, not the slot recalled over them.
    EXPECT_EQ (after.slots, before.slots);

    // The window hears of the new sound, every host parameter reads it, the Tetra gets nothing.
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<Event> { { StateEventType::editBufferLoaded, 0, 0 } }));
    for (int index = 0; index < 800; ++index)
        ASSERT_EQ (legacyHost::value (*rig.processor, index), legacyHost::value (*saved.processor, index)) << index;
    EXPECT_TRUE (rig.takeSent().empty());

    EXPECT_EQ (stateOf (*rig.processor), state);
}

TEST (ProcessorState, AnOriginOutsideWhatAStateHoldsIsSavedWithinItSoTheStateLoadsWhole)
{
    Rig saved;
    tweakSession (saved);
    {
        const EditDataLock::ScopedLockType guard (saved.link().dataLock);
        saved.link().layerProgram.set (1, 200);
        saved.link().layerBank.set (2, -1);
    }
    saved.link().currentCombo = 130;
    const Snapshot before (saved);
    const auto state = stateOf (*saved.processor);

    OtherSession other;
    restoreState (*other.rig.processor, state);

    const Snapshot after (other.rig);
    EXPECT_EQ (after.currentSlot, slotOfTheEdits);
    EXPECT_EQ (after.editBuffer, before.editBuffer);
    EXPECT_EQ (after.origin, "mode 48 multi 1 combo 127 banks 0 2 0 1 programs 6 127 127 0");
}

TEST (ProcessorState, StatesOfEarlierVersionsLoadTheBankAlone)
{
    struct Case { const char* file; int size; bool hasTrailer; };
    const Case cases[] = {
        { "bank-without-trailer.dat", bankBytes, false },
        { "bank-with-trailer-version-2.dat", bankBytes + trailerBytesOfVersion1, true },
    };

    for (const auto& c : cases)
    {
        const auto chunk = stateFixture (c.file);
        ASSERT_EQ ((int) chunk.getSize(), c.size) << c.file;

        if (c.hasTrailer)
        {
            // A whole trailer of another version: only its version keeps it from loading.
            ASSERT_EQ (bytesAt (chunk, bankBytes, 22), juce::MemoryBlock ("Tetra4PluginEditBuffer", 22)) << c.file;
            ASSERT_EQ (littleEndianAt (chunk, bankBytes + 22), 2u) << c.file;
            ASSERT_LT (littleEndianAt (chunk, bankBytes + 26), 128u) << c.file;
        }

        OtherSession other;
        auto& rig = other.rig;
        const Snapshot before (rig);

        restoreState (*rig.processor, chunk);

        const Snapshot after (rig);
        EXPECT_EQ (after.slots, bytesAt (chunk, 26, 128000)) << c.file;
        EXPECT_NE (after.slots, before.slots) << c.file;
        EXPECT_EQ (after.currentSlot, before.currentSlot) << c.file;
        EXPECT_EQ (after.editBuffer, before.editBuffer) << c.file;
        EXPECT_EQ (after.origin, before.origin) << c.file;
        EXPECT_TRUE (rig.link().takeStateEvents().isEmpty()) << c.file;
        EXPECT_TRUE (rig.takeSent().empty()) << c.file;

        // Saved again, the bank part is the earlier chunk's, byte for byte.
        EXPECT_EQ (bytesAt (stateOf (*rig.processor), 0, bankBytes), bytesAt (chunk, 0, bankBytes)) << c.file;
    }
}

TEST (ProcessorState, AVersion1TrailerBringsBackSlotAndEditBufferAndLeavesTheirOriginAlone)
{
    const auto chunk = stateFixture ("bank-with-trailer-version-1.dat");
    ASSERT_EQ ((int) chunk.getSize(), bankBytes + trailerBytesOfVersion1);
    ASSERT_EQ (littleEndianAt (chunk, bankBytes + 22), 1u);
    ASSERT_EQ (littleEndianAt (chunk, bankBytes + 26), 23u);

    OtherSession other;
    auto& rig = other.rig;
    rig.link().currentCombo = 12;
    const Snapshot before (rig);

    restoreState (*rig.processor, chunk);

    const Snapshot after (rig);
    EXPECT_EQ (after.slots, bytesAt (chunk, 26, 128000));
    EXPECT_EQ (after.currentSlot, 23);
    EXPECT_EQ (juce::MemoryBlock (after.editBuffer.getRawDataPointer(), 1000), bytesAt (chunk, bankBytes + 30, 1000));
    EXPECT_EQ (after.origin, before.origin);
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<Event> { { StateEventType::editBufferLoaded, 0, 0 } }));
    EXPECT_TRUE (rig.takeSent().empty());

    // Saved again, it is a trailer of this version with the origin the instance has.
    const auto saved = stateOf (*rig.processor);
    ASSERT_EQ ((int) saved.getSize(), bankBytes + trailerBytes);
    EXPECT_EQ (bytesAt (saved, bankBytes + 26, 1004), bytesAt (chunk, bankBytes + 26, 1004));
    EXPECT_EQ (littleEndianAt (saved, bankBytes + originAt + 8), 12u);
}

TEST (ProcessorState, GarbageTrailersLeaveSlotAndEditBufferAlone)
{
    Rig saved;
    tweakSession (saved);
    const auto state = stateOf (*saved.processor);
    const auto bank = bytesAt (state, 0, bankBytes);
    const auto trailer = bytesAt (state, bankBytes, trailerBytes);

    const auto withTrailer = [&bank] (const juce::MemoryBlock& tail)
    {
        return linktest::concat ({ bank, tail });
    };
    const auto changed = [&trailer] (int offset, juce::uint32 value)
    {
        auto copy = trailer;
        putLittleEndianAt (copy, offset, value);
        return copy;
    };
    auto wrongMarker = trailer;
    wrongMarker[0] = 't';
    auto bankMarker = trailer;
    bankMarker.copyFrom ("Tetra4PluginBank", 0, 16);

    struct Case { const char* what; juce::MemoryBlock chunk; };
    const Case cases[] = {
        { "cut by one byte", bytesAt (state, 0, bankBytes + trailerBytes - 1) },
        { "cut to version 1's size", bytesAt (state, 0, bankBytes + trailerBytesOfVersion1) },
        { "cut after the slot", bytesAt (state, 0, bankBytes + 30) },
        { "cut inside the marker", bytesAt (state, 0, bankBytes + 10) },
        { "one byte too many", withTrailer (linktest::concat ({ trailer, linktest::bytesOf ({ 0 }) })) },
        { "trailer twice", withTrailer (linktest::concat ({ trailer, trailer })) },
        { "wrong marker", withTrailer (wrongMarker) },
        { "bank marker", withTrailer (bankMarker) },
        { "version 0", withTrailer (changed (22, 0)) },
        { "version 1 at this version's size", withTrailer (changed (22, 1)) },
        { "version 2", withTrailer (changed (22, 2)) },
        { "version in big-endian order", withTrailer (changed (22, 0x01000000)) },
        { "slot 128", withTrailer (changed (26, 128)) },
        { "slot -1", withTrailer (changed (26, 0xffffffff)) },
        { "slot 2^31", withTrailer (changed (26, 0x80000000)) },
        { "mode 50", withTrailer (changed (originAt, 50)) },
        { "mode 0", withTrailer (changed (originAt, 0)) },
        { "multi mode 2", withTrailer (changed (originAt + 4, 2)) },
        { "combo 128", withTrailer (changed (originAt + 8, 128)) },
        { "bank of layer 0 is 4", withTrailer (changed (originAt + 12, 4)) },
        { "bank of layer 3 is -1", withTrailer (changed (originAt + 24, 0xffffffff)) },
        { "program of layer 1 is 128", withTrailer (changed (originAt + 32, 128)) },
        { "program of layer 3 is 2^31", withTrailer (changed (originAt + 40, 0x80000000)) },
        { "random bytes of the trailer's size", withTrailer (linktest::pattern (trailerBytes, 5)) },
        { "a few random bytes", withTrailer (linktest::pattern (7, 6)) },
        { "many random bytes", withTrailer (linktest::pattern (70000, 7)) },
    };

    for (const auto& c : cases)
    {
        OtherSession other;
        auto& rig = other.rig;
        const Snapshot before (rig);

        restoreState (*rig.processor, c.chunk);

        // The bank loads as from any chunk; nothing else changes.
        const Snapshot after (rig);
        EXPECT_EQ (after.slots, bytesAt (state, 26, 128000)) << c.what;
        EXPECT_EQ (after.currentSlot, before.currentSlot) << c.what;
        EXPECT_EQ (after.editBuffer, before.editBuffer) << c.what;
        EXPECT_EQ (after.origin, before.origin) << c.what;
        EXPECT_TRUE (rig.link().takeStateEvents().isEmpty()) << c.what;
        EXPECT_TRUE (rig.takeSent().empty()) << c.what;
    }
}

TEST (ProcessorState, ARestoreWhileQueuedValuesAreGivenToTheHostHoldsWhenItReturns)
{
    // The message thread gives the host a program's values one by one; the host's listener is
    // slow at the first. A restore made meanwhile on a host thread holds once it returns: none of
    // the program's remaining values lands after it.
    Rig rig;
    auto& p = *rig.processor;
    const auto saved = stateOf (p);
    const auto savedEditBuffer = rig.link().presetBank.editBuffer;

    struct SlowListener final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            if (entered.exchange (true))
                return;

            std::unique_lock<std::mutex> lock (mutex);
            wake.wait (lock, [this] { return released; });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        void release()
        {
            {
                const std::lock_guard<std::mutex> guard (mutex);
                released = true;
            }
            wake.notify_all();
        }

        std::atomic<bool> entered { false };
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
    } listener;

    rig.link().selectProgram (1, 5, false, true);   // queues the program's values for the host
    p.addListener (&listener);

    std::thread messageThread ([&rig] { rig.drainQueues(); });
    while (! listener.entered)
        std::this_thread::yield();

    std::atomic<bool> restored { false };
    std::thread hostThread ([&] { restoreState (p, saved); restored = true; });

    // Long enough for a restore that does not wait for the drain to return; one that waits is
    // still waiting when the listener goes on.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    listener.release();
    messageThread.join();
    hostThread.join();
    p.removeListener (&listener);

    EXPECT_TRUE (restored);
    EXPECT_EQ (rig.link().presetBank.editBuffer, savedEditBuffer) << "a value queued before the restore landed after it";
}

// Until an editor opens, JUCE's VST3 wrapper on Linux runs a message thread of its own: a host
// restores a state and reads every value back on its own thread while that message thread may hold
// the sound data (comparing the state, loading a program). Each read is the restored value, at once.
TEST (ProcessorState, AHostThreadReadsTheRestoredValuesWhileTheMessageThreadHoldsTheSoundData)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();

    std::vector<int> indices;
    for (const int index : { 0, 5, 17, 195, 196, 399, 597, 784 })
        if (link.maxValues[index % kervex::model::numParameters] >= 1)
            indices.push_back (index);
    ASSERT_GE (indices.size(), 6u);

    for (const int index : indices)
        legacyHost::set (p, index, 1.0f);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    for (const int index : indices)
        legacyHost::set (p, index, 0.0f);

    AudioThread host;
    ASSERT_TRUE (host.run ([&] { p.setStateInformation (state.getData(), (int) state.getSize()); }));

    std::vector<float> read;
    {
        const EditDataLock::ScopedLockType held (link.dataLock);
        ASSERT_TRUE (host.run ([&]
        {
            for (const int index : indices)
                read.push_back (legacyHost::value (p, index));
        }, std::chrono::seconds (10))) << "a read waited for the sound data";
    }

    EXPECT_EQ (read, std::vector<float> (indices.size(), 1.0f));
}

/*
 * Checks that destroying a MidiCntrState closes its MIDI input before it touches its files, and
 * that tearing it down while the simulated Tetra keeps sending still closes every port and leaves
 * both files at their expected sizes. WatchedAppDataFolder wraps the test platform's folder and,
 * once watching is set, records how many MIDI inputs are open each time a file path is asked for;
 * the link under test is built on PlatformServices that use it.
 */
#include "LinkTestSupport.h"
#include "support/SimulatedTetra.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace linktest;

namespace
{
/** The application-data folder of a test, noting how many MIDI inputs were open each time a file
    path was taken while `watching` is set. */
class WatchedAppDataFolder final : public AppDataFolder
{
public:
    explicit WatchedAppDataFolder (TestPlatform& p) : platform (p) {}

    // Records only while watching, so paths taken during construction and initialise are not
    // counted.
    juce::File getFolder() const override
    {
        if (watching)
        {
            const std::lock_guard<std::mutex> guard (mutex);
            openInputsSeen.push_back (platform.midi.getNumOpenInputs());
        }
        return platform.folder.getFolder();
    }

    std::vector<int> seen() const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        return openInputsSeen;
    }

    std::atomic<bool> watching { false };

private:
    TestPlatform& platform;
    // getFolder is const yet appends, hence the mutable members; the mutex keeps seen from reading
    // the vector while it grows.
    mutable std::mutex mutex;
    mutable std::vector<int> openInputsSeen;
};

// A separate link saves Tetra as input and output port so the next link built on this platform
// opens them on initialise.
void saveTetraPorts (TestPlatform& platform)
{
    MidiCntrState previous (platform.services());
    previous.portNames = { "Tetra", "Tetra", "NONE" };
    ASSERT_TRUE (previous.savePortSettings());
}
} // namespace

TEST (MidiCntrStateTeardown, StopsTheInputBeforeWritingAnything)
{
    TestPlatform platform;
    SimulatedTetra tetra (platform.midi, platform.clock);
    saveTetraPorts (platform);

    WatchedAppDataFolder folder (platform);
    auto services = platform.services();
    PlatformServices watched { folder, services.midiDevices, services.clock, services.display };

    auto link = std::make_unique<MidiCntrState> (watched);
    link->initialise();
    ASSERT_TRUE (platform.midi.isInputOpen ("Tetra"));

    // Watching starts only now, so only lookups made during destruction are recorded.
    folder.watching = true;
    link.reset();

    const auto seen = folder.seen();
    ASSERT_FALSE (seen.empty()) << "the tear-down writes its files";
    for (auto openInputs : seen)
        EXPECT_EQ (openInputs, 0) << "a file was written while the input could still deliver";
    EXPECT_EQ (platform.midi.getNumOpenOutputs(), 0);
    EXPECT_EQ (getTetraDataFile (platform.folder).getSize(), 336019);
}

TEST (MidiCntrStateTeardown, DestroyedWhileTheTetraIsSending)
{
    TestPlatform platform;
    SimulatedTetra tetra (platform.midi, platform.clock);
    saveTetraPorts (platform);

    for (int round = 0; round < 5; ++round)
    {
        // Each round builds a fresh link that opens both Tetra ports.
        auto link = makeLink (platform);
        ASSERT_TRUE (link->ports->inputOpen);
        ASSERT_TRUE (link->ports->outputOpen);

        // The Tetra plays and edits on its own, and answers the dump requests the link sends.
        std::atomic<bool> stop { false };
        std::thread tetraPlayer ([&]
        {
            for (int i = 0; ! stop; ++i)
            {
                tetra.sendNoteOn (60 + i % 12, 100);
                tetra.sendNrpn (i % 100, i % 128);
                tetra.sendNoteOff (60 + i % 12);
            }
        });

        // Ten requests for bank 0 slot 0, so replies from the simulated Tetra can still be
        // arriving when the link is destroyed.
        const juce::uint8 programRequest[] = { 0xF0, 0x01, 0x26, 0x05, 0x00, 0x00, 0xF7 };
        for (int i = 0; i < 10; ++i)
            link->ports->sendSysex (programRequest, (int) sizeof (programRequest));

        // The link is destroyed before the player stops, so input traffic is still flowing during
        // teardown.
        link.reset();
        stop = true;
        tetraPlayer.join();

        EXPECT_EQ (platform.midi.getNumOpenInputs(), 0) << "round " << round;
        EXPECT_EQ (platform.midi.getNumOpenOutputs(), 0) << "round " << round;
        EXPECT_EQ (getTetraDataFile (platform.folder).getSize(), 336019) << "round " << round;
        EXPECT_EQ (getSettingsFile (platform.folder).getSize(), 400) << "round " << round;
    }

    // After every round the simulated Tetra must still reach idle.
    EXPECT_TRUE (tetra.waitUntilIdle());
}

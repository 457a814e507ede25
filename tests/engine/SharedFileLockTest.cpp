// Two processes that close at once both keep their records in the shared files: the default
// library and the Tetra Data file are re-read, merged and written under a lock between processes.
// The test program starts a second copy of itself, which runs the other side.

#include "engine/KervexAudioProcessor.h"
#include "engine/SettingsFiles.h"
#include "engine/SharedFileLock.h"
#include "librarian/FileManTestSupport.h"
#include "librarian/LibClass.h"
#include "librarian/QorFile.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
/** Where the second process finds the shared folder. */
constexpr const char* sharedFolderVariable = "KERVEX_SHARED_FILES_FOLDER";
constexpr const char* otherSideTest = "SharedFileLock.DISABLED_OtherProcessSide";
constexpr int rounds = 40;
/** Bounds the waits for the other process; only a failure reaches them. */
constexpr auto failureBound = std::chrono::seconds (120);

class SharedFolder final : public AppDataFolder
{
public:
    explicit SharedFolder (juce::File f) : folder (std::move (f)) {}
    juce::File getFolder() const override { return folder; }

private:
    juce::File folder;
};

/** The library record and the program-bank slot that `side` (0 or 1) adds in `round`. */
juce::MemoryBlock recordOf (int side, int round)
{
    juce::MemoryBlock record ((size_t) kervex::model::programRecordSize, true);
    auto* bytes = static_cast<juce::uint8*> (record.getData());

    for (int i = 0; i < kervex::model::programRecordSize; ++i)
        bytes[i] = (juce::uint8) ((i * 7 + side * 31 + round * 13) % 128);

    bytes[kervex::model::categoryOffset] = (juce::uint8) (round % 20);
    const auto name = juce::String ("Side ") + juce::String (side) + " R" + juce::String (round) + "       ";
    for (int i = 0; i < kervex::model::nameLength; ++i)
        bytes[kervex::model::nameOffset + i] = (juce::uint8) name[i];

    return record;
}

int bankSlotOf (int side, int round) { return 2 * round + side; }

bool waitForFile (const juce::File& file, const juce::ChildProcess* other)
{
    const auto giveUp = std::chrono::steady_clock::now() + failureBound;

    while (! file.exists())
    {
        if (std::chrono::steady_clock::now() > giveUp || (other != nullptr && ! other->isRunning()))
            return false;
        std::this_thread::yield();
    }

    return true;
}

/** One side's rounds: open an instance and its library page on the shared folder, add a record
    to each file, meet the other side, close both at the same moment. */
void playRounds (const juce::File& folder, int side, const juce::ChildProcess* other)
{
    SharedFolder shared (folder);
    TestPlatform platform;
    filetest::ScriptedChooser chooser;

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE (round);
        auto processor = std::make_unique<KervexAudioProcessor> (PlatformServices { shared, platform.midi, platform.clock, platform.display });
        auto page = std::make_unique<LibClass> (*processor);

        const auto record = recordOf (side, round);
        page->list->records.append (record.getData(), record.getSize());
        {
            auto& link = processor->midiState;
            const int at = bankSlotOf (side, round);
            const juce::ScopedLock guard (link.dataLock);
            auto& bank = link.programBanks[at / kervex::model::slotsPerBank]->data;
            for (int i = 0; i < kervex::model::programRecordSize; ++i)
                bank.set ((at % kervex::model::slotsPerBank) * kervex::model::programRecordSize + i,
                          static_cast<const juce::uint8*> (record.getData())[i]);
        }

        ASSERT_TRUE (folder.getChildFile ("ready-" + juce::String (side) + "-" + juce::String (round)).create());
        ASSERT_TRUE (waitForFile (folder.getChildFile ("ready-" + juce::String (1 - side) + "-" + juce::String (round)), other));

        page.reset();
        processor.reset();
    }
}
} // namespace

TEST (SharedFileLock, TwoProcessesClosingAtOnceKeepEveryRecordOfBothInBothFiles)
{
    TemporaryAppDataFolder temporary;
    const auto folder = temporary.getFolder();

    // The second copy inherits the folder's name through its environment.
    ASSERT_EQ (::setenv (sharedFolderVariable, folder.getFullPathName().toRawUTF8(), 1), 0);
    juce::ChildProcess other;
    const bool started = other.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                          juce::String ("--gtest_filter=") + otherSideTest,
                                                          "--gtest_also_run_disabled_tests" },
                                      juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ::unsetenv (sharedFolderVariable);
    ASSERT_TRUE (started);

    playRounds (folder, 0, &other);

    ASSERT_TRUE (other.waitForProcessToFinish ((int) std::chrono::milliseconds (failureBound).count()));
    EXPECT_EQ (other.getExitCode(), 0u) << other.readAllProcessOutput();

    // Every record of both sides, in the library and in the program banks.
    SharedFolder shared (folder);
    TestPlatform platform;
    const auto library = libraryRecordsOf (readWholeFile (getDefaultLibraryFile (shared)));
    KervexAudioProcessor reader (PlatformServices { shared, platform.midi, platform.clock, platform.display });
    auto& link = reader.midiState;
    const juce::ScopedLock guard (link.dataLock);

    for (int side = 0; side < 2; ++side)
    {
        for (int round = 0; round < rounds; ++round)
        {
            const auto record = recordOf (side, round);
            int copies = 0;
            for (size_t at = 0; at + record.getSize() <= library.getSize(); at += record.getSize())
                if (std::memcmp (static_cast<const char*> (library.getData()) + at, record.getData(), record.getSize()) == 0)
                    ++copies;
            EXPECT_EQ (copies, 1) << "library record of side " << side << " in round " << round;

            const int slot = bankSlotOf (side, round);
            const auto& bank = link.programBanks[slot / kervex::model::slotsPerBank]->data;
            EXPECT_EQ (std::memcmp (bank.getRawDataPointer() + (slot % kervex::model::slotsPerBank) * kervex::model::programRecordSize,
                                    record.getData(), record.getSize()), 0)
                << "program slot of side " << side << " in round " << round;
        }
    }
}

// The second process's side of the test above; skipped when run on its own.
TEST (SharedFileLock, DISABLED_OtherProcessSide)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable (sharedFolderVariable, {});

    if (folder.isEmpty())
        GTEST_SKIP() << "run by the two-process test";

    playRounds (juce::File (folder), 1, nullptr);
}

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
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
/** Where the second process finds the shared folder. */
constexpr const char* sharedFolderVariable = "KERVEX_SHARED_FILES_FOLDER";
constexpr const char* otherSideTest = "SharedFileLock.DISABLED_OtherProcessSide";
/** The file whose lock the second process holds until told to let it go. */
constexpr const char* heldFileVariable = "KERVEX_HELD_LOCK_FILE";
constexpr const char* holderTest = "SharedFileLock.DISABLED_OtherProcessHoldsTheLock";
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

/** The record into program slot `at` of the four banks (bank `at` / 128). */
void storeInBanks (KervexAudioProcessor& processor, int at, const juce::MemoryBlock& record)
{
    auto& link = processor.midiState;
    const EditDataLock::ScopedLockType guard (link.dataLock);
    auto& bank = link.programBanks[at / kervex::model::slotsPerBank]->data;

    for (int i = 0; i < kervex::model::programRecordSize; ++i)
        bank.set ((at % kervex::model::slotsPerBank) * kervex::model::programRecordSize + i,
                  static_cast<const juce::uint8*> (record.getData())[i]);
}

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
        storeInBanks (*processor, bankSlotOf (side, round), record);

        ASSERT_TRUE (folder.getChildFile ("ready-" + juce::String (side) + "-" + juce::String (round)).create());
        ASSERT_TRUE (waitForFile (folder.getChildFile ("ready-" + juce::String (1 - side) + "-" + juce::String (round)), other));

        page.reset();
        processor.reset();
    }
}
/** A second copy of this program running `test`, with `variable` set to `value` in its
    environment. */
bool startOtherProcess (juce::ChildProcess& other, const char* test, const char* variable, const juce::String& value)
{
    // A run split into shards would give the copy a share without its one test: the copy runs
    // whole, and this process's share is set back after the start.
    std::vector<std::pair<const char*, juce::String>> shardSettings;

    for (const char* shardVariable : { "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE" })
    {
        if (const char* setting = std::getenv (shardVariable))
        {
            shardSettings.emplace_back (shardVariable, juce::String (setting));
            ::unsetenv (shardVariable);
        }
    }

    const auto restoreShards = [&shardSettings]
    {
        for (const auto& [shardVariable, setting] : shardSettings)
            ::setenv (shardVariable, setting.toRawUTF8(), 1);
    };

    if (::setenv (variable, value.toRawUTF8(), 1) != 0)
    {
        restoreShards();
        return false;
    }

    const bool started = other.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                          juce::String ("--gtest_filter=") + test,
                                                          "--gtest_also_run_disabled_tests" },
                                      juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ::unsetenv (variable);
    restoreShards();
    return started;
}

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

TEST (SharedFileLock, TwoProcessesClosingAtOnceKeepEveryRecordOfBothInBothFiles)
{
    TemporaryAppDataFolder temporary;
    const auto folder = temporary.getFolder();

    // The second copy inherits the folder's name through its environment.
    juce::ChildProcess other;
    ASSERT_TRUE (startOtherProcess (other, otherSideTest, sharedFolderVariable, folder.getFullPathName()));

    playRounds (folder, 0, &other);

    ASSERT_TRUE (other.waitForProcessToFinish ((int) std::chrono::milliseconds (failureBound).count()));
    EXPECT_EQ (other.getExitCode(), 0u) << other.readAllProcessOutput();

    // Every record of both sides, in the library and in the program banks.
    SharedFolder shared (folder);
    TestPlatform platform;
    const auto library = libraryRecordsOf (readWholeFile (getDefaultLibraryFile (shared)));
    KervexAudioProcessor reader (PlatformServices { shared, platform.midi, platform.clock, platform.display });
    auto& link = reader.midiState;
    const EditDataLock::ScopedLockType guard (link.dataLock);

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

TEST (SharedFileLock, WhileAnotherProcessHoldsTheLockTheFilesAreLeftAsTheyAre)
{
    TemporaryAppDataFolder temporary;
    SharedFolder shared (temporary.getFolder());
    TestPlatform platform;
    filetest::ScriptedChooser chooser;
    const auto services = PlatformServices { shared, platform.midi, platform.clock, platform.display };

    // Both files as a first instance left them.
    {
        KervexAudioProcessor first (services);
        LibClass page (first);
        const auto record = recordOf (0, 0);
        page.list->records.append (record.getData(), record.getSize());
        storeInBanks (first, 0, record);
    }

    // What JUCE's log is told: a save refused while an instance closes has nowhere else to say it.
    struct CapturedLog final : juce::Logger
    {
        CapturedLog() { juce::Logger::setCurrentLogger (this); }
        ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override
        {
            const std::lock_guard<std::mutex> guard (mutex);
            lines.add (message);
        }
        int linesNaming (const juce::File& f)
        {
            const std::lock_guard<std::mutex> guard (mutex);
            int count = 0;
            for (const auto& line : lines)
                count += line.contains ("\"" + f.getFileName() + "\" was left as it was") ? 1 : 0;
            return count;
        }

        std::mutex mutex;
        juce::StringArray lines;
    } log;

    int round = 0;

    for (const auto& file : { getDefaultLibraryFile (shared), getTetraDataFile (shared) })
    {
        // Closing writes the file whose lock is free: each round adds records of its own.
        ++round;
        SCOPED_TRACE (file.getFileName());
        const auto before = contentsOf (file);
        ASSERT_FALSE (before.isEmpty());

        juce::ChildProcess holder;
        ASSERT_TRUE (startOtherProcess (holder, holderTest, heldFileVariable, file.getFullPathName()));
        ASSERT_TRUE (waitForFile (file.getSiblingFile (file.getFileName() + ".held"), &holder));

        {
            KervexAudioProcessor second (services);
            LibClass page (second);
            const auto record = recordOf (1, round);
            page.list->records.append (record.getData(), record.getSize());
            storeInBanks (second, round, record);

            // Refused as a failed save is; closing tries again and leaves the file too.
            if (file == getDefaultLibraryFile (shared))
                EXPECT_FALSE (page.storeDefaultLibrary());
            else
                EXPECT_FALSE (second.midiState.saveTetraDataFile());
        }

        EXPECT_EQ (contentsOf (file), before) << "byte for byte as it was";
        EXPECT_GE (log.linesNaming (file), 2) << "the refused save and the close's each say so";
        ASSERT_TRUE (file.getSiblingFile (file.getFileName() + ".release").create());
        ASSERT_TRUE (holder.waitForProcessToFinish ((int) std::chrono::milliseconds (failureBound).count()));
        EXPECT_EQ (holder.getExitCode(), 0u) << holder.readAllProcessOutput();
    }
}

// The second process of the test above: holds the lock of a file until told to let it go.
TEST (SharedFileLock, DISABLED_OtherProcessHoldsTheLock)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (heldFileVariable, {});

    if (path.isEmpty())
        GTEST_SKIP() << "run by the test of a held lock";

    const juce::File file (path);
    const SharedFileLock held (file);
    ASSERT_TRUE (held.isHeld());
    ASSERT_TRUE (file.getSiblingFile (file.getFileName() + ".held").create());
    EXPECT_TRUE (waitForFile (file.getSiblingFile (file.getFileName() + ".release"), nullptr));
}

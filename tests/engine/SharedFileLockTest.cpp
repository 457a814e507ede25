// Two processes that close at once both keep their records in the shared files: the default
// library and the Tetra Data file are re-read, merged and written under a lock between processes,
// and the settings file is written under one. The test program starts a second copy of itself,
// which runs the other side. A lock that cannot be taken is not held, and the locks leave nothing
// beside the files they guard.

#include "engine/KervexAudioProcessor.h"
#include "engine/SettingsFiles.h"
#include "engine/SharedFileLock.h"
#include "librarian/FileManTestSupport.h"
#include "librarian/LibClass.h"
#include "librarian/QorFile.h"
#include "support/CapturedLog.h"
#include "support/TestFolders.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
/** Where the second process finds the shared folder. */
constexpr const char* sharedFolderVariable = "KERVEX_SHARED_FILES_FOLDER";
constexpr const char* otherSideTest = "SharedFileLock.DISABLED_OtherProcessSide";
/** The file whose lock the second process holds until told to let it go (among the locks of the
    shared folder). */
constexpr const char* heldFileVariable = "KERVEX_HELD_LOCK_FILE";
constexpr const char* holderTest = "SharedFileLock.DISABLED_OtherProcessHoldsTheLock";
/** The longest the second process waits for that lock, in ms (SharedFileLock's default if unset). */
constexpr const char* holderWaitVariable = "KERVEX_HELD_LOCK_WAIT_MS";
/** The wait of a lock that must be refused: a refusal comes after the wait, whatever its length. */
constexpr int refusedLockWaitMs = 50;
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

using EnvironmentSettings = std::vector<std::pair<const char*, juce::String>>;

/** A second copy of this program running `test`, with each variable of `environment` set to its
    value in its environment. */
bool startOtherProcess (juce::ChildProcess& other, const char* test, const EnvironmentSettings& environment)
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

    const auto unsetEnvironment = [&environment]
    {
        for (const auto& [variable, value] : environment)
            ::unsetenv (variable);
    };

    for (const auto& [variable, value] : environment)
    {
        if (::setenv (variable, value.toRawUTF8(), 1) != 0)
        {
            unsetEnvironment();
            restoreShards();
            return false;
        }
    }

    const bool started = other.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                          juce::String ("--gtest_filter=") + test,
                                                          "--gtest_also_run_disabled_tests" },
                                      juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    unsetEnvironment();
    restoreShards();
    return started;
}

juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** How many of the log's lines say `f` was left as it was, and why, when `reason` is given. JUCE's
    log is where a save refused while an instance closes says so: it has nowhere else. */
int linesNaming (const juce::StringArray& lines, const juce::File& f, const juce::String& reason = {})
{
    int count = 0;
    for (const auto& line : lines)
        count += line.contains ("\"" + f.getFileName() + "\" was left as it was: " + reason) ? 1 : 0;
    return count;
}

/** The reasons the log gives. */
juce::String busyReason() { return "another process kept it busy for " + juce::String (SharedFileLock::defaultWaitMs) + " ms"; }
constexpr const char* noLockFileReason = "no lock file could be made at";

/** The three shared files of a settings folder. */
std::vector<juce::File> sharedFilesOf (const AppDataFolder& shared)
{
    return { getDefaultLibraryFile (shared), getTetraDataFile (shared), getSettingsFile (shared) };
}

/** Changes what `file` (one of the shared files) holds in the instance and its page, in a way of
    `round`'s own, and saves it; returns what the save answers. */
bool changeAndSave (const juce::File& file, const AppDataFolder& shared, KervexAudioProcessor& instance, LibClass& page, int round)
{
    const auto record = recordOf (1, round);

    if (file == getDefaultLibraryFile (shared))
    {
        page.list->records.append (record.getData(), record.getSize());
        return page.storeDefaultLibrary();
    }

    if (file == getTetraDataFile (shared))
    {
        storeInBanks (instance, round, record);
        return instance.midiState.saveTetraDataFile();
    }

    instance.midiState.settingsBlock.writeInt32 (PluginSettingsBlock::windowWidthPosition, 1000 + round);
    return instance.midiState.loadOrSaveSettings (true);
}

/** Every shared file as a first instance left them, each holding something of its own. */
void makeSharedFiles (const PlatformServices& services)
{
    KervexAudioProcessor first (services);
    LibClass page (first);
    const auto record = recordOf (0, 0);
    page.list->records.append (record.getData(), record.getSize());
    storeInBanks (first, 0, record);
    first.midiState.settingsBlock.writeInt32 (PluginSettingsBlock::windowWidthPosition, 900);
}
/** Another process of this test program, holding the lock of `file` (in the lock folder of
    `shared`, waiting at most `waitMs` for it) until it is let go. */
::testing::AssertionResult holdInOtherProcess (juce::ChildProcess& holder, const juce::File& file, const AppDataFolder& shared,
                                               int waitMs = SharedFileLock::defaultWaitMs)
{
    if (! startOtherProcess (holder, holderTest, { { heldFileVariable, file.getFullPathName() },
                                                   { sharedFolderVariable, shared.getFolder().getFullPathName() },
                                                   { holderWaitVariable, juce::String (waitMs) } }))
        return ::testing::AssertionFailure() << "the other process did not start";

    if (! waitForFile (file.getSiblingFile (file.getFileName() + ".held"), &holder))
        return ::testing::AssertionFailure() << "the other process never held the lock";

    return ::testing::AssertionSuccess();
}

/** Lets the process of `holdInOtherProcess` go and waits for it to end well. */
::testing::AssertionResult letOtherProcessGo (juce::ChildProcess& holder, const juce::File& file)
{
    if (! file.getSiblingFile (file.getFileName() + ".release").create())
        return ::testing::AssertionFailure() << "no release file";

    if (! holder.waitForProcessToFinish ((int) std::chrono::milliseconds (failureBound).count()))
        return ::testing::AssertionFailure() << "the other process did not end";

    if (holder.getExitCode() != 0u)
        return ::testing::AssertionFailure() << holder.readAllProcessOutput();

    return ::testing::AssertionSuccess();
}

/** Succeeds when another process of this test program is refused the lock of `file` (in the lock
    folder of `shared`) after a short wait. */
::testing::AssertionResult refusedInOtherProcess (const juce::File& file, const AppDataFolder& shared)
{
    juce::ChildProcess other;

    if (holdInOtherProcess (other, file, shared, refusedLockWaitMs))
    {
        letOtherProcessGo (other, file);
        return ::testing::AssertionFailure() << "the other process took the lock";
    }

    if (! other.waitForProcessToFinish ((int) std::chrono::milliseconds (failureBound).count()))
        return ::testing::AssertionFailure() << "the other process did not end";

    const auto refused = file.getSiblingFile (file.getFileName() + ".refused");

    if (other.getExitCode() != 0u || ! refused.existsAsFile())
        return ::testing::AssertionFailure() << "the other process was not refused the lock: " << other.readAllProcessOutput();

    refused.deleteFile();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST (SharedFileLock, TwoProcessesClosingAtOnceKeepEveryRecordOfBothInBothFiles)
{
    TemporaryAppDataFolder temporary;
    const auto folder = temporary.getFolder();

    // The second copy inherits the folder's name through its environment.
    juce::ChildProcess other;
    ASSERT_TRUE (startOtherProcess (other, otherSideTest, { { sharedFolderVariable, folder.getFullPathName() } }));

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
    makeSharedFiles (services);
    CapturedLog log;
    int round = 0;

    for (const auto& file : sharedFilesOf (shared))
    {
        // Closing writes the files whose locks are free: each round changes things of its own.
        ++round;
        SCOPED_TRACE (file.getFileName());
        const auto before = contentsOf (file);
        ASSERT_FALSE (before.isEmpty());

        juce::ChildProcess holder;
        ASSERT_TRUE (holdInOtherProcess (holder, file, shared));

        {
            KervexAudioProcessor second (services);
            LibClass page (second);

            // Refused as a failed save is; closing tries again and leaves the file too.
            EXPECT_FALSE (changeAndSave (file, shared, second, page, round));
        }

        EXPECT_EQ (contentsOf (file), before) << "byte for byte as it was";
        EXPECT_GE (linesNaming (log.take(), file, busyReason()), 2) << "the refused save and the close's each say so";
        ASSERT_TRUE (letOtherProcessGo (holder, file));
    }
}

TEST (SharedFileLock, TheFirstSettingsFileIsMadeUnderTheLock)
{
    TemporaryAppDataFolder temporary;
    SharedFolder shared (temporary.getFolder());
    TestPlatform platform;
    const auto services = PlatformServices { shared, platform.midi, platform.clock, platform.display };
    const auto file = getSettingsFile (shared);
    CapturedLog log;

    juce::ChildProcess holder;
    ASSERT_TRUE (holdInOtherProcess (holder, file, shared));

    {
        // The start reads the settings, finds none and makes the file: not while another process
        // holds its lock. The instance works on the defaults.
        KervexAudioProcessor instance (services);
        EXPECT_FALSE (file.exists()) << "not made at the start";
        EXPECT_TRUE (instance.midiState.settingsBlock.isUsable());
        EXPECT_FALSE (instance.midiState.loadOrSaveSettings (false)) << "a read that would make it says it did not";
        EXPECT_FALSE (file.exists()) << "not made by a read";
    }

    EXPECT_FALSE (file.exists()) << "not made by the close's save either";
    EXPECT_GE (linesNaming (log.take(), file, busyReason()), 3) << "the start, the read and the close each say so";

    ASSERT_TRUE (letOtherProcessGo (holder, file));

    // Once the lock is free, the next start makes it.
    KervexAudioProcessor instance (services);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_GE (file.getSize(), PluginSettingsBlock::minimumSize);
}

TEST (SharedFileLock, WhereNoLockFileCanBeMadeTheLockIsNotHeldAndTheFilesAreLeftAsTheyAre)
{
    TemporaryAppDataFolder temporary;
    SharedFolder shared (temporary.getFolder());
    TestPlatform platform;
    filetest::ScriptedChooser chooser;
    const auto services = PlatformServices { shared, platform.midi, platform.clock, platform.display };
    makeSharedFiles (services);
    CapturedLog log;

    // Each puts something in the way of the lock file of `guarded` and returns it. A file or a
    // folder in the way stops every process, the superuser's too (a read-only folder would not).
    struct Case
    {
        const char* what;
        std::function<juce::File (const juce::File& guarded)> block;
    };
    const Case cases[] {
        { "the lock folder's name is taken by a file",
          [&shared] (const juce::File&)
          {
              const auto inTheWay = getLockFolder (shared);
              EXPECT_TRUE (inTheWay.deleteRecursively());
              EXPECT_TRUE (inTheWay.create());
              return inTheWay;
          } },
        { "the lock file's name is taken by a folder",
          [&shared] (const juce::File& guarded)
          {
              const auto inTheWay = SharedFileLock::lockFileOf (guarded, shared);
              EXPECT_TRUE (inTheWay.deleteFile());
              EXPECT_TRUE (inTheWay.createDirectory());
              return inTheWay;
          } },
    };

    int round = 0;

    for (const auto& c : cases)
    {
        for (const auto& file : sharedFilesOf (shared))
        {
            ++round;
            SCOPED_TRACE (c.what);
            SCOPED_TRACE (file.getFileName());
            const auto before = contentsOf (file);
            ASSERT_FALSE (before.isEmpty());
            const auto inTheWay = c.block (file);
            log.take();

            EXPECT_FALSE (SharedFileLock (file, shared).isHeld());

            {
                KervexAudioProcessor second (services);
                LibClass page (second);

                // Refused as a failed save is; closing tries again and leaves the file too.
                EXPECT_FALSE (changeAndSave (file, shared, second, page, round));
            }

            EXPECT_EQ (contentsOf (file), before) << "byte for byte as it was";
            const auto lines = log.take();
            EXPECT_GE (linesNaming (lines, file, noLockFileReason), 3) << "the lock, the refused save and the close's each say why";
            EXPECT_EQ (linesNaming (lines, file, busyReason()), 0) << "no process kept it busy";
            ASSERT_TRUE (inTheWay.deleteRecursively());
        }
    }

    // With the way clear, the save is made.
    KervexAudioProcessor third (services);
    LibClass page (third);

    for (const auto& file : sharedFilesOf (shared))
        EXPECT_TRUE (changeAndSave (file, shared, third, page, ++round)) << file.getFileName();
}

TEST (SharedFileLock, ASaveAndACloseLeaveNoFileBesideTheSharedFiles)
{
    TemporaryAppDataFolder temporary;
    SharedFolder shared (temporary.getFolder());
    TestPlatform platform;
    filetest::ScriptedChooser chooser;
    const auto services = PlatformServices { shared, platform.midi, platform.clock, platform.display };

    {
        KervexAudioProcessor instance (services);
        LibClass page (instance);
        int round = 0;

        for (const auto& file : sharedFilesOf (shared))
            EXPECT_TRUE (changeAndSave (file, shared, instance, page, ++round)) << file.getFileName();

        // A second save of each replaces the file the first one made; closing saves what it must.
        for (const auto& file : sharedFilesOf (shared))
            EXPECT_TRUE (changeAndSave (file, shared, instance, page, ++round)) << file.getFileName();
    }

    // The instance's own files, and the program's hidden folder of locks.
    auto expected = juce::StringArray { ".locks", "T4_plugsts.dat", "data.tt4", "default_Lib.t4l", "t4plports.dat" };
    expected.sort (false);
    EXPECT_EQ (fileNamesIn (getSettingsFolder (shared)).joinIntoString (", ").toStdString(), expected.joinIntoString (", ").toStdString());

    const auto locks = getLockFolder (shared);
    EXPECT_TRUE (locks.isDirectory());
    EXPECT_TRUE (locks.isHidden());

    for (const auto& file : sharedFilesOf (shared))
        EXPECT_TRUE (SharedFileLock::lockFileOf (file, shared).isAChildOf (locks)) << file.getFileName();
}

TEST (SharedFileLock, ASecondLockOfAFileInTheSameProcessIsRefusedAndItsEndLeavesTheFirstHeld)
{
    TemporaryAppDataFolder temporary;
    SharedFolder shared (temporary.getFolder());
    const auto file = getSettingsFile (shared);
    CapturedLog log;

    auto first = std::make_unique<SharedFileLock> (file, shared, refusedLockWaitMs);
    ASSERT_TRUE (first->isHeld());

    {
        // Two instances in one host process that write the same file keep each other out as two
        // processes do.
        const SharedFileLock second (file, shared, refusedLockWaitMs);
        EXPECT_FALSE (second.isHeld());
        EXPECT_EQ (linesNaming (log.take(), file), 1);
    }

    EXPECT_TRUE (refusedInOtherProcess (file, shared)) << "the second's end leaves the first's lock held";

    first.reset();
    EXPECT_TRUE (SharedFileLock (file, shared, refusedLockWaitMs).isHeld()) << "taken again once the first ends";
}

TEST (SharedFileLock, AFolderReachedThroughALinkAndThroughItsOwnPathHasOneLock)
{
    // One settings folder named through a link (a home folder that is one, or a configuration
    // folder set for one host only) and through its own path.
    TemporaryAppDataFolder temporary;
    const auto realFolder = temporary.getFolder().getChildFile ("real");
    const auto linkedFolder = temporary.getFolder().getChildFile ("linked");
    ASSERT_TRUE (realFolder.createDirectory());
    ASSERT_TRUE (realFolder.createSymbolicLink (linkedFolder, false));
    const SharedFolder throughRealPath (realFolder);
    const SharedFolder throughLink (linkedFolder);
    const auto file = getSettingsFile (throughRealPath);
    const auto fileThroughLink = getSettingsFile (throughLink);
    const auto lockOf = [&throughRealPath] (const juce::File& f)
    {
        return SharedFileLock::lockFileOf (f, throughRealPath).getFullPathName().toStdString();
    };

    // Folders not made yet, the settings folder among them, give the same lock as once they are.
    ASSERT_FALSE (getSettingsFolder (throughRealPath).exists());
    const auto beforeMade = lockOf (file);
    EXPECT_EQ (lockOf (fileThroughLink), beforeMade);
    const auto deeper = juce::String ("not-made/yet/") + file.getFileName();
    EXPECT_EQ (lockOf (linkedFolder.getChildFile (deeper)), lockOf (realFolder.getChildFile (deeper)));

    ASSERT_TRUE (getSettingsFolder (throughRealPath).createDirectory());
    EXPECT_EQ (lockOf (file), beforeMade);
    EXPECT_EQ (lockOf (fileThroughLink), beforeMade);

    CapturedLog log;
    const SharedFileLock held (file, throughRealPath, refusedLockWaitMs);
    ASSERT_TRUE (held.isHeld());
    EXPECT_FALSE (SharedFileLock (fileThroughLink, throughLink, refusedLockWaitMs).isHeld());
    EXPECT_EQ (linesNaming (log.take(), file), 1);
}

// The second process of the tests above: holds the lock of a file until told to let it go.
TEST (SharedFileLock, DISABLED_OtherProcessHoldsTheLock)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (heldFileVariable, {});
    const auto folder = juce::SystemStats::getEnvironmentVariable (sharedFolderVariable, {});

    if (path.isEmpty() || folder.isEmpty())
        GTEST_SKIP() << "run by the test of a held lock";

    const juce::File file (path);
    const SharedFolder shared { juce::File (folder) };
    const auto waitMs = juce::SystemStats::getEnvironmentVariable (holderWaitVariable, juce::String (SharedFileLock::defaultWaitMs));
    const SharedFileLock held (file, shared, waitMs.getIntValue());

    // A refusal is what some tests expect: it is said, and ends this side.
    ASSERT_TRUE (file.getSiblingFile (file.getFileName() + (held.isHeld() ? ".held" : ".refused")).create());

    if (! held.isHeld())
        return;

    EXPECT_TRUE (waitForFile (file.getSiblingFile (file.getFileName() + ".release"), nullptr));
}

/*
 * Checks the settings-file helpers: where each file lies in the settings folder, that a save
 * replaces the file whole and leaves nothing beside it, that a folder at the file's path is
 * neither read nor written, that a failed write keeps the old bytes, and that a read racing saves
 * gets one whole version.
 */
#include "LinkTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace linktest;

TEST (SettingsFiles, PathsLieInTheSettingsFolder)
{
    TemporaryAppDataFolder appData;
    const auto folder = appData.getFolder().getChildFile ("Tralvendir");
    // Each file path is a child of the "Tralvendir" folder under the app data folder.
    EXPECT_EQ (getSettingsFolder (appData), folder);
    EXPECT_EQ (getSettingsFile (appData), folder.getChildFile ("T4_plugsts.dat"));
    EXPECT_EQ (getPortSettingsFile (appData), folder.getChildFile ("t4plports.dat"));
    EXPECT_EQ (getTetraDataFile (appData), folder.getChildFile ("data.tt4"));
}

TEST (SettingsFiles, SavingReplacesTheFileAndLeavesNothingElse)
{
    TemporaryAppDataFolder appData;
    const auto file = getTetraDataFile (appData);

    ASSERT_TRUE (saveDataToFile (pattern (20000, 1), file)) << "creates the folder too";
    EXPECT_EQ (fileBytes (file), pattern (20000, 1));

    ASSERT_TRUE (saveDataToFile (pattern (300, 2), file));
    EXPECT_EQ (fileBytes (file), pattern (300, 2)) << "a shorter block leaves no old tail";

    ASSERT_TRUE (saveDataToFile ({}, file));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0) << "an empty block leaves an empty file";

    // Only the data file remains after three saves, so no temporary file is left beside it.
    EXPECT_EQ (fileNamesIn (file.getParentDirectory()), juce::StringArray { "data.tt4" });
    EXPECT_EQ (readWholeFile (file).getSize(), 0u);
}

TEST (SettingsFiles, AFolderInPlaceOfTheFileIsNeitherReadNorWritten)
{
    TemporaryAppDataFolder appData;
    const auto file = getSettingsFile (appData);
    // A directory takes the settings file's path before any save.
    ASSERT_TRUE (file.createDirectory());

    EXPECT_FALSE (saveDataToFile (pattern (400, 3), file));
    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (readWholeFile (file).getSize(), 0u);
    // A missing file reads as an empty block, the same as the folder above.
    EXPECT_EQ (readWholeFile (file.getSiblingFile ("missing")).getSize(), 0u);
}

TEST (SettingsFiles, AFailedWriteKeepsTheOldFileAndReportsFailure)
{
    TemporaryAppDataFolder appData;
    const auto file = getTetraDataFile (appData);
    const auto previous = pattern (5000, 4);
    writeFile (file, previous);

    bool saved = true;
    {
        // The limit stops the 336019-byte write partway, and leaving the scope lifts it before the
        // checks; without `applied` the test would prove nothing.
        FileSizeLimit limit (10000);
        ASSERT_TRUE (limit.applied);
        saved = saveDataToFile (pattern (336019, 5), file);
    }

    EXPECT_FALSE (saved);
    EXPECT_EQ (fileBytes (file), previous);
    EXPECT_EQ (fileNamesIn (file.getParentDirectory()), juce::StringArray { "data.tt4" }) << "no temporary file is left";
}

TEST (SettingsFiles, AFileAnotherProcessReplacesWhileItIsReadIsReadWholeAsOneOfItsVersions)
{
    // Another process saves the file (a new file renamed over it) while this one reads it without
    // the lock, as a page or an instance does when it opens: each read is the file it opened,
    // whole, whichever of the two sizes the path shows by then.
    TemporaryAppDataFolder appData;
    const auto file = getTetraDataFile (appData);
    // The two versions differ in size and pattern, so a read cut short or mixing them matches
    // neither.
    const auto shorter = pattern (1000, 5), longer = pattern (3000, 6);
    ASSERT_TRUE (saveDataToFile (shorter, file));

    std::atomic<bool> saving { true };
    std::thread otherProcess ([&]
    {
        // The loop runs 500 saves, alternating longer and shorter, while the main thread keeps
        // reading.
        for (int i = 0; i < 500; ++i)
            saveDataToFile (i % 2 == 0 ? longer : shorter, file);

        saving = false;
    });

    int reads = 0, notWhole = 0;

    while (saving.load())
    {
        juce::MemoryBlock content;
        const auto found = readExistingFile (file, content);
        ++reads;

        // A read counts as not whole when it fails or matches neither version.
        if (found != FileReadResult::read || (content != shorter && content != longer))
            ++notWhole;
    }

    otherProcess.join();
    EXPECT_EQ (notWhole, 0) << "of " << reads << " reads";
}

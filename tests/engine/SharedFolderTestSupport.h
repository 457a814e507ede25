#pragma once

#include "engine/KervexAudioProcessor.h"
#include "engine/SettingsFiles.h"
#include "librarian/LibClass.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "support/TestFolders.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// Instances side by side in one process share the settings folder: each reads the files at its
// start and writes them when asked and at its end. Run in the test program of each build.
namespace sharedfolder
{
inline int programCategory (const MidiCntrState& link, int bank, int p)
{
    return link.programBanks[bank]->data[p * kervex::model::programRecordSize + kervex::model::categoryOffset];
}

inline int comboCategory (const MidiCntrState& link, int c)
{
    return link.comboBank->data[c * kervex::model::comboRecordSize + kervex::model::categoryOffset];
}

/** Two instances write their settings and banks in turn, each changing other records; both end.
    A third instance then loads both files whole, with every bank change of the two. */
inline void twoInstancesWriteInTurn()
{
    TestPlatform platform;
    auto first = std::make_unique<KervexAudioProcessor> (platform.services());
    auto second = std::make_unique<KervexAudioProcessor> (platform.services());
    auto& a = first->midiState;
    auto& b = second->midiState;

    setProgramCategoryInBank (*a.programBanks[0], 3, 11);
    ASSERT_TRUE (a.saveTetraDataFile());
    a.baseChannel = 5;
    a.settingsBlock.setByte (PluginSettingsBlock::baseChannelByte, 5);
    ASSERT_TRUE (a.loadOrSaveSettings (true));

    setProgramCategoryInBank (*b.programBanks[1], 7, 12);
    ASSERT_TRUE (b.saveTetraDataFile());
    b.settingsBlock.writeInt32 (PluginSettingsBlock::windowWidthPosition, 1234);
    ASSERT_TRUE (b.loadOrSaveSettings (true));

    setComboCategoryInBank (*a.comboBank, 2, 13);
    ASSERT_TRUE (a.saveTetraDataFile());
    ASSERT_TRUE (a.loadOrSaveSettings (true));

    setProgramCategoryInBank (*b.programBanks[3], 127, 14);
    second.reset();   // writes both files
    first.reset();

    const auto settingsFile = getSettingsFile (platform.folder);
    EXPECT_GE (settingsFile.getSize(), PluginSettingsBlock::minimumSize);
    EXPECT_EQ (getTetraDataFile (platform.folder).getSize(), (juce::int64) kervex::model::tetraDataSize);
    auto expectedNames = juce::StringArray { ".locks", "T4_plugsts.dat", "data.tt4", "t4plports.dat" };
    expectedNames.sort (false);
    EXPECT_EQ (fileNamesIn (getSettingsFolder (platform.folder)).joinIntoString (", ").toStdString(),
               expectedNames.joinIntoString (", ").toStdString())
        << "the locks between processes leave no file beside the files they guard";

    KervexAudioProcessor third (platform.services());
    auto& c = third.midiState;
    EXPECT_TRUE (c.loadOrSaveSettings (false));
    EXPECT_TRUE (c.settingsBlock.isUsable());
    // The last to write its settings was the first instance.
    EXPECT_EQ (c.baseChannel, 5);

    EXPECT_EQ (programCategory (c, 0, 3), 11);
    EXPECT_EQ (programCategory (c, 1, 7), 12);
    EXPECT_EQ (comboCategory (c, 2), 13);
    EXPECT_EQ (programCategory (c, 3, 127), 14);
}

/** Sets an environment variable for a scope (unsets it, given nullptr) and puts back what was
    there before. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value) : name (variableName)
    {
        if (const char* previous = std::getenv (name))
        {
            hadValue = true;
            previousValue = previous;
        }

        set (value);
    }

    ~ScopedEnvironmentVariable() { set (hadValue ? previousValue.c_str() : nullptr); }

private:
    void set (const char* value)
    {
        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    const char* name;
    bool hadValue = false;
    std::string previousValue;

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
};

/** The system's application-data folder follows $XDG_CONFIG_HOME when it is an absolute path and
    is ~/.config otherwise; an instance on it keeps its settings, port file, "data.tt4" and default
    library in "Tralvendir" there. HOME points into a temporary folder, so nothing lands in the
    user's own folder. */
inline void settingsFolderFollowsXdgConfigHome()
{
    const char* before = std::getenv ("XDG_CONFIG_HOME");
    const std::string configHomeBefore = before == nullptr ? "(unset)" : before;
    const TemporaryAppDataFolder scratch;
    const auto home = scratch.getFolder().getChildFile ("home");
    const auto config = scratch.getFolder().getChildFile ("config");
    const auto defaultConfig = home.getChildFile (".config");
    const auto configPath = config.getFullPathName().toStdString();
    ASSERT_TRUE (home.createDirectory());
    const ScopedEnvironmentVariable homeVariable ("HOME", home.getFullPathName().toRawUTF8());

    struct Case
    {
        const char* what;
        const char* value;
        juce::File expected;
    };
    const Case cases[] {
        { "unset", nullptr, defaultConfig },
        { "empty", "", defaultConfig },
        { "relative", "relative/config", defaultConfig },
        { "starting with a tilde", "~/elsewhere", defaultConfig },
        { "absolute", configPath.c_str(), config },
    };

    auto& system = AppDataFolder::system();

    for (const auto& c : cases)
    {
        const ScopedEnvironmentVariable configHome ("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ (system.getFolder(), c.expected) << c.what;
        EXPECT_EQ (getSettingsFolder (system), c.expected.getChildFile ("Tralvendir")) << c.what;
    }

    // Every file of an instance on the system folder lands there.
    {
        const ScopedEnvironmentVariable configHome ("XDG_CONFIG_HOME", configPath.c_str());
        const auto folder = config.getChildFile ("Tralvendir");
        TestPlatform platform;
        const PlatformServices services { system, platform.midi, platform.clock, platform.display };

        {
            KervexAudioProcessor instance (services);
            EXPECT_TRUE (folder.getChildFile ("T4_plugsts.dat").existsAsFile());
            EXPECT_TRUE (folder.getChildFile ("t4plports.dat").existsAsFile());
            EXPECT_EQ (getDefaultLibraryFile (instance.midiState.getPlatform().appDataFolder),
                       folder.getChildFile ("default_Lib.t4l"));
        }

        EXPECT_TRUE (folder.getChildFile ("data.tt4").existsAsFile()) << "written as the instance ends";
        EXPECT_FALSE (defaultConfig.exists()) << "nothing goes to ~/.config";
    }

    // The variable is as it was once its scopes end.
    const char* after = std::getenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (after == nullptr ? std::string ("(unset)") : std::string (after), configHomeBefore);
}
} // namespace sharedfolder

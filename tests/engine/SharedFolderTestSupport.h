#pragma once

#include "engine/KervexAudioProcessor.h"
#include "engine/SettingsFiles.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>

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
} // namespace sharedfolder

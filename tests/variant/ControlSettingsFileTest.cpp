// The settings file as the control build leaves it: the forwarding and clock switches and the
// latency settings belong to the instrument build and are never written here, not even when an
// instrument-build instance beside this one changes them meanwhile.
#include "engine/KervexAudioProcessor.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/LinkTestSupport.h"
#include "engine/MidiSetupShared.h"
#include "engine/SettingsFiles.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainComp.h"
#include "support/ScriptedPrompts.h"
#include "widgets/ArialSubstitute.h"

#include <gtest/gtest.h>

static_assert (KERVEX_CONTROL_BUILD == 1, "these tests belong to the control build");

namespace
{
using Block = PluginSettingsBlock;

/** A settings block as an instrument-build instance stores it. */
Block instrumentSettings (int hostThru, int clock, int portThru, int latencyMode, int firstDelayMs)
{
    auto block = Block::makeDefault();
    block.setByte (Block::hostToPortThruByte, (juce::uint8) hostThru);
    block.setByte (Block::clockByte, (juce::uint8) clock);
    block.setByte (Block::portToHostThruByte, (juce::uint8) portThru);
    block.ensureLatencySettings();
    for (int k = 0; k < Block::numRateDelays; ++k)
        block.writeInt32 (Block::rateDelaysPosition + 4 * k, firstDelayMs + 10 * k);
    block.writeInt32 (Block::latencyModePosition, latencyMode);
    block.writeInt32 (Block::userDelayPosition, firstDelayMs + 100);
    return block;
}

Block readSettings (const TestPlatform& platform)
{
    Block block;
    block.replaceWith (linktest::fileBytes (getSettingsFile (platform.folder)));
    return block;
}

void writeSettings (const TestPlatform& platform, const Block& block)
{
    linktest::writeFile (getSettingsFile (platform.folder), block.getData());
}

/** Every byte that only the instrument build writes, in order. */
std::vector<int> instrumentOnlyBytesOf (const Block& block)
{
    std::vector<int> bytes;
    for (const auto& range : Block::instrumentOnlyBytes)
        for (int p = range.start; p < range.start + range.length; ++p)
            bytes.push_back (block.getByte (p));
    return bytes;
}

/** A control-build instance with its window open, changing every setting the window offers: the
    window's size (and with it the stored geometry) and the base channel. */
struct ControlInstance
{
    explicit ControlInstance (TestPlatform& platform) : processor (std::make_unique<KervexAudioProcessor> (platform.services())) {}

    void changeEverySetting (int channel)
    {
        editor.reset (processor->createEditor());
        editor->setSize (kervex::editor::wideWidth, kervex::editor::wideHeight);
        editor->setSize (kervex::editor::wideWidth + 120, kervex::editor::wideHeight + 80);
        auto& main = *static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
        prompts.menuChoices = { channel };
        main.changeListenerCallback (main.titleBar->channelLabel.get());
        prompts.answerPrompts();
        ASSERT_EQ (processor->midiState.baseChannel, channel);
        windowSize = main.getBounds().getBottomRight();
        ASSERT_GT (windowSize.x, 0);
    }

    /** Closes the window and ends the instance, which writes the settings file. */
    void end()
    {
        editor.reset();
        processor.reset();
    }

    ScriptedPrompts prompts;
    Prompts::ScopedOverride promptOverride { prompts };
    juce::SharedResourcePointer<ArialSubstitute> arial;
    std::unique_ptr<KervexAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    /** The window's right and bottom edge after the last resize. */
    juce::Point<int> windowSize;
};
} // namespace

TEST (ControlSettingsFile, AnInstanceThatChangesEverySettingLeavesTheInstrumentsBytes)
{
    struct Case
    {
        const char* label;
        Block file;
    };

    // A default file has no latency settings: the instrument build would add them, this one not.
    auto withoutLatency = Block::makeDefault();
    withoutLatency.setByte (Block::clockByte, 1);

    const Case cases[] = {
        { "clock on, forwarding off, latency LARGE", instrumentSettings (0, 1, 0, LatencyMode::presetLarge, 37) },
        { "forwarding on, clock off, latency USER", instrumentSettings (1, 0, 1, LatencyMode::user, 250) },
        { "a file without latency settings", withoutLatency },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TestPlatform platform;
        writeSettings (platform, c.file);

        ControlInstance instance (platform);
        instance.changeEverySetting (9);
        instance.end();

        const auto after = readSettings (platform);
        ASSERT_TRUE (after.isUsable());
        EXPECT_EQ (instrumentOnlyBytesOf (after), instrumentOnlyBytesOf (c.file));
        // The instance did write: its channel and window size are there.
        EXPECT_EQ (after.getByte (Block::baseChannelByte), 9);
        EXPECT_EQ (after.readInt32 (Block::windowXPosition) + after.readInt32 (Block::windowWidthPosition), instance.windowSize.x);
        EXPECT_EQ (after.readInt32 (Block::windowYPosition) + after.readInt32 (Block::windowHeightPosition), instance.windowSize.y);
    }
}

TEST (ControlSettingsFile, WhatAnInstrumentInstanceStoresMeanwhileStays)
{
    TestPlatform platform;
    writeSettings (platform, instrumentSettings (0, 1, 0, LatencyMode::presetLarge, 37));

    ControlInstance instance (platform);
    instance.changeEverySetting (9);

    // An instrument-build instance beside it switches the clock off and forwarding on and picks
    // SMALL with other delays, and writes the file.
    const auto changed = instrumentSettings (1, 0, 1, LatencyMode::presetSmall, 500);
    writeSettings (platform, changed);

    instance.end();

    const auto after = readSettings (platform);
    EXPECT_EQ (instrumentOnlyBytesOf (after), instrumentOnlyBytesOf (changed));
    EXPECT_EQ (after.getByte (Block::baseChannelByte), 9);
}

TEST (ControlSettingsFile, TheStoredLatencyIsReadButNotAdded)
{
    // The shared code still fills the link's latency members from the file (a copy of the block
    // gets the defaults where the file has none), and the block in memory keeps the file's bytes.
    TestPlatform platform;
    writeSettings (platform, Block::makeDefault());
    {
        auto link = linktest::makeLink (platform);
        EXPECT_EQ (link->sampleRateDelays.size(), LatencySlots::user + 1);
        EXPECT_EQ (link->settingsBlock.readInt32 (Block::latencyMarkerPosition), 0);
        EXPECT_EQ (link->settingsBlock.latencyMode(), 0);
    }
    EXPECT_EQ (readSettings (platform).readInt32 (Block::latencyMarkerPosition), 0);

    writeSettings (platform, instrumentSettings (0, 1, 0, LatencyMode::presetLarge, 37));
    auto link = linktest::makeLink (platform);
    EXPECT_TRUE (link->clockEnabled);
    EXPECT_EQ (link->sampleRateDelays[2], 57);
    EXPECT_EQ (link->sampleRateDelays[LatencySlots::user], 137);
}

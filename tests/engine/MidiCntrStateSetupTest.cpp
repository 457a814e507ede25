/*
 * Tests how a MidiCntrState sets itself up from the settings, port settings and Tetra Data files
 * in a TestPlatform's app-data folder, and how it stores into them. Each test builds a fresh
 * platform, seeds files with writeFile and creates a link with makeLink. It then compares the
 * link's fields with models computed here by expectedSettings and expectedBank. Destroying the
 * link with reset triggers the writes that are checked afterwards. The models mirror the rules the
 * link must keep: settings files under 400 bytes fall back to defaults, the base channel is forced
 * into 1 to 16, and Tetra Data files are used record by record only above 1000 bytes.
 */
#include "LinkTestSupport.h"
#include "model/ModelConstants.h"
#include "support/UnreadableFile.h"

#include <gtest/gtest.h>

#include <climits>

using namespace linktest;
namespace model = kervex::model;

namespace
{
// Reads a fixture from the link subfolder of KERVEX_TEST_FIXTURES; the port-file cases compare
// against these bytes both when reading and when writing.
juce::MemoryBlock fixtureBytes (const char* name)
{
    return fileBytes (juce::File (KERVEX_TEST_FIXTURES).getChildFile ("link").getChildFile (name));
}

/** The block set-up leaves in memory for a settings file of these bytes (nullptr: no file). */
PluginSettingsBlock expectedSettings (const juce::MemoryBlock* file)
{
    auto block = PluginSettingsBlock::makeDefault();
    // A file of at least 400 bytes replaces the default block; anything shorter, including no file
    // at all, leaves the defaults in place.
    if (file != nullptr && file->getSize() >= 400)
        block.replaceWith (*file);

    const int channel = block.getByte (PluginSettingsBlock::baseChannelByte);
    // A stored channel outside 1 to 16 is reset to 1: stored 0, 17 or 255 give 1, while 5 and 16
    // are kept.
    if (channel < 1 || channel > 16)
        block.setByte (PluginSettingsBlock::baseChannelByte, 1);

    // Applied last, after the file and channel steps, so the model ends in the same state as the
    // block the link keeps in memory.
    block.ensureLatencySettings();
    return block;
}

/** Bank data a Tetra Data file of these bytes gives: whole records from the file where it holds
    them (and holds more than 1000 bytes), else the factory's. */
juce::Array<juce::uint8> expectedBank (const juce::MemoryBlock& file, int offset, int recordSize,
                                       const juce::Array<juce::uint8>& factory)
{
    // Starts from the factory bytes so any record the file does not fully cover keeps its factory
    // contents.
    juce::Array<juce::uint8> expected (factory);
    // A file of 1000 bytes or fewer counts as no file: the "1000 bytes" case expects the factory
    // banks, while "1001 bytes" does not.
    if (file.getSize() <= 1000)
        return expected;

    for (int r = 0; r < model::slotsPerBank; ++r)
    {
        const int start = offset + r * recordSize;
        // Only whole records are taken. With a 400-byte record at offset 1000, a 1200-byte file
        // ends before 1400, so that record stays factory.
        if (start + recordSize <= (int) file.getSize())
            for (int i = 0; i < recordSize; ++i)
                expected.set (r * recordSize + i, static_cast<const juce::uint8*> (file.getData())[start + i]);
    }
    return expected;
}

// Checks all four program banks and the combo bank against the model; an empty block stands for no
// usable file and yields the factory banks.
void expectBanksFrom (const MidiCntrState& link, const juce::MemoryBlock& file, const juce::String& label)
{
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (link.programBanks[n]->data,
                   expectedBank (file, model::programBankOffset (n), model::programRecordSize, factoryProgramBank (n)))
            << label << ": bank " << n;

    EXPECT_EQ (link.comboBank->data, expectedBank (file, model::comboBankOffset, model::comboRecordSize, factoryComboBank()))
        << label << ": combos";
}
} // namespace

// In an empty folder, set-up writes the settings and port files, but the Tetra Data file only
// appears at tear-down.
TEST (MidiCntrStateSetup, FromAnEmptyFolderWritesDefaultsAndLoadsTheFactoryBanks)
{
    TestPlatform platform;
    auto link = makeLink (platform);
    const auto& appData = platform.folder;

    // The settings file is written with the default block when it is missing.
    EXPECT_EQ (fileBytes (getSettingsFile (appData)), PluginSettingsBlock::makeDefault().getData());
    // The port file names NONE for both input and output; the size check pins it at 15 bytes, so
    // portFile must produce exactly that.
    EXPECT_EQ (fileBytes (getPortSettingsFile (appData)), portFile ("NONE", "NONE"));
    EXPECT_EQ (fileBytes (getPortSettingsFile (appData)).getSize(), 15u);
    EXPECT_FALSE (getTetraDataFile (appData).exists());

    EXPECT_EQ (link->settingsBlock, expectedSettings (nullptr));
    EXPECT_EQ (link->baseChannel, 1);
    EXPECT_EQ (link->delayMode, 0);
    EXPECT_EQ (link->sampleRateDelays, (juce::Array<int> { 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_TRUE (link->hostToPortThru);
    EXPECT_FALSE (link->clockEnabled);
    EXPECT_FALSE (link->portToHostThru);
    EXPECT_FALSE (link->hostUsesDelayMode);
    EXPECT_EQ (link->portNames, (juce::StringArray { "NONE", "NONE", "NONE" }));
    EXPECT_EQ (link->layerBank, (juce::Array<int> { 0, 0, 0, 0 }));
    EXPECT_EQ (link->layerProgram, (juce::Array<int> { 0, 0, 0, 0 }));
    // Set-up builds lookup tables of fixed sizes; touchedParameters has 800 entries, none of them
    // 1.
    EXPECT_EQ (link->touchedParameters.size(), 800);
    EXPECT_FALSE (link->touchedParameters.contains (1));
    EXPECT_EQ (link->maxValues.size(), 200);
    EXPECT_EQ (link->nrpnInverse.size(), 256);
    EXPECT_NE (link->valueQueue, nullptr);
    EXPECT_NE (link->gestureBeginQueue, nullptr);
    EXPECT_NE (link->gestureEndQueue, nullptr);
    ASSERT_NE (link->ports, nullptr);
    EXPECT_FALSE (link->ports->inputOpen);
    EXPECT_FALSE (link->ports->outputOpen);
    // With every port named NONE nothing is opened and no timer runs.
    EXPECT_FALSE (link->isTimerRunning());
    EXPECT_EQ (link->mode, tetraProgramMode);

    const char* names[] = { "Program Bank A", "Program Bank B", "Program Bank C", "Program Bank D" };
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (link->programBanks[n]->name, names[n]);
        // programBankList must hold the same pointers as programBanks, so an edit through either
        // list is seen through the other.
        EXPECT_EQ (link->programBankList[n], link->programBanks[n]);
    }
    EXPECT_EQ (link->comboBank->name, "Combo Bank");
    expectBanksFrom (*link, {}, "empty folder");

    // Captured before reset, because tear-down writes this block, which may differ from the
    // default block written at set-up.
    const auto storedSettings = link->settingsBlock;
    link.reset();

    // The tear-down stores the settings with the latency defaults and the banks.
    EXPECT_EQ (fileBytes (getSettingsFile (appData)), storedSettings.getData());
    const auto data = fileBytes (getTetraDataFile (appData));
    // The Tetra Data image is a fixed 336019 bytes, framed by text markers at both ends, with each
    // bank at its model offset.
    ASSERT_EQ (data.getSize(), 336019u);
    const auto* text = static_cast<const char*> (data.getData());
    EXPECT_EQ (juce::String::fromUTF8 (text, 14), "*Tetra  Data >");
    EXPECT_EQ (juce::String::fromUTF8 (text + 336019 - 13, 13), "< Tetra  Data");
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (arrayOf (data, model::programBankOffset (n), model::programBankBytes), factoryProgramBank (n));
    EXPECT_EQ (arrayOf (data, model::comboBankOffset, model::comboBankBytes), factoryComboBank());
}

// A second link on the same platform must pick up the banks, settings and port names the first one
// stored, and open the named devices.
TEST (MidiCntrStateSetup, StartsFromWhatAPreviousInstanceStored)
{
    TestPlatform platform;
    // Devices with these names exist so that the second link can open the ports the first one
    // saved.
    platform.midi.addInputDevice ("Tetra In");
    platform.midi.addOutputDevice ("Tetra Out");

    PluginSettingsBlock stored;
    juce::Array<juce::uint8> banks[4], combos;
    {
        auto first = makeLink (platform);
        for (int n = 0; n < 4; ++n)
        {
            first->programBanks[n]->data = patternBytes (model::programBankBytes, 10 + n);
            banks[n] = first->programBanks[n]->data;
        }
        first->comboBank->data = patternBytes (model::comboBankBytes, 20);
        combos = first->comboBank->data;

        first->settingsBlock.setByte (PluginSettingsBlock::baseChannelByte, 9);
        first->settingsBlock.setByte (PluginSettingsBlock::clockByte, 1);
        first->settingsBlock.setByte (PluginSettingsBlock::portToHostThruByte, 1);
        first->settingsBlock.writeInt32 (PluginSettingsBlock::windowWidthPosition, 1148);
        // rateDelaysPosition + 8 is the third 32-bit delay, which shows up below as
        // sampleRateDelays[2].
        first->settingsBlock.writeInt32 (PluginSettingsBlock::rateDelaysPosition + 8, 25);
        stored = first->settingsBlock;

        first->portNames.set (0, "Tetra In");
        first->portNames.set (1, "Tetra Out");
        // Ports are saved explicitly here; settings and banks are stored when first is destroyed
        // at the closing brace.
        ASSERT_TRUE (first->loadOrSavePortSettings (true));
    }

    auto second = makeLink (platform);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (second->programBanks[n]->data, banks[n]) << "bank " << n;
    EXPECT_EQ (second->comboBank->data, combos);
    EXPECT_EQ (second->settingsBlock, stored);
    EXPECT_EQ (second->baseChannel, 9);
    EXPECT_TRUE (second->clockEnabled);
    EXPECT_TRUE (second->portToHostThru);
    EXPECT_EQ (second->sampleRateDelays[2], 25);
    EXPECT_EQ (second->portNames, (juce::StringArray { "Tetra In", "Tetra Out", "NONE" }));
    EXPECT_TRUE (second->ports->inputOpen);
    EXPECT_TRUE (second->ports->outputOpen);
    EXPECT_TRUE (platform.midi.isInputOpen ("Tetra In"));
    EXPECT_TRUE (platform.midi.isOutputOpen ("Tetra Out"));
    // The file on disk equals the image the second link would build, so set-up loaded it without
    // change.
    EXPECT_EQ (second->buildTetraDataImage(), fileBytes (getTetraDataFile (platform.folder)));
}

// Whatever a settings file holds, set-up must accept it without rewriting it, and tear-down then
// replaces it with the full block.
TEST (MidiCntrStateSetup, SettingsFilesOfAnyLengthOrContent)
{
    struct Case { const char* label; juce::MemoryBlock content; };
    const Case cases[] = {
        { "empty", {} },
        { "one byte", bytesOf ({ 7 }) },
        { "399 bytes", pattern (399, 30) },
        { "400 bytes of garbage", pattern (400, 31) },
        { "500 bytes", pattern (500, 32) },
        { "oversized", pattern (100000, 33) },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        const auto file = getSettingsFile (platform.folder);
        writeFile (file, c.content);

        auto link = makeLink (platform);
        const auto expected = expectedSettings (&c.content);
        EXPECT_EQ (link->settingsBlock, expected) << c.label;
        // Set-up reads an existing settings file but leaves it on disk as it was, even when it is
        // empty or oversized.
        EXPECT_EQ (fileBytes (file), c.content) << c.label << ": the file stays until the next write";
        EXPECT_EQ (link->baseChannel, expected.getByte (PluginSettingsBlock::baseChannelByte)) << c.label;

        link.reset();
        // After reset the file holds exactly the block, so a short or garbage file is replaced by
        // the whole block.
        EXPECT_EQ (fileBytes (file), expected.getData()) << c.label << ": the block is stored whole";
    }
}

TEST (MidiCntrStateSetup, BaseChannelComesFromTheSettingsWhenValid)
{
    struct Case { int stored, channel; };
    // Each pair gives the stored byte and the expected channel; values outside 1 to 16 become 1.
    for (auto c : { Case { 0, 1 }, Case { 17, 1 }, Case { 255, 1 }, Case { 1, 1 }, Case { 5, 5 }, Case { 16, 16 } })
    {
        TestPlatform platform;
        auto settings = PluginSettingsBlock::makeDefault();
        settings.setByte (PluginSettingsBlock::baseChannelByte, (juce::uint8) c.stored);
        writeFile (getSettingsFile (platform.folder), settings.getData());

        auto link = makeLink (platform);
        EXPECT_EQ (link->baseChannel, c.channel) << "stored " << c.stored;
        // The correction is written back into the block as well, not only into baseChannel.
        EXPECT_EQ (link->settingsBlock.getByte (PluginSettingsBlock::baseChannelByte), c.channel) << "stored " << c.stored;
    }
}

TEST (MidiCntrStateSetup, StoredLatencySettingsAreKeptOnlyWithTheirMarker)
{
    // Stored delays and latency mode are used only when the marker position holds 333; otherwise
    // defaults replace them.
    for (const bool marked : { true, false })
    {
        TestPlatform platform;
        auto settings = PluginSettingsBlock::makeDefault();
        if (marked)
            settings.writeInt32 (PluginSettingsBlock::latencyMarkerPosition, 333);
        for (int k = 0; k < 6; ++k)
            settings.writeInt32 (PluginSettingsBlock::rateDelaysPosition + 4 * k, 5 * (k + 1));
        settings.writeInt32 (PluginSettingsBlock::latencyModePosition, 400);
        settings.writeInt32 (PluginSettingsBlock::userDelayPosition, 77);
        settings.setByte (PluginSettingsBlock::hostToPortThruByte, 0);
        writeFile (getSettingsFile (platform.folder), settings.getData());

        auto link = makeLink (platform);
        // The seventh delay comes from userDelayPosition, here 77; without the marker all seven
        // delays are 0.
        const auto expectedDelays = marked ? juce::Array<int> { 5, 10, 15, 20, 25, 30, 77 } : juce::Array<int> { 0, 0, 0, 0, 0, 0, 0 };
        EXPECT_EQ (link->sampleRateDelays, expectedDelays) << "marked " << marked;
        // Without the marker, the stored mode 400 is replaced by 402.
        EXPECT_EQ (link->settingsBlock.latencyMode(), marked ? 400 : 402);
        EXPECT_EQ (link->delayMode, 0) << "this host does not use the latency modes";
        // The stored byte is 0, yet the link turns forwarding on.
        EXPECT_TRUE (link->hostToPortThru) << "forwarding is on at every start";
    }
}

// Files of every length, from empty to longer than a full image, must load, and the model decides
// which records come from the file.
TEST (MidiCntrStateSetup, TetraDataFilesOfAnyLengthOrContent)
{
    // A full-size image of pattern bytes, also reused as the start of the oversized case.
    const auto fullImage = pattern (336019, 40);
    struct Case { const char* label; juce::MemoryBlock content; };
    const Case cases[] = {
        { "empty", {} },
        { "1000 bytes", pattern (1000, 41) },
        { "1001 bytes", pattern (1001, 42) },
        { "half an image", pattern (200000, 43) },
        { "a whole image of garbage", fullImage },
        { "oversized", concat ({ fullImage, pattern (5000, 44) }) },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        writeFile (getTetraDataFile (platform.folder), c.content);
        auto link = makeLink (platform);
        expectBanksFrom (*link, c.content, c.label);
    }

    // A folder in place of the file: the factory banks, and nothing is written over it.
    TestPlatform platform;
    // A directory at the file's path cannot be read as data, so the factory banks load; after
    // reset it must still be a directory.
    ASSERT_TRUE (getTetraDataFile (platform.folder).createDirectory());
    auto link = makeLink (platform);
    expectBanksFrom (*link, {}, "folder");
    link.reset();
    EXPECT_TRUE (getTetraDataFile (platform.folder).isDirectory());
}

// While a file exists but cannot be read, the link runs on defaults and must refuse to save over
// that file, so the user's data survives.
TEST (MidiCntrStateSetup, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const auto record = patternBytes (400, 60);
    auto usersSettings = PluginSettingsBlock::makeDefault();
    usersSettings.setByte (PluginSettingsBlock::baseChannelByte, 9);

    struct Case { const char* label; juce::File (*path) (const AppDataFolder&); juce::MemoryBlock content; };
    const Case cases[] = {
        { "settings file", getSettingsFile, usersSettings.getData() },
        { "Tetra Data file", getTetraDataFile, pattern (336019, 66) },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        const auto file = c.path (platform.folder);
        writeFile (file, c.content);
        {
            // The file is unreadable only within this scope; applied reports whether that took
            // effect, and the test stops if it did not.
            UnreadableFile unreadable (file);
            ASSERT_TRUE (unreadable.applied) << c.label;

            // The defaults in memory meanwhile.
            auto link = makeLink (platform);
            EXPECT_EQ (link->settingsBlock, expectedSettings (nullptr)) << c.label;
            expectBanksFrom (*link, {}, c.label);

            // Not even what the user changes meanwhile is written over it.
            link->settingsBlock.setByte (PluginSettingsBlock::clockByte, 1);
            // Stores a 400-byte record into bank 0, slot 3, so the banks differ from what was
            // loaded and a save has something to write.
            link->storeProgram (true, 0, 3, record.getRawDataPointer(), record.size());
            // Each save is expected to fail only for the unreadable file and to succeed for the
            // other file.
            EXPECT_EQ (link->loadOrSaveSettings (true), c.path != getSettingsFile) << c.label;
            EXPECT_EQ (link->saveTetraDataFile(), c.path != getTetraDataFile) << c.label;
            link.reset();
        }

        // Checked after the unreadable scope ends, so the file can be read again.
        EXPECT_EQ (fileBytes (file), c.content) << c.label << ": the user's file was written over";
    }
}

// Several links share one Tetra Data file. Each must merge its own stored records into the file
// rather than overwrite the others' records with its stale copy.
TEST (MidiCntrStateSetup, InstancesSharingTheFilesKeepEachOthersStoredBanks)
{
    TestPlatform platform;
    const auto original = pattern (336019, 61);
    writeFile (getTetraDataFile (platform.folder), original);

    auto first = makeLink (platform);
    auto second = makeLink (platform);
    auto idle = makeLink (platform);

    const auto firstProgram = patternBytes (400, 62), secondProgram = patternBytes (400, 63);
    const auto secondCombo = patternBytes (1024, 64);
    first->storeProgram (true, 1, 5, firstProgram.getRawDataPointer(), firstProgram.size());
    second->storeProgram (true, 2, 7, secondProgram.getRawDataPointer(), secondProgram.size());
    second->storeCombo (true, 3, secondCombo.getRawDataPointer(), secondCombo.size());

    // First writes its record. Idle stored nothing, so it must leave the file as first left it.
    // Second then adds its two records without losing first's.
    first.reset();
    const auto afterFirst = fileBytes (getTetraDataFile (platform.folder));
    idle.reset();
    EXPECT_EQ (fileBytes (getTetraDataFile (platform.folder)), afterFirst) << "an instance that changed nothing writes nothing";
    second.reset();

    // Every bank as the user file had it, with what each instance stored.
    juce::Array<juce::uint8> banks[4], combos;
    for (int n = 0; n < 4; ++n)
        banks[n] = expectedBank (original, model::programBankOffset (n), model::programRecordSize, factoryProgramBank (n));
    combos = expectedBank (original, model::comboBankOffset, model::comboRecordSize, factoryComboBank());

    // Places a record at slot * record size, the same packing the banks use; for example, slot 5
    // of a 400-byte record starts at byte 2000.
    const auto put = [] (juce::Array<juce::uint8>& bank, int slot, const juce::Array<juce::uint8>& record)
    {
        for (int i = 0; i < record.size(); ++i)
            bank.set (slot * record.size() + i, record[i]);
    };
    put (banks[1], 5, firstProgram);
    put (banks[2], 7, secondProgram);
    put (combos, 3, secondCombo);

    // A fresh link reads the merged file and must show all three stored records on top of the
    // original user data.
    auto next = makeLink (platform);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ (next->programBanks[n]->data, banks[n]) << "bank " << n;
    EXPECT_EQ (next->comboBank->data, combos);
}

// Stored delays are clamped into 0 to 1000, both when read and when latencyDelay uses them, for
// every rate class and for the user mode.
TEST (MidiCntrStateSetup, StoredDelaysAreLimitedToThePanelsRange)
{
    struct Case { const char* label; juce::int32 stored; int used; };
    const Case cases[] = {
        { "a day", 86400000, 1000 },
        { "the largest number", INT_MAX, 1000 },
        { "just past the panel's longest", 1001, 1000 },
        { "the panel's longest", 1000, 1000 },
        { "an ordinary delay", 35, 35 },
        { "none", 0, 0 },
        { "negative", -5, 0 },
        { "the smallest number", INT_MIN, 0 },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        auto settings = PluginSettingsBlock::makeDefault();
        settings.writeInt32 (PluginSettingsBlock::latencyMarkerPosition, 333);
        for (int k = 0; k < 6; ++k)
            settings.writeInt32 (PluginSettingsBlock::rateDelaysPosition + 4 * k, c.stored);
        settings.writeInt32 (PluginSettingsBlock::userDelayPosition, c.stored);
        writeFile (getSettingsFile (platform.folder), settings.getData());

        auto link = makeLink (platform);
        juce::Array<int> expected;
        // Seven equal entries: the six rate classes followed by the user delay.
        expected.insertMultiple (0, c.used, 7);
        EXPECT_EQ (link->sampleRateDelays, expected) << c.label;

        for (int rateClass = 0; rateClass < 6; ++rateClass)
        {
            // sampleRateCode picks the rate class whose delay latencyDelay returns.
            link->sampleRateCode = rateClass;
            EXPECT_EQ (link->latencyDelay(), c.used) << c.label << ", class " << rateClass;
        }

        // delayMode 400 is expected to select the user delay, which is clamped the same way.
        link->delayMode = 400;
        EXPECT_EQ (link->latencyDelay(), c.used) << c.label << ", USER";
    }
}

TEST (MidiCntrStateSetup, PortFilesOfAnyShape)
{
    struct Case { const char* label; juce::MemoryBlock content; juce::StringArray names; bool rewritten; };
    const auto none = juce::StringArray { "NONE", "NONE", "NONE" };
    // Text before 0x0F becomes the first name and text between 0x0F and 0x10 becomes the second. A
    // leading zero byte empties the first name. A marker at the very start, or no marker at all,
    // leaves every name NONE.
    const Case cases[] = {
        { "both names", portFile ("In Dev", "Out Dev"), { "In Dev", "Out Dev", "NONE" }, false },
        { "third name is not read", portFile ("abc", "def", "ghi"), { "abc", "def", "NONE" }, false },
        { "one character and both markers", concat ({ textBytes ("X"), bytesOf ({ 0x0F, 0x10 }) }), { "X", "", "NONE" }, false },
        { "empty", {}, none, true },
        { "two bytes", textBytes ("AB"), none, true },
        { "no markers", textBytes ("no markers at all"), none, false },
        { "input marker first", concat ({ bytesOf ({ 0x0F }), textBytes ("Out"), bytesOf ({ 0x10 }) }), none, false },
        { "markers reversed", concat ({ textBytes ("In"), bytesOf ({ 0x10 }), textBytes ("Out"), bytesOf ({ 0x0F }) }),
          { juce::String ("In") + juce::String::charToString (0x10) + "Out", "", "NONE" }, false },
        { "zero first", concat ({ bytesOf ({ 0 }), textBytes ("ab"), bytesOf ({ 0x0F }), textBytes ("cd"), bytesOf ({ 0x10 }) }),
          { "", "cd", "NONE" }, false },
        { "UTF-8 names", fixtureBytes ("ports-utf8.dat"),
          { juce::String::fromUTF8 ("Tëtra Ünit 1"), juce::String::fromUTF8 ("Ausgang Ω"), "NONE" }, false },
        { "names one byte a character", fixtureBytes ("ports-single-byte.dat"),
          { juce::String::fromUTF8 ("Tëtra"), juce::String::fromUTF8 ("Sortie é"), "NONE" }, false },
    };

    for (auto& c : cases)
    {
        TestPlatform platform;
        const auto file = getPortSettingsFile (platform.folder);
        writeFile (file, c.content);

        auto link = makeLink (platform);
        EXPECT_EQ (link->portNames, c.names) << c.label;
        // Only the empty and two-byte files are replaced by the NONE file; every other file is
        // left as it was.
        EXPECT_EQ (fileBytes (file), c.rewritten ? portFile ("NONE", "NONE") : c.content) << c.label;
    }

    // Garbage of any length reads without failing.
    for (int seed = 0; seed < 20; ++seed)
    {
        TestPlatform platform;
        // Lengths step by 997 from 3 bytes upwards; the only check is that set-up finishes with
        // exactly three names.
        writeFile (getPortSettingsFile (platform.folder), pattern (3 + seed * 997, 50 + seed));
        auto link = makeLink (platform);
        EXPECT_EQ (link->portNames.size(), 3);
    }
}

// Saving two names still leaves three, the third being NONE, and the written bytes must match the
// UTF-8 fixture that the reading test decodes.
TEST (MidiCntrStateSetup, PortNamesAreWrittenInUtf8)
{
    TestPlatform platform;
    MidiCntrState link (platform.services());
    link.portNames = { juce::String::fromUTF8 ("Tëtra Ünit 1"), juce::String::fromUTF8 ("Ausgang Ω") };
    ASSERT_TRUE (link.loadOrSavePortSettings (true));
    EXPECT_EQ (link.portNames[2], "NONE");
    EXPECT_EQ (fileBytes (getPortSettingsFile (platform.folder)), fixtureBytes ("ports-utf8.dat"));
}

TEST (MidiCntrStateSetup, ANameWithAnOverlongCharacterComesBackWholeThroughTheFile)
{
    // "T", then '+' written overlong as C0 AB, then "tra 1j": a name decoded to fewer bytes than it
    // was read from must still be written whole, so the next read gives the same name.
    TestPlatform platform;
    const auto file = getPortSettingsFile (platform.folder);
    writeFile (file, concat ({ textBytes ("T"), bytesOf ({ 0xC0, 0xAB }), textBytes ("tra 1j"), bytesOf ({ 0x0F }),
                               textBytes ("Out"), bytesOf ({ 0x10 }) }));

    auto link = makeLink (platform);
    const auto names = link->portNames;
    ASSERT_EQ (names[0], "T+tra 1j");

    // Saving writes the decoded name, so the file now holds the plain bytes of T+tra 1j instead of
    // the overlong pair.
    ASSERT_TRUE (link->loadOrSavePortSettings (true));
    EXPECT_EQ (fileBytes (file), portFile ("T+tra 1j", "Out"));
    link->portNames = { "NONE", "NONE", "NONE" };
    // Reading back after clearing the names shows that the rewritten file gives the same names.
    ASSERT_TRUE (link->loadOrSavePortSettings (false));
    EXPECT_EQ (link->portNames, names);
}

// Saving after the file was deleted must write the block held in memory, not reload defaults over
// it.
TEST (MidiCntrStateSetup, SavingSettingsWhenTheFileIsMissingStoresTheBlockInMemory)
{
    TestPlatform platform;
    auto link = makeLink (platform);
    link->settingsBlock.setByte (PluginSettingsBlock::clockByte, 1);
    link->settingsBlock.writeInt32 (PluginSettingsBlock::windowXPosition, 321);
    const auto inMemory = link->settingsBlock;

    const auto file = getSettingsFile (platform.folder);
    ASSERT_TRUE (file.deleteFile());
    EXPECT_TRUE (link->loadOrSaveSettings (true));
    EXPECT_EQ (link->settingsBlock, inMemory);
    EXPECT_EQ (fileBytes (file), inMemory.getData());
}

// Directories at both file paths make every write fail; each call must report false and leave the
// block usable.
TEST (MidiCntrStateSetup, WritesReportFailure)
{
    TestPlatform platform;
    auto link = makeLink (platform);
    ASSERT_TRUE (getSettingsFile (platform.folder).deleteFile());
    ASSERT_TRUE (getSettingsFile (platform.folder).createDirectory());
    ASSERT_TRUE (getPortSettingsFile (platform.folder).deleteFile());
    ASSERT_TRUE (getPortSettingsFile (platform.folder).createDirectory());

    EXPECT_FALSE (link->loadOrSaveSettings (true));
    EXPECT_FALSE (link->loadOrSavePortSettings (true));
    EXPECT_FALSE (link->savePortSettings());
    EXPECT_TRUE (link->settingsBlock.isUsable());
}

// A link that was never set up only receives an event; destroying it must not even create the
// settings folder.
TEST (MidiCntrStateSetup, ALinkNeverSetUpWritesNothing)
{
    TestPlatform platform;
    {
        MidiCntrState link (platform.services());
        link.postEvent (StateEventType::editBufferLoaded);
    }
    EXPECT_FALSE (getSettingsFolder (platform.folder).exists());
}

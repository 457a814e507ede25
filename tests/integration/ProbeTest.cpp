#include "model/ParameterTables.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace
{
struct Deliverable
{
    const char* bundle;
    const char* name;
    const char* subCategories;
    int classFlags;
    const char* pluginCode;
    bool instrument;
};

const Deliverable instrument { KERVEX_INSTRUMENT_BUNDLE, "KervexInstrument", "Instrument|Synth", 2, "Qz4a", true };
const Deliverable control { KERVEX_CONTROL_BUNDLE, "KervexControl", "Fx", 0, "Qz4c", false };

juce::String runProbe (juce::StringArray args, int* exitCode = nullptr)
{
    args.insert (0, KERVEX_PROBE);
    juce::ChildProcess probe;
    if (! probe.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    auto output = probe.readAllProcessOutput();
    probe.waitForProcessToFinish (120000);
    if (exitCode != nullptr)
        *exitCode = (int) probe.getExitCode();
    return output;
}

/** The value after "key: " on the line that starts with it. */
juce::String valueOf (const juce::String& output, const juce::String& key)
{
    for (auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith (key + ": "))
            return line.fromFirstOccurrenceOf (": ", false, false);
    return {};
}

// Names the deliverable in test output in place of its bytes.
[[maybe_unused]] void PrintTo (const Deliverable& d, std::ostream* os)
{
    *os << d.name;
}

class ProbeOnBundle : public testing::TestWithParam<Deliverable>
{
};
} // namespace

TEST_P (ProbeOnBundle, ShowsTheIdentityOfTheDeliverable)
{
    const auto& d = GetParam();
    int exitCode = -1;
    const auto output = runProbe ({ d.bundle }, &exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    EXPECT_EQ (valueOf (output, "name"), d.name);
    EXPECT_EQ (valueOf (output, "version"), "3.1.0");
    EXPECT_EQ (valueOf (output, "category"), d.subCategories);
    EXPECT_EQ (valueOf (output, "instrument"), d.instrument ? "yes" : "no");
    // The buses start switched off; the probe switches them on as a host does.
    EXPECT_TRUE (valueOf (output, "input bus 0").endsWith ("(disabled)"));
    EXPECT_EQ (valueOf (output, "audio inputs"), "2");
    EXPECT_EQ (valueOf (output, "audio outputs"), "2");
    EXPECT_EQ (valueOf (output, "midi input"), "yes");
    EXPECT_EQ (valueOf (output, "midi output"), "yes");
    EXPECT_EQ (valueOf (output, "state round trip"), "identical");

    // Both classes of the factory carry the codes in their class id, the sub-categories and flags.
    const auto audioClass = valueOf (output, "class 0");
    const auto controllerClass = valueOf (output, "class 1");
    for (const auto& classLine : { audioClass, controllerClass })
    {
        EXPECT_TRUE (classLine.contains ("(manufacturer Mwvx, plug-in " + juce::String (d.pluginCode) + ")")) << classLine;
        EXPECT_TRUE (classLine.contains ("sub-categories \"" + juce::String (d.subCategories) + "\"")) << classLine;
        EXPECT_TRUE (classLine.contains ("flags " + juce::String (d.classFlags) + " ")) << classLine;
        EXPECT_TRUE (classLine.contains ("version \"3.1.0\" sdk \"VST 3.7.2\"")) << classLine;
        EXPECT_TRUE (classLine.startsWith ("\"" + juce::String (d.name) + "\"")) << classLine;
    }
    EXPECT_TRUE (audioClass.contains ("category \"Audio Module Class\""));
}

TEST_P (ProbeOnBundle, OffersTheHostParametersProgramsAndState)
{
    const auto& d = GetParam();
    int exitCode = -1;
    const auto output = runProbe ({ d.bundle, "--params", "0:1061", "--programs", "128" }, &exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    // After the 1059 parameters the wrapper adds its own automatable bypass and program
    // parameters, then its MIDI controller proxies (not automatable).
    EXPECT_EQ (valueOf (output, "automatable parameters"), "1061");
    EXPECT_TRUE (valueOf (output, "parameter 1059").startsWith ("\"Bypass\""));
    EXPECT_TRUE (valueOf (output, "parameter 1060").startsWith ("\"Program\""));

    struct Named { int index; const char* name; };
    for (auto n : { Named { 0, "V1 OSC1 Freq\"" }, Named { 201, "V2 OSC1 Fine Tune\"" }, Named { 799, "V4 " }, Named { 800, "PROGRAM" }, Named { 801, "CC# 0" },
                    Named { 802, "MOD WHEEL" }, Named { 808, "VOLUME" }, Named { 833, "BANK" }, Named { 834, "CC# 33" },
                    Named { 929, "AT# 0" }, Named { 1056, "AT# 127" }, Named { 1057, "PITCHBEND" },
                    Named { 1058, "CHANNELPRESS" } })
    {
        const auto line = valueOf (output, "parameter " + juce::String (n.index));
        EXPECT_TRUE (line.startsWith ("\"" + juce::String (n.name))) << n.index << ": " << line;
        EXPECT_FALSE (line.contains ("not automatable")) << line;
    }
    // The volume starts at 100 of 127; the program text names bank, number and name.
    EXPECT_TRUE (valueOf (output, "parameter 808").contains ("\"100\"")) << valueOf (output, "parameter 808");
    EXPECT_TRUE (valueOf (output, "parameter 800").contains ("\"A:001 ")) << valueOf (output, "parameter 800");

    EXPECT_EQ (valueOf (output, "programs"), "128");
    EXPECT_EQ (valueOf (output, "program 0"), valueOf (output, "program 127"));
    EXPECT_TRUE (valueOf (output, "program 0").startsWith ("\"----------")) << valueOf (output, "program 0");

    // The preset bank (128,026 bytes), then the edit trailer (2110).
    EXPECT_EQ (valueOf (output, "processor state bytes"), "130136");
    EXPECT_EQ (valueOf (output, "processor state starts"), "Tetra4PluginBankVersion100");
    EXPECT_EQ (valueOf (output, "state round trip"), "identical");
}

TEST_P (ProbeOnBundle, EveryParameterHasItsOwnStableVst3Id)
{
    const auto& d = GetParam();
    int exitCode = -1;
    const auto output = runProbe ({ d.bundle }, &exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    const int numParameters = valueOf (output, "parameters").getIntValue();
    ASSERT_GT (numParameters, 1059);

    // The plug-in's own parameters keep their index as ID, so saved automation finds its target in
    // every version; the wrapper's bypass, program and MIDI controller parameters take others.
    std::map<juce::String, int> parameterWithId;
    for (int i = 0; i < numParameters; ++i)
    {
        const auto id = valueOf (output, "id of parameter " + juce::String (i));
        ASSERT_TRUE (id.isNotEmpty()) << i;
        if (i < 1059)
        {
            EXPECT_EQ (id, juce::String (i));
        }

        const auto [first, inserted] = parameterWithId.emplace (id, i);
        EXPECT_TRUE (inserted) << "parameters " << first->second << " and " << i << " share id " << id;
    }

    EXPECT_EQ (valueOf (output, "parameter ids"), "distinct");
    EXPECT_FALSE (output.contains ("same id ")) << output;
}

TEST_P (ProbeOnBundle, ReopenedStateBringsBackTheProgramAndTheSound)
{
    const auto& d = GetParam();
    const auto& tables = ParameterTables::shared();

    // The sound's parameters (the edit buffer, 0 to 799); the performance controls after them
    // (program change, controllers, pressures, pitch bend) are live MIDI, not part of the sound.
    for (const char* seed : { "17", "4242" })
    {
        int exitCode = -1;
        const auto output = runProbe ({ d.bundle, "--restore", "300", "--restore-params", "0:800", "--seed", seed }, &exitCode);
        EXPECT_EQ (exitCode, 0) << output;

        const auto program = valueOf (output, "restore program");
        EXPECT_EQ (program.upToFirstOccurrenceOf (" ", false, false), program.fromLastOccurrenceOf (" ", false, false)) << program;

        int checked = 0;
        for (const auto& line : juce::StringArray::fromLines (output))
        {
            if (! line.startsWith ("restore parameter "))
                continue;

            // "restore parameter N: set V restored R text "A" restored "B""
            const int index = line.fromFirstOccurrenceOf ("restore parameter ", false, false).getIntValue();
            const auto values = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (": ", false, false), " ", "\"");
            ASSERT_GE (values.size(), 8) << line;
            ASSERT_TRUE (juce::isPositiveAndBelow (index, 800)) << line;

            const float first = values[1].getFloatValue();
            const float restored = values[3].getFloatValue();
            const int maximum = tables.maxValues[index % 200];
            ASSERT_GT (maximum, 0) << line;

            // Within one step of the parameter's range, and the same text in the plug-in.
            EXPECT_LE (std::abs (restored - first), 1.0f / (float) maximum + 1.0e-5f) << line;
            EXPECT_EQ (values[5], values[7]) << line;
            ++checked;
        }

        EXPECT_EQ (checked, 300) << seed;
        EXPECT_EQ (valueOf (output, "restored texts"), "300 of 300") << seed;
        EXPECT_EQ (valueOf (output, "state restoration"), "restored") << seed;
    }
}

// A host that reads values with no message loop between its calls (a headless render, a project
// loaded and read at once) finds every parameter at the restored value as soon as the restore
// returns, and the state read after it is the one restored.
TEST_P (ProbeOnBundle, HeadlessRestoreHoldsEveryValueAtOnce)
{
    const auto& d = GetParam();

    for (const juce::String seed : { "17", "4242" })
    {
        int exitCode = -1;
        const auto output = runProbe ({ d.bundle, "--restore", "headless", "--seed", seed }, &exitCode);

        juce::StringArray missed;
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith ("headless parameter "))
                missed.add (line);

        // Every host parameter but the bypass, and the wrapper's program parameter.
        EXPECT_EQ (valueOf (output, "headless restore"), "1060 parameters, seed " + seed) << output;
        EXPECT_EQ (valueOf (output, "headless first state read again"), "identical") << seed;
        EXPECT_EQ (valueOf (output, "headless values held"), "1060 of 1060") << seed << "\n" << missed.joinIntoString ("\n");
        EXPECT_EQ (valueOf (output, "headless state read again"), "identical") << seed;
        EXPECT_EQ (valueOf (output, "headless restoration"), "restored") << seed;
        EXPECT_EQ (exitCode, 0) << seed;
    }
}

TEST_P (ProbeOnBundle, ScreenshotOfTheEditorIsARealPicture)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    const auto& d = GetParam();
    const auto png = juce::File::createTempFile (".png");
    int exitCode = -1;
    const auto output = runProbe ({ d.bundle, "--screenshot", png.getFullPathName() }, &exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    const auto image = juce::ImageFileFormat::loadFrom (png);
    png.deleteFile();
    ASSERT_TRUE (image.isValid()) << output;
    EXPECT_GE (image.getWidth(), 975);
    EXPECT_GE (image.getHeight(), 596);

    // A blank or single-colour capture has almost no distinct colours; a drawn editor has many.
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            colours.insert (image.getPixelAt (x, y).getARGB());
    EXPECT_GT (colours.size(), 8u);
}

TEST_P (ProbeOnBundle, GivesTheHostNoClockAndNoneOfItsOwnMidiBack)
{
    // The probe plays four blocks with the transport running and the track's notes fed in. The
    // host gets none of them back and no clock: the control build drops the track's MIDI unread
    // and has no clock at all.
    const auto& d = GetParam();
    int exitCode = -1;
    const auto output = runProbe ({ d.bundle, "--play" }, &exitCode);
    ASSERT_EQ (exitCode, 0) << output;

    EXPECT_EQ (valueOf (output, "midi out messages"), "0") << output;
    for (const auto& line : juce::StringArray::fromLines (output))
        EXPECT_FALSE (line.startsWith ("midi out block")) << line;
}

INSTANTIATE_TEST_SUITE_P (Deliverables, ProbeOnBundle, testing::Values (instrument, control),
                          [] (const testing::TestParamInfo<Deliverable>& info) { return std::string (info.param.name); });

namespace
{
/** Gives the probe's plug-ins a fresh temporary home folder while it lives, so the settings folder
    they share (under the home's ".config") is the test's own. */
struct TemporaryHome
{
    TemporaryHome()
    {
        folder.createDirectory();
        const char* old = std::getenv ("HOME");
        hadOld = old != nullptr;
        if (hadOld)
            oldValue = old;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadOld)
            setenv ("HOME", oldValue.toRawUTF8(), 1);
        else
            unsetenv ("HOME");
        folder.deleteRecursively();
    }

    juce::File settingsFolder() const { return folder.getChildFile (".config").getChildFile ("Tralvendir"); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kervex-home", "");
    bool hadOld = false;
    juce::String oldValue;
};

juce::int32 bigEndianAt (const juce::MemoryBlock& block, int p)
{
    const auto* b = static_cast<const juce::uint8*> (block.getData()) + p;
    return (juce::int32) (((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | b[3]);
}

void putBigEndian (juce::MemoryBlock& block, int p, juce::int32 v)
{
    for (int i = 0; i < 4; ++i)
        block[(size_t) (p + i)] = (char) ((juce::uint32) v >> (24 - 8 * i));
}
} // namespace

TEST (ProbeSideBySide, InstrumentAndControlShareTheSettingsFolderInOneProcess)
{
    TemporaryHome home;
    const auto settingsFile = home.settingsFolder().getChildFile ("T4_plugsts.dat");
    const auto tetraDataFile = home.settingsFolder().getChildFile ("data.tt4");

    // The settings an instrument-build instance left: clock on, host forwarding off, latency LARGE
    // with its own delays. The 400-byte default block otherwise.
    juce::MemoryBlock settings (400, true);
    settings[0] = settings[1] = settings[2] = (char) 255;
    settings[3] = 100;
    putBigEndian (settings, 28, 1000);
    putBigEndian (settings, 60, 1);
    settings[6] = 1;
    settings[7] = 1;
    putBigEndian (settings, 68, 333);
    for (int k = 0; k < 6; ++k)
        putBigEndian (settings, 172 + 4 * k, 20 + k);
    putBigEndian (settings, 196, 403);
    putBigEndian (settings, 200, 99);
    ASSERT_TRUE (home.settingsFolder().createDirectory());
    ASSERT_TRUE (settingsFile.replaceWithData (settings.getData(), settings.getSize()));

    // Each build ends first in turn, in both orders of loading.
    for (const auto& [one, other] : { std::pair { instrument, control }, std::pair { control, instrument } })
    {
        SCOPED_TRACE (one.name);
        int exitCode = -1;
        const auto output = runProbe ({ one.bundle, "--alongside", other.bundle, "--rounds", "4" }, &exitCode);
        ASSERT_EQ (exitCode, 0) << output;
        EXPECT_EQ (valueOf (output, "side by side"), "4 rounds") << output;
        EXPECT_TRUE (output.contains (juce::String (one.name) + " and " + other.name)) << output;

        juce::MemoryBlock after;
        ASSERT_TRUE (settingsFile.loadFileAsData (after));
        ASSERT_EQ (after.getSize(), 400u);
        // Both wrote the block whole; the instrument's switches and latency stayed as they were.
        EXPECT_EQ (after[6], 1);
        EXPECT_EQ (after[7], 1);
        EXPECT_EQ (after[4], 0);
        EXPECT_EQ (bigEndianAt (after, 68), 333);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (bigEndianAt (after, 172 + 4 * k), 20 + k) << k;
        EXPECT_EQ (bigEndianAt (after, 196), 403);
        EXPECT_EQ (bigEndianAt (after, 200), 99);

        // The banks were written once, whole, by the first instance to end.
        EXPECT_EQ (tetraDataFile.getSize(), 336019);
    }

    // Both builds still load what the two left, each alone.
    for (const auto& d : { instrument, control })
    {
        int exitCode = -1;
        const auto output = runProbe ({ d.bundle }, &exitCode);
        EXPECT_EQ (exitCode, 0) << output;
        EXPECT_EQ (valueOf (output, "state round trip"), "identical") << d.name;
    }
    EXPECT_EQ (settingsFile.getSize(), 400);
    EXPECT_EQ (tetraDataFile.getSize(), 336019);
}

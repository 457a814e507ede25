/*
 * Tests the processor's legacy host-parameter interface through a test rig. Indices 0 to 799 are
 * four blocks of 200 layer parameters kept in the edit buffer. 800 is the program, 801 to 928 are
 * controllers 0 to 127, 929 to 1056 are poly aftertouch by note, 1057 is pitch bend and 1058 is
 * channel pressure; any other index is outside. A set scales the 0-to-1 host value to a stored
 * number and clamps it to range. When the value changes something, it sends MIDI and posts state
 * events. Queued posts are drained into host gesture and value calls.
 */
#include "ProcessorTestSupport.h"
#include "model/ParameterVocabulary.h"

#include <gtest/gtest.h>

#include <limits>

using namespace proctest;
using traffic::Event;

namespace
{
// Divides by the parameter's maximum, so a stored 3 of 127 gives about 0.0236, which a set scales
// back to 3.
float normalised (int value, int maximum) { return (float) value / (float) maximum; }
} // namespace

TEST (HostParameters, NamesInIndexOrder)
{
    Rig rig;
    auto& p = *rig.processor;
    ASSERT_EQ (legacyHost::numParameters (p), 1059);

    // Index 450 is block 450/200+1 = 3 at position 450%200 = 50, so its name is "V3 " followed by
    // the short name of parameter 50.
    for (int i = 0; i < 800; ++i)
        EXPECT_EQ (legacyHost::name (p, i), "V" + juce::String (i / 200 + 1) + " " + shortParameterName ((juce::uint32) (i % 200))) << i;

    struct Named { int index; const char* name; };
    // Controllers sit at 801 plus their number, with names for 1 (MOD WHEEL), 7 (VOLUME) and 32
    // (BANK). 929 plus a note is that note's aftertouch. 1059 and -1 are outside and name nothing.
    for (auto n : { Named { 800, "PROGRAM" }, Named { 801, "CC# 0" }, Named { 802, "MOD WHEEL" }, Named { 807, "CC# 6" },
                    Named { 808, "VOLUME" }, Named { 833, "BANK" }, Named { 834, "CC# 33" }, Named { 928, "CC# 127" },
                    Named { 929, "AT# 0" }, Named { 1056, "AT# 127" }, Named { 1057, "PITCHBEND" },
                    Named { 1058, "CHANNELPRESS" }, Named { 1059, "" }, Named { -1, "" } })
        EXPECT_EQ (legacyHost::name (p, n.index), n.name) << n.index;
}

TEST (HostParameters, ValuesAndTextsFollowTheEditBufferAndTheHostValues)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    // Index 205 is position 5 of layer B, and its maximum comes from the per-position table, so
    // the test holds whatever that range is.
    const int position = 5;
    const int maximum = link.maxValues[position];
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        link.presetBank.editBuffer.set (200 + position, (juce::uint8) (maximum / 2));
    }

    // Half the maximum, by integer division, reads back as that number over the maximum, and its
    // text follows the display kind of position 5.
    EXPECT_FLOAT_EQ (legacyHost::value (p, 200 + position), normalised (maximum / 2, maximum));
    EXPECT_EQ (legacyHost::text (p, 200 + position),
               parameterValueText ((int) link.displayKinds[position], maximum / 2));

    // Volume starts at 100; every other host value at 0.
    EXPECT_FLOAT_EQ (legacyHost::value (p, 808), 100.0f / 127.0f);
    EXPECT_EQ (legacyHost::text (p, 808), "100");
    EXPECT_EQ (legacyHost::value (p, 1057), 0.0f);
    EXPECT_EQ (legacyHost::value (p, 1059), 0.0f);
    EXPECT_EQ (legacyHost::text (p, 1059), "");

    // Pitch bend divides by 16363: its full value is 1.
    legacyHost::set (p, 1057, 1.0f);
    // A full bend is stored as the integer 16363, which reads back exactly 1.0.
    EXPECT_EQ (p.getHostValue (1057), 16363);
    EXPECT_FLOAT_EQ (legacyHost::value (p, 1057), 1.0f);

    // The bank divides by 3 in program mode and by 1 in combo mode.
    legacyHost::set (p, 833, 1.0f / 3.0f);
    // 1/3 times 3 gives bank 1.
    EXPECT_EQ (p.getHostValue (833), 1);
    EXPECT_FLOAT_EQ (legacyHost::value (p, 833), 1.0f / 3.0f);
    link.mode = tetraComboMode;
    // Only the mode changes here: the same stored 1 now divides by 1 and reads back as 1.0.
    EXPECT_FLOAT_EQ (legacyHost::value (p, 833), 1.0f);
}

TEST (HostParameters, ProgramTextNamesBankNumberAndName)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();

    legacyHost::set (p, 833, 1.0f / 3.0f);
    legacyHost::set (p, 800, 4.0f / 127.0f);
    // Bank 1 and program 4 give "B:005 ": the bank letter, then the program counted from 1 in
    // three digits, then its name from that bank.
    EXPECT_EQ (legacyHost::text (p, 800), "B:005 " + programNameInBank (*link.programBanks[1], 4));
    EXPECT_EQ (legacyHost::text (p, 833), "B");

    legacyHost::set (p, 833, 0.0f);
    legacyHost::set (p, 800, 99.0f / 127.0f);
    // Program 99 of bank A shows as "A:100".
    EXPECT_TRUE (legacyHost::text (p, 800).startsWith ("A:100 "));

    // A bank value past 1 counts as 1: bank D, the last that exists.
    legacyHost::set (p, 833, 4.0f / 3.0f);
    // 4/3 times 3 is 4, which is clamped to 3.
    EXPECT_EQ (p.getHostValue (833), 3);
    EXPECT_EQ (legacyHost::text (p, 800), "D:100 " + programNameInBank (*link.programBanks[3], 99));
}

TEST (HostParameters, ValuesOutsideZeroToOneCountAsTheNearerEnd)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    const int position = 5;
    const int maximum = link.maxValues[position];
    // The extreme floats check that scaling still lands on the maximum or on 0.
    const float largest = std::numeric_limits<float>::max();

    struct Case { const char* label; int index; float value; int stored; const char* text; };
    const Case cases[] = {
        { "layer parameter above 1", position, 1.5f, maximum, nullptr },
        { "layer parameter far above 1", position, 1000.0f, maximum, nullptr },
        { "layer parameter at the largest float", position, largest, maximum, nullptr },
        { "layer parameter below 0", position, -0.5f, 0, nullptr },
        { "layer parameter at the lowest float", position, -largest, 0, nullptr },
        { "bank above 1", 833, 4.0f / 3.0f, 3, "D" },
        { "bank far above 1", 833, 100.0f, 3, "D" },
        { "bank below 0", 833, -1.0f / 3.0f, 0, "A" },
        { "pitch bend above 1", 1057, 2.0f, 16363, "16363" },
        { "volume below 0", 808, -1.0f, 0, "0" },
    };

    for (auto& c : cases)
    {
        // From the middle, so each value is a change.
        legacyHost::set (p, c.index, 0.5f);
        legacyHost::set (p, c.index, c.value);

        // Layer parameters are read from the edit buffer under its lock; the other indices are
        // checked through their host value and the text the host would show.
        if (c.index < 800)
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            EXPECT_EQ (link.presetBank.editBuffer[c.index], c.stored) << c.label;
        }
        else
        {
            EXPECT_EQ (p.getHostValue (c.index), c.stored) << c.label;
            EXPECT_EQ (legacyHost::text (p, c.index), juce::String (c.text)) << c.label;
        }
    }
}

TEST (HostParameters, LayerParameterIsStoredSentAndAnnounced)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    const int maximum = link.maxValues[5];

    // Three of the maximum at index 5 is stored as 3, sent as one NRPN on channel 1, and announced
    // as a single parameter-value event.
    legacyHost::set (p, 5, normalised (3, maximum));
    EXPECT_EQ (link.presetBank.editBuffer[5], 3);
    EXPECT_EQ (rig.takeSent(), nrpn (1, link.parameterIndexToNrpn (5), 3));
    EXPECT_EQ (traffic::takeEvents (link), (std::vector<Event> { { StateEventType::parameterValue, 5, 3 } }));

    // The same value again changes nothing: nothing is sent or posted.
    legacyHost::set (p, 5, normalised (3, maximum));
    EXPECT_TRUE (rig.takeSent().empty());
    EXPECT_TRUE (traffic::takeEvents (link).empty());

    // Outside the parameters nothing happens.
    legacyHost::set (p, 1059, 1.0f);
    // Indices 1059 and -1 are outside, and a NaN for parameter 6 sends and posts nothing either.
    legacyHost::set (p, -1, 1.0f);
    legacyHost::set (p, 6, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (rig.takeSent().empty());
    EXPECT_TRUE (traffic::takeEvents (link).empty());
}

TEST (HostParameters, LayeredNumbersAndChannelsByMode)
{
    struct Case
    {
        const char* what;
        int mode;
        bool multi;
        int index;
        int layered;       // -1: stored only
        // One-based MIDI channel; in multi mode it also selects the voice offset that is taken off
        // the number.
        int channel;
    };
    const Case cases[] = {
        { "program mode, layer B", tetraProgramMode, false, 210, 210, 1 },
        { "program mode, layer 3 is stored only", tetraProgramMode, false, 450, -1, 0 },
        { "program mode, multi, layer B", tetraProgramMode, true, 210, 778, 2 },
        { "program mode, multi, layer 4", tetraProgramMode, true, 650, 1330, 4 },
        { "combo mode, voice 2", tetraComboMode, false, 250, 818, 1 },
        { "combo mode, voice 1", tetraComboMode, false, 50, 562, 1 },
        { "combo mode, multi, voice 2", tetraComboMode, true, 250, 818, 2 },
    };

    for (const auto& c : cases)
    {
        // A fresh rig for each case, so the mode and earlier sets do not carry over.
        Rig rig;
        auto& link = rig.link();
        link.mode = c.mode;
        link.multiMode = c.multi;
        const int position = c.index % 200;

        // Normalised (1, maximum of its position) makes each set store 1.
        legacyHost::set (*rig.processor, c.index, normalised (1, link.maxValues[position]));
        // Every index is stored, even a layer-3 index in program mode, which is neither sent nor
        // announced.
        EXPECT_EQ (link.presetBank.editBuffer[c.index], 1) << c.what;

        if (c.layered < 0)
        {
            EXPECT_TRUE (rig.takeSent().empty()) << c.what;
            EXPECT_TRUE (traffic::takeEvents (link).empty()) << c.what;
            continue;
        }

        // Multi mode sends voice numbers without their voice offset, on the voice's channel.
        int number = link.parameterIndexToNrpn (c.layered);
        if (c.multi)
            number -= kervex::model::voiceOffsets[c.channel - 1];

        // For example, index 650 in multi program mode becomes layered 1330 and goes out on
        // channel 4, with voiceOffsets[3] subtracted.
        EXPECT_EQ (rig.takeSent(), nrpn (c.channel, number, 1)) << c.what;
        // The event carries the layered index, not the index that was set.
        EXPECT_EQ (traffic::takeEvents (link), (std::vector<Event> { { StateEventType::parameterValue, c.layered, 1 } })) << c.what;
    }
}

TEST (HostParameters, ControllersPressuresAndBendGoOutAtOnce)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    // Base channel 3 puts 2 in the low nibble of every status byte: 0xB2, 0xA2, 0xD2, 0xE2.
    link.baseChannel = 3;

    legacyHost::set (p, 808, 64.0f / 127.0f);
    legacyHost::set (p, 802, 10.0f / 127.0f);
    // 929 + 60 is the aftertouch of note 60.
    legacyHost::set (p, 929 + 60, 33.0f / 127.0f);
    legacyHost::set (p, 1058, 90.0f / 127.0f);
    // 8192 of 16363 goes out as LSB 0 and MSB 64, since 64 × 128 = 8192.
    legacyHost::set (p, 1057, 8192.0f / 16363.0f);

    EXPECT_EQ (rig.takeSent(), (std::vector<traffic::Bytes> { { 0xB2, 7, 64 }, { 0xB2, 1, 10 }, { 0xA2, 60, 33 },
                                                               { 0xD2, 90 }, { 0xE2, 0, 64 } }));
    // Only the mod wheel and pitch bend are announced; volume and both pressures are sent but post
    // no event.
    EXPECT_EQ (traffic::takeEvents (link), (std::vector<Event> { { StateEventType::controller, 1, 10 },
                                                                 { StateEventType::pitchBend, 0, 64 } }));

    // The bank is only stored; the program selects it (once the editor is open a program only
    // loads the edit buffer, so bank select and program change are all that goes out).
    link.editorOpened = true;
    // 2/3 times 3 stores bank 2 for layer 0, and nothing goes out.
    legacyHost::set (p, 833, 2.0f / 3.0f);
    EXPECT_TRUE (rig.takeSent().empty());
    EXPECT_EQ (link.layerBank[0], 2);

    legacyHost::set (p, 800, 7.0f / 127.0f);
    EXPECT_EQ (link.layerProgram[0], 7);
    // The program goes out on channel 3 as bank select (controller 32) with the stored bank,
    // followed by program change 7.
    EXPECT_EQ (rig.takeSent(), (std::vector<traffic::Bytes> { { 0xB2, 32, 2 }, { 0xC2, 7 } }));
}

TEST (HostParameters, QueueDrainTurnsPostsIntoHostGestures)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& link = rig.link();
    HostRecorder host;
    p.addListener (&host);
    const float value = normalised (1, link.maxValues[10]);

    // Begins and ends are each posted twice across two drains, yet the host sees one begin, the
    // value, and one end.
    link.gestureBeginQueue->postGestureBegin (10);
    link.gestureBeginQueue->postGestureBegin (10);
    link.valueQueue->postValue (10, value);
    rig.drainQueues();
    link.gestureEndQueue->postGestureEnd (10);
    link.gestureEndQueue->postGestureEnd (10);
    rig.drainQueues();

    // Begin and end calls carry no value and are recorded with 0.
    EXPECT_EQ (host.calls, (std::vector<HostRecorder::Call> { { 'b', 10, 0.0f }, { 'v', 10, value }, { 'e', 10, 0.0f } }));
    // The drained value is applied like a host set: stored in the edit buffer and sent as an NRPN.
    EXPECT_EQ (link.presetBank.editBuffer[10], 1);
    EXPECT_EQ (rig.takeSent(), nrpn (1, link.parameterIndexToNrpn (10), 1));

    // Values without a gesture (the wheels post those) reach the host all the same.
    host.calls.clear();
    link.valueQueue->postValue (1057, 0.5f);
    rig.drainQueues();
    EXPECT_EQ (host.calls, (std::vector<HostRecorder::Call> { { 'v', 1057, 0.5f } }));
    p.removeListener (&host);
}

TEST (HostParameters, QueuedControllerValuesAreSentAgainUnlessZero)
{
    Rig rig;
    auto& link = rig.link();

    // 0 meets the truncated host value 0 and changes nothing.
    link.valueQueue->postValue (808, 0.0f);
    rig.drainQueues();
    EXPECT_TRUE (rig.takeSent().empty());

    // A nonzero value equal to the previous one is applied and sent again.
    for (int i = 0; i < 2; ++i)
    {
        link.valueQueue->postValue (808, 64.0f / 127.0f);
        rig.drainQueues();
        // With the default base channel the status byte is 0xB0, and volume 64 goes out on both
        // rounds.
        EXPECT_EQ (rig.takeSent(), (std::vector<traffic::Bytes> { { 0xB0, 7, 64 } })) << i;
    }
}

TEST (HostParameters, ClosedOutputStillStoresAndAnnounces)
{
    TestPlatform platform;
    KervexAudioProcessor processor (platform.services());
    // There is no connect call here, so the link's MIDI output stays closed.
    auto& link = processor.midiState;
    // Discards any events already queued, so only the sets below are checked.
    link.takeStateEvents();

    legacyHost::set (processor, 5, normalised (4, link.maxValues[5]));
    legacyHost::set (processor, 808, 1.0f);
    EXPECT_EQ (link.presetBank.editBuffer[5], 4);
    EXPECT_EQ (processor.getHostValue (808), 127);
    // Volume 1.0 stores 127 but, as a controller other than the mod wheel, posts no event.
    EXPECT_EQ (traffic::takeEvents (link), (std::vector<Event> { { StateEventType::parameterValue, 5, 4 } }));
}

TEST (HostParameters, AutomationReachesTheTetrasEditBuffer)
{
    TestPlatform platform;
    // A simulated unit on the platform's MIDI and clock, set up to take NRPN bytes.
    SimulatedTetra tetra (platform.midi, platform.clock, traffic::tetraOptionsWithNrpnBytes());
    auto processor = std::make_unique<KervexAudioProcessor> (platform.services());
    auto& link = processor->midiState;
    traffic::connect (link, true);

    // Layer A parameter 20 and layer B parameter 30, as a host automates them.
    const int maxA = link.maxValues[20], maxB = link.maxValues[30];
    legacyHost::set (*processor, 20, normalised (maxA / 3, maxA));
    // Index 230 is position 30 of layer B, set to its maximum.
    legacyHost::set (*processor, 230, normalised (maxB, maxB));
    // Waits until the simulated unit has handled all traffic before it is read; the assert ends
    // the test if it never becomes idle.
    ASSERT_TRUE (tetra.waitUntilIdle());

    EXPECT_EQ (tetra.nrpnValue (link.parameterIndexToNrpn (20)), maxA / 3);
    EXPECT_EQ (tetra.nrpnValue (link.parameterIndexToNrpn (230)), maxB);
    const auto editBuffer = tetra.getProgramEditBuffer();
    // Maps the NRPN back to a parameter index to find the matching entry in the unit's program
    // edit buffer.
    EXPECT_EQ (editBuffer[(size_t) link.nrpnToParameterIndex (link.parameterIndexToNrpn (20))], maxA / 3);
    // Destroys the processor explicitly while the platform and the simulated unit still exist.
    processor.reset();
}

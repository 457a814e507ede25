/*
 * Tests the simulated instrument: the byte packing of its dumps, its replies to sysex requests,
 * how it stores incoming dumps, its NRPN and program-change handling, the messages it sends on its
 * own, its deliberate misbehaviour and its timing at MIDI wire speed. Every test goes through a
 * Link, which opens an output into the simulator and an input that records whatever the simulator
 * sends back, both on a TestPlatform whose clock the tests set by hand. send and received each
 * wait until the simulator is idle, so once send returns the message has been handled and any
 * reply is either delivered or, at wire speed, stamped for a later clock time.
 */
#include "support/DsiPacking.h"
#include "support/SimulatedTetra.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

using TetraBytes = SimulatedTetra::Bytes;
using Mode = SimulatedTetra::Mode;

namespace
{
    // Copies the raw bytes, status byte included, so replies compare as plain vectors.
    TetraBytes bytesOf (const juce::MidiMessage& message)
    {
        return TetraBytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
    }

    juce::MidiMessage messageOf (const TetraBytes& bytes)
    {
        return juce::MidiMessage (bytes.data(), (int) bytes.size());
    }

    // Takes head by value so the caller's bytes stay untouched.
    TetraBytes concat (TetraBytes head, const TetraBytes& tail)
    {
        head.insert (head.end(), tail.begin(), tail.end());
        return head;
    }

    // Distinct bytes over the whole 0-255 range, so top bits and positions both matter.
    TetraBytes pattern (int size, int seed)
    {
        // Because the step 37 is odd, the values run through all 256 before repeating, e.g. seed 1
        // gives 1, 38, 75.
        TetraBytes data ((std::size_t) size);
        for (int i = 0; i < size; ++i)
            data[(std::size_t) i] = (std::uint8_t) ((i * 37 + seed) & 0xff);
        return data;
    }

    // The plug-in's end of the link: an output that feeds the simulator and an open input that
    // collects what the simulator sends.
    class Link final : private juce::MidiInputCallback
    {
    public:
        // Members are built in declaration order: platform and tetra first, then the mutex and
        // vector the callback uses, then the ports, so the input only starts once everything it
        // writes into exists.
        explicit Link (SimulatedTetra::Options options = {})
            : tetra (platform.midi, platform.clock, std::move (options)),
              output (platform.midi.openOutput ("Tetra")),
              input (platform.midi.openInput ("Tetra", *this))
        {
            input->start();
        }

        // Stops delivery before any member is destroyed, so no callback runs against a
        // half-destroyed Link.
        ~Link() override { input->stop(); }

        // Waiting for idle means the message and anything it triggers are handled before the test
        // goes on.
        void send (const TetraBytes& bytes)
        {
            output->sendMessageNow (messageOf (bytes));
            EXPECT_TRUE (tetra.waitUntilIdle());
        }

        // Returns a copy taken under the lock after the same wait, so a test can keep it while
        // more messages arrive.
        std::vector<TetraBytes> received()
        {
            EXPECT_TRUE (tetra.waitUntilIdle());
            std::lock_guard<std::mutex> guard (mutex);
            return receivedBytes;
        }

        TestPlatform platform;
        SimulatedTetra tetra;

    private:
        // Takes the mutex that received() also takes, since the vector is shared between the two.
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            std::lock_guard<std::mutex> guard (mutex);
            receivedBytes.push_back (bytesOf (message));
        }

        std::mutex mutex;
        std::vector<TetraBytes> receivedBytes;
        std::unique_ptr<MidiOutputPort> output;
        std::unique_ptr<MidiInputPort> input;
    };

    // NRPNs below 384 land on byte 383 - nrpn, filling the 384-byte edit buffer back to front,
    // e.g. 5 on 378 and 205 on 178; 400 and above give -1.
    int programModeByte (int nrpn) { return nrpn < 400 ? 383 - nrpn : -1; }
    // NRPNs 512 to 1535 land back to front in the 1024-byte combo edit buffer, e.g. 1034 on byte
    // 501, and -1 outside that range.
    int comboModeByte (int nrpn) { return nrpn >= 512 && nrpn < 1536 ? 1535 - nrpn : -1; }

    // A position table made up for the tests: the simulator must put each value where it says.
    SimulatedTetra::Options withPositionTable()
    {
        SimulatedTetra::Options options;
        // Both mappings run backwards, so writing at the NRPN number itself would land on the
        // wrong byte.
        options.bytePosition = [] (Mode mode, int nrpn) { return mode == Mode::program ? programModeByte (nrpn) : comboModeByte (nrpn); };
        return options;
    }
}

//==============================================================================
TEST (SimulatedTetraPacking, PacksGroupsOfSevenBehindTheirTopBits)
{
    struct Case { const char* what; TetraBytes data, packed; };
    // Each group of up to seven data bytes goes out as one byte of their top bits, bit i for the
    // group's i-th byte, followed by each byte's low seven bits; in the first case bytes 0, 2 and
    // 5 have their top bit set, giving 1 + 4 + 32 = 0x25.
    const Case cases[] = {
        { "one full group", { 0x80, 0x01, 0xff, 0x7f, 0x00, 0x81, 0x02 }, { 0x25, 0x00, 0x01, 0x7f, 0x7f, 0x00, 0x01, 0x02 } },
        { "a full group and a short one", { 0, 0, 0, 0, 0, 0, 0x80, 0xc0, 0x05 }, { 0x40, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0x40, 0x05 } },
        { "a short group alone", { 0x90, 0x10, 0xa0 }, { 0x05, 0x10, 0x10, 0x20 } },
        { "nothing", {}, {} },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (TestDsiPacking::pack (c.data), c.packed) << c.what;
        EXPECT_EQ (TestDsiPacking::unpack (c.packed), c.data) << c.what;
    }
}

TEST (SimulatedTetraPacking, SizesAndRoundTrips)
{
    struct Case { int dataBytes, packedBytes; };
    // A full group costs 8 bytes and a last group of k bytes costs k + 1: 384 bytes are 54 groups
    // and 6 more, 54 * 8 + 7 = 439, and 1024 are 146 groups and 2 more, 1168 + 3 = 1171.
    for (auto c : { Case { 256, 293 }, Case { 384, 439 }, Case { 1024, 1171 }, Case { 7, 8 }, Case { 8, 10 } })
    {
        const auto data = pattern (c.dataBytes, 3);
        const auto packed = TestDsiPacking::pack (data);
        EXPECT_EQ (TestDsiPacking::packedSize ((std::size_t) c.dataBytes), (std::size_t) c.packedBytes) << c.dataBytes;
        EXPECT_EQ (packed.size(), (std::size_t) c.packedBytes) << c.dataBytes;
        // Every packed byte must be below 0x80 to be legal inside a sysex message.
        EXPECT_TRUE (std::all_of (packed.begin(), packed.end(), [] (std::uint8_t b) { return b < 0x80; })) << c.dataBytes;
        EXPECT_EQ (TestDsiPacking::unpack (packed), data) << c.dataBytes;
    }
}

//==============================================================================
TEST (SimulatedTetra, AnswersEachRequestWithADumpOfItsExactSize)
{
    Link link;
    link.tetra.setProgram (2, 5, pattern (384, 1));
    link.tetra.setProgramEditBuffer (pattern (384, 2));
    link.tetra.setCombo (127, pattern (1024, 3));
    link.tetra.setComboEditBuffer (pattern (1024, 4));

    struct Case { const char* what; TetraBytes request; std::size_t size; TetraBytes header; TetraBytes data; };
    // Reply sizes are header, packed data and the closing 0xf7: 6 + 439 + 1 = 446 for a stored
    // program, 4 + 439 + 1 = 444 for its edit buffer, 5 + 1171 + 1 = 1177 and 4 + 1171 + 1 = 1176
    // for the combos.
    const Case cases[] = {
        { "program", { 0xf0, 0x01, 0x26, 0x05, 0x02, 0x05, 0xf7 }, 446, { 0xf0, 0x01, 0x26, 0x02, 0x02, 0x05 }, pattern (384, 1) },
        { "program edit buffer", { 0xf0, 0x01, 0x26, 0x06, 0xf7 }, 444, { 0xf0, 0x01, 0x26, 0x03 }, pattern (384, 2) },
        { "combo", { 0xf0, 0x01, 0x26, 0x21, 0x7f, 0xf7 }, 1177, { 0xf0, 0x01, 0x26, 0x22, 0x7f }, pattern (1024, 3) },
        { "combo edit buffer", { 0xf0, 0x01, 0x26, 0x38, 0xf7 }, 1176, { 0xf0, 0x01, 0x26, 0x37 }, pattern (1024, 4) },
    };

    for (const auto& c : cases)
    {
        // Counting replies before each request lets the cases share one link and still check that
        // exactly one reply came back.
        const auto before = link.received().size();
        link.send (c.request);
        const auto received = link.received();
        ASSERT_EQ (received.size(), before + 1) << c.what;

        const auto& reply = received.back();
        ASSERT_EQ (reply.size(), c.size) << c.what;
        EXPECT_EQ (TetraBytes (reply.begin(), reply.begin() + (std::ptrdiff_t) c.header.size()), c.header) << c.what;
        EXPECT_EQ (reply.back(), 0xf7) << c.what;
        // Unpacks only what lies between the header and the final 0xf7.
        EXPECT_EQ (TestDsiPacking::unpack (reply.data() + c.header.size(), reply.size() - c.header.size() - 1), c.data) << c.what;
    }
}

TEST (SimulatedTetra, ProgramDumpMatchesAHandMadeFixture)
{
    Link link;
    auto program = TetraBytes (384);
    // Bytes 0 and 6 carry top bits, so the first group's top-bit byte is 0x41 (bits 0 and 6), and
    // byte 7 opens the second group as 0x01 followed by 0x7f.
    program[0] = 0xc8;
    program[1] = 0x03;
    program[6] = 0x80;
    program[7] = 0xff;
    program[383] = 0x81;
    link.tetra.setProgram (2, 5, program);

    link.send ({ 0xf0, 0x01, 0x26, 0x05, 0x02, 0x05, 0xf7 });
    const auto received = link.received();
    ASSERT_EQ (received.size(), 1u);

    // 384 bytes are 54 full groups and a last group of 6: byte 383 is the last group's sixth.
    auto expected = TetraBytes { 0xf0, 0x01, 0x26, 0x02, 0x02, 0x05,
                            0x41, 0x48, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x01, 0x7f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
    // Everything between the first two groups and the last eight bytes stays zero; in the last
    // group byte 383 is index 5, so its top-bit byte is 0x20 and 0x81 leaves 0x01.
    expected.resize (446 - 8);
    expected.insert (expected.end(), { 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xf7 });
    EXPECT_EQ (received[0], expected);
}

TEST (SimulatedTetra, GlobalDumpSendsEachValueLowNibbleFirst)
{
    SimulatedTetra::Options options;
    // Three globals keep the dump short enough to write out: 0xa5 goes out as 0x05 then 0x0a, 0xf0
    // as 0x00 then 0x0f.
    options.numGlobals = 3;
    Link link (options);
    link.tetra.setGlobal (0, 0xa5);
    link.tetra.setGlobal (1, 0x0f);
    link.tetra.setGlobal (2, 0xf0);

    link.send ({ 0xf0, 0x01, 0x26, 0x0e, 0xf7 });
    EXPECT_EQ (link.received(), (std::vector<TetraBytes> { { 0xf0, 0x01, 0x26, 0x0f, 0x05, 0x0a, 0x0f, 0x00, 0x00, 0x0f, 0xf7 } }));

    Link defaultSize;
    defaultSize.send ({ 0xf0, 0x01, 0x26, 0x0e, 0xf7 });
    ASSERT_EQ (defaultSize.received().size(), 1u);
    // Four header bytes, two nibbles per global and the closing 0xf7.
    EXPECT_EQ (defaultSize.received()[0].size(), (std::size_t) (4 + 2 * SimulatedTetra::defaultNumGlobals + 1));
}

TEST (SimulatedTetra, AnswersTheUniversalDeviceInquiry)
{
    Link link;
    link.send ({ 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 });
    EXPECT_EQ (link.received(), (std::vector<TetraBytes> { { 0xf0, 0x7e, 0x7f, 0x06, 0x02, 0x01, 0x26, 0x01, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0xf7 } }));
}

TEST (SimulatedTetra, IgnoresMalformedAndForeignRequests)
{
    const TetraBytes requests[] = {
        { 0xf0, 0x01, 0x26, 0x05, 0x04, 0x00, 0xf7 },  // bank 5 does not exist
        { 0xf0, 0x01, 0x26, 0x05, 0x00, 0xf7 },        // program number missing
        { 0xf0, 0x01, 0x26, 0x06, 0x00, 0xf7 },        // an argument too many
        { 0xf0, 0x02, 0x26, 0x06, 0xf7 },              // another maker
        { 0xf0, 0x01, 0x27, 0x06, 0xf7 },              // another device
    };

    // All five share one link, and none of them may bring a reply.
    Link link;
    for (const auto& request : requests)
        link.send (request);
    EXPECT_TRUE (link.received().empty());
}

TEST (SimulatedTetra, StoresProgramAndComboDumpsAndLoadsEditBufferDumps)
{
    struct Case
    {
        const char* what;
        TetraBytes header;
        int dataBytes;
        // Reads back wherever the dump should have landed.
        std::function<TetraBytes (SimulatedTetra&)> landing;
    };
    const Case cases[] = {
        { "program into bank D slot 128", { 0xf0, 0x01, 0x26, 0x02, 0x03, 0x7f }, 384, [] (SimulatedTetra& t) { return t.getProgram (3, 127); } },
        { "program edit buffer", { 0xf0, 0x01, 0x26, 0x03 }, 384, [] (SimulatedTetra& t) { return t.getProgramEditBuffer(); } },
        { "combo into slot 10", { 0xf0, 0x01, 0x26, 0x22, 0x09 }, 1024, [] (SimulatedTetra& t) { return t.getCombo (9); } },
        { "combo edit buffer", { 0xf0, 0x01, 0x26, 0x37 }, 1024, [] (SimulatedTetra& t) { return t.getComboEditBuffer(); } },
    };

    for (const auto& c : cases)
    {
        Link link;
        const auto data = pattern (c.dataBytes, 5);
        const auto packed = TestDsiPacking::pack (data);

        // One packed byte short: not a dump of this kind, so nothing changes.
        link.send (concat (concat (c.header, TetraBytes (packed.begin(), packed.end() - 1)), { 0xf7 }));
        // A fresh simulator holds zeros, so an ignored dump reads back as all-zero data of the
        // right size.
        EXPECT_EQ (c.landing (link.tetra), TetraBytes ((std::size_t) c.dataBytes)) << c.what;

        link.send (concat (concat (c.header, packed), { 0xf7 }));
        EXPECT_EQ (c.landing (link.tetra), data) << c.what;

        // Edit buffer dumps load without storing; dumps into a slot leave the edit buffers alone.
        EXPECT_EQ (link.tetra.getProgram (0, 0), TetraBytes (384)) << c.what;
        EXPECT_EQ (link.tetra.getCombo (0), TetraBytes (1024)) << c.what;
        // Headers longer than four bytes carry a slot number, so these cases must leave both edit
        // buffers zero.
        if (c.header.size() > 4)
        {
            EXPECT_EQ (link.tetra.getProgramEditBuffer(), TetraBytes (384)) << c.what;
            EXPECT_EQ (link.tetra.getComboEditBuffer(), TetraBytes (1024)) << c.what;
        }
        // Incoming dumps are never answered.
        EXPECT_TRUE (link.received().empty()) << c.what;
    }
}

//==============================================================================
TEST (SimulatedTetra, AppliesNrpnToTheEditBufferOfItsMode)
{
    struct Cc { int channel, controller, value; };
    struct Case { const char* what; Mode mode; std::vector<Cc> messages; int nrpn, value; };
    // Controllers 99 and 98 set the NRPN's high and low 7 bits and 6 and 38 the value's, so 0, 5
    // then 1, 72 sets NRPN 5 to 1 * 128 + 72 = 200, while 96 steps a value up and 97 down, taking
    // 50 to 51.
    const Case cases[] = {
        { "layer A, value above 127", Mode::program, { { 1, 99, 0 }, { 1, 98, 5 }, { 1, 6, 1 }, { 1, 38, 72 } }, 5, 200 },
        { "layer B", Mode::program, { { 1, 99, 1 }, { 1, 98, 77 }, { 1, 6, 0 }, { 1, 38, 3 } }, 205, 3 },
        { "combo voice 3", Mode::combo, { { 1, 99, 8 }, { 1, 98, 10 }, { 1, 6, 0 }, { 1, 38, 127 } }, 1034, 127 },
        { "value entered again without selecting", Mode::program,
          { { 1, 99, 0 }, { 1, 98, 20 }, { 1, 6, 0 }, { 1, 38, 50 }, { 1, 6, 0 }, { 1, 38, 9 } }, 20, 9 },
        { "stepped up twice and down once", Mode::program,
          { { 1, 99, 0 }, { 1, 98, 20 }, { 1, 6, 0 }, { 1, 38, 50 }, { 1, 96, 1 }, { 1, 96, 1 }, { 1, 97, 1 } }, 20, 51 },
        { "another channel", Mode::program, { { 2, 99, 0 }, { 2, 98, 5 }, { 2, 6, 0 }, { 2, 38, 7 } }, 5, -1 },
    };

    for (const auto& c : cases)
    {
        Link link (withPositionTable());
        // Combo mode is entered by sysex first, so the value lands in the combo edit buffer.
        if (c.mode == Mode::combo)
            link.send ({ 0xf0, 0x01, 0x26, 0x31, 0xf7 });

        for (auto cc : c.messages)
            link.send (bytesOf (juce::MidiMessage::controllerEvent (cc.channel, cc.controller, cc.value)));

        // nrpnValue gives -1 when nothing was applied, as in the channel 2 case.
        EXPECT_EQ (link.tetra.nrpnValue (c.nrpn), c.value) << c.what;

        // Both edit buffers start as zeros and only the mapped byte may change.
        auto expectedProgram = TetraBytes (384), expectedCombo = TetraBytes (1024);
        if (c.value >= 0)
        {
            if (c.mode == Mode::program)
                expectedProgram[(std::size_t) programModeByte (c.nrpn)] = (std::uint8_t) c.value;
            else
                expectedCombo[(std::size_t) comboModeByte (c.nrpn)] = (std::uint8_t) c.value;
        }
        EXPECT_EQ (link.tetra.getProgramEditBuffer(), expectedProgram) << c.what;
        EXPECT_EQ (link.tetra.getComboEditBuffer(), expectedCombo) << c.what;
    }
}

TEST (SimulatedTetra, SwitchesModeAndSelectsProgramsOrCombos)
{
    Link link;
    link.tetra.setProgram (2, 9, pattern (384, 6));
    link.tetra.setCombo (9, pattern (1024, 7));
    EXPECT_EQ (link.tetra.getMode(), Mode::program);

    link.send ({ 0xf0, 0x01, 0x26, 0x31, 0xf7 });
    EXPECT_EQ (link.tetra.getMode(), Mode::combo);
    // In combo mode program change 9 loads combo 9 and leaves the program edit buffer alone.
    link.send ({ 0xc0, 0x09 });
    EXPECT_EQ (link.tetra.getComboEditBuffer(), pattern (1024, 7));
    EXPECT_EQ (link.tetra.getProgramEditBuffer(), TetraBytes (384));

    link.send ({ 0xf0, 0x01, 0x26, 0x30, 0xf7 });
    EXPECT_EQ (link.tetra.getMode(), Mode::program);
    // Controller 0x20 picks bank 2 before the program change, so together they load bank 2 program
    // 9.
    link.send ({ 0xb0, 0x20, 0x02 });
    link.send ({ 0xc0, 0x09 });
    EXPECT_EQ (link.tetra.getBank(), 2);
    EXPECT_EQ (link.tetra.getProgramNumber(), 9);
    EXPECT_EQ (link.tetra.getProgramEditBuffer(), pattern (384, 6));
}

TEST (SimulatedTetra, SendsItsOwnEditsNotesAndProgramChangesOnItsChannel)
{
    auto options = withPositionTable();
    // Channel 3 puts 2 in the low nibble of each status byte, as in 0xb2 and 0x92.
    options.channel = 3;
    Link link (options);
    link.tetra.setProgram (2, 9, pattern (384, 8));

    link.tetra.sendBankSelect (2);
    link.tetra.sendProgramChange (9);
    link.tetra.sendNrpn (205, 200);
    link.tetra.sendNoteOn (60, 100);
    link.tetra.sendNoteOff (60);

    // sendNrpn (205, 200) goes out as the same four-controller split the simulator accepts on
    // input: high 1, low 77, then value 1 and 72.
    EXPECT_EQ (link.received(), (std::vector<TetraBytes> { { 0xb2, 0x20, 0x02 }, { 0xc2, 0x09 },
                                                      { 0xb2, 0x63, 0x01 }, { 0xb2, 0x62, 0x4d }, { 0xb2, 0x06, 0x01 }, { 0xb2, 0x26, 0x48 },
                                                      { 0x92, 0x3c, 0x64 }, { 0x82, 0x3c, 0x00 } }));

    // A panel edit changes the instrument itself.
    auto expected = pattern (384, 8);
    expected[(std::size_t) programModeByte (205)] = 200;
    EXPECT_EQ (link.tetra.getBank(), 2);
    EXPECT_EQ (link.tetra.getProgramNumber(), 9);
    EXPECT_EQ (link.tetra.nrpnValue (205), 200);
    EXPECT_EQ (link.tetra.getProgramEditBuffer(), expected);
}

//==============================================================================
TEST (SimulatedTetra, MisbehavesOnTheNextReplyOnly)
{
    using M = SimulatedTetra::Misbehaviour;
    // Asks twice for bank 0 program 1, stored below; only the first reply may be affected.
    const TetraBytes request { 0xf0, 0x01, 0x26, 0x05, 0x00, 0x01, 0xf7 };
    const auto normal = concat (concat ({ 0xf0, 0x01, 0x26, 0x02, 0x00, 0x01 }, TestDsiPacking::pack (pattern (384, 9))), { 0xf7 });
    auto foreign = normal;
    foreign[1] = 0x02;
    // The reply without its framing is 444 bytes; the first 222 of them go out.
    const auto truncated = concat (TetraBytes (normal.begin(), normal.begin() + 223), { 0xf7 });

    // normal is 446 bytes, so its first 223 bytes are 0xf0 and 222 more, and a 0xf7 closes them.
    struct Case { const char* what; M misbehaviour; std::vector<TetraBytes> replies; };
    // repeatReply sends the first reply twice, so two requests bring three replies, and dropReply
    // leaves only the second request's reply.
    const Case cases[] = {
        { "drop", M::dropReply, { normal } },
        { "repeat", M::repeatReply, { normal, normal, normal } },
        { "truncate", M::truncateReply, { truncated, normal } },
        { "foreign", M::foreignReply, { foreign, normal } },
    };

    for (const auto& c : cases)
    {
        Link link;
        link.tetra.setProgram (0, 1, pattern (384, 9));
        link.tetra.misbehaveOnNextReply (c.misbehaviour);
        link.send (request);
        link.send (request);
        EXPECT_EQ (link.received(), c.replies) << c.what;
    }
}

//==============================================================================
TEST (SimulatedTetra, AtWireSpeedEachMessageArrivesItsBytesTimesAfterThePreviousOne)
{
    Link link;
    // The clock is set before wire speed is enabled, so every stamp counts from 1000 ms.
    link.platform.clock.set (1000.0);
    link.tetra.setWireSpeed (true);

    link.send ({ 0xf0, 0x01, 0x26, 0x06, 0xf7 });
    link.send ({ 0xf0, 0x01, 0x26, 0x38, 0xf7 });

    // A MIDI byte takes 0.32 ms on the wire, so the 444-byte reply lands at 1142.08 ms and the
    // 1176-byte one 376.32 ms after that.
    const auto firstArrives = 1000.0 + 444 * 0.32;
    const auto secondArrives = firstArrives + 1176 * 0.32;
    auto sent = link.tetra.sent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_DOUBLE_EQ (sent[0].timeMs, firstArrives);
    EXPECT_DOUBLE_EQ (sent[1].timeMs, secondArrives);

    // Nothing arrives before the clock reaches a message's stamp.
    EXPECT_TRUE (link.received().empty());
    link.platform.clock.set (firstArrives);
    EXPECT_EQ (link.received().size(), 1u);
    link.platform.clock.set (secondArrives);
    EXPECT_EQ (link.received().size(), 2u);

    // With the wire idle again, the instrument's own message starts when it is sent.
    link.platform.clock.set (2000.0);
    link.tetra.sendNoteOn (60, 100);
    link.tetra.sendNoteOff (60);
    sent = link.tetra.sent();
    ASSERT_EQ (sent.size(), 4u);
    // The wire is free at 2000 ms, so the 3-byte note on lands at 2000.96 and the note off queues
    // behind it until 2001.92.
    EXPECT_DOUBLE_EQ (sent[2].timeMs, 2000.0 + 3 * 0.32);
    EXPECT_DOUBLE_EQ (sent[3].timeMs, 2000.0 + 6 * 0.32);
}

TEST (SimulatedTetra, InstantlyRepliesAtTheRequestsTime)
{
    Link link;
    link.platform.clock.set (1000.0);
    link.send ({ 0xf0, 0x01, 0x26, 0x06, 0xf7 });
    link.send ({ 0xf0, 0x01, 0x26, 0x38, 0xf7 });

    // Without wire speed both replies arrive without the clock moving and carry the request's
    // time.
    EXPECT_EQ (link.received().size(), 2u);
    const auto sent = link.tetra.sent();
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_DOUBLE_EQ (sent[0].timeMs, 1000.0);
    EXPECT_DOUBLE_EQ (sent[1].timeMs, 1000.0);
}

TEST (SimulatedTetra, AtWireSpeedCountsMessagesThatOverrunThePreviousOne)
{
    Link link;
    link.platform.clock.set (1000.0);
    link.tetra.setWireSpeed (true);
    // 446 bytes: a six-byte header, 439 packed bytes and the 0xf7.
    const auto dump = concat ({ 0xf0, 0x01, 0x26, 0x02, 0x01, 0x05 }, concat (TestDsiPacking::pack (pattern (384, 3)), { 0xf7 }));
    const double wireMs = 446 * 0.32;

    // Two dumps at once: the second starts while the first is still on the wire.
    link.send (dump);
    // Sent at the same clock time, while the first still has 142.72 ms on the wire.
    link.send (dump);
    EXPECT_EQ (link.tetra.inputOverruns(), 1);

    // One that waits out the wire time of the one before does not overrun; one just short does.
    link.platform.clock.advance (3 * wireMs);
    // After three wire times the wire is idle, so this one starts clean.
    link.send (dump);
    // Half a millisecond past the previous dump's wire time, so no overrun.
    link.platform.clock.advance (wireMs + 0.5);
    link.send (dump);
    EXPECT_EQ (link.tetra.inputOverruns(), 1);
    // One millisecond short of the previous dump's wire time, so this counts as the second
    // overrun.
    link.platform.clock.advance (wireMs - 1.0);
    link.send (dump);
    EXPECT_EQ (link.tetra.inputOverruns(), 2);
    EXPECT_EQ (link.tetra.getProgram (1, 5), pattern (384, 3));
}

// The MIDI link against the simulated Tetra: transfers, requests, the Tetra's own edits and
// program changes, and replies that go wrong.

#include "TrafficTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace traffic;
using Misbehaviour = SimulatedTetra::Misbehaviour;

namespace
{
/** Distinct contents for every program and combo of the simulated Tetra. */
void fillTetra (SimulatedTetra& tetra)
{
    for (int bank = 0; bank < 4; ++bank)
        for (int program = 0; program < 128; ++program)
            tetra.setProgram (bank, program, patternOf (384, 1000 + bank * 128 + program));

    for (int combo = 0; combo < 128; ++combo)
        tetra.setCombo (combo, patternOf (1024, 5000 + combo));
}

/** A link and a Tetra that talk at wire speed on a clock the test moves. */
struct WireLink : TetraLink
{
    WireLink()
    {
        platform.clock.set (1000.0);
        tetra.setWireSpeed (true);
        fillTetra (tetra);
    }

    /** Moves the clock on in steps of 400 ms, long enough for one reply (a combo dump takes 377 ms)
        but not for the reply to the request that reply causes, until `done` holds for the events
        taken so far or `limitMs` of wire time has passed. */
    bool run (std::function<bool (const std::vector<Event>&)> done, double limitMs)
    {
        for (double passed = 0.0; ! done (events); passed += stepMs)
        {
            if (passed > limitMs)
                return false;

            platform.clock.advance (stepMs);
            EXPECT_TRUE (settle());
            for (auto& e : takeEvents (*link))
                events.push_back (e);
        }
        return true;
    }

    bool runUntilFinished (double limitMs)
    {
        return run ([] (const std::vector<Event>& e) { return ! e.empty() && e.back().type == StateEventType::transferFinished; }, limitMs);
    }

    bool runUntilProgress (int slot, double limitMs)
    {
        return run ([slot] (const std::vector<Event>& e)
                    { return ! e.empty() && e.back().type == StateEventType::transferProgress && e.back().data2 == slot; }, limitMs);
    }

    static constexpr double stepMs = 400.0;
    std::vector<Event> events;
};

/** What a completed transfer of these program banks posts, in order. */
std::vector<Event> programTransferEvents (int firstBank, int lastBank)
{
    std::vector<Event> expected;
    for (int bank = firstBank; bank <= lastBank; ++bank)
        for (int slot = 0; slot < 128; ++slot)
            expected.push_back ({ StateEventType::transferProgress, bank, slot });
    expected.push_back ({ StateEventType::programBankChanged });
    expected.push_back ({ StateEventType::transferFinished });
    return expected;
}

void expectBankAsTheTetraHasIt (TetraLink& t, int bank)
{
    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ (slice (t.link->programBanks[bank]->data, slot * 400, 400), programRecordOf (t.tetra.getProgram (bank, slot)))
            << "bank " << bank << " slot " << slot;
}

int requestsSent (TestPlatform& platform)
{
    int count = 0;
    for (auto& m : sentBytes (platform.midi))
        count += (m.size() > 3 && m[0] == 0xF0 && (m[3] == 0x05 || m[3] == 0x21)) ? 1 : 0;
    return count;
}

const double bankLimitMs = 128 * 2 * WireLink::stepMs;
} // namespace

TEST (MidiCntrStateTetra, ReceivesOneProgramBank)
{
    WireLink t;
    const auto otherBanks = std::vector<juce::Array<juce::uint8>> { t.link->programBanks[0]->data, t.link->programBanks[1]->data,
                                                                    t.link->programBanks[3]->data };
    const auto editBufferBefore = t.link->presetBank.editBuffer;

    startTransfer (*t.link, 0, 2);
    ASSERT_TRUE (t.runUntilFinished (bankLimitMs));

    expectBankAsTheTetraHasIt (t, 2);
    EXPECT_EQ (t.events, programTransferEvents (2, 2));
    EXPECT_EQ (t.link->programBanks[0]->data, otherBanks[0]);
    EXPECT_EQ (t.link->programBanks[1]->data, otherBanks[1]);
    EXPECT_EQ (t.link->programBanks[3]->data, otherBanks[2]);
    EXPECT_EQ (t.link->presetBank.editBuffer, editBufferBefore);
    EXPECT_EQ (requestsSent (t.platform), 3 + 127) << "the answers to the repeated first request chain nothing";

    // Nothing more comes once the transfer has finished.
    endTransfer (*t.link);
    EXPECT_FALSE (t.run ([] (const std::vector<Event>&) { return false; }, 2000.0));
    EXPECT_EQ (t.events.size(), programTransferEvents (2, 2).size());
}

TEST (MidiCntrStateTetra, ReceivesAllFourProgramBanks)
{
    WireLink t;
    startTransfer (*t.link, 7, 0);
    ASSERT_TRUE (t.runUntilFinished (4 * bankLimitMs));

    for (int bank = 0; bank < 4; ++bank)
        expectBankAsTheTetraHasIt (t, bank);
    EXPECT_EQ (t.events, programTransferEvents (0, 3));
    EXPECT_EQ (t.link->transfer.bank.load(), 3);
    EXPECT_EQ (requestsSent (t.platform), 3 + 4 * 128 - 1);
}

TEST (MidiCntrStateTetra, ReceivesTheComboBank)
{
    WireLink t;
    const auto editBufferBefore = t.link->presetBank.editBuffer;
    startTransfer (*t.link, 10, 0);
    ASSERT_TRUE (t.runUntilFinished (128 * 2 * WireLink::stepMs));

    std::vector<Event> expected;
    for (int combo = 0; combo < 128; ++combo)
    {
        const auto tetraCombo = t.tetra.getCombo (combo);
        EXPECT_EQ (slice (t.link->comboBank->data, combo * 1024, 1024), std::vector<juce::uint8> (tetraCombo.begin(), tetraCombo.end()))
            << "combo " << combo;
        expected.push_back ({ StateEventType::transferProgress, 0, combo });
    }
    expected.push_back ({ StateEventType::comboBankChanged });
    expected.push_back ({ StateEventType::transferFinished });
    EXPECT_EQ (t.events, expected);
    EXPECT_EQ (t.link->presetBank.editBuffer, editBufferBefore);
}

TEST (MidiCntrStateTetra, RepliesThatGoWrong)
{
    // A reply that goes wrong at the start is covered by the repeated first request. One that goes
    // wrong later is either harmless (a repeat) or stops the transfer, which the user cancels; a
    // new transfer then completes. Nothing is ever stored where it does not belong.
    struct Case { const char* label; Misbehaviour misbehaviour; bool atStart; bool completes; };
    const Case cases[] = {
        { "dropped first reply", Misbehaviour::dropReply, true, true },
        { "repeated first reply", Misbehaviour::repeatReply, true, true },
        { "foreign first reply", Misbehaviour::foreignReply, true, true },
        { "truncated first reply", Misbehaviour::truncateReply, true, true },
        { "repeated reply", Misbehaviour::repeatReply, false, true },
        { "dropped reply", Misbehaviour::dropReply, false, false },
        { "foreign reply", Misbehaviour::foreignReply, false, false },
        { "truncated reply", Misbehaviour::truncateReply, false, false },
    };

    for (auto& c : cases)
    {
        WireLink t;
        const auto bankBefore = t.link->programBanks[1]->data;
        const auto editBufferBefore = t.link->presetBank.editBuffer;

        if (c.atStart)
            t.tetra.misbehaveOnNextReply (c.misbehaviour);

        startTransfer (*t.link, 0, 1);

        if (! c.atStart)
        {
            ASSERT_TRUE (t.runUntilProgress (63, bankLimitMs)) << c.label;
            t.tetra.misbehaveOnNextReply (c.misbehaviour);
        }

        const bool finished = t.runUntilFinished (bankLimitMs);
        ASSERT_EQ (finished, c.completes) << c.label;
        EXPECT_EQ (t.link->presetBank.editBuffer, editBufferBefore) << c.label;

        if (c.completes)
        {
            EXPECT_EQ (t.events, programTransferEvents (1, 1)) << c.label;
            expectBankAsTheTetraHasIt (t, 1);
            continue;
        }

        // Stopped: the slots received so far hold the Tetra's programs, in order, the rest is as it was.
        const int received = (int) t.events.size();
        ASSERT_GT (received, 64) << c.label;
        ASSERT_LT (received, 128) << c.label;
        const auto all = programTransferEvents (1, 1);
        EXPECT_EQ (t.events, std::vector<Event> (all.begin(), all.begin() + received)) << c.label;
        for (int slot = 0; slot < 128; ++slot)
            EXPECT_EQ (slice (t.link->programBanks[1]->data, slot * 400, 400),
                       slot < received ? programRecordOf (t.tetra.getProgram (1, slot)) : slice (bankBefore, slot * 400, 400))
                << c.label << " slot " << slot;
        EXPECT_TRUE (t.link->transfer.active.load()) << c.label;

        // The user cancels and starts again.
        endTransfer (*t.link);
        t.events.clear();
        startTransfer (*t.link, 0, 1);
        ASSERT_TRUE (t.runUntilFinished (bankLimitMs)) << c.label;
        EXPECT_EQ (t.events, programTransferEvents (1, 1)) << c.label;
        expectBankAsTheTetraHasIt (t, 1);
    }
}

TEST (MidiCntrStateTetra, ACancelledTransfersLateReplyChangesNothing)
{
    WireLink t;
    startTransfer (*t.link, 0, 3);
    ASSERT_TRUE (t.runUntilProgress (10, bankLimitMs));

    // The request for slot 11 is out and its reply on the wire when the user cancels.
    endTransfer (*t.link);
    const auto bankBefore = t.link->programBanks[3]->data;
    const auto editBufferBefore = t.link->presetBank.editBuffer;
    t.events.clear();
    EXPECT_FALSE (t.run ([] (const std::vector<Event>& e) { return ! e.empty(); }, 2000.0));

    EXPECT_EQ (t.link->programBanks[3]->data, bankBefore);
    EXPECT_EQ (t.link->presetBank.editBuffer, editBufferBefore);
    EXPECT_EQ (toVector (t.link->layerBank), (std::vector<int> { 0, 0, 0, 0 }));
    EXPECT_EQ (requestsSent (t.platform), 3 + 11);
}

TEST (MidiCntrStateTetra, EditBufferRequests)
{
    TetraLink t;
    const auto program = patternOf (384, 31);
    const auto combo = patternOf (1024, 32);
    t.tetra.setProgramEditBuffer (program);
    t.tetra.setComboEditBuffer (combo);
    const auto tail = slice (t.link->presetBank.editBuffer, 400, 600);

    t.link->sendCommand (requestProgramEditBuffer, 0, 0);
    ASSERT_TRUE (t.settle());
    EXPECT_EQ (slice (t.link->presetBank.editBuffer, 0, 400), programRecordOf (program));
    EXPECT_EQ (slice (t.link->presetBank.editBuffer, 400, 600), tail);
    EXPECT_EQ (takeEvents (*t.link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));

    t.link->sendCommand (requestComboEditBuffer, 0, 0);
    ASSERT_TRUE (t.settle());
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ (slice (t.link->presetBank.editBuffer, v * 200, 200),
                   std::vector<juce::uint8> (combo.begin() + v * 256, combo.begin() + v * 256 + 200)) << "voice " << v;
    EXPECT_EQ (takeEvents (*t.link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
}

TEST (MidiCntrStateTetra, GlobalDump)
{
    TetraLink t;
    for (int i = 0; i < SimulatedTetra::defaultNumGlobals; ++i)
        t.tetra.setGlobal (i, (std::uint8_t) (i * 37 + 5));

    {
        // The reply is stored under the data lock: holding it keeps the reply waiting while the
        // flag the request clears is looked at.
        const EditDataLock::ScopedLockType holdTheReply (t.link->dataLock);
        t.link->requestGlobalDump();
        EXPECT_FALSE (t.link->globalsReceived.load());
    }
    ASSERT_TRUE (t.settle());

    const auto globals = t.tetra.getGlobals();
    EXPECT_EQ (std::vector<std::uint8_t> (t.link->globalParameters.begin(), t.link->globalParameters.end()), globals);
    EXPECT_TRUE (t.link->globalsReceived.load());
    EXPECT_EQ (takeEvents (*t.link), (std::vector<Event> { { StateEventType::globalsRequested }, { StateEventType::globalsReceived } }));
}

TEST (MidiCntrStateTetra, TheTetrasOwnEditsReachTheHostInGestures)
{
    TetraLink t (tetraOptionsWithNrpnBytes());
    t.platform.clock.set (50000.0);
    auto& link = *t.link;
    const auto& order = link.nrpnOrder;

    t.tetra.sendNrpn (order[20], 100);          // layer A, filter frequency
    t.tetra.sendNrpn (200 + order[10], 1);      // layer B, oscillator 2 keyboard switch
    t.tetra.sendNrpn (order[20], 120);
    t.tetra.sendNrpn (413, 1);                  // the Tetra's copy of the window's mode announcement
    ASSERT_TRUE (t.settle());

    // The host values are the Tetra's edit-buffer bytes over their maxima.
    const auto editBuffer = t.tetra.getProgramEditBuffer();
    EXPECT_EQ (toVector (link.gestureBeginQueue->takeGestureBegins()), (std::vector<int> { 20, 210 }));
    const auto values = takeValues (link);
    ASSERT_EQ (values.size(), 3u);
    EXPECT_EQ (values[0].index, 20);
    EXPECT_EQ (values[1].index, 210);
    EXPECT_FLOAT_EQ (values[1].value, editBuffer[210] / (float) link.maxValues[10]);
    EXPECT_EQ (values[2].index, 20);
    EXPECT_FLOAT_EQ (values[2].value, editBuffer[20] / (float) link.maxValues[20]);

    t.platform.clock.advance (999.0);
    link.timerCallback();
    EXPECT_TRUE (link.gestureEndQueue->takeGestureEnds().isEmpty());
    t.platform.clock.advance (1.0);
    link.timerCallback();
    EXPECT_EQ (toVector (link.gestureEndQueue->takeGestureEnds()), (std::vector<int> { 20, 210 }));

    // Combo mode: the voice numbers.
    t.tetra.setMode (SimulatedTetra::Mode::combo);
    link.mode = tetraComboMode;
    t.tetra.sendNrpn (768 + order[5], 7);
    ASSERT_TRUE (t.settle());
    const auto comboValues = takeValues (link);
    ASSERT_EQ (comboValues.size(), 1u);
    EXPECT_EQ (comboValues[0].index, 205);
    EXPECT_FLOAT_EQ (comboValues[0].value, t.tetra.getComboEditBuffer()[256 + 5] / (float) link.maxValues[5]);
    EXPECT_TRUE (sentBytes (t.platform.midi).empty()) << "incoming edits are not echoed here";
}

TEST (MidiCntrStateTetra, AProgramChangeSelectsTheProgram)
{
    TetraLink t;
    auto& link = *t.link;
    link.editorOpened = true;

    t.tetra.sendBankSelect (2);
    t.tetra.sendProgramChange (5);
    ASSERT_TRUE (t.settle());

    EXPECT_EQ (link.layerBank[0], 2);
    EXPECT_EQ (link.layerProgram[0], 5);
    EXPECT_EQ (slice (link.presetBank.editBuffer, 0, 400), slice (link.programBanks[2]->data, 5 * 400, 400));
    EXPECT_EQ (takeEvents (link), (std::vector<Event> { { StateEventType::editBufferLoaded } }));
    const auto values = takeValues (link);
    ASSERT_EQ (values.size(), 3u);
    EXPECT_EQ (values[1].index, 833);
    EXPECT_FLOAT_EQ (values[1].value, 2 / 3.0f);
    EXPECT_EQ (values[2].index, 800);
    EXPECT_FLOAT_EQ (values[2].value, 5 / 127.0f);
    EXPECT_TRUE (sentBytes (t.platform.midi).empty()) << "no bank select or program change goes back";

    // Before the editor opens the program goes to the Tetra: its name and category directly, as
    // its host values are taken.
    link.editorOpened = false;
    t.tetra.sendProgramChange (6);
    ASSERT_TRUE (t.settle());
    takeValues (link);
    ASSERT_TRUE (t.settle());
    const auto& bank = link.programBanks[2]->data;
    EXPECT_EQ (t.tetra.nrpnValue (link.nrpnOrder[117]), bank[6 * 400 + 117]);
    for (int p = 184; p < 200; ++p)
        EXPECT_EQ (t.tetra.nrpnValue (link.nrpnOrder[p]), bank[6 * 400 + p]) << p;
    for (auto& m : sentBytes (t.platform.midi))
        EXPECT_TRUE (m.size() == 3 && m[0] == 0xB0 && (m[1] == 99 || m[1] == 98 || m[1] == 6 || m[1] == 38));
}

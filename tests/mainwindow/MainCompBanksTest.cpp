// The bank browser's commands and the bank transfers with the simulated Tetra at MIDI wire speed.
// The clock is frozen and moved on by the tests, so the wire takes its real time in the clock's
// terms while the tests run at their own speed.

#include "MainWindowTestSupport.h"

#include "librarian/BankComp.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "support/TestPictures.h"
#include "widgets/ProgBar.h"

#include <gtest/gtest.h>

namespace
{
using TetraBytes = SimulatedTetra::Bytes;
using Misbehaviour = SimulatedTetra::Misbehaviour;

constexpr double wireMsPerByte = SimulatedTetra::wireMsPerByte;

// Bundles a connected window with the bank browser shown and the simulated Tetra at wire speed,
// plus helpers that drive the browser's commands, step the frozen clock and read back the link's
// bank data under its lock.
struct BankWindow
{
    BankWindow()
    {
        w.openSettled();
        // Shows panel 103 before any test runs, so every test starts with the bank browser on
        // screen.
        main().showPanel (103, true, 0);
        // Drains what the opening sent, so later `requests()` and `takeSent()` checks see only the
        // traffic of the test itself.
        w.takeSent();
        // A fixed starting time, so the elapsed times the tests measure start from the same point.
        w.platform.clock.set (1000.0);
        // From here on every byte to or from the simulated Tetra costs its wire time on the frozen
        // clock.
        w.tetra.setWireSpeed (true);
    }

    MainComp& main() { return *w.main; }
    BankComp& browser() { return *w.main->bankBrowser; }

    /** The browser's change message after it stored a command, then the answers of the menus and
        choosers it opens. */
    void command (int code)
    {
        // The code is stored first because `changeListenerCallback` reads it from the browser,
        // just as when the browser broadcasts its own change.
        browser().command = code;
        main().changeListenerCallback (&browser());
        // Menus and file choosers opened by the command take their answers from
        // `prompts.menuChoices` and `prompts.fileChoices`, consumed in order, so a test queues the
        // answers before calling `command`.
        w.prompts.answerPrompts();
    }

    /** Moves the clock on in small steps, letting the Tetra answer and the window take the
        events, until `done` holds or `ms` have passed. */
    template <typename Done>
    void run (double ms, Done done)
    {
        // With 5 ms steps, a run stops at most 5 ms after `done` first holds, and a run of `ms`
        // milliseconds takes at most ms / 5 steps.
        constexpr double stepMs = 5.0;
        // `done` is checked before each step, so a condition that already holds moves the clock
        // not at all.
        for (double t = 0; t < ms && ! done(); t += stepMs)
        {
            w.platform.clock.advance (stepMs);
            // `settle` delivers the Tetra's replies and the window's posted events for this step;
            // `handleUpdateNowIfNeeded` then applies any pending progress update, so
            // `progressText` is current when `done` is next checked.
            w.settle();
            main().handleUpdateNowIfNeeded();
        }
    }

    // Never stops early, so it always moves the clock by the whole `ms`, rounded up to 5 ms steps.
    void runFor (double ms) { run (ms, [] { return false; }); }

    // A transfer counts as open exactly while the main window holds a progress window; every
    // transfer test reads its state this way.
    bool transferOpen() { return main().progressWindow != nullptr; }
    // Empty when no transfer is open, so a test waiting on a progress text fails on its assertion
    // rather than on a null window.
    juce::String progressText() { return transferOpen() ? main().progressWindow->text : juce::String(); }

    /** Every SysEx request the Tetra received since the last call. */
    std::vector<traffic::Bytes> requests()
    {
        // Keeps only messages of request length: 7 bytes for a program request and 6 for a combo
        // request, as `request` and `comboRequest` build them. Dumps and short channel messages
        // are left out.
        std::vector<traffic::Bytes> result;
        // `takeSent` empties the sent list, so each call returns only what was sent since the
        // previous call or `takeSent`.
        for (auto& m : w.takeSent())
            if (m.size() == 7 || m.size() == 6)
                result.push_back (m);
        return result;
    }

    TetraBytes linkProgram (int bank, int slot)
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        // The link stores each program as a 400-byte record, so slot s begins at s × 400; a full
        // bank is 128 × 400 = 51200 bytes.
        const auto* data = w.link.programBanks[bank]->data.getRawDataPointer() + slot * 400;
        return TetraBytes (data, data + 400);
    }

    TetraBytes linkCombo (int slot)
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        // Combo records are 1024 bytes each, so slot s begins at s × 1024 and a full combo bank is
        // 131072 bytes.
        const auto* data = w.link.comboBank->data.getRawDataPointer() + slot * 1024;
        return TetraBytes (data, data + 1024);
    }

    TetraBytes editBuffer()
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        // A copy taken under the lock, so receive tests can prove that no reply reached the edit
        // buffer.
        const auto& buffer = w.link.presetBank.editBuffer;
        return TetraBytes (buffer.begin(), buffer.end());
    }

    /** Tetra program p of bank b: a pattern of its own. */
    static TetraBytes tetraProgram (int b, int p) { return traffic::patternOf (384, 1 + b * 128 + p); }
    // Seeds 700 to 827 lie above the program seeds 1 to 512, so no combo matches any program.
    static TetraBytes tetraCombo (int c) { return traffic::patternOf (1024, 700 + c); }

    void fillTetra()
    {
        // Every program of all four banks and every combo gets its own pattern, so a slot stored
        // in the wrong place fails the comparisons.
        for (int b = 0; b < 4; ++b)
            for (int p = 0; p < 128; ++p)
                w.tetra.setProgram (b, p, tetraProgram (b, p));
        for (int c = 0; c < 128; ++c)
            w.tetra.setCombo (c, tetraCombo (c));
    }

    // Sends the progress window's cancel button to the main window's change listener, just as a
    // click would. It dereferences the window, so it needs a transfer that is still open.
    void clickCancel() { main().changeListenerCallback (main().progressWindow->cancelButton.get()); }

    windowtest::ConnectedWindow w;
};

// The Tetra holds 384 bytes per program and the link keeps 400-byte records. The expected record
// is the program zero-padded to 400 bytes.
TetraBytes asRecord (const TetraBytes& tetraProgram)
{
    auto record = tetraProgram;
    record.resize (400, 0);
    return record;
}

// A program request for one slot, wrapped in the SysEx start and end bytes.
traffic::Bytes request (int bank, int slot) { return { 0xF0, 0x01, 0x26, 0x05, (juce::uint8) bank, (juce::uint8) slot, 0xF7 }; }
// A combo request carries no bank byte, which is why it is one byte shorter than a program
// request.
traffic::Bytes comboRequest (int slot) { return { 0xF0, 0x01, 0x26, 0x21, (juce::uint8) slot, 0xF7 }; }
} // namespace

// Starting a transfer ---------------------------------------------------------------------------------

TEST (MainCompBanks, TheTransferMenuOffersEveryTransferAtTheMidiButton)
{
    // Command 891 opens the transfer menu; with no menu choice queued, the menu is offered and
    // dismissed.
    BankWindow e;
    e.command (891);
    ASSERT_EQ (e.w.prompts.offeredMenus.size(), 1u);
    const auto& menu = e.w.prompts.offeredMenus.back();
    EXPECT_EQ (menu.targetComponent, &e.browser().midiButton);

    std::vector<juce::String> texts;
    // Separators are written as "-" so the whole menu layout compares as one list, texts verbatim,
    // trailing space included.
    for (auto& item : menu.items)
        texts.push_back (item.isSeparator ? juce::String ("-") : item.text);
    const std::vector<juce::String> expected { "Receive Program Bank ", "Receive All Program Banks", "Receive Combo Bank", "-",
                                               "Transmit Program Bank ", "Transmit All Program Banks", "Transmit Combo Bank" };
    EXPECT_EQ (texts, expected);
}

TEST (MainCompBanks, AReceiveSendsOneRequestForItsFirstSlot)
{
    // The chosen menu id, the kind and bank it starts, and the one request it sends.
    struct Case { int choice; int kind; int bank; traffic::Bytes first; };
    // Receiving one bank starts at that bank's first slot: choice 3 starts bank C, which is index
    // 2.
    const Case cases[] = {
        { 3, 0, 2, request (2, 0) },          // Receive Program Bank › Bank C
        { 200, 7, 0, request (0, 0) },        // all four start with bank A
        { 10, 10, 0, comboRequest (0) },      // the combo bank
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        BankWindow e;
        e.w.prompts.menuChoices = { c.choice };
        e.command (891);

        // Each case checks the same state right after the start: the transfer is active and stores
        // into the bank, and the progress window is modal, on top and has a fill of width 0.
        ASSERT_TRUE (e.transferOpen());
        EXPECT_EQ (e.w.link.transfer.kind.load(), c.kind);
        EXPECT_TRUE (e.w.link.transfer.active);
        EXPECT_TRUE (e.w.link.transfer.storeIntoBank);
        EXPECT_TRUE (e.main().progressWindow->isCurrentlyModal());
        EXPECT_TRUE (e.main().progressWindow->isAlwaysOnTop());
        EXPECT_EQ (e.main().progressWindow->fill->getWidth(), 0);
        // Once, not three times: each further request waits for the reply before it.
        EXPECT_EQ (e.requests(), std::vector<traffic::Bytes> { c.first });
        // Cancelled so that no transfer is still open when the case's window goes away.
        e.clickCancel();
    }
}

TEST (MainCompBanks, ATransferWithTheOutputClosedSaysSoAndStartsNothing)
{
    // Covers the receive kinds 0, 7 and 10 and the kinds 100, 107 and 109, all started through
    // `showProgress` with the port closed.
    for (const int kind : { 0, 7, 10, 100, 107, 109 })
    {
        SCOPED_TRACE (kind);
        BankWindow e;
        e.w.link.closePort (false);
        // Counted per port, so the last check proves the Tetra got no byte at all, not even one
        // timer tick's worth.
        const auto sentBefore = e.w.platform.midi.sentTo ("Tetra").size();
        e.main().showProgress (kind, 0);
        // Three ticks with the port closed, enough for a transmission timer to have sent, if it
        // had started.
        for (int tick = 0; tick < 3; ++tick)
            e.main().timerCallback();

        EXPECT_FALSE (e.transferOpen());
        EXPECT_FALSE (e.w.link.transfer.active);
        EXPECT_FALSE (e.w.link.transmitTimerRunning);
        EXPECT_FALSE (e.main().isTimerRunning());
        // A kind of -1 is the idle state that the other tests also expect after a transfer ends.
        EXPECT_EQ (e.w.link.transfer.kind.load(), -1);
        ASSERT_TRUE (e.main().messageShown);
        EXPECT_TRUE (e.main().messageBox->isVisible());
        EXPECT_TRUE (e.main().messageBox->textLabel->getText().contains ("No MIDI output is open"));
        EXPECT_EQ (e.w.platform.midi.sentTo ("Tetra").size(), sentBefore);
    }
}

// Receiving at wire speed -----------------------------------------------------------------------------

TEST (MainCompBanks, ReceivesABankAllFourAndTheComboBankAtWireSpeed)
{
    // `midway` and `last` are progress texts: the bank letter and the slot number counted from 1.
    struct Case { int kind; int bank; int banks; juce::String midway; juce::String last; };
    const Case cases[] = {
        { 0, 2, 1, "C:12", "C:127" },
        { 7, 0, 4, "A:12", "D:127" },
        { 10, 0, 1, "A:12", "A:127" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        BankWindow e;
        e.fillTetra();
        const auto editBefore = e.editBuffer();
        e.main().showProgress (c.kind, c.bank);
        // Taken after the start, so `elapsed` covers only the transfer itself.
        const double start = e.w.platform.clock.getMillisecondCounterHiRes();

        // After slot 11 of the first bank: its letter and 12, the fill 3 × 11 pixels wide.
        e.run (60000.0, [&] { return e.progressText() == c.midway; });
        ASSERT_EQ (e.progressText(), c.midway);
        EXPECT_EQ (e.main().progressWindow->caption->getText(), c.midway);
        EXPECT_EQ (e.main().progressWindow->fill->getWidth(), 33);

        // The last bank's progress, then the end: the last slot's reply ends the transfer at once.
        e.run (300000.0, [&] { return e.progressText() == c.last; });
        EXPECT_EQ (e.progressText(), c.last);
        // The window is expected to close within a second of the last progress text.
        e.run (1000.0, [&] { return ! e.transferOpen(); });
        EXPECT_FALSE (e.transferOpen());
        EXPECT_EQ (e.w.link.transfer.kind.load(), -1);
        EXPECT_FALSE (e.w.link.transfer.active);

        // One request per slot, and every slot as the Tetra holds it; the edit buffer untouched.
        const auto requests = e.requests();
        // 128 requests for one bank and 512 for all four; a repeated or retried request would
        // raise the count.
        EXPECT_EQ ((int) requests.size(), 128 * c.banks);
        for (int b = 0; b < c.banks; ++b)
            for (int s = 0; s < 128; ++s)
            {
                // The combo case compares whole 1024-byte records; program cases compare against
                // the padded 400-byte record.
                if (c.kind == 10)
                    ASSERT_EQ (e.linkCombo (s), e.tetraCombo (s)) << s;
                else
                    ASSERT_EQ (e.linkProgram (c.bank + b, s), asRecord (e.tetraProgram (c.bank + b, s))) << b << ":" << s;
            }
        EXPECT_EQ (e.editBuffer(), editBefore);

        // The wire time of every byte both ways, against the clock: the requests wait for nothing
        // but the replies.
        const int replyBytes = (c.kind == 10 ? 1177 : 446) * 128 * c.banks;
        const int requestBytes = (c.kind == 10 ? 6 : 7) * 128 * c.banks;
        const double elapsed = e.w.platform.clock.getMillisecondCounterHiRes() - start;
        // Replies cross the wire one after another, so the clock cannot have moved less than their
        // total wire time.
        EXPECT_GE (elapsed, replyBytes * wireMsPerByte);
        // The upper bound allows the requests' own bytes and 1000 ms for the 5 ms steps, so a
        // transfer that waited between slots fails here.
        EXPECT_LT (elapsed, (replyBytes + requestBytes) * wireMsPerByte + 1000.0);
    }
}

TEST (MainCompBanks, TheLastSlotsProgressFillsTheTrack)
{
    BankWindow e;
    e.main().showProgress (0, 2);
    // The progress event for slot 127 of bank C (index 2): the text counts from 1, so "C:128", and
    // the fill is 3 × 127 = 381 pixels.
    e.w.link.postEvent (StateEventType::transferProgress, 0, 2, 127);
    e.main().handleUpdateNowIfNeeded();
    ASSERT_TRUE (e.transferOpen());
    EXPECT_EQ (e.progressText(), "C:128");
    EXPECT_EQ (e.main().progressWindow->fill->getWidth(), 381);
    e.clickCancel();
}

TEST (MainCompBanks, LateRepliesAfterACancelMidwayChangeNoSlotAndNoEditBufferByte)
{
    BankWindow e;
    e.fillTetra();
    const auto editBefore = e.editBuffer();
    std::vector<TetraBytes> before;
    for (int s = 0; s < 128; ++s)
        before.push_back (e.linkProgram (1, s));
    // Kept so that the end can prove a late reply changed neither the layer's bank nor its
    // program.
    int layerBank = 0, layerProgram = 0;
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        layerBank = e.w.link.layerBank[0];
        layerProgram = e.w.link.layerProgram[0];
    }

    e.main().showProgress (0, 1);
    // "B:40" means slot 39's reply is in and the request for slot 40 is already out.
    e.run (60000.0, [&] { return e.progressText() == "B:40"; });
    ASSERT_EQ (e.progressText(), "B:40");

    // The reply to slot 40 is on its way already; the one to slot 41 comes twice. Cancel between
    // the first of them and its repeat: the repeat and the reply to slot 42 come after the end.
    e.w.tetra.misbehaveOnNextReply (Misbehaviour::repeatReply);
    e.run (10000.0, [&] { return e.progressText() == "B:42"; });
    ASSERT_EQ (e.progressText(), "B:42");
    // By now slots 0 to 41 are stored; the request for slot 42 has gone out and its reply is still
    // on the way.
    e.clickCancel();
    EXPECT_FALSE (e.transferOpen());
    EXPECT_EQ (e.w.link.transfer.kind.load(), -1);
    // Two seconds for the repeated reply and slot 42's reply to arrive after the transfer has
    // ended.
    e.runFor (2000.0);

    const auto requests = e.requests();
    // 43 requests are slots 0 to 42; no request follows the cancel.
    ASSERT_EQ (requests.size(), 43u);
    EXPECT_EQ (requests.back(), request (1, 42));
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ (e.linkProgram (1, s), s <= 41 ? asRecord (e.tetraProgram (1, s)) : before[(size_t) s]) << s;
    EXPECT_EQ (e.editBuffer(), editBefore);
    // Held to the end of the test so that both layer fields are read together.
    const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
    EXPECT_EQ (e.w.link.layerBank[0], layerBank);
    EXPECT_EQ (e.w.link.layerProgram[0], layerProgram);
}

TEST (MainCompBanks, ATetraThatRepeatsARepliesIsTakenOnceAndTheReceiveCompletes)
{
    BankWindow e;
    e.fillTetra();
    // The first reply of bank D comes twice; taking it twice would send an extra request or shift
    // the slots.
    e.w.tetra.misbehaveOnNextReply (Misbehaviour::repeatReply);
    e.main().showProgress (0, 3);
    // One run until the window closes: the receive finishes on its own despite the repeat.
    e.run (60000.0, [&] { return ! e.transferOpen(); });

    EXPECT_FALSE (e.transferOpen());
    // Exactly 128 requests: the repeated reply did not trigger a request of its own.
    EXPECT_EQ (e.requests().size(), 128u);
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ (e.linkProgram (3, s), asRecord (e.tetraProgram (3, s))) << s;
}

TEST (MainCompBanks, ADroppedForeignOrTruncatedReplyHoldsTheReceiveUntilCancel)
{
    // The link does not retry: the receive waits at the slot whose reply never came (a foreign or
    // truncated message is no reply), and CANCEL ends it with no slot corrupted.
    for (const auto misbehaviour : { Misbehaviour::dropReply, Misbehaviour::foreignReply, Misbehaviour::truncateReply })
    {
        SCOPED_TRACE ((int) misbehaviour);
        BankWindow e;
        e.fillTetra();
        std::vector<TetraBytes> before;
        for (int s = 0; s < 128; ++s)
            before.push_back (e.linkProgram (0, s));
        const auto editBefore = e.editBuffer();

        e.main().showProgress (0, 0);
        // "A:5" means slot 4 is in and the request for slot 5 is out, so the next reply to go
        // wrong is slot 6's.
        e.run (60000.0, [&] { return e.progressText() == "A:5"; });
        e.w.tetra.misbehaveOnNextReply (misbehaviour);   // the reply to slot 6
        // Three seconds is far longer than one reply's wire time, so the receive is not just slow
        // but stuck at slot 6.
        e.runFor (3000.0);

        ASSERT_TRUE (e.transferOpen());
        EXPECT_EQ (e.progressText(), "A:6");
        e.clickCancel();
        e.runFor (1000.0);

        EXPECT_FALSE (e.transferOpen());
        // Seven requests, slots 0 to 6; the stuck slot was asked for once and never again.
        EXPECT_EQ (e.requests().size(), 7u);
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ (e.linkProgram (0, s), s <= 5 ? asRecord (e.tetraProgram (0, s)) : before[(size_t) s]) << s;
        EXPECT_EQ (e.editBuffer(), editBefore);
    }
}

// Transmitting ----------------------------------------------------------------------------------------

TEST (MainCompBanks, TransmitsProgramBanksAndTheComboBankByteForByteAtAPaceTheWireKeeps)
{
    // Choice 101 transmits bank B, 300 all four banks from A, and 400 the combo bank; `twelfth` is
    // the progress text after the twelfth dump, three digits wide.
    struct Case { int choice; int firstBank; int banks; bool combo; juce::String twelfth; };
    const Case cases[] = {
        { 101, 1, 1, false, "B:012" },   // Transmit Program Bank › Bank B
        { 300, 0, 4, false, "A:012" },
        { 400, 0, 1, true, "A:012" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        BankWindow e;
        {
            const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
            for (int b = 0; b < 4; ++b)
                for (int s = 0; s < 128; ++s)
                    storeProgramInBank (*e.w.link.programBanks[b], s, traffic::patternOf (400, 5 + b * 128 + s).data(), 400);
            for (int s = 0; s < 128; ++s)
                storeComboInBank (*e.w.link.comboBank, s, traffic::patternOf (1024, 900 + s).data(), 1024);
        }

        // Fields a previous transfer left: the transmission starts at its own first slot anyway.
        e.w.link.transfer.bank = 3;
        // A transmission that took these stale fields would start in bank D at slot 77, and the
        // per-slot comparisons would fail.
        e.w.link.transfer.program = 77;

        e.w.prompts.menuChoices = { c.choice };
        e.command (891);
        ASSERT_TRUE (e.transferOpen());
        EXPECT_TRUE (e.w.link.transmitTimerRunning);
        ASSERT_TRUE (e.main().isTimerRunning());
        // Starting a transmission only starts its timers; the first dump goes out on the first
        // tick.
        EXPECT_TRUE (e.w.takeSent().empty());   // nothing until the first tick

        const int dumpSize = c.combo ? 1177 : 446;
        // The timer period is the pace: at least one dump's wire time, so each dump has left the
        // wire before the next starts.
        const int period = e.main().getTimerInterval();
        EXPECT_GE (period, dumpSize * wireMsPerByte);

        // One tick per slot, each moving the clock by exactly one period; the window must stay
        // open until the final tick.
        for (int tick = 0; tick < 128 * c.banks; ++tick)
        {
            ASSERT_TRUE (e.transferOpen()) << tick;
            e.w.platform.clock.advance (period);
            e.main().timerCallback();
            e.w.settle();
            // Tick 11 sends the twelfth dump, so the text shows 12 while the fill shows 3 × 11 =
            // 33.
            if (tick == 11)
            {
                EXPECT_EQ (e.progressText(), c.twelfth);
                EXPECT_EQ (e.main().progressWindow->caption->getText(), c.twelfth);
                EXPECT_EQ (e.main().progressWindow->fill->getWidth(), 33);
            }
        }

        EXPECT_FALSE (e.transferOpen());
        EXPECT_FALSE (e.w.link.transmitTimerRunning);
        EXPECT_FALSE (e.main().isTimerRunning());
        // No input overrun on the Tetra proves the pace left no dump overlapping the one before.
        EXPECT_EQ (e.w.tetra.inputOverruns(), 0);

        const auto sent = e.w.takeSent();
        ASSERT_EQ ((int) sent.size(), 128 * c.banks);
        EXPECT_EQ ((int) sent.front().size(), dumpSize);
        // Byte 3 tells a combo dump from a program dump, the same byte the bank-file tests write
        // in their dump headers.
        EXPECT_EQ (sent.front()[3], c.combo ? 0x22 : 0x02);
        if (! c.combo)
        {
            // Byte 4 of a program dump is its bank, so the first dump of "Transmit Program Bank ›
            // Bank B" carries 1.
            EXPECT_EQ (sent.front()[4], c.firstBank);
        }

        for (int b = 0; b < c.banks; ++b)
            for (int s = 0; s < 128; ++s)
            {
                if (c.combo)
                {
                    ASSERT_EQ (e.w.tetra.getCombo (s), e.linkCombo (s)) << s;
                }
                else
                {
                    auto stored = e.linkProgram (c.firstBank + b, s);
                    // The link's 400-byte record is cut to the 384 bytes the Tetra keeps per
                    // program.
                    stored.resize (384);
                    ASSERT_EQ (e.w.tetra.getProgram (c.firstBank + b, s), stored) << b << ":" << s;
                }
            }
    }
}

TEST (MainCompBanks, ATransmissionWaitsWhileTheOutputIsClosedAndCancelEndsIt)
{
    BankWindow e;
    // Kind 100 transmits bank A; three ticks of one period each send slots 0 to 2 and leave the
    // next slot at 3.
    e.main().showProgress (100, 0);
    const int period = e.main().getTimerInterval();
    for (int tick = 0; tick < 3; ++tick)
    {
        e.w.platform.clock.advance (period);
        e.main().timerCallback();
    }
    EXPECT_EQ (e.w.link.transfer.program.load(), 3);

    // No slot is skipped while nothing can be sent.
    e.w.link.closePort (false);
    // Five ticks with no clock step and the port closed: the slot counter does not move and
    // nothing is counted as sent.
    for (int tick = 0; tick < 5; ++tick)
        e.main().timerCallback();
    EXPECT_EQ (e.w.link.transfer.program.load(), 3);
    EXPECT_EQ (e.progressText(), "A:003");

    // Cancel must stop both the window's timer and the link's transmit timer, even while the
    // transmission is waiting.
    e.clickCancel();
    EXPECT_FALSE (e.transferOpen());
    EXPECT_FALSE (e.main().isTimerRunning());
    EXPECT_FALSE (e.w.link.transmitTimerRunning);
}

// Bank panel commands ---------------------------------------------------------------------------------

TEST (MainCompBanks, AChosenBankSelectsTheLayersProgramThereAndACategoryViewOpensTheFilterMenu)
{
    BankWindow e;
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        // A program number set beforehand: choosing a bank moves the layer to that bank and keeps
        // this program.
        e.w.link.layerProgram.set (0, 17);
    }
    auto& list = e.browser().programList;
    // Program mode 0 with value 2 means bank C (index 2) was chosen; mode 1 is a category view.
    list.programMode = 0;
    list.programValue = 2;
    e.command (200);

    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.layerBank[0], 2);
        EXPECT_EQ (e.w.link.layerProgram[0], 17);
    }
    const auto sent = e.w.takeSent();
    ASSERT_GE (sent.size(), 2u);
    // A bank select (controller 32, value 2) followed by a program change to 17, both on MIDI
    // channel 1.
    EXPECT_EQ (sent[sent.size() - 2], (traffic::Bytes { 0xB0, 32, 2 }));
    EXPECT_EQ (sent.back(), (traffic::Bytes { 0xC0, 17 }));
    EXPECT_TRUE (e.w.prompts.offeredMenus.empty());

    list.programMode = 1;
    // In a category view the same command opens the filter menu and sends no MIDI.
    e.command (200);
    EXPECT_EQ (e.w.prompts.offeredMenus.size(), 1u);
    EXPECT_TRUE (e.w.takeSent().empty());
}

TEST (MainCompBanks, InComboModeAChosenBankRefillsTheComboListAndCloseHidesTheBrowser)
{
    BankWindow e;
    e.w.link.mode = tetraComboMode;
    auto& list = e.browser().comboList;
    // Combo mode 1 opens the category filter menu, like program mode 1 does.
    list.comboMode = 1;
    list.comboValue = 4;
    e.command (200);
    EXPECT_EQ (e.w.prompts.offeredMenus.size(), 1u);   // the category filter menu

    // With combo mode 0 the command opens no further menu, leaves the mode at 0 and sends nothing.
    list.comboMode = 0;
    list.comboValue = 0;
    e.command (200);
    EXPECT_EQ (e.w.prompts.offeredMenus.size(), 1u);
    EXPECT_EQ (list.comboMode, 0);
    EXPECT_TRUE (e.w.takeSent().empty());

    e.w.prompts.menuChoices = { 400 };   // FILE › Close
    // Command 890 opens the FILE menu; in combo mode it offers the combo bank's load and save
    // instead of a program bank's.
    e.command (890);
    const auto& items = e.w.prompts.offeredMenus.back().items;
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].text, "Load Combo Bank");
    EXPECT_EQ (items[1].text, "Save Combo Bank");
    EXPECT_TRUE (items[2].isSeparator);
    EXPECT_EQ (items[3].text, "Close");
    EXPECT_FALSE (e.main().bankBrowserShown);
}

TEST (MainCompBanks, PresetsLoadTheChosenFactoryBankIntoTheLayersBankOrInitialiseIt)
{
    BankWindow e;
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        // Layer on bank B, with slot 0 overwritten so the factory load must replace it.
        e.w.link.layerBank.set (0, 1);
        storeProgramInBank (*e.w.link.programBanks[1], 0, traffic::patternOf (400, 3).data(), 400);
    }

    // Factory Presets › Bank C while the layer is on bank B.
    e.w.prompts.menuChoices = { 102 };
    e.command (201);
    ASSERT_EQ (e.w.prompts.offeredMenus.size(), 1u);
    EXPECT_EQ (e.w.prompts.offeredMenus.back().targetComponent, &e.browser().presetsButton);
    EXPECT_EQ (e.w.prompts.offeredMenus.back().items.back().text, "Initialize Program Bank B");
    Bank_Program factoryC ("C");
    // The expected data is built separately from factory bank C with the same loader.
    loadFactoryProgramBank (factoryC, 2);
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.programBanks[1]->data, factoryC.data);
    }

    // Choice 99 initialises the layer's bank: 128 records of 400 bytes, each named "----------"
    // once trailing spaces are trimmed.
    e.w.prompts.menuChoices = { 99 };
    e.command (201);
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.programBanks[1]->data.size(), 51200);
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ (programNameInBank (*e.w.link.programBanks[1], s).trimEnd(), "----------") << s;
    }

    // A category view offers no menu; a dismissed menu changes nothing.
    e.browser().programList.programMode = 1;
    e.command (201);
    // Still two menus: command 201 in a category view offers none.
    EXPECT_EQ (e.w.prompts.offeredMenus.size(), 2u);
}

TEST (MainCompBanks, ComboPresetsAndUseLoadedData)
{
    BankWindow e;
    e.w.link.mode = tetraComboMode;
    // In combo mode choice 99 resets every one of the 128 combos to a default `DSI_Combo`.
    e.w.prompts.menuChoices = { 99 };
    e.command (201);
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.comboBank->data.size(), 131072);
        const DSI_Combo blank;
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ (e.linkCombo (s), TetraBytes (blank.data.begin(), blank.data.end())) << s;
    }
    // Choice 88 loads the factory combos, compared against a bank filled by `loadFactoryCombos`.
    e.w.prompts.menuChoices = { 88 };
    e.command (201);
    Bank_Combo factory ("F");
    loadFactoryCombos (factory);
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.comboBank->data, factory.data);
    }

    const bool before = e.w.link.useLoadedData;
    // Command 206 toggles the flag, so two calls bring it back to where it was.
    e.command (206);
    EXPECT_NE (e.w.link.useLoadedData, before);
    e.command (206);
    EXPECT_EQ (e.w.link.useLoadedData, before);
}

// Bank files --------------------------------------------------------------------------------------------

TEST (MainCompBanks, ProgramBankFilesOfThreeOneHundredTwentyEightAndOneHundredThirtyDumps)
{
    // A short file, an exact bank and a file two dumps too long.
    for (const int dumps : { 3, 128, 130 })
    {
        SCOPED_TRACE (dumps);
        BankWindow e;
        std::vector<juce::uint8> bytes;
        for (int i = 0; i < dumps; ++i)
            for (auto b : traffic::dumpOf ({ 0x01, 0x26, 0x02, 0, i & 0x7F }, e.tetraProgram (2, i)))
                bytes.push_back (b);
        const auto file = e.w.platform.folder.getFolder().getChildFile ("bank.t4b");
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        std::vector<TetraBytes> before;
        for (int s = 0; s < 128; ++s)
            before.push_back (e.linkProgram (1, s));

        e.w.prompts.menuChoices = { 101 };   // Load Program Bank To Bank B
        e.w.prompts.fileChoices = { file };
        e.command (890);

        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.programBanks[1]->data.size(), 51200);
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ (e.linkProgram (1, s), s < dumps ? asRecord (e.tetraProgram (2, s)) : before[(size_t) s]) << s;
    }
}

TEST (MainCompBanks, ComboBankFilesOfThreeOneHundredTwentyEightAndOneHundredThirtyDumps)
{
    // Adds 127 dumps, one short of a full combo bank, so only the last slot keeps its old record.
    for (const int dumps : { 3, 127, 128, 130 })
    {
        SCOPED_TRACE (dumps);
        BankWindow e;
        e.w.link.mode = tetraComboMode;
        std::vector<juce::uint8> bytes;
        for (int i = 0; i < dumps; ++i)
            for (auto b : traffic::dumpOf ({ 0x01, 0x26, 0x22, i & 0x7F }, e.tetraCombo (i)))
                bytes.push_back (b);
        const auto file = e.w.platform.folder.getFolder().getChildFile ("bank.t4cb");
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        std::vector<TetraBytes> before;
        for (int s = 0; s < 128; ++s)
            before.push_back (e.linkCombo (s));

        e.w.prompts.menuChoices = { 10 };   // Load Combo Bank
        e.w.prompts.fileChoices = { file };
        e.command (890);

        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        EXPECT_EQ (e.w.link.comboBank->data.size(), 131072);
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ (e.linkCombo (s), s < dumps ? e.tetraCombo (s) : before[(size_t) s]) << s;
    }
}

TEST (MainCompBanks, SavedBankFilesLoadBackIntoAnotherBank)
{
    BankWindow e;
    const auto file = e.w.platform.folder.getFolder().getChildFile ("saved.t4b");
    {
        const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
        for (int s = 0; s < 128; ++s)
            storeProgramInBank (*e.w.link.programBanks[3], s, traffic::patternOf (400, 40 + s).data(), 384);
    }
    // The two choices are used in order by the two commands, and each file chooser gets the same
    // file.
    e.w.prompts.menuChoices = { 203, 100 };   // Save Program Bank D, then load it into bank A
    e.w.prompts.fileChoices = { file, file };
    e.command (890);
    // 128 program dumps of 446 bytes each: 128 × 446 = 57088.
    ASSERT_EQ (file.getSize(), 57088);
    e.command (890);
    // Bank A, loaded from bank D's file, must hold bank D's records slot for slot.
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ (e.linkProgram (0, s), e.linkProgram (3, s)) << s;
}

// Pictures ----------------------------------------------------------------------------------------------

TEST (MainCompBanksPicture, TheProgressWindowMidReceive)
{
    BankWindow e;
    e.fillTetra();
    e.main().showPanel (103, true, 0);
    e.main().showProgress (0, 2);
    // "C:64" means slot 63 is in, so the fill is 3 × 63 = 189 pixels, about half the 381-pixel
    // fill of the last slot.
    e.run (60000.0, [&] { return e.progressText() == "C:64"; });
    ASSERT_EQ (e.progressText(), "C:64");

    const auto picture = testpictures::snapshot (e.main());
    const auto& window = *e.main().progressWindow;
    // The fill is drawn across half the track, the caption in light text.
    const auto fill = window.fill->getBounds().reduced (2);
    EXPECT_EQ (window.fill->getWidth(), 3 * 63);
    // A point inside the fill must differ from a point 20 pixels left of the track's right end,
    // which the fill has not reached.
    EXPECT_NE (picture.getPixelAt (fill.getCentreX(), fill.getCentreY()),
               picture.getPixelAt (window.track->getRight() - 20, fill.getCentreY()));
    EXPECT_TRUE (testpictures::hasLightInk (picture, window.caption->getBounds()));
    testpictures::writeTestPicture (picture, "kervex-progress-mid-receive.png");
    // Cancelled after the picture is written, so the window has no transfer left open.
    e.clickCancel();
}

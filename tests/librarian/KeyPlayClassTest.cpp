// The computer-keyboard player: every key, the notes that reach the simulated Tetra, the status
// texts and their clearing, and the notes ended on release, focus loss and destruction.

#include "librarian/KeyPlayClass.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

#include <set>


namespace
{
// The status byte is 0x90 plus the zero-based channel, so channel 5 gives 0x94; the default
// matches the link's base channel of 1 used by most tests.
traffic::Bytes noteOn (int note, int velocity, int channel = 1) { return { 0x90 + channel - 1, note, velocity }; }
// Note-offs carry velocity 0 and use status 0x80 plus the zero-based channel, so channel 5 gives
// 0x84.
traffic::Bytes noteOff (int note, int channel = 1) { return { 0x80 + channel - 1, note, 0 }; }

/** A player on a processor whose link talks to the simulated Tetra, with a keyboard the test
    presses: a key is down from `press` until `release`. */
struct Player
{
    // Drains the traffic from connecting, so each test's sent() sees only the notes its own keys
    // cause.
    Player()
    {
        // `w` is declared before `player`, so the player is destroyed first while the link still
        // exists; the destruction test depends on this when the player sends its last note-offs.
        player = std::make_unique<KeyPlayClass> (w.link);
        // The player asks this hook whether a key is still down, so it sees the test's `down` set
        // instead of the real keyboard.
        player->isKeyDown = [this] (int code) { return down.count (code) > 0; };
        w.settle();
        w.takeSent();
    }

    /** A key going down: the press, then the key-state call that every press makes. Returns
        whether the strip consumed the key. */
    bool press (int code)
    {
        down.insert (code);
        // The press comes before the key-state call, the same order a real key-down takes.
        const bool consumed = player->keyPressed (juce::KeyPress (code));
        player->keyStateChanged (true);
        return consumed;
    }

    void release (int code)
    {
        // The key leaves `down` before the state call, so isKeyDown already reports it as up when
        // the player checks which notes to end.
        down.erase (code);
        player->keyStateChanged (false);
    }

    void tap (int code)
    {
        press (code);
        release (code);
    }

    // takeSent drains what it returns, so each call holds only what was sent since the last one.
    std::vector<traffic::Bytes> sent() { return w.takeSent(); }

    windowtest::ConnectedWindow w;
    std::set<int> down;
    std::unique_ptr<KeyPlayClass> player;
};
} // namespace

TEST (KeyPlayClass, EachNoteKeyInEitherCasePlaysItsNoteAndItsReleaseEndsIt)
{
    const struct
    {
        char key;
        int note;
        const char* status;
    } cases[] {
        { 'Z', 36, "C3" }, { 'S', 37, "C#3" }, { 'X', 38, "D3" }, { 'D', 39, "D#3" },
        { 'C', 40, "E3" }, { 'V', 41, "F3" }, { 'G', 42, "F#3" }, { 'B', 43, "G3" },
        { 'H', 44, "G#3" }, { 'N', 45, "A3" }, { 'J', 46, "A#3" }, { 'M', 47, "B3" },
    };

    for (const auto& c : cases)
    {
        // Each case runs for the upper- and lower-case code. A fresh Player each time keeps held
        // notes and octave from leaking into the next run.
        for (const int code : { (int) c.key, (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) c.key) })
        {
            Player p;
            SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) code).toStdString());

            EXPECT_TRUE (p.press (code));
            EXPECT_EQ (p.sent(), std::vector<traffic::Bytes> { noteOn (c.note, 100) });
            EXPECT_EQ (p.player->statusText, juce::String ("Play Chn: 1 Key: ") + c.status + " Vel: 100");
            // heldNotes counts per note number, so one press of 'Z' sets entry 36 to 1.
            EXPECT_EQ (p.player->heldNotes[(size_t) c.note], 1);

            p.release (code);
            EXPECT_EQ (p.sent(), std::vector<traffic::Bytes> { noteOff (c.note) });
            EXPECT_EQ (p.player->heldNotes[(size_t) c.note], 0);
        }
    }
}

TEST (KeyPlayClass, HeldKeyPlaysOnceAndPlaysAgainAfterItsRelease)
{
    Player p;
    p.press ('Z');
    p.press ('Z');   // the key's automatic repeat
    p.press ('Z');
    // The repeats while 'Z' stays down add nothing, so only one note-on goes out.
    EXPECT_EQ (p.sent(), std::vector<traffic::Bytes> { noteOn (36, 100) });

    p.release ('Z');
    p.press ('Z');
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOff (36), noteOn (36, 100) }));
}

TEST (KeyPlayClass, NotesGoOutOnTheBaseChannel)
{
    Player p;
    p.w.link.baseChannel = 5;
    p.tap ('C');
    // With base channel 5 the note-on status byte is 0x94 and the note-off is 0x84.
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOn (40, 100, 5), noteOff (40, 5) }));
    EXPECT_EQ (p.player->statusText, "Play Chn: 5 Key: E3 Vel: 100");
}

TEST (KeyPlayClass, ReleasingAKeyEndsTheNoteItStartedAfterAnOctaveChange)
{
    Player p;
    // 'Z' at the starting base of 36 plays 36. 'P' then raises the base to 48, but releasing 'Z'
    // still ends 36, the note it started.
    p.press ('Z');
    p.press ('P');
    p.release ('P');
    p.press ('Z');   // the repeat of the held key starts nothing in the new octave
    p.release ('Z');
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOn (36, 100), noteOff (36) }));

    // Down an octave while two keys are held: each ends its own note.
    p.press ('Z');
    // At base 48, 'Z' is 48 and 'M' is 48 + 11 = 59. 'O' drops the base back to 36, yet each
    // release ends its own note.
    p.press ('M');
    p.tap ('O');
    p.release ('M');
    p.release ('Z');
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOn (48, 100), noteOn (59, 100), noteOff (59), noteOff (48) }));
    // After all releases no entry is left at 1, so nothing is still held.
    EXPECT_EQ (std::count (p.player->heldNotes.begin(), p.player->heldNotes.end(), 1), 0);
}

TEST (KeyPlayClass, SpaceEndsEveryNote)
{
    Player p;
    p.press ('Z');
    p.press ('X');
    // Discards the two note-ons, so only the space's output is checked.
    p.sent();

    EXPECT_TRUE (p.press (' '));
    const auto sent = p.sent();
    // Space sends a note-off for every note 0 to 127 in order, not just for the held notes 36 and
    // 38.
    ASSERT_EQ (sent.size(), 128u);
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (sent[(size_t) n], noteOff (n));
    EXPECT_EQ (p.player->statusText, "All Notes OFF");

    // The keys' later releases send nothing more.
    p.release ('Z');
    p.release ('X');
    p.release (' ');
    EXPECT_TRUE (p.sent().empty());
}

TEST (KeyPlayClass, VelocityStepsByFiveBetweenZeroAnd125)
{
    Player p;
    const struct
    {
        char key;
        int presses;
        int velocity;
    } steps[] { { 'I', 1, 105 }, { 'I', 4, 125 }, { 'I', 3, 125 }, { 'U', 5, 100 }, { 'U', 20, 0 }, { 'U', 2, 0 }, { 'I', 1, 5 } };

    for (const auto& s : steps)
    {
        for (int i = 0; i < s.presses; ++i)
            p.tap (s.key);
        EXPECT_EQ (p.player->velocity, s.velocity);
        EXPECT_EQ (p.player->statusText, "Note Velocity: " + juce::String (s.velocity));
    }

    // Velocity keys change the status text but send nothing to the Tetra.
    EXPECT_TRUE (p.sent().empty());

    p.tap ('U');
    p.tap ('Z');
    // After one 'U' takes velocity from 5 to 0, a note still goes out as a note-on with velocity
    // 0, not as a note-off.
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOn (36, 0), noteOff (36) }));
    EXPECT_EQ (p.player->statusText, "Play Chn: 1 Key: C3 Vel: 0");
}

TEST (KeyPlayClass, OctaveStepsFromMinusTwoToEight)
{
    Player p;
    const struct
    {
        char key;
        int base;
        const char* status;
    } steps[] {
        { 'O', 24, "Octave 0" }, { 'O', 12, "Octave -1" }, { 'O', 0, "Octave -2" }, { 'O', 0, "Octave -2" },
        { 'P', 12, "Octave -1" }, { 'P', 24, "Octave 0" }, { 'P', 36, "Octave 1" }, { 'P', 48, "Octave 2" },
        { 'P', 60, "Octave 3" }, { 'P', 72, "Octave 4" }, { 'P', 84, "Octave 5" }, { 'P', 96, "Octave 6" },
        { 'P', 108, "Octave 7" }, { 'P', 120, "Octave 8" }, { 'P', 120, "Octave 8" },
    };

    for (const auto& s : steps)
    {
        p.tap (s.key);
        EXPECT_EQ (p.player->octaveBase, s.base);
        EXPECT_EQ (p.player->statusText, s.status);
    }

    // At base 120 G# would be note 128: nothing is sent or held, the text still names it.
    p.tap ('B');
    // At base 120, 'B' is 120 + 7 = 127, the highest note that can be sent.
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOn (127, 100), noteOff (127) }));
    EXPECT_TRUE (p.press ('H'));
    // The key name uses note / 12 as its number: 128 is 10 × 12 + 8, so G#10. In the same way, 36
    // is C3 while its octave label reads 1.
    EXPECT_EQ (p.player->statusText, "Play Chn: 1 Key: G#10 Vel: 100");
    p.release ('H');
    EXPECT_TRUE (p.sent().empty());
    EXPECT_EQ (std::count (p.player->heldNotes.begin(), p.player->heldNotes.end(), 1), 0);
}

TEST (KeyPlayClass, DigitsArrowsF5AndF6AreSwallowedOtherKeysPassOn)
{
    Player p;
    // A marker text shows that neither swallowed nor passed-on keys write a status.
    p.player->statusText = "kept";

    for (const int code : { (int) '0', (int) '5', (int) '9', juce::KeyPress::upKey, juce::KeyPress::downKey,
                            juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::F5Key, juce::KeyPress::F6Key })
    {
        // These keys are consumed even though they play and show nothing.
        EXPECT_TRUE (p.press (code)) << code;
        p.release (code);
    }

    for (const int code : { juce::KeyPress::F1Key, juce::KeyPress::F4Key, juce::KeyPress::returnKey, (int) ',', (int) 'A', (int) 'Q' })
    {
        // These keys are not consumed, so they can reach other components.
        EXPECT_FALSE (p.press (code)) << code;
        p.release (code);
    }

    EXPECT_EQ (p.player->statusText, "kept");
    EXPECT_TRUE (p.sent().empty());
}

TEST (KeyPlayClass, StatusTextClearsAfter750MsOnThePlatformsClock)
{
    Player p;
    auto& clock = p.w.platform.clock;

    for (const char key : { 'Z', ' ', 'I', 'U', 'O', 'P' })
    {
        clock.set (10000.0);
        // Stopping the timer makes each key's tap start it fresh.
        p.player->stopTimer();
        p.tap (key);
        EXPECT_FALSE (p.player->statusText.isEmpty()) << key;
        EXPECT_TRUE (p.player->isTimerRunning());
        EXPECT_EQ (p.player->getTimerInterval(), 750);

        // A tick before the text has shown for 750 ms leaves it and waits for the rest.
        clock.advance (749.0);
        p.player->timerCallback();
        EXPECT_FALSE (p.player->statusText.isEmpty()) << key;
        EXPECT_TRUE (p.player->isTimerRunning());
        // After the early tick the interval becomes 1, here equal to the 1 ms still to wait.
        EXPECT_EQ (p.player->getTimerInterval(), 1);

        clock.advance (1.0);
        p.player->timerCallback();
        EXPECT_TRUE (p.player->statusText.isEmpty()) << key;
        EXPECT_FALSE (p.player->isTimerRunning());
    }

    // A new text starts its 750 ms again.
    clock.set (20000.0);
    // Trace: velocity 105 shows at 20000 ms; at 20500 the second tap shows 110 and restarts the
    // wait. At 21000 that text has shown only 500 ms and stays; at 21250 it reaches 750 ms and is
    // cleared.
    p.tap ('I');
    clock.advance (500.0);
    p.tap ('I');
    EXPECT_EQ (p.player->statusText, "Note Velocity: 110");
    clock.advance (500.0);
    p.player->timerCallback();
    EXPECT_EQ (p.player->statusText, "Note Velocity: 110");
    clock.advance (250.0);
    p.player->timerCallback();
    EXPECT_TRUE (p.player->statusText.isEmpty());
}

TEST (KeyPlayClass, HeldNotesEndWhenTheFocusGoesAndWhenThePlayerIsDestroyed)
{
    Player p;
    p.press ('Z');
    p.press ('N');
    p.sent();

    // Losing focus ends the held notes, 36 and 45, in ascending order.
    p.player->focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOff (36), noteOff (45) }));

    // The keys' releases, if they come, send nothing more.
    p.release ('Z');
    p.release ('N');
    EXPECT_TRUE (p.sent().empty());

    // 'J' at base 36 plays 46, 'P' raises the base to 48, and 'Z' then plays 48. Destroying the
    // player ends both notes.
    p.press ('J');
    p.press ('P');
    p.press ('Z');
    p.sent();
    p.player.reset();
    EXPECT_EQ (p.sent(), (std::vector<traffic::Bytes> { noteOff (46), noteOff (48) }));
}

TEST (KeyPlayClass, MouseGoesToTheListenersInTheParentsCoordinatesLastAddedFirst)
{
    struct Log final : KeyPlayListener
    {
        Log (const char* n, std::vector<juce::String>& c) : name (n), calls (c) {}
        void keyPlayMouseDown (int x, int y) override { calls.push_back (name + " down " + juce::String (x) + "," + juce::String (y)); }
        void keyPlayMouseUp (int x, int y) override { calls.push_back (name + " up " + juce::String (x) + "," + juce::String (y)); }
        void keyPlayMouseDrag (int x, int y) override { calls.push_back (name + " drag " + juce::String (x) + "," + juce::String (y)); }
        juce::String name;
        std::vector<juce::String>& calls;
    };

    Player p;
    std::vector<juce::String> calls;
    Log first ("first", calls), second ("second", calls);
    // 'first' is added twice. The expected calls show each listener called once per event with
    // 'second' first, so re-adding neither doubles 'first' nor moves it.
    p.player->addListener (&first);
    p.player->addListener (&second);
    p.player->addListener (&first);
    // With the player at (100, 4) in its parent, an event at (5, 6) reaches the listeners as (105,
    // 10).
    p.player->setBounds (100, 4, 200, 20);

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto event = [&] (float x, float y)
    {
        // The event is built in the player's own coordinates; the player shifts it by its position
        // before passing it on.
        return juce::MouseEvent (source, { x, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, p.player.get(), p.player.get(),
                                 juce::Time(), { x, y }, juce::Time(), 1, false);
    };

    p.player->mouseDown (event (5, 6));
    p.player->mouseDrag (event (15, 7));
    p.player->mouseUp (event (20, 8));
    EXPECT_EQ (calls, (std::vector<juce::String> { "second down 105,10", "first down 105,10", "second drag 115,11",
                                                   "first drag 115,11", "second up 120,12", "first up 120,12" }));
}

// The on-screen keyboard's keys: their layout and hit test, the velocity from the click height, and
// the notes that clicks and drags send to the Tetra, including the note-offs of keys held across an
// octave change and of keys held when the keyboard goes.

#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowTestSupport.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
/** A keyboard panel on a link whose output reaches the simulated Tetra (on channel 1). */
struct KeyboardFixture
{
    KeyboardFixture() { w.takeSent(); }

    KeyOverlay& overlay() { return *panel->keyPad->overlay; }
    PianoKey& key (int i) { return *panel->keyPad->keys[i]; }

    ConnectedWindow w;
    std::unique_ptr<KeyBrd> panel = std::make_unique<KeyBrd> (w.processor);
};

traffic::Bytes noteOn (int note, int velocity) { return { 0x90, note, velocity }; }
traffic::Bytes noteOff (int note) { return { 0x80, note, 0 }; }
} // namespace

TEST (PianoPad, KeysLieSideBySideWithTheBlackKeysInFront)
{
    KeyboardFixture f;
    auto& pad = *f.panel->keyPad;

    ASSERT_EQ (pad.keys.size(), 60);
    EXPECT_EQ (pad.keyKinds.size(), 144);
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (250, 20, 950, 151)) << "38 white keys wide";
    EXPECT_EQ (pad.overlay->getBounds(), juce::Rectangle<int> (0, 0, 950, 152));
    EXPECT_EQ (pad.overlay->keyCount, 60);

    struct Case { int key; juce::Rectangle<int> bounds; float hitX; };
    const Case cases[] {
        { 0, { 0, 0, 25, 152 }, 0.0f },        // C
        { 1, { 15, 0, 16, 100 }, 15.0f },      // C#
        { 2, { 25, 0, 25, 152 }, 33.0f },      // D: its upper hit area starts 2 past C#
        { 3, { 44, 0, 16, 100 }, 44.0f },
        { 4, { 50, 0, 25, 152 }, 62.0f },      // E
        { 5, { 75, 0, 25, 152 }, 75.0f },      // F follows a white key
        { 6, { 90, 0, 16, 100 }, 90.0f },
        { 7, { 100, 0, 25, 152 }, 108.0f },    // G
        { 8, { 116, 0, 16, 100 }, 116.0f },
        { 9, { 125, 0, 25, 152 }, 134.0f },    // A
        { 10, { 142, 0, 16, 100 }, 142.0f },
        { 11, { 150, 0, 25, 152 }, 160.0f },   // B
        { 12, { 175, 0, 25, 152 }, 175.0f },   // the next octave is 175 further
        { 13, { 190, 0, 16, 100 }, 190.0f },
        { 58, { 4 * 175 + 142, 0, 16, 100 }, 842.0f },
        { 59, { 850, 0, 25, 152 }, 860.0f },   // the last key
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        auto& key = f.key (c.key);
        EXPECT_EQ (key.getBounds(), c.bounds);
        EXPECT_EQ (key.layoutBounds, c.bounds.toFloat());
        EXPECT_EQ (key.hitX, c.hitX);
        EXPECT_EQ (key.hitWidth, (float) c.bounds.getWidth());
        EXPECT_EQ (key.kind == PianoKeys::blackKind, c.bounds.getWidth() == 16);
    }

    // Black keys lie in front of the white keys, the overlay in front of all.
    EXPECT_GT (pad.getIndexOfChildComponent (&f.key (1)), pad.getIndexOfChildComponent (&f.key (59)));
    EXPECT_EQ (pad.getIndexOfChildComponent (pad.overlay.get()), pad.getNumChildComponents() - 1);

    // At another scale every size is truncated from the design units.
    const auto s = 975.0f / 1148.0f;
    f.panel->setUiScale (s);
    EXPECT_EQ (pad.getBounds(), juce::Rectangle<int> (212, 16, 38 * 21, 128));
    EXPECT_EQ (f.key (12).getBounds(), juce::Rectangle<int> (7 * 21, 0, 21, 129));
    EXPECT_EQ (f.key (13).getBounds(), juce::Rectangle<int> ((int) (15.0f * s + 147.0f), 0, 13, 84));
    EXPECT_FLOAT_EQ (f.key (14).hitX, (float) (int) (15.0f * s + 147.0f) + 13.0f + 2.0f * s);
}

TEST (PianoPad, TheKeyUnderThePointer)
{
    KeyboardFixture f;
    auto& overlay = f.overlay();

    struct Case { float x; int y; int key; const char* what; };
    const Case cases[] {
        { 10.0f, 50, 0, "C, upper area" },
        { 14.9f, 50, 0, "just left of C#" },
        { 15.0f, 50, 1, "C# at its left edge" },
        { 32.0f, 50, 1, "C#'s hit area reaches 2 past its right edge" },
        { 33.0f, 50, 2, "D" },
        { 32.0f, 99, 1, "last row of the upper area" },
        { 32.0f, 100, 2, "first row of the lower area: white keys only" },
        { 32.0f, 120, 2, "D below the black keys" },
        { 20.0f, 120, 0, "C below the black keys" },
        { 0.0f, 120, 0, "C's left edge" },
        { -5.0f, 50, 0, "left of the keyboard, upper area: key 0" },
        { -5.0f, 120, -1, "left of the keyboard, lower area: no key" },
        { 190.0f, 50, 13, "C# of the second octave" },
        { 872.0f, 50, 59, "the last key" },
        { 940.0f, 50, 59, "right of the last key, upper area" },
        { 940.0f, 140, 59, "right of the last key, lower area" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (overlay.keyAt (c.x, c.y), c.key) << c.what;

    // A key count below the keys found counts as no key.
    overlay.keyCount = 59;
    EXPECT_EQ (overlay.keyAt (940.0f, 50), -1);
}

TEST (PianoPad, VelocityFromTheClickHeight)
{
    KeyboardFixture f;

    struct Case { int setting; int key; int y; int velocity; };
    const Case cases[] {
        { 0, 0, 52, 5 },       // white key: the lowest velocity down to 52
        { 0, 0, 30, 5 },
        { 0, 0, 100, 60 },     // (100 - 52) × 1.27
        { 0, 0, 152, 127 },    // the key's bottom
        { 0, 0, 153, -1 },     // below the keys: nothing
        { 0, 1, 10, 12 },      // black key: the height itself
        { 0, 1, 100, 127 },
        { 0, 1, 120, 127 },    // below a black key
        { 5, 0, 152, 127 },    // 5 still takes the height
        { 6, 0, 152, 6 },      // above 5 the setting holds wherever the click lands
        { 64, 1, 10, 64 },
        { 64, 0, 200, 64 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.setting << " " << c.key << " " << c.y);
        f.w.link.keyboardVelocity = c.setting;
        EXPECT_EQ (f.key (c.key).velocityAt (c.y), c.velocity);

        f.key (c.key).press (c.y);
        const auto sent = f.w.takeSent();
        if (c.velocity < 0)
            EXPECT_TRUE (sent.empty());
        else
            EXPECT_EQ (sent, std::vector<traffic::Bytes> ({ noteOn (24 + c.key, c.velocity) }));
        f.overlay().releaseAll();
        f.w.takeSent();
    }
}

TEST (PianoPad, NotesOfTheKeysAtEachOctave)
{
    KeyboardFixture f;

    struct Case { int octave; int key; int note; };
    const Case cases[] {
        { 2, 0, 24 },     // the start octave
        { 0, 59, 59 },
        { 6, 55, 127 },
        { 6, 56, -1 },    // above 127: silent and not lit
        { 6, 59, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        f.w.link.keyboardOctave = c.octave;
        auto& key = f.key (c.key);
        key.press (60);
        key.release();
        if (c.note < 0)
        {
            EXPECT_TRUE (f.w.takeSent().empty());
            EXPECT_FALSE (key.lit);
        }
        else
        {
            EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (c.note, 100), noteOff (c.note) }));
        }
    }
}

TEST (PianoPad, AClickPlaysOneNoteOnTheBaseChannel)
{
    KeyboardFixture f;
    f.w.link.baseChannel = 3;
    f.w.link.keyboardChannel = 5;   // directs the modulation wheel only
    auto& overlay = f.overlay();

    overlay.pressAt (33.0f, 50);
    EXPECT_TRUE (f.key (2).lit);
    EXPECT_EQ (f.key (2).velocity, 100);
    overlay.releaseAll();
    EXPECT_FALSE (f.key (2).lit);
    EXPECT_EQ (f.key (2).velocity, 0);
    EXPECT_EQ (overlay.heldKey, -1);
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ { 0x92, 26, 100 }, { 0x82, 26, 0 } }));

    // A second press of a lit key sends nothing.
    overlay.pressAt (20.0f, 120);
    overlay.pressAt (20.0f, 120);
    overlay.releaseAll();
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ { 0x92, 24, 100 }, { 0x82, 24, 0 } }));
}

TEST (PianoPad, ADragMovesTheNoteFromKeyToKey)
{
    KeyboardFixture f;
    auto& overlay = f.overlay();

    overlay.pressAt (10.0f, 120);   // C
    overlay.dragTo (12.0f, 120);    // still C: held, not pressed twice
    EXPECT_EQ (overlay.heldKey, 0);
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (24, 100) }));

    overlay.dragTo (30.0f, 120);    // reaches D: C ends
    EXPECT_EQ (overlay.heldKey, -1);
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOff (24) }));

    overlay.dragTo (31.0f, 120);    // the next event in D plays it
    EXPECT_EQ (overlay.heldKey, 2);
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (26, 100) }));

    overlay.dragTo (-20.0f, 120);   // off the keyboard: nothing
    overlay.releaseAll();
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOff (26) }));
    EXPECT_EQ (overlay.heldKey, 2) << "mouse up leaves the held key";

    // Released at the first event in E: E stays silent.
    overlay.pressAt (40.0f, 120);   // D
    overlay.dragTo (60.0f, 120);    // E: D ends
    overlay.releaseAll();
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (26, 100), noteOff (26) }));
}

TEST (PianoPad, AKeyHeldAcrossAnOctaveChangeEndsTheNoteItStarted)
{
    KeyboardFixture f;
    auto& overlay = f.overlay();

    overlay.pressAt (10.0f, 120);
    f.panel->octaveStrip->pressAt (f.panel->octaveStrip->getWidth() - 1);   // the octave changes while held
    ASSERT_NE (f.w.link.keyboardOctave, 2);
    overlay.releaseAll();
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (24, 100), noteOff (24) }));

    // Up to octave 6 too: the held note is below 127, the key's new note is not.
    f.w.link.keyboardOctave = 2;
    f.key (57).press (120);
    f.w.link.keyboardOctave = 6;
    overlay.releaseAll();
    EXPECT_FALSE (f.key (57).lit);
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (81, 100), noteOff (81) }));
}

TEST (PianoPad, KeysHeldWhenTheKeyboardGoesEndTheirNotes)
{
    KeyboardFixture f;
    auto& overlay = f.overlay();

    overlay.pressAt (10.0f, 120);
    overlay.pressAt (33.0f, 50);
    f.key (40).press (120);
    f.w.takeSent();

    f.panel.reset();
    EXPECT_EQ (f.w.takeSent(), std::vector<traffic::Bytes> ({ noteOff (24), noteOff (26), noteOff (64) }));
}

TEST (PianoPad, KeysHeldWhenTheWindowClosesEndTheirNotes)
{
    ConnectedWindow w;
    auto& main = w.open();
    w.settle();
    w.takeSent();

    main.keyboard->keyPad->overlay->pressAt (10.0f, 120);
    EXPECT_EQ (w.takeSent(), std::vector<traffic::Bytes> ({ noteOn (24, 100) }));
    w.close();
    EXPECT_EQ (w.takeSent(), std::vector<traffic::Bytes> ({ noteOff (24) }));
}

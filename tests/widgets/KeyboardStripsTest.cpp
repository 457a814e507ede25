/*
 * Checks the keyboard strips: KeyStripGeometry's note-to-x mapping, the octave strip that picks a
 * range from a press and shades the keys outside it, the split strip that reports clicks and
 * shades one side of its split note, and the velocity bar that sets a velocity from the drag
 * height. The octave and velocity widgets write their choice into the MidiCntrState made by
 * LinkFixture, so tests read both the widget and the link. Shading is found by comparing a
 * snapshot with the bare key-strip art, column by column.
 */
#include "engine/LinkTestSupport.h"
#include "support/TestPictures.h"
#include "widgets/KeyStripGeometry.h"
#include "widgets/OctaveKeyClass.h"
#include "widgets/VelIndClass.h"
#include "widgets/WidgetArt.h"
#include "widgets/WidgetEventCode.h"
#include "widgets/WidgetTestSupport.h"
#include "widgets/ZoneKeyClass.h"

#include <gtest/gtest.h>

namespace
{
// platform is declared first, so it is built before makeLink uses it and destroyed after the link.
struct LinkFixture
{
    TestPlatform platform;
    std::unique_ptr<MidiCntrState> link = linktest::makeLink (platform);
};

using testpictures::snapshot;

/** The strip's picture as drawn with nothing over it. */
juce::Image plainStrip()
{
    // A transparent image at design size with the art at the origin, so its pixels line up with an
    // unscaled strip's snapshot.
    juce::Image image (juce::Image::ARGB, KeyStripGeometry::designWidth, KeyStripGeometry::designHeight, true);
    juce::Graphics g (image);
    g.drawImageAt (loadWidgetArt (ArtCatalogue::keyStrip), 0, 0);
    return image;
}

/** Columns of the drawn strip that are darker than the plain picture. */
std::vector<bool> shadedColumns (const juce::Image& drawn)
{
    const auto plain = plainStrip();
    std::vector<bool> shaded;
    for (int x = 0; x < drawn.getWidth(); ++x)
    {
        const auto row = drawn.getHeight() - 2;   // below the black keys
        // A column counts as shaded only when it is more than 0.05 darker than the art, so small
        // drawing differences do not count.
        shaded.push_back (drawn.getPixelAt (x, row).getBrightness() < plain.getPixelAt (x, row).getBrightness() - 0.05f);
    }
    return shaded;
}

/** The first and one-past-last shaded column, or (-1, -1) when none is shaded; checks that the
    shaded columns form one run. */
std::pair<int, int> shadedRun (const juce::Image& drawn)
{
    const auto shaded = shadedColumns (drawn);
    int first = -1, end = -1;
    for (int x = 0; x < (int) shaded.size(); ++x)
    {
        if (shaded[(size_t) x] && first < 0)
            first = x;
        if (shaded[(size_t) x])
        {
            // end equals x only when the column before was shaded, so a second run after a gap
            // fails the test; the outer bounds are still returned.
            EXPECT_TRUE (end < 0 || end == x) << "shading has a gap before x " << x;
            end = x + 1;
        }
    }
    return { first, end };
}
} // namespace

TEST (KeyStripGeometry, NotePositionsFollowTheOctaveTable)
{
    struct Case
    {
        int note;
        float scale;
        int x;
    };
    // Note 72 lies one pixel left of note 71, so x does not rise with every note; -5 gives 0 like
    // note 0, and scale 2 doubles 129 exactly.
    const Case cases[] {
        { 0, 1.0f, 0 },
        { 61, 1.0f, 129 },
        { 71, 1.0f, 151 },
        { 72, 1.0f, 150 },
        { 127, 1.0f, 266 },
        { 61, 2.0f, 258 },
        { 71, 0.7f, 105 },     // 151 x 0.7 = 105.7, truncated
        { -5, 1.0f, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (KeyStripGeometry::noteX (c.note, c.scale), c.x) << "note " << c.note << " at " << c.scale;
}

TEST (OctaveKeyClass, APressPicksTheRangeAboutAnOctaveLeftOfTheKey)
{
    LinkFixture f;
    OctaveKeyClass strip (*f.link);
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 269, 18));
    EXPECT_EQ (strip.lowNote, 0);
    EXPECT_EQ (strip.span, 60);

    struct Case
    {
        int x;
        int lowNote;
    };
    // Each 25-pixel band from x 51 raises the low note by an octave, up to 72 from x 176 on. The
    // right edge at 269 still counts, and keyboardOctave is lowNote / 12.
    const Case cases[] {
        { 0, 0 }, { 50, 0 }, { 51, 12 }, { 60, 12 }, { 75, 12 }, { 76, 24 }, { 100, 24 }, { 101, 36 },
        { 125, 36 }, { 126, 48 }, { 150, 48 }, { 151, 60 }, { 175, 60 }, { 176, 72 }, { 268, 72 }, { 269, 72 },
    };
    for (const auto& c : cases)
    {
        strip.pressAt (c.x);
        EXPECT_EQ (strip.lowNote, c.lowNote) << "x " << c.x;
        EXPECT_EQ (f.link->keyboardOctave, c.lowNote / 12) << "x " << c.x;
    }
}

TEST (OctaveKeyClass, PressesOutsideTheStripAreIgnored)
{
    LinkFixture f;
    OctaveKeyClass strip (*f.link);
    strip.pressAt (60);
    ASSERT_EQ (f.link->keyboardOctave, 1);

    // keyboardOctave is reset to 4 before each press, showing that an ignored press writes nothing
    // to the link either. lowNote keeps the 12 set by x 60.
    for (auto x : { -1, 270, 1000 })
    {
        f.link->keyboardOctave = 4;
        strip.pressAt (x);
        EXPECT_EQ (strip.lowNote, 12) << "x " << x;
        EXPECT_EQ (f.link->keyboardOctave, 4) << "x " << x;
    }
}

TEST (OctaveKeyClass, AScaledStripMeasuresThePressInDesignPixels)
{
    LinkFixture f;
    OctaveKeyClass strip (*f.link);
    strip.uiScale = 0.7f;
    strip.setSize (189, 13);

    // (70 / 0.7 - 25 x 0.7) / 3.573 = 23.09: white key 2 of octave 3, note 25 + 15 = 40.
    strip.pressAt (70);
    EXPECT_EQ (strip.lowNote, 36);
    // The scaled strip is 189 wide, so x 189 is the last press taken and maps to the top range 72,
    // while 190 is ignored.
    strip.pressAt (190);
    EXPECT_EQ (strip.lowNote, 36) << "past the scaled width";
    strip.pressAt (189);
    EXPECT_EQ (strip.lowNote, 72);
}

TEST (OctaveKeyClass, ShadesTheKeysOutsideTheRange)
{
    LinkFixture f;
    OctaveKeyClass strip (*f.link);

    EXPECT_EQ (shadedRun (snapshot (strip)), std::make_pair (125, 269)) << "range 0 to 60";

    // Low note 24 with span 24 leaves x 50 to 99 lit: two octaves of 25 pixels each.
    strip.lowNote = 24;
    strip.span = 24;
    const auto drawn = snapshot (strip);
    const auto shaded = shadedColumns (drawn);
    for (int x = 0; x < 269; ++x)
        EXPECT_EQ (shaded[(size_t) x], x < 50 || x >= 100) << "x " << x;
}

TEST (ZoneKeyClass, AClickInsideTheStripSendsCodeZero)
{
    ZoneKeyClass strip;
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 269, 18));
    strip.eventCode = -1;
    ChangeRecorder<int> recorder (strip, [&] { return strip.eventCode; });

    struct Case
    {
        int x, y;
        bool click;
    };
    // Both corners of the bounds, (0, 0) and (269, 18), count as inside; one pixel past any edge
    // sends nothing.
    const Case cases[] {
        { 0, 0, true }, { 269, 18, true }, { 130, 9, true },
        { -1, 9, false }, { 270, 9, false }, { 130, -1, false }, { 130, 19, false },
    };
    for (const auto& c : cases)
    {
        strip.releaseAt (c.x, c.y);
        EXPECT_EQ (recorder.deliver(), c.click ? std::vector<int> { WidgetEventCode::splitStripClicked } : std::vector<int> {})
            << "release at " << c.x << ", " << c.y;
    }
}

TEST (ZoneKeyClass, TheSplitNoteIsLimitedToTheKeys)
{
    ZoneKeyClass strip;
    const std::pair<int, int> cases[] { { -5, 0 }, { -1000, 0 }, { 0, 0 }, { 60, 60 }, { 127, 127 }, { 128, 127 }, { 500, 127 } };
    for (const auto& [given, shown] : cases)
    {
        strip.setSplitNote (given);
        EXPECT_EQ (strip.splitNote, shown) << "note " << given;
    }
}

TEST (ZoneKeyClass, ShadesOneSideOfTheSplitNote)
{
    ZoneKeyClass strip;
    strip.setSplitNote (60);

    strip.side = ZoneSide::shadeAbove;
    EXPECT_EQ (shadedRun (snapshot (strip)), std::make_pair (125, 269));
    strip.side = ZoneSide::shadeBelow;
    EXPECT_EQ (shadedRun (snapshot (strip)), std::make_pair (0, 125));
    // Any side value other than the two named ones shades nothing.
    strip.side = 2;
    EXPECT_EQ (shadedRun (snapshot (strip)), std::make_pair (-1, -1));
}

TEST (ZoneKeyClass, ANoteWrittenOutsideTheKeysIsDrawnAtTheNearestKey)
{
    ZoneKeyClass strip;
    strip.side = ZoneSide::shadeBelow;

    strip.setSplitNote (0);
    const auto atLowest = snapshot (strip);
    // Writing splitNote directly skips the clamp in setSplitNote. Drawing still treats -30 as note
    // 0, pixel for pixel along row 16, and 400 as note 127.
    strip.splitNote = -30;
    const auto belowLowest = snapshot (strip);
    EXPECT_EQ (shadedRun (belowLowest), std::make_pair (-1, -1));
    for (int x = 0; x < 269; ++x)
        ASSERT_EQ (belowLowest.getPixelAt (x, 16), atLowest.getPixelAt (x, 16)) << "x " << x;

    strip.splitNote = 400;
    EXPECT_EQ (shadedRun (snapshot (strip)), std::make_pair (0, KeyStripGeometry::noteX (127, 1.0f)));
}

TEST (VelIndClass, ADragOnTheBarSetsTheVelocityFromTheHeight)
{
    LinkFixture f;
    VelIndClass setter (*f.link);
    EXPECT_EQ (setter.getBounds(), juce::Rectangle<int> (0, 0, 70, 118));
    EXPECT_EQ (setter.velocity, -1);

    setter.pressAt (10);
    ASSERT_TRUE (setter.armed);

    // Velocity is 127 minus y, clamped to 0..127: y 27 gives 100, 64 gives 63, -10 gives 127 and
    // 200 gives 0. Each value also goes to keyboardVelocity.
    const std::pair<int, int> cases[] { { 27, 100 }, { -10, 127 }, { 200, 0 }, { 0, 127 }, { 127, 0 }, { 64, 63 } };
    for (const auto& [y, velocity] : cases)
    {
        setter.dragTo (y);
        EXPECT_EQ (setter.velocity, velocity) << "y " << y;
        EXPECT_EQ (f.link->keyboardVelocity, velocity) << "y " << y;
    }
}

TEST (VelIndClass, APressRightOfTheBarColumnMakesTheDragDoNothing)
{
    LinkFixture f;
    VelIndClass setter (*f.link);
    f.link->keyboardVelocity = 90;

    // An unarmed press leaves every later drag without effect: velocity stays -1 and the link
    // stays at 90.
    for (auto [scale, x] : { std::make_pair (1.0f, 40), std::make_pair (1.0f, 60), std::make_pair (0.5f, 20) })
    {
        setter.uiScale = scale;
        setter.pressAt (x);
        EXPECT_FALSE (setter.armed) << "x " << x << " at " << scale;
        setter.dragTo (27);
        EXPECT_EQ (setter.velocity, -1);
        EXPECT_EQ (f.link->keyboardVelocity, 90);
    }

    setter.uiScale = 0.5f;
    // At scale 0.5, x 19 still arms the bar, while x 20 in the loop above did not.
    setter.pressAt (19);
    EXPECT_TRUE (setter.armed);
}

TEST (VelIndClass, TheBarAndTheBoxShowTheVelocity)
{
    LinkFixture f;
    VelIndClass setter (*f.link);
    const auto unset = snapshot (setter);

    setter.pressAt (5);
    setter.dragTo (27);
    const auto hundred = snapshot (setter);
    setter.dragTo (0);
    const auto full = snapshot (setter);
    setter.dragTo (127);
    const auto zero = snapshot (setter);

    // The bar's dark part ends (127 - v) x 103 / 127 pixels below its top at 16.
    const auto dark = [] (const juce::Image& image, int y) { return image.getPixelAt (7, y) == VelocitySetter::barDarkColour; };
    // For velocity 100 the dark part ends 27 x 103 / 127 = 21.9 pixels down, so row 16 + 19 is
    // dark and row 16 + 25 is lit.
    EXPECT_TRUE (dark (hundred, 16 + 19));
    EXPECT_FALSE (dark (hundred, 16 + 25));
    EXPECT_FALSE (dark (full, 16 + 3)) << "the whole bar is lit at 127";
    EXPECT_TRUE (dark (zero, 16 + 100)) << "and dark at 0";
    EXPECT_TRUE (dark (unset, 16 + 100)) << "and while unset";

    const juce::Rectangle<int> box (26, 16, 27, 13);
    EXPECT_TRUE (testpictures::regionsDiffer (unset, hundred, box));
    EXPECT_TRUE (testpictures::regionsDiffer (hundred, full, box));
}

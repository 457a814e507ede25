// Sequencer tracks drawn without a display. The pictures of a sequenced stepPattern in the four-track
// and the one-track layout are written to the temporary folder for a person to look at.

#include "editor/SeqClass.h"
#include "support/TestPictures.h"
#include "widgets/ArialSubstitute.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
const juce::Colour grid { 0xff404040 };
const juce::Colour outerOutline { 0xff0d0d0d };
const juce::Colour labelBlue { 0xff4797ee };
const juce::Colour labelFill { 0xff133254 };

/** Pixels in the area whose colour passes the test. */
template <typename Test>
int count (const juce::Image& picture, juce::Rectangle<int> area, Test test)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += test (picture.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

bool brightCyan (juce::Colour c) { return c.getRed() < 90 && c.getGreen() > 180 && c.getBlue() > 180; }
bool dimCyan (juce::Colour c) { return c.getRed() < 40 && c.getGreen() > 60 && c.getGreen() < 150 && c.getBlue() > 60 && c.getBlue() < 150; }

void save (const juce::Image& picture, const juce::String& name)
{
    ASSERT_NE (testpictures::writeTestPicture (picture, name), juce::File());
}

/** A melody on track 1 (with a reset and an off step), a modulation ramp on track 2, sparse
    accents on track 3 and a slow wave on track 4. */
constexpr juce::uint8 stepPattern[4][16] {
    { 48, 55, 62, 48, 72, 126, 67, 60, 48, 55, 62, 79, 72, 127, 60, 55 },
    { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120 },
    { 125, 0, 0, 0, 90, 0, 0, 0, 125, 0, 60, 0, 90, 0, 0, 126 },
    { 62, 86, 106, 119, 124, 119, 106, 86, 62, 38, 18, 5, 0, 5, 18, 38 },
};

/** The sequencer page's four-track or one-track layout, with the panel's boxes, as a backdrop. */
class Page final : public juce::Component
{
public:
    explicit Page (int enlargedTrack) : enlarged (enlargedTrack)
    {
        setSize (1148, 684);
        for (int t = 0; t < 4; ++t)
        {
            tracks[t] = std::make_unique<SeqClass> (t);
            tracks[t]->setAllSteps (stepPattern[t], 16);
            tracks[t]->showNoteNames = t == 0;
            addAndMakeVisible (*tracks[t]);

            if (enlarged < 0)
            {
                tracks[t]->setDesignBounds (123, 2 + 165 * t, 522, 155);
            }
            else if (t == enlarged)
            {
                tracks[t]->viewMode = SeqTrack::enlargedView;
                tracks[t]->setDesignBounds (98, 100, 976, 522);
            }
            else
            {
                tracks[t]->viewMode = SeqTrack::thumbnailView;
                tracks[t]->setDesignBounds (230 + 143 * t, 20, 136, 60);
            }
        }
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff2e3335));
        const auto box = [&] (juce::Rectangle<float> r)
        {
            g.setColour (juce::Colour (0xff232323));
            g.fillRoundedRectangle (r, 10.0f);
            g.setColour (juce::Colour (0xffe4e4e4));
            g.drawRoundedRectangle (r, 10.0f, 2.0f);
        };

        if (enlarged < 0)
            for (int t = 0; t < 4; ++t)
                box ({ 8.0f, 1.0f + 165.0f * (float) t, t == 0 ? 850.0f : 660.0f, 158.0f });
        else
        {
            box ({ 88.0f, 2.0f, 992.0f, 84.0f });
            box ({ 88.0f, 95.0f, 992.0f, 532.0f });
        }
    }

    int enlarged;
    std::unique_ptr<SeqClass> tracks[4];
};
} // namespace

TEST (SeqClassPaint, BarsAndLabelsSitAtTheirDesignPlaces)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    SeqClass track (0);
    track.setDesignBounds (0, 0, 522, 155);
    const juce::uint8 steps[] { 0, 125, 64, 126, 127 };
    track.setAllSteps (steps, 5);
    const auto picture = testpictures::snapshot (track);

    // Step 2 at 64: its value label's top at 142 - 64, its bar down to row 149.
    EXPECT_EQ (picture.getPixelAt (65, 84), outerOutline);
    EXPECT_EQ (picture.getPixelAt (66, 84), labelBlue);
    EXPECT_EQ (picture.getPixelAt (68, 80), labelFill);
    EXPECT_NE (picture.getPixelAt (66, 77), labelBlue) << "nothing above the label";
    EXPECT_EQ (picture.getPixelAt (65, 120), juce::Colours::black);
    EXPECT_EQ (picture.getPixelAt (94, 120), juce::Colours::black);
    EXPECT_EQ (picture.getPixelAt (80, 149), juce::Colours::black);
    EXPECT_NE (picture.getPixelAt (80, 150), juce::Colours::black);

    // Step 0 at 0: the label rests on the bottom; step 1 at 125: just below the top band.
    EXPECT_EQ (picture.getPixelAt (2, 147), labelBlue);
    EXPECT_EQ (picture.getPixelAt (34, 22), labelBlue);

    // Reset and off steps draw only their lit label above the column.
    const juce::Rectangle<int> topLabelOf[] { { 1, 2, 30, 13 }, { 33, 2, 30, 13 }, { 65, 2, 30, 13 }, { 97, 2, 30, 13 }, { 129, 2, 30, 13 } };
    EXPECT_EQ (count (picture, topLabelOf[2], brightCyan), 0);
    EXPECT_GT (count (picture, topLabelOf[2], dimCyan), 0);
    EXPECT_GT (count (picture, topLabelOf[3], brightCyan), 0);
    EXPECT_GT (count (picture, topLabelOf[4], brightCyan), 0);
    for (const auto step : { 3, 4 })
        EXPECT_EQ (count (picture, { 32 * step + 1, 17, 30, 138 }, [] (juce::Colour c) { return c == labelBlue; }), 0) << step;

    // The six grid lines of the four-track view, visible right of the last column.
    for (const auto y : { 28, 52, 76, 100, 124, 148 })
        EXPECT_EQ (picture.getPixelAt (514, y), grid) << y;
    EXPECT_NE (picture.getPixelAt (514, 27), grid);
}

TEST (SeqClassPaint, OffAndResetLabelsReadDifferently)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    SeqClass track (0);
    track.setDesignBounds (0, 0, 522, 155);
    track.setStepValue (0, 126);
    const auto reset = testpictures::snapshot (track);
    track.setStepValue (0, 127);
    const auto off = testpictures::snapshot (track);
    EXPECT_TRUE (testpictures::regionsDiffer (reset, off, { 1, 2, 30, 13 }));
}

TEST (SeqClassPaint, EnlargedTrackDrawsStepLinesAndTheFourTrackViewDoesNot)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    SeqClass track (0);
    track.setDesignBounds (0, 0, 976, 522);
    track.setStepValue (0, 126);

    EXPECT_NE (testpictures::snapshot (track).getPixelAt (33, 300), grid);
    track.viewMode = SeqTrack::enlargedView;
    EXPECT_EQ (testpictures::snapshot (track).getPixelAt (33, 300), grid);
}

TEST (SeqClassPaint, ValueLabelsOfAVerySmallTrackArePlainBlocks)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    SeqClass track (0);
    track.uiScale = 0.15f;
    track.setDesignBounds (0, 0, 522, 155);
    track.setStepValue (0, 125);
    const auto picture = testpictures::snapshot (track);

    for (const auto x : { 0, 1, 3 })
        EXPECT_EQ (picture.getPixelAt (x, 2), labelBlue) << x;
}

TEST (SeqClassPaint, NoteNamesReplaceTheNumbers)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    SeqClass track (0);
    track.setDesignBounds (0, 0, 522, 155);
    track.setStepValue (5, 61);
    const auto numbers = testpictures::snapshot (track);
    track.showNoteNames = true;
    const auto names = testpictures::snapshot (track);

    EXPECT_TRUE (testpictures::regionsDiffer (numbers, names, { 161, 81, 30, 13 }));
    EXPECT_FALSE (testpictures::regionsDiffer (numbers, names, { 161, 94, 30, 50 })) << "the bar stays";
}

TEST (SeqClassPaint, SequencedPatternInBothLayoutsIsWrittenForViewing)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;

    Page fourTracks (-1);
    const auto four = testpictures::snapshot (fourTracks);
    save (four, "kervex-sequencer-four-tracks.png");

    Page oneTrack (0);
    const auto one = testpictures::snapshot (oneTrack);
    save (one, "kervex-sequencer-one-track.png");

    // Every track shows its stepPattern: a drawn track differs from an empty one of the same size.
    for (int t = 0; t < 4; ++t)
    {
        SeqClass empty (t);
        empty.setDesignBounds (0, 0, 522, 155);
        const auto blank = testpictures::snapshot (empty);
        EXPECT_TRUE (testpictures::regionsDiffer (testpictures::snapshot (*fourTracks.tracks[t]), blank, blank.getBounds())) << t;
    }
}

/*
 * Checks the compiled-in widget pictures. Each catalogue entry must load at its listed size, and
 * repeated loads must share one image. The knob strip's frames must differ from each other and
 * light up more as the position grows.
 */
#include "support/TestPictures.h"
#include "widgets/ArtCatalogue.h"
#include "widgets/WidgetArt.h"

#include <gtest/gtest.h>

TEST (WidgetArt, EveryPictureIsCompiledInAtItsSize)
{
    for (const auto& picture : ArtCatalogue::all)
    {
        const auto image = loadWidgetArt (picture);
        ASSERT_TRUE (image.isValid()) << picture.fileName;
        EXPECT_EQ (image.getWidth(), picture.width) << picture.fileName;
        EXPECT_EQ (image.getHeight(), picture.height) << picture.fileName;
    }
}

TEST (WidgetArt, PicturesAreDecodedOnceAndShared)
{
    const auto first = loadWidgetArt (ArtCatalogue::knobStrip);
    const auto second = loadWidgetArt (ArtCatalogue::knobStrip);
    // juce::Image equality compares the shared pixel data rather than the pixels, so this holds
    // only when both loads return the same decoded image.
    EXPECT_EQ (first, second);
}

TEST (WidgetArt, EachKnobFrameShowsItsOwnPositionAndTheLitArcGrows)
{
    const auto strip = loadWidgetArt (ArtCatalogue::knobStrip);
    const auto size = ArtCatalogue::knobFrameSize;

    // Frame f is the square of side knobFrameSize starting at x = knobFrameStride * f on the
    // strip's top row.
    const auto frame = [&] (int f) { return strip.getClippedImage ({ ArtCatalogue::knobFrameStride * f, 0, size, size }); };
    const auto litPixels = [&] (int f)
    {
        const auto image = frame (f);
        int lit = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Counts the pixels that are nearly opaque and pass all three colour thresholds.
                lit += (c.getAlpha() > 200 && c.getRed() > 170 && c.getGreen() > 110 && c.getBlue() < 80) ? 1 : 0;
            }
        return lit;
    };
    const auto differ = [&] (int a, int b) { return testpictures::regionsDiffer (frame (a), frame (b), { 0, 0, size, size }); };

    for (int f = 1; f < ArtCatalogue::knobFrameCount; ++f)
        EXPECT_TRUE (differ (f - 1, f)) << "frames " << f - 1 << " and " << f;

    EXPECT_LT (litPixels (0), litPixels (27));
    EXPECT_LT (litPixels (27), litPixels (54));
}

// The control build's compiled-in art: everything but the check box and the latency slider, which
// only the instrument build's MIDI setup window shows.
#include "widgets/ArtCatalogue.h"
#include "widgets/WidgetArt.h"

#include <gtest/gtest.h>

static_assert (KERVEX_CONTROL_BUILD == 1, "these tests belong to the control build");

TEST (ControlArt, CarriesNoCheckBoxOrLatencySliderImages)
{
    using namespace ArtCatalogue;
    int missing = 0;

    for (const auto& picture : all)
    {
        const auto image = loadWidgetArt (picture);
        const juce::String name (picture.fileName);
        const bool instrumentOnly = name.startsWith ("check_") || name.startsWith ("rate_slider_");

        if (instrumentOnly)
        {
            EXPECT_FALSE (image.isValid()) << name;
            ++missing;
        }
        else
        {
            ASSERT_TRUE (image.isValid()) << name;
            EXPECT_EQ (image.getWidth(), picture.width) << name;
            EXPECT_EQ (image.getHeight(), picture.height) << name;
        }
    }

    EXPECT_EQ (missing, 5);
}

// The library button: what it reports to its listeners, and what it draws.

#include "LibrarianTestSupport.h"
#include "librarian/LibBut.h"
#include "support/TestPictures.h"
#include "widgets/ArtCatalogue.h"
#include "widgets/WidgetArt.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Records every report with the name it was registered under. */
struct LibButRecordingListener final : LibButListener
{
    LibButRecordingListener (const char* listenerName, std::vector<juce::String>& sharedLog) : name (listenerName), log (sharedLog) {}

    void libButClicked (LibBut&, int id) override { log.push_back (name + " clicked " + juce::String (id)); }
    void libButEntered (LibBut&, int id) override { log.push_back (name + " entered " + juce::String (id)); }
    void libButExited (LibBut&, int id) override { log.push_back (name + " exited " + juce::String (id)); }

    juce::String name;
    std::vector<juce::String>& log;
};

} // namespace

TEST (LibBut, StartsWithItsCaptionIdAndSize)
{
    LibBut button ("SAVE", 1205);
    EXPECT_EQ (button.caption, "SAVE");
    EXPECT_EQ (button.buttonId, 1205);
    EXPECT_EQ (button.getWidth(), 60);
    EXPECT_EQ (button.getHeight(), 40);
    EXPECT_TRUE (button.tooltip.isEmpty());
    EXPECT_EQ (button.textHeight, 12.0f);
}

TEST (LibBut, ReportsToTheLastAddedListenerFirstAndOnlyOnceEach)
{
    std::vector<juce::String> log;
    LibButRecordingListener first ("first", log), second ("second", log);
    LibBut button ("OK", 1201);
    button.addListener (&first);
    button.addListener (&second);
    button.addListener (&first);   // already there

    button.mouseEnter (librariantest::mouseEventAt (button));
    button.mouseDown (librariantest::mouseEventAt (button));
    button.mouseUp (librariantest::mouseEventAt (button));    // releasing reports nothing
    button.mouseExit (librariantest::mouseEventAt (button));

    const std::vector<juce::String> expected {
        "second entered 1201", "first entered 1201",
        "second clicked 1201", "first clicked 1201",
        "second exited 1201", "first exited 1201",
    };
    EXPECT_EQ (log, expected);
}

TEST (LibBut, ItsPicturesAreTheProgramsOwnAtTheirSizes)
{
    for (const auto* picture : { &ArtCatalogue::libButtonBody, &ArtCatalogue::libButtonCap })
    {
        const auto image = loadWidgetArt (*picture);
        ASSERT_TRUE (image.isValid()) << picture->fileName;
        EXPECT_EQ (image.getWidth(), picture->width);
        EXPECT_EQ (image.getHeight(), picture->height);
    }
}

TEST (LibBut, DrawsTheKeyCentredWithItsCapAndCaption)
{
    // A page's 100-wide button: the cap closes the body; a wider one shows the gap between them.
    LibBut narrow ("LOAD", 1), wide ("", 2);
    narrow.setSize (100, 40);
    wide.setSize (160, 40);
    const auto narrowPicture = testpictures::snapshot (narrow);
    const auto widePicture = testpictures::snapshot (wide);
    testpictures::writeTestPicture (narrowPicture.rescaled (400, 160, juce::Graphics::lowResamplingQuality), "libbut-narrow.png");
    testpictures::writeTestPicture (widePicture.rescaled (640, 160, juce::Graphics::lowResamplingQuality), "libbut-wide.png");

    const auto opaque = [] (const juce::Image& picture, int x, int y) { return picture.getPixelAt (x, y).getAlpha() > 200; };

    // The key is 24 high at y 8: nothing above or below it.
    EXPECT_TRUE (opaque (narrowPicture, 50, 20));
    EXPECT_FALSE (opaque (narrowPicture, 50, 4));
    EXPECT_FALSE (opaque (narrowPicture, 50, 35));

    // The wide button: body to x 100, nothing from there to the cap at 155, the cap at its right.
    EXPECT_TRUE (opaque (widePicture, 90, 20));
    EXPECT_FALSE (opaque (widePicture, 120, 20));
    EXPECT_TRUE (opaque (widePicture, 156, 20));

    // The caption is light ink in the middle of the key; the empty caption draws none.
    EXPECT_TRUE (testpictures::hasLightInk (narrowPicture, { 30, 12, 40, 16 }, 0.85f));
    EXPECT_FALSE (testpictures::hasLightInk (widePicture, { 30, 12, 40, 16 }, 0.85f));
}

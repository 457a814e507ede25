// The MIDI setup window of the instrument build drawn without a display. The pictures are written to
// the temporary folder for a person to look at; the test checks the parts that carry meaning.

#include "engine/LinkTestSupport.h"
#include "engine/MidiSetupShared.h"
#include "engine/MidiSetupTestSupport.h"

#include <gtest/gtest.h>

using namespace setuptest;

namespace
{
const juce::Rectangle<int> inputLamp { 331, 69, 8, 6 };
const juce::Rectangle<int> outputLamp { 331, 119, 8, 6 };

/** A window on a link with two inputs (the second open) and an output that is listed, not open. */
struct PictureWindow
{
    PictureWindow()
    {
        platform.midi.addInputDevice ("Tetra MIDI In");
        platform.midi.addInputDevice ("USB Keys");
        platform.midi.addOutputDevice ("Tetra MIDI Out");
        link = linktest::makeLink (platform);
        link->ports->updateDeviceList (true);
        link->ports->updateDeviceList (false);
        link->openPort (true, 0);
        link->clockEnabled = true;
        window.setup.showLinkState (*link);
    }

    juce::Image draw() { return testpictures::snapshot (window); }

    const juce::SharedResourcePointer<ArialSubstitute> arial;
    TestPlatform platform;
    std::unique_ptr<MidiCntrState> link;
    TestWindow window;
};

bool isReddish (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }
} // namespace

TEST (MIDI_SetupPicture, ShowsPortsLampsSwitchesAndTheLatencyPanel)
{
    PictureWindow w;
    auto& sync = w.window.setup.syncPanel;
    sync.showLatencyState (true, LatencyMode::user, 1, { 0, 0, 0, 0, 0, 0, 120 }, "48000 Hz");

    const auto picture = w.draw();
    ASSERT_TRUE (testpictures::writeTestPicture (picture, "kervex-midi-setup.png").existsAsFile());

    // The open input's lamp is lit, the closed output's is not.
    EXPECT_TRUE (isPlain (picture, inputLamp));
    EXPECT_TRUE (isReddish (picture.getPixelAt (inputLamp.getCentreX(), inputLamp.getCentreY())));
    EXPECT_TRUE (isPlain (picture, outputLamp));
    EXPECT_FALSE (isReddish (picture.getPixelAt (outputLamp.getCentreX(), outputLamp.getCentreY())));

    // Each row shows its entry and each switch its caption beside the box.
    EXPECT_TRUE (hasLightInk (picture, { 64, 64, 100, 16 }));
    EXPECT_TRUE (hasLightInk (picture, { 64, 114, 100, 16 }));
    for (const auto& box : { MidiSetupLook::clockBounds, MidiSetupLook::hostThruBounds, MidiSetupLook::portThruBounds })
        EXPECT_TRUE (hasLightInk (picture, box.withTrimmedLeft (30).withHeight (15)));

    // The ticked clock box and the unticked input-forwarding box look different.
    const auto boxArea = [&] (const juce::Rectangle<int>& bounds)
    { return picture.getClippedImage (juce::Rectangle<int> (bounds.getX() + 2, bounds.getY() + 2, 20, 11)); };
    const auto clockBox = boxArea (MidiSetupLook::clockBounds);
    const auto portThruBox = boxArea (MidiSetupLook::portThruBounds);
    EXPECT_TRUE (testpictures::regionsDiffer (clockBox, portThruBox, { 0, 0, 20, 11 }));

    // The latency panel's title and slider are drawn.
    const auto latency = MidiSetupLook::latencyBounds;
    EXPECT_TRUE (hasLightInk (picture, { latency.getX() + 20, latency.getY() + 2, 100, 14 }));
    EXPECT_FALSE (isPlain (picture, { latency.getX() + 76, latency.getY() + 50, 200, 18 }));
}

TEST (MIDI_SetupPicture, APresetModeHidesTheSlider)
{
    PictureWindow w;
    auto& sync = w.window.setup.syncPanel;
    sync.showLatencyState (true, LatencyMode::presetMedium, 1, { 0, 0, 0, 0, 0, 0, 120 }, "48000 Hz");

    const auto picture = w.draw();
    ASSERT_TRUE (testpictures::writeTestPicture (picture, "kervex-midi-setup-medium.png").existsAsFile());

    // Drawn alone, the panel is one plain colour where the slider and its caption would be.
    const auto panelAlone = testpictures::snapshot (w.window.setup);
    const auto latency = MidiSetupLook::latencyBounds;
    EXPECT_TRUE (isPlain (panelAlone, { latency.getX() + 26, latency.getY() + 48, 250, 24 }));
    EXPECT_TRUE (hasLightInk (picture, MidiSetupLook::presetLabelBounds + latency.getPosition()));
}

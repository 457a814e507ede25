// The program grid filled with the factory banks, and the keyboard panel's strips and wheels, drawn
// without a display. The pictures are written to the temporary folder for a person to look at.

#include "engine/LinkTestSupport.h"
#include "support/TestPictures.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/OctaveKeyClass.h"
#include "widgets/QorGrid.h"
#include "widgets/VelIndClass.h"
#include "widgets/WheelCnt.h"
#include "widgets/ZoneKeyClass.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
const juce::Colour pictureBackdropColour { 0xff232323 };

void gridWritePicture (const juce::Image& picture, const juce::String& fileName)
{
    ASSERT_NE (testpictures::writeTestPicture (picture, fileName), juce::File());
}

/** The two grids of a bank browser: bank A's programs, scrolled and with a row chosen, and the
    combos, in the colours a browser gives them. */
class BrowserPanel final : public juce::Component
{
public:
    explicit BrowserPanel (MidiCntrState& link) : programs (link, false), combos (link, true)
    {
        setSize (520, 380);

        for (auto* grid : { &programs, &combos })
        {
            grid->setColumnWidths ({ 42, 100, 86 });
            grid->rowHeight = 18;
            grid->fontHeight = 12;
            grid->rowColour = 0xff1b1d1f;
            grid->selectedRowColour = 0xff2e4a54;
            grid->numberColour = 0xff8fe9f5;
            grid->nameColour = 0xffe6e6e6;
            grid->categoryColour = 0xffa0a4a8;
            grid->selectedNumberColour = 0xffffffff;
            grid->selectedNameColour = 0xffffffff;
            grid->selectedCategoryColour = 0xffffd27a;
            addAndMakeVisible (*grid);
        }

        programs.setBounds (10, 10, 246, 360);
        combos.setBounds (264, 10, 246, 360);
        programs.showPrograms (GridLayout::bankMode, 0);
        combos.showCombos (GridLayout::bankMode, 0);

        for (int i = 0; i < 6; ++i)
            programs.wheelMoved (10, -1.0f);
        programs.pressAt (60, 4 * 18 + 5, false);
        combos.pressAt (60, 2 * 18 + 5, false);
    }

    void paint (juce::Graphics& g) override { g.fillAll (pictureBackdropColour); }

    QorGrid programs, combos;
};

/** The keyboard panel's controls at the places and scales the main window gives them, with the
    split-point strip of the editor under them. */
class GridPictureKeyboardPanel final : public juce::Component
{
public:
    explicit GridPictureKeyboardPanel (MidiCntrState& link)
        : octaves (link), velocity (link), pitch (link, 64, true), mod (link, 0, false)
    {
        setSize (420, 200);
        const auto scale = 1.0f;

        pitch.designBounds = { 140.0f, 45.0f, 24.0f, 112.0f };
        mod.designBounds = { 190.0f, 45.0f, 24.0f, 112.0f };
        for (auto* wheel : { &pitch, &mod })
        {
            wheel->uiScale = scale;
            wheel->setBounds ((wheel->designBounds * scale).toNearestInt());
            addAndMakeVisible (*wheel);
        }

        velocity.setTopLeftPosition (30, 45);
        velocity.pressAt (5);
        velocity.dragTo (27);
        addAndMakeVisible (velocity);

        octaves.uiScale = 0.7f * scale;
        octaves.setBounds (240, 60, (int) (269 * octaves.uiScale), (int) (18 * octaves.uiScale));
        octaves.pressAt (60);
        addAndMakeVisible (octaves);

        splitAbove.setTopLeftPosition (140, 170);
        splitAbove.setSplitNote (60);
        addAndMakeVisible (splitAbove);

        // Movements as the user makes them: the pitch wheel pushed up, the mod wheel turned half.
        pitch.setWheelValue (100, false);
        mod.setWheelValue (64, false);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (pictureBackdropColour);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
        g.drawText ("PITCH", 134, 160, 40, 12, juce::Justification::centred, false);
        g.drawText ("MOD", 184, 160, 40, 12, juce::Justification::centred, false);
        g.drawText ("OCTAVE", 240, 44, 100, 12, juce::Justification::left, false);
    }

    OctaveKeyClass octaves;
    VelIndClass velocity;
    WheelCnt pitch, mod;
    ZoneKeyClass splitAbove;
};
} // namespace

TEST (GridAndKeyboardPicture, TheFactoryBankGridIsDrawnForViewing)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    BrowserPanel panel (*link);

    ASSERT_EQ (panel.programs.firstRow, 6);
    ASSERT_EQ (panel.programs.selectedRow, 10);
    const auto picture = testpictures::snapshot (panel);
    ASSERT_EQ (picture.getBounds(), panel.getLocalBounds());
    gridWritePicture (picture, "kervex-program-grid.png");

    // The highlighted row stands out in its own colour from its neighbours (above their texts).
    const auto blueAt = [&] (int viewRow)
    { return (int) picture.getPixelAt (panel.programs.getX() + 220, panel.programs.getY() + viewRow * 18 + 3).getBlue(); };
    EXPECT_GT (blueAt (4) - blueAt (3), 20);
    EXPECT_GT (blueAt (4) - blueAt (5), 20);
}

TEST (GridAndKeyboardPicture, TheStripsAndWheelsAreDrawnForViewing)
{
    const juce::SharedResourcePointer<ArialSubstitute> arial;
    TestPlatform platform;
    auto link = linktest::makeLink (platform);
    GridPictureKeyboardPanel panel (*link);

    ASSERT_EQ (link->keyboardOctave, 2);
    ASSERT_EQ (link->keyboardVelocity, 100);
    const auto picture = testpictures::snapshot (panel);
    gridWritePicture (picture, "kervex-keyboard-strips.png");

    // The two wheels show different frames.
    const auto wheel = [&] (int x) { return picture.getClippedImage ({ x, 45, 24, 112 }); };
    EXPECT_TRUE (testpictures::regionsDiffer (wheel (140), wheel (190), { 0, 0, 24, 112 }));
}

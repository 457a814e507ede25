// Pictures of the whole editor window with the parameter editor, in program and combo mode at the
// wide and the narrow default size, and of enlarged sections. They are written to "shots-editor"
// in the temporary folder for a person to look at; the test checks the parts that carry meaning.

#include "editor/EditorPanel.h"
#include "support/TestPictures.h"
#include "editor/FlashPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "mainwindow/MainComp.h"
#include "mainwindow/MainWindowLayout.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
juce::File editorPictureFolder()
{
    return testpictures::folder().getChildFile ("shots-editor");
}

juce::File editorWritePicture (const juce::Image& picture, const juce::String& name)
{
    return testpictures::writePng (picture, editorPictureFolder().getChildFile (name + ".png"));
}

using testpictures::hasLightInk;

float meanBrightness (const juce::Image& picture, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += picture.getPixelAt (x, y).getBrightness();

    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}

/** An editor window of a processor in the given mode, at a size, showing its edit buffer. */
struct EditorWindow
{
    EditorWindow (TetraMode mode, int width, int height) : processor (platform.services())
    {
        processor.midiState.mode = mode;
        // A later opening of the instance: no about box over the editor.
        processor.midiState.windowOpenedBefore = true;
        editor.reset (processor.createEditor());
        editor->setSize (width, height);
        main = static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
        processor.midiState.postEvent (StateEventType::editBufferLoaded);
        main->handleAsyncUpdate();
    }

    juce::Image draw() { return testpictures::snapshot (*editor); }

    /** A design box of the panel in window pixels. */
    juce::Rectangle<int> inWindow (EditorPanelLayout::Box box) const
    {
        return EditorPanelLayout::scaled (box, main->editorPanel->uiScale).translated (0, MainWindowLayout::titleStripHeight);
    }

    TestPlatform platform;
    KervexAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    MainComp* main = nullptr;
};

struct Size
{
    int width, height;
};
const Size sizes[] = { { 1148, 702 }, { 975, 596 } };
} // namespace

TEST (EditorWindowPicture, ShowsEverySectionTitleAndControlInBothModesAtBothSizes)
{
    for (const auto mode : { tetraProgramMode, tetraComboMode })
    {
        for (const auto& size : sizes)
        {
            const juce::String name = juce::String (mode == tetraProgramMode ? "program" : "combo") + "-"
                                    + juce::String (size.width) + "x" + juce::String (size.height);
            SCOPED_TRACE (name.toStdString());
            EditorWindow window (mode, size.width, size.height);
            const auto picture = window.draw();
            ASSERT_TRUE (editorWritePicture (picture, "editor-" + name).existsAsFile());
            ASSERT_EQ (picture.getWidth(), size.width);

            // Each titled section shows its title in white at its top left.
            for (const auto& section : EditorPanelLayout::sections)
            {
                if (juce::String (section.title).isEmpty())
                    continue;
                const auto titleBox = window.inWindow ({ section.box.x + 8, section.box.y + 2, 60, 16 });
                EXPECT_TRUE (hasLightInk (picture, titleBox)) << section.title;
            }

            // The LCD and the logo are drawn.
            EXPECT_TRUE (hasLightInk (picture, window.inWindow ({ 615, 15, 245, 31 })));
            EXPECT_GT (meanBrightness (picture, window.inWindow ({ 680, 60, 170, 30 })), 0.0f);

            // Program mode shows the split strip where combo mode shows the voice 3 and 4 buttons.
            const auto strip = window.inWindow (EditorPanelLayout::splitStripBounds);
            const bool program = mode == tetraProgramMode;
            EXPECT_EQ (window.main->editorPanel->splitStrip->isVisible(), program);
            // The strip's white keys are a light grey; the background and its rings are darker.
            EXPECT_EQ (hasLightInk (picture, strip.reduced (2), 0.5f), program);
        }
    }
}

TEST (EditorWindowPicture, ShowsEnlargedSectionsOverTheDimmedWindow)
{
    struct Case
    {
        int section;
        Size size;
    };
    const Case cases[] = { { 1, sizes[0] }, { 9, sizes[0] }, { 10, sizes[0] }, { 7, sizes[1] }, { 5, sizes[1] } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("section " + std::to_string (c.section));
        EditorWindow window (tetraProgramMode, c.size.width, c.size.height);
        const auto before = window.draw();
        window.main->openEnlargedSection (c.section);
        auto& view = *window.main->flashPanel;
        ASSERT_TRUE (view.isVisible());

        const auto picture = window.draw();
        ASSERT_TRUE (editorWritePicture (picture, "enlarged-section-" + juce::String (c.section) + "-"
                                                + juce::String (c.size.width)).existsAsFile());

        // The window outside the box is dimmed, the title drawn inside it.
        const juce::Rectangle<int> corner (2, MainWindowLayout::titleStripHeight + 2, 40, 40);
        EXPECT_LT (meanBrightness (picture, corner), meanBrightness (before, corner));
        const auto box = view.getBounds().getPosition() + juce::Point<int> (view.offsetX, view.offsetY);
        if (view.sectionTitles[c.section].isNotEmpty())
        {
            EXPECT_TRUE (hasLightInk (picture, { box.x + 8, box.y + 4, 100, 20 }));
        }
    }
}

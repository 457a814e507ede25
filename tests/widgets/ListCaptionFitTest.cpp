// A list control whose caption is wider than the control: the whole caption shows, narrowed, rather
// than losing its last letters at the edge.

#include "model/ParameterVocabulary.h"
#include "support/TestPictures.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/QorCont.h"
#include "widgets/WidgetEventCode.h"

#include <gtest/gtest.h>

namespace
{
juce::Image listPicture (const juce::String& caption)
{
    QorCont control;
    control.configure (84, caption, 0, 16, 110, 32, 0, 47, ControlType::list, 40, 118);
    control.setValue (0, "Off");
    return testpictures::snapshot (control);
}
} // namespace

TEST (ListCaptionFit, ALongCaptionIsDrawnWholeNotCutAtTheEdge)
{
    juce::SharedResourcePointer<ArialSubstitute> arial;
    const auto whole = listPicture ("Mod Wheel Destination");
    const auto cut = listPicture ("Mod Wheel Destinatio");
    const juce::Rectangle<int> captionRow (0, 21, whole.getWidth(), whole.getHeight() - 21);

    // Cut at the edge, both captions would leave the same pixels.
    EXPECT_TRUE (testpictures::regionsDiffer (whole, cut, captionRow));
    EXPECT_TRUE (testpictures::hasLightInk (whole, captionRow.withWidth (12)));
    EXPECT_TRUE (testpictures::hasLightInk (whole, captionRow.withX (whole.getWidth() - 12)));
}

TEST (ListCaptionFit, ACaptionThatFitsIsDrawnAsBefore)
{
    juce::SharedResourcePointer<ArialSubstitute> arial;
    const auto picture = listPicture ("Destination");
    const juce::Rectangle<int> captionRow (0, 21, picture.getWidth(), picture.getHeight() - 21);
    EXPECT_TRUE (testpictures::hasLightInk (picture, captionRow));
    // Centred with room to spare: nothing at the very edges.
    EXPECT_FALSE (testpictures::hasLightInk (picture, captionRow.withWidth (8)));
    EXPECT_FALSE (testpictures::hasLightInk (picture, captionRow.withX (picture.getWidth() - 8)));
}

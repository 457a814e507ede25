#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Pictures that tests draw, look into, and write for a person to look at.
namespace testpictures
{
/** The component drawn at its own size, without a display. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds());
}

/** Some pixel of the area has another colour in `b` than in `a`. */
inline bool regionsDiffer (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

/** Some pixel of the area is brighter than `brightness`: light text or lines on a dark face. The
    part of the area outside the picture has no ink. */
inline bool hasLightInk (const juce::Image& picture, juce::Rectangle<int> area, float brightness = 0.8f)
{
    area = area.getIntersection (picture.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (picture.getPixelAt (x, y).getBrightness() > brightness)
                return true;
    return false;
}

/** Writes the picture as a PNG file, replacing one that is there, and says where it went. Returns
    the file, or an empty one when it could not be written. */
inline juce::File writePng (const juce::Image& picture, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    {
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
            return {};
    }
    std::cout << "picture written to " << file.getFullPathName() << "\n";
    return file;
}

/** The folder of the test run's pictures, in the build folder (KERVEX_TEST_PICTURES): two runs
    from two build folders do not write over each other's. */
inline juce::File folder()
{
    return juce::File (KERVEX_TEST_PICTURES);
}

/** The same, into the test run's pictures folder; `fileName` may name a subfolder. */
inline juce::File writeTestPicture (const juce::Image& picture, const juce::String& fileName)
{
    return writePng (picture, folder().getChildFile (fileName));
}
} // namespace testpictures

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Pictures that tests write for a person to look at.
namespace testpictures
{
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

/** The same, into the temporary folder. */
inline juce::File writeTemporaryPng (const juce::Image& picture, const juce::String& fileName)
{
    return writePng (picture, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fileName));
}
} // namespace testpictures

// Draws the widget pictures into a folder, or checks that a folder holds exactly what it draws.
//
//   kervex-art <folder>          write every picture as <folder>/<file name>
//   kervex-art --check <folder>  exit 0 when every picture there decodes to the drawn pixels

#include "ArtPainter.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Encodes the image as PNG in memory. Both paths use it: write saves these bytes, and check
// decodes them again.
juce::MemoryBlock encode (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** Compares decoded pixels, so that only what is shown counts, not how the file was compressed. */
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Sizes that differ can never match. Checking them first also keeps every getPixelAt call
    // inside both images.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

// Returns 0 only when every catalogued picture matches, and 1 otherwise. It goes through all
// pictures before returning, so one run reports every stale file rather than just the first.
int check (const juce::File& folder)
{
    int stale = 0;

    for (const auto& picture : ArtCatalogue::all)
    {
        const auto file = folder.getChildFile (picture.fileName);
        const auto committed = juce::ImageFileFormat::loadFrom (file);
        // The drawn picture goes through the same PNG encode and decode as the committed file, so
        // both are compared after the same round trip.
        const auto drawnBytes = encode (ArtPainter::paint (picture));
        const auto drawn = juce::ImageFileFormat::loadFrom (drawnBytes.getData(), drawnBytes.getSize());

        // The branches run in order and only the first failing one reports, so each picture adds
        // at most one to stale.
        if (! committed.isValid())
        {
            std::cerr << file.getFullPathName() << " is missing or does not decode\n";
            ++stale;
        }
        else if (committed.getWidth() != picture.width || committed.getHeight() != picture.height)
        {
            std::cerr << file.getFullPathName() << " is " << committed.getWidth() << " x " << committed.getHeight()
                      << ", expected " << picture.width << " x " << picture.height << "\n";
            ++stale;
        }
        else if (! samePixels (committed, drawn))
        {
            std::cerr << file.getFullPathName() << " differs from what the generator draws\n";
            ++stale;
        }
    }

    if (stale > 0)
    {
        std::cerr << stale << " picture(s) out of date: run kervex-art " << folder.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "all " << std::size (ArtCatalogue::all) << " pictures in " << folder.getFullPathName() << " are current\n";
    return 0;
}

int write (const juce::File& folder)
{
    // createDirectory also succeeds when the folder already exists, so rewriting an existing
    // folder works.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Stops at the first picture it cannot paint or write, and returns 1. Files written before
    // that point stay replaced.
    for (const auto& picture : ArtCatalogue::all)
    {
        const auto image = ArtPainter::paint (picture);
        if (! image.isValid())
        {
            std::cerr << "no painter for " << picture.fileName << "\n";
            return 1;
        }

        const auto bytes = encode (image);
        const auto file = folder.getChildFile (picture.fileName);
        if (! file.replaceWithData (bytes.getData(), bytes.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "wrote " << file.getFullPathName() << "\n";
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Keeps JUCE initialised for the whole of main, around all image loading, painting and
    // encoding.
    const juce::ScopedJuceInitialiser_GUI juce;
    // Relative folder arguments resolve against the working directory.
    const auto folderArgument = [&] (int index)
    { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[index])); };

    // Exit codes: 0 when the run succeeded, 1 on a failed write or any stale picture, and 2 for
    // unrecognised arguments.
    if (argc == 3 && juce::String (argv[1]) == "--check")
        return check (folderArgument (2));

    if (argc == 2)
        return write (folderArgument (1));

    std::cerr << "usage: kervex-art [--check] <folder>\n";
    return 2;
}

// Writes the factory Tetra Data image, or checks that a file holds exactly the image it designs.
//
//   kervex-factory-sounds <image.bin>          write the image
//   kervex-factory-sounds --check <image.bin>  exit 0 when the file holds the same bytes

#include "FactorySoundDesigner.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const bool check = argc == 3 && juce::String (argv[1]) == "--check";

    if (! check && argc != 2)
    {
        std::cerr << "usage: kervex-factory-sounds [--check] <image.bin>\n";
        return 2;
    }

    // The image file is the last argument, relative to the working directory unless absolute.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[argc - 1]));
    const auto image = FactorySoundDesigner::designFactoryImage();

    if (check)
    {
        juce::MemoryBlock existing;
        if (! file.loadFileAsData (existing))
        {
            std::cerr << "cannot read " << file.getFullPathName() << "\n";
            return 1;
        }
        if (existing != image)
        {
            std::cerr << file.getFullPathName() << " differs from the designed factory image (" << existing.getSize()
                      << " bytes, designed " << image.getSize() << ")\n";
            return 1;
        }
        std::cout << file.getFullPathName() << " matches the designed factory image\n";
        return 0;
    }

    if (! file.replaceWithData (image.getData(), image.getSize()))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << image.getSize() << " bytes to " << file.getFullPathName() << "\n";
    return 0;
}

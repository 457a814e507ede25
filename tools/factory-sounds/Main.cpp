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
    const auto image = FactorySoundDesigner::designFactoryImage();

    if (argc == 3 && juce::String (argv[1]) == "--check")
    {
        juce::MemoryBlock existing;
        if (! juce::File (juce::String (argv[2])).loadFileAsData (existing))
        {
            std::cerr << "cannot read " << argv[2] << "\n";
            return 1;
        }
        if (existing != image)
        {
            std::cerr << argv[2] << " differs from the designed factory image (" << existing.getSize() << " bytes, designed "
                      << image.getSize() << ")\n";
            return 1;
        }
        std::cout << argv[2] << " matches the designed factory image\n";
        return 0;
    }

    if (argc != 2)
    {
        std::cerr << "usage: kervex-factory-sounds [--check] <image.bin>\n";
        return 2;
    }

    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])));
    if (! output.replaceWithData (image.getData(), image.getSize()))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << image.getSize() << " bytes to " << output.getFullPathName() << "\n";
    return 0;
}

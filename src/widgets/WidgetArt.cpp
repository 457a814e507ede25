#include "WidgetArt.h"

#include <KervexAssets.h>

juce::Image loadWidgetArt (const ArtCatalogue::Picture& picture)
{
    // The binary data names each resource after its file, with the dot made an underscore.
    const auto resourceName = juce::String (picture.fileName).replaceCharacter ('.', '_');

    int size = 0;
    if (const auto* data = KervexAssets::getNamedResource (resourceName.toRawUTF8(), size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}

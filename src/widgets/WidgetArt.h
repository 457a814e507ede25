#pragma once

#include "widgets/ArtCatalogue.h"

#include <juce_graphics/juce_graphics.h>

/** The picture decoded from the compiled-in data through JUCE's image cache, so every control that
    shows it shares one decoded copy; an invalid image when the data is missing or does not decode
    (such a picture is simply not drawn). Message thread only. */
juce::Image loadWidgetArt (const ArtCatalogue::Picture& picture);

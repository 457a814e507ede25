#pragma once

#include "model/ModelConstants.h"

// The layers and voices the editors show: each layer offset and the layer block whose host
// indices its parameters fold to.
namespace shownlayers
{
struct Layer
{
    const char* name;
    int offset;
    /** The layer block whose host indices the layer's parameters use. */
    int block;
};

inline constexpr Layer allLayers[] {
    { "layer A", 0, 0 },
    { "layer B", kervex::model::layerBOffset, 1 },
    { "combo voice 1", kervex::model::voiceOffsets[0], 0 },
    { "combo voice 2", kervex::model::voiceOffsets[1], 1 },
    { "combo voice 3", kervex::model::voiceOffsets[2], 2 },
    { "combo voice 4", kervex::model::voiceOffsets[3], 3 },
};
} // namespace shownlayers

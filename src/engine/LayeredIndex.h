#pragma once

#include "model/ModelConstants.h"

/** Folds a layered parameter number back to its host index. The editors build layered numbers as
    parameter + layer offset (0 layer A, 200 layer B, 512, 768, 1024 or 1280 for voices 1 to 4);
    host indices are parameter + 200 × layer block. Any other number is the host index itself. */
inline constexpr int layeredToHostIndex (int layered) noexcept
{
    using namespace kervex::model;
    constexpr int numbersPerVoice = voiceOffsets[1] - voiceOffsets[0];

    for (int voice = layerBlockCount - 1; voice >= 0; --voice)
        if (layered >= voiceOffsets[voice] && layered < voiceOffsets[voice] + numbersPerVoice)
            return layered - voiceOffsets[voice] + voice * layerBlockSize;

    return layered;
}

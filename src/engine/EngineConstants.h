#pragma once

// Constants of the plug-in engine shared across its files.
namespace kervex
{
/** The processor's own name, the same in both builds. */
inline constexpr const char* processorName = "Virar OZI";

namespace editor
{
    inline constexpr int wideWidth = 1148;
    inline constexpr int wideHeight = 702;
    inline constexpr int narrowWidth = 975;
    inline constexpr int narrowHeight = 596;
} // namespace editor
} // namespace kervex

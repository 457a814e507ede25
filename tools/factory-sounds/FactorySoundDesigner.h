#pragma once

#include <juce_core/juce_core.h>

// Designs the factory programs and combos from sound archetypes varied with a fixed seed, and lays
// them out as a factory Tetra Data image. The same seed always gives the same bytes.
namespace FactorySoundDesigner
{
inline constexpr juce::uint64 defaultSeed = 0x4b657276u;

/** The whole factory image: four program banks of 128 programs and the bank of 128 combos. */
juce::MemoryBlock designFactoryImage (juce::uint64 seed = defaultSeed);
} // namespace FactorySoundDesigner

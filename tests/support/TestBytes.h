#pragma once

#include <juce_core/juce_core.h>

/** `count` bytes of a repeatable pseudo-random pattern, all 256 values possible. */
inline juce::Array<juce::uint8> patternBytes (int count, int seed)
{
    juce::Random random (seed);
    juce::Array<juce::uint8> bytes;
    for (int i = 0; i < count; ++i)
        bytes.add ((juce::uint8) random.nextInt (256));
    return bytes;
}

#pragma once

#include <juce_core/juce_core.h>

// The per-layer arrays of the MIDI link (`layerBank`, `layerProgram`), read and written for the
// current layer. The caller holds the link's `dataLock`.

/** The entry of a per-layer array at the layer; 0 when the array has no such entry. */
inline int layerEntry (const juce::Array<int>& entries, int layer)
{
    return juce::isPositiveAndBelow (layer, entries.size()) ? entries.getUnchecked (layer) : 0;
}

/** Stores a value for the layer: sets its entry, or appends it when the array is shorter; a
    negative layer stores nothing. */
inline void storeLayerEntry (juce::Array<int>& entries, int layer, int value)
{
    if (layer >= 0)
        entries.set (layer, value);
}

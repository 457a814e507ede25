#pragma once

#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"

#include <juce_core/juce_core.h>

#include <vector>

// What the factory programs are, slot by slot. Every factory program bank holds its sounds in the
// same order, similar sounds together, and each group is filed under one family of categories.
namespace factorysounds
{
struct SlotGroup
{
    const char* sounds;
    int firstSlot;
    int lastSlot;
    /** The categories the group's programs may carry. */
    std::vector<const char*> family;

    bool holds (int slot) const { return slot >= firstSlot && slot <= lastSlot; }

    bool filesUnder (int category) const
    {
        for (const auto* name : family)
            if (categoryIndex (name) == category)
                return true;
        return false;
    }
};

inline const std::vector<SlotGroup>& slotGroups()
{
    static const std::vector<SlotGroup> groups {
        { "basses", 0, 13, { "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass" } },
        { "acid basses", 14, 19, { "Res Bass" } },
        { "leads", 20, 31, { "Soft Lead", "Bright Lead", "Res Lead" } },
        { "sync leads", 32, 37, { "Sync" } },
        { "pads", 38, 51, { "Evolution", "Synth" } },
        { "keys", 52, 61, { "Keys" } },
        { "bells", 62, 67, { "Bells" } },
        { "organs", 68, 73, { "Organs" } },
        { "brass", 74, 81, { "Brass" } },
        { "strings", 82, 91, { "Strings" } },
        { "plucks", 92, 101, { "Instruments" } },
        { "percussion", 102, 109, { "Percussion" } },
        { "effects", 110, 115, { "Noise", "Sound FX" } },
        { "sequences", 116, 122, { "Sequence" } },
        { "arpeggios", 123, 127, { "Motion" } },
    };
    return groups;
}

/** The group a slot of a factory program bank belongs to. */
inline const SlotGroup& groupOfSlot (int slot)
{
    for (const auto& group : slotGroups())
        if (group.holds (slot))
            return group;
    jassertfalse;
    return slotGroups().front();
}

/** The record of program p of factory bank n inside the factory image. */
inline const juce::uint8* factoryProgram (const juce::MemoryBlock& image, int n, int p)
{
    return static_cast<const juce::uint8*> (image.getData()) + kervex::model::programBankOffset (n)
         + p * kervex::model::programRecordSize;
}
} // namespace factorysounds

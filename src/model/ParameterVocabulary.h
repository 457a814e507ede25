#pragma once

#include "model/ModelConstants.h"
#include "model/ValueTextKind.h"

#include <array>
#include <string_view>

// The texts shown for the parameters of a program: names, value texts, note and category names.
// The functions hold no state and build a new text on each call, so any thread may call them.

/** Shown for a value that lies outside a list of texts. */
inline constexpr const char* kTextOutsideList = "*/*";

namespace ParameterVocabularyDetail
{
    template <std::size_t count, std::size_t total>
    constexpr std::array<const char*, count> firstEntries (const std::array<const char*, total>& texts)
    {
        static_assert (count <= total);
        std::array<const char*, count> result {};
        for (std::size_t i = 0; i < count; ++i)
            result[i] = texts[i];
        return result;
    }
}

/** The category names, indexed by the category byte of a program or combo record. */
inline constexpr std::array<const char*, kervex::model::numCategories> kCategoryNames {
    "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead", "Bright Lead", "Res Lead", "Sync",
    "Soft Bass", "Bright Bass", "Res Bass", "Sub Bass", "Brass", "Instruments", "Evolution", "Motion",
    "Synth", "Vox", "Bells", "Harmonics", "Sequence", "Percussion", "Noise", "Sound FX", "Pads",
    "Arpeggiator"
};

/** The categories offered by the main window's category caption and menus: all but the last two. */
inline constexpr int numCategoryMenuEntries = 24;
inline constexpr std::array<const char*, numCategoryMenuEntries> kCategoryMenuNames =
    ParameterVocabularyDetail::firstEntries<numCategoryMenuEntries> (kCategoryNames);

/** The index in kCategoryNames of the category called `name`, or -1 when no category has it.
    Usable in constant expressions, so a misspelt name fails where a constant is made from it. */
constexpr int categoryIndex (std::string_view name) noexcept
{
    for (std::size_t i = 0; i < kCategoryNames.size(); ++i)
        if (name == kCategoryNames[i])
            return (int) i;
    return -1;
}

/** The name of category `index`, or `textBeyondTable` when the index lies outside kCategoryNames
    (the library lists pass kTextOutsideList, the grid, bank browser and main window an empty text). */
juce::String categoryName (int index, const juce::String& textBeyondTable);

/** The menu name of category `index`, or an empty text when it lies outside kCategoryMenuNames. */
juce::String categoryMenuName (int index);

/** The long name of the parameter at a record position; an empty text past the last position. */
juce::String parameterName (juce::uint32 position);

/** The name the host parameters use for a record position; an empty text for the reserved
    positions, the name characters and past the last position. */
juce::String shortParameterName (juce::uint32 position);

/** The name of modulation destination 0 to 47; an empty text for any other index. */
juce::String modDestinationName (juce::uint32 index);

/** The note name and octave of a note ("C0" for 0, "C5" for 60, "G10" for 127); kTextOutsideList
    for a negative note. */
juce::String noteName (int note);

/** The display text of a parameter value by its kind (see ValueTextKinds). */
juce::String parameterValueText (int kind, int value);

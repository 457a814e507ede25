#pragma once

#include <juce_core/juce_core.h>

/** Menu entries as a list of texts with a parallel list of ids: the i-th id belongs to the i-th
    text. An entry whose id is 0 or less, or that has no id because the ids are fewer than the
    texts, stands for a separator. */
class TextIdList
{
public:
    /** Appends a text with its id (0 or less for a separator). */
    void add (const juce::String& text, int id);

    bool isSeparator (int index) const;

    juce::StringArray texts;
    juce::Array<int> ids;
};

#include "TextIdList.h"

void TextIdList::add (const juce::String& text, int id)
{
    const int index = texts.size();
    texts.add (text);

    // Earlier texts without an id keep standing for separators.
    while (ids.size() < index)
        ids.add (0);

    ids.set (index, id);
}

bool TextIdList::isSeparator (int index) const
{
    return ! juce::isPositiveAndBelow (index, ids.size()) || ids.getUnchecked (index) <= 0;
}

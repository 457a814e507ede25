#pragma once

#include <juce_core/juce_core.h>

/** A name the save chooser can propose: the sound's name without its padding, made legal as a file
    name, or `fallback` when nothing is left, with the file kind's extension. */
inline juce::String defaultFileName (const juce::String& soundName, const juce::String& fallback, const juce::String& extension)
{
    auto name = juce::File::createLegalFileName (soundName.trim());
    if (name.isEmpty())
        name = fallback;
    return name + extension;
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The class information a VST3 bundle's factory publishes, read straight from its module. */
struct FactoryClass
{
    juce::String name, category, subCategories, vendor, version, sdkVersion, classIdHex;
    juce::String manufacturerCode, pluginCode; // the four-character codes inside the class id
    juce::uint32 classFlags = 0;
};

/** Loads the bundle's module, reads every class of its factory and unloads it. */
juce::Array<FactoryClass> readFactoryClasses (const juce::File& bundle, juce::String& error);

struct ProbeOptions
{
    juce::File bundle;
    juce::Range<int> parameterRange { 0, 8 };
    int programsToList = 4;
    juce::File screenshot;
    int screenshotDelayMs = 1500;
    /** The state restoration check: how many parameters get random values (none: no check), from
        which range of parameter indices (empty: all), and the seed of the random choice. */
    int restoreCount = 0;
    /** `--restore headless`: the sequence of a host without a message loop, over every parameter
        of the range, in place of the count's check. */
    bool headlessRestore = false;
    juce::Range<int> restoreRange;
    juce::int64 seed = 1;
    /** The MIDI blocks of the report play with the host's transport running. */
    bool playing = false;
    /** A second bundle run side by side with the first in this process, and for how many rounds
        (none: the usual report). */
    juce::File alongside;
    int rounds = 3;
};

/** Prints the report on a created instance; returns false on a failed step. */
bool printInstanceReport (juce::AudioPluginInstance& plugin, const ProbeOptions& options);

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads two bundles into this one process and runs an instance of each side by side for a number
    of rounds: both are created, play a few blocks in turn and end, the first to start ending first
    in even rounds and last in odd ones. Every instance reads the shared settings folder when it
    starts and writes it when it ends. Prints a line per round; returns false when a bundle holds
    no plug-in or an instance cannot be created. */
bool runSideBySide (const juce::File& first, const juce::File& second, int rounds);

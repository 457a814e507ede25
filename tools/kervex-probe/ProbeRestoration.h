#pragma once

#include "ProbeReport.h"

/** Does what a host's state-restoration check does, through the VST3 interfaces: chooses a program
    and gives random values to `options.restoreCount` parameters drawn from
    `options.restoreRange`, saves the state, chooses another program and sets other values, restores
    the state and reads everything back. Prints the program and each parameter's first value and
    text next to what came back; returns false when the program or any text differs. The values are
    printed for the caller to judge: only the plug-in knows each parameter's step. */
bool checkStateRestoration (juce::AudioPluginInstance& plugin, const ProbeOptions& options);

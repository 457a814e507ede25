#pragma once

#include "ProbeReport.h"

/** Does what a host's state-restoration check does, through the VST3 interfaces: chooses a program
    and gives random values to `options.restoreCount` parameters drawn from
    `options.restoreRange`, saves the state, chooses another program and sets other values, restores
    the state and reads everything back. Prints the program and each parameter's first value and
    text next to what came back; returns false when the program or any text differs. The values are
    printed for the caller to judge: only the plug-in knows each parameter's step. */
bool checkStateRestoration (juce::AudioPluginInstance& plugin, const ProbeOptions& options);

/** The state-restoration sequence of a host without a message loop (a headless render, a project
    loaded and read at once), in this thread with no message handled between the calls, over every
    automatable parameter but the bypass in `options.restoreRange` (empty: all), with values drawn
    from `options.seed`: (1) reads the state, gives every parameter a random value and restores
    that state; (2) reads the state, then for each parameter notes its value, gives it a random
    value, restores that state and reads the value at once, which must be within 0.1 of the noted
    one; (3) reads the state again, which must equal (2)'s. Prints each value that did not return
    and whether the last state matched; returns false when either failed. */
bool checkHeadlessStateRestoration (juce::AudioPluginInstance& plugin, const ProbeOptions& options);

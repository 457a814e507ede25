#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes sure an X display is reachable: keeps $DISPLAY, or starts a private Xvfb when there is
    none. Must run before JUCE opens its display. Returns false when no display can be had. */
bool ensureDisplay (juce::String& message);

/** Stops the private Xvfb, if one was started. */
void stopPrivateDisplay();

/** Xlib ends the process on any error by default; a host without a window manager meets harmless
    ones (focus and property requests on windows that are not mapped yet), so only report them. */
void installLenientXErrorHandler();

/** Opens the plug-in's editor in a real window, lets it paint for delayMs and writes what the
    screen shows of the window to a PNG. */
bool takeEditorScreenshot (juce::AudioPluginInstance& plugin, const juce::File& png, int delayMs, juce::String& message);

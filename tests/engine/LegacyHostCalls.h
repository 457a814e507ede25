#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The index-based parameter calls a host makes, for tests. JUCE marks them deprecated; the warning
// is silenced here alone.
namespace legacyHost
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

inline int numParameters (juce::AudioProcessor& p) { return p.getNumParameters(); }
inline juce::String name (juce::AudioProcessor& p, int i) { return p.getParameterName (i); }
inline float value (juce::AudioProcessor& p, int i) { return p.getParameter (i); }
inline juce::String text (juce::AudioProcessor& p, int i) { return p.getParameterText (i); }
inline void set (juce::AudioProcessor& p, int i, float v) { p.setParameter (i, v); }
inline juce::String inputChannelName (juce::AudioProcessor& p, int c) { return p.getInputChannelName (c); }
inline juce::String outputChannelName (juce::AudioProcessor& p, int c) { return p.getOutputChannelName (c); }

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
} // namespace legacyHost

#include "MidiCntrState.h"
#include "MidiSetupShared.h"

#include <cmath>

int MidiCntrState::latencyDelay() const
{
    const int mode = delayMode;
    const int rateClass = sampleRateCode;

    if (mode <= LatencyMode::highestPerClass || mode == LatencyMode::user)
    {
        const int slot = mode == LatencyMode::user ? LatencySlots::user : rateClass;

        if (! juce::isPositiveAndBelow (slot, (int) lastDelays.size()))
            return 0;

        // The audio thread never waits for the message thread's replacement of the list: when the
        // lock is taken it reads the delay last read, which the replacement only just made old.
        const juce::GenericScopedTryLock<juce::CriticalSection> guard (latencyLock);

        if (guard.isLocked())
            lastDelays[(size_t) slot].store (sampleRateDelays[slot], std::memory_order_relaxed);   // 0 when not stored

        return lastDelays[(size_t) slot].load (std::memory_order_relaxed);
    }

    if (mode >= LatencyMode::presetSmall && mode <= LatencyMode::presetLarge
        && rateClass >= 0 && rateClass < LatencySlots::numRateClasses)
        return LatencyPresets::delaysMs[mode - LatencyMode::presetSmall][rateClass];

    return 0;
}

int MidiCntrState::sampleRateClassFor (double sampleRate) noexcept
{
    // Truncated to whole hertz, then matched exactly: 47999.9 Hz is not 48000.
    const double wholeHertz = std::trunc (sampleRate);
    int rateClass = SampleRateClasses::firstNamed;

    for (const int rate : SampleRateClasses::namedRatesHz)
    {
        if (wholeHertz == rate)
            return rateClass;

        ++rateClass;
    }

    return SampleRateClasses::other;
}

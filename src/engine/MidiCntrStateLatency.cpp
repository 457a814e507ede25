#include "MidiCntrState.h"
#include "MidiSetupShared.h"

#include <cmath>

int MidiCntrState::latencyDelay() const
{
    const int mode = delayMode;
    const int rateClass = sampleRateCode;

    if (mode <= LatencyMode::highestPerClass || mode == LatencyMode::user)
    {
        const juce::ScopedLock guard (latencyLock);
        return sampleRateDelays[mode == LatencyMode::user ? LatencySlots::user : rateClass];   // 0 when not stored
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

#include "MidiCntrState.h"
#include "MidiSetupShared.h"

#include <cmath>

int MidiCntrState::latencyDelay() const
{
    const juce::ScopedLock guard (dataLock);

    if (delayMode <= LatencyMode::highestPerClass)
        return sampleRateDelays[sampleRateCode];   // 0 when not stored

    if (delayMode == LatencyMode::user)
        return sampleRateDelays[LatencySlots::user];

    if (delayMode >= LatencyMode::presetSmall && delayMode <= LatencyMode::presetLarge
        && sampleRateCode >= 0 && sampleRateCode < LatencySlots::numRateClasses)
        return LatencyPresets::delaysMs[delayMode - LatencyMode::presetSmall][sampleRateCode];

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

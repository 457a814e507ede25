/*
 * Sweeps one parameter through a triangle of values on a thread of its own, which starts in the
 * constructor and stops in the destructor (waiting up to 2 s). Each step writes through the
 * processor's index-based setParameter.
 */
#include "AutomationPlayer.h"

namespace
{
constexpr int stepsPerSweep = 20;
constexpr int stepIntervalMs = 20;
} // namespace

AutomationPlayer::AutomationPlayer (juce::AudioProcessor& p, int parameterIndex)
    : juce::Thread ("host automation"), processor (p), index (parameterIndex)
{
    startThread();
}

AutomationPlayer::~AutomationPlayer()
{
    stopThread (2000);
}

void AutomationPlayer::run()
{
    while (! threadShouldExit())
    {
        // Up from 0 to 1 in the first sweep, down again in the next.
        const int step = played.load() % (2 * stepsPerSweep);
        // step runs 0 to 39, and 0 to 20 rise while 21 to 39 fall: step 25 gives 40 − 25 = 15, a
        // value of 0.75.
        const int rise = step <= stepsPerSweep ? step : 2 * stepsPerSweep - step;

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        processor.setParameter (index, (float) rise / (float) stepsPerSweep);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        ++played;
        wait (stepIntervalMs);
    }
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Plays automation of one of the processor's parameters as a host does while its transport runs:
    from a thread of its own, the parameter's value sweeps from 0 to 1 and back in steps of a
    twentieth, one step every 20 ms, until the player goes. The knob that shows the parameter moves
    on screen meanwhile. */
class AutomationPlayer final : private juce::Thread
{
public:
    AutomationPlayer (juce::AudioProcessor& processor, int parameterIndex);
    ~AutomationPlayer() override;

    /** The values set so far. */
    int steps() const noexcept { return played.load(); }

private:
    void run() override;

    juce::AudioProcessor& processor;
    const int index;
    std::atomic<int> played { 0 };

    JUCE_DECLARE_NON_COPYABLE (AutomationPlayer)
};

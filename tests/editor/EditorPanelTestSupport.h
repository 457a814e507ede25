#pragma once

#include "engine/KervexAudioProcessor.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <vector>

// Helpers of the parameter editor tests: a processor without a host, and what its three
// parameter-change queues received.
namespace editortest
{
/** One post into the parameter-change queues, in the order of the queues' kinds. */
struct Posted
{
    std::vector<int> begins;
    std::vector<int> valueIndices;
    std::vector<float> values;
    std::vector<int> ends;
};

/** Empties the three queues of the processor's MIDI link and returns what they held. */
inline Posted takePosted (KervexAudioProcessor& processor)
{
    auto& link = processor.midiState;
    Posted posted;

    for (const int index : link.gestureBeginQueue->takeGestureBegins())
        posted.begins.push_back (index);
    for (const int index : link.gestureEndQueue->takeGestureEnds())
        posted.ends.push_back (index);

    juce::Array<int> indices;
    juce::Array<float> values;
    link.takeHostValues (indices, values);
    posted.valueIndices.assign (indices.begin(), indices.end());
    posted.values.assign (values.begin(), values.end());
    return posted;
}

/** A processor on the test platform with every popup menu answered from a script. */
struct ProcessorFixture
{
    ProcessorFixture() : processor (platform.services()) {}

    /** Delivers a widget's pending change message now, as the message loop would. */
    static void deliver (juce::ChangeBroadcaster& widget) { widget.dispatchPendingMessages(); }

    TestPlatform platform;
    KervexAudioProcessor processor;
    ScriptedPrompts prompts;
    Prompts::ScopedOverride promptOverride { prompts };
};
} // namespace editortest

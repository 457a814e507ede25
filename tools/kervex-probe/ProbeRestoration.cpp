#include "ProbeRestoration.h"

#include <cmath>
#include <iostream>

namespace
{
/** The parameters a host would randomise: automatable ones in the range, without the bypass. */
juce::Array<int> candidateParameters (juce::AudioPluginInstance& plugin, juce::Range<int> range)
{
    const auto& parameters = plugin.getParameters();

    if (range.isEmpty())
        range = { 0, parameters.size() };

    juce::Array<int> candidates;
    for (int i = juce::jmax (0, range.getStart()); i < juce::jmin (range.getEnd(), parameters.size()); ++i)
        if (parameters[i]->isAutomatable() && parameters[i] != plugin.getBypassParameter())
            candidates.add (i);

    return candidates;
}

/** How far a value read straight after a restore may lie from the restored one. */
constexpr float headlessTolerance = 0.1f;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

/** A host's message thread goes on running between a musician's actions: whatever the plug-in
    posted to it (values a program selection loads, say) is handled before the next action. */
void letTheMessageThreadRun()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
}
} // namespace

bool checkStateRestoration (juce::AudioPluginInstance& plugin, const ProbeOptions& options)
{
    juce::Random random (options.seed);
    const auto& parameters = plugin.getParameters();

    // A random choice of distinct parameters: the first `restoreCount` of a shuffled list.
    auto chosen = candidateParameters (plugin, options.restoreRange);
    for (int i = chosen.size() - 1; i > 0; --i)
        chosen.swap (i, random.nextInt (i + 1));
    chosen.resize (juce::jmin (options.restoreCount, chosen.size()));

    std::cout << "restore check: " << chosen.size() << " parameters, seed " << options.seed << "\n";

    // The program first: selecting one loads its sound, which the parameters then change.
    const int numPrograms = plugin.getNumPrograms();
    if (numPrograms > 1)
        plugin.setCurrentProgram (random.nextInt (numPrograms));

    juce::Array<float> firstValues;
    juce::StringArray firstTexts;
    for (const int index : chosen)
    {
        auto* parameter = parameters[index];
        const float value = random.nextFloat();
        parameter->setValue (value);
        firstValues.add (value);
    }

    // Read after all values are set, so each text is what the plug-in holds at the save.
    letTheMessageThreadRun();
    for (const int index : chosen)
        firstTexts.add (parameters[index]->getCurrentValueAsText());
    // The program at the save, which the chosen parameters may have changed themselves.
    const int savedProgram = plugin.getCurrentProgram();

    juce::MemoryBlock state;
    plugin.getStateInformation (state);

    // Other values: another program and every value half the range away.
    if (numPrograms > 1)
        plugin.setCurrentProgram ((savedProgram + 1 + random.nextInt (numPrograms - 1)) % numPrograms);
    for (int i = 0; i < chosen.size(); ++i)
        parameters[chosen[i]]->setValue (std::fmod (firstValues[i] + 0.5f, 1.0f));
    letTheMessageThreadRun();

    plugin.setStateInformation (state.getData(), (int) state.getSize());

    const int restoredProgram = plugin.getCurrentProgram();
    std::cout << "restore program: " << savedProgram << " restored " << restoredProgram << "\n";

    int textsBack = 0;
    for (int i = 0; i < chosen.size(); ++i)
    {
        auto* parameter = parameters[chosen[i]];
        const auto text = parameter->getCurrentValueAsText();
        textsBack += text == firstTexts[i] ? 1 : 0;
        std::cout << "restore parameter " << chosen[i] << ": set " << firstValues[i] << " restored " << parameter->getValue()
                  << " text " << quoted (firstTexts[i]) << " restored " << quoted (text) << "\n";
    }

    const bool restored = restoredProgram == savedProgram && textsBack == chosen.size();
    std::cout << "restored texts: " << textsBack << " of " << chosen.size() << "\n";
    std::cout << "state restoration: " << (restored ? "restored" : "not restored") << "\n";
    return restored;
}

bool checkHeadlessStateRestoration (juce::AudioPluginInstance& plugin, const ProbeOptions& options)
{
    juce::Random random (options.seed);
    const auto& parameters = plugin.getParameters();
    const auto chosen = candidateParameters (plugin, options.restoreRange);
    std::cout << "headless restore: " << chosen.size() << " parameters, seed " << options.seed << "\n";

    const auto stateOf = [&plugin]
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        return state;
    };
    const auto restore = [&plugin] (const juce::MemoryBlock& state)
    {
        plugin.setStateInformation (state.getData(), (int) state.getSize());
    };
    // "identical", or where a state read after a restore first differs from the one restored.
    const auto comparison = [] (const juce::MemoryBlock& restored, const juce::MemoryBlock& read)
    {
        if (read == restored)
            return juce::String ("identical");

        size_t at = 0;
        const auto common = juce::jmin (read.getSize(), restored.getSize());
        while (at < common && read[at] == restored[at])
            ++at;
        return "differs from byte " + juce::String ((juce::int64) at) + " (" + juce::String ((juce::int64) restored.getSize())
               + " bytes restored, " + juce::String ((juce::int64) read.getSize()) + " read)";
    };

    // 1. Every parameter moved away from a state, then that state restored.
    const auto firstState = stateOf();
    for (const int index : chosen)
        parameters[index]->setValue (random.nextFloat());
    restore (firstState);
    const auto secondState = stateOf();
    const auto firstComparison = comparison (firstState, secondState);
    std::cout << "headless first state read again: " << firstComparison << "\n";

    // 2. One parameter at a time moved half the range away, the state restored and the value read
    //    at once: it must be back within 0.1 of what it was.
    int held = 0;
    for (const int index : chosen)
    {
        auto* parameter = parameters[index];
        const float noted = parameter->getValue();
        parameter->setValue (std::fmod (noted + 0.5f, 1.0f));
        restore (secondState);
        const float read = parameter->getValue();

        if (std::abs (read - noted) <= headlessTolerance)
            ++held;
        else
            std::cout << "headless parameter " << index << " " << quoted (parameter->getName (64)) << ": noted " << noted
                      << " read " << read << "\n";
    }

    std::cout << "headless values held: " << held << " of " << chosen.size() << "\n";

    // 3. The state read again is the one restored.
    const auto thirdState = stateOf();
    std::cout << "headless state read again: " << comparison (secondState, thirdState) << "\n";

    const bool restored = held == chosen.size() && firstState == secondState && thirdState == secondState;
    std::cout << "headless restoration: " << (restored ? "restored" : "not restored") << "\n";
    return restored;
}

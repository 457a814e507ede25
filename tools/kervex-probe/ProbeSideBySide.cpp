/*
 * Drives two VST3 bundles in one process. Each bundle is scanned once, and the first description
 * it holds is used for every round. Each round creates an instance of each, prepares both for
 * stereo at 48 kHz with 256-sample blocks, and interleaves short bursts of playback. It then
 * releases both and destroys them in an order that alternates with the round's parity. The second
 * instance is created only after the first succeeded, and any failure stops all rounds.
 */
#include "ProbeSideBySide.h"

#include <iostream>

namespace
{
std::unique_ptr<juce::PluginDescription> describe (juce::VST3PluginFormat& format, const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    // Only the first type a bundle holds is used; null when it holds none.
    format.findAllTypesForFile (descriptions, bundle.getFullPathName());

    if (descriptions.isEmpty())
        return {};

    return std::make_unique<juce::PluginDescription> (*descriptions[0]);
}

void playBlocks (juce::AudioPluginInstance& plugin, int blocks)
{
    constexpr int blockSize = 256;
    // At least two channels, so a plug-in reporting fewer outputs still gets a stereo buffer.
    juce::AudioBuffer<float> audio (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);

    for (int block = 0; block < blocks; ++block)
    {
        audio.clear();
        juce::MidiBuffer midi;
        // Every block starts from silence and carries one note-on at sample 0, its pitch rising by
        // one per block (60, 61, …); no note-off is ever sent.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block, (juce::uint8) 90), 0);
        plugin.processBlock (audio, midi);
    }
}
} // namespace

bool runSideBySide (const juce::File& first, const juce::File& second, int rounds)
{
    juce::VST3PluginFormat format;
    const auto firstDescription = describe (format, first);
    const auto secondDescription = describe (format, second);

    if (firstDescription == nullptr || secondDescription == nullptr)
    {
        std::cerr << "a bundle holds no plug-in\n";
        return false;
    }

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    for (int round = 0; round < rounds; ++round)
    {
        juce::String error;
        auto a = format.createInstanceFromDescription (*firstDescription, sampleRate, blockSize, error);
        // b is created only once a exists, so error describes whichever creation failed.
        auto b = a != nullptr ? format.createInstanceFromDescription (*secondDescription, sampleRate, blockSize, error) : nullptr;

        if (a == nullptr || b == nullptr)
        {
            std::cerr << "cannot create the plug-in: " << error << "\n";
            return false;
        }

        for (auto* plugin : { a.get(), b.get() })
        {
            plugin->enableAllBuses();
            plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            plugin->prepareToPlay (sampleRate, blockSize);
        }

        // Three turns of two blocks for each instance: a a b b, three times over.
        for (int turn = 0; turn < 3; ++turn)
        {
            playBlocks (*a, 2);
            playBlocks (*b, 2);
        }

        a->releaseResources();
        b->releaseResources();

        // Even rounds destroy the first bundle's instance first and odd rounds the second's; the
        // other goes when the loop body's scope ends.
        const bool firstEndsFirst = round % 2 == 0;
        std::cout << "side by side round " << round << ": " << a->getName() << " and " << b->getName() << ", "
                  << (firstEndsFirst ? a->getName() : b->getName()) << " ends first\n";

        if (firstEndsFirst)
            a.reset();
        else
            b.reset();
    }

    std::cout << "side by side: " << rounds << " rounds\n";
    return true;
}

#pragma once

#include "engine/PlatformServices.h"

/** MIDI devices with one output, "Sink", that takes every message and drops it, so the system's
    own cost shows in the benchmarks' figures and the fuzzing harnesses spend no time delivering. */
class SinkDevices final : public MidiDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override
    {
        juce::Array<juce::MidiDeviceInfo> devices;
        devices.add (juce::MidiDeviceInfo ("Sink", "Sink"));
        return devices;
    }

    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback&) override { return nullptr; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override
    {
        struct Sink final : MidiOutputPort
        {
            void sendBlockOfMessages (const juce::MidiBuffer& buffer, double, double) override { messages += buffer.getNumEvents(); }
            void sendMessageNow (const juce::MidiMessage&) override { ++messages; }
            long long messages = 0;
        };
        return std::make_unique<Sink>();
    }
};

#pragma once

#include "engine/PlatformServices.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

/** The MIDI device seam in memory. Devices are added by name (the identifier is the name). An open
    input delivers what `sendFromDevice` queues on its own thread, in order, once started. Every
    message written to an open output is recorded with its time stamp and handed to the output's
    receiver in time-stamp order on the backend's delivery thread, when the clock reaches it. */
class InMemoryMidiBackend final : public MidiDevices
{
public:
    struct Sent
    {
        juce::MidiMessage message;
        double timeMs = 0.0;
    };

    using Receiver = std::function<void (const juce::MidiMessage&, double timeMs)>;

    explicit InMemoryMidiBackend (MillisecondClock& clock);
    ~InMemoryMidiBackend() override;

    void addInputDevice (const juce::String& name);
    void addOutputDevice (const juce::String& name);
    void removeInputDevice (const juce::String& name);
    void removeOutputDevice (const juce::String& name);

    /** Queues a message that the named input device sends to whoever has it open. Dropped when the
        input is not open. */
    void sendFromDevice (const juce::String& inputName, const juce::MidiMessage& message);

    /** Called on the delivery thread for each message written to the named output, in time order. */
    void setReceiver (const juce::String& outputName, Receiver receiver);

    /** Every message written to the named output so far, in the order written. */
    std::vector<Sent> sentTo (const juce::String& outputName) const;
    void clearSent (const juce::String& outputName);

    /** Waits until every queued input message has been delivered and every output message that is
        due has reached its receiver. Returns false on time-out. */
    bool waitUntilIdle (int timeoutMs = 5000);

    bool isInputOpen (const juce::String& name) const;
    bool isOutputOpen (const juce::String& name) const;
    int getNumOpenInputs() const;
    int getNumOpenOutputs() const;

    // MidiDevices
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;
    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    class Input;
    class Output;
    struct PendingOutput
    {
        juce::String outputName;
        Sent sent;
        juce::uint64 order = 0;
    };

    void queueForDelivery (const juce::String& outputName, const juce::MidiMessage& message, double timeMs);
    void deliveryLoop();
    void inputClosed (Input*);
    void outputClosed (Output*);

    MillisecondClock& clock;

    mutable std::mutex mutex;
    std::condition_variable wake;
    juce::StringArray inputNames, outputNames;
    std::vector<Input*> openInputs;
    std::vector<Output*> openOutputs;
    std::map<juce::String, Receiver> receivers;
    std::map<juce::String, std::vector<Sent>> sent;
    /** By time stamp, then by the order written: the first is the next due. */
    std::map<std::pair<double, juce::uint64>, PendingOutput> pending;
    juce::uint64 nextOrder = 0;
    int deliveriesInProgress = 0;
    bool quitting = false;
    std::thread deliveryThread;
};

/*
 * Simulates MIDI devices in memory for tests: each open input runs its own thread that feeds
 * queued messages to its callback, while every output write is recorded and queued by time stamp
 * for one delivery thread that hands it to the output's receiver when the clock reaches it. Both
 * kinds of port are owned by the caller's unique_ptr and unregister themselves from the backend
 * when destroyed, so every port must go before the backend. waitUntilIdle alternates between the
 * inputs and the delivery queue until neither has work left, since either side can produce work
 * for the other.
 */
#include "InMemoryMidiBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <chrono>
#include <deque>

// An open input: its own thread calls the callback for each queued message.
class InMemoryMidiBackend::Input final : public MidiInputPort
{
public:
    // The thread starts in the initialiser list, which is safe only because `thread` is the last
    // member declared, so the mutex, the condition variables and the queue already exist when
    // run() begins.
    Input (InMemoryMidiBackend& b, const juce::String& n, juce::MidiInputCallback& cb)
        : name (n), backend (b), callback (cb), thread ([this] { run(); })
    {
    }

    // The thread exits as soon as `quitting` is set, even with messages still queued; those
    // messages are never delivered. The port is unregistered only after the join, so no callback
    // can run once the backend no longer lists it.
    ~Input() override
    {
        {
            std::lock_guard<std::mutex> guard (mutex);
            quitting = true;
        }
        wake.notify_all();
        thread.join();
        backend.inputClosed (this);
    }

    void start() override
    {
        {
            std::lock_guard<std::mutex> guard (mutex);
            started = true;
        }
        wake.notify_all();
    }

    // Messages that arrive while stopped stay queued and are delivered after the next start.
    void stop() override
    {
        std::unique_lock<std::mutex> lock (mutex);
        started = false;
        // Once stop returns, no callback runs any more.
        idle.wait (lock, [this] { return ! delivering; });
    }

    void push (const juce::MidiMessage& message)
    {
        {
            std::lock_guard<std::mutex> guard (mutex);
            queue.push_back (message);
        }
        wake.notify_all();
    }

    bool waitUntilIdle (std::chrono::steady_clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // A stopped input counts as idle even if messages are still queued, because they will not
        // be delivered until it is started again.
        return idle.wait_until (lock, deadline, [this] { return (queue.empty() || ! started) && ! delivering; });
    }

    const juce::String name;

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);

        for (;;)
        {
            // Sleeps until there is something to deliver or the port is closing; pushes made
            // before start() simply wait in the queue.
            wake.wait (lock, [this] { return quitting || (started && ! queue.empty()); });
            if (quitting)
                return;

            auto message = queue.front();
            queue.pop_front();
            delivering = true;
            // The lock is released during the callback so that push, stop and waitUntilIdle on
            // other threads are not blocked by it; `delivering` tells them that a callback is
            // still running.
            lock.unlock();
            callback.handleIncomingMidiMessage (nullptr, message);
            lock.lock();
            delivering = false;
            // Wakes stop() and waitUntilIdle() after each message, so they can re-check their
            // conditions.
            idle.notify_all();
        }
    }

    InMemoryMidiBackend& backend;
    juce::MidiInputCallback& callback;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<juce::MidiMessage> queue;
    bool started = false, quitting = false, delivering = false;
    std::thread thread;
};

class InMemoryMidiBackend::Output final : public MidiOutputPort
{
public:
    Output (InMemoryMidiBackend& b, const juce::String& n) : name (n), backend (b) {}
    ~Output() override { backend.outputClosed (this); }

    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond) override
    {
        // Each event is stamped relative to startMs: with startMs 1000, sample position 441 and
        // 44100 samples per second, the stamp is 1000 + 1000 * 441 / 44100 = 1010 ms.
        for (const auto metadata : buffer)
            backend.queueForDelivery (name, metadata.getMessage(),
                                      startMs + 1000.0 * metadata.samplePosition / samplesPerSecond);
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Stamped with the clock's current time, so the message is due on the delivery loop's next
        // pass.
        backend.queueForDelivery (name, message, backend.clock.getMillisecondCounterHiRes());
    }

    const juce::String name;

private:
    InMemoryMidiBackend& backend;
};

// As with Input, the thread can start here only because `deliveryThread` is declared last in the
// class.
InMemoryMidiBackend::InMemoryMidiBackend (MillisecondClock& c) : clock (c), deliveryThread ([this] { deliveryLoop(); })
{
}

// Only the delivery thread is stopped here; messages still pending are dropped without being
// delivered.
InMemoryMidiBackend::~InMemoryMidiBackend()
{
    {
        std::lock_guard<std::mutex> guard (mutex);
        quitting = true;
    }
    wake.notify_all();
    deliveryThread.join();
    // Ports must be closed before the backend goes.
    jassert (openInputs.empty() && openOutputs.empty());
}

void InMemoryMidiBackend::addInputDevice (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (mutex);
    inputNames.addIfNotAlreadyThere (name);
}

void InMemoryMidiBackend::addOutputDevice (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (mutex);
    outputNames.addIfNotAlreadyThere (name);
}

void InMemoryMidiBackend::removeInputDevice (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (mutex);
    inputNames.removeString (name);
}

void InMemoryMidiBackend::removeOutputDevice (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (mutex);
    outputNames.removeString (name);
}

void InMemoryMidiBackend::sendFromDevice (const juce::String& inputName, const juce::MidiMessage& message)
{
    std::lock_guard<std::mutex> guard (mutex);
    // Every open port with that name receives a copy of the message. The input's mutex is taken
    // while the backend's mutex is held.
    for (auto* input : openInputs)
        if (input->name == inputName)
            input->push (message);
}

void InMemoryMidiBackend::setReceiver (const juce::String& outputName, Receiver receiver)
{
    std::lock_guard<std::mutex> guard (mutex);
    // Replaces any earlier receiver for the name. An empty function makes the delivery loop drop
    // that output's messages without a call.
    receivers[outputName] = std::move (receiver);
}

std::vector<InMemoryMidiBackend::Sent> InMemoryMidiBackend::sentTo (const juce::String& outputName) const
{
    std::lock_guard<std::mutex> guard (mutex);
    auto found = sent.find (outputName);
    // Returns a copy, so the caller can read it while other threads keep writing.
    return found != sent.end() ? found->second : std::vector<Sent> {};
}

void InMemoryMidiBackend::clearSent (const juce::String& outputName)
{
    std::lock_guard<std::mutex> guard (mutex);
    sent.erase (outputName);
}

bool InMemoryMidiBackend::waitUntilIdle (int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    // Input deliveries can cause output and output deliveries can cause input (a device that
    // answers), so wait until both sides are quiet together.
    for (;;)
    {
        // The list is copied under the lock so that each input is waited on without holding the
        // backend's mutex; input callbacks may write to outputs, and queueForDelivery needs that
        // mutex.
        std::vector<Input*> inputs;
        {
            std::lock_guard<std::mutex> guard (mutex);
            inputs = openInputs;
        }

        for (auto* input : inputs)
            if (! input->waitUntilIdle (deadline))
                return false;

        {
            std::unique_lock<std::mutex> lock (mutex);
            const auto nothingDue = [this]
            {
                const auto now = clock.getMillisecondCounterHiRes();
                // Quiet means no receiver call is running and the earliest pending message is not
                // yet due; messages stamped in the future do not count.
                return deliveriesInProgress == 0 && (pending.empty() || pending.begin()->second.sent.timeMs > now);
            };

            while (! nothingDue())
            {
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
                // Wakes the delivery thread rather than letting its 1 ms wait run out, then polls
                // every 200 µs with the lock released so that thread can take it.
                wake.notify_all();
                lock.unlock();
                std::this_thread::sleep_for (std::chrono::microseconds (200));
                lock.lock();
            }
        }

        // Quiet only if the inputs did not get anything new meanwhile.
        bool inputsQuiet = true;
        {
            std::lock_guard<std::mutex> guard (mutex);
            inputs = openInputs;
        }
        for (auto* input : inputs)
            inputsQuiet = inputsQuiet && input->waitUntilIdle (std::chrono::steady_clock::now());

        if (inputsQuiet)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

bool InMemoryMidiBackend::isInputOpen (const juce::String& name) const
{
    std::lock_guard<std::mutex> guard (mutex);
    return std::any_of (openInputs.begin(), openInputs.end(), [&] (Input* i) { return i->name == name; });
}

bool InMemoryMidiBackend::isOutputOpen (const juce::String& name) const
{
    std::lock_guard<std::mutex> guard (mutex);
    return std::any_of (openOutputs.begin(), openOutputs.end(), [&] (Output* o) { return o->name == name; });
}

int InMemoryMidiBackend::getNumOpenInputs() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return (int) openInputs.size();
}

int InMemoryMidiBackend::getNumOpenOutputs() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return (int) openOutputs.size();
}

juce::Array<juce::MidiDeviceInfo> InMemoryMidiBackend::getInputDevices()
{
    std::lock_guard<std::mutex> guard (mutex);
    juce::Array<juce::MidiDeviceInfo> devices;
    for (auto& name : inputNames)
        devices.add ({ name, name });
    return devices;
}

juce::Array<juce::MidiDeviceInfo> InMemoryMidiBackend::getOutputDevices()
{
    std::lock_guard<std::mutex> guard (mutex);
    juce::Array<juce::MidiDeviceInfo> devices;
    for (auto& name : outputNames)
        devices.add ({ name, name });
    return devices;
}

std::unique_ptr<MidiInputPort> InMemoryMidiBackend::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    {
        std::lock_guard<std::mutex> guard (mutex);
        // An unknown name gives null, so opening never creates a device; the same name may be
        // opened more than once.
        if (! inputNames.contains (identifier))
            return nullptr;
    }

    auto input = std::make_unique<Input> (*this, identifier, callback);
    std::lock_guard<std::mutex> guard (mutex);
    // Only a raw pointer is kept; the caller owns the port, and its destructor takes it off this
    // list through inputClosed.
    openInputs.push_back (input.get());
    return input;
}

std::unique_ptr<MidiOutputPort> InMemoryMidiBackend::openOutput (const juce::String& identifier)
{
    std::lock_guard<std::mutex> guard (mutex);
    if (! outputNames.contains (identifier))
        return nullptr;

    auto output = std::make_unique<Output> (*this, identifier);
    // Registered under the same lock as the name check; the Output's destructor removes it through
    // outputClosed.
    openOutputs.push_back (output.get());
    return output;
}

void InMemoryMidiBackend::inputClosed (Input* input)
{
    std::lock_guard<std::mutex> guard (mutex);
    openInputs.erase (std::remove (openInputs.begin(), openInputs.end(), input), openInputs.end());
}

void InMemoryMidiBackend::outputClosed (Output* output)
{
    std::lock_guard<std::mutex> guard (mutex);
    openOutputs.erase (std::remove (openOutputs.begin(), openOutputs.end(), output), openOutputs.end());
}

void InMemoryMidiBackend::queueForDelivery (const juce::String& outputName, const juce::MidiMessage& message, double timeMs)
{
    {
        std::lock_guard<std::mutex> guard (mutex);
        // Every write is recorded, whether or not the output has a receiver; operator[] creates
        // the list on first use.
        sent[outputName].push_back ({ message, timeMs });
        // A stamp that is not a number never comes due (and must not upset the order).
        const auto key = std::isnan (timeMs) ? std::numeric_limits<double>::infinity() : timeMs;
        // The key orders by stamp and then by write order, so two messages stamped 10 ms and
        // written as orders 3 and 4 are delivered 3 before 4.
        pending.emplace (std::make_pair (key, nextOrder), PendingOutput { outputName, { message, timeMs }, nextOrder });
        ++nextOrder;
    }
    wake.notify_all();
}

void InMemoryMidiBackend::deliveryLoop()
{
    std::unique_lock<std::mutex> lock (mutex);

    while (! quitting)
    {
        const auto now = clock.getMillisecondCounterHiRes();

        // The earliest message, when it is due; equal stamps keep the order they were written in.
        const auto next = pending.begin();

        // Written as a negation so that a NaN stamp counts as not due, since any comparison with
        // NaN is false.
        if (next == pending.end() || ! (next->second.sent.timeMs <= now))
        {
            // The wait lasts at most 1 ms, so a clock that moves without any notification is still
            // noticed; new writes and waitUntilIdle notify `wake` to end the wait early.
            wake.wait_for (lock, std::chrono::milliseconds (1));
            continue;
        }

        // The item is copied before it is erased. A message whose output has no receiver is simply
        // removed.
        auto item = next->second;
        pending.erase (next);
        auto receiver = receivers.find (item.outputName);
        if (receiver != receivers.end() && receiver->second)
        {
            // The receiver is copied so it can run with the lock released, while setReceiver may
            // replace the map entry meanwhile.
            auto call = receiver->second;
            // Counts the running call, so waitUntilIdle does not mistake an empty queue for quiet
            // while a delivery is still in progress.
            ++deliveriesInProgress;
            lock.unlock();
            call (item.sent.message, item.sent.timeMs);
            lock.lock();
            --deliveriesInProgress;
        }
    }
}

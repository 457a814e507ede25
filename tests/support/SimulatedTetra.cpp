/*
 * Simulates the instrument behind one mutex that guards all its state. Messages from the plug-in
 * enter through `receive`, which sorts them into SysEx, controller or program-change handling.
 * Replies and the simulator's own sends all go through `send`, which either hands them to the
 * input device at once or queues them with wire-speed stamps for `senderLoop` on the sender
 * thread. The constructor registers the devices and a receiver behind a shared gate, and the
 * destructor takes these down again before stopping the sender thread. `waitUntilIdle` alternates
 * between draining due timed messages and waiting on the backend until neither has work left.
 */
#include "SimulatedTetra.h"

#include "DsiPacking.h"

#include <algorithm>
#include <chrono>

namespace
{
    // Every DSI message starts with these two bytes after F0, and `receiveSysEx` ignores any that
    // lacks them.
    constexpr std::uint8_t makerId = 0x01;
    constexpr std::uint8_t deviceId = 0x26;

    // SysEx commands, after F0 01 26.
    constexpr std::uint8_t programDump = 0x02;
    constexpr std::uint8_t programEditBufferDump = 0x03;
    constexpr std::uint8_t programRequest = 0x05;
    constexpr std::uint8_t programEditBufferRequest = 0x06;
    constexpr std::uint8_t globalRequest = 0x0e;
    constexpr std::uint8_t globalDump = 0x0f;
    constexpr std::uint8_t comboRequest = 0x21;
    constexpr std::uint8_t comboDump = 0x22;
    constexpr std::uint8_t programModeCommand = 0x30;
    constexpr std::uint8_t comboModeCommand = 0x31;
    constexpr std::uint8_t comboEditBufferDump = 0x37;
    constexpr std::uint8_t comboEditBufferRequest = 0x38;

    // Universal device inquiry and its reply: F0 7E <ch> 06 01 F7 and F0 7E <ch> 06 02 01 26 01 00 00 <version> F7.
    constexpr std::uint8_t universalNonRealTime = 0x7e;
    constexpr std::uint8_t generalInformation = 0x06;
    constexpr std::uint8_t identityRequest = 0x01;
    constexpr std::uint8_t identityReply = 0x02;
    constexpr std::uint8_t versionBytes[] = { 0x00, 0x01, 0x03, 0x00 };

    constexpr int nrpnNumberMsb = 99, nrpnNumberLsb = 98, dataEntryMsb = 6, dataEntryLsb = 38;
    constexpr int dataIncrement = 96, dataDecrement = 97, bankSelectLsb = 32;
    // The largest value two 7-bit data bytes can carry; data increment stops here.
    constexpr int maxNrpnValue = 0x3fff;

    // Programs are indexed as bank * programsPerBank + program and combos directly, so every index
    // coming from MIDI bytes is checked against these ranges before use.
    bool isValidBank (int bank) { return bank >= 0 && bank < SimulatedTetra::numProgramBanks; }
    bool isValidProgram (int program) { return program >= 0 && program < SimulatedTetra::programsPerBank; }
    bool isValidCombo (int combo) { return combo >= 0 && combo < SimulatedTetra::numCombos; }

    // `createSysExMessage` adds the F0 and F7 framing, so the Bytes handled here never contain it.
    juce::MidiMessage sysEx (const SimulatedTetra::Bytes& withoutFraming)
    {
        return juce::MidiMessage::createSysExMessage (withoutFraming.data(), (int) withoutFraming.size());
    }

    // Header bytes and the packed data of a dump.
    SimulatedTetra::Bytes dump (SimulatedTetra::Bytes header, const SimulatedTetra::Bytes& data)
    {
        // Only the data is packed; the header bytes stay as given.
        const auto packed = TestDsiPacking::pack (data);
        header.insert (header.end(), packed.begin(), packed.end());
        return header;
    }

    // The data of a dump whose packed part starts at `offset` and must hold exactly `numDataBytes`.
    bool unpackExactly (const std::uint8_t* data, int size, int offset, int numDataBytes, SimulatedTetra::Bytes& into)
    {
        // The length is checked before unpacking, so a dump that is too short or too long leaves
        // `into` untouched and returns false; every caller ignores the result, so such a dump is
        // simply dropped.
        if (size - offset != (int) TestDsiPacking::packedSize ((std::size_t) numDataBytes))
            return false;

        into = TestDsiPacking::unpack (data + offset, (std::size_t) (size - offset));
        return true;
    }
}

SimulatedTetra::SimulatedTetra (InMemoryMidiBackend& b, MillisecondClock& c) : SimulatedTetra (b, c, Options {})
{
}

// Builds 4 × 128 = 512 zeroed program slots and zeroed combos, edit buffers and globals. `sender`
// is the last member declared, so its thread starts only after every other member is built.
SimulatedTetra::SimulatedTetra (InMemoryMidiBackend& b, MillisecondClock& c, Options o)
    : backend (b),
      clock (c),
      options (std::move (o)),
      programs ((std::size_t) (numProgramBanks * programsPerBank), Bytes ((std::size_t) programBytes)),
      combos ((std::size_t) numCombos, Bytes ((std::size_t) comboBytes)),
      programEditBuffer ((std::size_t) programBytes),
      comboEditBuffer ((std::size_t) comboBytes),
      globals ((std::size_t) options.numGlobals),
      channel (options.channel),
      sender ([this] { senderLoop(); })
{
    backend.addOutputDevice (options.outputName);
    backend.addInputDevice (options.inputName);

    // The gate outlives the simulator, so a delivery already under way when it goes finds it closed.
    backend.setReceiver (options.outputName, [this, gate = gate] (const juce::MidiMessage& message, double timeMs)
    {
        // The gate's mutex is held across `receive`, so closing the gate in the destructor waits
        // for any delivery already in progress to finish.
        std::lock_guard<std::mutex> guard (gate->mutex);
        if (gate->open)
            receive (message, timeMs);
    });
}

SimulatedTetra::~SimulatedTetra()
{
    // The order matters. Clearing the receiver stops new deliveries, closing the gate waits out a
    // delivery under way, and setting `quitting` under the mutex and notifying lets `senderLoop`
    // leave its wait before the join.
    backend.setReceiver (options.outputName, {});
    {
        std::lock_guard<std::mutex> guard (gate->mutex);
        gate->open = false;
    }
    {
        std::lock_guard<std::mutex> guard (mutex);
        quitting = true;
    }
    wake.notify_all();
    sender.join();
}

//==============================================================================
SimulatedTetra::Bytes SimulatedTetra::getProgram (int bankIndex, int program) const
{
    jassert (isValidBank (bankIndex) && isValidProgram (program));
    std::lock_guard<std::mutex> guard (mutex);
    // The copy is taken under the lock, so the caller never sees a buffer half-written by a dump
    // arriving on the delivery thread.
    return programs[(std::size_t) (bankIndex * programsPerBank + program)];
}

void SimulatedTetra::setProgram (int bankIndex, int program, const Bytes& data)
{
    jassert (isValidBank (bankIndex) && isValidProgram (program) && data.size() == (std::size_t) programBytes);
    std::lock_guard<std::mutex> guard (mutex);
    programs[(std::size_t) (bankIndex * programsPerBank + program)] = data;
}

SimulatedTetra::Bytes SimulatedTetra::getCombo (int combo) const
{
    jassert (isValidCombo (combo));
    std::lock_guard<std::mutex> guard (mutex);
    return combos[(std::size_t) combo];
}

void SimulatedTetra::setCombo (int combo, const Bytes& data)
{
    jassert (isValidCombo (combo) && data.size() == (std::size_t) comboBytes);
    std::lock_guard<std::mutex> guard (mutex);
    combos[(std::size_t) combo] = data;
}

SimulatedTetra::Bytes SimulatedTetra::getProgramEditBuffer() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return programEditBuffer;
}

void SimulatedTetra::setProgramEditBuffer (const Bytes& data)
{
    jassert (data.size() == (std::size_t) programBytes);
    std::lock_guard<std::mutex> guard (mutex);
    programEditBuffer = data;
}

SimulatedTetra::Bytes SimulatedTetra::getComboEditBuffer() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return comboEditBuffer;
}

void SimulatedTetra::setComboEditBuffer (const Bytes& data)
{
    jassert (data.size() == (std::size_t) comboBytes);
    std::lock_guard<std::mutex> guard (mutex);
    comboEditBuffer = data;
}

SimulatedTetra::Bytes SimulatedTetra::getGlobals() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return globals;
}

void SimulatedTetra::setGlobal (int index, std::uint8_t value)
{
    std::lock_guard<std::mutex> guard (mutex);
    // `at` throws std::out_of_range for an index at or beyond `options.numGlobals`.
    globals.at ((std::size_t) index) = value;
}

SimulatedTetra::Mode SimulatedTetra::getMode() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return mode;
}

void SimulatedTetra::setMode (Mode newMode)
{
    std::lock_guard<std::mutex> guard (mutex);
    mode = newMode;
}

int SimulatedTetra::getChannel() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return channel;
}

void SimulatedTetra::setChannel (int newChannel)
{
    jassert (newChannel >= 1 && newChannel <= 16);
    std::lock_guard<std::mutex> guard (mutex);
    channel = newChannel;
}

int SimulatedTetra::getBank() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return bank;
}

int SimulatedTetra::getProgramNumber() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return programNumber;
}

int SimulatedTetra::nrpnValue (int number) const
{
    std::lock_guard<std::mutex> guard (mutex);
    auto found = nrpnValues.find (number);
    // -1 tells a number never set apart from one set to 0.
    return found != nrpnValues.end() ? found->second : -1;
}

//==============================================================================
void SimulatedTetra::sendNrpn (int number, int value)
{
    std::lock_guard<std::mutex> guard (mutex);
    // The value is applied to the simulator's own state first, as a panel edit would, and then
    // sent as four controllers. For number 300 and value 200 they are 99:2, 98:44, 6:1 and 38:72.
    applyNrpn (number, value);
    sendNow (juce::MidiMessage::controllerEvent (channel, nrpnNumberMsb, (number >> 7) & 0x7f));
    sendNow (juce::MidiMessage::controllerEvent (channel, nrpnNumberLsb, number & 0x7f));
    sendNow (juce::MidiMessage::controllerEvent (channel, dataEntryMsb, (value >> 7) & 0x7f));
    sendNow (juce::MidiMessage::controllerEvent (channel, dataEntryLsb, value & 0x7f));
}

void SimulatedTetra::sendNoteOn (int note, int velocity)
{
    std::lock_guard<std::mutex> guard (mutex);
    sendNow (juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));
}

void SimulatedTetra::sendNoteOff (int note)
{
    std::lock_guard<std::mutex> guard (mutex);
    sendNow (juce::MidiMessage::noteOff (channel, note));
}

void SimulatedTetra::sendBankSelect (int newBank)
{
    jassert (isValidBank (newBank));
    std::lock_guard<std::mutex> guard (mutex);
    // Only the bank changes; the edit buffer is reloaded at the next program change.
    bank = newBank;
    sendNow (juce::MidiMessage::controllerEvent (channel, bankSelectLsb, newBank));
}

void SimulatedTetra::sendProgramChange (int program)
{
    jassert (isValidProgram (program));
    std::lock_guard<std::mutex> guard (mutex);
    // In program mode this reloads the edit buffer from the current bank's slot; in combo mode it
    // loads the combo instead.
    selectProgram (program);
    sendNow (juce::MidiMessage::programChange (channel, program));
}

void SimulatedTetra::misbehaveOnNextReply (Misbehaviour misbehaviour)
{
    std::lock_guard<std::mutex> guard (mutex);
    // Queued in order; each reply, whichever request it answers, takes one from the front.
    misbehaviours.push_back (misbehaviour);
}

void SimulatedTetra::setWireSpeed (bool realMidiSpeed)
{
    std::lock_guard<std::mutex> guard (mutex);
    wireSpeed = realMidiSpeed;
}

std::vector<SimulatedTetra::Sent> SimulatedTetra::sent() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return sentLog;
}

int SimulatedTetra::inputOverruns() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return overruns;
}

bool SimulatedTetra::waitUntilIdle (int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    const auto remainingMs = [deadline]
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
        // Clamped so a deadline already past yields 0, never a negative timeout.
        return (int) std::max<std::chrono::milliseconds::rep> (0, left.count());
    };

    // Messages the simulator sends can make the plug-in write more, which can make the simulator send.
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock (mutex);
            // While something is due, the sender thread is woken and given 200 µs to deliver,
            // since only that thread delivers timed messages.
            while (anyTimedMessageDue())
            {
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
                wake.notify_all();
                wake.wait_for (lock, std::chrono::microseconds (200));
            }
        }

        // This wait happens outside the simulator's lock: backend deliveries call `receive`, which
        // needs the mutex.
        if (! backend.waitUntilIdle (remainingMs()))
            return false;

        // Deliveries during the backend wait may have caused new replies, so the loop goes round
        // again until both are idle at once.
        std::lock_guard<std::mutex> guard (mutex);
        if (! anyTimedMessageDue())
            return true;
    }
}

//==============================================================================
void SimulatedTetra::receive (const juce::MidiMessage& message, double timeMs)
{
    std::lock_guard<std::mutex> guard (mutex);

    // Models the plug-in's side of the wire. A 3-byte message at 10 ms holds it until 10.96 ms; a
    // message arriving at 10.5 ms counts as an overrun and then holds it until 10.96 + its own
    // length.
    if (wireSpeed)
    {
        if (timeMs < inputWireFreeAtMs)
            ++overruns;
        inputWireFreeAtMs = std::max (timeMs, inputWireFreeAtMs) + wireMsPerByte * message.getRawDataSize();
    }

    // SysEx is accepted on any channel; channel messages on another channel, and notes or other
    // channel messages, change nothing.
    if (message.isSysEx())
        receiveSysEx (message.getSysExData(), message.getSysExDataSize(), timeMs);
    else if (message.getChannel() != channel)
        return;
    else if (message.isController())
        receiveController (message.getControllerNumber(), message.getControllerValue());
    else if (message.isProgramChange())
        selectProgram (message.getProgramChangeNumber());
}

void SimulatedTetra::receiveSysEx (const std::uint8_t* data, int size, double timeMs)
{
    // The reply echoes the channel byte from `data[1]` of the request.
    if (size == 4 && data[0] == universalNonRealTime && data[2] == generalInformation && data[3] == identityRequest)
    {
        Bytes answer { universalNonRealTime, data[1], generalInformation, identityReply, makerId, deviceId, 0x01, 0x00, 0x00 };
        answer.insert (answer.end(), std::begin (versionBytes), std::end (versionBytes));
        reply (answer, timeMs);
        return;
    }

    if (size < 3 || data[0] != makerId || data[1] != deviceId)
        return;

    const auto command = data[2];
    const auto arguments = size - 3;
    // Returns a reference, so incoming program dumps unpack straight into the stored slot.
    const auto programSlot = [&] (int b, int p) -> Bytes& { return programs[(std::size_t) (b * programsPerBank + p)]; };

    // Requests must have exactly their arguments; dumps use `>=` because the packed data follows
    // the arguments.
    if (command == programRequest && arguments == 2 && isValidBank (data[3]) && isValidProgram (data[4]))
        reply (dump ({ makerId, deviceId, programDump, data[3], data[4] }, programSlot (data[3], data[4])), timeMs);
    else if (command == programEditBufferRequest && arguments == 0)
        reply (dump ({ makerId, deviceId, programEditBufferDump }, programEditBuffer), timeMs);
    else if (command == comboRequest && arguments == 1 && isValidCombo (data[3]))
        reply (dump ({ makerId, deviceId, comboDump, data[3] }, combos[data[3]]), timeMs);
    else if (command == comboEditBufferRequest && arguments == 0)
        reply (dump ({ makerId, deviceId, comboEditBufferDump }, comboEditBuffer), timeMs);
    else if (command == globalRequest && arguments == 0)
    {
        // Globals are sent unpacked, each value as two nibbles with the low one first, so 0xA5
        // goes out as 05 0A.
        Bytes answer { makerId, deviceId, globalDump };
        for (auto value : globals)
        {
            answer.push_back ((std::uint8_t) (value & 0x0f));
            answer.push_back ((std::uint8_t) (value >> 4));
        }
        reply (answer, timeMs);
    }
    else if (command == programDump && arguments >= 2 && isValidBank (data[3]) && isValidProgram (data[4]))
        unpackExactly (data, size, 5, programBytes, programSlot (data[3], data[4]));
    else if (command == programEditBufferDump)
        unpackExactly (data, size, 3, programBytes, programEditBuffer);
    else if (command == comboDump && arguments >= 1 && isValidCombo (data[3]))
        unpackExactly (data, size, 4, comboBytes, combos[data[3]]);
    else if (command == comboEditBufferDump)
        unpackExactly (data, size, 3, comboBytes, comboEditBuffer);
    else if (command == programModeCommand && arguments == 0)
        mode = Mode::program;
    else if (command == comboModeCommand && arguments == 0)
        mode = Mode::combo;
}

void SimulatedTetra::receiveController (int controller, int value)
{
    // An out-of-range bank is ignored and the current bank kept.
    if (controller == bankSelectLsb)
    {
        if (isValidBank (value))
            bank = value;
    }
    else if (controller == nrpnNumberMsb)
        numberMsb = value;
    else if (controller == nrpnNumberLsb)
        selectedNrpn = (numberMsb << 7) | value;
    else if (selectedNrpn < 0)
        return;
    else if (controller == dataEntryMsb)
    {
        // A new MSB starts the value afresh; the LSB that usually follows completes it.
        valueMsb = value;
        // MSB 3 applies 384 at once; an LSB of 5 that follows applies 389.
        applyNrpn (selectedNrpn, valueMsb << 7);
    }
    else if (controller == dataEntryLsb)
        applyNrpn (selectedNrpn, (valueMsb << 7) | value);
    else if (controller == dataIncrement)
        applyNrpn (selectedNrpn, std::min (maxNrpnValue, currentValue (selectedNrpn) + 1));
    else if (controller == dataDecrement)
        applyNrpn (selectedNrpn, std::max (0, currentValue (selectedNrpn) - 1));
}

int SimulatedTetra::currentValue (int number) const
{
    // A mapped edit-buffer byte is read first, so dumps and program changes count; otherwise the
    // stored NRPN value, or 0 for a number never set.
    if (options.bytePosition)
    {
        const auto position = options.bytePosition (mode, number);
        const auto& buffer = mode == Mode::program ? programEditBuffer : comboEditBuffer;
        if (position >= 0 && position < (int) buffer.size())
            return buffer[(std::size_t) position];
    }

    auto found = nrpnValues.find (number);
    return found != nrpnValues.end() ? found->second : 0;
}

void SimulatedTetra::applyNrpn (int number, int value)
{
    // The map keeps the full value, but the cast below keeps only the low 8 bits in the buffer:
    // 300 is stored as 44.
    nrpnValues[number] = value;

    if (! options.bytePosition)
        return;

    const auto position = options.bytePosition (mode, number);
    auto& buffer = mode == Mode::program ? programEditBuffer : comboEditBuffer;
    if (position >= 0 && position < (int) buffer.size())
        buffer[(std::size_t) position] = (std::uint8_t) value;
}

void SimulatedTetra::selectProgram (int program)
{
    // In combo mode the program number picks a combo, and neither the bank nor `programNumber` is
    // used or changed.
    if (mode == Mode::program)
    {
        programNumber = program;
        programEditBuffer = programs[(std::size_t) (bank * programsPerBank + program)];
    }
    else
    {
        comboEditBuffer = combos[(std::size_t) program];
    }
}

//==============================================================================
void SimulatedTetra::reply (const Bytes& answer, double timeMs)
{
    if (misbehaviours.empty())
    {
        send (sysEx (answer), timeMs);
        return;
    }

    const auto misbehaviour = misbehaviours.front();
    misbehaviours.pop_front();

    switch (misbehaviour)
    {
        case Misbehaviour::dropReply:
            break;

        case Misbehaviour::repeatReply:
            send (sysEx (answer), timeMs);
            send (sysEx (answer), timeMs);
            break;

        case Misbehaviour::truncateReply:
            // Half the bytes, rounded down; `sysEx` still closes the message with F7.
            send (sysEx (Bytes (answer.begin(), answer.begin() + (std::ptrdiff_t) answer.size() / 2)), timeMs);
            break;

        case Misbehaviour::foreignReply:
        {
            auto foreign = answer;
            // Only the first byte changes, so the device id stays in the second byte of these
            // unframed bytes.
            foreign[0] = foreignMakerId;
            send (sysEx (foreign), timeMs);
            break;
        }
    }
}

void SimulatedTetra::sendNow (const juce::MidiMessage& message)
{
    // The simulator's own sends are stamped with the clock's current time, as the instant of their
    // cause.
    send (message, clock.getMillisecondCounterHiRes());
}

void SimulatedTetra::send (const juce::MidiMessage& message, double timeMs)
{
    // Instantly, each message is logged and delivered while the lock is held, so messages leave in
    // call order with their cause's stamp.
    if (! wireSpeed)
    {
        sentLog.push_back ({ message, timeMs });
        backend.sendFromDevice (options.inputName, message);
        return;
    }

    // At wire speed the stamp is the later of the cause and the end of the previous message, plus
    // the message's length. A 3-byte controller caused at 100 ms on an idle wire arrives at 100.96
    // ms.
    wireFreeAtMs = std::max (timeMs, wireFreeAtMs) + wireMsPerByte * message.getRawDataSize();
    sentLog.push_back ({ message, wireFreeAtMs });
    timed.push_back ({ message, wireFreeAtMs });
    wake.notify_all();
}

bool SimulatedTetra::anyTimedMessageDue() const
{
    // Each stamp is at least the previous one, so `timed` stays in stamp order and only its front
    // needs checking.
    return ! timed.empty() && timed.front().timeMs <= clock.getMillisecondCounterHiRes();
}

void SimulatedTetra::senderLoop()
{
    // The lock is held except while waiting, and delivering under it keeps timed messages in stamp
    // order with respect to instant ones.
    std::unique_lock<std::mutex> lock (mutex);

    while (! quitting)
    {
        if (anyTimedMessageDue())
        {
            backend.sendFromDevice (options.inputName, timed.front().message);
            timed.pop_front();
            // Wakes `waitUntilIdle`, which waits on the same condition variable for due messages
            // to drain.
            wake.notify_all();
            continue;
        }

        // The clock may be a test's manual one that moves without telling anyone: look again soon.
        if (timed.empty())
            wake.wait (lock);
        else
            wake.wait_for (lock, std::chrono::microseconds (200));
    }
}

#pragma once

#include "LinkTestSupport.h"
#include "support/DsiPacking.h"
#include "support/SimulatedTetra.h"
#include "support/TestBytes.h"

#include <functional>
#include <memory>
#include <vector>

// Helpers of the tests of the MIDI traffic between the link and the Tetra.
namespace traffic
{
using Bytes = std::vector<int>;

inline Bytes bytesOf (const juce::MidiMessage& message)
{
    return Bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
}

/** A controller change on a channel from 1 to 16. */
inline Bytes cc (int channel, int controller, int value) { return { 0xB0 + channel - 1, controller, value }; }

/** An NRPN as the four controllers the link sends when the Tetra has none of them yet. */
inline std::vector<Bytes> nrpn (int channel, int number, int value)
{
    return { cc (channel, 99, number >> 7), cc (channel, 98, number & 127), cc (channel, 6, value >> 7), cc (channel, 38, value & 127) };
}

inline juce::MidiMessage messageOf (const std::vector<juce::uint8>& bytes)
{
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

/** Every message written to the named output ("Tetra" unless told), in order. */
inline std::vector<Bytes> sentBytes (InMemoryMidiBackend& midi, const juce::String& output = "Tetra")
{
    std::vector<Bytes> all;
    for (auto& sent : midi.sentTo (output))
        all.push_back (bytesOf (sent.message));
    return all;
}

/** What reached the Tetra since the last call: waits until the backend is idle (delayed messages
    included), takes the messages and clears them. A caller that must know the wait ended in time
    checks waitUntilIdle itself first. */
inline std::vector<Bytes> takeSent (InMemoryMidiBackend& midi)
{
    midi.waitUntilIdle();
    auto sent = sentBytes (midi);
    midi.clearSent ("Tetra");
    return sent;
}

struct Event
{
    StateEventType type;
    int data1 = 0, data2 = 0;
    bool operator== (const Event& other) const { return type == other.type && data1 == other.data1 && data2 == other.data2; }
};

inline std::ostream& operator<< (std::ostream& os, const Event& e)
{
    return os << "{" << (int) e.type << ", " << e.data1 << ", " << e.data2 << "}";
}

/** The queued events, oldest first; empties the queue. */
inline std::vector<Event> takeEvents (MidiCntrState& link)
{
    std::vector<Event> events;
    for (auto e : link.takeStateEvents())
        events.push_back ({ (StateEventType) stateEvent::typeOf (e), stateEvent::data1Of (e), stateEvent::data2Of (e) });
    return events;
}

struct HostValue
{
    int index = 0;
    float value = 0.0f;

    bool operator== (const HostValue& other) const { return index == other.index && value == other.value; }
};

inline std::ostream& operator<< (std::ostream& out, const HostValue& v)
{
    return out << "(" << v.index << ", " << v.value << ")";
}

/** The queued host values in posting order; empties the value queue. */
inline std::vector<HostValue> takeValues (MidiCntrState& link)
{
    juce::Array<int> indices;
    juce::Array<float> values;
    link.takeHostValues (indices, values);
    std::vector<HostValue> taken;
    for (int i = 0; i < indices.size(); ++i)
        taken.push_back ({ indices[i], values[i] });
    return taken;
}

inline std::vector<int> toVector (const juce::Array<int>& a) { return std::vector<int> (a.begin(), a.end()); }

/** A dump built with the tests' own packing: F0, the header bytes, the packed data, F7. */
inline std::vector<juce::uint8> dumpOf (std::initializer_list<int> header, const SimulatedTetra::Bytes& data)
{
    std::vector<juce::uint8> dump { 0xF0 };
    for (int b : header)
        dump.push_back ((juce::uint8) b);
    for (auto b : TestDsiPacking::pack (data))
        dump.push_back (b);
    dump.push_back (0xF7);
    return dump;
}

/** Opens the link's output (and input) on the devices with that name, "Tetra" unless told. */
inline void connect (MidiCntrState& link, bool withInput, const juce::String& deviceName = "Tetra")
{
    for (const bool isInput : { true, false })
    {
        if (isInput && ! withInput)
            continue;

        link.ports->updateDeviceList (isInput);
        const auto& list = isInput ? link.ports->getInputs() : link.ports->getOutputs();
        for (int i = 0; i < list.size(); ++i)
            if (list[i]->info.name == deviceName)
                link.openPort (isInput, i);
    }
}

/** A link whose output goes to a device named "Tetra" that nothing answers. */
inline std::unique_ptr<MidiCntrState> makeSendingLink (TestPlatform& platform)
{
    platform.midi.addOutputDevice ("Tetra");
    auto link = linktest::makeLink (platform);
    connect (*link, false);
    return link;
}

/** Simulator options whose NRPN edits land on the edit-buffer bytes that the system's parameter
    tables give for them. */
inline SimulatedTetra::Options tetraOptionsWithNrpnBytes()
{
    SimulatedTetra::Options options;
    options.bytePosition = [] (SimulatedTetra::Mode mode, int number)
    {
        const auto& tables = ParameterTables::shared();

        if (mode == SimulatedTetra::Mode::program)
            return number < 384 ? tables.nrpnToParameterIndex (number) : -1;

        for (int voice = 0; voice < 4; ++voice)
        {
            const int base = kervex::model::voiceOffsets[voice];
            if (number >= base && number < base + 200)
                return voice * 256 + tables.nrpnToParameterIndex (number) - base;
        }
        return -1;
    };
    return options;
}

/** The link and the simulated Tetra on one in-memory MIDI backend, both directions connected. */
struct TetraLink
{
    explicit TetraLink (SimulatedTetra::Options options = {})
        : tetra (platform.midi, platform.clock, std::move (options))
    {
        link = linktest::makeLink (platform);
        connect (*link, true);
    }

    /** The link goes first: its input must close while the simulator still exists. */
    ~TetraLink() { link.reset(); }

    bool settle() { return tetra.waitUntilIdle(); }

    TestPlatform platform;
    SimulatedTetra tetra;
    std::unique_ptr<MidiCntrState> link;
};

/** Bytes 0 to 255 in a repeatable pattern. */
inline SimulatedTetra::Bytes patternOf (int size, int seed)
{
    SimulatedTetra::Bytes bytes;
    for (auto b : patternBytes (size, seed))
        bytes.push_back (b);
    return bytes;
}

/** The 400 bytes of a program record that a 384-byte Tetra program gives. */
inline std::vector<juce::uint8> programRecordOf (const SimulatedTetra::Bytes& tetraProgram)
{
    std::vector<juce::uint8> record (tetraProgram.begin(), tetraProgram.end());
    record.resize (400, 0);
    return record;
}

inline std::vector<juce::uint8> slice (const juce::Array<juce::uint8>& bytes, int start, int count)
{
    return std::vector<juce::uint8> (bytes.begin() + start, bytes.begin() + start + count);
}

/** Starts a receiving transfer as the main window does: kind, then both flags, then the first
    request (a program bank's three times). */
inline void startTransfer (MidiCntrState& link, int kind, int bank)
{
    link.transfer.kind = kind;
    link.transfer.storeIntoBank = true;
    link.transfer.active = true;

    if (kind == 10)
        link.sendCommand (requestComboDump, 0, 0);
    else
        for (int i = 0; i < 3; ++i)
            link.sendCommand (requestProgramDump, bank, 0);
}

/** What the main window does on transferFinished or a cancel. */
inline void endTransfer (MidiCntrState& link)
{
    link.transfer.active = false;
    link.transfer.storeIntoBank = false;
}
} // namespace traffic

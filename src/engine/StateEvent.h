#pragma once

#include <juce_core/juce_core.h>

/** One change of the MIDI link's state that the window has to show, packed into 64 bits:
    bits 44 to 63 the type, 28 to 31 the MIDI channel modulo 16 (0 for events without one),
    16 to 27 data1 and 0 to 15 data2; bits 32 to 43 are zero. */
using StateEvent = juce::uint64;

/** The kinds of `StateEvent`. */
enum class StateEventType : juce::uint64
{
    noteOn = 16,              ///< data1 note, data2 velocity
    noteOff = 17,             ///< data1 note
    controller = 18,          ///< data1 controller, data2 value
    pitchBend = 19,           ///< data2 the bend's top seven bits
    parameterValue = 23,      ///< data1 layered parameter number, data2 value
    transferFinished = 25,
    editBufferLoaded = 33,
    globalsReceived = 34,
    globalsRequested = 35,
    transferProgress = 37,    ///< data1 bank (0 for combos), data2 program or combo
    programBankChanged = 39,
    comboBankChanged = 41,
    modeChanged = 48,         ///< data2 the `TetraMode`
    presetChanged = 49
};

namespace stateEvent
{
inline constexpr int typeShift = 44;
inline constexpr int channelShift = 28;
inline constexpr int data1Shift = 16;
inline constexpr juce::uint64 typeMask = 0xFFFFF;
inline constexpr juce::uint64 channelMask = 0xF;
inline constexpr juce::uint64 data1Mask = 0xFFF;
inline constexpr juce::uint64 data2FieldMask = 0xFFFF;
/** Readers take data2 as 8 bits; every posted value lies in 0 to 255. */
inline constexpr juce::uint64 data2ReadMask = 0xFF;

/** Packs an event. Each value is cut to its field, so no value can spill into another field
    (channel 16 becomes 0, as the channel is kept modulo 16). */
constexpr StateEvent pack (juce::uint64 type, int channel, int data1, int data2) noexcept
{
    return ((type & typeMask) << typeShift)
         | (((juce::uint64) (unsigned int) channel & channelMask) << channelShift)
         | (((juce::uint64) (unsigned int) data1 & data1Mask) << data1Shift)
         | ((juce::uint64) (unsigned int) data2 & data2FieldMask);
}

constexpr juce::uint64 typeOf (StateEvent event) noexcept { return event >> typeShift; }
constexpr int channelFieldOf (StateEvent event) noexcept { return (int) ((event >> channelShift) & channelMask); }
constexpr int data1Of (StateEvent event) noexcept { return (int) ((event >> data1Shift) & data1Mask); }
constexpr int data2Of (StateEvent event) noexcept { return (int) (event & data2ReadMask); }
} // namespace stateEvent

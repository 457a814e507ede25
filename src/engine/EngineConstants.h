#pragma once

#include "MidiLinkConstants.h"
#include "model/ModelConstants.h"

#include <juce_core/juce_core.h>

// Constants of the plug-in engine shared across its files.
namespace kervex
{
/** The processor's own name, the same in both builds. */
inline constexpr const char* processorName = "Virar OZI";

namespace host
{
    /** The host parameters: 800 layer parameters, program, 128 controllers, 128 poly pressures,
        pitch bend and channel pressure. */
    inline constexpr int numParameters = 1059;
    /** Controller 7 (volume) starts at this host value. */
    inline constexpr int startVolume = 100;

    /** Bytes reserved for one block's clock messages, so ordinary blocks never allocate. */
    inline constexpr int clockBufferBytes = 2048;

    /** The bytes of MIDI a host's buffer is sure to hold without growing: JUCE's VST3 wrapper
        reserves this much before every block. The notes merged into one block on an audio thread
        stay within it. */
    inline constexpr int hostMidiBufferBytes = 2048;

    /** The host's programs are the preset slots. */
    inline constexpr int numPrograms = 128;
} // namespace host

namespace chunk
{
    /** The processor state: header, then the 128 preset slots (and the edit trailer below). */
    inline constexpr const char* bankMarker = "Tetra4PluginBank";
    inline constexpr int bankMarkerLength = 16;
    /** The current-program state: header, then one preset slot. */
    inline constexpr const char* slotMarker = "Tetra4PluginSettings";
    inline constexpr int slotMarkerLength = 20;
    /** Written after either marker; never compared when reading. */
    inline constexpr const char* version = "Version100";
    inline constexpr int versionLength = 10;
    inline constexpr int bankHeaderSize = bankMarkerLength + versionLength;   // 26
    inline constexpr int slotHeaderSize = slotMarkerLength + versionLength;   // 30
    /** The bank as a preset bank file holds it: header and the 128 slots. */
    inline constexpr int bankSize = bankHeaderSize + model::presetSlotsBytes;   // 128,026

    /** The processor state goes on after the bank with a trailer of its own, so that a host's saved
        project reopens with the sound being edited: the marker, the version and the current preset
        slot (each 32 bits, little-endian), then the edit buffer's first 1000 bytes. Version 3 goes
        on with where the edit buffer came from, each number 32 bits, little-endian: the mode (48
        program, 49 combo), multi mode (0 or 1), the current combo, then the bank of layers 0 to 3
        and their program numbers; then the values of host parameters 800 to 1058 (the program,
        the controllers, the pressures and pitch bend: the live controls, which are no part of the
        sound and are never sent on a restore), each 32 bits, little-endian. Version 1 (without
        what follows the edit buffer) still loads, leaving those as they are; version 2 is not used
        (a trailer that carries it is not read). A state without a trailer, or with one of another
        version or size, restores the bank alone. */
    inline constexpr const char* editTrailerMarker = "Tetra4PluginEditBuffer";
    inline constexpr int editTrailerMarkerLength = 22;
    inline constexpr juce::uint32 editTrailerVersion = 3;
    inline constexpr juce::uint32 editTrailerVersionWithoutOrigin = 1;
    inline constexpr int editTrailerVersionOffset = editTrailerMarkerLength;
    inline constexpr int editTrailerSlotOffset = editTrailerVersionOffset + 4;
    inline constexpr int editTrailerEditBufferOffset = editTrailerSlotOffset + 4;
    inline constexpr int editTrailerSizeWithoutOrigin = editTrailerEditBufferOffset + model::presetSlotSize;   // 1030
    inline constexpr int editTrailerOriginOffset = editTrailerSizeWithoutOrigin;
    /** Mode, multi mode, combo, four banks, four programs. */
    inline constexpr int editTrailerOriginNumbers = 3 + 2 * 4;
    inline constexpr int editTrailerHostValuesOffset = editTrailerOriginOffset + 4 * editTrailerOriginNumbers;
    inline constexpr int editTrailerHostValues = host::numParameters - link::hostProgramIndex;                 // 259
    inline constexpr int editTrailerSize = editTrailerHostValuesOffset + 4 * editTrailerHostValues;            // 2110
} // namespace chunk

namespace editor
{
    inline constexpr int wideWidth = 1148;
    inline constexpr int wideHeight = 702;
    inline constexpr int narrowWidth = 975;
    inline constexpr int narrowHeight = 596;
    /** The range the resize corner allows. */
    inline constexpr int minimumWidth = 452;
    inline constexpr int maximumWidth = 1377;
    inline constexpr int minimumHeight = 150;
    inline constexpr int maximumHeight = 1017;
    inline constexpr int resizeCornerSize = 16;
    inline constexpr int tooltipDelayMs = 700;
    inline constexpr juce::uint32 background = 0xff2e3335;
} // namespace editor
} // namespace kervex

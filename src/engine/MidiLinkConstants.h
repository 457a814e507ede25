#pragma once

#include <juce_core/juce_core.h>

// Constants of the MIDI link: its files, the port file's form, the event queue and the start
// values of the link's state, kept in one place.
namespace kervex::link
{
// Files: all live in one folder under the user's application-data folder, shared by both builds.
inline constexpr const char* settingsFolderName = "Tralvendir";
inline constexpr const char* settingsFileName = "T4_plugsts.dat";
inline constexpr const char* portFileName = "t4plports.dat";
inline constexpr const char* tetraDataFileName = "data.tt4";
inline constexpr int fileWriteBufferSize = 8192;

// Port file: three names, each followed by its marker byte; no header, no terminator.
inline constexpr int numPortNames = 3;
inline constexpr juce::uint8 portNameMarkers[numPortNames] = { 0x0F, 0x10, 0x11 };
inline constexpr const char* noPortName = "NONE";
/** A port file of this many bytes or fewer is rewritten from the names in memory. */
inline constexpr int unusablePortFileSize = 2;
/** A saved port name shorter than this is never looked for among the devices. */
inline constexpr int shortestSoughtPortName = 3;

// Raw sends leave at once: a buffer whose events sit at position 0, stamped with the millisecond
// counter, at this many samples per second.
inline constexpr double immediateSamplesPerSecond = 1000.0;

/** Events the queue keeps while no window takes them; when full the oldest is dropped. The largest
    burst the link posts at once (a whole combo's parameters, a host block of automation, a bank
    transfer) stays below 2,000 events, and a window takes the queue many times a second. */
inline constexpr int stateEventQueueCapacity = 16384;

// Layers and voices, and the host indices of their parameters.
inline constexpr int numLayers = 4;
/** Host indices 0 to 799: the four blocks of layer parameters whose gestures incoming NRPN opens. */
inline constexpr int numLayerHostParameters = 800;

// The link's banks.
inline constexpr const char* programBankNames[] = { "Program Bank A", "Program Bank B", "Program Bank C", "Program Bank D" };
inline constexpr const char* comboBankName = "Combo Bank";

// Start values of the link's state.
inline constexpr double defaultSampleRate = 44100.0;
inline constexpr int defaultKeyboardOctave = 2;
inline constexpr int defaultKeyboardVelocity = 100;
inline constexpr int lowestChannel = 1;
inline constexpr int highestChannel = 16;
} // namespace kervex::link

/** The Tetra's mode; the same numbers are the title-bar button ids and the SysEx mode commands. */
enum TetraMode : int
{
    tetraProgramMode = 48,
    tetraComboMode = 49
};

#pragma once

#include "model/ModelConstants.h"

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
/** The hidden folder in the settings folder that holds the lock files between processes. */
inline constexpr const char* lockFolderName = ".locks";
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

/** Bytes of MIDI that may wait between a sender and the output port: about 80 seconds of the
    wire's 3,125 bytes a second, so a full queue means the output port has stopped taking MIDI. */
inline constexpr int sendQueueBytes = 256 * 1024;
/** Bytes of one cache line. Words one thread writes often and words another thread reads often go
    on lines of their own: a shared line moves between the cores at every write. */
inline constexpr int cacheLineBytes = 64;

/** The sender thread hands what the audio thread queued to the port at least this often while
    MIDI flows, and sleeps until woken after `senderIdleRounds` rounds without any. */
inline constexpr int senderPollMs = 1;
inline constexpr int senderIdleRounds = 200;

/** Events the queue keeps while no window takes them; when full the oldest is dropped. The largest
    burst the link posts at once (a whole combo's parameters, a host block of automation, a bank
    transfer) stays below 2,000 events, and a window takes the queue many times a second. */
inline constexpr int stateEventQueueCapacity = 16384;

/** Events the audio thread can post while the queue's lock is held elsewhere: more than one
    block's worth (a whole block of automation and a full block of notes). */
inline constexpr int audioEventRingCapacity = 4096;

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

/** The channel a note, controller or pitch-bend sender uses: 0 counts as 1; -1 when it lies
    outside 0 to 16. */
inline constexpr int senderChannel (int channel) noexcept
{
    if (channel < 0 || channel > highestChannel)
        return -1;

    return channel < lowestChannel ? lowestChannel : channel;
}

// Channel message kinds: the high nibble of the status byte; the low nibble is the channel less 1.
inline constexpr int noteOffStatus = 0x80;
inline constexpr int noteOnStatus = 0x90;
inline constexpr int polyPressureStatus = 0xA0;
inline constexpr int controllerStatus = 0xB0;
inline constexpr int programChangeStatus = 0xC0;
inline constexpr int channelPressureStatus = 0xD0;
inline constexpr int pitchBendStatus = 0xE0;
inline constexpr int systemStatus = 0xF0;
inline constexpr int channelNibbleMask = 0x0F;
inline constexpr int dataByteMask = 0x7F;
inline constexpr int highestNote = 127;
inline constexpr int highestVelocity = 127;

// Controllers of the NRPN protocol and the others the link treats on their own.
inline constexpr int bankSelectMsbController = 0;
inline constexpr int modWheelController = 1;
inline constexpr int dataEntryMsbController = 6;
inline constexpr int bankSelectController = 32;
inline constexpr int dataEntryLsbController = 38;
inline constexpr int nrpnLsbController = 98;
inline constexpr int nrpnMsbController = 99;
/** An NRPN value or number travels as two seven-bit halves. */
inline constexpr int nrpnHalfRange = 128;

// Global NRPN: the number's high half is always 3, so numbers 384 to 511 arrive as themselves.
inline constexpr int globalNrpnNumberMsb = 3;
/** Multi mode on (1) or off (0). */
inline constexpr int multiModeGlobalNrpn = 407;
/** The window's mode announcement: 2 when the window opens, 1 combo mode, 0 program mode. The
    Tetra's own copy of it that comes back is ignored. */
inline constexpr int modeGlobalNrpn = 413;
inline constexpr int editorModeGlobalValue = 2;

// Host indices beyond the layer parameters, and the scales their values are divided by.
inline constexpr int hostProgramIndex = 800;
inline constexpr int hostFirstControllerIndex = 801;
inline constexpr int hostBankIndex = hostFirstControllerIndex + bankSelectController;   // 833
inline constexpr int hostModWheelIndex = hostFirstControllerIndex + modWheelController;   // 802
inline constexpr int volumeController = 7;
inline constexpr int hostVolumeIndex = hostFirstControllerIndex + volumeController;       // 808
inline constexpr int hostFirstPolyPressureIndex = 929;
inline constexpr int hostPitchBendIndex = 1057;
inline constexpr int hostChannelPressureIndex = 1058;
inline constexpr float controllerScale = 127.0f;
/** The pitch bend scale is 16363, so the Tetra's full bend (16383) lies a little above 1 and is
    posted as 1. */
inline constexpr float pitchBendScale = 16363.0f;
inline constexpr float bankScaleProgramMode = 3.0f;
inline constexpr float bankScaleComboMode = 1.0f;

// A whole layer sent to the Tetra: record positions 0 to this one travel as host values (the
// sequencer steps too); 102 to 116 are not sent; 118 and 119 only for layer 0 in program mode.
inline constexpr int lastLayerValueParameter = 101;
inline constexpr int firstProgramOnlyParameter = 118;
inline constexpr int lastProgramOnlyParameter = 119;

/** Gestures that incoming NRPN changes open end this long after the last change. */
inline constexpr int gestureEndDelayMs = 1000;

/** Notes from the input port that waited longer than this for the audio callback are dropped. */
inline constexpr int thruQueueMaxAgeMs = 500;
/** The most notes that wait for the audio callback: more than the wire brings within the age limit
    (3,125 bytes a second, two bytes a note with running status, 781 notes in 500 ms). A note that
    finds the queue full first drops the older half, so a faster stream costs no more per note. */
inline constexpr int thruQueueCapacity = 1024;

// MIDI clock derived from the host's transport.
inline constexpr int clocksPerQuarterNote = 24;
inline constexpr int sixteenthsPerQuarterNote = 4;
/** Song Position Pointer counts sixteenths in two seven-bit bytes. */
inline constexpr int highestSongPosition = 16383;
/** A block start further than this much song time from where the last block ended is a jump. */
inline constexpr double clockJumpToleranceSeconds = 0.001;
/** Where the clock stands before its first block: far from any position a host reports, so the
    first block counts as a jump. */
inline constexpr double clockStartPosition = -999.0;
/** Sample counts the clock works with stay within the range a double holds exactly. */
inline constexpr double largestClockSampleCount = 9007199254740992.0;   // 2^53

/** The longest message the Tetra sends (a combo dump); SysEx assembled from the input never grows
    past it. */
inline constexpr int largestTetraMessage = kervex::model::comboDumpSize;

// SysEx from the Tetra besides the dumps of the sound model.
inline constexpr juce::uint8 globalParametersDumpCommand = 0x0F;
inline constexpr juce::uint8 programModeMessage = 0x30;
inline constexpr juce::uint8 comboModeMessage = 0x31;
/** F0 01 26, the command byte and F7: the shortest Tetra message. */
inline constexpr int shortestTetraMessage = kervex::model::dsiHeaderBytes + 1;
/** A global parameter travels as two bytes, its low nibble first. */
inline constexpr int nibbleBits = 4;
inline constexpr int nibbleMask = 0x0F;

// Bank transfers (`MidiCntrState::BankTransfer::kind`).
inline constexpr int transferOneProgramBank = 0;
inline constexpr int transferAllProgramBanks = 7;
inline constexpr int transferComboBank = 10;
inline constexpr int transmitOneProgramBank = 100;
inline constexpr int transmitAllProgramBanks = 107;
inline constexpr int transmitComboBank = 109;
inline constexpr int noTransfer = -1;
/** MIDI carries 3125 bytes a second (31,250 baud, ten bits a byte). */
inline constexpr double wireMsPerByte = 0.32;
/** What a transmission waits after a dump's wire time before the next: the Tetra stores the
    dump it took in that time. */
inline constexpr int transmitStoreMarginMs = 20;
inline constexpr int lastSlot = kervex::model::slotsPerBank - 1;
inline constexpr int lastProgramBank = kervex::model::numProgramBanks - 1;
} // namespace kervex::link

/** The Tetra's mode; the same numbers are the title-bar button ids and the SysEx mode commands. */
enum TetraMode : int
{
    tetraProgramMode = 48,
    tetraComboMode = 49
};

/** The requests `MidiCntrState::sendCommand` sends: F0 01 26, the code as command byte, its
    arguments, F7. The multi-mode switch is a global NRPN instead. */
enum SysExCommand : int
{
    requestProgramDump = 5,           ///< bank, program
    requestProgramEditBuffer = 6,
    requestGlobalParameters = 14,
    requestComboDump = 33,            ///< combo
    switchToProgramMode = 48,
    switchToComboMode = 49,
    requestComboEditBuffer = 56,
    sendMultiModeSwitch = 100         ///< global NRPN 407: 1 in multi mode, else 0
};

#pragma once

#include <cstddef>

// Sizes, offsets, dump forms and marker texts of the Tetra sound model, kept in one place.
namespace kervex::model
{
// Parameter tables: record positions and NRPN numbers.
inline constexpr int numParameters = 200;
inline constexpr int numNrpnNumbers = 256;
/** Positions 0 to this-1 carry an NRPN number of their own; from here on a position is its number. */
inline constexpr int numReorderedPositions = 117;

// Layered parameter numbers: a position plus the offset of its layer (program) or voice (combo).
inline constexpr int layerBOffset = 200;
inline constexpr int layerBParameters = 184;
inline constexpr int voiceOffsets[4] = { 512, 768, 1024, 1280 };
/** The fourth voice block holds one number fewer than the others: 1280 to 1534. */
inline constexpr int lastVoice4Number = 1534;

// Sequencer: four tracks of sixteen steps; step s of track t is record position 120 + 16 t + s.
inline constexpr int firstSequencerStepPosition = 120;
inline constexpr int sequencerTracks = 4;
inline constexpr int sequencerStepsPerTrack = 16;
/** Step values 0 to 125 are notes or modulation values; these two are the step's own states. The
    Tetra has an off step on track 1 only, so tracks 2 to 4 end at the reset step. */
inline constexpr int sequencerResetStep = 126;
inline constexpr int sequencerOffStep = 127;

constexpr int sequencerStepPosition (int track, int step) noexcept
{
    return firstSequencerStepPosition + sequencerStepsPerTrack * track + step;
}

// Record layout.
inline constexpr int programRecordSize = 400;
inline constexpr int programDataBytes = 384;           // the bytes that travel in a program dump
inline constexpr int comboRecordSize = 1024;
inline constexpr int voiceBlockSize = 256;
inline constexpr int voicesPerCombo = 4;
inline constexpr int layerBlockSize = 200;             // one layer or voice in LayerBlocks
inline constexpr int layerBlockCount = 4;
inline constexpr int layerBlocksSize = layerBlockSize * layerBlockCount;     // 800
inline constexpr int presetSlotSize = 1000;            // LayerBlocks followed by 200 zero bytes
inline constexpr int nameOffset = 184;
inline constexpr int nameLength = 16;
inline constexpr int categoryOffset = 117;
inline constexpr int tempoOffset = 101;
/** The sequencer's program parameters other than the steps: tempo to the last destination. */
inline constexpr int firstSequencerParameter = tempoOffset;
inline constexpr int lastSequencerParameter = 116;
inline constexpr int defaultTempo = 30;
inline constexpr int numCategories = 26;
inline constexpr const char* defaultProgramName = "----------";
inline constexpr const char* defaultComboName = "Untitled ";

// Name characters: codes a name byte may be written with; anything else is written as a space.
inline constexpr int firstNameCode = 20;
inline constexpr int lastNameCode = 159;
inline constexpr int nameFillCode = 32;

// DSI packed form: seven data bytes travel as a bit byte and seven 7-bit bytes.
inline constexpr int packGroupDataBytes = 7;
inline constexpr int packedProgramBytes = 439;         // 384 data bytes
inline constexpr int packedComboBytes = 1171;          // 1024 data bytes
inline constexpr int packedShortRecordBytes = 293;     // 256 data bytes
inline constexpr int shortRecordSize = 256;

constexpr int packedSize (int dataBytes) noexcept
{
    return dataBytes + (dataBytes + packGroupDataBytes - 1) / packGroupDataBytes;
}

// Dump forms: sizes, headers and the offset of the packed bytes inside each.
inline constexpr unsigned char sysexStart = 0xF0;
inline constexpr unsigned char sysexEnd = 0xF7;
inline constexpr unsigned char dsiManufacturer = 0x01;
inline constexpr unsigned char tetraDevice = 0x26;
inline constexpr unsigned char programDumpCommand = 0x02;
inline constexpr unsigned char programEditBufferDumpCommand = 0x03;
inline constexpr unsigned char comboDumpCommand = 0x22;
inline constexpr unsigned char comboEditBufferDumpCommand = 0x37;
inline constexpr int dsiHeaderBytes = 4;               // F0 01 26 command

inline constexpr int programDumpSize = 446;            // header, bank, program, packed, F7
inline constexpr int programDumpDataOffset = 6;
inline constexpr int programEditBufferDumpSize = 444;  // header, packed, F7
inline constexpr int programEditBufferDumpDataOffset = 4;
inline constexpr int comboEditBufferDumpSize = 1176;   // header, packed, F7
inline constexpr int comboEditBufferDumpDataOffset = 4;
inline constexpr int comboDumpSize = 1177;             // header, number, packed, F7
inline constexpr int comboDumpDataOffset = 5;
inline constexpr int comboSixByteHeaderDumpSize = 1178;
inline constexpr int comboSixByteHeaderDumpDataOffset = 6;

// Banks.
inline constexpr int slotsPerBank = 128;
inline constexpr int numProgramBanks = 4;
inline constexpr int programBankBytes = programRecordSize * slotsPerBank;     // 51,200
inline constexpr int comboBankBytes = comboRecordSize * slotsPerBank;         // 131,072
inline constexpr int presetSlotsBytes = presetSlotSize * slotsPerBank;       // 128,000

// Program bank files: a sequence of program dumps; a full file may carry a little trailing data.
inline constexpr int fullProgramBankFileSize = programDumpSize * slotsPerBank;                  // 57,088
inline constexpr int fullProgramBankFileMaxSize = fullProgramBankFileSize + programDumpSize - 1; // 57,533

// Tetra Data layout: the factory image and the user file share it.
inline constexpr int tetraDataSize = 336019;
inline constexpr unsigned char factoryDataFirstByte = 0x00;
inline constexpr unsigned char userDataFirstByte = '*';
inline constexpr const char* tetraDataOpenMarker = "Tetra  Data >";    // follows the first byte
inline constexpr const char* tetraDataCloseMarker = "< Tetra  Data";
inline constexpr int tetraDataMarkerLength = 13;
inline constexpr const char* programBankOpenMarkers[numProgramBanks] = { "T4 PrgBnk 0>", "T4 PrgBnk 1>", "T4 PrgBnk 2>", "T4 PrgBnk 3>" };
inline constexpr const char* programBankCloseMarkers[numProgramBanks] = { "<T4 PrgBnk 0", "<T4 PrgBnk 1", "<T4 PrgBnk 2", "<T4 PrgBnk 3" };
inline constexpr const char* comboBankOpenMarker = "T4 CmbBnk 0>";
inline constexpr const char* comboBankCloseMarker = "<T4 CmbBnk 0";
inline constexpr int bankMarkerLength = 12;
inline constexpr int firstProgramBankOffset = 1 + tetraDataMarkerLength + bankMarkerLength;       // 26
inline constexpr int programBankStride = programBankBytes + 2 * bankMarkerLength;                  // 51,224
/** Each bank is enclosed by its markers, so the next opening marker ends one stride after a bank's start. */
inline constexpr int comboBankOffset = firstProgramBankOffset + numProgramBanks * programBankStride;    // 204,922

constexpr int programBankOffset (int bank) noexcept { return firstProgramBankOffset + bank * programBankStride; }

/** A user Tetra Data file of this many bytes or fewer is not used; the factory data is loaded instead. */
inline constexpr int tetraDataMinimumUsableSize = 1000;

static_assert (packedSize (programDataBytes) == packedProgramBytes);
static_assert (packedSize (comboRecordSize) == packedComboBytes);
static_assert (packedSize (shortRecordSize) == packedShortRecordBytes);
static_assert (programDumpDataOffset + packedProgramBytes + 1 == programDumpSize);
static_assert (programEditBufferDumpDataOffset + packedProgramBytes + 1 == programEditBufferDumpSize);
static_assert (comboDumpDataOffset + packedComboBytes + 1 == comboDumpSize);
static_assert (comboEditBufferDumpDataOffset + packedComboBytes + 1 == comboEditBufferDumpSize);
static_assert (comboSixByteHeaderDumpDataOffset + packedComboBytes + 1 == comboSixByteHeaderDumpSize);
static_assert (sequencerStepPosition (sequencerTracks, 0) == nameOffset);   // the steps end where the name begins
static_assert (comboBankOffset == 204922);
static_assert (comboBankOffset + comboBankBytes + bankMarkerLength + tetraDataMarkerLength == tetraDataSize);
} // namespace kervex::model

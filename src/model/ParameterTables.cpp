/*
 * Holds the 200-row parameter table of record positions and builds the lookup arrays of
 * ParameterTables from it: the NRPN number of each position, the position of each NRPN number, the
 * largest value and the display kind. Both conversions between layered parameter numbers and NRPN
 * numbers go through one rule, mapLayeredNumber. It splits a number into a block base and an
 * offset, looks the offset up in the chosen array and adds the base back. The builders must run
 * before any lookup, because an empty array maps every offset to its block base. shared() builds
 * one set once and from then on only reads it.
 */
#include "model/ParameterTables.h"

using namespace kervex::model;

namespace
{
// Long name, NRPN number, largest value and display kind of each record position. Kinds 0 and 567
// show the plain number.
constexpr ParameterRow parameterRows[numParameters] = {
    { "OSC1 FREQ", 0, 120, 777 }, // 0
    { "OSC1 Fine Tune", 1, 100, 888 }, // 1
    { "OSC1 Shape", 2, 103, 2 }, // 2
    { "OSC1 Glide", 3, 127, 222 }, // 3
    { "OSC1 Kbd On/Off", 4, 1, 333 }, // 4
    { "Sub OSC 1", 114, 127, 222 }, // 5
    { "OSC2 FREQ", 5, 120, 777 }, // 6
    { "OSC2 Fine Tune", 6, 100, 888 }, // 7
    { "OSC2 Shape", 7, 103, 2 }, // 8
    { "OSC2 Glide", 8, 127, 222 }, // 9
    { "OSC2 Kbd On/Off", 9, 1, 333 }, // 10
    { "Sub OSC 2", 115, 127, 222 }, // 11
    { "Sync Osc 2->1", 10, 1, 333 }, // 12
    { "Glide Mode", 11, 3, 11 }, // 13
    { "OSC Slop", 12, 5, 222 }, // 14
    { "P-Bend Range", 93, 12, 93 }, // 15
    { "OSC 1->2 Mix", 13, 127, 222 }, // 16
    { "Noise Level", 14, 127, 222 }, // 17
    { "Feedback Volume", 116, 127, 222 }, // 18
    { "Feedback Gain", 110, 127, 222 }, // 19
    { "Filter Frequency", 15, 164, 222 }, // 20
    { "Resonance", 16, 127, 222 }, // 21
    { "Filter Kbd Amount", 17, 127, 222 }, // 22
    { "Filter Audio Mod", 18, 127, 222 }, // 23
    { "Filter Poles", 19, 1, 333 }, // 24
    { "Filter Env Amount", 20, 254, 555 }, // 25
    { "Filter Vel Amount", 21, 127, 222 }, // 26
    { "Filter Env Delay", 22, 127, 222 }, // 27
    { "Filter Env Attack", 23, 127, 222 }, // 28
    { "Filter Env Decay", 24, 127, 222 }, // 29
    { "Filter Env Sustain", 25, 127, 222 }, // 30
    { "Filter Env Release", 26, 127, 222 }, // 31
    { "VCA Level", 27, 127, 222 }, // 32
    { "VCA Env Amount", 30, 127, 222 }, // 33
    { "VCA Vel Amount", 31, 127, 222 }, // 34
    { "VCA Env Delay", 32, 127, 222 }, // 35
    { "VCA Env Attack", 33, 127, 222 }, // 36
    { "VCA Env Decay", 34, 127, 222 }, // 37
    { "VCA Env Sustain", 35, 127, 222 }, // 38
    { "VCA Env Release", 36, 127, 222 }, // 39
    { "Pan Spread", 28, 127, 222 }, // 40
    { "Program Volume", 29, 127, 222 }, // 41
    { "LFO 1 Freq", 37, 166, 37 }, // 42
    { "LFO 1 Shape", 38, 4, 38 }, // 43
    { "LFO 1 Amount", 39, 127, 222 }, // 44
    { "LFO 1 Mod  Destin", 40, 47, 40 }, // 45
    { "LFO 1 Key Sync", 41, 1, 333 }, // 46
    { "LFO 2 Freq", 42, 166, 37 }, // 47
    { "LFO 2 Shape", 43, 4, 38 }, // 48
    { "LFO 2 Amount", 44, 127, 222 }, // 49
    { "LFO 2 Mod  Destin", 45, 47, 40 }, // 50
    { "LFO 2 Key Sync", 46, 1, 333 }, // 51
    { "LFO 3 Freq", 47, 166, 37 }, // 52
    { "LFO 3 Shape", 48, 4, 38 }, // 53
    { "LFO 3 Amount", 49, 127, 222 }, // 54
    { "LFO 3 Mod  Destin", 50, 47, 40 }, // 55
    { "LFO 3 Key Sync", 51, 1, 333 }, // 56
    { "LFO 4 Freq", 52, 166, 37 }, // 57
    { "LFO 4 Shape", 53, 4, 38 }, // 58
    { "LFO 4 Amount", 54, 127, 222 }, // 59
    { "LFO 4 Mod  Destin", 55, 47, 40 }, // 60
    { "LFO 4 Key Sync", 56, 1, 333 }, // 61
    { "Env 3 Mod Destin", 57, 47, 40 }, // 62
    { "Env 3 Amount", 58, 254, 555 }, // 63
    { "Env 3 Vel Amount", 59, 127, 222 }, // 64
    { "Env 3 Delay", 60, 127, 222 }, // 65
    { "Env 3 Attack", 61, 127, 222 }, // 66
    { "Env 3 Decay", 62, 127, 222 }, // 67
    { "Env 3 Sustain", 63, 127, 222 }, // 68
    { "Env 3 Release", 64, 127, 222 }, // 69
    { "Repeat Mode", 98, 1, 333 }, // 70
    { "Mod 1 Source", 65, 22, 65 }, // 71
    { "Mod 1 Amount", 66, 254, 555 }, // 72
    { "Mod 1 Destination", 67, 47, 40 }, // 73
    { "Mod 2 Source", 68, 22, 65 }, // 74
    { "Mod 2 Amount", 69, 254, 555 }, // 75
    { "Mod 2 Destination", 70, 47, 40 }, // 76
    { "Mod 3 Source", 71, 22, 65 }, // 77
    { "Mod 3 Amount", 72, 254, 555 }, // 78
    { "Mod 3 Destination", 73, 47, 40 }, // 79
    { "Mod 4 Source", 74, 22, 65 }, // 80
    { "Mod 4 Amount", 75, 254, 555 }, // 81
    { "Mod 4 Destination", 76, 47, 40 }, // 82
    { "Mod Wheel Amt", 81, 254, 555 }, // 83
    { "Mod Wheel  Dest", 82, 47, 40 }, // 84
    { "Pressure Amount", 83, 254, 555 }, // 85
    { "Pressure  Dest", 84, 47, 40 }, // 86
    { "Breath Amount", 85, 254, 555 }, // 87
    { "Breath  Destin", 86, 47, 40 }, // 88
    { "Velocity Amount", 87, 254, 555 }, // 89
    { "Velocity Dest", 88, 47, 40 }, // 90
    { "Foot Cntr Amount", 89, 254, 555 }, // 91
    { "Foot Cntr Dest", 90, 47, 40 }, // 92
    { "Unison Mode", 95, 4, 95 }, // 93
    { "Unison Assign", 96, 5, 96 }, // 94
    { "Unison On/Off", 99, 1, 333 }, // 95
    { "PushIt Sw Note", 111, 127, 111 }, // 96
    { "PushIt Sw Velocity", 112, 127, 222 }, // 97
    { "PushIt Sw Mode", 113, 1, 113 }, // 98
    { "Key Mode", 118, 120, 777 }, // 99
    { "KeyMode Mode", 119, 2, 119 }, // 100
    { "BPM Tempo", 91, 250, 444 }, // 101
    { "Clock Divide", 92, 12, 92 }, // 102
    { "Arp Mode", 97, 14, 97 }, // 103
    { "Arp On/Off", 100, 1, 333 }, // 104
    { "Sequencer Trigger", 94, 5, 94 }, // 105
    { "Sequencer On/Off", 101, 1, 333 }, // 106
    { "Sequence 1 Dest", 77, 47, 40 }, // 107
    { "Sequence 2 Dest", 78, 48, 40108 }, // 108
    { "Sequence 3 Dest", 79, 47, 40 }, // 109
    { "Sequence 4 Dest", 80, 48, 40110 }, // 110
    { "  Reserved", 105, 200, 105 }, // 111
    { "  Reserved", 106, 200, 105 }, // 112
    { "  Reserved", 107, 200, 105 }, // 113
    { "  Reserved", 108, 200, 105 }, // 114
    { "  Reserved", 102, 1, 333 }, // 115
    { "  Reserved", 103, 1, 333 }, // 116
    { "  Reserved", 117, 127, 0 }, // 117
    { "  Reserved", 118, 127, 0 }, // 118
    { "  Reserved", 119, 127, 0 }, // 119
    { "Seq 1 Step 1", 120, 127, 567 }, // 120
    { "Seq 1 Step 2", 121, 127, 567 }, // 121
    { "Seq 1 Step 3", 122, 127, 567 }, // 122
    { "Seq 1 Step 4", 123, 127, 567 }, // 123
    { "Seq 1 Step 5", 124, 127, 567 }, // 124
    { "Seq 1 Step 6", 125, 127, 567 }, // 125
    { "Seq 1 Step 7", 126, 127, 567 }, // 126
    { "Seq 1 Step 8", 127, 127, 567 }, // 127
    { "Seq 1 Step 9", 128, 127, 567 }, // 128
    { "Seq 1 Step 10", 129, 127, 567 }, // 129
    { "Seq 1 Step 11", 130, 127, 567 }, // 130
    { "Seq 1 Step 12", 131, 127, 567 }, // 131
    { "Seq 1 Step 13", 132, 127, 567 }, // 132
    { "Seq 1 Step 14", 133, 127, 567 }, // 133
    { "Seq 1 Step 15", 134, 127, 567 }, // 134
    { "Seq 1 Step 16", 135, 127, 567 }, // 135
    { "Seq 2 Step 1", 136, 126, 567 }, // 136
    { "Seq 2 Step 2", 137, 126, 567 }, // 137
    { "Seq 2 Step 3", 138, 126, 567 }, // 138
    { "Seq 2 Step 4", 139, 126, 567 }, // 139
    { "Seq 2 Step 5", 140, 126, 567 }, // 140
    { "Seq 2 Step 6", 141, 126, 567 }, // 141
    { "Seq 2 Step 7", 142, 126, 567 }, // 142
    { "Seq 2 Step 8", 143, 126, 567 }, // 143
    { "Seq 2 Step 9", 144, 126, 567 }, // 144
    { "Seq 2 Step 10", 145, 126, 567 }, // 145
    { "Seq 2 Step 11", 146, 126, 567 }, // 146
    { "Seq 2 Step 12", 147, 126, 567 }, // 147
    { "Seq 2 Step 13", 148, 126, 567 }, // 148
    { "Seq 2 Step 14", 149, 126, 567 }, // 149
    { "Seq 2 Step 15", 150, 126, 567 }, // 150
    { "Seq 2 Step 16", 151, 126, 567 }, // 151
    { "Seq 3 Step 1", 152, 126, 567 }, // 152
    { "Seq 3 Step 2", 153, 126, 567 }, // 153
    { "Seq 3 Step 3", 154, 126, 567 }, // 154
    { "Seq 3 Step 4", 155, 126, 567 }, // 155
    { "Seq 3 Step 5", 156, 126, 567 }, // 156
    { "Seq 3 Step 6", 157, 126, 567 }, // 157
    { "Seq 3 Step 7", 158, 126, 567 }, // 158
    { "Seq 3 Step 8", 159, 126, 567 }, // 159
    { "Seq 3 Step 9", 160, 126, 567 }, // 160
    { "Seq 3 Step 10", 161, 126, 567 }, // 161
    { "Seq 3 Step 11", 162, 126, 567 }, // 162
    { "Seq 3 Step 12", 163, 126, 567 }, // 163
    { "Seq 3 Step 13", 164, 126, 567 }, // 164
    { "Seq 3 Step 14", 165, 126, 567 }, // 165
    { "Seq 3 Step 15", 166, 126, 567 }, // 166
    { "Seq 3 Step 16", 167, 126, 567 }, // 167
    { "Seq 4 Step 1", 168, 126, 567 }, // 168
    { "Seq 4 Step 2", 169, 126, 567 }, // 169
    { "Seq 4 Step 3", 170, 126, 567 }, // 170
    { "Seq 4 Step 4", 171, 126, 567 }, // 171
    { "Seq 4 Step 5", 172, 126, 567 }, // 172
    { "Seq 4 Step 6", 173, 126, 567 }, // 173
    { "Seq 4 Step 7", 174, 126, 567 }, // 174
    { "Seq 4 Step 8", 175, 126, 567 }, // 175
    { "Seq 4 Step 9", 176, 126, 567 }, // 176
    { "Seq 4 Step 10", 177, 126, 567 }, // 177
    { "Seq 4 Step 11", 178, 126, 567 }, // 178
    { "Seq 4 Step 12", 179, 126, 567 }, // 179
    { "Seq 4 Step 13", 180, 126, 567 }, // 180
    { "Seq 4 Step 14", 181, 126, 567 }, // 181
    { "Seq 4 Step 15", 182, 126, 567 }, // 182
    { "Seq 4 Step 16", 183, 126, 567 }, // 183
    { "Name Character 1", 184, 127, 0 }, // 184
    { "Name Character 2", 185, 127, 0 }, // 185
    { "Name Character 3", 186, 127, 0 }, // 186
    { "Name Character 4", 187, 127, 0 }, // 187
    { "Name Character 5", 188, 127, 0 }, // 188
    { "Name Character 6", 189, 127, 0 }, // 189
    { "Name Character 7", 190, 127, 0 }, // 190
    { "Name Character 8", 191, 127, 0 }, // 191
    { "Name Character 9", 192, 127, 0 }, // 192
    { "Name Character 10", 193, 127, 0 }, // 193
    { "Name Character 11", 194, 127, 0 }, // 194
    { "Name Character 12", 195, 127, 0 }, // 195
    { "Name Character 13", 196, 127, 0 }, // 196
    { "Name Character 14", 197, 127, 0 }, // 197
    { "Name Character 15", 198, 127, 0 }, // 198
    { "Name Character 16", 199, 127, 0 }, // 199
};

/** The one lookup rule of both mappings: a number below 200 is looked up directly, layer B's numbers
    200 to 383 and the four voice blocks relative to their base. An offset beyond the table gives the
    base alone; numbers outside every block come back unchanged. */
int mapLayeredNumber (const juce::Array<int>& table, int n) noexcept
{
    // An offset at or past the table's size returns the base alone. nrpnOrder has 200 entries, so
    // voice offsets 200 to 255 give the voice base, while nrpnInverse has 256 entries and covers
    // every offset. The offset is never negative here, because each caller below passes a number
    // at or above its base.
    auto lookUp = [&table] (int base, int offset) { return offset < table.size() ? base + table.getUnchecked (offset) : base; };

    // Negative numbers map to 0. Layer A looks its position up with base 0: position 5 gives
    // nrpnOrder[5] = 114, and NRPN 114 gives back nrpnInverse[114] = 5.
    if (n < layerBOffset)
        return n < 0 ? 0 : lookUp (0, n);

    // Layer B covers 200 to 383. Worked both ways: 205 is offset 5 and gives 200 + 114 = 314; NRPN
    // 314 is offset 114 and gives 200 + 5 = 205. Numbers 384 to 511 fail this test and every voice
    // test, so they come back unchanged.
    if (n < layerBOffset + layerBParameters)
        return lookUp (layerBOffset, n - layerBOffset);

    // Clearing the low eight bits finds a 256-wide block: 800 gives base 768, the second voice,
    // with offset 32.
    const int base = n & ~0xff;

    // Only the first three voices use the masked base; their blocks run 512 to 767, 768 to 1023
    // and 1024 to 1279.
    for (int voice = 0; voice < 3; ++voice)
        if (base == voiceOffsets[voice])
            return lookUp (base, n - base);

    // The fourth voice is tested by range because its block stops at 1534. So 1535, although its
    // masked base is 1280, falls through and is returned unchanged, as is every number above it.
    if (n >= voiceOffsets[3] && n <= lastVoice4Number)
        return lookUp (voiceOffsets[3], n - voiceOffsets[3]);

    return n;
}
} // namespace

const ParameterRow* parameterRow (int position) noexcept
{
    // Negative positions and positions at or past 200 return nullptr, so callers must check the
    // pointer.
    return juce::isPositiveAndBelow (position, numParameters) ? &parameterRows[position] : nullptr;
}

void ParameterTables::buildParameterOrderTable()
{
    // nrpnOrder follows the row order, so index p holds the NRPN number of record position p.
    for (const auto& row : parameterRows)
        nrpnOrder.add (row.nrpn);

    // Every NRPN number starts out mapped to itself, so numbers that no reordered position claims,
    // such as 104, 109 and 117, keep that identity.
    for (int n = 0; n < numNrpnNumbers; ++n)
        nrpnInverse.add (n);

    // Only positions below 117 overwrite the slot of their NRPN number; from 117 on, a position
    // equals its NRPN number and the identity entry already holds it. An NRPN number claimed here
    // wins over a later position with the same number: 118 and 119 map to positions 99 and 100,
    // not to 118 and 119.
    for (int position = 0; position < numReorderedPositions; ++position)
        nrpnInverse.set (parameterRows[position].nrpn, position);
}

void ParameterTables::buildParameterPropertyTables()
{
    // Both arrays are filled in row order, so maxValues[p] and displayKinds[p] belong to record
    // position p, the same index as nrpnOrder.
    for (const auto& row : parameterRows)
    {
        maxValues.add (row.maximum);
        displayKinds.add (row.displayKind);
    }
}

int ParameterTables::parameterIndexToNrpn (int layeredNumber) const noexcept
{
    // Both directions share mapLayeredNumber and differ only in the array passed to it.
    return mapLayeredNumber (nrpnOrder, layeredNumber);
}

int ParameterTables::nrpnToParameterIndex (int nrpn) const noexcept
{
    return mapLayeredNumber (nrpnInverse, nrpn);
}

const ParameterTables& ParameterTables::shared()
{
    // A function-local static is initialised once, and C++ makes concurrent first calls wait for
    // that, so every caller gets the same fully built set.
    static const ParameterTables tables = []
    {
        // A fresh object has empty arrays, which the builders require because they only append.
        ParameterTables t;
        t.buildParameterOrderTable();
        t.buildParameterPropertyTables();
        return t;
    }();
    return tables;
}

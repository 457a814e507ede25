/*
 * Checks the parameter tables: the order table that maps each of 200 record positions to an NRPN
 * number, its 256-entry inverse, and the per-position maximum and display-kind columns. Layered
 * numbers repeat the 200 positions in blocks, and each block's offset is kept on both sides: 200
 * for layer B, and 512, 768, 1024 and 1280 for the later blocks. For example, 205 maps to 200 +
 * 114 = 314.
 */
#include "model/ParameterTables.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
ParameterTables builtTables()
{
    ParameterTables t;
    // A default-constructed set is filled only by these two calls; shared() is checked below to
    // come already built.
    t.buildParameterOrderTable();
    t.buildParameterPropertyTables();
    return t;
}
} // namespace

TEST (ParameterTables, BuildsTablesOfTheirFullSize)
{
    const auto t = builtTables();
    EXPECT_EQ (t.nrpnOrder.size(), 200);
    EXPECT_EQ (t.nrpnInverse.size(), 256);
    EXPECT_EQ (t.maxValues.size(), 200);
    EXPECT_EQ (t.displayKinds.size(), 200);
}

TEST (ParameterTables, ReorderedPositionsUseEachNumberBelow120OnceExceptThreeUnused)
{
    const auto t = builtTables();
    std::map<int, int> uses;
    // Positions 0 to 116 are the reordered ones: NRPNs 104, 109 and 117 have no position, and
    // every other number below 120 has exactly one.
    for (int p = 0; p < 117; ++p)
        ++uses[t.nrpnOrder[p]];

    for (int n = 0; n < 120; ++n)
        EXPECT_EQ (uses[n], (n == 104 || n == 109 || n == 117) ? 0 : 1) << "NRPN " << n;

    // From position 117 on, position and NRPN are the same.
    for (int p = 117; p < 200; ++p)
        EXPECT_EQ (t.nrpnOrder[p], p);
}

TEST (ParameterTables, MapsLayeredNumbersToNrpnAndBack)
{
    const auto t = builtTables();
    struct Case { int layered, nrpn; };
    // The offset cancels within a block: 786 is 768 + 18, and position 18 maps to 116, giving 768
    // + 116 = 884.
    for (auto c : { Case { 5, 114 }, Case { 15, 93 }, Case { 0, 0 }, Case { 42, 37 }, Case { 205, 314 },
                    Case { 218, 316 }, Case { 513, 513 }, Case { 786, 884 }, Case { 790, 785 }, Case { 1029, 1138 },
                    Case { 1295, 1373 }, Case { 1298, 1396 } })
    {
        EXPECT_EQ (t.parameterIndexToNrpn (c.layered), c.nrpn) << "layered " << c.layered;
        EXPECT_EQ (t.nrpnToParameterIndex (c.nrpn), c.layered) << "NRPN " << c.nrpn;
    }
}

TEST (ParameterTables, NumbersThatSharePositionsMapBackToTheReorderedPosition)
{
    const auto t = builtTables();
    // Positions 99 and 118 both give NRPN 118, and the reverse returns 99; 100 and 119 pair the
    // same way.
    EXPECT_EQ (t.parameterIndexToNrpn (99), 118);
    EXPECT_EQ (t.parameterIndexToNrpn (118), 118);
    EXPECT_EQ (t.nrpnToParameterIndex (118), 99);
    EXPECT_EQ (t.parameterIndexToNrpn (100), 119);
    EXPECT_EQ (t.parameterIndexToNrpn (119), 119);
    EXPECT_EQ (t.nrpnToParameterIndex (119), 100);

    // Layer B and the combo voices share the same pairs.
    EXPECT_EQ (t.nrpnToParameterIndex (318), 299);
    EXPECT_EQ (t.nrpnToParameterIndex (512 + 119), 512 + 100);
}

TEST (ParameterTables, UnusedNrpnNumbersMapToTheirOwnPosition)
{
    const auto t = builtTables();
    // NRPNs with no position map back unchanged, while positions 104 and 109 themselves are
    // reordered to 100 and 79.
    EXPECT_EQ (t.nrpnToParameterIndex (104), 104);
    EXPECT_EQ (t.nrpnToParameterIndex (109), 109);
    EXPECT_EQ (t.nrpnToParameterIndex (117), 117);
    EXPECT_EQ (t.parameterIndexToNrpn (104), 100);
    EXPECT_EQ (t.parameterIndexToNrpn (109), 79);
}

TEST (ParameterTables, NumbersOutsideTheBlocksAndAtTheirEdges)
{
    const auto t = builtTables();
    struct Case { int in, toNrpn, toIndex; };
    // Negative numbers give 0, and numbers between the blocks (450, 511) or past them (4000) come
    // back unchanged.
    for (auto c : { Case { -1, 0, 0 }, Case { -500, 0, 0 }, Case { 384, 384, 384 }, Case { 399, 399, 399 },
                    Case { 450, 450, 450 }, Case { 511, 511, 511 },
                    Case { 1534, 1280, 1534 }, Case { 1535, 1535, 1535 }, Case { 4000, 4000, 4000 },
                    Case { 512 + 130, 642, 642 }, Case { 768 + 255, 768, 1023 }, Case { 1280 + 199, 1479, 1479 } })
    {
        EXPECT_EQ (t.parameterIndexToNrpn (c.in), c.toNrpn) << "layered " << c.in;
        EXPECT_EQ (t.nrpnToParameterIndex (c.in), c.toIndex) << "NRPN " << c.in;
    }
}

TEST (ParameterTables, PropertyColumns)
{
    const auto t = builtTables();
    struct Case { int position; int maximum; ValueTextKind kind; };
    // Positions 120 to 135 allow 127 and 136 to 183 allow 126, both with the same display kind;
    // 117 and 184 to 199 use kind 0.
    for (auto c : { Case { 0, 120, 777 }, Case { 20, 164, 222 }, Case { 25, 254, 555 }, Case { 101, 250, 444 },
                    Case { 108, 48, 40108 }, Case { 110, 48, 40110 }, Case { 111, 200, 105 }, Case { 116, 1, 333 },
                    Case { 117, 127, 0 }, Case { 120, 127, 567 }, Case { 135, 127, 567 }, Case { 136, 126, 567 },
                    Case { 183, 126, 567 }, Case { 184, 127, 0 }, Case { 199, 127, 0 } })
    {
        EXPECT_EQ (t.maxValues[c.position], c.maximum) << "position " << c.position;
        EXPECT_EQ (t.displayKinds[c.position], c.kind) << "position " << c.position;
    }
}

TEST (ParameterTables, RowsCarryTheLongNames)
{
    EXPECT_STREQ (parameterRow (0)->longName, "OSC1 FREQ");
    EXPECT_STREQ (parameterRow (45)->longName, "LFO 1 Mod  Destin");
    EXPECT_STREQ (parameterRow (199)->longName, "Name Character 16");
    // Positions outside 0..199 have no row.
    EXPECT_EQ (parameterRow (-1), nullptr);
    EXPECT_EQ (parameterRow (200), nullptr);
}

TEST (ParameterTables, SharedSetIsBuilt)
{
    // shared() returns a set that is already built, with no build calls made here.
    const auto& t = ParameterTables::shared();
    EXPECT_EQ (t.nrpnOrder.size(), 200);
    EXPECT_EQ (t.parameterIndexToNrpn (5), 114);
}

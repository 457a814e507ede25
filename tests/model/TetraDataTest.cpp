/*
 * Tests the Tetra data image: its fixed layout of markers, four program banks and one combo bank,
 * the factory image's content, and building and reading user images. Factory tests check that each
 * program and combo lies within ParameterTables' largest values. They also check that names are
 * readable and unique, and that categories agree with the slot groups and sounds from
 * FactorySoundsTestSupport. User image tests build an image from patterned banks with
 * buildTetraDataImage and read it back through loadFromTetraData, including images shorter or
 * longer than the layout.
 */
#include "model/BankFolder.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/FactorySoundsTestSupport.h"
#include "model/ParameterTables.h"
#include "model/ParameterVocabulary.h"
#include "model/TetraData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{
// Each call builds a fresh BankFolder and copies its factory image.
juce::MemoryBlock factoryImage()
{
    BankFolder folder;
    return folder.copyFactoryImage();
}

// Callers must keep offset plus length inside the image, since the bytes are read directly.
juce::String textAt (const juce::MemoryBlock& image, int offset, int length)
{
    return juce::String (static_cast<const char*> (image.getData()) + offset, (size_t) length);
}

juce::Array<juce::uint8> bytesAt (const juce::MemoryBlock& image, int offset, int length)
{
    return juce::Array<juce::uint8> (static_cast<const juce::uint8*> (image.getData()) + offset, length);
}

/** Banks whose every byte depends on its bank and position, so a misplaced byte shows. */
struct PatternBanks
{
    // Builds four program banks of 51200 bytes and one combo bank of 131072. The i / 400 and i /
    // 1024 terms step once per program record and per combo, so a record copied to the wrong slot
    // differs even where the multiplied term repeats. The n * 31 term keeps the banks apart.
    PatternBanks()
    {
        for (int n = 0; n < 4; ++n)
        {
            programs.add (new Bank_Program ("Program Bank " + juce::String::charToString ('A' + n)));
            for (int i = 0; i < 51200; ++i)
                programs[n]->data.add ((juce::uint8) ((i * 7 + n * 31 + i / 400) & 0xff));
        }
        for (int i = 0; i < 131072; ++i)
            combos.data.add ((juce::uint8) ((i * 13 + i / 1024) & 0xff));
    }

    juce::MemoryBlock image() const
    {
        const Bank_Program* const banks[4] = { programs[0], programs[1], programs[2], programs[3] };
        // The fill character '*' becomes byte 0 of the image, where the factory image has 0.
        return buildTetraDataImage (banks, combos, '*');
    }

    juce::OwnedArray<Bank_Program> programs;
    Bank_Combo combos { "Combo Bank" };
};

struct Marker { int offset; const char* text; };
// Each bank is bracketed by 12-character opening and closing markers. So bank n's data starts at
// 26 + n * 51224, the combo data at 204922, and the image ends after the 13-character closing text
// at 336019.
const Marker markers[] = {
    { 1, "Tetra  Data >" },       { 14, "T4 PrgBnk 0>" },     { 51226, "<T4 PrgBnk 0" }, { 51238, "T4 PrgBnk 1>" },
    { 102450, "<T4 PrgBnk 1" },   { 102462, "T4 PrgBnk 2>" }, { 153674, "<T4 PrgBnk 2" }, { 153686, "T4 PrgBnk 3>" },
    { 204898, "<T4 PrgBnk 3" },   { 204910, "T4 CmbBnk 0>" }, { 335994, "<T4 CmbBnk 0" }, { 336006, "< Tetra  Data" }
};

// A name is 16 bytes that start with a letter and hold only printable ASCII, 32 to 126.
bool isReadableName (const juce::uint8* name)
{
    if (! juce::CharacterFunctions::isLetter ((juce::juce_wchar) name[0]))
        return false;
    for (int j = 0; j < 16; ++j)
        if (name[j] < 32 || name[j] > 126)
            return false;
    return true;
}

// Compares each of the first count bytes with the largest value of the parameter at the same
// position; callers pass the start of a parameter block.
void expectWithinRanges (const juce::uint8* block, int count, const juce::String& where)
{
    const auto& tables = ParameterTables::shared();
    for (int p = 0; p < count; ++p)
        EXPECT_LE (block[p], tables.maxValues[p]) << where << " position " << p;
}
} // namespace

// Checks the total size, the zero first byte and every marker at the edges and between banks.
TEST (TetraData, FactoryImageLayoutAndMarkers)
{
    const auto image = factoryImage();
    ASSERT_EQ (image.getSize(), 336019u);
    EXPECT_EQ (image[0], 0);
    EXPECT_EQ (textAt (image, 1, 25), "Tetra  Data >T4 PrgBnk 0>");
    EXPECT_EQ (textAt (image, 336019 - 25, 25), "<T4 CmbBnk 0< Tetra  Data");
    for (const auto& m : markers)
        EXPECT_EQ (textAt (image, m.offset, (int) std::strlen (m.text)), m.text) << "offset " << m.offset;
}

// Loading replaces the bank's single byte with bank 2's 51200 bytes starting at 102474 = 26 + 2 *
// 51224. An index of -1 or 4 leaves the bank equal to that same range.
TEST (TetraData, FactoryLoadersCopyTheirRanges)
{
    const auto image = factoryImage();

    Bank_Program bank ("Program Bank C");
    bank.data.add (1);
    loadFactoryProgramBank (bank, 2);
    EXPECT_EQ (bank.data, bytesAt (image, 102474, 51200));

    for (int n : { -1, 4 })
    {
        loadFactoryProgramBank (bank, n);
        EXPECT_EQ (bank.data, bytesAt (image, 102474, 51200));
    }

    Bank_Combo combos ("Combo Bank");
    // The combos receive the whole combo range.
    loadFactoryCombos (combos);
    EXPECT_EQ (combos.data, bytesAt (image, 204922, 131072));
}

// Each 400-byte record holds a 200-byte layer A with its name at 184, then a 184-byte layer B at
// 200 checked against the same positions, then 16 zero bytes. Names are unique across all 512
// programs.
TEST (TetraData, FactoryProgramsAreInRangeAndNamed)
{
    const auto image = factoryImage();
    std::set<juce::String> names;

    for (int n = 0; n < 4; ++n)
        for (int p = 0; p < 128; ++p)
        {
            // Record p of bank n starts at 26 + n * 51224 + p * 400.
            const auto* record = static_cast<const juce::uint8*> (image.getData()) + 26 + n * 51224 + p * 400;
            const auto where = "bank " + juce::String (n) + " program " + juce::String (p);
            for (int i = 384; i < 400; ++i)
                EXPECT_EQ (record[i], 0) << where << " byte " << i;
            expectWithinRanges (record, 200, where);
            expectWithinRanges (record + 200, 184, where + " layer B");
            EXPECT_TRUE (isReadableName (record + 184)) << where;
            EXPECT_TRUE (names.insert (juce::String ((const char*) record + 184, 16)).second) << where;
        }
}

// A combo is 1024 bytes made of four 256-byte voices. The combo's category and name are read from
// the first voice at 117 and 184.
TEST (TetraData, FactoryCombosHaveTheirCategoriesEmptyVoicesAndNames)
{
    const auto image = factoryImage();
    std::set<juce::String> names;
    std::set<int> categories;
    int combosWithAnEmptyVoice = 0;

    for (int c = 0; c < 128; ++c)
    {
        const auto* combo = static_cast<const juce::uint8*> (image.getData()) + 204922 + c * 1024;
        const auto where = "combo " + juce::String (c);
        categories.insert (combo[117]);
        EXPECT_TRUE (isReadableName (combo + 184)) << where;
        EXPECT_TRUE (names.insert (juce::String ((const char*) combo + 184, 16)).second) << where;

        bool emptyVoice = false;
        for (int v = 0; v < 4; ++v)
        {
            const auto* voice = combo + v * 256;
            // Bytes 200 to 255 of every voice are zero, and an all-zero voice is allowed only as
            // the third or fourth.
            for (int i = 200; i < 256; ++i)
                EXPECT_EQ (voice[i], 0) << where << " voice " << v << " byte " << i;

            if (std::all_of (voice, voice + 256, [] (juce::uint8 b) { return b == 0; }))
            {
                EXPECT_GE (v, 2) << where;
                emptyVoice = true;
            }
            else
            {
                expectWithinRanges (voice, 200, where + " voice " + juce::String (v));
            }
        }
        combosWithAnEmptyVoice += emptyVoice ? 1 : 0;
    }

    // The set records each category used by any combo, so count is 0 or 1: no combo has category
    // 0, and 7 and 20 are both present.
    EXPECT_EQ (categories.count (0), 0u) << "every combo is filed under a category";
    EXPECT_EQ (categories.count (7), 1u) << "the sync sets";
    EXPECT_EQ (categories.count (20), 1u) << "the sequence sets";
    // Some combos leave a voice empty, but not all of them.
    EXPECT_GT (combosWithAnEmptyVoice, 0);
    EXPECT_LT (combosWithAnEmptyVoice, 128);
}

namespace
{
using factorysounds::factoryProgram;
using factorysounds::groupOfSlot;
using factorysounds::slotGroups;

/** The last category the category menus offer ("Sound FX"). */
constexpr int lastMenuCategory = numCategoryMenuEntries - 1;

// Linear search through the 200 long names; gives -1 when none matches exactly.
int positionNamed (const juce::String& name)
{
    for (juce::uint32 p = 0; p < 200; ++p)
        if (parameterName (p) == name)
            return (int) p;
    return -1;
}

juce::String categoryText (int category)
{
    return juce::String (category) + " (" + categoryName (category, kTextOutsideList) + ")";
}

juce::String programText (int n, int p)
{
    // Message text naming the slot group's sounds, so a failure shows what the slot should hold.
    return "bank " + juce::String (n) + " program " + juce::String (p) + ", " + groupOfSlot (p).sounds;
}

/** What a voice sounds like: layer A's parameters without the category and the fine tunings (the
    combos spread a sound repeated on several voices by them) and without the name. */
std::vector<juce::uint8> soundOf (const juce::uint8* block)
{
    std::vector<juce::uint8> sound (block, block + 184);
    sound[1] = sound[7] = sound[117] = 0;
    return sound;
}
} // namespace

// Every program's category lies between 1 and the last menu category, is allowed by its slot
// group, and repeats at byte 200 + 117 in layer B. uses counts programs per category across all
// banks, and each family name is turned into its number by categoryIndex.
TEST (TetraData, FactoryProgramsCarryTheCategoryOfTheirSoundInBothLayers)
{
    const auto image = factoryImage();
    std::map<int, int> uses;

    for (int n = 0; n < 4; ++n)
        for (int p = 0; p < 128; ++p)
        {
            const auto* record = factoryProgram (image, n, p);
            const int category = record[117];
            EXPECT_GE (category, 1) << programText (n, p);
            EXPECT_LE (category, lastMenuCategory) << programText (n, p);
            EXPECT_TRUE (groupOfSlot (p).filesUnder (category)) << programText (n, p) << " filed as " << categoryText (category);
            EXPECT_EQ ((int) record[200 + 117], category) << programText (n, p) << ", layer B";
            ++uses[category];
        }

    // Basses, leads, pads and effects are told apart by their sound, so each of their categories is used.
    for (const auto& group : slotGroups())
        for (const auto* name : group.family)
            EXPECT_GT (uses[categoryIndex (name)], 0) << group.sounds << " never filed as " << name;
}

// Across all four banks, every program in the slot range filed under the resonant category must
// have more Resonance than every other program there. lowestResonant starts at 256 and
// highestOther at -1, both outside byte range, so the first check catches a range with no other
// category.
TEST (TetraData, FactoryResonantBassesAndLeadsAreTheOnesThatResonate)
{
    const auto image = factoryImage();
    // The position is looked up by name, and the test stops if no parameter is called "Resonance".
    const int resonance = positionNamed ("Resonance");
    ASSERT_GE (resonance, 0);

    struct Case { const char* resonantCategory; int firstSlot; int lastSlot; };
    for (const auto& c : { Case { "Res Bass", 0, 19 }, Case { "Res Lead", 20, 31 } })
    {
        int lowestResonant = 256, highestOther = -1;
        for (int n = 0; n < 4; ++n)
            for (int p = c.firstSlot; p <= c.lastSlot; ++p)
            {
                const auto* record = factoryProgram (image, n, p);
                if (record[117] == categoryIndex (c.resonantCategory))
                    lowestResonant = std::min (lowestResonant, (int) record[resonance]);
                else
                    highestOther = std::max (highestOther, (int) record[resonance]);
            }

        EXPECT_GE (highestOther, 0) << c.resonantCategory << ": the family has other categories too";
        EXPECT_GT (lowestResonant, highestOther) << c.resonantCategory;
    }
}

TEST (TetraData, FactoryCombosAreFiledAsTheSoundOfTheirFirstVoice)
{
    const auto image = factoryImage();

    // Maps each distinct program sound to the categories it is filed under in any bank. A sound
    // must have exactly one category for a voice to be checked against it.
    std::map<std::vector<juce::uint8>, std::set<int>> categoriesBySound;
    for (int n = 0; n < 4; ++n)
        for (int p = 0; p < 128; ++p)
            categoriesBySound[soundOf (factoryProgram (image, n, p))].insert (factoryProgram (image, n, p)[117]);

    std::map<int, int> comboUses;
    for (int c = 0; c < 128; ++c)
    {
        const auto* combo = static_cast<const juce::uint8*> (image.getData()) + 204922 + c * 1024;
        const auto where = "combo " + juce::String (c) + " \"" + juce::String ((const char*) combo + 184, 16) + "\"";

        for (int v = 0; v < 4; ++v)
        {
            const auto* voice = combo + v * 256;
            // All-zero voices are the empty ones and are skipped.
            if (std::all_of (voice, voice + 256, [] (juce::uint8 b) { return b == 0; }))
                continue;

            // Each voice block keeps its program's category; voice 1's is the combo's.
            const auto found = categoriesBySound.find (soundOf (voice));
            // A non-empty voice must match a factory program in every byte soundOf keeps.
            ASSERT_NE (found, categoriesBySound.end()) << where << " voice " << v << " is no factory program";
            ASSERT_EQ (found->second.size(), 1u) << where << " voice " << v;
            EXPECT_EQ ((int) voice[117], *found->second.begin()) << where << " voice " << v;
        }
        // Counts combos by the category stored in the first voice.
        ++comboUses[combo[117]];
    }

    EXPECT_GT (comboUses[categoryIndex ("Sequence")], 0) << "the sequence sets";
    EXPECT_GT (comboUses[categoryIndex ("Sync")], 0) << "the sync sets";
    // The combos must use more than four distinct categories.
    EXPECT_GT (comboUses.size(), 4u) << "the other combos take the many categories of their first voices";
}

// The built image keeps the full layout with each bank at 26 + n * 51224, and loadFromTetraData
// gives back the same bytes for every bank and the combos.
TEST (TetraData, BuiltUserImageReadsBackIntoTheSameBanks)
{
    const PatternBanks source;
    const auto image = source.image();

    ASSERT_EQ (image.getSize(), 336019u);
    EXPECT_EQ (textAt (image, 0, 14), "*Tetra  Data >");
    EXPECT_EQ (textAt (image, 336006, 13), "< Tetra  Data");
    for (const auto& m : markers)
        EXPECT_EQ (textAt (image, m.offset, (int) std::strlen (m.text)), m.text) << "offset " << m.offset;

    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (bytesAt (image, 26 + n * 51224, 51200), source.programs[n]->data) << "bank " << n;
        Bank_Program bank ("Program Bank");
        bank.loadFromTetraData (n, image);
        EXPECT_EQ (bank.data, source.programs[n]->data) << "bank " << n;
    }

    Bank_Combo combos ("Combo Bank");
    combos.loadFromTetraData (image);
    EXPECT_EQ (combos.data, source.combos.data);
}

// A bank shorter than 51200 bytes, a null bank and an empty combo bank still produce all 336019
// bytes and every marker. The short bank's bytes are followed by zeros.
TEST (TetraData, ShortOrMissingBanksStillGiveTheFullLayout)
{
    Bank_Program half ("Program Bank A");
    // Half a bank: 25600 bytes of 9, which is the first 64 records.
    half.data.insertMultiple (0, 9, 25600);
    Bank_Combo combos ("Combo Bank");
    const Bank_Program* const banks[4] = { &half, nullptr, &half, &half };

    const auto image = buildTetraDataImage (banks, combos, '*');
    ASSERT_EQ (image.getSize(), 336019u);
    EXPECT_EQ (image[26 + 25599], 9);
    EXPECT_EQ (image[26 + 25600], 0);
    for (const auto& m : markers)
        EXPECT_EQ (textAt (image, m.offset, (int) std::strlen (m.text)), m.text) << "offset " << m.offset;
}

// A user image shorter than the full layout: what it holds is used, whole records it lacks come from
// the factory data, and nothing is read past its end.
TEST (TetraData, ShortUserImageFallsBackToTheFactoryDataForWhatItLacks)
{
    const PatternBanks source;
    const auto full = source.image();
    const auto factory = factoryImage();

    struct Case { int size; int bankBRecordsFromImage; };
    // Only whole 400-byte records that fit before the image's end come from it. 60000 bytes hold
    // 149 records of bank A, limited to 128, and (60000 - 51250) / 400 = 21 of bank B. 53250 bytes
    // hold exactly 5 of bank B, and 1001 bytes hold 2 of bank A and none of bank B. Bank D and the
    // combos start past every case's end, so they come wholly from the factory data.
    for (auto c : { Case { 60000, 21 }, Case { 51250 + 400 * 5, 5 }, Case { 1001, 0 } })
    {
        const juce::MemoryBlock image (full.getData(), (size_t) c.size);

        Bank_Program bankA ("A"), bankB ("B"), bankD ("D");
        bankA.loadFromTetraData (0, image);
        bankB.loadFromTetraData (1, image);
        bankD.loadFromTetraData (3, image);
        Bank_Combo combos ("Combo Bank");
        combos.loadFromTetraData (image);

        ASSERT_EQ (bankA.data.size(), 51200);
        ASSERT_EQ (bankB.data.size(), 51200);
        // (size - 26) / 400 whole records of bank A, clamped to 0 to 128.
        const int aRecords = juce::jlimit (0, 128, (c.size - 26) / 400);
        for (int p = 0; p < 128; ++p)
        {
            const auto& expected = p < aRecords ? full : factory;
            EXPECT_EQ (juce::Array<juce::uint8> (bankA.data.getRawDataPointer() + p * 400, 400), bytesAt (expected, 26 + p * 400, 400))
                << c.size << " bytes, bank A program " << p;
        }
        for (int p = 0; p < 128; ++p)
        {
            const auto& expected = p < c.bankBRecordsFromImage ? full : factory;
            EXPECT_EQ (juce::Array<juce::uint8> (bankB.data.getRawDataPointer() + p * 400, 400), bytesAt (expected, 51250 + p * 400, 400))
                << c.size << " bytes, bank B program " << p;
        }
        EXPECT_EQ (bankD.data, bytesAt (factory, 153698, 51200));
        EXPECT_EQ (combos.data, bytesAt (factory, 204922, 131072));
    }
}

TEST (TetraData, LongerUserImageReadsByTheFixedOffsets)
{
    const PatternBanks source;
    auto image = source.image();
    // Appends 100 zero bytes; the combos are still read from 204922 rather than relative to the
    // image's end.
    image.setSize (image.getSize() + 100, true);

    Bank_Combo combos ("Combo Bank");
    combos.loadFromTetraData (image);
    EXPECT_EQ (combos.data, source.combos.data);
}

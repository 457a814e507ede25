// The bank browser, the bank transfers, bank files and WRITE as a musician uses them: real X
// clicks and typing on the window host's instrument window, then what the banks, the files and
// the simulated Tetra hold.

#include "WindowSession.h"

#include <gtest/gtest.h>

namespace
{
constexpr int slotsPerBank = 128;
constexpr int programBytes = 384;      // the bytes of a program as the Tetra holds it
constexpr int categoryByte = 117;
constexpr int nameByte = 184;
constexpr int nameLength = 16;

/** A session with the window open as at a later opening, its opening traffic done. */
class BankPaths : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (s.isReady()) << s.failure;
        ASSERT_TRUE (s.waitUntil ([&] { return s.ask ("settle").isEmpty(); }));
        s.ask ("clear");
    }

    /** Opens the bank browser from the title strip. */
    void openBanks()
    {
        s.click ("title BANKS");
        ASSERT_TRUE (s.waitUntil ([&] { return s.get ("bank-list").startsWith ("view "); }));
    }

    /** Clicks an item of a submenu once the submenu takes clicks (a popup ignores its first
        quarter second). */
    void clickSubmenuItem (const juce::String& text)
    {
        ASSERT_FALSE (s.waitForPlace ("item " + text).isEmpty()) << text;
        ASSERT_TRUE (s.waitUntil ([&] { return s.get ("item-age " + text).getIntValue() > 300; }));
        s.click ("item " + text);
    }

    /** Program `slot` of a bank hex string (384 bytes a slot), and byte n of a program's hex. */
    static juce::String slotOf (const juce::String& bankHex, int slot)
    {
        return bankHex.substring (slot * programBytes * 2, (slot + 1) * programBytes * 2);
    }
    static int byteOf (const juce::String& hex, int n) { return hex.substring (2 * n, 2 * n + 2).getHexValue32(); }

    /** The rows the browser's list shows, as bank*128+slot numbers. */
    juce::Array<int> listRows()
    {
        juce::Array<int> rows;
        for (auto& r : juce::StringArray::fromTokens (s.get ("bank-list").fromFirstOccurrenceOf (" rows ", false, false), " ", ""))
            rows.add (r.getIntValue());
        return rows;
    }

    WindowSession s;
};

TEST_F (BankPaths, ACategoryButtonFiltersTheListAndAPickedRowReachesTheEditBufferAndTheTetra)
{
    openBanks();
    ASSERT_TRUE (s.get ("bank-list").startsWith ("view 0 0 rows 0 1 2 "));

    // The category of bank B's program 10: its button lists every program of banks A to D in it.
    const auto bankB = s.get ("bank-bytes 1");
    const int category = byteOf (slotOf (bankB, 9), categoryByte);
    juce::Array<int> expected;
    for (int bank = 0; bank < 4; ++bank)
    {
        const auto hex = bank == 1 ? bankB : s.get ("bank-bytes " + juce::String (bank));
        for (int slot = 0; slot < slotsPerBank; ++slot)
            if (byteOf (slotOf (hex, slot), categoryByte) == category)
                expected.add (bank * slotsPerBank + slot);
    }
    ASSERT_GT (expected.size(), 1);
    ASSERT_LT (expected.size(), 4 * slotsPerBank);

    s.click ("category " + juce::String (category));
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("bank-list").startsWith ("view 1 " + juce::String (category) + " "); }));
    EXPECT_EQ (listRows(), expected);

    // The second row of the filtered list: the program goes into the edit buffer and the Tetra
    // is switched to it by bank select and program change.
    const int picked = expected[1];
    const auto program = s.get ("tetra-program " + juce::String (picked));
    s.click ("bank-row 1");
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));
    EXPECT_TRUE (s.waitFor ("tetra-edit-buffer", program));
    s.screenshot ("banks-category-picked");
}

TEST_F (BankPaths, ReceivingABankBringsTheTetrasProgramsWithTheProgressWindow)
{
    // The instrument's bank C now holds bank A's programs; the plug-in's bank C still the old ones.
    s.ask ("tetra-copy-bank 0 2");
    const auto tetraBank = s.get ("tetra-bank 2");
    ASSERT_NE (s.get ("bank-bytes 2"), tetraBank);

    openBanks();
    s.click ("button MIDI");
    s.click ("item-starting Receive Program Bank");
    clickSubmenuItem ("Bank C");

    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("bank-bytes 2") == tetraBank; }, 30000));
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("progress") == "closed kind -1 active 0"; }));
    // Slot by slot, each asked for once.
    juce::StringArray requests;
    for (auto& sent : juce::StringArray::fromTokens (s.get ("tetra-received"), " ", ""))
        if (sent.startsWith ("f0012605"))
            requests.add (sent);
    ASSERT_EQ (requests.size(), slotsPerBank);
    for (int slot = 0; slot < slotsPerBank; ++slot)
        EXPECT_EQ (requests[slot], "f001260502" + juce::String::toHexString (slot).paddedLeft ('0', 2) + "f7");
    // The names in the list are those of the Tetra's bank.
    EXPECT_EQ (s.get ("bank-names 2"), s.get ("bank-names 0"));
    s.screenshot ("banks-received");
}

TEST_F (BankPaths, CancelHalfwayStopsTheReceiveAndLeavesTheLaterSlotsAsTheyWere)
{
    s.ask ("tetra-copy-bank 3 1");
    const auto tetraBank = s.get ("tetra-bank 1");
    const auto before = s.get ("bank-bytes 1");
    // At the MIDI wire's speed a program dump takes about 140 ms: a person can cancel halfway.
    s.ask ("tetra-wire-speed on");

    openBanks();
    s.click ("button MIDI");
    s.click ("item-starting Receive Program Bank");
    clickSubmenuItem ("Bank B");

    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("progress").startsWith ("shown B:6 "); }, 20000)) << s.get ("progress");
    s.screenshot ("banks-receiving");
    s.click ("progress-cancel");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("progress") == "closed kind -1 active 0"; }));

    // Whatever was still on the wire arrives and changes nothing.
    ASSERT_TRUE (s.waitFor ("tetra-wire-left", "0"));
    ASSERT_TRUE (s.waitUntil ([&] { return s.ask ("settle").isEmpty(); }));
    const auto after = s.get ("bank-bytes 1");
    int received = 0;
    while (received < slotsPerBank && slotOf (after, received) == slotOf (tetraBank, received))
        ++received;
    EXPECT_GE (received, 6);
    EXPECT_LT (received, slotsPerBank);
    for (int slot = received; slot < slotsPerBank; ++slot)
        EXPECT_EQ (slotOf (after, slot), slotOf (before, slot)) << "slot " << slot;

    // The plug-in asked for nothing after the slot it was waiting for when CANCEL came.
    const auto requests = juce::StringArray::fromTokens (s.get ("tetra-received"), " ", "");
    int lastRequested = -1;
    for (auto& r : requests)
        if (r.startsWith ("f001260501"))
            lastRequested = juce::jmax (lastRequested, r.substring (10, 12).getHexValue32());
    EXPECT_LE (lastRequested, received);
    EXPECT_EQ (s.get ("progress"), "closed kind -1 active 0");
    s.screenshot ("banks-cancelled");
}
} // namespace

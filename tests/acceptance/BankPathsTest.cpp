// The bank browser, the bank transfers, bank files and WRITE as a musician uses them: real X
// clicks and typing on the window host's instrument window, then what the banks, the files and
// the simulated Tetra hold.

#include "SettledWindow.h"
#include "support/DsiPacking.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr int slotsPerBank = 128;
constexpr int programBytes = 384;      // the bytes of a program as the Tetra holds it
constexpr int categoryByte = 117;
constexpr int nameByte = 184;
constexpr int writtenNameLength = 16;
constexpr int storedDumpSize = 446;   // F0 01 26 02, bank, slot, 439 packed bytes, F7
constexpr int soundFxCategory = 23;   // "Sound FX" in the category menu

/** A session with the window open as at a later opening, its opening traffic done. */
class BankPaths : public SettledWindow
{
protected:
    /** Clicks the place and waits until `done` holds: the click's effect. */
    bool clickAndWait (const juce::String& place, const std::function<bool()>& done)
    {
        return s.click (place) && s.waitUntil (done);
    }

    /** Clicks a button and waits until the menu holding `firstItem` shows. */
    bool openMenu (const juce::String& button, const juce::String& firstItem)
    {
        return clickAndWait (button, [&] { return ! s.where ("item-starting " + firstItem).isEmpty(); });
    }

    /** Clicks the menu item `text` once its popup shows and takes clicks. */
    void clickMenuItem (const juce::String& text)
    {
        ASSERT_FALSE (s.waitForPlace ("item " + text).isEmpty()) << text;
        s.click ("item " + text);
    }

    /** Rests the pointer on the submenu `parent` until it opens, then clicks its item `text`. */
    void clickSubmenuItem (const juce::String& parent, const juce::String& text)
    {
        ASSERT_FALSE (s.waitForPlace ("item-starting " + parent).isEmpty()) << parent;
        ASSERT_TRUE (s.waitUntil ([&] { return s.get ("item-age " + parent).getIntValue() > 300; }));
        ASSERT_TRUE (s.hover ("item-starting " + parent));
        clickMenuItem (text);
    }

    /** The slots of `bank` that the progress window counts as received ("shown B:7 6 kind 0
        active 1" counts 7); 0 while it is closed or on another bank. */
    int slotsShown (const juce::String& bank)
    {
        const auto words = juce::StringArray::fromTokens (s.get ("progress"), " ", "");
        return words[0] == "shown" && words[1].startsWith (bank + ":") ? words[2].getIntValue() + 1 : 0;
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
};

TEST_F (BankPaths, ACategoryButtonFiltersTheListAndAPickedRowReachesTheEditBufferAndTheTetra)
{
    ASSERT_TRUE (s.openBanks());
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

    ASSERT_TRUE (clickAndWait ("category " + juce::String (category),
                             [&] { return s.get ("bank-list").startsWith ("view 1 " + juce::String (category) + " "); }));
    EXPECT_EQ (listRows(), expected);

    // The second row of the filtered list: the program goes into the edit buffer and the Tetra
    // is switched to it by bank select and program change.
    const int picked = expected[1];
    const auto program = s.get ("tetra-program " + juce::String (picked));
    EXPECT_TRUE (clickAndWait ("bank-row 1", [&] { return s.get ("edit-buffer").startsWith (program); }));
    EXPECT_TRUE (s.waitFor ("tetra-edit-buffer", program));
    s.screenshot ("banks-category-picked");
}

TEST_F (BankPaths, ReceivingABankBringsTheTetrasProgramsWithTheProgressWindow)
{
    // The instrument's bank C now holds bank A's programs; the plug-in's bank C still the old ones.
    s.ask ("tetra-copy-bank 0 2");
    const auto tetraBank = s.get ("tetra-bank 2");
    ASSERT_NE (s.get ("bank-bytes 2"), tetraBank);

    ASSERT_TRUE (s.openBanks());
    ASSERT_TRUE (openMenu ("button MIDI", "Receive Program Bank"));
    // At the wire's speed for its first slots, so that the progress window can be seen.
    s.ask ("tetra-wire-speed on");
    clickSubmenuItem ("Receive Program Bank", "Bank C");
    ASSERT_TRUE (s.waitUntil ([&] { return slotsShown ("C") >= 2; }, 20000)) << s.get ("progress");
    s.screenshot ("banks-receiving-whole");
    s.ask ("tetra-wire-speed off");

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
    const auto editBuffer = s.get ("edit-buffer");
    ASSERT_TRUE (s.openBanks());
    ASSERT_TRUE (openMenu ("button MIDI", "Receive Program Bank"));
    // At the MIDI wire's speed a program dump takes about 140 ms: a person can cancel halfway.
    s.ask ("tetra-wire-speed on");
    clickSubmenuItem ("Receive Program Bank", "Bank B");

    ASSERT_TRUE (s.waitUntil ([&] { return slotsShown ("B") >= 6; }, 20000)) << s.get ("progress");
    s.screenshot ("banks-receiving");
    s.click ("progress-cancel");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("progress") == "closed kind -1 active 0"; }));
    const auto atCancel = s.get ("bank-bytes 1");

    // The reply still on the wire arrives and changes nothing.
    ASSERT_TRUE (s.waitFor ("tetra-wire-left", "0"));
    ASSERT_TRUE (s.waitUntil ([&] { return s.ask ("settle").isEmpty(); }));
    const auto after = s.get ("bank-bytes 1");
    EXPECT_TRUE (after == atCancel);
    EXPECT_EQ (s.get ("edit-buffer"), editBuffer);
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

TEST_F (BankPaths, ABankSavedToAFileLoadsBackIntoAnotherBank)
{
    ASSERT_TRUE (s.openBanks());
    const auto bankB = s.get ("bank-bytes 1");
    ASSERT_NE (s.get ("bank-bytes 3"), bankB);

    // FILE › Save Program Bank B: the file holds the bank's 128 stored program dumps in slot order.
    const auto file = s.scratch.getChildFile ("bank-b.syx");
    s.ask ("choose-file " + file.getFullPathName());
    ASSERT_TRUE (openMenu ("button FILE", "Save Program Bank B"));
    clickMenuItem ("Save Program Bank B");
    ASSERT_TRUE (s.waitUntil ([&] { return file.getSize() == storedDumpSize * slotsPerBank; })) << s.get ("file-requests");

    std::vector<std::uint8_t> expected;
    for (int slot = 0; slot < slotsPerBank; ++slot)
    {
        juce::MemoryBlock program;
        program.loadFromHexString (slotOf (bankB, slot));
        const auto packed = TestDsiPacking::pack (static_cast<const std::uint8_t*> (program.getData()), program.getSize());
        expected.insert (expected.end(), { 0xf0, 0x01, 0x26, 0x02, 0x01, (std::uint8_t) slot });
        expected.insert (expected.end(), packed.begin(), packed.end());
        expected.push_back (0xf7);
    }
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_TRUE (std::vector<std::uint8_t> (static_cast<const std::uint8_t*> (written.getData()),
                                            static_cast<const std::uint8_t*> (written.getData()) + written.getSize())
                 == expected);

    // FILE › Load Program Bank To Bank D brings the same 128 programs into bank D.
    s.ask ("choose-file " + file.getFullPathName());
    ASSERT_TRUE (openMenu ("button FILE", "Load Program Bank To Bank D"));
    clickMenuItem ("Load Program Bank To Bank D");
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("bank-bytes 3") == bankB; }));
    EXPECT_EQ (s.get ("bank-names 3"), s.get ("bank-names 1"));
    EXPECT_TRUE (clickAndWait ("button BANK D", [&] { return s.get ("bank-list").startsWith ("view 0 3 rows 384 385 "); }));
    s.screenshot ("banks-file-loaded");
}

TEST_F (BankPaths, WriteStoresTheSoundWithItsNewNameAndCategoryInTheChosenSlot)
{
    s.ask ("tetra-select 0 20");
    const auto sound = s.get ("tetra-program 20");
    ASSERT_TRUE (clickAndWait ("title Recv", [&] { return s.get ("edit-buffer").startsWith (sound); }));

    ASSERT_TRUE (clickAndWait ("title WRITE", [&] { return s.get ("write-display") != "closed"; }));

    // Bank C, its sixth row: the destination C:006.
    ASSERT_TRUE (s.click ("button BANK C"));
    ASSERT_TRUE (s.click ("write-row 5"));
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("write-display").startsWith ("C:006|"); })) << s.get ("write-display");

    // The category from the display's menu, the name typed into the rename box.
    ASSERT_TRUE (openMenu ("write-zone info", "Sound FX"));
    clickMenuItem ("Sound FX");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("write-display").startsWith ("C:006|" + juce::String (soundFxCategory) + "|Sound FX|"); })) << s.get ("write-display");

    ASSERT_TRUE (clickAndWait ("write-zone name", [&] { return s.get ("write-display").endsWith ("|rename 1"); }));
    s.click ("rename-editor");
    s.xdotool ({ "key", "ctrl+a" });
    s.type ("Night Rain Pad");
    s.click ("rename-ok");
    const auto name = juce::String ("Night Rain Pad").paddedRight (' ', writtenNameLength);
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("write-display") == "C:006|" + juce::String (soundFxCategory) + "|Sound FX|" + name + "|rename 0"; }))
        << s.get ("write-display");
    s.screenshot ("banks-write-dialog");

    s.click ("button WRITE");
    ASSERT_TRUE (s.waitFor ("write-display", "closed"));

    // The Tetra's slot C:006 holds the sound with the new category and name, and nothing else changed.
    auto expected = sound;
    expected = expected.replaceSection (2 * categoryByte, 2, juce::String::toHexString (soundFxCategory).paddedLeft ('0', 2));
    expected = expected.replaceSection (2 * nameByte, 2 * writtenNameLength,
                                        juce::String::toHexString (name.toRawUTF8(), writtenNameLength, 0));
    EXPECT_TRUE (s.waitFor ("tetra-program " + juce::String (2 * slotsPerBank + 5), expected));
    EXPECT_EQ (slotOf (s.get ("bank-bytes 2"), 5), expected);

    // And the bank list of bank C names it.
    ASSERT_TRUE (s.openBanks());
    ASSERT_TRUE (clickAndWait ("button BANK C", [&] { return s.get ("bank-list").startsWith ("view 0 2 rows "); }));
    EXPECT_EQ (juce::StringArray::fromTokens (s.get ("bank-names 2"), "|", "")[5], "Night Rain Pad");
    s.screenshot ("banks-written");
}
} // namespace

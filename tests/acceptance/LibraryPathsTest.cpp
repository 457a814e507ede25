// The library manager window as a musician meets it: the program library page (import a bank,
// rename, delete, add the current sound, save, reopen) and the preset bank page (SET CURRENT,
// RENAME, an .fxb saved and loaded back), driven by real X input on the window host.

#include "SettledWindow.h"
#include "support/DsiPacking.h"

#include <gtest/gtest.h>

namespace
{
constexpr int rowHeight = 34;          // both lists draw rows of this height
constexpr int nameOffset = 184;        // a program's 16-character name
constexpr int libraryNameLength = 16;
constexpr int presetSlotBytes = 1000;
constexpr int presetBankHeaderBytes = 26;  // "Tetra4PluginBank" and "Version100"
constexpr int slots = 128;
constexpr int libraryMarkerBytes = 13;
constexpr int libraryRecordBytes = 400;

juce::MemoryBlock bytesOfHex (const juce::String& hex)
{
    juce::MemoryBlock block;
    block.loadFromHexString (hex);
    return block;
}

juce::String nameInHex (const juce::String& hex)
{
    const auto bytes = bytesOfHex (hex.substring (2 * nameOffset, 2 * (nameOffset + libraryNameLength)));
    return juce::String (static_cast<const char*> (bytes.getData()), bytes.getSize()).trimEnd();
}

/** The hex of a program record with its name replaced, as the window stores a named program. */
juce::String withName (const juce::String& hex, const juce::String& name)
{
    const auto padded = name.paddedRight (' ', libraryNameLength).substring (0, libraryNameLength);
    return hex.substring (0, 2 * nameOffset) + juce::String::toHexString (padded.toRawUTF8(), libraryNameLength, 0)
         + hex.substring (2 * (nameOffset + libraryNameLength));
}

/** A session with the window open as at a later opening, its opening traffic done. */
class LibraryPaths : public SettledWindow
{
protected:
    /** The three-bar button opens the library manager window on its preset bank page. */
    void openLibraryWindow()
    {
        ASSERT_TRUE (s.click ("menu-button"));
        ASSERT_TRUE (s.waitUntil ([&] { return s.get ("library-window").startsWith ("shown PRESET BANK"); })) << s.get ("library-window");
    }

    /** The instance is closed and opened again on the same settings folder, and the library
        window shown on its library page, as a musician reloading the plug-in finds it. */
    void reopenOnLibraryPage()
    {
        s.ask ("reopen");
        s.click ("about");
        ASSERT_TRUE (s.waitFor ("about", "closed"));
        openLibraryWindow();
        s.click ("libbut LIBRARY");
        ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY"));
    }

    /** A left click in row `row` (counted from the top shown row) of a list. */
    void clickRow (const juce::String& list, int row)
    {
        const auto area = s.waitForPlace (list);
        ASSERT_FALSE (area.isEmpty()) << list;
        s.clickAt ({ area.getX() + 120, area.getY() + row * rowHeight + rowHeight / 2 });
    }

    /** Replaces the text of a text box with typed text. */
    void typeInto (const juce::String& editor, const juce::String& text)
    {
        ASSERT_TRUE (s.click (editor));
        s.key ("ctrl+a");
        s.type (text);
    }

    /** A program bank file as the Tetra's own bank dumps make it: 128 program dumps of bank 2. */
    juce::File writeBankFile (juce::StringArray& names)
    {
        juce::MemoryBlock file;
        for (int p = 0; p < slots; ++p)
        {
            const auto program = s.get ("tetra-program " + juce::String (slots + p));
            names.add (nameInHex (program));
            const auto data = bytesOfHex (program);
            const auto packed = TestDsiPacking::pack (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
            const std::uint8_t head[] { 0xf0, 0x01, 0x26, 0x02, 0x01, (std::uint8_t) p };
            file.append (head, sizeof (head));
            file.append (packed.data(), packed.size());
            file.append ("\xf7", 1);
        }
        const auto bankFile = s.scratch.getChildFile ("bank B.t4b");
        bankFile.replaceWithData (file.getData(), file.getSize());
        return bankFile;
    }
};

TEST_F (LibraryPaths, ALibraryImportedRenamedTrimmedAndSavedIsFoundAsLeftAfterAReopening)
{
    juce::StringArray names;
    const auto bankFile = writeBankFile (names);
    ASSERT_EQ (bankFile.getSize(), 128 * 446);

    openLibraryWindow();
    s.click ("libbut LIBRARY");
    ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY"));
    EXPECT_EQ (s.get ("library-rows"), "0 selected -1 filter 0");

    // LOAD › From Program Bank File: into an empty library the bank comes without a question.
    s.click ("libbut LOAD");
    s.ask ("choose-file " + bankFile.getFullPathName());
    s.click ("item From Program Bank File");
    ASSERT_TRUE (s.waitFor ("library-rows", "128 selected -1 filter 0"));
    EXPECT_EQ (s.get ("library-names"), names.joinIntoString ("|"));
    s.screenshotLibrary ("library-imported");

    // RENAME the third program: the box offers its name, the typed one replaces it.
    clickRow ("library-list", 2);
    ASSERT_TRUE (s.waitFor ("library-rows", "128 selected 2 filter 0"));
    s.click ("libbut RENAME");
    ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY overlay Rename " + names[2] + ":"));
    typeInto ("library-editor", "Kervex Glass");

    s.screenshotLibrary ("library-rename-typed");
    s.click ("libbut OK");
    names.set (2, "Kervex Glass");
    ASSERT_TRUE (s.waitFor ("library-names", names.joinIntoString ("|")));

    // The list now shows the category chosen last; ALL shows every program again.
    s.click ("library-category 27");
    ASSERT_TRUE (s.waitFor ("library-rows", "128 selected -1 filter 0"));

    // DELETE the sixth program, confirmed with OK.
    clickRow ("library-list", 5);
    ASSERT_TRUE (s.waitFor ("library-rows", "128 selected 5 filter 0"));
    s.click ("libbut DELETE");
    ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY overlay Delete " + names[5] + " ?"));
    s.click ("libbut OK");
    names.remove (5);
    ASSERT_TRUE (s.waitFor ("library-names", names.joinIntoString ("|")));
    EXPECT_EQ (s.get ("library-rows"), "127 selected -1 filter 0");

    // ADD CURRENT: a sound received from the Tetra joins the library under a typed name.
    s.ask ("tetra-select 3 7");
    const auto program = s.get ("tetra-program " + juce::String (3 * slots + 7));
    s.click ("title Recv");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));
    s.click ("libbut ADD CURRENT");
    ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY overlay Program name:"));
    typeInto ("library-editor", "Received Bass");
    s.click ("libbut OK");
    names.add ("Received Bass");
    ASSERT_TRUE (s.waitFor ("library-names", names.joinIntoString ("|")));
    EXPECT_EQ (s.get ("library-rows"), "128 selected 127 filter 0");
    s.screenshotLibrary ("library-edited");

    // SAVE writes the library file: head, the records in list order, tail.
    const auto libraryFile = s.scratch.getChildFile ("mine.t4l");
    s.ask ("choose-file " + libraryFile.getFullPathName());
    s.click ("libbut SAVE");
    ASSERT_TRUE (s.waitUntil ([&] { return libraryFile.getSize() == 26 + 128 * libraryRecordBytes; }));
    juce::MemoryBlock saved;
    ASSERT_TRUE (libraryFile.loadFileAsData (saved));
    const auto* bytes = static_cast<const char*> (saved.getData());
    EXPECT_EQ (juce::String (bytes, libraryMarkerBytes), "PX______Libr>");
    EXPECT_EQ (juce::String (bytes + saved.getSize() - libraryMarkerBytes, libraryMarkerBytes), "<PX______Libr");
    for (int r = 0; r < names.size(); ++r)
        EXPECT_EQ (juce::String (bytes + libraryMarkerBytes + r * libraryRecordBytes + nameOffset, libraryNameLength).trimEnd(), names[r]) << r;
    // The added program is the received one under its new name.
    EXPECT_EQ (juce::String::toHexString (bytes + libraryMarkerBytes + 127 * libraryRecordBytes, 384, 0),
               withName (program, "Received Bass"));

    // Closed and opened again on the same settings folder: the library is as it was left.
    reopenOnLibraryPage();
    EXPECT_EQ (s.get ("library-rows"), "128 selected -1 filter 0");
    EXPECT_EQ (s.get ("library-names"), names.joinIntoString ("|"));
    s.screenshotLibrary ("library-reopened");

    // What the closing instance kept is the library file's records, byte for byte.
    const auto defaults = juce::File (s.ask ("settings-folder")).findChildFiles (juce::File::findFiles, true, "default_Lib.t4l");
    ASSERT_EQ (defaults.size(), 1);
    juce::MemoryBlock kept;
    ASSERT_TRUE (defaults[0].loadFileAsData (kept));
    EXPECT_TRUE (kept == saved);
}

TEST_F (LibraryPaths, SetCurrentStoresTheSoundBeingEditedUnderATypedNameInTheChosenSlot)
{
    // The musician picks slot 6 in the list (its sound is recalled), then brings in a sound from
    // the Tetra with Recv.
    openLibraryWindow();
    clickRow ("slot-list", 5);
    ASSERT_TRUE (s.waitFor ("preset-current", "5 selected 5"));
    const auto slotBefore = s.get ("preset-slot 5");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (slotBefore); }));

    s.ask ("tetra-select 2 40");
    const auto program = s.get ("tetra-program " + juce::String (2 * slots + 40));
    s.click ("title Recv");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));
    const auto editBuffer = s.get ("edit-buffer");

    // SET CURRENT offers the current slot and the sound's name; a typed name replaces it.
    s.click ("libbut SET CURRENT");
    ASSERT_TRUE (s.waitFor ("library-window", "shown PRESET BANK chooser 5"));
    EXPECT_EQ (s.get ("preset-current"), "5 selected 5");
    typeInto ("slot-chooser-editor", "Stored Lead");
    s.screenshotLibrary ("library-set-current");
    s.click ("libbut OK");

    // Slot 6 holds the sound under its new name in bytes 0 to 399 and keeps the rest; it stays the
    // current program and is recalled into the edit buffer.
    ASSERT_TRUE (s.waitUntil ([&] { return juce::StringArray::fromTokens (s.get ("preset-names"), "|", "")[5] == "Stored Lead"; }));
    EXPECT_TRUE (s.waitFor ("library-window", "shown PRESET BANK"));
    const auto slot = s.get ("preset-slot 5");
    EXPECT_EQ (slot.substring (0, 800), withName (editBuffer.substring (0, 800), "Stored Lead"));
    EXPECT_EQ (slot.substring (800), slotBefore.substring (800));
    EXPECT_EQ (s.get ("preset-current"), "5 selected 5");
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (slot); }));
    s.screenshotLibrary ("library-set-current-stored");
}

TEST_F (LibraryPaths, ARenamedPresetBankSavedAsFxbComesBackWhenLoaded)
{
    openLibraryWindow();

    // A click on the third row makes that slot the current program; RENAME names it.
    clickRow ("slot-list", 2);
    ASSERT_TRUE (s.waitFor ("preset-current", "2 selected 2"));
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (s.get ("preset-slot 2")); }));
    s.click ("libbut RENAME");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("library-window").contains (" box Rename "); }));
    typeInto ("slot-editor", "Renamed Slot");
    s.click ("libbut OK");
    ASSERT_TRUE (s.waitUntil ([&] { return juce::StringArray::fromTokens (s.get ("preset-names"), "|", "")[2] == "Renamed Slot"; }));
    s.screenshotLibrary ("library-preset-renamed");
    const auto names = s.get ("preset-names");

    // SAVE › Save Preset Bank as: the header, then the 128 slots as the bank holds them.
    const auto bankFile = s.scratch.getChildFile ("mine.fxb");
    s.ask ("choose-file " + bankFile.getFullPathName());
    s.click ("libbut SAVE");
    s.click ("item Save Preset Bank as");
    ASSERT_TRUE (s.waitUntil ([&] { return bankFile.getSize() == presetBankHeaderBytes + slots * presetSlotBytes; }));
    juce::MemoryBlock saved;
    ASSERT_TRUE (bankFile.loadFileAsData (saved));
    const auto* bytes = static_cast<const char*> (saved.getData());
    EXPECT_EQ (juce::String (bytes, presetBankHeaderBytes), "Tetra4PluginBankVersion100");
    juce::StringArray slotHex;
    for (int slot = 0; slot < slots; ++slot)
    {
        slotHex.add (s.get ("preset-slot " + juce::String (slot)));
        EXPECT_EQ (juce::String::toHexString (bytes + presetBankHeaderBytes + slot * presetSlotBytes, presetSlotBytes, 0),
                   slotHex[slot]) << slot;
    }

    // LOAD › Load From Program Bank A replaces the slots; LOAD › Load Preset Bank File brings the
    // saved bank back whole.
    s.click ("libbut LOAD");
    s.click ("item Load From Program Bank A");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("preset-names") != names; }));

    s.ask ("choose-file " + bankFile.getFullPathName());
    s.click ("libbut LOAD");
    s.click ("item Load Preset Bank File");
    ASSERT_TRUE (s.waitFor ("preset-names", names));
    for (int slot = 0; slot < slots; ++slot)
        EXPECT_EQ (s.get ("preset-slot " + juce::String (slot)), slotHex[slot]) << slot;
    s.screenshotLibrary ("library-preset-bank-loaded");
}

TEST_F (LibraryPaths, ALibraryClearedWithoutSavingStaysClearedAfterAReopening)
{
    openLibraryWindow();
    s.click ("libbut LIBRARY");
    ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY"));
    s.click ("libbut LOAD");
    s.click ("item Load From Program Bank A");
    ASSERT_TRUE (s.waitFor ("library-rows", "128 selected -1 filter 0"));

    // Kept by the closing instance, found by the next.
    reopenOnLibraryPage();
    ASSERT_EQ (s.get ("library-rows"), "128 selected -1 filter 0");

    // CLEAR ALL, "Save Current Library?" answered NO: the library is gone, and stays gone.
    s.click ("libbut CLEAR ALL");
    ASSERT_TRUE (s.waitFor ("library-window", "shown LIBRARY overlay Save Current Library?"));
    s.screenshotLibrary ("library-clear-question");
    s.click ("libbut NO");
    ASSERT_TRUE (s.waitFor ("library-rows", "0 selected -1 filter 0"));
    reopenOnLibraryPage();
    EXPECT_EQ (s.get ("library-rows"), "0 selected -1 filter 0");
    EXPECT_EQ (s.get ("library-names"), "");
}
} // namespace

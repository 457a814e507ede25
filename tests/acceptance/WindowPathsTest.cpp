// The window as a musician meets it: real X clicks, wheel turns and drags on the window host's
// instrument window, then what reached the Tetra, the host and the files.

#include "SettledWindow.h"
#include "support/DsiPacking.h"

#include <gtest/gtest.h>

namespace
{
constexpr int filterFrequency = 20;      // the control and record position of the low-pass cutoff
constexpr int filterFrequencyNrpn = 15;  // the Tetra's number for it; layer B adds 200
constexpr int filterFrequencyMaximum = 164;

/** A session with the window open as at a later opening (no about box), its opening traffic done. */
class WindowPaths : public SettledWindow
{
protected:
    /** Byte n of a hex answer. */
    static int byteOf (const juce::String& hex, int n) { return hex.substring (2 * n, 2 * n + 2).getHexValue32(); }
};

TEST (WindowOpening, OpensOnTheTetraWithTheAboutBoxThatAClickCloses)
{
    WindowSession fresh (1148, 702, true);
    ASSERT_TRUE (fresh.isReady()) << fresh.failure;
    EXPECT_EQ (fresh.get ("about"), "shown");
    // The window asks the Tetra for its globals as it opens.
    EXPECT_TRUE (fresh.waitUntil ([&] { return fresh.get ("tetra-received").startsWith ("f001260ef7"); }));
    fresh.screenshot ("window-opening");

    fresh.click ("about");
    EXPECT_TRUE (fresh.waitFor ("about", "closed"));
    EXPECT_EQ (fresh.get ("view"), "97");
}

TEST_F (WindowPaths, ModeButtonsSwitchTheTetraBetweenProgramComboAndMulti)
{
    EXPECT_EQ (s.get ("mode"), "48 multi 0");

    s.click ("title COMBO");
    EXPECT_TRUE (s.waitFor ("mode", "49 multi 0"));
    EXPECT_TRUE (s.waitFor ("tetra-mode", "combo"));
    s.screenshot ("mode-combo");

    s.click ("title MULTI");
    EXPECT_TRUE (s.waitFor ("mode", "49 multi 1"));
    s.screenshot ("mode-combo-multi");

    s.click ("title PROGRAM");
    EXPECT_TRUE (s.waitFor ("tetra-mode", "program"));
    EXPECT_TRUE (s.get ("mode").startsWith ("48 "));
    s.screenshot ("mode-program");
}

TEST_F (WindowPaths, LayerButtonsChooseTheShownLayerOrVoice)
{
    s.click ("layer 1");
    EXPECT_TRUE (s.waitFor ("layer", "1 offset 200"));
    s.click ("layer 0");
    EXPECT_TRUE (s.waitFor ("layer", "0 offset 0"));

    s.click ("title COMBO");
    ASSERT_TRUE (s.waitFor ("mode", "49 multi 0"));
    const int voiceOffsets[] = { 512, 768, 1024, 1280 };
    for (int voice : { 3, 1, 2, 0 })
    {
        s.click ("layer " + juce::String (voice));
        EXPECT_TRUE (s.waitFor ("layer", juce::String (voice) + " offset " + juce::String (voiceOffsets[voice])));
    }
    s.click ("layer 2");
    s.screenshot ("combo-voice-3");
}

TEST_F (WindowPaths, TurningAKnobWithTheWheelSendsItsNrpnAndTellsTheHost)
{
    const auto knob = "control " + juce::String (filterFrequency);
    ASSERT_TRUE (s.wheel (knob, 3));

    // Three wheel steps up from 0, one per step.
    const int value = 3;
    ASSERT_TRUE (s.waitFor ("control-value " + juce::String (filterFrequency), juce::String (value)));
    // The Tetra holds the knob's value under the filter frequency's NRPN, and so does the edit buffer.
    EXPECT_TRUE (s.waitFor ("tetra-nrpn " + juce::String (filterFrequencyNrpn), juce::String (value)));
    EXPECT_EQ (byteOf (s.get ("edit-buffer"), filterFrequency), value);

    // The host saw the edit inside a gesture, as the normalised value of parameter 20.
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("gestures").contains ("end 20"); }));
    EXPECT_TRUE (s.get ("gestures").startsWith ("begin 20"));
    EXPECT_NEAR (s.get ("host 20").getFloatValue(), (float) value / filterFrequencyMaximum, 1.0e-4f);
    EXPECT_TRUE (s.get ("host-changes").contains ("20="));
    s.screenshot ("knob-turned");
}

TEST_F (WindowPaths, DraggingAKnobOfLayerBUpRaisesLayerBOnly)
{
    s.click ("layer 1");
    ASSERT_TRUE (s.waitFor ("layer", "1 offset 200"));
    const auto before = s.get ("control-value " + juce::String (filterFrequency)).getIntValue();

    ASSERT_TRUE (s.drag ("control " + juce::String (filterFrequency), 0, -40));

    int value = before;
    ASSERT_TRUE (s.waitUntil ([&] { return (value = s.get ("control-value " + juce::String (filterFrequency)).getIntValue()) > before; }));
    EXPECT_TRUE (s.waitFor ("tetra-nrpn " + juce::String (filterFrequencyNrpn + 200), juce::String (value)));
    EXPECT_EQ (s.get ("tetra-nrpn " + juce::String (filterFrequencyNrpn)), "-1");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("gestures").contains ("end 220"); })) << s.get ("gestures") << " / " << s.get ("host-changes");
    EXPECT_NEAR (s.get ("host 220").getFloatValue(), (float) value / filterFrequencyMaximum, 1.0e-4f);
    EXPECT_EQ (byteOf (s.get ("edit-buffer"), 200 + filterFrequency), value);
}

TEST_F (WindowPaths, AChannelChosenFromItsMenuCarriesTheEditsAndOutlivesAReopening)
{
    s.click ("channel");
    s.click ("item Channel 3");
    ASSERT_TRUE (s.waitFor ("channel", "3 Chan: 3"));

    // The knob's NRPN now goes out on channel 3 (controller status B2).
    s.ask ("clear");
    ASSERT_TRUE (s.wheel ("control " + juce::String (filterFrequency), 1));
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("tetra-received").contains ("b2630"); }));
    EXPECT_FALSE (s.get ("tetra-received").contains ("b0630"));

    // Closed and opened again, as a host reloads the plug-in: the settings folder keeps the channel.
    s.ask ("reopen");
    EXPECT_TRUE (s.waitFor ("channel", "3 Chan: 3"));
    s.screenshot ("channel-3-reopened");

    // It reopened its ports by their saved names: the next edit reaches the Tetra again.
    s.click ("about");
    ASSERT_TRUE (s.waitFor ("about", "closed"));
    s.ask ("clear");
    ASSERT_TRUE (s.wheel ("control " + juce::String (filterFrequency), 1));
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("tetra-received").contains ("b2630"); }));
}

TEST_F (WindowPaths, RecvBringsTheTetrasEditBufferIntoTheWindow)
{
    // The musician picks bank 2, program 6 on the instrument, then asks for it.
    s.ask ("tetra-select 1 5");
    const auto program = s.get ("tetra-program " + juce::String (128 + 5));
    s.click ("title Recv");

    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));
    EXPECT_TRUE (s.get ("tetra-received").contains ("f001260" "6f7"));
    s.screenshot ("recv-edit-buffer");

    // The state files say the same, and name the program in bank A's list as the banks hold it.
    const auto folder = s.scratch.getChildFile ("state");
    s.ask ("state " + folder.getFullPathName());
    EXPECT_TRUE (folder.getChildFile ("edit-buffer.txt").loadFileAsString().startsWith (program));
    EXPECT_EQ (folder.getChildFile ("bank-names-0.txt").loadFileAsString().trim(),
               s.get ("bank-names 0").replace ("|", "\n"));
    EXPECT_EQ (juce::StringArray::fromLines (folder.getChildFile ("host-values.txt").loadFileAsString().trim()).size(), 1059);
}

TEST_F (WindowPaths, RecvInComboModeBringsTheTetrasComboIntoTheFourVoices)
{
    s.click ("title COMBO");
    ASSERT_TRUE (s.waitFor ("tetra-mode", "combo"));
    s.ask ("tetra-select-combo 9");
    const auto combo = s.get ("tetra-combo 9");
    s.click ("title Recv");

    // Voice v's 200 parameters come from the combo's 256-byte block v.
    const auto voicesMatch = [&]
    {
        const auto buffer = s.get ("edit-buffer");
        for (int v = 0; v < 4; ++v)
            if (buffer.substring (v * 400, v * 400 + 400) != combo.substring (v * 512, v * 512 + 400))
                return false;
        return true;
    };
    EXPECT_TRUE (s.waitUntil (voicesMatch));
    s.screenshot ("recv-combo");
}

TEST_F (WindowPaths, EditCopyThenPasteBringsBackTheCopiedProgram)
{
    s.ask ("tetra-select 2 40");
    const auto program = s.get ("tetra-program " + juce::String (2 * 128 + 40));
    s.click ("title Recv");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));

    s.click ("title EDIT");
    s.click ("item-starting Copy Program: ");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("menu-age") == "-1"; }));

    s.ask ("tetra-select 0 0");
    const auto other = s.get ("tetra-program 0");
    s.click ("title Recv");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (other); }));

    s.click ("title EDIT");
    s.click ("item-starting Paste ");
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));
    s.screenshot ("edit-pasted");
}

TEST_F (WindowPaths, FileSaveWritesTheProgramAndFileLoadBringsItBack)
{
    s.ask ("tetra-select 0 20");
    const auto program = s.get ("tetra-program 20");
    s.click ("title Recv");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); }));

    const auto file = s.scratch.getChildFile ("saved.t4p");
    s.ask ("choose-file " + file.getFullPathName());
    s.click ("title FILE");
    ASSERT_FALSE (s.waitForPlace ("item-starting Save ").isEmpty());
    s.screenshot ("file-menu");
    s.click ("item-starting Save ");
    ASSERT_TRUE (s.waitUntil ([&] { return file.getSize() == 444; }));
    EXPECT_TRUE (s.get ("file-requests").startsWith ("save "));

    // The file is the program edit buffer dump that the Tetra itself would send for the program.
    juce::MemoryBlock block, programBytes;
    programBytes.loadFromHexString (program);
    ASSERT_EQ (programBytes.getSize(), 384u);
    const auto packed = TestDsiPacking::pack (static_cast<const std::uint8_t*> (programBytes.getData()), programBytes.getSize());
    std::vector<std::uint8_t> dump { 0xf0, 0x01, 0x26, 0x03 };
    dump.insert (dump.end(), packed.begin(), packed.end());
    dump.push_back (0xf7);
    ASSERT_TRUE (file.loadFileAsData (block));
    EXPECT_EQ (std::vector<std::uint8_t> (static_cast<const std::uint8_t*> (block.getData()),
                                          static_cast<const std::uint8_t*> (block.getData()) + block.getSize()),
               dump);

    // Another program comes in, then the file brings the saved one back.
    s.ask ("tetra-select 3 100");
    const auto other = s.get ("tetra-program " + juce::String (3 * 128 + 100));
    s.click ("title Recv");
    ASSERT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (other); }));

    s.ask ("choose-file " + file.getFullPathName());
    s.click ("title FILE");
    s.click ("item Load Single Program");
    EXPECT_TRUE (s.waitUntil ([&] { return s.get ("edit-buffer").startsWith (program); })) << program << "\n" << s.get ("edit-buffer") << "\n" << s.get ("file-requests");
    s.screenshot ("file-loaded");
}
} // namespace

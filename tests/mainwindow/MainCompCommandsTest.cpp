// The title strip's commands as the simulated Tetra and the window see them: the mode and multi
// switches with their NRPNs and SysEx, the edit-buffer request, the layer buttons, the views, the
// EDIT, FILE and Send menus through the scripted prompts, the FILE menu's save and load through a
// file, the channel menu and the display's program and combo menus.

#include "editor/EditorPanel.h"
#include "editor/SeqPanel.h"
#include "librarian/BankComp.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "model/Bank_Program.h"
#include "model/DsiPackedForm.h"
#include "model/VirBank.h"
#include "widgets/LCD_Comp.h"
#include "widgets/ProgBar.h"
#include "support/TestPictures.h"
#include "editor/FlashPanel.h"
#include "mainwindow/KeyBrd.h"

#include <gtest/gtest.h>

using namespace windowtest;
using traffic::Bytes;

namespace
{
// The ARGB colours a title-strip mode button shows when on and when off; modeColour reads the same
// ARGB form, so the tests compare plain integers.
const juce::uint32 modeOn = MainWindowLayout::modeButtonOnColour;
const juce::uint32 modeOff = MainWindowLayout::modeButtonOffColour;

/** An open window with the about box closed and the opening's own messages and events taken. */
struct CommandWindow
{
    // Every test, and every case in the table-driven loops, builds its own window, so nothing a
    // case sets (mode, multi, base channel, layer) carries over into the next.
    CommandWindow()
    {
        w.openSettled();
    }

    // Both accessors dereference the window's members and are valid only once openSettled has
    // built them.
    MainComp& main() { return *w.main; }
    EditorPanel& panel() { return *w.main->editorPanel; }

    /** A click on the title strip's button with this id, as its change message delivers it. */
    /** A click on a title-strip button, then the answers of the menus and choosers it opens. */
    void click (int id)
    {
        // The button pointer goes through changeListenerCallback, the same entry point its change
        // message uses. answerPrompts then consumes the queued menuChoices and fileChoices, so the
        // choices must be queued before the click.
        main().changeListenerCallback (main().titleBar->buttonWithId (id));
        w.prompts.answerPrompts();
    }
    /** A change message from `source`, then the answers of the menus and choosers it opens. */
    void changed (juce::ChangeBroadcaster* source)
    {
        main().changeListenerCallback (source);
        w.prompts.answerPrompts();
    }
    // Unlike click and changed, this does not call answerPrompts, so any queued menu choices stay
    // queued for the next prompt.
    void clickLayerButton (int k) { main().changeListenerCallback (panel().layerButtons[(size_t) k].get()); }

    // k indexes layerButtons directly; the tests use only 0 to 3.
    juce::String caption (int k) { return panel().layerButtons[(size_t) k]->text; }
    // The colour comes from the inner TextButton's buttonColourId, the one place the on and off
    // states differ in these tests.
    juce::uint32 modeColour (int id)
    {
        return main().titleBar->buttonWithId (id)->innerButton->findColour (juce::TextButton::buttonColourId).getARGB();
    }

    // The copy is taken under dataLock, so the snapshot cannot change while it is taken, and
    // vectors compare with == in one step.
    std::vector<juce::uint8> editBuffer()
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        const auto& buffer = w.link.presetBank.editBuffer;
        return { buffer.begin(), buffer.end() };
    }

    // The buffer is first resized to presetSlotSize, so the loaded and saved comparisons cover the
    // whole slot.
    void fillEditBuffer (int seed)
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        auto& buffer = w.link.presetBank.editBuffer;
        buffer.resize (kervex::model::presetSlotSize);
        // Byte i becomes (i × 13 + seed × 7) % 128, which always fits in 7 bits. Seed 1 gives byte
        // 0 = 7 and byte 1 = 20; seed 2 gives byte 0 = 14. Different seeds therefore tell a loaded
        // sound from the one already there.
        for (int i = 0; i < buffer.size(); ++i)
            buffer.set (i, (juce::uint8) ((i * 13 + seed * 7) % 128));
    }

    /** The texts of the last menu offered, a separator as "-". */
    std::vector<juce::String> lastMenuTexts()
    {
        // With no menu offered the list stays empty, so a failed expectation shows an empty list
        // and nothing is dereferenced.
        std::vector<juce::String> texts;
        if (w.prompts.offeredMenus.empty())
            return texts;
        for (const auto& item : w.prompts.offeredMenus.back().items)
            texts.push_back (item.isSeparator ? juce::String ("-") : item.text);
        return texts;
    }

    // Separators carry no id and are skipped, so the list holds only choosable ids. It calls
    // back(), so at least one menu must have been offered.
    std::vector<int> lastMenuIds()
    {
        std::vector<int> ids;
        for (const auto& item : w.prompts.offeredMenus.back().items)
            if (! item.isSeparator)
                ids.push_back (item.itemId);
        return ids;
    }

    std::vector<traffic::Event> takeEvents() { return traffic::takeEvents (w.link); }

    ConnectedWindow w;
};

// The parts are appended in the order given, and takeSent compares messages in order, so the order
// of the parts is the expected order on the wire.
std::vector<Bytes> concat (std::initializer_list<std::vector<Bytes>> parts)
{
    std::vector<Bytes> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// The channel is given as the tests count it: 1 for base channel 1, 14 for base channel 14.
std::vector<Bytes> nrpnOn (int channel, int number, int value) { return traffic::nrpn (channel, number, value); }

// The mode switches send this after their NRPNs when the mode becomes program, and comboModeSysEx
// when it becomes combo; the two differ only in the fourth byte.
const Bytes programModeSysEx { 0xF0, 0x01, 0x26, 0x30, 0xF7 };
const Bytes comboModeSysEx { 0xF0, 0x01, 0x26, 0x31, 0xF7 };
} // namespace

// Mode and multi switches ------------------------------------------------------------------------

TEST (MainCompCommands, ModeAndMultiSwitchesTellTheTetraAndShowTheirLayers)
{
    // One mode or multi switch: the state before it, the title-strip id clicked, and the traffic,
    // layer captions, label, layer offset and multi flag expected after it.
    struct Case
    {
        const char* name;
        TetraMode startMode;
        bool startMulti;
        int baseChannel;
        int id;
        std::vector<Bytes> sent;
        std::vector<juce::String> captions;   // of the buttons in use
        const char* label;
        int offset;
        bool multiAfter;
    };

    // In the table, PROGRAM (48) and COMBO (49) send NRPN 413, then 407, then a mode SysEx. MULTI
    // (100) sends 407, 413 and 407 again, with no SysEx. 413 carries 1 exactly in the combo cases,
    // and 407 follows multiAfter. Channel captions count up from the base channel, so base 14
    // gives 14 to 17. The offset is 0 only for non-multi program mode.
    const Case cases[] {
        { "PROGRAM in program mode", tetraProgramMode, false, 1, 48,
          concat ({ nrpnOn (1, 413, 0), nrpnOn (1, 407, 0), { programModeSysEx } }), { "Layer A", "Layer B" }, "A", 0, false },
        { "COMBO without multi mode", tetraProgramMode, false, 1, 49,
          concat ({ nrpnOn (1, 413, 1), nrpnOn (1, 407, 0), { comboModeSysEx } }),
          { "Voice 1", "Voice 2", "Voice 3", "Voice 4" }, "V-1", 512, false },
        { "COMBO in multi mode on channel 3", tetraProgramMode, true, 3, 49,
          concat ({ nrpnOn (3, 413, 1), nrpnOn (3, 407, 1), { comboModeSysEx } }),
          { "Chan. 3", "Chan. 4", "Chan. 5", "Chan. 6" }, "Ch-3", 512, true },
        { "MULTI on in program mode", tetraProgramMode, false, 1, 100,
          concat ({ nrpnOn (1, 407, 1), nrpnOn (1, 413, 0), nrpnOn (1, 407, 1) }),
          { "Chan. 1", "Chan. 2", "Chan. 3", "Chan. 4" }, "Ch-1", 512, true },
        { "MULTI off in combo mode", tetraComboMode, true, 2, 100,
          concat ({ nrpnOn (2, 407, 0), nrpnOn (2, 413, 1), nrpnOn (2, 407, 0) }),
          { "Voice 1", "Voice 2", "Voice 3", "Voice 4" }, "V-1", 512, false },
        { "PROGRAM from multi combo mode on channel 14", tetraComboMode, true, 14, 48,
          concat ({ nrpnOn (14, 413, 0), nrpnOn (14, 407, 1), { programModeSysEx } }),
          { "Chan. 14", "Chan. 15", "Chan. 16", "Chan. 17" }, "Ch-14", 512, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CommandWindow e;
        auto& link = e.w.link;
        // Base channel and multi are set before applyMode, so the starting captions and traffic
        // already use them.
        link.baseChannel = c.baseChannel;
        link.multiMode = c.startMulti;
        e.main().applyMode (c.startMode, false);
        // Layer 1 is selected first, so the later check that currentLayer is 0 shows that the
        // switch resets the layer. takeSent then drops what applyMode and the layer click sent.
        e.clickLayerButton (1);
        e.w.takeSent();

        e.click (c.id);

        EXPECT_EQ (e.w.takeSent(), c.sent);
        EXPECT_EQ (link.multiMode.load(), c.multiAfter);
        // MULTI keeps the current mode, so the result is combo for COMBO, or for MULTI started in
        // combo mode. "MULTI off in combo mode" therefore expects combo; "PROGRAM from multi combo
        // mode" does not.
        const bool combo = c.id == 49 || (c.id == 100 && c.startMode == tetraComboMode);
        EXPECT_EQ (link.mode.load(), combo ? tetraComboMode : tetraProgramMode);
        EXPECT_EQ (link.currentLayer.load(), 0);
        EXPECT_EQ (link.layerOffset, c.offset);
        EXPECT_EQ (e.panel().layerLabel->text, c.label);

        // Four captions mean the four-voice or four-channel view. There, buttons 2 and 3 show and
        // the split strip and controls 99 and 100 hide; the two-layer program view is the reverse.
        const bool four = c.captions.size() == 4;
        for (size_t k = 0; k < c.captions.size(); ++k)
            EXPECT_EQ (e.caption ((int) k), c.captions[k]) << "button " << k;
        for (int k = 2; k < 4; ++k)
            EXPECT_EQ (e.panel().layerButtons[(size_t) k]->isVisible(), four) << "button " << k;
        EXPECT_EQ (e.panel().splitStrip->isVisible(), ! four);
        EXPECT_EQ (e.panel().controls[99]->isVisible(), ! four);
        EXPECT_EQ (e.panel().controls[100]->isVisible(), ! four);

        // PROGRAM and COMBO light in turn with the mode, while MULTI lights with the multi flag in
        // either mode.
        EXPECT_EQ (e.modeColour (48), combo ? modeOff : modeOn);
        EXPECT_EQ (e.modeColour (49), combo ? modeOn : modeOff);
        EXPECT_EQ (e.modeColour (100), c.multiAfter ? modeOn : modeOff);
    }
}

TEST (MainCompCommands, ModeSwitchesCloseTheShownBankBrowserFirst)
{
    // Id 99 is BANKS, which opens the bank browser. Each of the three switches must close it both
    // in the window's flag and in the component's visibility.
    for (const int id : { 48, 49, 100 })
    {
        SCOPED_TRACE (id);
        CommandWindow e;
        e.click (99);
        ASSERT_TRUE (e.main().bankBrowserShown);
        e.click (id);
        EXPECT_FALSE (e.main().bankBrowserShown);
        EXPECT_FALSE (e.main().bankBrowser->isVisible());
    }
}

TEST (MainCompCommands, TheCombosVoicesInMultiModeShowInTheWindow)
{
    CommandWindow e;
    // Choice 3 in the channel menu picks "Channel 3" (ids 1 to 16 match channels). MULTI, COMBO
    // and layer button 2 then give the label Ch-5, which is base 3 plus 2.
    e.w.prompts.menuChoices = { 3 };
    e.changed (e.main().titleBar->channelLabel.get());
    e.click (100);
    e.click (49);
    e.clickLayerButton (2);

    // "Chan: 3" in the strip, COMBO and MULTI on, the four channel buttons with the third one's
    // label, no split strip.
    const auto picture = testpictures::snapshot (e.main());
    EXPECT_EQ (e.panel().layerLabel->text, "Ch-5");
    // Only the written file's existence is checked; the picture's pixels are compared with
    // nothing.
    EXPECT_TRUE (testpictures::writeTestPicture (picture, "kervex-window-combo-multi.png").existsAsFile());
}

// The edit-buffer request ------------------------------------------------------------------------

TEST (MainCompCommands, RecvAsksForTheEditBufferOfTheMode)
{
    CommandWindow e;
    // The Recv request differs by mode. applyMode's own traffic is taken before the second click,
    // so only the request itself is compared.
    e.click (71);
    EXPECT_EQ (e.w.takeSent(), (std::vector<Bytes> { { 0xF0, 0x01, 0x26, 0x06, 0xF7 } }));

    e.main().applyMode (tetraComboMode, false);
    e.w.takeSent();
    e.click (71);
    EXPECT_EQ (e.w.takeSent(), (std::vector<Bytes> { { 0xF0, 0x01, 0x26, 0x38, 0xF7 } }));
}

TEST (MainCompCommands, RecvShowsTheTetrasProgramOnEveryControlOfTheShownLayer)
{
    CommandWindow e;
    // The simulated Tetra holds a program built by patternOf with seed 5. settle delivers its
    // reply to the Recv request, and handleUpdateNowIfNeeded pushes the new buffer to the
    // controls.
    auto program = traffic::patternOf (SimulatedTetra::programBytes, 5);
    e.w.tetra.setProgramEditBuffer (program);

    e.clickLayerButton (1);
    e.click (71);
    e.w.settle();
    e.main().handleUpdateNowIfNeeded();

    const auto buffer = e.editBuffer();
    ASSERT_GE (buffer.size(), 400u);
    // Only the first programBytes bytes come from the Tetra, so only those are compared.
    for (int i = 0; i < SimulatedTetra::programBytes; ++i)
        ASSERT_EQ (buffer[(size_t) i], program[(size_t) i]) << "byte " << i;

    // Layer B is shown: every control shows its byte of block 1 (one value for split and key mode).
    for (int p = 0; p < 117; ++p)
    {
        auto& control = *e.panel().controls[p];
        // Control p shows byte 200 + p of block 1, so p = 20 reads byte 220. Controls 99 and 100
        // read bytes 99 and 100 of block 0 for either layer. jlimit is applied because a control
        // keeps its value inside its own range.
        const int source = p == 99 || p == 100 ? p : 200 + p;
        EXPECT_EQ (control.value, juce::jlimit (control.minimum, control.maximum, (int) buffer[(size_t) source])) << "control " << p;
    }
}

// Layers, views, assign mode, panels -------------------------------------------------------------

TEST (MainCompCommands, LayerButtonsSelectTheLayerOfTheModeAsTheTableGivesIt)
{
    // One layer button press: the mode and multi flag before it, the button index n, and the
    // expected layer offset, label, split side and shown block.
    struct Case
    {
        const char* name;
        TetraMode mode;
        bool multi;
        int n, offset;
        const char* label;
        int side;     ///< the split strip's shaded side, -1 where the strip does not show
        int block;    ///< the edit buffer's block the controls show
    };
    // In combo mode or multi, the offset is 512 + 256 × n, so voice 3 (n = 2) gives 1024. In
    // non-multi program mode, layer B gives 200, and button 3 keeps both the offset and block 1.
    // Multi labels count from base channel 2, so n = 3 gives Ch-5.
    const Case cases[] {
        { "program, layer A", tetraProgramMode, false, 0, 0, "A", ZoneSide::shadeAbove, 0 },
        { "program, layer B", tetraProgramMode, false, 1, 200, "B", ZoneSide::shadeBelow, 1 },
        { "program, button 3 changes nothing but the layer", tetraProgramMode, false, 2, 200, "B", ZoneSide::shadeBelow, 1 },
        { "program multi, channel 4", tetraProgramMode, true, 3, 1280, "Ch-5", -1, 3 },
        { "combo, voice 1", tetraComboMode, false, 0, 512, "V-1", -1, 0 },
        { "combo, voice 3", tetraComboMode, false, 2, 1024, "V-3", -1, 2 },
        { "combo, voice 4", tetraComboMode, false, 3, 1280, "V-4", -1, 3 },
        { "combo multi, voice 2", tetraComboMode, true, 1, 768, "Ch-3", -1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CommandWindow e;
        e.w.link.baseChannel = 2;
        e.w.link.multiMode = c.multi;
        e.main().applyMode (c.mode, false);
        // Each block's filter frequency tells which block the controls show.
        {
            const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
            // Byte block × 200 + 20 becomes 10 + block, so block 3 puts 13 into byte 620, and
            // control 20's value names the block it reads.
            for (int block = 0; block < 4; ++block)
                e.w.link.presetBank.editBuffer.set (block * 200 + 20, (juce::uint8) (10 + block));
        }
        // Layer B first, so that a button that changes nothing shows it.
        if (c.mode == tetraProgramMode && ! c.multi)
            e.clickLayerButton (1);

        // The button's own press reaches the window through its change message.
        auto& button = *e.panel().layerButtons[(size_t) c.n];
        // pressAt queues the button's change message and dispatchPendingMessages delivers it at
        // once, so the window reacts before the checks.
        button.pressAt (2, 2);
        button.dispatchPendingMessages();

        EXPECT_EQ (e.w.link.currentLayer.load(), c.n);
        EXPECT_EQ (e.w.link.layerOffset, c.offset);
        EXPECT_EQ (e.panel().layerLabel->text, c.label);
        EXPECT_EQ (e.panel().controls[20]->value, 10 + c.block);
        // The side is checked only in the cases that give one, since elsewhere the strip is
        // hidden.
        if (c.side >= 0)
        {
            EXPECT_EQ (e.panel().splitStrip->side, c.side);
        }
        // Selecting a layer sends nothing to the Tetra in any case of the table.
        EXPECT_TRUE (e.w.takeSent().empty());
    }
}

TEST (MainCompCommands, TheAssignButtonTogglesTheAssignControlsInEitherMode)
{
    for (const auto mode : { tetraProgramMode, tetraComboMode })
    {
        SCOPED_TRACE (mode);
        CommandWindow e;
        e.main().applyMode (mode, false);
        auto& assign = *e.panel().assignButton;
        // The assign button is pressed like a real click, twice, and control 111's visibility must
        // flip each time in both modes.
        assign.pressAt (2, 2);
        assign.dispatchPendingMessages();
        EXPECT_TRUE (e.panel().controls[111]->isVisible());
        assign.pressAt (2, 2);
        assign.dispatchPendingMessages();
        EXPECT_FALSE (e.panel().controls[111]->isVisible());
    }
}

TEST (MainCompCommands, ViewAssignBanksAndWriteButtonsSwitchTheirState)
{
    CommandWindow e;
    auto& main = e.main();

    // The window's view changes from 97 to 98 with the sequencer button and back to 97 with the
    // sequencer panel's program button, together with that panel's visibility.
    main.changeListenerCallback (e.panel().sequencerButton.get());
    EXPECT_EQ (main.view, 98);
    EXPECT_TRUE (main.seqPanel->isVisible());
    main.changeListenerCallback (&main.seqPanel->programButton);
    EXPECT_EQ (main.view, 97);
    EXPECT_FALSE (main.seqPanel->isVisible());

    // The assign button swaps its id between 190 and 191 and changes its text on each press; id
    // 191 goes with the assign controls showing.
    main.changeListenerCallback (e.panel().assignButton.get());
    EXPECT_EQ (e.panel().assignButton->id, 191);
    EXPECT_EQ (e.panel().assignButton->text, "Push It!");
    EXPECT_TRUE (e.panel().controls[111]->isVisible());
    main.changeListenerCallback (e.panel().assignButton.get());
    EXPECT_EQ (e.panel().assignButton->id, 190);
    EXPECT_FALSE (e.panel().controls[111]->isVisible());

    // BANKS twice shows and hides the bank browser; its OK closes it as BANKS does.
    e.click (99);
    // BANKS shows the browser, a second BANKS hides it, and after a third BANKS the browser's OK
    // button hides it again.
    EXPECT_TRUE (main.bankBrowserShown);
    EXPECT_TRUE (main.bankBrowser->isVisible());
    e.click (99);
    EXPECT_FALSE (main.bankBrowserShown);
    EXPECT_FALSE (main.bankBrowser->isVisible());
    e.click (99);
    main.changeListenerCallback (&main.bankBrowser->okButton);
    EXPECT_FALSE (main.bankBrowserShown);

    // An id that is no command does nothing.
    main.handleAppBarCommand (12345);
    EXPECT_TRUE (e.w.takeSent().empty());
}

// Menus -------------------------------------------------------------------------------------------

TEST (MainCompCommands, EditFileAndSendMenusOfferTheirItemsInEachMode)
{
    CommandWindow e;
    auto& link = e.w.link;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        // Slot 5 is named so that the Send menu's bank item has a known name. slotName is that
        // name padded with spaces to 16 characters, which is how the menu shows it.
        setPresetNameInBank (link.presetBank, 5, "Slot Five");
    }
    link.currentPresetSlot = 5;
    // The lambda reads layer A's name under dataLock at each call, so the expected texts use the
    // name as it stands when the table is built.
    const auto layerA = [&] { const EditDataLock::ScopedLockType guard (link.dataLock); return layerProgramName (link.presetBank, 0); };
    const juce::String slotName ("Slot Five       ");

    struct Case { TetraMode mode; int id; std::vector<juce::String> texts; std::vector<int> ids; };
    // Menu 73 offers copy and paste, 75 offers load and save (with About after a separator in
    // program mode only), and 701 offers two send items. "Paste " ends with an empty name because
    // nothing has been copied yet.
    const Case cases[] {
        { tetraProgramMode, 73, { "Copy Program: " + layerA(), "Paste " }, { 1, 2 } },
        { tetraComboMode, 73, { "Copy Combo: " + layerA(), "Paste " }, { 1, 2 } },
        { tetraProgramMode, 75, { "Load Single Program", "Save " + layerA(), "-", "About" }, { 1, 2, 3 } },
        { tetraComboMode, 75, { "Load Single Combo", "Save " + layerA() }, { 1, 2 } },
        { tetraProgramMode, 701, { "Current Preset: " + layerA(), "FX Bank Preset: " + slotName }, { 1, 2 } },
        { tetraComboMode, 701, { "Current Preset: " + layerA(), "FX Bank Preset: " + slotName }, { 1, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " in mode " + juce::String ((int) c.mode));
        e.main().applyMode (c.mode, false);
        e.w.prompts.offeredMenus.clear();
        e.click (c.id);
        // Each click must offer exactly one menu, attached to the clicked button, with every
        // non-separator item enabled.
        ASSERT_EQ (e.w.prompts.offeredMenus.size(), 1u);
        EXPECT_EQ (e.lastMenuTexts(), c.texts);
        EXPECT_EQ (e.lastMenuIds(), c.ids);
        EXPECT_EQ (e.w.prompts.offeredMenus.back().targetComponent, e.main().titleBar->buttonWithId (c.id));
        for (const auto& item : e.w.prompts.offeredMenus.back().items)
            EXPECT_TRUE (item.isSeparator || item.isEnabled);
    }

    // Once something was copied, paste names it.
    e.main().applyMode (tetraProgramMode, false);
    // The first click picks Copy (id 1). The second click's choice 0 matches no item, so that menu
    // only shows its texts for the check.
    e.w.prompts.menuChoices = { 1, 0 };
    e.click (73);
    e.click (73);
    EXPECT_TRUE (link.presetBank.clipboardFilled);
    EXPECT_EQ (e.lastMenuTexts()[1], "Paste " + layerA());
}

TEST (MainCompCommands, SaveThenLoadSingleProgramGivesBackTheEditBuffer)
{
    CommandWindow e;
    // createTempFile gives an unused name, which the test turns into a folder for its own file.
    const auto folder = juce::File::createTempFile ("kervex-save-load");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("round trip.t4p");

    e.fillEditBuffer (1);
    const auto saved = e.editBuffer();

    // Choice 2 picks Save, and the queued file answers the save chooser.
    e.w.prompts.menuChoices = { 2 };
    e.w.prompts.fileChoices = { file };
    e.click (75);

    // The program dump: 444 bytes, F0 01 26 03, the packed bytes 0 to 383, F7.
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // 444 bytes are the four header bytes checked below, 439 packed bytes and the closing F7.
    // Unpacking those 439 bytes yields the 384 saved bytes.
    ASSERT_EQ (written.getSize(), 444u);
    const auto* bytes = static_cast<const juce::uint8*> (written.getData());
    EXPECT_EQ (std::vector<int> (bytes, bytes + 4), (std::vector<int> { 0xF0, 0x01, 0x26, 0x03 }));
    EXPECT_EQ (bytes[443], 0xF7);
    std::vector<juce::uint8> unpacked (384);
    DsiPackedForm::unpack (bytes + 4, 439, unpacked.data(), 384);
    EXPECT_EQ (unpacked, std::vector<juce::uint8> (saved.begin(), saved.begin() + 384));

    // Another sound, then the file loaded back.
    e.fillEditBuffer (2);
    // Seed 2 gives a different sound, so a load can be told from the bytes already in the buffer.
    // Sent traffic and events are taken first, so the checks after loading see only the load's
    // effects.
    const auto other = e.editBuffer();
    e.w.takeSent();
    e.takeEvents();
    e.w.prompts.menuChoices = { 1 };
    e.w.prompts.fileChoices = { file };
    e.click (75);

    const auto loaded = e.editBuffer();
    ASSERT_EQ (loaded.size(), saved.size());
    EXPECT_EQ (std::vector<juce::uint8> (loaded.begin(), loaded.begin() + 384), std::vector<juce::uint8> (saved.begin(), saved.begin() + 384));
    // Bytes 384 to 399 travel in no dump; bytes 400 on keep the sound that was there.
    EXPECT_EQ (std::vector<juce::uint8> (loaded.begin() + 384, loaded.begin() + 400), std::vector<juce::uint8> (16, 0));
    // The load replaces exactly bytes 0 to 399, sends nothing, and raises a single
    // editBufferLoaded event.
    EXPECT_EQ (std::vector<juce::uint8> (loaded.begin() + 400, loaded.end()), std::vector<juce::uint8> (other.begin() + 400, other.end()));
    EXPECT_TRUE (e.w.takeSent().empty());
    EXPECT_EQ (e.takeEvents(), (std::vector<traffic::Event> { { StateEventType::editBufferLoaded, 0, 0 } }));

    // A cancelled chooser loads nothing.
    e.w.prompts.menuChoices = { 1 };
    e.click (75);
    EXPECT_EQ (e.editBuffer(), loaded);
    EXPECT_TRUE (e.takeEvents().empty());

    // The folder is removed only when every ASSERT before this point has passed.
    folder.deleteRecursively();
}

TEST (MainCompCommands, SaveAndLoadSingleComboThroughAFile)
{
    CommandWindow e;
    const auto folder = juce::File::createTempFile ("kervex-combo");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("combo.t4_c");
    // In combo mode the same FILE items save and load a combo instead of a program.
    e.main().applyMode (tetraComboMode, false);

    e.fillEditBuffer (3);
    const auto saved = e.editBuffer();
    e.w.prompts.menuChoices = { 2 };
    e.w.prompts.fileChoices = { file };
    e.click (75);

    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // The combo file is 1176 bytes: a four-byte header ending 0x37, the packed data and F7.
    ASSERT_EQ (written.getSize(), 1176u);
    const auto* bytes = static_cast<const juce::uint8*> (written.getData());
    EXPECT_EQ (std::vector<int> (bytes, bytes + 4), (std::vector<int> { 0xF0, 0x01, 0x26, 0x37 }));
    EXPECT_EQ (bytes[1175], 0xF7);

    e.fillEditBuffer (4);
    const auto other = e.editBuffer();
    e.w.prompts.menuChoices = { 1 };
    e.w.prompts.fileChoices = { file };
    e.click (75);

    const auto loaded = e.editBuffer();
    // Loading restores bytes 0 to 799, the four 200-byte blocks, and keeps every byte from 800 on.
    EXPECT_EQ (std::vector<juce::uint8> (loaded.begin(), loaded.begin() + 800), std::vector<juce::uint8> (saved.begin(), saved.begin() + 800));
    EXPECT_EQ (std::vector<juce::uint8> (loaded.begin() + 800, loaded.end()), std::vector<juce::uint8> (other.begin() + 800, other.end()));
    folder.deleteRecursively();
}

TEST (MainCompCommands, SendCurrentPresetRewritesTheEditBufferAndSendsNothing)
{
    for (const auto mode : { tetraProgramMode, tetraComboMode })
    {
        SCOPED_TRACE ((int) mode);
        CommandWindow e;
        e.main().applyMode (mode, false);
        e.fillEditBuffer (5);
        const auto before = e.editBuffer();
        e.w.takeSent();
        e.takeEvents();

        // Choice 1 is "Current Preset". The buffer stays byte for byte the same and nothing is
        // sent, yet one editBufferLoaded event is raised.
        e.w.prompts.menuChoices = { 1 };
        e.click (701);

        EXPECT_EQ (e.editBuffer(), before);
        EXPECT_TRUE (e.w.takeSent().empty());
        EXPECT_EQ (e.takeEvents(), (std::vector<traffic::Event> { { StateEventType::editBufferLoaded, 0, 0 } }));
    }
}

TEST (MainCompCommands, SendFxBankPresetRecallsTheCurrentPresetSlot)
{
    CommandWindow e;
    auto& link = e.w.link;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        auto* slot = link.presetBank.slot (9);
        // Slot 9's byte i becomes i % 100, a pattern that tells slot 9 apart from the seeded edit
        // buffer.
        for (int i = 0; i < 1000; ++i)
            slot[i] = (juce::uint8) (i % 100);
    }
    link.currentPresetSlot = 9;
    // Choice 2, "FX Bank Preset", copies the whole 1000-byte slot named by currentPresetSlot into
    // the edit buffer.
    e.w.prompts.menuChoices = { 2 };
    e.click (701);

    const auto buffer = e.editBuffer();
    ASSERT_EQ (buffer.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (buffer[(size_t) i], i % 100) << i;
}

TEST (MainCompCommands, FileAboutTogglesTheAboutBox)
{
    CommandWindow e;
    // Choice 3 is About in program mode. The first click shows the about panel, and the second
    // removes it, setting the pointer back to null.
    e.w.prompts.menuChoices = { 3, 3 };
    e.click (75);
    EXPECT_TRUE (e.main().aboutShown);
    EXPECT_NE (e.main().aboutPanel, nullptr);
    e.click (75);
    EXPECT_FALSE (e.main().aboutShown);
    EXPECT_EQ (e.main().aboutPanel, nullptr);
}

// Channel menu ------------------------------------------------------------------------------------

TEST (MainCompCommands, TheChannelMenuSetsTheBaseChannelAndItsCaptions)
{
    CommandWindow e;
    auto& link = e.w.link;
    auto& label = *e.main().titleBar->channelLabel;
    // Multi mode is on, so a new base channel must also change the layer captions.
    link.multiMode = true;
    e.main().applyMode (tetraProgramMode, false);

    // Dismissed: nothing changes.
    e.changed (&label);
    // The dismissed menu lists 16 channels, all enabled and none ticked, even the current channel
    // 1, and the base channel and label stay unchanged.
    ASSERT_EQ (e.w.prompts.offeredMenus.size(), 1u);
    std::vector<juce::String> expected;
    for (int ch = 1; ch <= 16; ++ch)
        expected.push_back ("Channel " + juce::String (ch));
    EXPECT_EQ (e.lastMenuTexts(), expected);
    EXPECT_EQ (e.w.prompts.offeredMenus.back().targetComponent, &label);
    for (const auto& item : e.w.prompts.offeredMenus.back().items)
    {
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }
    EXPECT_EQ (link.baseChannel.load(), 1);
    EXPECT_EQ (label.text, "Chan: 1");

    e.w.prompts.menuChoices = { 16 };
    e.changed (&label);
    // Choice 16 sets the base channel, stores it in settings byte 6 and updates the label. The
    // four multi captions count on from it, 16 to 19.
    EXPECT_EQ (link.baseChannel.load(), 16);
    EXPECT_EQ (link.settingsBlock.getByte (6), 16);
    EXPECT_EQ (label.text, "Chan: 16");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (e.caption (k), "Chan. " + juce::String (16 + k));

    // Without multi mode the layer captions stay.
    link.multiMode = false;
    e.main().applyMode (tetraProgramMode, false);
    e.w.prompts.menuChoices = { 4 };
    e.changed (&label);
    EXPECT_EQ (link.baseChannel.load(), 4);
    EXPECT_EQ (e.caption (0), "Layer A");
}

// Display menus -----------------------------------------------------------------------------------

TEST (MainCompCommands, TheProgramMenuOffersTheBanksAndProgramsAndSelectsTheChoice)
{
    CommandWindow e;
    auto& link = e.w.link;
    auto& lcd = *e.panel().lcd;
    {
        // The layer arrays hold one entry each, bank 1 and program 7. Clicking the slot zone opens
        // the program menu for that layer.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        link.layerBank.clearQuick();
        link.layerProgram.clearQuick();
        link.layerBank.add (1);
        link.layerProgram.add (7);
    }
    lcd.clickedZone = LcdZone::slot;

    e.changed (&lcd);
    ASSERT_EQ (e.w.prompts.offeredMenus.size(), 1u);
    const auto& items = e.w.prompts.offeredMenus.back().items;
    // 4 bank items, a separator and 128 programs. Bank ids start at 100000 and program ids at
    // 1000, so the two ranges never meet. Only the layer's bank, B, is ticked, and the program
    // names come from that bank.
    ASSERT_EQ (items.size(), 4u + 1u + 128u);
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ (items[(size_t) b].itemId, 100000 + b);
        EXPECT_EQ (items[(size_t) b].text, "Program Bank " + juce::String::charToString ((juce::juce_wchar) ('A' + b)));
        EXPECT_EQ (items[(size_t) b].isTicked, b == 1);
    }
    EXPECT_TRUE (items[4].isSeparator);
    for (int p = 0; p < 128; ++p)
    {
        EXPECT_EQ (items[(size_t) (5 + p)].itemId, 1000 + p);
        EXPECT_EQ (items[(size_t) (5 + p)].text, programNameInBank (*link.programBanks[1], p));
    }
    // The program menu is attached to no component, unlike the title-strip menus.
    EXPECT_EQ (e.w.prompts.offeredMenus.back().targetComponent, nullptr);

    // A bank keeps the layer's program number; a program keeps the bank.
    e.w.takeSent();
    // Choosing 100003 moves to bank D and keeps program 7, sending bank select value 3 and then
    // program change 7.
    e.w.prompts.menuChoices = { 100003 };
    e.changed (&lcd);
    EXPECT_EQ (link.layerBank[0], 3);
    EXPECT_EQ (link.layerProgram[0], 7);
    EXPECT_EQ (e.w.takeSent(), (std::vector<Bytes> { traffic::cc (1, 32, 3), { 0xC0, 7 } }));

    // A program choice (1005, so program 5) keeps bank 3 and sends the bank select again before
    // the program change.
    e.w.prompts.menuChoices = { 1005 };
    e.changed (&lcd);
    EXPECT_EQ (link.layerBank[0], 3);
    EXPECT_EQ (link.layerProgram[0], 5);
    EXPECT_EQ (e.w.takeSent(), (std::vector<Bytes> { traffic::cc (1, 32, 3), { 0xC0, 5 } }));

    // The name zone has no menu.
    lcd.clickedZone = LcdZone::name;
    e.changed (&lcd);
    // The count stays at 3, the two earlier menus plus the first one, so clicking the name zone
    // offered no menu.
    EXPECT_EQ (e.w.prompts.offeredMenus.size(), 3u);
}

TEST (MainCompCommands, TheComboMenuOffersTheCombosAndItsBankReselectsTheCurrentCombo)
{
    CommandWindow e;
    auto& link = e.w.link;
    auto& lcd = *e.panel().lcd;
    e.main().applyMode (tetraComboMode, false);
    link.currentCombo = 12;
    lcd.clickedZone = LcdZone::slot;
    e.w.takeSent();

    // Choosing the only bank item (100000) keeps combo 12 and resends its program change, which
    // the checks below read from the last message.
    e.w.prompts.menuChoices = { 100000 };
    e.changed (&lcd);
    const auto& items = e.w.prompts.offeredMenus.back().items;
    // Combo menus have a single ticked "Combo Bank" item, a separator, then 128 combo names in
    // slot order.
    ASSERT_EQ (items.size(), 1u + 1u + 128u);
    EXPECT_EQ (items[0].text, "Combo Bank");
    EXPECT_TRUE (items[0].isTicked);
    EXPECT_EQ (items[2].text, comboNameInBank (*link.comboBank, 0));
    EXPECT_EQ (link.currentCombo.load(), 12);
    const auto reselected = e.w.takeSent();

    // Id 1040 picks combo 40: program ids are 1000 plus the combo number.
    e.w.prompts.menuChoices = { 1040 };
    e.changed (&lcd);
    EXPECT_EQ (link.currentCombo.load(), 40);
    const auto selected = e.w.takeSent();
    ASSERT_FALSE (selected.empty());
    EXPECT_EQ (selected.back(), (Bytes { 0xC0, 40 }));
    ASSERT_FALSE (reselected.empty());
    EXPECT_EQ (reselected.back(), (Bytes { 0xC0, 12 }));
}

TEST (MainCompCommands, TheDisplaysCategoryZoneShowsTheEditBuffersCategory)
{
    for (const int category : { 5, 23, 24 })
    {
        SCOPED_TRACE (category);
        CommandWindow e;
        auto& lcd = *e.panel().lcd;
        {
            const EditDataLock::ScopedLockType guard (e.w.link.dataLock);
            // Byte 117 of the edit buffer holds the category; lcd.extraValue shows it unchanged,
            // even past the last name.
            e.w.link.presetBank.editBuffer.set (117, (juce::uint8) category);
        }
        lcd.clickedZone = LcdZone::info;
        e.changed (&lcd);
        EXPECT_EQ (lcd.extraValue, category);
        // The menu names end with "Sound FX" (23); a higher category shows no text.
        EXPECT_EQ (lcd.infoText, category == 5 ? "Bright Lead" : category == 23 ? "Sound FX" : "");
    }
}

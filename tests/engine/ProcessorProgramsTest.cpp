/*
 * Tests how the processor handles its program bank, the current slot, the edit buffer and its
 * editor. Test chunks are built by bankChunk and slotChunk, loaded through the state setters, and
 * then checked against VirBank's slots, the current program, the edit buffer and the state events
 * the link queues. Each test builds its own Rig and drains that rig's events before acting, so a
 * later check sees only what the call under test posted. The editor tests open editors and check
 * their size limits, the bytes the main window sends, and that queued events are handled on the
 * message loop.
 */
#include "ProcessorTestSupport.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "mainwindow/MainComp.h"
#include "model/VirBank.h"

#include <gtest/gtest.h>

using namespace proctest;
using traffic::Event;

namespace
{
// Lays out a 16-byte marker, 10 bytes of version text, then slotBytes bytes of fill. For example,
// bankChunk (1500, 7) is 1526 bytes: one whole 1000-byte slot plus half of another.
juce::MemoryBlock bankChunk (int slotBytes, juce::uint8 fill, const char* version = "Version100")
{
    juce::MemoryBlock chunk ("Tetra4PluginBank", 16);
    chunk.append (version, 10);
    juce::MemoryBlock slots ((size_t) slotBytes);
    slots.fillWith (fill);
    chunk.append (slots.getData(), slots.getSize());
    return chunk;
}

// Lays out a 30-byte header followed by slotBytes bytes of fill. With 1000 bytes the chunk is 1030
// bytes, the size getCurrentProgramStateInformation produces.
juce::MemoryBlock slotChunk (int slotBytes, juce::uint8 fill)
{
    juce::MemoryBlock chunk ("Tetra4PluginSettingsVersion100", 30);
    juce::MemoryBlock slot ((size_t) slotBytes);
    slot.fillWith (fill);
    chunk.append (slot.getData(), slot.getSize());
    return chunk;
}

/** How many slots hold `fill` in every byte, and the first slot index that does not. */
int slotsFilledWith (const VirBank& bank, juce::uint8 fill)
{
    int count = 0;
    for (int s = 0; s < 128; ++s)
    {
        const auto* slot = bank.slot (s);
        // A slot counts only if all 1000 of its bytes equal fill. Slots are counted wherever they
        // sit, so the check at the slot index equal to the count is what shows the replaced slots
        // are the leading ones.
        count += std::all_of (slot, slot + 1000, [fill] (juce::uint8 b) { return b == fill; }) ? 1 : 0;
    }
    return count;
}

void setState (KervexAudioProcessor& p, const juce::MemoryBlock& chunk)
{
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
}
} // namespace

TEST (ProcessorPrograms, FreshStateIsTheHeaderAndDefaultSlots)
{
    Rig rig;
    juce::MemoryBlock state;
    state.append ("xy", 2);   // appended after what the block holds
    // The two-byte prefix stays in front of the state, so every offset below is shifted by 2.
    rig.processor->getStateInformation (state);

    // The bank, then the edit trailer (its content is checked with the state restoration).
    ASSERT_EQ (state.getSize(), 2u + 128026u + 2110u);
    // The header is the 16-byte marker plus the 10-byte version text, read from just after the
    // prefix.
    EXPECT_EQ (juce::String (static_cast<const char*> (state.getData()) + 2, 26), "Tetra4PluginBankVersion100");

    const auto defaultSlot = VirBank::defaultPresetSlot();
    // Slot s starts at 2 + 26 + s * 1000. For example, slot 1 starts at byte 1028.
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ (std::memcmp (static_cast<const char*> (state.getData()) + 28 + s * 1000, defaultSlot.getData(), 1000), 0) << s;

    EXPECT_EQ (rig.processor->getNumPrograms(), 128);
    EXPECT_EQ (rig.processor->getProgramName (0), presetNameInBank (rig.link().presetBank, 0));
    // Index 128 is one past the last program and yields an empty name.
    EXPECT_EQ (rig.processor->getProgramName (128), "");
}

TEST (ProcessorPrograms, RestoringReplacesWholeSlotsOnly)
{
    struct Case { const char* what; juce::MemoryBlock chunk; int slotsReplaced; };
    juce::MemoryBlock wrongHeader = bankChunk (128000, 7);
    // Spoiling the first marker byte makes the whole chunk be rejected.
    static_cast<char*> (wrongHeader.getData())[0] = 't';

    // Only whole slots are taken. 1500 bytes replaces one slot, 130000 bytes stops at 128 slots,
    // and the version text is not checked.
    const Case cases[] = {
        { "whole chunk", bankChunk (128000, 7), 128 },
        { "any version text", bankChunk (128000, 7, "Version999"), 128 },
        { "one slot", bankChunk (1000, 7), 1 },
        { "one slot and a half", bankChunk (1500, 7), 1 },
        { "more than the bank", bankChunk (130000, 7), 128 },
        { "header only", bankChunk (0, 7), 0 },
        { "marker without version", juce::MemoryBlock ("Tetra4PluginBank", 16), 0 },
        { "cut marker", juce::MemoryBlock ("Tetra4Plug", 10), 0 },
        { "wrong header", wrongHeader, 0 },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        auto& bank = rig.link().presetBank;
        // Moving off slot 0 and draining events first lets the checks below show that restoring
        // neither changes the slot nor posts anything.
        rig.processor->setCurrentProgram (3);
        const auto editBefore = bank.editBuffer;
        rig.link().takeStateEvents();

        setState (*rig.processor, c.chunk);

        EXPECT_EQ (slotsFilledWith (bank, 7), c.slotsReplaced) << c.what;
        if (c.slotsReplaced < 128)
        {
            // The first slot not replaced keeps the default bytes. With 1500 bytes, the half slot
            // does not reach slot 1.
            EXPECT_EQ (std::memcmp (bank.slot (c.slotsReplaced), VirBank::defaultPresetSlot().getData(), 1000), 0) << c.what;
        }

        // Only the slots change: not the current slot, the edit buffer or the events.
        EXPECT_EQ (rig.processor->getCurrentProgram(), 3) << c.what;
        EXPECT_EQ (bank.editBuffer, editBefore) << c.what;
        EXPECT_TRUE (rig.link().takeStateEvents().isEmpty()) << c.what;
    }

    // An empty block must simply be accepted. Nothing is asserted.
    setState (*Rig().processor, {});   // no data at all
}

TEST (ProcessorPrograms, StateRoundTripIsIdentical)
{
    Rig first;
    // A zero-filled bank plus a renamed slot 9 makes the saved state differ from a fresh one.
    setState (*first.processor, bankChunk (128000, 0));
    setPresetNameInBank (first.link().presetBank, 9, "Round Trip");
    juce::MemoryBlock saved;
    first.processor->getStateInformation (saved);

    Rig second;
    setState (*second.processor, saved);
    juce::MemoryBlock again;
    second.processor->getStateInformation (again);
    EXPECT_EQ (again, saved);
    // Names are padded with spaces to 16 characters: "Round Trip" is 10 characters plus 6 spaces.
    EXPECT_EQ (second.processor->getProgramName (9), "Round Trip      ");
}

TEST (ProcessorPrograms, CurrentProgramStateStoresTheEditBufferAndReadsBack)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& bank = rig.link().presetBank;
    p.setCurrentProgram (5);
    bank.editBuffer.set (17, 99);
    rig.link().takeStateEvents();

    juce::MemoryBlock state;
    p.getCurrentProgramStateInformation (state);
    // The size is the 30-byte header plus one 1000-byte slot.
    ASSERT_EQ (state.getSize(), 1030u);
    EXPECT_EQ (juce::String (static_cast<const char*> (state.getData()), 30), "Tetra4PluginSettingsVersion100");
    // Reading the current program's state first stores the edit buffer into slot 5, so the 99 set
    // at byte 17 is now in the slot.
    EXPECT_EQ (bank.slot (5)[17], 99);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (state.getData()) + 30, bank.slot (5), 1000), 0);

    const auto slotBefore = juce::MemoryBlock (bank.slot (5), 1000);
    const auto editBefore = bank.editBuffer;
    // Loading the same bytes back changes no data, yet it still posts editBufferLoaded.
    p.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (juce::MemoryBlock (bank.slot (5), 1000), slotBefore);
    EXPECT_EQ (bank.editBuffer, editBefore);
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<Event> { { StateEventType::editBufferLoaded, 0, 0 } }));

    // Another slot's bytes go into the current slot and the edit buffer.
    const auto other = slotChunk (1000, 4);
    // A chunk from another slot overwrites both slot 5 and the edit buffer with its fill.
    p.setCurrentProgramStateInformation (other.getData(), (int) other.getSize());
    EXPECT_EQ (bank.slot (5)[999], 4);
    EXPECT_EQ (bank.editBuffer[0], 4);
}

TEST (ProcessorPrograms, CurrentProgramStateWithoutAWholeSlotIsIgnored)
{
    // Each size falls short of one whole 1000-byte slot.
    for (int slotBytes : { 0, 1, 999 })
    {
        Rig rig;
        auto& bank = rig.link().presetBank;
        rig.link().takeStateEvents();
        const auto chunk = slotChunk (slotBytes, 4);
        rig.processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());

        EXPECT_EQ (std::memcmp (bank.slot (0), VirBank::defaultPresetSlot().getData(), 1000), 0) << slotBytes;
        // The fill 4 must not reach the edit buffer.
        EXPECT_NE (bank.editBuffer[0], 4) << slotBytes;
        EXPECT_TRUE (rig.link().takeStateEvents().isEmpty()) << slotBytes;
    }
}

TEST (ProcessorPrograms, SelectingAProgramLoadsItsSlotUnlessTheOverlayIsShown)
{
    Rig rig;
    auto& p = *rig.processor;
    auto& bank = rig.link().presetBank;
    // The slot is written directly, so the byte reaches the edit buffer only through the selection
    // below.
    bank.slot (6)[0] = 42;
    rig.link().takeStateEvents();

    p.setCurrentProgram (6);
    EXPECT_EQ (p.getCurrentProgram(), 6);
    EXPECT_EQ (bank.editBuffer[0], 42);
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<Event> { { StateEventType::editBufferLoaded, 0, 0 } }));

    // With the overlay shown the slot is only chosen.
    rig.link().presetOverlayShown = true;
    // With the overlay shown, selecting slot 7 only posts presetChanged. The edit buffer keeps 42
    // from slot 6.
    bank.slot (7)[0] = 43;
    p.setCurrentProgram (7);
    EXPECT_EQ (p.getCurrentProgram(), 7);
    EXPECT_EQ (bank.editBuffer[0], 42);
    EXPECT_EQ (traffic::takeEvents (rig.link()), (std::vector<Event> { { StateEventType::presetChanged, 0, 0 } }));

    // Renaming changes nothing while the overlay is shown, not even the current slot.
    p.changeProgramName (2, "Hidden");
    // The rename is dropped entirely, so the selection stays at 7.
    EXPECT_EQ (p.getCurrentProgram(), 7);
    EXPECT_NE (p.getProgramName (2), "Hidden          ");

    // Indices outside the bank are ignored.
    rig.link().presetOverlayShown = false;
    // Each out-of-range index is ignored by both selecting and renaming.
    for (int index : { -1, 128, 1000 })
    {
        p.setCurrentProgram (index);
        p.changeProgramName (index, "Nowhere");
    }
    EXPECT_EQ (p.getCurrentProgram(), 7);
    EXPECT_TRUE (rig.link().takeStateEvents().isEmpty());

    // With the overlay hidden, renaming also selects that program, and the test expects layer 0 to
    // read the new name as well.
    p.changeProgramName (2, "Renamed");
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_EQ (p.getProgramName (2), "Renamed         ");
    EXPECT_EQ (layerProgramName (bank, 0), "Renamed         ");
}

TEST (ProcessorPrograms, CopyPutsTheEditBufferOnTheClipboard)
{
    Rig rig;
    auto& bank = rig.link().presetBank;
    bank.editBuffer.set (3, 77);
    // The edit buffer is cut to 900 bytes. The clipboard is still 1000 bytes, with the missing
    // tail read as 0 at byte 950.
    bank.editBuffer.removeRange (900, 100);

    rig.processor->copyProgram();
    ASSERT_TRUE (bank.clipboardFilled);
    ASSERT_EQ (bank.clipboard.size(), 1000);
    EXPECT_EQ (bank.clipboard[3], 77);
    EXPECT_EQ (bank.clipboard[950], 0);
}

TEST (ProcessorEditor, KeepsItsSizeWithinTheInstanceAndRegistersTheMainWindow)
{
    Rig rig;
    auto& p = *rig.processor;
    EXPECT_FALSE (rig.link().editorOpened);
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        // Creating an editor sets the link's editorOpened flag.
        EXPECT_TRUE (rig.link().editorOpened);
        EXPECT_EQ (editor->getWidth(), p.editorWidth);
        auto* shell = dynamic_cast<KervexAudioProcessorEditor*> (editor.get());
        ASSERT_NE (shell, nullptr);
        ASSERT_NE (shell->getMainComp(), nullptr);
        EXPECT_EQ (shell->getMainComp()->getBounds(), editor->getLocalBounds());

        // The main window asked for the globals and announced the editor to the Tetra.
        const auto sent = rig.takeSent();
        ASSERT_GE (sent.size(), 5u);
        // The first message sent is the five SysEx bytes shown. The next four are whatever nrpn
        // (1, 413, 2) builds.
        EXPECT_EQ (sent[0], (traffic::Bytes { 0xF0, 0x01, 0x26, 0x0E, 0xF7 }));
        EXPECT_EQ (std::vector<traffic::Bytes> (sent.begin() + 1, sent.begin() + 5), nrpn (1, 413, 2));

        editor->setSize (1000, 650);
        EXPECT_EQ (shell->getMainComp()->getWidth(), 1000);
        // The scale is the width over 1148. For example, 1000 / 1148 is about 0.871.
        EXPECT_FLOAT_EQ (rig.link().uiScale, 1000.0f / 1148.0f);

        // Dragging the corner stays inside the limits.
        auto* corner = editor->getChildComponent (1);
        ASSERT_NE (corner, nullptr);
        // The resize corner is 16 by 16 in the bottom-right: 1000 - 16 = 984 and 650 - 16 = 634.
        EXPECT_EQ (corner->getBounds(), juce::Rectangle<int> (984, 634, 16, 16));
    }
    // The first editor is destroyed, yet the new one opens at the last size, 1000 by 650.
    std::unique_ptr<juce::AudioProcessorEditor> again (p.createEditor());
    EXPECT_EQ (again->getWidth(), 1000);
    EXPECT_EQ (again->getHeight(), 650);
    EXPECT_TRUE (rig.link().editorOpened);
}

TEST (ProcessorEditor, MainWindowTakesEventsOnTheMessageThreadAndLeavesOnClose)
{
    Rig rig;
    auto& link = rig.link();
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (rig.processor->createEditor());
        // With the transfer flags set, handling transferFinished should clear both of them.
        link.transfer.active = true;
        link.transfer.storeIntoBank = true;
        link.postEvent (StateEventType::transferFinished);
        EXPECT_GE (link.stateEvents.size(), 1);

        // The update runs on the message loop and empties the queue.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (link.stateEvents.size(), 0);
        EXPECT_FALSE (link.transfer.active);
        EXPECT_FALSE (link.transfer.storeIntoBank);
    }

    // With the window gone, events stay queued for the next one.
    link.postEvent (StateEventType::transferFinished);
    // No window is open, so running the loop leaves the event queued.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (link.stateEvents.size(), 1);
}

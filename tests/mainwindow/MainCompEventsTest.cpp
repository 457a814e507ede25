// The state events of the MIDI link as the main window shows them: posted on any thread, taken in
// one update, each type applied to its panels; and the full refresh of every control.

#include "editor/EditorPanel.h"
#include "editor/FlashPanel.h"
#include "editor/SeqPanel.h"
#include "engine/MIDI_Setup.h"
#include "librarian/BankComp.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "mainwindow/PanelConstants.h"
#include "mainwindow/UpdHostCont.h"
#include "model/ParameterVocabulary.h"
#include "model/VirBank.h"
#include "widgets/QorBut.h"
#include "support/TestPictures.h"
#include "widgets/ProgBar.h"

#include <gtest/gtest.h>

#include <thread>

using namespace windowtest;

namespace
{
/** An open window with the about box closed and the opening's own events taken. */
struct EventWindow
{
    EventWindow()
    {
        w.openSettled();
    }

    MainComp& main() { return *w.main; }

    void post (StateEventType type, int data1, int data2, int channel = 0)
    {
        w.link.postEvent (type, channel, data1, data2);
    }

    void apply() { main().handleUpdateNowIfNeeded(); }

    void setEditBuffer (int index, int value)
    {
        const EditDataLock::ScopedLockType guard (w.link.dataLock);
        w.link.presetBank.editBuffer.set (index, (juce::uint8) value);
    }

    ConnectedWindow w;
};

const juce::String online ("DSI:  TETRA ON-LINE");
const juce::String offline ("OFF-LINE");
} // namespace

TEST (MainWindowEvents, EventsPostedOnOtherThreadsAreAppliedInOneUpdate)
{
    EventWindow e;
    auto& main = e.main();
    ASSERT_FALSE (main.isUpdatePending());

    // Four threads each move one control through 1 to 60; a fifth moves the wheels.
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back ([&e, t]
        {
            for (int v = 1; v <= 60; ++v)
                e.post (StateEventType::parameterValue, 20 + t, v);
        });
    posters.emplace_back ([&e]
    {
        e.post (StateEventType::controller, 1, 100);
        e.post (StateEventType::pitchBend, 0, 90);
    });
    for (auto& poster : posters)
        poster.join();

    // The posting threads only asked for the update; nothing changed yet.
    EXPECT_TRUE (main.isUpdatePending());
    EXPECT_NE (main.editorPanel->controls[20]->value, 60);

    main.handleUpdateNowIfNeeded();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ (main.editorPanel->controls[20 + t]->value, 60) << t;
    EXPECT_EQ (main.keyboard->modWheel->value, 100.0f);
    EXPECT_EQ (main.keyboard->pitchWheel->value, 90.0f);

    // One update took everything.
    EXPECT_FALSE (main.isUpdatePending());
    EXPECT_EQ (e.w.link.takeStateEvents().size(), 0);

    // Moving the wheels from events sends nothing, to the Tetra or to the host.
    EXPECT_TRUE (e.w.takeSent().empty());
    EXPECT_TRUE (traffic::takeValues (e.w.link).empty());
}

TEST (MainWindowEvents, ParameterEventsShowOnTheShownLayerOnly)
{
    struct Case
    {
        const char* what;
        TetraMode mode;
        int layer;
        int layered;
        int control;       ///< the editor control that shows it, or -1
        int track, step;   ///< the sequencer step that shows it, or -1
    };
    const Case cases[] {
        { "layer A shown, its filter frequency", tetraProgramMode, 0, 20, 20, -1, -1 },
        { "layer B shown, its number 250", tetraProgramMode, 1, 250, 50, -1, -1 },
        { "layer A shown, layer B's 250", tetraProgramMode, 0, 250, -1, -1, -1 },
        { "layer B shown, layer A's 50", tetraProgramMode, 1, 50, -1, -1, -1 },
        { "layer B shown, the split point (one for both layers)", tetraProgramMode, 1, 99, 99, -1, -1 },
        { "layer B shown, its filter sustain", tetraProgramMode, 1, 230, 30, -1, -1 },
        { "layer A shown, layer B's filter sustain", tetraProgramMode, 0, 230, -1, -1, -1 },
        { "voice 4 shown, its first step", tetraComboMode, 3, 1280 + 120, -1, 0, 0 },
        { "voice 4 shown, 1535", tetraComboMode, 3, 1535, -1, -1, -1 },
        { "voice 4 shown, 1536", tetraComboMode, 3, 1536, -1, -1, -1 },
        { "voice 2 shown, its filter", tetraComboMode, 1, 768 + 20, 20, -1, -1 },
        { "layer A, a number between layer B and the voices", tetraProgramMode, 0, 400, -1, -1, -1 },
        { "layer A, the category", tetraProgramMode, 0, 117, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EventWindow e;
        auto& main = e.main();
        main.applyMode (c.mode, false);
        main.selectLayer (c.layer);
        // The enlarged view of the section that shows the number (the filter's when none does)
        // is open: its copies follow the editor.
        auto& panel = *main.editorPanel;
        main.openEnlargedSection (c.control >= 0 ? panel.controls[c.control]->section : 1);

        std::vector<int> controls;
        for (auto* control : main.editorPanel->controls)
            controls.push_back (control->value);
        std::vector<std::array<int, 16>> steps;
        for (auto* track : main.seqPanel->tracks)
            steps.push_back (track->stepValues);

        const int value = controls[(size_t) juce::jmax (0, c.control)] == 1 ? 2 : 1;
        e.post (StateEventType::parameterValue, c.layered, value);
        e.apply();

        if (c.control >= 0)
            controls[(size_t) c.control] = value;
        if (c.track >= 0)
            steps[(size_t) c.track][(size_t) c.step] = value;

        std::vector<int> shown;
        for (auto* control : main.editorPanel->controls)
            shown.push_back (control->value);
        EXPECT_EQ (shown, controls);
        for (const int i : main.flashPanel->shownControls)
            EXPECT_EQ (main.flashPanel->controls[i]->value, controls[(size_t) i]) << "enlarged control " << i;
        // The filter envelope's sustain and the split strip follow their controls.
        EXPECT_EQ (panel.filterEnvelope->sustain, (float) controls[30]);
        EXPECT_EQ (panel.splitStrip->splitNote, controls[99]);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ (main.seqPanel->tracks[t]->stepValues, steps[(size_t) t]) << t;
    }
}

TEST (MainWindowEvents, OnlyTheModulationControllerAndPitchBendMoveTheWheels)
{
    EventWindow e;
    auto& keys = *e.main().keyboard;

    e.post (StateEventType::controller, 7, 100);
    e.apply();
    EXPECT_EQ (keys.modWheel->value, 0.0f);
    EXPECT_EQ (keys.pitchWheel->value, 64.0f);

    e.post (StateEventType::controller, 1, 100);
    e.apply();
    EXPECT_EQ (keys.modWheel->value, 100.0f);
    EXPECT_EQ (keys.modWheel->frame, WheelCnt::frameFor (100.0f));

    // Only the low seven bits of the controller and of the value count.
    e.post (StateEventType::controller, 128 + 1, 128 + 20);
    e.post (StateEventType::pitchBend, 0, 127);
    e.apply();
    EXPECT_EQ (keys.modWheel->value, 20.0f);
    EXPECT_EQ (keys.pitchWheel->value, 127.0f);

    EXPECT_TRUE (e.w.takeSent().empty());
    EXPECT_TRUE (traffic::takeValues (e.w.link).empty());
}

TEST (MainWindowEvents, TheOnlineStateShowsInTheStripTheKeyboardAndTheOpenMidiSetupWindow)
{
    EventWindow e;
    auto& main = e.main();
    auto& strip = *main.titleBar->statusLabel;
    auto& keys = *main.keyboard;

    // The MIDI setup window, opened as its own operation opens it.
    main.midiSetupWindow = std::make_unique<MIDI_Setup>();
    main.addAndMakeVisible (*main.midiSetupWindow);
    main.midiSetupShown = true;
    auto& setup = main.midiSetupWindow->statusLabel;

    e.post (StateEventType::globalsReceived, 0, 0);
    e.apply();
    EXPECT_EQ (strip.text, online);
    EXPECT_EQ (keys.statusText, online);
    EXPECT_EQ (setup.text, online);

    e.post (StateEventType::globalsReceived, 0, 0);
    e.post (StateEventType::globalsRequested, 0, 0);
    e.apply();
    EXPECT_EQ (strip.text, offline);
    EXPECT_EQ (keys.statusText, offline);
    EXPECT_EQ (setup.text, offline);

    // With the setup window closed only the strip and the keyboard follow.
    main.midiSetupShown = false;
    e.post (StateEventType::globalsReceived, 0, 0);
    e.apply();
    EXPECT_EQ (strip.text, online);
    EXPECT_EQ (keys.statusText, online);
    EXPECT_EQ (setup.text, offline);

    // The keyboard's bar shows the text.
    const auto bar = testpictures::snapshot (keys).getClippedImage ({ 0, 0, keys.getWidth(), 20 });
    EXPECT_TRUE (testpictures::hasLightInk (bar, { 20, 2, 130, 16 }));
}

TEST (MainWindowEvents, TransferProgressMovesTheProgressWindowAndTheEndClosesIt)
{
    EventWindow e;
    auto& main = e.main();
    auto& link = e.w.link;

    // Progress and end without a progress window: only the end's flags change.
    link.transfer.active = true;
    link.transfer.storeIntoBank = true;
    e.post (StateEventType::transferProgress, 1, 5);
    e.post (StateEventType::transferFinished, 0, 0);
    e.apply();
    EXPECT_FALSE (link.transfer.active);
    EXPECT_FALSE (link.transfer.storeIntoBank);

    // The progress window, as a transfer opens it.
    main.progressWindow = std::make_unique<ProgBar>();
    main.progressWindow->createChildren (main.getWidth(), main.getHeight());
    main.addAndMakeVisible (*main.progressWindow);
    auto& window = *main.progressWindow;
    const auto fillPosition = window.fill->getPosition();

    struct Step { int bank, slot; const char* text; int value; };
    for (const auto& step : { Step { 1, 0, "B:1", 0 }, Step { 1, 127, "B:128", 127 }, Step { 0, 41, "A:42", 41 },
                              Step { 3, 200, "D:201", 127 } })
    {
        e.post (StateEventType::transferProgress, step.bank, step.slot);
        e.apply();
        EXPECT_EQ (window.text, step.text);
        EXPECT_EQ (window.caption->getText(), step.text);
        EXPECT_EQ (window.value, step.value);
        EXPECT_EQ (window.fill->getBounds(), juce::Rectangle<int> (fillPosition.x, fillPosition.y, 3 * step.value, 24));
    }

    link.transfer.kind = 0;
    link.transfer.active = true;
    link.transmitTimerRunning = true;
    main.startTimer (50);
    e.post (StateEventType::transferFinished, 0, 0);
    e.apply();
    EXPECT_EQ (main.progressWindow, nullptr);
    EXPECT_FALSE (link.transfer.active);
    EXPECT_EQ (link.transfer.kind.load(), -1);
    EXPECT_FALSE (link.transmitTimerRunning);
    EXPECT_FALSE (main.isTimerRunning());
}

TEST (MainWindowEvents, AModeReportSwitchesTheWindowAndConfirmsTheModeToTheTetra)
{
    EventWindow e;
    auto& main = e.main();
    auto& panel = *main.editorPanel;

    // The bank browser, shown as the panel operation shows it, is hidden first.
    main.bankBrowserShown = true;
    main.bankBrowser->setVisible (true);

    e.post (StateEventType::modeChanged, 0, tetraComboMode);
    e.apply();
    EXPECT_FALSE (main.bankBrowserShown);
    EXPECT_FALSE (main.bankBrowser->isVisible());
    EXPECT_EQ (e.w.link.mode.load(), tetraComboMode);
    EXPECT_EQ (e.w.link.layerOffset, 512);
    EXPECT_EQ (panel.layerLabel->text, "V-1");
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (panel.layerButtons[(size_t) k]->text, "Voice " + juce::String (k + 1));
        EXPECT_TRUE (panel.layerButtons[(size_t) k]->isVisible());
    }
    EXPECT_FALSE (panel.splitStrip->isVisible());
    EXPECT_EQ (e.w.takeSent(), (std::vector<traffic::Bytes> { { 0xF0, 0x01, 0x26, 0x31, 0xF7 } }));

    e.post (StateEventType::modeChanged, 0, tetraProgramMode);
    e.apply();
    EXPECT_EQ (e.w.link.mode.load(), tetraProgramMode);
    EXPECT_EQ (panel.layerButtons[0]->text, "Layer A");
    EXPECT_FALSE (panel.layerButtons[2]->isVisible());
    EXPECT_TRUE (panel.splitStrip->isVisible());
    EXPECT_EQ (e.w.takeSent(), (std::vector<traffic::Bytes> { { 0xF0, 0x01, 0x26, 0x30, 0xF7 } }));

    // Any other mode only hides the bank browser.
    main.bankBrowserShown = true;
    main.bankBrowser->setVisible (true);
    e.post (StateEventType::modeChanged, 0, 50);
    e.apply();
    EXPECT_FALSE (main.bankBrowserShown);
    EXPECT_EQ (e.w.link.mode.load(), tetraProgramMode);
    EXPECT_TRUE (e.w.takeSent().empty());
}

TEST (MainWindowEvents, BankChangesRefillTheListsOfTheShownBankBrowserOnly)
{
    EventWindow e;
    auto& main = e.main();
    auto& programs = main.bankBrowser->programList;
    auto& combos = main.bankBrowser->comboList;
    programs.showPrograms (0, 2);
    combos.showCombos (0, 0);
    programs.selectedRow = 5;
    combos.selectedRow = 7;

    e.post (StateEventType::programBankChanged, 0, 0);
    e.post (StateEventType::comboBankChanged, 0, 0);
    e.apply();
    EXPECT_EQ (programs.selectedRow, 5) << "the browser is hidden";
    EXPECT_EQ (combos.selectedRow, 7);

    main.bankBrowserShown = true;
    e.post (StateEventType::programBankChanged, 0, 0);
    e.apply();
    EXPECT_EQ (programs.selectedRow, -1);
    EXPECT_EQ (programs.programValue, 2) << "refilled with its own bank";
    EXPECT_EQ (combos.selectedRow, 7);

    e.post (StateEventType::comboBankChanged, 0, 0);
    e.apply();
    EXPECT_EQ (combos.selectedRow, -1);
}

TEST (MainWindowEvents, TheFullRefreshShowsTheShownBlockOnEveryControl)
{
    struct Layer { const char* name; TetraMode mode; bool multi; int button; int block; };
    const Layer layers[] {
        { "layer A", tetraProgramMode, false, 0, 0 },      { "layer B", tetraProgramMode, false, 1, 1 },
        { "voice 1", tetraComboMode, false, 0, 0 },        { "voice 2", tetraComboMode, false, 1, 1 },
        { "voice 3", tetraComboMode, false, 2, 2 },        { "voice 4", tetraComboMode, false, 3, 3 },
        { "multi, channel 3", tetraProgramMode, true, 2, 2 },
    };

    for (const auto& layer : layers)
    {
        SCOPED_TRACE (layer.name);
        EventWindow e;
        auto& main = e.main();
        auto& link = e.w.link;
        auto& panel = *main.editorPanel;
        link.multiMode = layer.multi;
        main.applyMode (layer.mode, false);
        main.selectLayer (layer.button);

        // The enlarged view of the filter section is open: its controls follow too.
        main.openEnlargedSection (1);

        // Each block holds its own values; bytes above a control's maximum show as the maximum.
        for (int block = 0; block < 4; ++block)
            for (int i = 0; i < 200; ++i)
                e.setEditBuffer (block * 200 + i, (i * 7 + block * 31) % 256);
        e.setEditBuffer (layer.block * 200 + 117, 3);
        // The first track plays pitches (destination 3), the second a filter (destination 4).
        e.setEditBuffer (layer.block * 200 + 107, 3);
        e.setEditBuffer (layer.block * 200 + 108, 4);
        // The split point, one for both layers, within its range.
        e.setEditBuffer (99, 60);
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            link.layerBank.set (layer.button, 2);
            link.layerProgram.set (layer.button, 9);
        }

        e.post (StateEventType::editBufferLoaded, 0, 0);
        e.apply();

        const auto byte = [&] (int index)
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            return (int) link.presetBank.editBuffer[index];
        };
        for (int p = 0; p < 117; ++p)
        {
            auto& control = *panel.controls[p];
            // The split point and the key mode have one value, layer A's or voice 1's.
            const int source = p == 99 || p == 100 ? p : layer.block * 200 + p;
            EXPECT_EQ (control.value, juce::jlimit (control.minimum, control.maximum, byte (source))) << "control " << p;
            // The text is the byte's own, as the editor shows any value it is given.
            EXPECT_EQ (control.valueText, parameterValueText (control.formatId, byte (source))) << "control " << p;
        }

        for (const int i : main.flashPanel->shownControls)
            EXPECT_EQ (main.flashPanel->controls[i]->value, panel.controls[i]->value) << "enlarged control " << i;
        EXPECT_FALSE (main.flashPanel->shownControls.isEmpty());

        // The envelope editors take the bytes of their four parameters, the split strip the split
        // point.
        EXPECT_EQ (panel.filterEnvelope->attack, (float) byte (layer.block * 200 + 28));
        EXPECT_EQ (panel.ampEnvelope->release, (float) byte (layer.block * 200 + 39));
        EXPECT_EQ (panel.envelope3->sustain, (float) byte (layer.block * 200 + 68));
        EXPECT_EQ (panel.splitStrip->splitNote, 60);

        for (auto& row : main.seqPanel->rows)
            EXPECT_EQ (row.value, juce::jlimit (row.minimum, row.maximum, byte (layer.block * 200 + row.paramIndex))) << row.paramIndex;
        for (int t = 0; t < 4; ++t)
            for (int s = 0; s < 16; ++s)
                EXPECT_EQ (main.seqPanel->tracks[t]->stepValues[(size_t) s], juce::jmin (127, byte (layer.block * 200 + 120 + 16 * t + s)))
                    << "track " << t << " step " << s;
        // A track that plays pitches names its steps' notes.
        EXPECT_TRUE (main.seqPanel->tracks[0]->showNoteNames);
        EXPECT_FALSE (main.seqPanel->tracks[1]->showNoteNames);

        // The display: the layer's bank and program, and the name and category of the shown
        // layer's program in multi mode, of layer A's otherwise.
        auto& lcd = *panel.lcd;
        EXPECT_EQ (lcd.bankIndex, 2);
        EXPECT_EQ (lcd.slotIndex, 9);
        const int nameBlock = link.multiMode ? layer.block : 0;
        EXPECT_EQ (lcd.extraValue, byte (nameBlock * 200 + 117));
        EXPECT_EQ (lcd.infoText, categoryMenuName (lcd.extraValue));
        EXPECT_EQ (lcd.nameText, layerProgramName (link.presetBank, nameBlock));
    }
}

TEST (MainWindowEvents, TheDisplayShowsTheShownLayersProgramInMultiModeAndNoTextForHighCategories)
{
    EventWindow e;
    auto& main = e.main();
    auto& link = e.w.link;
    auto& lcd = *main.editorPanel->lcd;
    e.setEditBuffer (117, 30);
    e.setEditBuffer (200 + 117, 2);

    main.selectLayer (1);
    EXPECT_EQ (lcd.extraValue, 30) << "outside multi mode the display names layer A's program";
    EXPECT_TRUE (lcd.infoText.isEmpty()) << "a category of 24 or more shows no text";

    link.multiMode = true;
    main.applyMode (tetraProgramMode, false);
    main.selectLayer (1);
    EXPECT_EQ (lcd.extraValue, 2);
    EXPECT_EQ (lcd.infoText, juce::String (kCategoryMenuNames[2]));
}

TEST (MainWindowEvents, AHostProgramChangeWhileTheOverlayIsOpenNamesTheHostsSlotAndOKStoresThere)
{
    EventWindow e;
    auto& link = e.w.link;
    auto& bank = link.presetBank;
    setPresetNameInBank (bank, 2, "Slot Two");
    setPresetNameInBank (bank, 9, "Lush Bass");

    e.main().showPanel (PanelKind::hostSlotOverlay, true, 2);
    ASSERT_NE (e.main().hostSlotOverlay, nullptr);
    auto& overlay = *e.main().hostSlotOverlay;
    ASSERT_EQ (overlay.slotLabel->getText(), "3: Slot Two        ");

    // The sound being edited, unlike any slot.
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        for (int i = 0; i < 1000; ++i)
            bank.editBuffer.set (i, (juce::uint8) (i % 97 + 3));
    }
    const juce::MemoryBlock slotsBefore (bank.slots);

    // The musician picks slot 9 in the host: the overlay follows, the edit buffer is not loaded.
    e.w.processor.setCurrentProgram (9);
    e.apply();
    EXPECT_EQ (overlay.presetSlot, 9);
    EXPECT_EQ (overlay.slotLabel->getText(), "10: Lush Bass       ");
    EXPECT_EQ (bank.slots, slotsBefore);
    EXPECT_EQ (bank.editBuffer[500], (juce::uint8) (500 % 97 + 3));

    EXPECT_TRUE (e.main().handleMessageAndOverlayChange (overlay.okButton.get()));
    EXPECT_EQ (e.main().hostSlotOverlay, nullptr);

    for (int s = 0; s < 128; ++s)
    {
        const auto* before = static_cast<const juce::uint8*> (slotsBefore.getData()) + s * 1000;
        const auto* after = bank.slot (s);

        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (after[i], s == 9 ? (juce::uint8) (i % 97 + 3) : before[i]) << "slot " << s << " byte " << i;
    }
}

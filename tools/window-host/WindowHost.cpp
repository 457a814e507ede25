/*
 * Runs one instance of the instrument's processor and editor in a real X window against a
 * simulated Tetra loaded with the factory sounds, and answers the driver's text commands. handle
 * refuses editor-bound commands while the editor is closed. It dispatches the rest to where
 * (screen rectangles of named places), get (state read back as text), writeState, screenshot, or
 * the commands that change the instance, the simulated instrument or the queued file answers.
 * Every answer is one line that starts with ok or error. The parameter and gesture logs are filled
 * by the processor's listener callbacks under hostLock, and pressLog by a global mouse listener.
 */
#include "WindowHost.h"
#include "PressArrivals.h"

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/MIDI_Setup.h"
#include "librarian/LibBut.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/Lib_Manager_Win.h"
#include "editor/FlashPanel.h"
#include "librarian/LibClass.h"
#include "librarian/Plugin_Bank.h"
#include "model/VirBank.h"
#include "librarian/BankComp.h"
#include "librarian/WriteWIN.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainComp.h"
#include "model/BankFolder.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "model/ParameterTables.h"
#include "widgets/LCD_Comp.h"
#include "widgets/ProgBar.h"
#include "widgets/QorGrid.h"
#include "widgets/RenameCnt.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace
{
/** Without a window manager some of the window properties JUCE sets name atoms that the server
    never made; those requests fail harmlessly, and must not end the program. */
int ignoreXError (Display*, XErrorEvent*)
{
    // Returning 0 lets Xlib carry on; the error is dropped without being counted.
    return 0;
}

juce::String hexOf (const juce::uint8* data, int size)
{
    // No separators between bytes: 0x01 0xab gives 01ab.
    return juce::String::toHexString (data, size, 0);
}

juce::String hexOf (const std::vector<std::uint8_t>& bytes)
{
    return hexOf (bytes.data(), (int) bytes.size());
}

juce::String boundsText (juce::Rectangle<int> r)
{
    // The form of every rectangle the host answers: ok x y width height, in screen pixels.
    return "ok " + juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
         + juce::String (r.getHeight());
}

/** NRPN edits land on the simulated Tetra's edit-buffer bytes that the parameter tables give, so
    its edit buffer follows the window's edits as the instrument's would. */
SimulatedTetra::Options tetraOptions()
{
    SimulatedTetra::Options options;
    // Maps an NRPN number, in the Tetra's current mode, to the edit-buffer byte it changes, or -1
    // when it changes none.
    options.bytePosition = [] (SimulatedTetra::Mode mode, int number)
    {
        const auto& tables = ParameterTables::shared();

        if (mode == SimulatedTetra::Mode::program)
            return number < kervex::model::programDataBytes ? tables.nrpnToParameterIndex (number) : -1;

        // Combo mode: the number is matched to the voice whose layer block it falls in. The
        // table's index for the number, less that block's base, is added to the voice's start of
        // voice times voiceBlockSize. A number in no block gives -1.
        for (int voice = 0; voice < kervex::model::voicesPerCombo; ++voice)
        {
            const int base = kervex::model::voiceOffsets[voice];
            if (number >= base && number < base + kervex::model::layerBlockSize)
                return voice * kervex::model::voiceBlockSize + tables.nrpnToParameterIndex (number) - base;
        }
        return -1;
    };
    return options;
}

/** The factory banks and combos from the image compiled into the build; the edit buffer holds
    program 1 of bank A, as a Tetra fresh from the factory. */
void loadFactorySounds (SimulatedTetra& tetra)
{
    using namespace kervex::model;
    const auto image = BankFolder().copyFactoryImage();
    // An image shorter than tetraDataSize leaves the simulated Tetra as it was, factory sounds and
    // edit buffers not loaded.
    if (image.getSize() < (size_t) tetraDataSize)
        return;

    const auto* bytes = static_cast<const std::uint8_t*> (image.getData());
    for (int bank = 0; bank < numProgramBanks; ++bank)
        for (int p = 0; p < slotsPerBank; ++p)
        {
            // Records sit programRecordSize apart, but only the first programDataBytes bytes of
            // each are taken.
            const auto* record = bytes + programBankOffset (bank) + p * programRecordSize;
            tetra.setProgram (bank, p, SimulatedTetra::Bytes (record, record + programDataBytes));
        }

    for (int c = 0; c < slotsPerBank; ++c)
    {
        const auto* record = bytes + comboBankOffset + c * comboRecordSize;
        tetra.setCombo (c, SimulatedTetra::Bytes (record, record + comboRecordSize));
    }

    // The edit buffers become copies of program 0 of bank 0 and of combo 0.
    tetra.setProgramEditBuffer (tetra.getProgram (0, 0));
    tetra.setComboEditBuffer (tetra.getCombo (0));
}

/** Opens the link's ports on the devices named "Tetra" and stores their names, as a person's
    confirmed choice of ports in the MIDI setup is stored. */
void connectToTetra (MidiCntrState& link)
{
    for (const bool isInput : { true, false })
    {
        // The device list is refreshed before each pass. Every port named Tetra that has neither
        // device open is opened, so an open port is not opened twice.
        link.ports->updateDeviceList (isInput);
        const auto& list = isInput ? link.ports->getInputs() : link.ports->getOutputs();
        for (int i = 0; i < list.size(); ++i)
            if (list[i]->info.name == "Tetra" && list[i]->inputDevice == nullptr && list[i]->outputDevice == nullptr)
                link.openPort (isInput, i);
    }
    // Both names are stored and saved whether or not a port opened, so a reopened instance looks
    // for its ports by these names.
    link.portNames.set (0, "Tetra");
    link.portNames.set (1, "Tetra");
    link.savePortSettings();
}

/** The topmost showing button of the window (outside the title strip) with this caption. */
juce::Component* findQorBut (juce::Component& c, const juce::String& caption, const juce::Component* skip)
{
    // The title strip passed as skip is left out with all its children, as is any component not
    // showing.
    if (! c.isShowing() || &c == skip)
        return nullptr;

    // Children are searched from last to first (the last drawn on top), and before the component
    // itself, so the deepest, topmost match wins.
    for (int i = c.getNumChildComponents(); --i >= 0;)
        if (auto* found = findQorBut (*c.getChildComponent (i), caption, skip))
            return found;

    if (auto* button = dynamic_cast<QorBut*> (&c); button != nullptr && button->text == caption)
        return &c;
    return nullptr;
}

/** The showing component, anywhere on the desktop, whose button text or accessible title is
    `text`: popup menu items, alert-window buttons. */
juce::Component* findByText (juce::Component& c, const juce::String& text, bool prefix)
{
    if (! c.isShowing())
        return nullptr;

    const auto matches = [&] (const juce::String& shown) { return prefix ? shown.startsWith (text) : shown == text; };

    // Buttons match by their text; other components match only when they have no children and
    // their accessibility title matches.
    if (auto* button = dynamic_cast<juce::Button*> (&c); button != nullptr && matches (button->getButtonText()))
        return &c;

    if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && c.getNumChildComponents() == 0
        && matches (handler->getTitle()))
        return &c;

    // Unlike findQorBut, the component is tested before its children, and children front to back,
    // so the first match in tree order wins.
    for (auto* child : c.getChildren())
        if (auto* found = findByText (*child, text, prefix))
            return found;

    return nullptr;
}

/** The topmost showing library-window button (`LibBut`) with this caption. */
juce::Component* findLibBut (juce::Component& c, const juce::String& caption)
{
    if (! c.isShowing())
        return nullptr;

    for (int i = c.getNumChildComponents(); --i >= 0;)
        if (auto* found = findLibBut (*c.getChildComponent (i), caption))
            return found;

    if (auto* button = dynamic_cast<LibBut*> (&c); button != nullptr && button->caption == caption)
        return &c;
    return nullptr;
}

/** Row n of a shown list as its own small component-free area: the name column of the row, in
    screen pixels; empty when the row is scrolled out of sight or past the rows. */
juce::Rectangle<int> gridRowArea (const QorGrid& grid, int n)
{
    // row is n's place among the rows shown: with firstRow 10, n = 12 is the third shown row, row
    // 2.
    const int row = n - grid.firstRow;
    const int step = juce::jmax (1, grid.rowHeight);
    // Refuses rows outside the list, rows scrolled above, and rows not wholly inside the grid's
    // height: with rowHeight 20 and height 100, shown rows 0 to 4 fit and row 5 would end at 120.
    if (! grid.isShowing() || n < 0 || n >= grid.rowCount || row < 0 || (row + 1) * step > grid.height)
        return {};
    // The name column starts where the first column ends and is the second column's width wide, at
    // least 1. The box is shrunk 2 pixels on each side and moved to screen coordinates.
    const int nameLeft = grid.columnWidths[0], nameWidth = juce::jmax (1, grid.columnWidths[1]);
    return juce::Rectangle<int> (nameLeft, row * step, nameWidth, step).reduced (2) + grid.getScreenPosition();
}

/** The rows a list shows, as "bank*128+slot" numbers. */
juce::String gridRows (const QorGrid& grid)
{
    juce::StringArray rows;
    for (int r = 0; r < grid.rowCount; ++r)
        rows.add (juce::String (grid.rowBanks[r] * kervex::model::slotsPerBank + grid.rowSlots[r]));
    return rows.joinIntoString (" ");
}
} // namespace

/** A plain top-level window holding the editor at its own size. */
class WindowHost::HostWindow final : public juce::DocumentWindow
{
public:
    // No title-bar buttons of its own are asked for, and it goes on the desktop at once; closing
    // it from the native title bar quits the whole host.
    HostWindow() : juce::DocumentWindow (windowTitle, juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
    }

    void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }
};

// The simulated Tetra runs on the platform's MIDI and clock, with the NRPN byte map from
// tetraOptions.
WindowHost::WindowHost (int w, int h, bool openedBefore) : width (w), height (h), tetra (platform.midi, platform.clock, tetraOptions())
{
    loadFactorySounds (tetra);
    // Installed before the first window is made, since that window's property requests can fail
    // without a window manager.
    XSetErrorHandler (ignoreXError);
    window = std::make_unique<HostWindow>();
    // pressLog sees every mouse press, release and drag that JUCE gives any component, popups
    // included.
    juce::Desktop::getInstance().addGlobalMouseListener (&pressLog);
    openInstance (openedBefore, true);
    // Made last: it hooks the X display, which is open once the first window exists.
    pressArrivals = std::make_unique<PressArrivals>();
}

WindowHost::~WindowHost()
{
    // Torn down in reverse: the press hook goes first, while the display is still open, and the
    // window goes last, after the editor it showed.
    pressArrivals.reset();
    juce::Desktop::getInstance().removeGlobalMouseListener (&pressLog);
    closeInstance();
    window.reset();
}

void WindowHost::openInstance (bool openedBefore, bool connect)
{
    // Every instance gets the same platform services, so a reopened one finds the port names and
    // settings the last one saved.
    processor = std::make_unique<KervexAudioProcessor> (platform.services());
    processor->addListener (this);
    // Only the first instance opens the Tetra ports here; reopen leaves them to the saved names.
    if (connect)
        connectToTetra (processor->midiState);
    // Set before openEditor, so it is already in the link's state when the editor is created.
    processor->midiState.windowOpenedBefore = openedBefore;
    openEditor();
}

void WindowHost::closeInstance()
{
    automation.reset();
    closeEditor();
    if (processor != nullptr)
        processor->removeListener (this);
    processor.reset();
}

void WindowHost::openEditor()
{
    // The editor is owned here; the window holds it without ownership and is resized to fit it.
    editor.reset (processor->createEditor());
    editor->setSize (width, height);
    window->setContentNonOwned (editor.get(), true);
    window->setTopLeftPosition (0, 0);
    window->setVisible (true);
    window->toFront (true);
}

void WindowHost::closeEditor()
{
    // As a host closes a plug-in's window: the window goes, then the editor is deleted.
    if (window != nullptr)
    {
        // Hidden and emptied before the editor is deleted, so the window never shows a deleted
        // component.
        window->setVisible (false);
        window->clearContentComponent();
    }
    editor.reset();
}

MainComp& WindowHost::main() const
{
    // Valid only while an editor exists; handle refuses the commands that would reach it while the
    // editor is closed.
    return *static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
}

juce::String WindowHost::handle (const juce::String& line)
{
    // Words split on spaces, with a double-quoted phrase kept as one word. rest is everything
    // after the command word, untokenised, for arguments such as paths with spaces.
    const auto words = juce::StringArray::fromTokens (line.trim(), " ", "\"");
    const auto command = words[0];
    const auto rest = line.trim().fromFirstOccurrenceOf (" ", false, false).trim();

    if (command == "ping")
        return "ok";
    // While the editor is closed only the places and the state that outlive it can be asked for.
    if (editor == nullptr && ((command == "where" && ! rest.startsWith ("item"))
                              || (command == "get" && ! juce::StringArray { "channel", "clipboard", "editor", "popups", "menus-shown", "presses" }
                                                             .contains (words[1]))
                              || command == "screenshot" || command == "state" || command == "size"))
        return "error the editor is closed";
    if (command == "where")
        return where (rest);
    if (command == "get")
        return get (rest);
    if (command == "state")
        return writeState (juce::File (rest));
    if (command == "screenshot")
        return screenshot (juce::File (rest.fromFirstOccurrenceOf (" ", false, false)), words[1]);
    if (command == "clear")
    {
        clearLogs();
        return "ok";
    }
    if (command == "choose-file")
    {
        // Queued for the next file chooser; choose-cancel queues a default File, which cancels
        // one.
        prompts.fileChoices.push_back (juce::File (rest));
        return "ok";
    }
    if (command == "choose-cancel")
    {
        prompts.fileChoices.push_back ({});
        return "ok";
    }
    if (command == "size")
    {
        width = words[1].getIntValue();
        height = words[2].getIntValue();
        // Kept in width and height, so an editor opened later by open-editor or reopen gets the
        // same size.
        editor->setSize (width, height);
        return "ok";
    }
    if (command == "automate")
    {
        // "automate <index>" plays automation of the parameter, "automate off" stops it.
        automation.reset();
        if (words[1] != "off")
            automation = std::make_unique<AutomationPlayer> (*processor, words[1].getIntValue());
        return "ok";
    }
    if (command == "close-editor")
    {
        closeEditor();
        return "ok";
    }
    if (command == "open-editor")
    {
        if (editor == nullptr)
            openEditor();
        return "ok";
    }
    if (command == "reopen")
    {
        // The new instance finds its ports by the names the last one saved, as after a host reload.
        closeInstance();
        // Not connected: the new instance opens its ports from the names the last one saved.
        openInstance (false, false);
        return "ok";
    }
    if (command == "tetra-select")
    {
        // The musician picks a program on the instrument's own panel: it becomes its edit buffer.
        const int bank = words[1].getIntValue(), program = words[2].getIntValue();
        // Bank and program are checked against the simulated Tetra's own counts; a missing word
        // reads as 0.
        if (bank < 0 || bank >= SimulatedTetra::numProgramBanks || program < 0 || program >= SimulatedTetra::programsPerBank)
            return "error no program " + rest;
        tetra.setProgramEditBuffer (tetra.getProgram (bank, program));
        return "ok";
    }
    if (command == "tetra-select-combo")
    {
        const int combo = words[1].getIntValue();
        if (combo < 0 || combo >= SimulatedTetra::numCombos)
            return "error no combo " + rest;
        // Only the combo edit buffer changes; the stored combo stays as it was.
        tetra.setComboEditBuffer (tetra.getCombo (combo));
        return "ok";
    }
    // Answers error when waitUntilIdle returns false.
    if (command == "settle")
        return tetra.waitUntilIdle() ? "ok" : "error the Tetra did not go idle";
    if (command == "settings-folder")
        return "ok " + platform.folder.getFolder().getFullPathName();
    if (command == "quit")
    {
        juce::JUCEApplicationBase::quit();
        return "ok";
    }
    // The bank browser, the bank transfers and the write dialog.
    if (command == "tetra-copy-bank")
    {
        // The instrument's bank `to` gets the programs of bank `from`, as after a load on its panel.
        const int from = words[1].getIntValue(), to = words[2].getIntValue();
        // isPositiveAndBelow accepts 0 up to but not including the limit.
        if (! juce::isPositiveAndBelow (from, SimulatedTetra::numProgramBanks)
            || ! juce::isPositiveAndBelow (to, SimulatedTetra::numProgramBanks))
            return "error no bank " + rest;
        // Program by program, so from and to may name the same bank.
        for (int p = 0; p < SimulatedTetra::programsPerBank; ++p)
            tetra.setProgram (to, p, tetra.getProgram (from, p));
        return "ok";
    }
    if (command == "tetra-wire-speed")
    {
        // Any word but on turns the wire speed off.
        tetra.setWireSpeed (words[1] == "on");
        return "ok";
    }

    // The MIDI setup window's effects: "host-blocks <n>" plays n blocks of the host's audio callback
    // (4410 samples at 44100 Hz, transport running at 120 BPM from bar 1, as after the host's
    // prepareToPlay), the first carrying a note-on from the host's track 1 ms into it. It answers
    // what reached the Tetra's port meanwhile, each message as hex@ms: its due time after the call.
    if (command == "host-blocks")
    {
        // A play head reporting a running 4/4 transport at 120 BPM from sample samples. A quarter
        // note lasts 0.5 s, so ppq is seconds × 2: after one block of 4410 samples the position is
        // 0.1 s and ppq 0.2.
        struct RunningTransport final : juce::AudioPlayHead
        {
            juce::Optional<PositionInfo> getPosition() const override
            {
                PositionInfo position;
                position.setIsPlaying (true);
                position.setBpm (120.0);
                position.setTimeSignature (TimeSignature { 4, 4 });
                position.setTimeInSamples (samples);
                position.setTimeInSeconds ((double) samples / sampleRate);
                position.setPpqPosition ((double) samples / sampleRate * 2.0);
                return position;
            }
            double sampleRate = 44100.0;
            juce::int64 samples = 0;
        };
        constexpr int blockSize = 4410;
        // 1 to 100 blocks; a missing or bad count reads 0 and is raised to 1.
        const int blocks = juce::jlimit (1, 100, words[1].getIntValue());

        // Counted before the blocks, so only what they send is reported.
        const auto sentBefore = platform.midi.sentTo ("Tetra").size();
        const double start = platform.clock.getMillisecondCounterHiRes();
        RunningTransport transport;
        processor->setPlayHead (&transport);
        // Prepared with the transport's rate and this block size before any block, as a host does.
        processor->prepareToPlay (transport.sampleRate, blockSize);
        juce::AudioBuffer<float> audio (juce::jmax (1, processor->getTotalNumOutputChannels()), blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 44);
            audio.clear();
            processor->processBlock (audio, midi);
            // Each block moves the play head on by 100 ms.
            transport.samples += blockSize;
        }
        // The play head is a local, so it is detached before it goes out of scope.
        processor->setPlayHead (nullptr);

        juce::StringArray reached;
        const auto sent = platform.midi.sentTo ("Tetra");
        for (auto i = sentBefore; i < sent.size(); ++i)
            reached.add (hexOf (sent[i].message.getRawData(), sent[i].message.getRawDataSize()) + "@"
                         + juce::String (juce::roundToInt (sent[i].timeMs - start)));
        return "ok " + reached.joinIntoString (" ");
    }
    return "error unknown command " + command;
}

juce::Component* WindowHost::findPlace (const juce::String& place)
{
    const auto kind = place.upToFirstOccurrenceOf (" ", false, false);
    const auto arg = place.fromFirstOccurrenceOf (" ", false, false);

    // Popup menu items and alert buttons anywhere on screen, also while the editor is closed.
    if (kind == "item" || kind == "item-starting")
    {
        // Desktop windows are searched from the last index down; the first match is the answer.
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* top = juce::Desktop::getInstance().getComponent (i))
                if (auto* found = findByText (*top, arg, kind == "item-starting"))
                    return found;
        return nullptr;
    }

    auto& m = main();

    if (kind == "window")
        return &m;
    // A title button by its exact text. When none matches, the checks below find nothing for this
    // kind, and the answer is nullptr.
    if (kind == "title")
        for (auto& b : m.titleBar->buttons)
            if (b != nullptr && b->text == arg)
                return b.get();
    if (kind == "menu-button")
        return m.titleBar->menuButton.get();
    if (kind == "channel")
        return m.titleBar->channelLabel.get();
    if (kind == "status")
        return m.titleBar->statusLabel.get();
    if (kind == "about")
        return m.aboutPanel.get();
    if (kind == "editor")
        return m.editorPanel.get();
    // By caption anywhere in the main window except the title strip, so a caption repeated there
    // is not found.
    if (kind == "button")
        return findQorBut (m, arg, m.titleBar.get());
    if (kind == "enlarged")
        return m.flashPanel.get();
    if (kind == "sequencer-button")
        return m.editorPanel->sequencerButton.get();
    if (kind == "assign-button")
        return m.editorPanel->assignButton.get();
    if (kind == "lcd")
        return m.editorPanel->lcd.get();
    if (kind == "layer" && arg.getIntValue() >= 0 && arg.getIntValue() < (int) m.editorPanel->layerButtons.size())
        return m.editorPanel->layerButtons[(size_t) arg.getIntValue()].get();
    if (kind == "control")
        return m.editorPanel->controls[arg.getIntValue()];

    // The library manager window: its content, buttons, the two lists, the text boxes and the
    // category grid of the library page.
    if (auto* libraryWindow = dynamic_cast<Lib_Manager_Win*> (m.libraryWindow.get()))
    {
        auto& content = libraryWindow->content();
        auto* library = content.libraryPage.get();
        auto* presets = content.presetBankPage.get();
        if (kind == "library-window")
            return &content;
        if (kind == "libbut")
            return findLibBut (content, arg);
        if (kind == "library-list" && library != nullptr)
            return library->list.get();
        if (kind == "library-category" && library != nullptr && juce::isPositiveAndBelow (arg.getIntValue(), library->categories->buttons.size()))
            return library->categories->buttons[arg.getIntValue()];
        if (kind == "library-editor" && library != nullptr && library->overlay != nullptr)
            return library->overlay->textEditor.get();
        if (kind == "slot-list" && presets != nullptr)
            return presets->slotList.get();
        if (kind == "slot-editor" && presets != nullptr && presets->textBox != nullptr)
            return presets->textBox->textEditor.get();
        if (kind == "slot-chooser" && presets != nullptr)
            return presets->slotChooser.get();
        if (kind == "slot-chooser-editor" && presets != nullptr && presets->slotChooser != nullptr)
            return presets->slotChooser->nameEditor.get();
    }

    // The bank browser, the progress window and the write dialog.
    if (kind == "category" && m.bankBrowser != nullptr && juce::isPositiveAndBelow (arg.getIntValue(), BankComp::shownCategoryButtons))
        return m.bankBrowser->categoryButtons[(size_t) arg.getIntValue()].get();
    if (kind == "progress-cancel" && m.progressWindow != nullptr)
        return m.progressWindow->cancelButton.get();
    if (kind == "write-display" && m.writeDialog != nullptr)
        return m.writeDialog->display.get();
    if (kind == "rename-editor" && m.writeDialog != nullptr && m.writeDialog->renameBox != nullptr)
        for (auto* child : m.writeDialog->renameBox->getChildren())
            if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
                return child;
    if (kind == "rename-ok" && m.writeDialog != nullptr && m.writeDialog->renameBox != nullptr)
        return findQorBut (*m.writeDialog->renameBox, "OK", nullptr);

    // The MIDI setup window: "midi-setup" (the whole window; its port rows are painted, so a
    // driver finds them by their place in it), "midi-check clock|host-thru|port-thru", "midi-ok",
    // "latency-slider" and "latency-mode".
    if (kind.startsWith ("midi-") || kind.startsWith ("latency-"))
    {
        // Nothing in the MIDI setup window is found unless it is shown.
        if (! m.midiSetupShown || m.midiSetupWindow == nullptr)
            return nullptr;
        auto& setup = *m.midiSetupWindow;
        if (kind == "midi-setup")
            return &setup;
        if (kind == "midi-ok")
            return &setup.okButton;
        // Any other check name finds nothing.
        if (kind == "midi-check")
            return arg == "clock" ? &setup.clockCheck : arg == "host-thru" ? &setup.hostThruCheck
                 : arg == "port-thru" ? &setup.portThruCheck : nullptr;
        if (kind == "latency-slider")
            return &setup.syncPanel.delaySlider;
        if (kind == "latency-mode")
            return &setup.syncPanel.presetLabel;
    }
    return nullptr;
}

juce::String WindowHost::where (const juce::String& place)
{
    // Section i of the parameter editor: its box as drawn, scaled with the window.
    if (place.startsWith ("section "))
    {
        auto& panel = *main().editorPanel;
        const int i = place.getTrailingIntValue();
        if (! panel.isShowing() || i < 0 || i >= panel.sectionCount)
            return "error not showing: " + place;
        // Section boxes are stored unscaled and scaled here to their drawn size: a box 100 wide at
        // scale 1.5 is 150 pixels.
        const float scale = panel.uiScale;
        const auto box = juce::Rectangle<float> ((float) panel.sectionX[i], (float) panel.sectionY[i],
                                                 (float) panel.sectionWidth[i], (float) panel.sectionHeight[i]) * scale;
        return boundsText (box.toNearestInt() + panel.getScreenPosition());
    }

    // A row of the bank browser's program or combo list, or of the write dialog's list, by its
    // index among the rows shown; and a zone of the write dialog's display.
    if (place.startsWith ("bank-row ") || place.startsWith ("write-row "))
    {
        auto& m = main();
        const QorGrid* grid = nullptr;
        // The link's mode picks the combo list or the program list, in the bank browser and in the
        // write dialog alike.
        const bool combo = processor->midiState.mode == tetraComboMode;
        if (place.startsWith ("bank-row ") && m.bankBrowserShown && m.bankBrowser != nullptr)
            grid = combo ? &m.bankBrowser->comboList : &m.bankBrowser->programList;
        else if (place.startsWith ("write-row ") && m.writeDialog != nullptr)
            grid = combo ? m.writeDialog->comboList.get() : m.writeDialog->programList.get();
        // The trailing number is the row index; gridRowArea gives an empty area for a row not
        // wholly shown.
        const auto area = grid != nullptr ? gridRowArea (*grid, place.getTrailingIntValue()) : juce::Rectangle<int>();
        return area.isEmpty() ? "error not showing: " + place : boundsText (area);
    }
    if (place.startsWith ("write-zone "))
    {
        auto& m = main();
        if (m.writeDialog == nullptr || m.writeDialog->display == nullptr || ! m.writeDialog->display->isShowing())
            return "error not showing: " + place;
        const auto& display = *m.writeDialog->display;
        const auto zone = place.fromFirstOccurrenceOf (" ", false, false);
        // An unknown zone name looks for zone 0.
        const int zoneNumber = zone == "slot" ? LcdZone::slot
                             : zone == "name" ? LcdZone::name
                             : zone == "info" ? LcdZone::info : 0;
        // The middle of the zone's part of the display, found by asking the display itself.
        juce::Rectangle<int> area;
        // Samples every second pixel and unites the points the display puts in the zone into one
        // bounding box.
        for (int y = 0; y < display.getHeight(); y += 2)
            for (int x = 0; x < display.getWidth(); x += 2)
                if (display.zoneAt (x, y) == zoneNumber)
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
        if (area.isEmpty())
            return "error not showing: " + place;
        // Shrunk by a quarter on each side, leaving the middle half: a zone 80 by 20 gives a 40 by
        // 10 box at its centre.
        return boundsText (area.reduced (area.getWidth() / 4, area.getHeight() / 4) + display.getScreenPosition());
    }

    auto* c = findPlace (place);
    if (c == nullptr || ! c->isShowing())
        return "error not showing: " + place;
    // Every other place is looked up by kind and must be showing.
    return boundsText (c->getScreenBounds());
}

juce::String WindowHost::get (const juce::String& key)
{
    const auto name = key.upToFirstOccurrenceOf (" ", false, false);
    // The number after the key, 0 when there is none.
    const int arg = key.fromFirstOccurrenceOf (" ", false, false).getIntValue();
    auto& link = processor->midiState;

    if (name == "edit-buffer")
    {
        // Read under the link's data lock, as are the clipboard, bank names, bank bytes and preset
        // reads below.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        return "ok " + hexOf (link.presetBank.editBuffer.begin(), link.presetBank.editBuffer.size());
    }
    if (name == "host")
    {
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        return "ok " + juce::String (processor->getParameter (arg), 6);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }
    if (name == "host-changes")
    {
        // These logs are filled by the processor's listener callbacks, which can run off the
        // message thread, hence the lock.
        std::lock_guard<std::mutex> guard (hostLock);
        return "ok " + hostChanges.joinIntoString (" ");
    }
    if (name == "gestures")
    {
        std::lock_guard<std::mutex> guard (hostLock);
        return "ok " + gestures.joinIntoString (",");
    }
    if (name == "tetra-nrpn")
        return "ok " + juce::String (tetra.nrpnValue (arg));
    if (name == "tetra-received")
    {
        juce::StringArray messages;
        for (auto& sent : platform.midi.sentTo ("Tetra"))
            messages.add (hexOf (sent.message.getRawData(), sent.message.getRawDataSize()));
        return "ok " + messages.joinIntoString (" ");
    }
    if (name == "tetra-mode")
        return juce::String ("ok ") + (tetra.getMode() == SimulatedTetra::Mode::program ? "program" : "combo");
    if (name == "tetra-edit-buffer")
        return "ok " + hexOf (tetra.getProgramEditBuffer());
    // arg is a bank × slotsPerBank + slot number, split back into bank and slot.
    if (name == "tetra-program")
        return "ok " + hexOf (tetra.getProgram (arg / kervex::model::slotsPerBank, arg % kervex::model::slotsPerBank));
    if (name == "channel")
        return "ok " + juce::String (link.baseChannel.load()) + " "
             + (editor != nullptr ? main().titleBar->channelLabel->text : juce::String ("closed"));
    if (name == "clipboard")
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        return juce::String ("ok ") + (link.presetBank.clipboardFilled ? "filled" : "empty");
    }
    if (name == "editor")
        return juce::String ("ok ") + (editor != nullptr && window->isShowing() ? "open" : "closed");
    if (name == "popups")
    {
        // The windows on screen besides the host's own: menus, alerts, the library window.
        int shown = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c != window.get() && c->isShowing())
                ++shown;
        return "ok " + juce::String (shown);
    }
    if (name == "tetra-combo")
        return "ok " + hexOf (tetra.getCombo (arg));
    if (name == "mode")
        return "ok " + juce::String (link.mode.load()) + " multi " + juce::String ((int) link.multiMode.load());
    if (name == "layer")
        return "ok " + juce::String (link.currentLayer.load()) + " offset " + juce::String (link.layerOffset);
    if (name == "view")
        return "ok " + juce::String (main().view);
    if (name == "panels")
    {
        auto& m = main();
        return "ok view " + juce::String (m.view) + " banks " + juce::String ((int) m.bankBrowserShown)
             + " write " + juce::String ((int) m.writeDialogShown) + " host " + juce::String ((int) link.presetOverlayShown.load())
             + " enlarged " + juce::String ((int) (m.flashPanel != nullptr && m.flashPanel->isVisible()));
    }
    if (name == "about")
        return juce::String ("ok ") + (main().aboutPanel != nullptr ? "shown" : "closed");
    // -1 while no menu is open; otherwise the ms since it opened.
    if (name == "menu-age")
        return "ok " + juce::String (prompts.menuOpen ? (int) (juce::Time::getMillisecondCounter() - prompts.menuOpenedAt) : -1);
    if (name == "file-requests")
        return "ok " + prompts.fileRequests.joinIntoString ("; ");
    if (name == "questions")
        return "ok " + prompts.questions.joinIntoString ("; ");
    if (name == "notices")
        return "ok " + prompts.notices.joinIntoString ("; ");
    if (name == "bank-names")
    {
        if (arg < 0 || arg >= kervex::model::numProgramBanks)
            return "error no bank " + juce::String (arg);
        juce::StringArray names;
        const EditDataLock::ScopedLockType guard (link.dataLock);
        for (int p = 0; p < kervex::model::slotsPerBank; ++p)
            names.add (programNameInBank (*link.programBanks[arg], p).trimEnd());
        return "ok " + names.joinIntoString ("|");
    }
    if (name == "presses")
        return "ok " + pressLog.entries.joinIntoString ("; ");
    if (name == "mouse-state")
    {
        // What the window makes of the mouse: a press it took for a drag (a button it holds down)
        // or that found no component under the pointer reaches no component.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        // The component under the pointer is named by typeid, in the text the C++ implementation
        // gives it.
        auto* under = source.getComponentUnderMouse();
        return "ok dragging " + juce::String ((int) source.isDragging()) + " modifiers "
             + juce::String (juce::ModifierKeys::currentModifiers.getRawFlags()) + " under "
             + (under == nullptr ? juce::String ("none") : juce::String (typeid (*under).name())) + " last-down "
             + juce::String (source.getLastMouseDownTime().toMilliseconds());
    }
    if (name == "press-count")
        return "ok " + juce::String (PressArrivals::count()) + " " + PressArrivals::lastWindow() + " handled "
             + juce::String (juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime().toMilliseconds());
    if (name == "window-at")
    {
        // The X window that a press at this point of the screen would reach.
        const auto words = juce::StringArray::fromTokens (key, " ", "");
        const juce::Point<int> at (words[1].getIntValue(), words[2].getIntValue());
        // The desktop component at the point is resolved to its top-level window, whose X window
        // is named, or none.
        auto* c = juce::Desktop::getInstance().findComponentAt (at);
        return "ok " + PressArrivals::windowOf (c != nullptr ? c->getTopLevelComponent() : nullptr);
    }
    if (name == "item-highlighted")
    {
        // A popup menu highlights the item under the pointer (the highlighted item takes the
        // accessibility focus); a release chooses the highlighted item.
        const auto text = key.fromFirstOccurrenceOf (" ", false, false);
        // The first item with exactly this text decides; 1 when it holds accessibility focus.
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* top = juce::Desktop::getInstance().getComponent (i))
                if (auto* item = findByText (*top, text, false))
                    if (auto* handler = item->getAccessibilityHandler())
                        return juce::String ("ok ") + (handler->hasFocus (false) ? "1" : "0");
        return "ok none";
    }
    if (name == "pointer")
    {
        // Where the window last saw the mouse, from the pointer events it has handled.
        const auto p = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        return "ok " + juce::String (p.x) + " " + juce::String (p.y);
    }
    // 0 while no automation plays.
    if (name == "automation-steps")
        return "ok " + juce::String (automation != nullptr ? automation->steps() : 0);
    if (name == "control-value")
        return "ok " + juce::String (main().editorPanel->controls[arg]->value);

    // The library manager window: which page shows, the library's records and rows, the host
    // preset slots.
    if (name == "library-window")
    {
        auto* libraryWindow = dynamic_cast<Lib_Manager_Win*> (main().libraryWindow.get());
        if (libraryWindow == nullptr)
            return "ok none";
        auto& content = libraryWindow->content();
        const auto* overlay = content.libraryPage != nullptr ? content.libraryPage->overlay.get() : nullptr;
        const auto* box = content.presetBankPage != nullptr ? content.presetBankPage->textBox.get() : nullptr;
        const auto* chooser = content.presetBankPage != nullptr ? content.presetBankPage->slotChooser.get() : nullptr;
        // Shown or hidden and the page caption, then the title of any open overlay or text box and
        // the chosen slot of an open slot chooser.
        return juce::String ("ok ") + (libraryWindow->isVisible() ? "shown " : "hidden ") + content.caption
             + (overlay != nullptr && overlay->isVisible() ? " overlay " + overlay->titleLabel->getText() : juce::String())
             + (box != nullptr && box->isVisible() ? " box " + box->titleLabel->getText() : juce::String())
             + (chooser != nullptr && chooser->isVisible() ? " chooser " + juce::String (chooser->chosenSlot) : juce::String());
    }
    if (name == "library-names" || name == "library-rows")
    {
        auto* libraryWindow = dynamic_cast<Lib_Manager_Win*> (main().libraryWindow.get());
        if (libraryWindow == nullptr || libraryWindow->content().libraryPage == nullptr)
            return "error no library page";
        const auto& list = *libraryWindow->content().libraryPage->list;
        if (name == "library-rows")
            return "ok " + juce::String (list.rowCount) + " selected " + juce::String (list.selectedRecord) + " filter "
                 + juce::String (list.filterMode);
        juce::StringArray names;
        // All records of the list, not only the rows a filter shows, trimmed and joined with |.
        for (int r = 0; r < list.recordCount(); ++r)
            names.add (libraryRecordName (list.records, r).trimEnd());
        return "ok " + names.joinIntoString ("|");
    }
    if (name == "preset-names")
    {
        juce::StringArray names;
        const EditDataLock::ScopedLockType guard (link.dataLock);
        for (int s = 0; s < kervex::host::numPrograms; ++s)
            names.add (presetNameInBank (link.presetBank, s).trimEnd());
        return "ok " + names.joinIntoString ("|");
    }
    if (name == "preset-slot")
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto* slot = link.presetBank.slot (arg);
        // An invalid slot answers error; otherwise all presetSlotSize bytes of it in hex.
        return slot == nullptr ? "error no slot " + juce::String (arg) : "ok " + hexOf (slot, kervex::model::presetSlotSize);
    }
    if (name == "preset-current")
    {
        auto* libraryWindow = dynamic_cast<Lib_Manager_Win*> (main().libraryWindow.get());
        const auto* page = libraryWindow != nullptr ? libraryWindow->content().presetBankPage.get() : nullptr;
        // The link's current preset slot, then the page's selected slot, or -1 without a preset
        // page.
        return "ok " + juce::String (link.currentPresetSlot.load()) + " selected "
             + juce::String (page != nullptr ? page->slotList->selectedSlot : -1);
    }

    // The bank browser, the progress window and the write dialog.
    if (name == "bank-list")
    {
        auto& m = main();
        if (! m.bankBrowserShown || m.bankBrowser == nullptr)
            return "ok closed";
        const bool combo = link.mode == tetraComboMode;
        const auto& grid = combo ? m.bankBrowser->comboList : m.bankBrowser->programList;
        // The grid's view mode and value for the current mode, then its rows as numbers.
        return "ok view " + juce::String (combo ? grid.comboMode : grid.programMode) + " "
             + juce::String (combo ? grid.comboValue : grid.programValue) + " rows " + gridRows (grid);
    }
    if (name == "bank-bytes")
    {
        // The first 384 bytes of each of the bank's 128 records, as the Tetra holds a program.
        if (arg < 0 || arg >= kervex::model::numProgramBanks)
            return "error no bank " + juce::String (arg);
        juce::String hex;
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& data = link.programBanks[arg]->data;
        for (int p = 0; p < kervex::model::slotsPerBank; ++p)
        {
            // Each record is padded with zeros when the bank's data ends early, so every bank
            // gives slotsPerBank × programDataBytes bytes of hex.
            std::vector<std::uint8_t> record ((size_t) kervex::model::programDataBytes, 0);
            const int start = p * kervex::model::programRecordSize;
            for (int i = 0; i < kervex::model::programDataBytes && start + i < data.size(); ++i)
                record[(size_t) i] = data[start + i];
            hex << hexOf (record);
        }
        return "ok " + hex;
    }
    if (name == "tetra-bank")
    {
        if (arg < 0 || arg >= SimulatedTetra::numProgramBanks)
            return "error no bank " + juce::String (arg);
        juce::String hex;
        for (int p = 0; p < SimulatedTetra::programsPerBank; ++p)
            hex << hexOf (tetra.getProgram (arg, p));
        return "ok " + hex;
    }
    if (name == "progress")
    {
        auto& m = main();
        const auto state = " kind " + juce::String (link.transfer.kind.load()) + " active "
                         + juce::String ((int) link.transfer.active.load());
        if (m.progressWindow == nullptr)
            return "ok closed" + state;
        return "ok shown " + m.progressWindow->text + " " + juce::String (m.progressWindow->value) + state;
    }
    if (name == "item-age")
    {
        const auto age = popupAge (key.fromFirstOccurrenceOf (" ", false, false));
        // popupAge's 0 (no such item) answers -1.
        return "ok " + juce::String (age == 0 ? -1 : (int) age);
    }
    if (name == "tetra-wire-left")
    {
        // Milliseconds until the last message the Tetra sent has arrived (0 when all have).
        const auto log = tetra.sent();
        // The last message's due time less now. A past time clamps to 0, and 2.3 ms left rounds up
        // to 3.
        const double left = log.empty() ? 0.0 : log.back().timeMs - platform.clock.getMillisecondCounterHiRes();
        return "ok " + juce::String (juce::jmax (0, (int) std::ceil (left)));
    }
    if (name == "write-display")
    {
        auto& m = main();
        if (m.writeDialog == nullptr || m.writeDialog->display == nullptr)
            return "ok closed";
        const auto& display = *m.writeDialog->display;
        return "ok " + display.slotText + "|" + juce::String (display.extraValue) + "|" + display.infoText + "|" + display.nameText
             + "|rename " + juce::String ((int) m.writeDialog->renameOpen);
    }

    // The MIDI setup window and what it sets.
    if (name == "midi-setup")
    {
        // What the window shows: each row's list position and lamp, the switches, the delay on
        // the slider and the on-line text.
        auto& m = main();
        if (! m.midiSetupShown || m.midiSetupWindow == nullptr)
            return "ok closed";
        auto& w = *m.midiSetupWindow;
        // The window's own list positions, lamps and switches, as it shows them, which midi-link
        // compares with what the link holds.
        return "ok in " + juce::String (w.inputIndex) + " " + juce::String ((int) w.inputPortOpen) + " out "
             + juce::String (w.outputIndex) + " " + juce::String ((int) w.outputPortOpen) + " clock "
             + juce::String ((int) w.clockCheck.ticked) + " host-thru " + juce::String ((int) w.hostThruCheck.ticked)
             + " port-thru " + juce::String ((int) w.portThruCheck.ticked) + " delay "
             + juce::String ((int) w.syncPanel.delaySlider.value) + " status " + w.statusLabel.text;
    }
    if (name == "midi-link")
    {
        // What the MIDI link holds: port names and open flags, the switches, the latency.
        juce::StringArray delays;
        {
            // The delays are copied under the latency lock, and the lock is let go before the
            // answer is built.
            const juce::ScopedLock guard (link.latencyLock);
            for (auto d : link.sampleRateDelays)
                delays.add (juce::String (d));
        }
        const auto& ports = *link.ports;
        return "ok in " + link.portNames[0] + " " + juce::String ((int) ports.inputOpen.load()) + " out "
             + link.portNames[1] + " " + juce::String ((int) ports.outputOpen.load()) + " clock "
             + juce::String ((int) link.clockEnabled.load()) + " host-thru " + juce::String ((int) link.hostToPortThru.load())
             + " port-thru " + juce::String ((int) link.portToHostThru.load()) + " mode " + juce::String (link.delayMode.load())
             + " delays " + delays.joinIntoString (",");
    }
    if (name == "tetra-ports")
        return juce::String ("ok in ") + (platform.midi.isInputOpen ("Tetra") ? "open" : "closed") + " out "
             + (platform.midi.isOutputOpen ("Tetra") ? "open" : "closed");
    if (name == "online")
        return "ok " + main().titleBar->statusLabel->text;
    if (name == "menus-shown")
        return "ok " + juce::String (prompts.menusShown);
    if (name == "library-page")
    {
        auto* window = dynamic_cast<Lib_Manager_Win*> (main().libraryWindow.get());
        return "ok " + (window != nullptr && window->isShowing() ? window->content().caption : juce::String ("closed"));
    }
    return "error unknown state " + name;
}

juce::uint32 WindowHost::popupAge (const juce::String& itemStart)
{
    // One timestamp for the whole call, so every window first seen now gets the same time.
    const auto now = juce::Time::getMillisecondCounter();
    auto& desktop = juce::Desktop::getInstance();

    // Forget the popups that have gone (a new popup can take a gone one's address, so they are
    // held by weak reference), note the new ones.
    popupsSeen.erase (std::remove_if (popupsSeen.begin(), popupsSeen.end(),
                                      [] (const SeenPopup& seen) { return seen.popup == nullptr; }),
                      popupsSeen.end());
    const auto seenAt = [this] (juce::Component* c) -> juce::uint32*
    {
        for (auto& seen : popupsSeen)
            if (seen.popup == c)
                return &seen.at;
        return nullptr;
    };
    // Every showing window not yet recorded is stamped now, so its age counts from the first call
    // that saw it.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* top = desktop.getComponent (i); top != nullptr && top->isShowing() && seenAt (top) == nullptr)
            popupsSeen.push_back ({ top, now });

    // The last-indexed window holding an item that starts with itemStart gives the age. It is at
    // least 1, so a window first seen in this call reads 1 and 0 can mean not found.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* top = desktop.getComponent (i); top != nullptr && findByText (*top, itemStart, true) != nullptr)
            if (auto* at = seenAt (top))
                return juce::jmax ((juce::uint32) 1, now - *at);
    return 0;
}

juce::String WindowHost::writeState (const juce::File& folder)
{
    // Succeeds also when the folder already exists.
    if (! folder.createDirectory())
        return "error cannot make " + folder.getFullPathName();

    const char* keys[] = { "edit-buffer", "host-changes", "gestures", "tetra-received", "tetra-mode",
                           "tetra-edit-buffer", "mode", "layer", "view", "file-requests", "questions", "notices" };
    for (auto* key : keys)
        folder.getChildFile (juce::String (key) + ".txt")
            .replaceWithText (get (key).fromFirstOccurrenceOf ("ok ", false, false) + "\n", false, false, "\n");

    for (int bank = 0; bank < kervex::model::numProgramBanks; ++bank)
        folder.getChildFile ("bank-names-" + juce::String (bank) + ".txt")
            .replaceWithText (get ("bank-names " + juce::String (bank)).fromFirstOccurrenceOf ("ok ", false, false)
                                  .replace ("|", "\n") + "\n", false, false, "\n");

    juce::String hostValues;
    for (int i = 0; i < kervex::host::numParameters; ++i)
        hostValues << i << " " << get ("host " + juce::String (i)).fromFirstOccurrenceOf ("ok ", false, false) << "\n";
    folder.getChildFile ("host-values.txt").replaceWithText (hostValues, false, false, "\n");
    return "ok " + folder.getFullPathName();
}

juce::String WindowHost::screenshot (const juce::File& file, const juce::String& what)
{
    juce::Component* target = nullptr;
    if (what == "window")
        target = editor.get();
    else if (what == "screen")
        target = nullptr;
    else if (auto* libraryWindow = dynamic_cast<Lib_Manager_Win*> (main().libraryWindow.get()); what == "library" && libraryWindow != nullptr)
        target = &libraryWindow->content();
    else
        return "error unknown screenshot " + what;

    juce::Image picture;
    if (target != nullptr)
        picture = target->createComponentSnapshot (target->getLocalBounds());
    else
        picture = screenPicture();
    if (! picture.isValid())
        return "error nothing to take";

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
        return "error cannot write " + file.getFullPathName();
    return "ok " + file.getFullPathName();
}

juce::Image WindowHost::screenPicture() const
{
    // Every window on screen drawn at its place, the first opened lowest: the editor with the
    // menus and alerts over it, as a person sees them.
    auto& desktop = juce::Desktop::getInstance();
    juce::Rectangle<int> area;
    // The union of every showing window's screen bounds sets the picture's size and origin.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing())
            area = area.isEmpty() ? c->getScreenBounds() : area.getUnion (c->getScreenBounds());

    if (area.isEmpty())
        return {};

    // Cleared to transparent, so the parts no window covers stay empty.
    juce::Image picture (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (picture);
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing())
        {
            const auto shown = c->createComponentSnapshot (c->getLocalBounds());
            // Painted in desktop order, so later windows cover earlier ones.
            g.drawImageAt (shown, c->getScreenX() - area.getX(), c->getScreenY() - area.getY());
        }
    }
    return picture;
}

void WindowHost::clearLogs()
{
    // Empties the MIDI, prompt, parameter and gesture logs; pressLog and the press counts are
    // kept.
    platform.midi.clearSent ("Tetra");
    prompts.fileRequests.clear();
    prompts.questions.clear();
    prompts.notices.clear();
    std::lock_guard<std::mutex> guard (hostLock);
    hostChanges.clear();
    gestures.clear();
}

void WindowHost::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    std::lock_guard<std::mutex> guard (hostLock);
    // index=value with six decimals, in the order the changes arrived.
    hostChanges.add (juce::String (index) + "=" + juce::String (value, 6));
}

void WindowHost::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    std::lock_guard<std::mutex> guard (hostLock);
    gestures.add ("begin " + juce::String (index));
}

void WindowHost::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    std::lock_guard<std::mutex> guard (hostLock);
    gestures.add ("end " + juce::String (index));
}

void WindowHost::PressLog::add (const char* what, const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    // The event's component, named by typeid, with a QorBut's caption quoted after it.
    juce::String which = c == nullptr ? juce::String ("none") : juce::String (typeid (*c).name());
    if (auto* button = dynamic_cast<QorBut*> (c))
        which << " \"" << button->text << "\"";
    const auto at = e.getScreenPosition();
    entries.add (juce::String (what) + " " + which + " at " + juce::String (at.x) + " " + juce::String (at.y) + " t "
                 + juce::String (juce::Time::getMillisecondCounter()));
    // Only the last 20 entries are kept; the oldest goes first.
    if (entries.size() > 20)
        entries.remove (0);
}

#include "WindowHost.h"

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessorEditor.h"
#include "engine/MIDI_Setup.h"
#include "librarian/LibBut.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/Lib_Manager_Win.h"
#include "editor/FlashPanel.h"
#include "mainwindow/AboutPanel.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/MainComp.h"
#include "model/BankFolder.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "model/ParameterTables.h"

#include <X11/Xlib.h>

namespace
{
/** Without a window manager some of the window properties JUCE sets name atoms that the server
    never made; those requests fail harmlessly, and must not end the program. */
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

juce::String hexOf (const juce::uint8* data, int size)
{
    return juce::String::toHexString (data, size, 0);
}

juce::String hexOf (const std::vector<std::uint8_t>& bytes)
{
    return hexOf (bytes.data(), (int) bytes.size());
}

juce::String boundsText (juce::Rectangle<int> r)
{
    return "ok " + juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
         + juce::String (r.getHeight());
}

/** NRPN edits land on the simulated Tetra's edit-buffer bytes that the parameter tables give, so
    its edit buffer follows the window's edits as the instrument's would. */
SimulatedTetra::Options tetraOptions()
{
    SimulatedTetra::Options options;
    options.bytePosition = [] (SimulatedTetra::Mode mode, int number)
    {
        const auto& tables = ParameterTables::shared();

        if (mode == SimulatedTetra::Mode::program)
            return number < kervex::model::programDataBytes ? tables.nrpnToParameterIndex (number) : -1;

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
    if (image.getSize() < (size_t) tetraDataSize)
        return;

    const auto* bytes = static_cast<const std::uint8_t*> (image.getData());
    for (int bank = 0; bank < numProgramBanks; ++bank)
        for (int p = 0; p < slotsPerBank; ++p)
        {
            const auto* record = bytes + programBankOffset (bank) + p * programRecordSize;
            tetra.setProgram (bank, p, SimulatedTetra::Bytes (record, record + programDataBytes));
        }

    for (int c = 0; c < slotsPerBank; ++c)
    {
        const auto* record = bytes + comboBankOffset + c * comboRecordSize;
        tetra.setCombo (c, SimulatedTetra::Bytes (record, record + comboRecordSize));
    }

    tetra.setProgramEditBuffer (tetra.getProgram (0, 0));
    tetra.setComboEditBuffer (tetra.getCombo (0));
}

/** Opens the link's ports on the devices named "Tetra" and stores their names, as a person's
    confirmed choice of ports in the MIDI setup is stored. */
void connectToTetra (MidiCntrState& link)
{
    for (const bool isInput : { true, false })
    {
        link.ports->updateDeviceList (isInput);
        const auto& list = isInput ? link.ports->getInputs() : link.ports->getOutputs();
        for (int i = 0; i < list.size(); ++i)
            if (list[i]->info.name == "Tetra" && list[i]->inputDevice == nullptr && list[i]->outputDevice == nullptr)
                link.openPort (isInput, i);
    }
    link.portNames.set (0, "Tetra");
    link.portNames.set (1, "Tetra");
    link.savePortSettings();
}

/** The topmost showing button of the window (outside the title strip) with this caption. */
juce::Component* findQorBut (juce::Component& c, const juce::String& caption, const juce::Component* skip)
{
    if (! c.isShowing() || &c == skip)
        return nullptr;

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

    if (auto* button = dynamic_cast<juce::Button*> (&c); button != nullptr && matches (button->getButtonText()))
        return &c;

    if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && c.getNumChildComponents() == 0
        && matches (handler->getTitle()))
        return &c;

    for (auto* child : c.getChildren())
        if (auto* found = findByText (*child, text, prefix))
            return found;

    return nullptr;
}
} // namespace

/** A plain top-level window holding the editor at its own size. */
class WindowHost::HostWindow final : public juce::DocumentWindow
{
public:
    HostWindow() : juce::DocumentWindow (windowTitle, juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (true);
    }

    void closeButtonPressed() override { juce::JUCEApplicationBase::quit(); }
};

WindowHost::WindowHost (int w, int h, bool openedBefore) : width (w), height (h), tetra (platform.midi, platform.clock, tetraOptions())
{
    loadFactorySounds (tetra);
    XSetErrorHandler (ignoreXError);
    window = std::make_unique<HostWindow>();
    openInstance (openedBefore, true);
}

WindowHost::~WindowHost()
{
    closeInstance();
    window.reset();
}

void WindowHost::openInstance (bool openedBefore, bool connect)
{
    processor = std::make_unique<KervexAudioProcessor> (platform.services());
    processor->addListener (this);
    if (connect)
        connectToTetra (processor->midiState);
    processor->midiState.windowOpenedBefore = openedBefore;

    editor.reset (processor->createEditor());
    editor->setSize (width, height);
    window->setContentNonOwned (editor.get(), true);
    window->setTopLeftPosition (0, 0);
    window->setVisible (true);
    window->toFront (true);
}

void WindowHost::closeInstance()
{
    if (window != nullptr)
        window->clearContentComponent();
    editor.reset();
    if (processor != nullptr)
        processor->removeListener (this);
    processor.reset();
}

MainComp& WindowHost::main() const
{
    return *static_cast<KervexAudioProcessorEditor&> (*editor).getMainComp();
}

juce::String WindowHost::handle (const juce::String& line)
{
    const auto words = juce::StringArray::fromTokens (line.trim(), " ", "\"");
    const auto command = words[0];
    const auto rest = line.trim().fromFirstOccurrenceOf (" ", false, false).trim();

    if (command == "ping")
        return "ok";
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
        editor->setSize (width, height);
        return "ok";
    }
    if (command == "reopen")
    {
        // The new instance finds its ports by the names the last one saved, as after a host reload.
        closeInstance();
        openInstance (false, false);
        return "ok";
    }
    if (command == "tetra-select")
    {
        // The musician picks a program on the instrument's own panel: it becomes its edit buffer.
        const int bank = words[1].getIntValue(), program = words[2].getIntValue();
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
        tetra.setComboEditBuffer (tetra.getCombo (combo));
        return "ok";
    }
    if (command == "settle")
        return tetra.waitUntilIdle() ? "ok" : "error the Tetra did not go idle";
    if (command == "settings-folder")
        return "ok " + platform.folder.getFolder().getFullPathName();
    if (command == "quit")
    {
        juce::JUCEApplicationBase::quit();
        return "ok";
    }

    // The MIDI setup window's effects: "host-blocks <n>" plays n blocks of the host's audio callback
    // (4410 samples at 44100 Hz, transport running at 120 BPM from bar 1, as after the host's
    // prepareToPlay), the first carrying a note-on from the host's track 1 ms into it. It answers
    // what reached the Tetra's port meanwhile, each message as hex@ms: its due time after the call.
    if (command == "host-blocks")
    {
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
        const int blocks = juce::jlimit (1, 100, words[1].getIntValue());

        const auto sentBefore = platform.midi.sentTo ("Tetra").size();
        const double start = platform.clock.getMillisecondCounterHiRes();
        RunningTransport transport;
        processor->setPlayHead (&transport);
        processor->prepareToPlay (transport.sampleRate, blockSize);
        juce::AudioBuffer<float> audio (juce::jmax (1, processor->getTotalNumOutputChannels()), blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 44);
            audio.clear();
            processor->processBlock (audio, midi);
            transport.samples += blockSize;
        }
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
    auto& m = main();

    if (kind == "window")
        return &m;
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
    if (kind == "item" || kind == "item-starting")
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* top = juce::Desktop::getInstance().getComponent (i))
                if (auto* found = findByText (*top, arg, kind == "item-starting"))
                    return found;

    // The MIDI setup window: "midi-setup" (the whole window; its port rows are painted, so a
    // driver finds them by their place in it), "midi-check clock|host-thru|port-thru", "midi-ok",
    // "latency-slider" and "latency-mode".
    if (kind.startsWith ("midi-") || kind.startsWith ("latency-"))
    {
        if (! m.midiSetupShown || m.midiSetupWindow == nullptr)
            return nullptr;
        auto& setup = *m.midiSetupWindow;
        if (kind == "midi-setup")
            return &setup;
        if (kind == "midi-ok")
            return &setup.okButton;
        if (kind == "midi-check")
            return arg == "clock" ? &setup.clockCheck : arg == "host-thru" ? &setup.hostThruCheck
                 : arg == "port-thru" ? &setup.portThruCheck : nullptr;
        if (kind == "latency-slider")
            return &setup.syncPanel.delaySlider;
        if (kind == "latency-mode")
            return &setup.syncPanel.presetLabel;
    }

    // The library manager window, for the view pictures: "library-window" (its content) and
    // "library-button <caption>" (its topmost showing button with that caption).
    if (kind == "library-window" || kind == "library-button")
    {
        auto* window = dynamic_cast<Lib_Manager_Win*> (m.libraryWindow.get());
        if (window == nullptr || ! window->isShowing())
            return nullptr;
        if (kind == "library-window")
            return &window->content();
        std::function<juce::Component* (juce::Component&)> findLibBut = [&] (juce::Component& c) -> juce::Component*
        {
            if (! c.isShowing())
                return nullptr;
            for (int i = c.getNumChildComponents(); --i >= 0;)
                if (auto* found = findLibBut (*c.getChildComponent (i)))
                    return found;
            auto* button = dynamic_cast<LibBut*> (&c);
            return button != nullptr && button->caption == arg ? &c : nullptr;
        };
        return findLibBut (window->content());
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
        const float scale = panel.uiScale;
        const auto box = juce::Rectangle<float> ((float) panel.sectionX[i], (float) panel.sectionY[i],
                                                 (float) panel.sectionWidth[i], (float) panel.sectionHeight[i]) * scale;
        return boundsText (box.toNearestInt() + panel.getScreenPosition());
    }

    auto* c = findPlace (place);
    if (c == nullptr || ! c->isShowing())
        return "error not showing: " + place;
    return boundsText (c->getScreenBounds());
}

juce::String WindowHost::get (const juce::String& key)
{
    const auto name = key.upToFirstOccurrenceOf (" ", false, false);
    const int arg = key.fromFirstOccurrenceOf (" ", false, false).getIntValue();
    auto& link = processor->midiState;

    if (name == "edit-buffer")
    {
        const juce::ScopedLock guard (link.dataLock);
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
    if (name == "tetra-program")
        return "ok " + hexOf (tetra.getProgram (arg / kervex::model::slotsPerBank, arg % kervex::model::slotsPerBank));
    if (name == "channel")
        return "ok " + juce::String (link.baseChannel.load()) + " " + main().titleBar->channelLabel->text;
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
        const juce::ScopedLock guard (link.dataLock);
        for (int p = 0; p < kervex::model::slotsPerBank; ++p)
            names.add (programNameInBank (*link.programBanks[arg], p).trimEnd());
        return "ok " + names.joinIntoString ("|");
    }
    if (name == "control-value")
        return "ok " + juce::String (main().editorPanel->controls[arg]->value);

    // The MIDI setup window and what it sets.
    if (name == "midi-setup")
    {
        // What the window shows: each row's list position and lamp, the switches, the delay on
        // the slider and the on-line text.
        auto& m = main();
        if (! m.midiSetupShown || m.midiSetupWindow == nullptr)
            return "ok closed";
        auto& w = *m.midiSetupWindow;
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

juce::String WindowHost::writeState (const juce::File& folder)
{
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
    // The library manager window's content.
    else if (what == "library")
        target = findPlace ("library-window");
    else
        return "error unknown screenshot " + what;

    juce::Image picture;
    if (target != nullptr)
        picture = target->createComponentSnapshot (target->getLocalBounds());
    if (! picture.isValid())
        return "error nothing to take";

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
        return "error cannot write " + file.getFullPathName();
    return "ok " + file.getFullPathName();
}

void WindowHost::clearLogs()
{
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

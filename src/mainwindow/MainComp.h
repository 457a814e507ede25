#pragma once

#include "engine/MidiCntrStateListener.h"
#include "engine/StateEvent.h"
#include "librarian/FileMan.h"
#include "librarian/WriteWIN.h"
#include "mainwindow/ViewCommand.h"
#include "mainwindow/winToolListener.h"
#include "mainwindow/MsgCont.h"
#include "mainwindow/UpdHostCont.h"
#include "mainwindow/XQueueWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class AboutPanel;
class AppBar;
class BankComp;
class EditorPanel;
class FlashPanel;
class KervexAudioProcessor;
class KeyBrd;
class MIDI_Setup;
class ProgBar;
class SeqPanel;

/** The editor window's content, built by the processor's editor creation inside the editor shell,
    which keeps it filling the shell: the title strip, the parameter editor with its enlarged
    section view, the sequencer panel, the keyboard panel and the bank browser, laid out for the
    window's width (UI scale = width / 1148). It turns clicks into commands for the MIDI link and
    shows the state events that the link posts.

    Its work is split by concern over source files of this one class: MainComp.cpp (construction,
    layout, resize, destruction), MainCompDispatch.cpp (change messages), MainCompCommands.cpp
    (title-bar commands and menus, channel and display menus), MainCompEvents.cpp (state events and
    refresh), MainCompModes.cpp (mode and layer), MainCompViews.cpp (enlarged section and sequencer
    views), MainCompPanels.cpp (panels over the editor), MainCompClipboard.cpp (paste and category
    menus), MainCompChrome.cpp (about box, window tools, library window), MainCompBanks.cpp (bank
    browser commands and bank transfers).

    Threads: everything runs on the message thread except `midiCntrStateChanged`, which the MIDI
    link calls on the posting thread (MIDI input or message thread; for the audio thread's posts,
    the message thread) while it holds its `lock`; it only triggers the asynchronous update, which is thread-safe. The window joins the
    link's listeners (under that lock) after its construction and leaves them first thing in its
    destructor, so the link never calls a window that is being built or torn down. The link state
    it reads is guarded as `MidiCntrState` describes: the edit buffer and the layer banks and
    programs are copied under `dataLock`, the selection numbers and the transfer flags are atomic. */
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster,
                 public MidiCntrStateListener,
                 public winToolListener,
                 public juce::Timer,
                 public juce::AsyncUpdater
{
public:
    // Construction, layout and resize (MainComp.cpp) ----------------------------------------------

    /** Builds every panel, shows the about box at the first opening of the instance, shows the
        current mode, asks the Tetra for its global parameters and sends the global NRPN 413 = 2.
        Events queued while no window was registered are dropped first: they are stale. */
    explicit MainComp (KervexAudioProcessor& owner);
    /** Leaves the link's listeners, ends a running bank transfer, then deletes the panels. */
    ~MainComp() override;

    /** Places every panel for the current size, view and shown panels and stores the UI scale in
        the MIDI link. */
    void layoutPanels();
    /** Once constructed: lays the panels out and stores the window's geometry in the settings
        block. */
    void resized() override;

    // Change messages (MainCompDispatch.cpp) ------------------------------------------------------

    /** Finds the sender among the window's children, in a fixed order, and runs its action: one
        action per message, the sender matched by its pointer. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Title-bar commands (MainCompCommands.cpp) ---------------------------------------------------

    /** Runs the command of a title-bar, editor-panel or sequencer-panel button id (`TitleCommand`);
        any other id does nothing. */
    void handleAppBarCommand (int id);
    /** The channel label's menu: "Channel 1" to "Channel 16" make the base channel. */
    void showChannelMenu();
    /** Makes channel 1 to 16 the base channel and shows it; any other number does nothing. */
    void setBaseChannel (int channel);
    /** The editor display's menus by its clicked zone: programs or combos (1), category (3). */
    void showDisplayMenu();
    /** The program dump (444 bytes) or, with `combo`, the combo dump (1176 bytes) of the edit
        buffer, as FILE › Save writes it. */
    juce::Array<juce::uint8> editBufferDump (bool combo) const;

    // Bank transmission timer (MainCompBanks.cpp) --------------------------------------------------

    /** One transmission step per tick while `MidiCntrState::transmitTimerRunning` is set; otherwise
        it stops itself. */
    void timerCallback() override;

    // Window tools (MainCompChrome.cpp) -----------------------------------------------------------

    /** The library window's tools, from the window-tool strip of its content: 120 minimises the
        window, 121 toggles its full-screen state, 122 hides it (it stays in memory). Nothing for
        any other source or code, or while there is no library window (MainCompPanels.cpp). */
    void winToolCommand (juce::Component* source, int code) override;

    // State events and refresh (MainCompEvents.cpp) -----------------------------------------------

    /** Any thread: only asks for `handleAsyncUpdate` on the message thread. */
    void midiCntrStateChanged (MidiCntrState& source) override;
    /** Takes every queued event under the link's `eventLock` and applies them, oldest first. */
    void handleAsyncUpdate() override;
    /** Applies one event of the MIDI link. */
    void handleStateEvent (StateEvent event);
    /** Shows the whole shown layer of the edit buffer on every control of the window. Sends
        nothing. */
    void refreshAll();
    /** Shows the edited sound's slot, category and name in the editor's display. */
    void showSoundInDisplay();
    /** Shows the Tetra on line (true) or off line in the title strip, the keyboard panel and the
        open MIDI setup window. */
    void showOnlineState (bool online);

    // Mode and layer (MainCompModes.cpp) ----------------------------------------------------------

    /** Shows mode 48 or 49 (captions, mode buttons, shown layer 0) and, with `send`, tells the
        Tetra the mode and the multi-mode flag by global NRPN. */
    void applyMode (int mode, bool send);
    /** Makes layer or voice n (0 to 3) the shown one and shows its values. */
    void selectLayer (int n);

    // Views (MainCompViews.cpp) -------------------------------------------------------------------

    /** Shows the sequencer view (98) or the editor view (97) and lays the panels out; a sequencer
        panel left in its one-track view goes back to four tracks first. */
    void showView (int newView);
    /** Opens the enlarged view of an editor section; a number outside the sections does nothing. */
    void openEnlargedSection (int section);
    void closeEnlargedSection();

    // Panels shown over the editor (MainCompChrome.cpp) -------------------------------------------

    /** Opens the about box over the whole window, closing itself after `closingTimeMs` when above
        0, or closes and deletes it. */
    void showAboutBox (bool show, int closingTimeMs);
    /** Hides the bank browser and returns to the editor view. */
    void hideBankBrowser();
    /** The three-bar button's command. */
    void showLibraryWindow();

    // Clipboard and category menus (MainCompClipboard.cpp) -------------------------------------
    //
    // The clipboard is the preset bank's: a whole 1000-byte preset slot copied from the edit buffer
    // by the processor's copyProgram or copyCombo. Pasting hands it to the MIDI link, which stores
    // it and posts the event that refreshes the window. A category menu offers the 24 menu
    // categories; what the choice c is for is the request (`CategoryRequest`): 86 filters the bank
    // browser's list, 87 sets the edited sound's category (and sends it to the Tetra), 88 sets a
    // bank slot's category, 89 the write dialog's shown category, 90 filters the write dialog's
    // list.

    /** Pastes the clipboard's program (its first 400 bytes) into slot `slot` of program bank `bank`
        (toBank) or into the edit buffer. Nothing while the clipboard is empty. */
    void pasteProgram (bool toBank, int bank, int slot);
    /** Pastes the clipboard as a combo (block v becomes voice v, each followed by 56 zeros) into
        combo slot `slot` (toBank) or into the edit buffer. Nothing unless the clipboard holds
        exactly 1000 bytes. */
    void pasteCombo (bool toBank, int slot);
    /** The program category menu for a request; `bank` and `slot` are for request 88 only. */
    void showProgramCategoryMenu (int request, int bank, int slot);
    /** The combo category menu for a request; `slot` is for request 88 only. */
    void showComboCategoryMenu (int request, int slot);
    /** What a chosen category c does for a request, in the program (false) or combo (true) menu. */
    void applyCategory (bool combo, int request, int category, int bank, int slot);
    /** Shows the edited sound's category in the editor display. */
    void showEditedCategory();

    // Bank lists and write dialog actions (MainCompBankLists.cpp) --------------------------------
    //
    // What the bank browser's lists and the write dialog's buttons and display mean. A row click
    // (91) picks the row: its record goes into the edit buffer with "Use Loaded Data", else it is
    // selected; a context click picks the row first, then opens the category menu (88) or the
    // row's menu (90). WRITE stores the destination, category and name and sends the sound to the
    // Tetra's slot and into the plug-in's own bank slot; WRITE and CANCEL close the dialog.

    /** The bank browser's program or combo list sent a message; true when `source` was one of
        them while the browser is shown. */
    bool handleBankListChange (juce::ChangeBroadcaster* source);
    /** WRITE, CANCEL, the dialog itself or its display sent a message; true when `source` was one
        of them while the dialog is shown. */
    bool handleWriteDialogChange (juce::ChangeBroadcaster* source);
    /** A row of a program list: with "Use Loaded Data" its record into the edit buffer, else
        selected. */
    void pickProgramRow (int bank, int slot);
    /** A row of the combo list: with "Use Loaded Data" its record into the edit buffer, else made
        current. */
    void pickComboRow (int slot);
    /** The program row's menu: copy, paste, save, load. */
    void showProgramRowMenu (int bank, int slot);
    /** The combo row's menu: copy, paste, save, load. */
    void showComboRowMenu (int slot);
    /** The write dialog's WRITE: stores and sends the sound to the display's destination, shows
        it in the editor's display, then closes the dialog. With the MIDI output closed it writes
        nothing, says so in the message box and leaves the dialog open. */
    void writeToDestination();
    /** Closes and deletes the write dialog (WRITE and CANCEL). */
    void closeWriteDialog();
    /** Opens the rename box over the write dialog's display. */
    void openRenameBox();

    // Members -------------------------------------------------------------------------------------

    KervexAudioProcessor& owner;
    /** Built hidden; shown by the panel operation. */
    std::unique_ptr<BankComp> bankBrowser;
    bool bankBrowserShown = false;
    std::unique_ptr<EditorPanel> editorPanel;
    /** The enlarged view of one editor section, built hidden. */
    std::unique_ptr<FlashPanel> flashPanel;
    /** Set when the constructor shows the editor panel. */
    bool editorShown = false;
    std::unique_ptr<MIDI_Setup> midiSetupWindow;
    bool midiSetupShown = false;
    /** Built hidden; shown in the sequencer view. */
    std::unique_ptr<SeqPanel> seqPanel;
    std::unique_ptr<AppBar> titleBar;
    /** Exists only while shown. */
    std::unique_ptr<AboutPanel> aboutPanel;
    /** The bank-transfer progress window; exists only while a transfer runs. */
    std::unique_ptr<ProgBar> progressWindow;
    std::unique_ptr<KeyBrd> keyboard;
    /** ViewCommand::programEditor (97) or ViewCommand::sequencer (98). */
    int view = ViewCommand::programEditor;
    /** Set at the end of construction; `resized` does nothing before. */
    bool constructed = false;
    /** The mode and multi mode the window last applied: a restored state may bring others, which
        the edit-buffer event then applies. */
    int shownMode = -1;
    bool shownMultiMode = false;
    bool aboutShown = false;

private:
    // Construction.
    void listenToTitleStrip();
    void listenToEditorButtons();

    // Layout.
    void layoutBankBrowser (int width, int keyboardTop, float scale);
    void storeGeometry();

    // Events.
    void showParameterValue (int layeredNumber, int value);
    void showSequencerParameter (int layeredNumber, int value);
    void showTransferProgress (int bank, int slot);
    /** Clears the transfer flags, closes the progress window and stops the transmission timer. */
    void endTransfer();
    void applyModeReport (int mode);

    // Category menus: the menu at the pointer, then the request's action in its answer; the
    // edited sound's request shows the category in the display afterwards.
    void offerCategories (bool combo, int request, int bank, int slot);

    // Commands.
    void showEditMenu();
    void showFileMenu();
    void showSendMenu();
    /** Shows a menu of this window in the popup look, attached to `target` (at the mouse when
        null); `chosen` receives the chosen id, 0 when dismissed, while the window exists. */
    void showMenuAt (juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen);

    // Dispatch.
    bool handleEditorPanelChange (juce::ChangeBroadcaster* source);
    bool handleSequencerPanelChange (juce::ChangeBroadcaster* source);
    void showSingleSequencerTrack (int track);

    // Panels, message box and window tools (MainCompPanels.cpp) ----------------------------------
    //
    // The panels that open over the editor: the write dialog, the about box, the bank browser and
    // the host preset slot overlay (`showPanel`), and the modal message box (`showMessage`). The
    // write dialog, the about box, the overlay and the message box exist only while shown; the
    // bank browser lives as long as the window and is only shown and hidden. Message thread only.

public:
    /** Opens (show true) or closes a panel of `PanelKind`: the write dialog (100), the about box
        (102, the argument its closing time in ms, 0 for none), the bank browser (103) and the host
        preset slot overlay (107, the argument the preset slot). Any other kind does nothing; while
        the write dialog is open, 102, 103 and 107 do nothing. A second opening of the overlay
        while one exists brings that one to the front instead of building another. */
    void showPanel (int kind, bool show, int argument);

    /** Opens the modal message box with the text; a box already open is closed first. */
    void showMessage (const juce::String& text);

    /** The `done` handler of a save through the window's file service: when the chosen file could
        not be written, the message box says so with the file's name. A save that worked or was
        cancelled shows nothing. The service calls it only while the window exists. */
    std::function<void (bool)> reportSaveFailure();

    /** The about box's change message (a click or its time-out) closes it. True when `source` was
        the shown about box. */
    bool handleAboutBoxChange (juce::ChangeBroadcaster* source);

    /** Either button of the shown message box closes it; the shown host slot overlay's CANCEL
        closes it and its OK first stores the edit buffer into its preset slot. True when `source`
        was one of these buttons. */
    bool handleMessageAndOverlayChange (juce::ChangeBroadcaster* source);

    /** Places the shown panels that `layoutPanels` leaves: the write dialog in the editor's area
        above the keyboard and the host slot overlay over the whole window. */
    void layoutShownPanels();

    /** Selects a row of a program or combo list and scrolls it into view: its first visible row
        becomes the row (at most the last row), but no further than the rows that do not fit, and
        never below 0. A negative row clears the selection and leaves the scrolling. */
    static void selectListRow (QorGrid& list, int row);

    std::unique_ptr<WriteWIN> writeDialog;
    bool writeDialogShown = false;
    /** Whether it is shown is the link's `presetOverlayShown`. */
    std::unique_ptr<UpdHostCont> hostSlotOverlay;
    std::unique_ptr<MsgCont> messageBox;
    bool messageShown = false;
    /** The library window and the window-tool strip of its content (made by the three-bar button). */
    std::unique_ptr<juce::DocumentWindow> libraryWindow;
    juce::Component* libraryWindowTools = nullptr;
    /** The window's file service for the FILE menu's and the bank panel's loads and saves. */
    FileMan fileService;
    /** Has the X events handled that a reply waited on elsewhere left in Xlib's queue, so a press
        acts without a further event; it stops with the window. */
    XQueueWatch xQueueWatch;

private:
    void showWriteDialog (bool show);
    void showBankBrowser (bool show);
    void showHostSlotOverlay (bool show, int slot);
    void closeMessage();
    /** With `store`, the edit buffer goes into the overlay's preset slot first. */
    void closeHostSlotOverlay (bool store);
    /** Deletes the overlay, if any, and clears the link's `presetOverlayShown`: without the
        overlay, the host's program changes load their presets again and renames are taken. */
    void dropHostSlotOverlay();
    /** The open overlay names the link's current preset slot, which OK then stores into. */
    void showCurrentHostSlot();
    /** The y of the keyboard panel at the current scale: the bottom of the editor's area. */
    int keyboardTop() const;

    // Bank transfers and bank panel commands (MainCompBanks.cpp) ---------------------------------
    //
    // The bank browser hands over its commands as codes (`BankCommand`, BankComp.h); the
    // MIDI button's menu starts a transfer (`TransferKind`, kervex::link) with the Tetra behind a
    // modal progress window whose CANCEL alone ends it early. A receive sends the first request;
    // the MIDI link requests each next slot as the awaited reply arrives. A transmission sends one
    // stored dump per timer tick, paced by the dump's wire time. Message thread only.

public:
    /** A command of the bank browser: 200 bank chosen, 201 PRESETS, 206 "Use Loaded Data", 890
        FILE, 891 MIDI. Any other code does nothing. */
    void handleBankCommand (int code);
    /** The bank transfer menu at the bank browser's MIDI button. */
    void showBankTransferMenu();
    /** Opens the progress window and starts a transfer of the kind (receive 0, 7, 10; transmit 100,
        107, 109) with bank 0 to 3. With the MIDI output closed it only says so in the message box. */
    void showProgress (int kind, int bank);
    /** One step of a combo bank transmission: the stored dump of combo `slot`, the progress, and at
        slot 127 the end of the transfer. */
    void transmitBankStep (int bank, int slot);

private:
    void chooseProgramBankInBrowser();
    void chooseComboBankInBrowser();
    void showProgramPresetsMenu();
    void showComboPresetsMenu();
    void showProgramBankFileMenu();
    void showComboBankFileMenu();
    void loadComboBankFile();
    /** Reads the chosen combo bank file into the combo bank. */
    void readComboBankFile();
    /** One step of a program bank transmission: the stored dump of slot `slot` of bank `bank`. */
    void transmitProgramStep (int bank, int slot);
    /** The progress of a transmission step: "A:001" to "D:128" and the fill. */
    void showTransmitProgress (int bank, int slot);

    // MIDI setup window (MainCompMidiSetup.cpp) ---------------------------------------------------
    //
    // The title strip's MIDI button opens and closes the window (`midiSetupWindow`, shown while
    // `midiSetupShown`). Its commands take effect at once: switches and port choices change the
    // MIDI link, its settings block and the settings file; the port file is written when the
    // window closes. Ports are opened and closed only through the link's port holder, which keeps
    // a device that a sender on another thread is using alive until it has finished. Message
    // thread only.

public:
    /** Opens the MIDI setup window over the whole window with fresh device lists, the open ports
        and (instrument build) the link's latency state, and asks the Tetra for its global
        parameters; when the window is open, closes it and writes the port file. */
    void showMidiSetup();

    /** The open MIDI setup window's command (switch, port choice, OK) or, in the instrument build,
        its latency panel's change. True when `source` was one of them. */
    bool handleMidiSetupChange (juce::ChangeBroadcaster* source);

private:
    /** Writes the port file and deletes the window. */
    void closeMidiSetup();
    void runMidiSetupCommand (int command, int value);
    /** Opens the device shown at `position` of the window's list (0 = "NONE" closes the port). */
    void chooseMidiPort (bool isInput, int position);
    /** Asks the Tetra for its global parameters and writes the settings file. */
    void endMidiSetupChange();
   #if ! KERVEX_CONTROL_BUILD
    void setMidiSwitch (int command, bool on);
    void takeLatencyFromPanel();
   #endif

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};

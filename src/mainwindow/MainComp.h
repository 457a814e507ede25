#pragma once

#include "engine/MidiCntrStateListener.h"
#include "engine/StateEvent.h"
#include "librarian/FileMan.h"
#include "mainwindow/MsgCont.h"
#include "mainwindow/PanelStandIns.h"
#include "mainwindow/UpdHostCont.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class EditorPanel;
class FlashPanel;
class KervexAudioProcessor;
class QorBut;
class SeqPanel;

/** The main window of an instance, held by the editor shell and filling it. It carries the panels,
    takes the MIDI link's events on the message thread and applies them to the panels.

    The shell builds it, registers it with the MIDI link (`MidiCntrState::addListener`) and lays it
    out; it removes itself from the link's listeners when it is destroyed. */
class MainComp : public juce::AudioProcessorEditor,
                 public juce::ChangeListener,
                 public MidiCntrStateListener,
                 public juce::AsyncUpdater
{
public:
    /** Clears the transfer flags, asks the Tetra for its global parameters and puts it into the
        mode the editor works with (global NRPN 413 = 2). */
    explicit MainComp (KervexAudioProcessor& owner);
    ~MainComp() override;

    /** Places the panels for the current width and sets the link's UI scale (width / 1148). */
    void layoutPanels();
    /** Once constructed: lays the panels out and stores the window's bounds in the settings block. */
    void resized() override;

    /** Any thread: only asks for `handleAsyncUpdate` on the message thread. */
    void midiCntrStateChanged (MidiCntrState& source) override;
    /** Takes every queued event and applies them, oldest first. */
    void handleAsyncUpdate() override;
    /** Applies one event of the MIDI link. */
    void handleStateEvent (StateEvent event);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The sequencer page ---------------------------------------------------------------------------

    /** Shows the sequencer page in place of the parameter editor, or the parameter editor again;
        a page left in its one-track view goes back to four tracks first. */
    void showSequencerPage (bool shouldShow);

    /** Lets a page button switch the pages: this window then answers a "SEQUENCER" button (id 98)
        with the sequencer page and a "PROGRAM" button (id 97) with the parameter editor. The
        sequencer page's PROGRAM button is connected at construction; the parameter editor's
        SEQUENCER button is connected with this call where the editor panel is built. */
    void listenToPageButton (QorBut& button);

    /** The sequencer page, built hidden with the window. */
    std::unique_ptr<SeqPanel> seqPanel;
    /** The sequencer page is shown in place of the parameter editor. */
    bool sequencerPageShown = false;

    KervexAudioProcessor& owner;
    /** Set at the end of construction; `resized` does nothing before. */
    bool constructed = false;

    // The parameter editor and its enlarged section view ----------------------------------------

    /** The parameter editor, shown below the title strip's place. */
    std::unique_ptr<EditorPanel> editorPanel;
    /** The enlarged view of one editor section; hidden until the editor asks for a section. */
    std::unique_ptr<FlashPanel> flashPanel;

    /** The editor panel's top: the title strip above it is 23 pixels high at every scale. */
    static constexpr int editorPanelTop = 23;
    /** The editor panel ends where the keyboard panel begins, at this design height. */
    static constexpr int keyboardPanelDesignTop = 682;

    /** Shows the edit buffer's shown layer on every control of both editor panels. */
    void refreshEditorPanels();
    /** Makes layer or voice n (0 to 3) the shown one and shows its values. */
    void selectEditorLayer (int n);
    /** Opens the enlarged view of an editor section; a number outside the sections does nothing. */
    void openEnlargedSection (int section);
    void closeEnlargedSection();

private:
    void buildEditorPanels();
    void layoutEditorPanels (float scale);
    /** Shows the program-mode or combo-mode children of the editor panel. */
    void showEditorModeChildren();
    /** A parameter event: the value on the control of the shown layer, if it is shown. */
    void showEditorParameterValue (int layeredNumber, int value);
    /** True when `source` belongs to the editor panels (and the message was handled). */
    bool handleEditorPanelChange (juce::ChangeBroadcaster* source);

    void buildSequencerPage();
    void layoutSequencerPage();
    /** A change message of the sequencer page or of a page button; false for any other source. */
    bool handleSequencerPageChange (juce::ChangeBroadcaster* source);
    /** Switches the page to the one-track view of `track`. */
    void showSingleSequencerTrack (int track);
    /** Shows a parameter event of the layer shown on the sequencer page. */
    void showSequencerParameter (int layeredParameter, int value);
    /** Gives the page the edit buffer's sequencer parameters of the layer shown. */
    void refreshSequencerPage();

    // Panels, message box and window tools (MainCompPanels.cpp) ----------------------------------
    //
    // The panels that open over the editor: the write dialog, the about box, the bank browser and
    // the host preset slot overlay (`showPanel`), and the modal message box (`showMessage`). The
    // write dialog, the about box, the overlay and the message box exist only while shown; the
    // bank browser lives as long as the window and is only shown and hidden. Message thread only.
    //
    // The title strip, the about box, the bank browser, the write dialog and the library window
    // are built by other parts of the window; until they are, the members below hold stand-ins
    // (PanelStandIns.h) that carry the members these operations use, under their real names.

public:
    /** Opens (show true) or closes a panel of `PanelKind`: the write dialog (100), the about box
        (102, the argument its closing time in ms, 0 for none), the bank browser (103) and the host
        preset slot overlay (107, the argument the preset slot). Any other kind does nothing; while
        the write dialog is open, 102, 103 and 107 do nothing. A second opening of the overlay
        while one exists brings that one to the front instead of building another. */
    void showPanel (int kind, bool show, int argument);

    /** Opens the modal message box with the text; a box already open is closed first. */
    void showMessage (const juce::String& text);

    /** The library window's tools, from the window-tool strip of its content: 120 minimises the
        window, 121 toggles its full-screen state, 122 hides it (it stays in memory). Nothing for
        any other source or code, or while there is no library window. */
    void winToolCommand (juce::Component* source, int code);

    /** The about box's change message (a click or its time-out) closes it. True when `source` was
        the shown about box. */
    bool handleAboutBoxChange (juce::ChangeBroadcaster* source);

    /** Either button of the shown message box closes it; the shown host slot overlay's CANCEL
        closes it and its OK first stores the edit buffer into its preset slot. True when `source`
        was one of these buttons. */
    bool handleMessageAndOverlayChange (juce::ChangeBroadcaster* source);

    /** Places the shown panels for the window's size: the write dialog in the editor's area above
        the keyboard, the host slot overlay over the whole window, and the bank browser below the
        title strip with the editor panel shortened above it. */
    void layoutShownPanels();

    /** Selects a row of a program or combo list and scrolls it into view: its first visible row
        becomes the row (at most the last row), but no further than the rows that do not fit, and
        never below 0. A negative row clears the selection and leaves the scrolling. */
    static void selectListRow (QorGrid& list, int row);

    std::unique_ptr<WriteDialogStandIn> writeDialog;
    bool writeDialogShown = false;
    std::unique_ptr<AboutBoxStandIn> aboutPanel;
    bool aboutShown = false;
    /** Built with the window by its shell; while null, kind 103 only changes the view and flag. */
    std::unique_ptr<BankBrowserStandIn> bankBrowser;
    bool bankBrowserShown = false;
    /** Whether it is shown is the link's `presetOverlayShown`. */
    std::unique_ptr<UpdHostCont> hostSlotOverlay;
    std::unique_ptr<MsgCont> messageBox;
    bool messageShown = false;
    /** The title strip (built by the window's shell), kept in front of the host slot overlay. */
    std::unique_ptr<juce::Component> titleBar;
    /** The library window and the window-tool strip of its content (made by the three-bar button). */
    std::unique_ptr<juce::DocumentWindow> libraryWindow;
    juce::Component* libraryWindowTools = nullptr;
    /** The window's file service for its title-bar, bank-list and bank-panel file commands. */
    FileMan fileService;

private:
    void showWriteDialog (bool show);
    void showAboutBox (bool show, int closingTime);
    void showBankBrowser (bool show);
    void showHostSlotOverlay (bool show, int slot);
    void closeAboutBox();
    void closeMessage();
    /** With `store`, the edit buffer goes into the overlay's preset slot first. */
    void closeHostSlotOverlay (bool store);
    /** `layoutPanels`, then `layoutShownPanels`. */
    void relayout();
    /** The y of the keyboard panel at the current scale: the bottom of the editor's area. */
    int keyboardTop() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};

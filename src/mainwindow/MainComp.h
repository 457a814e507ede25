#pragma once

#include "engine/MidiCntrStateListener.h"
#include "engine/StateEvent.h"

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComp)
};

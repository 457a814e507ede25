#pragma once

#include "FileMan.h"
#include "LibBut.h"
#include "Plugin_File.h"
#include "TextInputCont.h"
#include "TextSetCurCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KervexAudioProcessor;

/** The preset bank page ("PRESET BANK") of the library manager window: the 128 host preset slots
    in the slot list and the buttons that load them from FX preset files (".fxp", one slot), FX
    preset bank files (".fxb", the whole bank), a program bank file or the MIDI link's program banks,
    save the current slot or the whole bank, rename a slot and set its category, and store the
    sound being edited into a chosen slot (SET CURRENT). Choosing a row makes that slot the host's
    current program.

    Message thread only. The bank belongs to the processor: it is read and written here under the
    MIDI link's `dataLock`, held for the copy alone; the current program and the state are set
    through the processor, which takes the lock itself. */
class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    /** The slot list, the five buttons and the status label; 500 x 600. */
    explicit Plugin_Bank (KervexAudioProcessor& processor);
    ~Plugin_Bank() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows LOAD, SET CURRENT and DONE; SAVE while the list has rows; RENAME while it has rows
        and a selected slot. Only buttons whose visibility changes are touched. */
    void updateButtons();

    void libButClicked (LibBut& button, int id) override;
    void libButEntered (LibBut& button, int id) override;
    void libButExited (LibBut& button, int id) override;

    void textMsgOk (int requestCode, int extraCode) override;
    void textMsgNo (int requestCode, int extraCode) override;
    void textMsgCancel (int requestCode, int extraCode) override;

    /** Stores the sound being edited into the slot and makes it the current program. */
    void textSetCurChanged (int slot) override;
    void textSetCurCancelled() override;

    /** Updates the buttons and makes the selected slot the host's current program. */
    void plugFileChanged (int code) override;
    /** Acts as a press on DONE for every listener of that button. */
    void plugFileDoubleClicked() override;

    /** The rename box's text (unless empty) becomes the slot's name and its category the slot's
        byte 117. Nothing for a negative slot. */
    void renameSlot (int slot);

    // The buttons' commands, one by one.
    void showLoadMenu();
    void showSaveMenu();
    void openRenameBox();
    void openSlotChooser();
    /** The load menu's items. */
    void loadPresetFile();
    void loadPresetBankFile();
    void loadProgramBankFile();
    void loadLinkBank (int bank);
    /** The save menu's items: each asks for the file, then writes it; a chosen file that could
        not be written is named in a message. */
    void savePresetFile();
    void savePresetBankFile();

    /** The button with this id; nullptr for an id the page does not have. */
    LibBut* buttonWithId (int id) const;

    KervexAudioProcessor& processor;
    /** Made on the first SET CURRENT, hidden between uses. */
    std::unique_ptr<TextSetCurCont> slotChooser;
    std::unique_ptr<juce::Label> statusLabel;
    /** 1113 after DONE. */
    int command = 0;
    /** LOAD, SAVE, RENAME, SET CURRENT, DONE. */
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<Plugin_File> slotList;
    /** Made on the first RENAME, hidden between uses. */
    std::unique_ptr<TextInputCont> textBox;
    /** The page's file service; it lives as long as the page that asks. */
    FileMan files;

private:
    /** Program i of the bank data (400 bytes at i x 400, zeros where it ends) into bytes 0 to 399 of
        slot i, for the first `count` programs (at most 128). */
    void programsIntoSlots (const juce::Array<juce::uint8>& bankData, int count);
    void afterLoad();
    /** Writes the block to the file chosen through `files`; when that fails, says so in a message. */
    void writeChosenFile (const juce::MemoryBlock& block);
    /** The text box laid over the page, made on first use: asking for a name, or showing a message. */
    TextInputCont& showTextBox (bool askForName);
    /** The name of the current slot; no current slot becomes slot 0 first. */
    juce::String currentPresetName();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};

/** Loads an FX preset file's bytes (the marker "Tetra4PluginSettings", the version and a whole
    1000-byte preset slot) into the current slot and the edit buffer. A file shorter than that or
    with another marker is refused: false, and nothing changes. */
bool loadFxPresetFileData (KervexAudioProcessor& processor, const juce::Array<juce::uint8>& bytes);

/** Loads an FX preset bank file's bytes (the marker "Tetra4PluginBank", the version and 128 whole
    preset slots) into the preset bank. A file shorter than that or with another marker is refused:
    false, and nothing changes. Bytes after the 128 slots are not read. */
bool loadFxPresetBankFileData (KervexAudioProcessor& processor, const juce::Array<juce::uint8>& bytes);

/** A save name made from a slot name: trailing spaces removed, characters a file name cannot hold
    removed, no ".." left; "Untitled" when nothing is left. */
juce::String legalPresetFileName (const juce::String& slotName);

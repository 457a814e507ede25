#pragma once

#include "CatContainer.h"
#include "LibBut.h"
#include "QorFile.h"
#include "TextInputCont.h"

#include "widgets/SimpleLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AppDataFolder;
class KervexAudioProcessor;

/** The program library page ("LIBRARY") of the library manager window: the library list
    (`QorFile`) with numbers, names and categories, the category grid that filters it and shows how
    many programs each category holds, the name of the chosen category, a status line and the
    command buttons LOAD, SAVE, CLEAR ALL, RENAME, DELETE, ADD CURRENT, DONE and a hidden APPLY.
    Selecting a program in the list makes it the plug-in's current program. Questions and names go
    through the text-entry overlay.

    The page reads "default_Lib.t4l" when it is built and, when it is destroyed, writes back what
    it changed there (`storeDefaultLibrary`). Other instances share the file: a page that changed
    nothing leaves it alone, and one that did applies its changes to what the file holds then. A
    file that cannot be read, or is not a library, is never written over or removed.

    Message thread only. The MIDI link's program banks, preset slots and edit buffer are read under
    the link's `dataLock`, held for the copy alone; the current program is set through the
    processor, which takes the lock itself. */
class LibClass : public juce::Component,
                 public LibButListener,
                 public textmsgListener,
                 public QorFileListener,
                 public CatListener
{
public:
    explicit LibClass (KervexAudioProcessor& processor);
    ~LibClass() override;

    /** A press on the page itself filters the list by the category chosen last. */
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void textMsgOk (int requestCode, int extraCode) override;
    void textMsgNo (int requestCode, int extraCode) override;
    void textMsgCancel (int requestCode, int extraCode) override;

    /** The commands of the page's own buttons; DONE does nothing here (the window closes). */
    void libButClicked (LibBut& button, int id) override;
    /** The status line shows the button's hover text, and is emptied when the pointer leaves. */
    void libButEntered (LibBut& button, int id) override;
    void libButExited (LibBut& button, int id) override;

    /** After a rebuild (202) the counts follow; every notification updates the buttons and
        applies the selected program, if any. */
    void qorFileChanged (int code, int value) override;
    /** Acts as a press on DONE for every listener of that button. */
    void qorFileDoubleClicked (int, int) override;

    /** 27 shows every category; any other index filters the list by that category. */
    void categorySelected (int index) override;

    /** Shows SAVE and CLEAR ALL while rows are shown, RENAME and DELETE while a record is
        selected; LOAD, ADD CURRENT and DONE always; APPLY never. */
    void updateButtons();

    /** Makes the selected record the current preset slot's and the edit buffer's program. */
    void applySelectedProgram();

    /** Asks for a name (with a category box for a category of 0 or more). */
    void showTextInput (const juce::String& title, const juce::String& text, int category,
                        const juce::String& cancelCaption, const juce::String& okCaption, int request);
    /** Asks a question with up to three answers (an empty caption hides its button). */
    void showConfirm (const juce::String& title, const juce::String& cancelCaption, const juce::String& okCaption,
                      const juce::String& noCaption, int request, int extra);

    /** Replaces the library with the records of "default_Lib.t4l" when that file exists and
        shows every category; a missing file, a folder or a file without a whole record leaves
        the library empty. A file that cannot be read, or does not start with the library head,
        leaves it empty too, is never written over or removed by this page, and the page says so
        in a message. */
    void readDefaultLibrary();

    /** Writes this page's changes since it read or last wrote "default_Lib.t4l" into that file:
        nothing when it changed nothing; otherwise the file is read again and the changes are
        applied to what it holds now (`mergeLibraryRecords`), so that what another instance saved
        meanwhile stays, and the list then shows the result. A result without records removes the
        file. True when the file holds the page's library afterwards; false when it was refused at
        reading, cannot be read now, is no longer a library, could not be written, or its lock
        between processes could not be had; the page then says why (a refusal at reading was said
        then). Closing the page stores it too, silently. */
    bool storeDefaultLibrary();

    KervexAudioProcessor& processor;
    juce::Colour backgroundColour { 0xff373535 };
    /** LOAD, SAVE, CLEAR ALL, APPLY, RENAME, DELETE, ADD CURRENT, DONE. */
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<juce::Label> statusLabel;
    /** Made on first use, hidden between uses. */
    std::unique_ptr<TextInputCont> overlay;
    std::unique_ptr<QorFile> list;
    /** The page's file service; it lives as long as the page that asks. */
    FileMan files;
    std::unique_ptr<CatContainer> categories;
    std::unique_ptr<SimpleLabel> categoryLabel;

private:
    void showLoadMenu();
    void loadLibraryFile();
    /** Reads the chosen library file: a library, or a program bank file imported as one. */
    void readLibraryFile();
    void loadProgramBankFile();
    void loadLinkBank (int bank);
    void loadPresetBank();
    /** Asks for a file and saves the library there; a chosen file that could not be written is
        named in a message. `done` then receives true only when it was written. */
    void saveLibraryAs (std::function<void (bool)> done);
    /** Shows a message with a single OK. */
    void showNotice (const juce::String& text);
    /** `storeDefaultLibrary` without a word: `refusal` says why the file was left as it is, when
        something this page did not know of left it. */
    bool writeDefaultLibrary (juce::String& refusal);
    /** Imports a program bank file's dumps; true when the import buffer then holds a record. */
    bool importBankDumps();
    /** Asks whether to append, or lets the import become the library when it is empty. */
    void askHowToImport();
    void clearLibrary();
    void renameOrDelete (int id);
    void addCurrent();
    void renameSelected();
    void addCurrentNamed();
    void hideOverlay();
    void prepareOverlay (bool askForName);
    /** True when a shown row is selected and its record belongs to the library. */
    bool hasSelectedRecord() const;
    /** The first 400 bytes of the edit buffer, zeros where it is shorter. */
    juce::MemoryBlock editBufferRecord() const;
    LibBut& button (int index) const { return *buttons.getUnchecked (index); }

    /** The default library's records as this page read or last wrote them: its changes are
        measured from these. */
    juce::MemoryBlock storedRecords;
    /** The default library could not be read, or was not a library: the page never writes it. */
    bool defaultLibraryRefused = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};

/** "default_Lib.t4l" in the settings folder "Tralvendir" of the application-data folder. */
juce::File getDefaultLibraryFile (const AppDataFolder& appData);

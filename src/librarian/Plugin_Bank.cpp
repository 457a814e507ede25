/*
 * Builds the preset bank page and carries out its buttons. A table of captions, ids and tooltips
 * becomes the button column, and each press dispatches on its id to a menu, a file chooser or an
 * overlay. Loads and saves go through the page's FileMan, whose callbacks finish the work, and
 * loads end in afterLoad to repaint the list and refresh the buttons. Reads and writes of the
 * processor's preset bank happen under the MIDI link's dataLock, and changes are announced with
 * stateMayHaveChanged. The rename box and the slot chooser are made on first use and parked off
 * the page while hidden.
 */
#include "Plugin_Bank.h"

#include "FileMan.h"
#include "LibrarianConstants.h"
#include "LibraryPageLayout.h"
#include "PageStatusLine.h"
#include "engine/EngineConstants.h"
#include "engine/KervexAudioProcessor.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ModelConstants.h"
#include "model/PopupMenus.h"
#include "model/TextIdList.h"
#include "model/VirBank.h"

#include <cstring>

using namespace kervex;
using namespace kervex::librarian;
using namespace kervex::model;

namespace
{
// One button of the page: its caption, the id that libButClicked and the layout dispatch on, and
// the text the status line shows while the pointer is over it.
struct PresetPageButtonEntry
{
    const char* caption;
    int id;
    const char* tooltip;
};

// The constructor makes the buttons in this order. DONE's empty tooltip blanks the status line
// when the pointer enters it.
const PresetPageButtonEntry presetPageButtonEntries[] {
    { "LOAD", presetLoadId, "Load Preset or preset bank from files." },
    { "SAVE", presetSaveId, "Save the current preset or preset bank." },
    { "RENAME", presetRenameId, "Rename the current preset." },
    { "SET CURRENT", presetSetCurrentId, "Import current preset to the preset bank." },
    { "DONE", presetDoneId, "" },
};

// Layout in page pixels, beside the pages' shared layout (LibraryPageLayout.h).
constexpr int presetPageSetCurrentFromBottom = 170;
const juce::Colour presetPageBackgroundColour { 0xff373535 };

/** An edit buffer name beginning so is the default name, not worth proposing. */
constexpr const char* presetPageDefaultNamePrefix = "---";
} // namespace

// FX preset files ------------------------------------------------------------------------------

namespace
{
// The size is checked first, so memcmp never reads past the end of a short array.
bool startsWithMarker (const juce::Array<juce::uint8>& bytes, const char* marker, int markerLength)
{
    return bytes.size() >= markerLength && std::memcmp (bytes.begin(), marker, (size_t) markerLength) == 0;
}
} // namespace

bool loadFxPresetFileData (KervexAudioProcessor& processor, const juce::Array<juce::uint8>& bytes)
{
    // Only these bytes are handed on; anything after them in the file is ignored.
    constexpr int fileSize = chunk::slotHeaderSize + presetSlotSize;

    // Both are checked before a byte of the slot is read.
    if (bytes.size() < fileSize || ! startsWithMarker (bytes, chunk::slotMarker, chunk::slotMarkerLength))
        return false;

    processor.setCurrentProgramStateInformation (bytes.begin(), fileSize);
    return true;
}

bool loadFxPresetBankFileData (KervexAudioProcessor& processor, const juce::Array<juce::uint8>& bytes)
{
    // A cut bank file would replace only the slots it holds whole: it is refused instead.
    if (bytes.size() < chunk::bankSize || ! startsWithMarker (bytes, chunk::bankMarker, chunk::bankMarkerLength))
        return false;

    // Exactly bankSize bytes are passed, so trailing bytes in a longer file are never read.
    processor.loadStateAsAChange (bytes.begin(), chunk::bankSize);
    return true;
}

juce::String legalPresetFileName (const juce::String& slotName)
{
    // Trailing spaces go first, so a slot name padded with spaces does not carry them into the
    // file name.
    auto name = juce::File::createLegalFileName (slotName.trimEnd());

    // ".." would name a folder above; dots and spaces at either end make names some systems refuse.
    while (name.contains (".."))
        name = name.replace ("..", ".");

    // One replace pass can leave a new "..": "...Lead..." becomes "..Lead..", then ".Lead.", and
    // the trim gives "Lead".
    name = name.trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
    return name.isEmpty() ? juce::String (untitledProgramName) : name;
}

// The page -------------------------------------------------------------------------------------

Plugin_Bank::Plugin_Bank (KervexAudioProcessor& owner) : processor (owner)
{
    // The list is registered with the page as a listener, so row presses and double-clicks reach
    // plugFileChanged and plugFileDoubleClicked.
    slotList = std::make_unique<Plugin_File> (processor);
    addAndMakeVisible (*slotList);
    slotList->addListener (this);

    for (const auto& entry : presetPageButtonEntries)
    {
        // The page owns each button through the OwnedArray and listens to it; the tooltip is kept
        // on the button for libButEntered.
        auto* b = buttons.add (new LibBut (entry.caption, entry.id));
        b->tooltip = entry.tooltip;
        addAndMakeVisible (b);
        b->addListener (this);
    }

    // setSize runs resized before the status label exists, which is why resized checks it for
    // null; the explicit resized call below places the label once it is made.
    setSize (LibraryPageLayout::initialWidth, LibraryPageLayout::initialHeight);
    updateButtons();

    statusLabel = pagestatus::createLine();
    addAndMakeVisible (*statusLabel);
    resized();
}

Plugin_Bank::~Plugin_Bank() = default;

// Linear search over the five buttons.
LibBut* Plugin_Bank::buttonWithId (int id) const
{
    for (auto* b : buttons)
        if (b->buttonId == id)
            return b;
    return nullptr;
}

void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (presetPageBackgroundColour);
    g.setColour (LibraryPageLayout::separatorColour);
    g.fillRect (0, LibraryPageLayout::separatorY, getWidth(), LibraryPageLayout::separatorHeight);
}

void Plugin_Bank::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (slotList != nullptr)
    {
        slotList->rowAreaWidth = LibraryPageLayout::listRowAreaWidth;
        // The list is exactly 15 rows tall, so with 20-pixel rows it would be 300 pixels high.
        slotList->setBounds (LibraryPageLayout::listX, LibraryPageLayout::listY, LibraryPageLayout::listWidth, slotList->rowHeight * LibraryPageLayout::listShownRows);
    }

    // On the initial 500-pixel width the button column's left edge is at x 380.
    const int x = w - LibraryPageLayout::buttonColumnInset;
    // LOAD and SAVE sit at fixed tops. SET CURRENT, RENAME and DONE are measured from the bottom:
    // on a 600-pixel page they land at 430, 470 and 560.
    const std::pair<int, int> places[] {
        { presetLoadId, LibraryPageLayout::loadY }, { presetSaveId, LibraryPageLayout::saveY }, { presetSetCurrentId, h - presetPageSetCurrentFromBottom },
        { presetRenameId, h - LibraryPageLayout::renameFromBottom }, { presetDoneId, h - LibraryPageLayout::doneFromBottom },
    };

    for (const auto& [id, y] : places)
        if (auto* b = buttonWithId (id))
            b->setBounds (x, y, LibraryPageLayout::buttonWidth, LibraryPageLayout::buttonHeight);

    // Visibility is refreshed on every layout as well as after each change to the list.
    updateButtons();

    if (statusLabel != nullptr)
        statusLabel->setBounds (pagestatus::lineBounds (h));
}

void Plugin_Bank::updateButtons()
{
    if (slotList == nullptr)
        return;

    const bool rows = slotList->rowCount > 0;
    const std::pair<int, bool> shown[] {
        { presetLoadId, true }, { presetSetCurrentId, true }, { presetDoneId, true },
        { presetSaveId, rows }, { presetRenameId, rows && slotList->selectedSlot >= 0 },
    };

    // Buttons whose visibility already matches are left alone, which avoids needless visibility
    // changes and repaints.
    for (const auto& [id, visible] : shown)
        if (auto* b = buttonWithId (id); b != nullptr && b->isVisible() != visible)
            b->setVisible (visible);
}

// Buttons --------------------------------------------------------------------------------------

void Plugin_Bank::libButClicked (LibBut& clicked, int id)
{
    // Presses from buttons this page does not own are ignored.
    if (! buttons.contains (&clicked))
        return;

    switch (id)
    {
        case presetLoadId:       showLoadMenu(); break;
        case presetSaveId:       showSaveMenu(); break;
        case presetRenameId:     openRenameBox(); break;
        case presetSetCurrentId: openSlotChooser(); break;
        case presetDoneId:
            // The command is set before the broadcast, so a change listener reading it sees the
            // DONE command.
            command = presetPageDoneCommand;
            sendChangeMessage();
            break;
        default: break;
    }
}

void Plugin_Bank::libButEntered (LibBut& entered, int)
{
    // The status label exists from the constructor on, so it is used here without a check.
    statusLabel->setText (entered.tooltip, juce::dontSendNotification);
}

void Plugin_Bank::libButExited (LibBut&, int)
{
    statusLabel->setText ({}, juce::dontSendNotification);
}

// LOAD -----------------------------------------------------------------------------------------

void Plugin_Bank::showLoadMenu()
{
    TextIdList items;
    items.add ("Load Single Preset File", loadPresetFileItem);
    items.add ("Load Preset Bank File", loadPresetBankFileItem);
    // The items with id -1 fall into none of the choices handled in the callback below.
    items.add ({}, -1);
    items.add ("Load Program Bank from File", loadProgramBankIntoSlotsItem);
    items.add ({}, -1);

    // Each existing link bank gets id loadLinkBankIntoSlotsItem + k, so bank 2 answers as base +
    // 2. Empty banks leave a gap in the ids, and the callback subtracts the base to get k back.
    for (int k = 0; k < numProgramBanks; ++k)
        if (const auto* bank = processor.midiState.programBanks[k])
            items.add (LibraryPageLayout::loadFromCaption + bank->name, loadLinkBankIntoSlotsItem + k);

    // The LOAD button is always in the table, so the dereference finds a button.
    showListMenu (items, *buttonWithId (presetLoadId), [this] (int choice)
    {
        if (choice == loadPresetFileItem)
            loadPresetFile();
        else if (choice == loadPresetBankFileItem)
            loadPresetBankFile();
        else if (choice == loadProgramBankIntoSlotsItem)
            loadProgramBankFile();
        else if (choice >= loadLinkBankIntoSlotsItem && choice < loadLinkBankIntoSlotsItem + numProgramBanks)
        {
            // The file loads show what they loaded when their file is read; this one is done now.
            loadLinkBank (choice - loadLinkBankIntoSlotsItem);
            afterLoad();
        }
    });
}

void Plugin_Bank::afterLoad()
{
    slotList->repaint();
    updateButtons();
}

void Plugin_Bank::loadPresetFile()
{
    // afterLoad runs even when no file was chosen or the file was refused, so the list and buttons
    // are always refreshed.
    files.browseForFile (openFileMode, fxPresetFileType, {}, *this, [this] (bool chosen)
    {
        if (chosen)
            loadFxPresetFileData (processor, files.loadWholeFile (files.chosenPath));

        afterLoad();
    });
}

void Plugin_Bank::loadPresetBankFile()
{
    files.browseForFile (openFileMode, fxPresetBankFileType, {}, *this, [this] (bool chosen)
    {
        if (chosen)
            loadFxPresetBankFileData (processor, files.loadWholeFile (files.chosenPath));

        afterLoad();
    });
}

void Plugin_Bank::loadProgramBankFile()
{
    files.loadProgramBank (*this, [this] (bool loaded)
    {
        // Nothing is written and afterLoad is skipped when the load failed or reported no program
        // dumps.
        if (! loaded || files.program == nullptr || files.program->dumpCount <= 0)
            return;

        // The decoded programs are copied into the first dumpCount slots; programsIntoSlots caps
        // that count at the slot count.
        Bank_Program bank ({});
        bank.decodeProgramDumps (files.fileData.getRawDataPointer(), files.fileData.size());
        programsIntoSlots (bank.data, files.program->dumpCount);
        afterLoad();
    });
}

void Plugin_Bank::loadLinkBank (int k)
{
    if (! juce::isPositiveAndBelow (k, numProgramBanks) || processor.midiState.programBanks[k] == nullptr)
        return;

    // The bank's bytes are copied under the lock. The lock is released before programsIntoSlots
    // takes it again.
    juce::Array<juce::uint8> data;
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        data = processor.midiState.programBanks[k]->data;
    }

    programsIntoSlots (data, kervex::host::numPrograms);
}

void Plugin_Bank::programsIntoSlots (const juce::Array<juce::uint8>& bankData, int count)
{
    // A count larger than the slot count is clamped, so bank data never writes past the last slot.
    count = juce::jmin (count, kervex::host::numPrograms);
    auto& link = processor.midiState;
    const EditDataLock::ScopedLockType guard (link.dataLock);

    for (int i = 0; i < count; ++i)
    {
        auto* slot = link.presetBank.slot (i);

        for (int b = 0; b < programRecordSize; ++b)
        {
            // Example: program 2, byte 5 reads bank byte 2 x 400 + 5 = 805.
            const int at = i * programRecordSize + b;
            // Slots past the end of the data are zero-filled rather than left with their old
            // bytes.
            slot[b] = at < bankData.size() ? bankData.getUnchecked (at) : 0;
        }
    }

    // Runs once after every slot is written, still under the lock held since the start of the
    // function.
    link.stateMayHaveChanged();
}

// SAVE -----------------------------------------------------------------------------------------

juce::String Plugin_Bank::currentPresetName()
{
    // A negative current slot is set to 0 before the lock is taken, so the name always comes from
    // a real slot.
    if (processor.midiState.currentPresetSlot < 0)
        processor.midiState.currentPresetSlot = 0;

    const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
    return presetNameInBank (processor.midiState.presetBank, processor.midiState.currentPresetSlot);
}

void Plugin_Bank::showSaveMenu()
{
    const auto name = currentPresetName();

    TextIdList items;
    items.add ("Save " + name.trimEnd() + " Preset as", savePresetFileItem);
    items.add ("Save Preset Bank as", savePresetBankFileItem);

    showListMenu (items, *buttonWithId (presetSaveId), [this] (int choice)
    {
        if (choice == savePresetFileItem)
            savePresetFile();
        else if (choice == savePresetBankFileItem)
            savePresetBankFile();
    });
}

void Plugin_Bank::savePresetFile()
{
    const auto name = currentPresetName();

    // The suggested file name comes from the current slot's name, cleaned by legalPresetFileName.
    files.browseForFile (saveFileMode, saveFxPresetFileType, legalPresetFileName (name), *this, [this] (bool chosen)
    {
        if (! chosen)
            return;

        // Taken once the file is chosen: it stores the edit buffer into the current slot first.
        juce::MemoryBlock state;
        processor.getCurrentProgramStateInformation (state);
        writeChosenFile (state);
        afterLoad();
    });
}

void Plugin_Bank::savePresetBankFile()
{
    files.browseForFile (saveFileMode, saveFxPresetBankFileType, presetBankFileName, *this, [this] (bool chosen)
    {
        if (! chosen)
            return;

        // The file holds the header and the 128 slots; what the host state keeps after them (the
        // sound being edited) is not part of a preset bank.
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // A state longer than the bank is cut to bankSize; a shorter one is written whole.
        state.setSize (juce::jmin (state.getSize(), (size_t) chunk::bankSize));
        writeChosenFile (state);
        afterLoad();
    });
}

void Plugin_Bank::writeChosenFile (const juce::MemoryBlock& block)
{
    // The message box reuses the text box without its editor. textMsgOk acts only on the rename
    // request, so OK simply closes it.
    if (! files.writeChosenFile (block))
        showTextBox (false).setup (saveFailedMessage (files.failedSave), {}, {}, {}, "OK", -1, presetNoticeRequest, 0);
}

// RENAME ---------------------------------------------------------------------------------------

void Plugin_Bank::openRenameBox()
{
    const int s = slotList->selectedSlot;

    // Without rows or a selection there is nothing to rename.
    if (slotList->rowCount <= 0 || s < 0)
        return;

    juce::String name;
    int category = 0;
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        name = presetNameInBank (processor.midiState.presetBank, s);
        if (const auto* slot = processor.midiState.presetBank.slot (s))
            category = (int) (juce::int8) slot[categoryOffset];
    }

    // The slot number travels as the request's extra code, so OK renames this slot even if the
    // selection changes meanwhile.
    showTextBox (true).setup ("Rename " + name.trimEnd() + ":", name, "CANCEL", "OK", {}, category, presetRenameRequest, s);
}

TextInputCont& Plugin_Bank::showTextBox (bool askForName)
{
    if (textBox == nullptr)
    {
        // Added as a hidden child. The page listens for its OK, No and Cancel.
        textBox = std::make_unique<TextInputCont>();
        addChildComponent (*textBox);
        textBox->addListener (this);
    }

    // The editor shows only when asking for a name; notices hide it.
    textBox->textEditor->setVisible (askForName);
    // The box covers the whole page, so the page's own controls cannot be reached while it is
    // open.
    textBox->setBounds (getLocalBounds());
    textBox->setVisible (true);
    return *textBox;
}

void Plugin_Bank::textMsgOk (int request, int extra)
{
    if (textBox != nullptr)
    {
        textBox->setVisible (false);
        // A hidden box is also moved off the page to the shared parking rectangle.
        textBox->setBounds (LibraryPageLayout::overlayParking);
    }

    // Only a rename acts on OK; the save failure notice just closes.
    if (request == presetRenameRequest)
        renameSlot (extra);
}

void Plugin_Bank::textMsgNo (int, int)
{
    textBox->setVisible (false);
    textBox->setBounds (LibraryPageLayout::overlayParking);
}

void Plugin_Bank::textMsgCancel (int, int)
{
    textBox->setVisible (false);
    textBox->setBounds (LibraryPageLayout::overlayParking);
}

void Plugin_Bank::renameSlot (int s)
{
    if (s < 0 || textBox == nullptr)
        return;

    // The text is still readable here although textMsgOk has already hidden the box.
    const auto text = textBox->textEditor->getText();
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        auto& bank = processor.midiState.presetBank;

        // An empty name keeps the slot's old name, but the category below is still written.
        if (text.isNotEmpty())
            setPresetNameInBank (bank, s, text);

        if (auto* slot = bank.slot (s))
            slot[categoryOffset] = (juce::uint8) (textBox->categoryIndex & 0xff);
    }

    // Announced after the lock's scope has closed.
    processor.midiState.stateMayHaveChanged();
    slotList->repaint();
    updateButtons();
}

// SET CURRENT ----------------------------------------------------------------------------------

void Plugin_Bank::openSlotChooser()
{
    if (slotChooser == nullptr)
    {
        // Made on first use and kept as a hidden child between uses.
        slotChooser = std::make_unique<TextSetCurCont> (processor);
        addChildComponent (*slotChooser);
        slotChooser->addListener (this);
    }

    slotChooser->setBounds (getLocalBounds());
    slotChooser->setVisible (true);
    slotChooser->nameEditor->setVisible (true);

    juce::String name;
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        // The proposed name comes from layerProgramName with 0, read under the lock.
        name = layerProgramName (processor.midiState.presetBank, 0).trimEnd();
    }

    // An empty name or one starting with the default prefix is replaced by the untitled name.
    if (name.isEmpty() || name.startsWith (presetPageDefaultNamePrefix))
        name = untitledProgramName;

    slotChooser->nameEditor->setText (name, false);
    // The current slot is clamped into the slot range, so -1 preselects slot 0.
    slotChooser->chooseSlot (juce::jlimit (0, kervex::host::numPrograms - 1, processor.midiState.currentPresetSlot.load()));
    slotChooser->resized();
}

void Plugin_Bank::textSetCurChanged (int n)
{
    // The name is read before the chooser is hidden and parked.
    const auto text = slotChooser->nameEditor->getText();
    slotChooser->setVisible (false);
    slotChooser->setBounds (LibraryPageLayout::overlayParking);

    auto& link = processor.midiState;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        auto* slot = link.presetBank.slot (n);

        // An invalid slot returns here with nothing stored and the current program unchanged; the
        // guard releases the lock.
        if (slot == nullptr)
            return;

        // A program is layers A and B; a combo is all four voices, so that storing and recalling
        // it gives back the whole combo being edited.
        const int used = link.mode == tetraComboMode ? layerBlocksSize : programRecordSize;
        const auto& buffer = link.presetBank.editBuffer;
        // A zero-filled block of the needed size: an edit buffer shorter than `used` leaves its
        // tail as zeros.
        juce::MemoryBlock bytes ((size_t) used, true);
        bytes.copyFrom (buffer.begin(), 0, (size_t) juce::jlimit (0, used, buffer.size()));

        DSI_Program program;
        // Only the first programRecordSize bytes pass through DSI_Program to take the new name. In
        // combo mode the later bytes are copied unchanged.
        program.setRawData (juce::MemoryBlock (bytes.getData(), (size_t) programRecordSize));
        program.setName (text);
        bytes.copyFrom (program.data.begin(), 0, (size_t) programRecordSize);
        // Copies `used` bytes into the slot.
        std::memcpy (slot, bytes.getData(), (size_t) used);
    }

    // Called after the lock is released, since the processor takes it itself.
    processor.setCurrentProgram (n);
    link.stateMayHaveChanged();

    // The list highlights the slot the sound went into, which is now the current one (row n shows
    // slot n).
    slotList->selectRow (n);
    updateButtons();
}

void Plugin_Bank::textSetCurCancelled()
{
    slotChooser->setVisible (false);
    slotChooser->setBounds (LibraryPageLayout::overlayParking);
}

// The slot list --------------------------------------------------------------------------------

void Plugin_Bank::plugFileChanged (int)
{
    updateButtons();

    // A press with no rows or no selection changes only the buttons.
    if (slotList->rowCount > 0 && slotList->selectedSlot >= 0)
        processor.setCurrentProgram (slotList->selectedSlot);
}

void Plugin_Bank::plugFileDoubleClicked()
{
    // DONE is always in the table, so the dereference finds it.
    auto& done = *buttonWithId (presetDoneId);

    // Every listener of DONE, the page among them, gets the press, so a double-click does what
    // DONE does.
    for (int i = done.listeners.size(); --i >= 0;)
        done.listeners.getUnchecked (i)->libButClicked (done, presetDoneId);
}

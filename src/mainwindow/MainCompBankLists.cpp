// The actions of the bank browser's lists and of the write dialog: picking a row, the rows'
// context menus (copy, paste, save, load, category), WRITE with its sending to the Tetra, CANCEL
// and the rename box.
//
// Message thread only. The banks and the edit buffer are also written by the MIDI input thread,
// so every read and write of them here holds the link's `dataLock` for the copy alone; nothing is
// sent, stored through the link or shown while it is held (the link takes the lock itself).

#include "MainComp.h"

#include "engine/KervexAudioProcessor.h"
#include "librarian/BankComp.h"
#include "librarian/LibrarianConstants.h"
#include "librarian/WriteWIN.h"
#include "mainwindow/CategoryRequest.h"
#include "mainwindow/DefaultFileName.h"
#include "mainwindow/KeyBrd.h"
#include "mainwindow/LayerEntries.h"
#include "mainwindow/PanelConstants.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"
#include "model/VirBank.h"
#include "widgets/ArialSubstitute.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorBut.h"
#include "widgets/QorGrid.h"
#include "widgets/RenameCnt.h"
#include "widgets/WidgetEventCode.h"

namespace
{
namespace model = kervex::model;

/** The items of a row's context menu. */
namespace RowMenuItem
{
inline constexpr int copy = 1;
inline constexpr int paste = 2;
inline constexpr int save = 3;
inline constexpr int load = 4;
} // namespace RowMenuItem

/** The combo's voices are this far apart in a combo record; a voice's first bytes are its layer block. */
constexpr int comboVoiceStride = model::comboRecordSize / model::layerBlockCount;

// The rename box over the write dialog's display.
namespace RenameBoxLayout
{
inline constexpr int width = 188;
inline constexpr int height = 43;
inline constexpr int belowDisplayTop = 10;
inline constexpr int editorHeight = 24;
inline constexpr int buttonY = 26;
inline constexpr int okX = 138;
inline constexpr int cancelX = 0;
inline constexpr int buttonWidth = 50;
inline constexpr int buttonHeight = 18;
inline constexpr float fontHeight = 14.0f;
const juce::Colour highlight { 0x40ffffff };
} // namespace RenameBoxLayout

/** A program or combo row's context menu: copy the row, paste the clipboard (named when it holds
    a record), save the row to a file, load a file into it. `kind` is "Program" or "Combo". The
    row's name (from `readName`, also returned through `name`) and the clipboard are read together
    under the link's `dataLock`. */
template <typename ReadName>
juce::PopupMenu rowMenu (MidiCntrState& link, const juce::String& kind, juce::String& name, ReadName readName)
{
    juce::String pasteName;
    bool clipboardFilled = false;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        name = readName();
        clipboardFilled = link.presetBank.clipboardFilled;
        pasteName = recordName (link.presetBank);
    }

    juce::PopupMenu menu;
    menu.addItem (RowMenuItem::copy, "Copy " + kind + ": " + name);
    menu.addItem (RowMenuItem::paste, "Paste " + (clipboardFilled ? pasteName : juce::String()));
    menu.addSeparator();
    menu.addItem (RowMenuItem::save, "Save " + name);
    menu.addItem (RowMenuItem::load, "Load " + kind + " ");
    return menu;
}

/** The record of a bank slot: the `recordSize` bytes at slot × recordSize of the bank's data, fewer
    (what is there) when the data ends earlier. The caller holds the link's `dataLock`. */
juce::Array<juce::uint8> slotRecord (const juce::Array<juce::uint8>& data, int slot, int recordSize)
{
    juce::Array<juce::uint8> record;
    if (! juce::isPositiveAndBelow (slot, model::slotsPerBank))
        return record;

    const int start = slot * recordSize;
    const int length = juce::jlimit (0, recordSize, data.size() - start);
    if (length > 0)
        record.addArray (data.getRawDataPointer() + start, length);
    return record;
}

/** Program bank `bank` of the link, or null for a bank outside 0 to 3 or one not built. */
Bank_Program* programBankOf (MidiCntrState& link, int bank)
{
    return juce::isPositiveAndBelow (bank, model::numProgramBanks) ? link.programBanks[bank] : nullptr;
}

/** A copy of the record of a program slot, under the link's `dataLock`. */
juce::Array<juce::uint8> programRecordOf (MidiCntrState& link, int bank, int slot)
{
    const EditDataLock::ScopedLockType guard (link.dataLock);
    auto* programBank = programBankOf (link, bank);
    return programBank != nullptr ? slotRecord (programBank->data, slot, model::programRecordSize) : juce::Array<juce::uint8>();
}

/** A copy of the record of a combo slot, under the link's `dataLock`. */
juce::Array<juce::uint8> comboRecordOf (MidiCntrState& link, int slot)
{
    const EditDataLock::ScopedLockType guard (link.dataLock);
    return link.comboBank != nullptr ? slotRecord (link.comboBank->data, slot, model::comboRecordSize) : juce::Array<juce::uint8>();
}

/** A whole preset slot (the clipboard's form) holding a program record: its bytes, then zeros. */
juce::Array<juce::uint8> programAsPresetSlot (const juce::Array<juce::uint8>& record)
{
    juce::Array<juce::uint8> slot;
    slot.resize (model::presetSlotSize);
    std::memcpy (slot.getRawDataPointer(), record.getRawDataPointer(), (size_t) juce::jmin (record.size(), model::programRecordSize));
    return slot;
}

/** A whole preset slot holding a combo record as the edit buffer holds a combo: voice v's first
    200 bytes in block v, zeros after the four blocks. */
juce::Array<juce::uint8> comboAsPresetSlot (const juce::Array<juce::uint8>& record)
{
    juce::Array<juce::uint8> slot;
    slot.resize (model::presetSlotSize);
    for (int v = 0; v < model::layerBlockCount; ++v)
    {
        const int start = v * comboVoiceStride;
        const int length = juce::jlimit (0, model::layerBlockSize, record.size() - start);
        if (length > 0)
            std::memcpy (slot.getRawDataPointer() + v * model::layerBlockSize, record.getRawDataPointer() + start, (size_t) length);
    }
    return slot;
}

/** Sends a complete SysEx dump (F0 … F7) at once; nothing while the output is closed. */
void sendDump (MidiCntrState& link, const juce::Array<juce::uint8>& dump)
{
    if (dump.size() >= 2)
        link.sendNow (juce::MidiMessage (dump.getRawDataPointer(), dump.size()));
}
} // namespace

// The bank browser's lists ------------------------------------------------------------------------

bool MainComp::handleBankListChange (juce::ChangeBroadcaster* source)
{
    if (! bankBrowserShown || bankBrowser == nullptr)
        return false;

    const bool combo = source == &bankBrowser->comboList;
    if (! combo && source != &bankBrowser->programList)
        return false;

    auto& list = combo ? bankBrowser->comboList : bankBrowser->programList;
    const int code = list.eventCode;
    const int slot = list.selectedSlot;
    const int bank = list.selectedBank;

    if (code != WidgetEventCode::gridRowChosen && code != WidgetEventCode::gridCategoryContext
        && code != WidgetEventCode::gridContext)
        return true;

    // The list sends a context click as one message with the context code: the row it fell on is
    // picked first, as a plain click picks it, and only then does its menu open.
    if (combo)
        pickComboRow (slot);
    else
        pickProgramRow (bank, slot);

    if (code == WidgetEventCode::gridCategoryContext)
    {
        if (combo)
            showComboCategoryMenu (CategoryRequest::bankSlot, slot);
        else
            showProgramCategoryMenu (CategoryRequest::bankSlot, bank, slot);
    }
    else if (code == WidgetEventCode::gridContext)
    {
        if (combo)
            showComboRowMenu (slot);
        else
            showProgramRowMenu (bank, slot);
    }

    return true;
}

void MainComp::pickProgramRow (int bank, int slot)
{
    auto& link = owner.midiState;

    if (! link.useLoadedData)
    {
        link.selectProgram (bank, slot, true, true);
        return;
    }

    const auto record = programRecordOf (link, bank, slot);
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        copyProgramData (link.presetBank, record);
    }
    link.postEvent (StateEventType::editBufferLoaded, 0, 0, 0);
}

void MainComp::pickComboRow (int slot)
{
    auto& link = owner.midiState;

    if (! link.useLoadedData)
    {
        // In combo mode this makes the combo current.
        link.selectProgram (0, slot, true, true);
        return;
    }

    const auto record = comboRecordOf (link, slot);
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        comboToLayers (link.presetBank, record);
    }
    link.postEvent (StateEventType::editBufferLoaded, 0, 0, 0);
}

void MainComp::showProgramRowMenu (int bank, int slot)
{
    using namespace kervex::librarian;
    auto& link = owner.midiState;
    if (programBankOf (link, bank) == nullptr)
        return;

    juce::String name;
    auto menu = rowMenu (link, "Program", name, [&] { return programNameInBank (*link.programBanks[bank], slot); });

    showMenuAt (menu, nullptr, [this, bank, slot, name] (int chosen)
    {
        auto& link = owner.midiState;
        if (programBankOf (link, bank) == nullptr)
            return;

        switch (chosen)
        {
            case RowMenuItem::copy:
            {
                // The row's own program, whatever the edit buffer holds (in multi mode picking the row
                // loads only the current layer).
                const auto slotBytes = programAsPresetSlot (programRecordOf (link, bank, slot));
                const EditDataLock::ScopedLockType guard (link.dataLock);
                setClipboard (link.presetBank, slotBytes);
                break;
            }

            case RowMenuItem::paste:
                pasteProgram (true, bank, slot);
                break;

            case RowMenuItem::save:
            {
                const auto record = programRecordOf (link, bank, slot);
                juce::Array<juce::uint8> dump;
                packProgramDump (dump, record.getRawDataPointer(), record.size(), false, 0, 0);
                fileService.saveFile (saveProgramFileType, defaultFileName (name, "Program", ".t4p"), dump, *this, reportSaveFailure());
                break;
            }

            case RowMenuItem::load:
            {
                fileService.loadSingleProgram (*this, [this, bank, slot] (bool loaded)
                {
                    auto& link = owner.midiState;
                    if (! loaded || fileService.program == nullptr || programBankOf (link, bank) == nullptr)
                        return;

                    {
                        const EditDataLock::ScopedLockType guard (link.dataLock);
                        storeProgramInBank (*link.programBanks[bank], slot, fileService.program->data);
                    }

                    auto& list = bankBrowser->programList;
                    list.showPrograms (list.programMode, list.programValue);

                    const auto record = programRecordOf (link, bank, slot);
                    link.storeProgram (true, bank, slot, record.getRawDataPointer(), record.size());
                });
                break;
            }

            default:
                break;
        }
    });
}

void MainComp::showComboRowMenu (int slot)
{
    using namespace kervex::librarian;
    auto& link = owner.midiState;
    if (link.comboBank == nullptr)
        return;

    juce::String name;
    auto menu = rowMenu (link, "Combo", name, [&] { return comboNameInBank (*link.comboBank, slot); });

    showMenuAt (menu, nullptr, [this, slot, name] (int chosen)
    {
        auto& link = owner.midiState;
        if (link.comboBank == nullptr)
            return;

        switch (chosen)
        {
            case RowMenuItem::copy:
            {
                // The row's own combo, in the edit buffer's layout.
                const auto slotBytes = comboAsPresetSlot (comboRecordOf (link, slot));
                const EditDataLock::ScopedLockType guard (link.dataLock);
                setClipboard (link.presetBank, slotBytes);
                break;
            }

            case RowMenuItem::paste:
                pasteCombo (true, slot);
                break;

            case RowMenuItem::save:
            {
                juce::Array<juce::uint8> dump;
                {
                    const EditDataLock::ScopedLockType guard (link.dataLock);
                    const auto& data = link.comboBank->data;
                    packComboDump (dump, data.getRawDataPointer(), data.size(), false, slot);
                }
                fileService.saveFile (saveComboFileType, defaultFileName (name, "Combo", ".t4_c"), dump, *this, reportSaveFailure());
                break;
            }

            case RowMenuItem::load:
            {
                fileService.loadSingleCombo (*this, [this, slot] (bool loaded)
                {
                    auto& link = owner.midiState;
                    if (! loaded || fileService.combo == nullptr || link.comboBank == nullptr)
                        return;

                    {
                        const EditDataLock::ScopedLockType guard (link.dataLock);
                        storeComboInBank (*link.comboBank, slot, fileService.combo->data);
                    }

                    auto& list = bankBrowser->comboList;
                    list.showCombos (list.comboMode, list.comboValue);

                    const auto record = comboRecordOf (link, slot);
                    link.storeCombo (true, slot, record.getRawDataPointer(), record.size());
                });
                break;
            }

            default:
                break;
        }
    });
}

// The write dialog -----------------------------------------------------------------------------------

bool MainComp::handleWriteDialogChange (juce::ChangeBroadcaster* source)
{
    if (! writeDialogShown || writeDialog == nullptr)
        return false;

    auto& dialog = *writeDialog;
    const int mode = owner.midiState.mode;

    if (source == dialog.writeButton.get())
    {
        writeToDestination();
        return true;
    }

    if (source == dialog.cancelButton.get())
    {
        closeWriteDialog();
        return true;
    }

    if (source == &dialog)
    {
        // A bank button (program mode) has set the list's view; a list showing a category asks
        // for the category again.
        if (dialog.command == WriteWIN::bankChosen && mode == tetraProgramMode)
        {
            auto& list = *dialog.programList;
            if (list.programMode == GridLayout::categoryMode)
                showProgramCategoryMenu (CategoryRequest::filterWriteList, 0, 0);
            if (list.programMode == GridLayout::bankMode)
                list.showPrograms (GridLayout::bankMode, list.programValue);
        }
        return true;
    }

    if (source == dialog.display.get())
    {
        switch (dialog.display->clickedZone)
        {
            case LcdZone::info:
                if (mode == tetraProgramMode)
                    showProgramCategoryMenu (CategoryRequest::writeDialogDisplay, 0, 0);
                else if (mode == tetraComboMode)
                    showComboCategoryMenu (CategoryRequest::writeDialogDisplay, 0);
                break;

            case LcdZone::name:
                openRenameBox();
                break;

            default:
                break;
        }
        return true;
    }

    return false;
}

void MainComp::writeToDestination()
{
    auto& link = owner.midiState;

    // Without an open output the Tetra's slot would stay as it was while the plug-in's changed:
    // nothing is written, the dialog stays open and the musician is told why.
    if (! link.outputIsOpen())
    {
        showMessage (noMidiOutputMessage ("write"));
        return;
    }

    const auto& display = *writeDialog->display;
    const int slot = display.slotIndex;
    const bool slotValid = juce::isPositiveAndBelow (slot, model::slotsPerBank);

    if (link.mode == tetraProgramMode)
    {
        const int bank = display.bankIndex;
        juce::Array<juce::uint8> record;
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            storeLayerEntry (link.layerBank, link.currentLayer, bank);
            storeLayerEntry (link.layerProgram, link.currentLayer, slot);

            // A short edit buffer grows with zeros first, so the category and the name land at
            // their own offsets.
            auto& buffer = link.presetBank.editBuffer;
            if (buffer.size() < model::nameOffset + model::nameLength)
                buffer.resize (model::nameOffset + model::nameLength);
            buffer.set (model::categoryOffset, (juce::uint8) display.extraValue);
            writeNameCodes (buffer.getRawDataPointer() + model::nameOffset, display.nameText);

            record.addArray (buffer.getRawDataPointer(), juce::jmin (buffer.size(), model::programRecordSize));
        }

        // Both the Tetra's slot and the plug-in's own (which announces the changed bank), so
        // neither shows an old sound where the other holds the new one.
        if (slotValid && juce::isPositiveAndBelow (bank, model::numProgramBanks))
        {
            juce::Array<juce::uint8> dump;
            packProgramDump (dump, record.getRawDataPointer(), record.size(), true, bank, slot);
            sendDump (link, dump);
            link.storeProgram (true, bank, slot, record.getRawDataPointer(), record.size());
        }

        link.stateMayHaveChanged();

        // The editor's display shows the written slot, category and name at once.
        showSoundInDisplay();
    }
    else if (link.mode == tetraComboMode)
    {
        // Only the slot is taken: the combo keeps its name and category.
        juce::Array<juce::uint8> combo;
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            link.currentCombo = slot;
            combo = layersToCombo (link.presetBank);
        }
        link.stateMayHaveChanged();

        // The plug-in's slot first: the stored dump is packed from it, where the combo now sits
        // at its slot's offset.
        if (slotValid && link.comboBank != nullptr)
        {
            link.storeCombo (true, slot, combo.getRawDataPointer(), combo.size());

            juce::Array<juce::uint8> dump;
            {
                const EditDataLock::ScopedLockType guard (link.dataLock);
                const auto& data = link.comboBank->data;
                packComboDump (dump, data.getRawDataPointer(), data.size(), true, slot);
            }
            sendDump (link, dump);
        }
    }

    closeWriteDialog();
}

void MainComp::closeWriteDialog()
{
    showPanel (PanelKind::writeDialog, false, 0);
}

void MainComp::openRenameBox()
{
    auto& dialog = *writeDialog;
    // One box at a time; it covers the name it edits.
    if (dialog.renameOpen)
        return;

    using namespace RenameBoxLayout;
    auto& display = *dialog.display;
    dialog.enteredName = display.nameText.substring (0, model::nameLength);

    // The box owns its children and deletes them with itself; the dialog deletes the box.
    auto* box = new RenameCnt();

    auto* ok = new QorBut ("OK", RenameBoxButton::ok, ButtonStyle::dialogButton);
    ok->configure (okX, buttonY, buttonWidth, buttonHeight, true);
    box->addAndMakeVisible (ok);

    auto* cancel = new QorBut ("Cancel", RenameBoxButton::cancel, ButtonStyle::dialogButton);
    cancel->configure (cancelX, buttonY, buttonWidth, buttonHeight, true);
    box->addAndMakeVisible (cancel);

    auto* editor = new juce::TextEditor (juce::String());
    editor->setMultiLine (false);
    editor->setReadOnly (false);
    editor->setCaretVisible (true);
    editor->setColour (juce::TextEditor::highlightColourId, highlight);
    editor->setFont (arialFont (fontHeight));
    editor->setBounds (0, 0, width, editorHeight);
    editor->setText (dialog.enteredName, false);
    editor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (model::nameLength, {}), true);
    box->addAndMakeVisible (editor);

    // Return accepts the name and Escape cancels, as the buttons do. Their messages arrive later,
    // since the box and this editor are deleted when they are handled.
    editor->onReturnKey = [ok] { ok->sendChangeMessage(); };
    editor->onEscapeKey = [cancel] { cancel->sendChangeMessage(); };

    box->setBounds (display.getX(), display.getY() + belowDisplayTop, width, height);
    dialog.renameBox = box;
    dialog.addAndMakeVisible (box);
    ok->addChangeListener (&dialog);
    cancel->addChangeListener (&dialog);
    dialog.renameOpen = true;
}

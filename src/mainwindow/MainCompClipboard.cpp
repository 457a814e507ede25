// Pasting the clipboard into the edit buffer or a bank slot, and the category menus.

#include "MainComp.h"

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/BankComp.h"
#include "mainwindow/CategoryRequest.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/PopupMenus.h"
#include "model/VirBank.h"
#include "widgets/LCD_Comp.h"
#include "widgets/QorGrid.h"

namespace
{
namespace model = kervex::model;

/** The category's NRPN in combo mode: the parameter's number in voice 1. */
constexpr int comboCategoryNrpn = model::categoryOffset + model::voiceOffsets[0];

/** A copy of the clipboard, taken under the link's `dataLock`; empty while nothing was copied. */
juce::Array<juce::uint8> copyOfClipboard (MidiCntrState& link)
{
    // The flag check and the copy happen under one lock, so a paste never sees a half-written
    // clipboard; the array is returned by value, so callers keep using it after the lock is
    // released.
    const EditDataLock::ScopedLockType guard (link.dataLock);
    // An unfilled clipboard gives an empty array, which pasteProgram rejects outright and
    // pasteCombo rejects through its size check.
    if (! link.presetBank.clipboardFilled)
        return {};
    return link.presetBank.clipboard;
}

// Item ids are the name's index plus one, because a popup result of 0 means the menu was
// dismissed; the third name gets id 3, and the callback subtracts one to get category 2.
juce::PopupMenu categoryMenu()
{
    juce::PopupMenu menu;
    for (int i = 0; i < (int) kCategoryMenuNames.size(); ++i)
        menu.addItem (i + 1, kCategoryMenuNames[(size_t) i]);

    return menu;
}
} // namespace

void MainComp::pasteProgram (bool toBank, int bank, int slot)
{
    // Any non-empty record is passed on with its own length; its size is not checked here.
    const auto record = copyOfClipboard (owner.midiState);
    if (record.isEmpty())
        return;

    owner.midiState.storeProgram (toBank, bank, slot, record.getRawDataPointer(), record.size());
}

void MainComp::pasteCombo (bool toBank, int slot)
{
    const auto record = copyOfClipboard (owner.midiState);
    // A combo paste needs exactly presetSlotSize bytes, so a shorter or longer record, or an empty
    // clipboard, stores nothing.
    if (record.size() != model::presetSlotSize)
        return;

    const auto combo = layersToCombo (record);
    owner.midiState.storeCombo (toBank, slot, combo.getRawDataPointer(), combo.size());
}

void MainComp::showProgramCategoryMenu (int request, int bank, int slot)
{
    offerCategories (false, request, bank, slot);
}

void MainComp::showComboCategoryMenu (int request, int slot)
{
    // Combos have no bank choice here, so bank 0 is passed and the combo branches of applyCategory
    // ignore it.
    offerCategories (true, request, 0, slot);
}

void MainComp::offerCategories (bool combo, int request, int bank, int slot)
{
    auto menu = categoryMenu();
    // The menu answers asynchronously, so the lambda captures the arguments by value and `this`.
    showPopupMenu (menu, juce::PopupMenu::Options().withMousePosition(), *this,
                   [this, combo, request, bank, slot] (int chosen)
    {
        // A result of 0 (dismissed) applies nothing; any other id is turned back into a zero-based
        // category.
        if (chosen > 0)
            applyCategory (combo, request, chosen - 1, bank, slot);

        // For the edited sound the display is refreshed even on dismissal, by re-reading the byte
        // actually stored.
        if (request == CategoryRequest::editedSound)
            showEditedCategory();
    });
}

void MainComp::showEditedCategory()
{
    auto& link = owner.midiState;
    int category = 0;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& buffer = link.presetBank.editBuffer;
        // A buffer too short to hold the category byte shows category 0.
        category = model::categoryOffset < buffer.size() ? buffer.getUnchecked (model::categoryOffset) : 0;
    }

    auto& display = *editorPanel->lcd;
    display.extraValue = category;
    display.infoText = categoryMenuName (category);
    display.repaint();
}

void MainComp::applyCategory (bool combo, int request, int category, int bank, int slot)
{
    auto& link = owner.midiState;

    switch (request)
    {
        // Narrows the browser's combo or program list to the chosen category.
        case CategoryRequest::filterBankList:
            if (combo)
                bankBrowser->comboList.showCombos (GridLayout::categoryMode, category);
            else
                bankBrowser->programList.showPrograms (GridLayout::categoryMode, category);
            break;

        case CategoryRequest::editedSound:
        {
            {
                const EditDataLock::ScopedLockType guard (link.dataLock);
                auto& buffer = link.presetBank.editBuffer;
                // JUCE's Array::set appends when the index is past the end, so the buffer is grown
                // first to make the byte land at categoryOffset itself.
                if (buffer.size() <= model::categoryOffset)
                    buffer.resize (model::categoryOffset + 1);
                buffer.set (model::categoryOffset, (juce::uint8) category);
            }
            // Called after the lock is released.
            link.stateMayHaveChanged();

            // In combo mode the category is sent as voice 1's parameter (categoryOffset plus
            // voiceOffsets[0]); in program mode categoryOffset is the parameter number.
            const int number = combo ? comboCategoryNrpn : model::categoryOffset;
           #if KERVEX_CONTROL_BUILD
            link.sendNrpn (0, number, category);
           #else
            link.sendNrpn (0, number, category, 0, link.sampleRate);
           #endif
            // The event lets the other views pick up the new value.
            link.postEvent (StateEventType::parameterValue, 0, number, category);
            break;
        }

        case CategoryRequest::bankSlot:
            if (combo)
            {
                {
                    const EditDataLock::ScopedLockType guard (link.dataLock);
                    // The combo bank is written without an index check on the bank; only program
                    // banks are looked up by number.
                    setComboCategoryInBank (*link.comboBank, slot, category);
                }
                bankBrowser->comboList.repaint();
            }
            else
            {
                // An out-of-range bank or an unloaded bank is ignored before it is dereferenced.
                if (! juce::isPositiveAndBelow (bank, model::numProgramBanks) || link.programBanks[bank] == nullptr)
                    return;

                {
                    const EditDataLock::ScopedLockType guard (link.dataLock);
                    setProgramCategoryInBank (*link.programBanks[bank], slot, category);
                }
                // The program list is repainted only while the browser is shown; the combo list is
                // repainted regardless.
                if (bankBrowserShown)
                    bankBrowser->programList.repaint();
            }
            break;

        case CategoryRequest::writeDialogDisplay:
            // Without an open write dialog the choice changes nothing.
            if (writeDialog != nullptr)
            {
                auto& display = *writeDialog->display;
                display.extraValue = category;
                display.infoText = categoryMenuName (category);
                display.repaint();
            }
            break;

        case CategoryRequest::filterWriteList:
            if (writeDialog != nullptr)
            {
                if (combo)
                    writeDialog->comboList->showCombos (GridLayout::categoryMode, category);
                else
                    writeDialog->programList->showPrograms (GridLayout::categoryMode, category);
            }
            break;

        default:
            break;
    }
}

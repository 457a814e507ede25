// The commands of the title strip's buttons (and of the editor's and sequencer's command buttons,
// which share their numbering), the title strip's EDIT, FILE and Send menus, the channel menu and
// the editor display's program, combo and category menus.
//
// Message thread only. The edit buffer is also written by the MIDI input and audio threads, so
// every read and write of it here holds the link's `dataLock` for the copy alone; a changed edit
// buffer is announced by the `editBufferLoaded` event, through which the window refreshes.

#include "MainComp.h"

#include "mainwindow/CategoryRequest.h"

#include "editor/EditorPanel.h"
#include "engine/KervexAudioProcessor.h"
#include "librarian/LibrarianConstants.h"
#include "mainwindow/AppBar.h"
#include "mainwindow/DefaultFileName.h"
#include "mainwindow/LayerEntries.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/PanelConstants.h"
#include "model/Bank_Combo.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ModelConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "model/VirBank.h"
#include "widgets/LCD_Comp.h"

using namespace MainWindowLayout;
using namespace kervex::model;


// Commands ----------------------------------------------------------------------------------------

void MainComp::handleAppBarCommand (int id)
{
    auto& link = owner.midiState;

    switch (id)
    {
        // Program and combo close the bank browser first, switch the window's mode, then send the
        // title command id itself as the command.
        case TitleCommand::program:
        case TitleCommand::combo:
            if (bankBrowserShown)
                showPanel (PanelKind::bankBrowser, false, 0);
            applyMode (id, true);
            link.sendCommand (id, 0, 0);
            break;

        case TitleCommand::receive:
            // Asks for the edit buffer that matches the current mode; in any other mode nothing is
            // sent.
            if (link.mode == tetraProgramMode)
                link.sendCommand (requestProgramEditBuffer, 0, 0);
            else if (link.mode == tetraComboMode)
                link.sendCommand (requestComboEditBuffer, 0, 0);
            break;

        case TitleCommand::edit: showEditMenu(); break;
        case TitleCommand::file: showFileMenu(); break;
        case TitleCommand::send: showSendMenu(); break;

        case TitleCommand::midi:
            showMidiSetup();
            break;

        case TitleCommand::editorView:
        case TitleCommand::sequencerView:
            showView (id);
            break;

        case TitleCommand::banks:
            showPanel (PanelKind::bankBrowser, ! bankBrowserShown, 0);
            break;

        case TitleCommand::multi:
            if (bankBrowserShown)
                showPanel (PanelKind::bankBrowser, false, 0);
            // The toggle is saved, announced, sent, and the current mode reapplied so the layout
            // follows multi mode.
            link.multiMode = ! link.multiMode;
            link.stateMayHaveChanged();
            link.sendCommand (sendMultiModeSwitch, 0, 0);
            applyMode (link.mode, true);
            break;

        case TitleCommand::assignOn:
        case TitleCommand::assignOff:
            editorPanel->setAssignMode (id);
            break;

        case TitleCommand::host:
            // The host overlay opens on the current preset slot.
            showPanel (PanelKind::hostSlotOverlay, true, link.currentPresetSlot);
            break;

        case TitleCommand::write:
            showPanel (PanelKind::writeDialog, ! writeDialogShown, 0);
            break;

        default:
            // Layer buttons have consecutive ids, so firstLayer + 2 selects layer 2; ids outside
            // the range are ignored.
            if (id >= TitleCommand::firstLayer && id <= TitleCommand::lastLayer)
                selectLayer (id - TitleCommand::firstLayer);
            break;
    }
}

void MainComp::showMenuAt (juce::PopupMenu& menu, juce::Component* target, std::function<void (int)> chosen)
{
    auto options = juce::PopupMenu::Options();
    // Without a target the menu opens at JUCE's default position; the display menus pass nullptr.
    if (target != nullptr)
        options = options.withTargetComponent (target);
    showPopupMenu (menu, options, *this, std::move (chosen));
}

void MainComp::showEditMenu()
{
    auto& link = owner.midiState;
    const bool program = link.mode == tetraProgramMode;
    // The EDIT menu exists only in program and combo modes.
    if (! program && link.mode != tetraComboMode)
        return;

    juce::String layerName, pasteName;
    bool clipboardFilled = false;
    {
        // Both names and the flag are read under one lock, so the menu shows one consistent state.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        layerName = layerProgramName (link.presetBank, 0);
        clipboardFilled = link.presetBank.clipboardFilled;
        pasteName = recordName (link.presetBank);
    }

    juce::PopupMenu menu;
    menu.addItem (TitleMenuItem::copy, (program ? "Copy Program: " : "Copy Combo: ") + layerName);
    // The paste item is always present; with an empty clipboard it only lacks a name, and the
    // paste methods then do nothing.
    menu.addItem (TitleMenuItem::paste, "Paste " + (clipboardFilled ? pasteName : juce::String()));

    showMenuAt (menu, titleBar->buttonWithId (TitleCommand::edit), [this, program] (int chosen)
    {
        switch (chosen)
        {
            case TitleMenuItem::copy:
                if (program)
                    owner.copyProgram();
                else
                    owner.copyCombo();
                break;

            case TitleMenuItem::paste:
                // Pasting from this menu always targets the edit buffer, never a bank slot.
                if (program)
                    pasteProgram (false, 0, 0);
                else
                    pasteCombo (false, 0);
                break;

            default:
                break;
        }
    });
}

juce::Array<juce::uint8> MainComp::editBufferDump (bool combo) const
{
    auto& link = owner.midiState;
    juce::Array<juce::uint8> dump;
    // The lock stays held for the whole conversion and packing, so the dump is taken from one
    // state of the edit buffer.
    const EditDataLock::ScopedLockType guard (link.dataLock);

    if (combo)
    {
        const auto record = layersToCombo (link.presetBank);
        packComboDump (dump, record.getRawDataPointer(), record.size(), false, 0);
    }
    else
    {
        const auto& buffer = link.presetBank.editBuffer;
        packProgramDump (dump, buffer.getRawDataPointer(), buffer.size(), false, 0, 0);
    }

    return dump;
}

void MainComp::showFileMenu()
{
    using namespace kervex::librarian;
    auto& link = owner.midiState;
    const bool program = link.mode == tetraProgramMode;
    if (! program && link.mode != tetraComboMode)
        return;

    juce::String layerName;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        layerName = layerProgramName (link.presetBank, 0);
    }

    juce::PopupMenu menu;
    menu.addItem (TitleMenuItem::load, program ? "Load Single Program" : "Load Single Combo");
    menu.addItem (TitleMenuItem::save, "Save " + layerName);
    // About appears only in program mode, and its handler checks the same flag.
    if (program)
    {
        menu.addSeparator();
        menu.addItem (TitleMenuItem::about, "About");
    }

    // layerName is captured by value, so the save's default name is the one shown when the menu
    // opened.
    showMenuAt (menu, titleBar->buttonWithId (TitleCommand::file), [this, program, layerName] (int chosen)
    {
        switch (chosen)
        {
            case TitleMenuItem::load:
            {
                auto intoEditBuffer = [this, program] (bool loaded)
                {
                    // The load callback does nothing unless loading succeeded and the matching
                    // program or combo record exists.
                    if (! loaded || (program ? fileService.program == nullptr : fileService.combo == nullptr))
                        return;

                    auto& link = owner.midiState;
                    {
                        const EditDataLock::ScopedLockType guard (link.dataLock);
                        if (program)
                            copyProgramData (link.presetBank, fileService.program->data);
                        else
                            comboToLayers (link.presetBank, fileService.combo->data);
                    }
                    // The event is posted after the lock is released, and the window refreshes
                    // through it.
                    link.postEvent (StateEventType::editBufferLoaded);
                };

                if (program)
                    fileService.loadSingleProgram (*this, std::move (intoEditBuffer));
                else
                    fileService.loadSingleCombo (*this, std::move (intoEditBuffer));
                break;
            }

            case TitleMenuItem::save:
                // The dump is built only when Save is chosen, from the edit buffer at that moment;
                // the extension follows the mode.
                if (program)
                    fileService.saveFile (saveProgramFileType, defaultFileName (layerName, "Program", ".t4p"), editBufferDump (false), *this, reportSaveFailure());
                else
                    fileService.saveFile (saveComboFileType, defaultFileName (layerName, "Combo", ".t4_c"), editBufferDump (true), *this, reportSaveFailure());
                break;

            case TitleMenuItem::about:
                if (program)
                    showPanel (PanelKind::aboutBox, ! aboutShown, 0);
                break;

            default:
                break;
        }
    });
}

void MainComp::showSendMenu()
{
    auto& link = owner.midiState;

    juce::String layerName, presetName;
    {
        // Both names are read under one lock before the menu is built.
        const EditDataLock::ScopedLockType guard (link.dataLock);
        layerName = layerProgramName (link.presetBank, 0);
        presetName = presetNameInBank (link.presetBank, link.currentPresetSlot);
    }

    juce::PopupMenu menu;
    menu.addItem (TitleMenuItem::currentPreset, "Current Preset: " + layerName);
    menu.addItem (TitleMenuItem::fxBankPreset, "FX Bank Preset: " + presetName);

    showMenuAt (menu, titleBar->buttonWithId (TitleCommand::send), [this] (int chosen)
    {
        auto& link = owner.midiState;

        switch (chosen)
        {
            case TitleMenuItem::currentPreset:
            {
                // The edit buffer is written back with itself (it grows to a whole program or four
                // voice blocks) and the window shows it again; nothing goes to the Tetra or the host.
                if (link.mode == tetraProgramMode)
                {
                    {
                        const EditDataLock::ScopedLockType guard (link.dataLock);
                        juce::Array<juce::uint8> record;
                        const auto& buffer = link.presetBank.editBuffer;
                        // The record is exactly programRecordSize bytes: a shorter buffer is
                        // padded with zeros and a longer one is cut.
                        for (int i = 0; i < programRecordSize; ++i)
                            record.add (i < buffer.size() ? buffer.getUnchecked (i) : (juce::uint8) 0);
                        copyProgramData (link.presetBank, record);
                    }
                    link.postEvent (StateEventType::editBufferLoaded);
                }
                else if (link.mode == tetraComboMode)
                {
                    {
                        const EditDataLock::ScopedLockType guard (link.dataLock);
                        // The combo round trip rebuilds the layers from the combo made of them.
                        const auto combo = layersToCombo (link.presetBank);
                        comboToLayers (link.presetBank, combo);
                    }
                    link.postEvent (StateEventType::editBufferLoaded);
                }
                break;
            }

            case TitleMenuItem::fxBankPreset:
                // The FX bank preset item recalls the current preset.
                link.recallCurrentPreset();
                break;

            default:
                break;
        }
    });
}

// Channel menu ------------------------------------------------------------------------------------

void MainComp::showChannelMenu()
{
    using namespace kervex::link;

    juce::PopupMenu menu;
    // Item ids are the channel numbers themselves, so the callback hands its result straight on
    // and a dismissed menu's 0 goes through setBaseChannel's range check.
    for (int channel = lowestChannel; channel <= highestChannel; ++channel)
        menu.addItem (channel, channelItemPrefix + juce::String (channel));

    showMenuAt (menu, titleBar->channelLabel.get(), [this] (int channel) { setBaseChannel (channel); });
}

void MainComp::setBaseChannel (int channel)
{
    using namespace kervex::link;
    auto& link = owner.midiState;

    // Channels outside lowestChannel..highestChannel change nothing.
    if (channel < lowestChannel || channel > highestChannel)
        return;

    link.baseChannel = channel;
    // The channel is kept both in the link and in the settings block.
    link.settingsBlock.setByte (PluginSettingsBlock::baseChannelByte, (juce::uint8) channel);

    titleBar->channelLabel->text = channelLabelPrefix + juce::String (channel);
    titleBar->channelLabel->repaint();

    // The captions count on from the channel without wrapping, as the mode display shows them.
    if (link.multiMode)
    {
        // With base channel 5 the first layer button reads 5, the second 6, and so on.
        for (int k = 0; k < layerBlockCount; ++k)
        {
            auto& button = *editorPanel->layerButtons[(size_t) k];
            button.text = layerChannelPrefix + juce::String (channel + k);
            button.repaint();
        }
    }
}

// Display menus -----------------------------------------------------------------------------------

void MainComp::showDisplayMenu()
{
    auto& link = owner.midiState;
    auto& display = *editorPanel->lcd;
    const bool program = link.mode == tetraProgramMode;
    if (! program && link.mode != tetraComboMode)
        return;

    // The slot zone offers banks and programs (or the combo bank and its combos); the info zone
    // offers categories.
    if (display.clickedZone == LcdZone::slot)
    {
        using namespace DisplayMenuItem;
        const int layer = link.currentLayer;
        juce::PopupMenu menu;

        if (program)
        {
            int shownBank = 0;
            juce::StringArray bankNames, programNames;
            {
                const EditDataLock::ScopedLockType guard (link.dataLock);
                // The layer's stored bank is clamped so indexing programBanks stays in range.
                shownBank = juce::jlimit (0, numProgramBanks - 1, layerEntry (link.layerBank, layer));
                for (int b = 0; b < numProgramBanks; ++b)
                    bankNames.add (link.programBanks[b]->name);
                for (int p = 0; p < slotsPerBank; ++p)
                    programNames.add (programNameInBank (*link.programBanks[shownBank], p));
            }

            for (int b = 0; b < numProgramBanks; ++b)
                menu.addItem (firstBankItem + b, bankNames[b], true, b == shownBank);
            menu.addSeparator();
            for (int p = 0; p < slotsPerBank; ++p)
                menu.addItem (firstSlotItem + p, programNames[p]);

            showMenuAt (menu, nullptr, [this, layer] (int result)
            {
                // Dismissal (0) changes nothing.
                if (result <= 0)
                    return;

                auto& link = owner.midiState;
                int bank = 0, number = 0;
                {
                    const EditDataLock::ScopedLockType guard (link.dataLock);
                    // Ids from firstBankItem up are banks and lower ids are slots; choosing a bank
                    // keeps the layer's program number, and choosing a slot keeps its bank.
                    if (result >= firstBankItem)
                        storeLayerEntry (link.layerBank, layer, result - firstBankItem);
                    else
                        storeLayerEntry (link.layerProgram, layer, result - firstSlotItem);
                    bank = layerEntry (link.layerBank, layer);
                    number = layerEntry (link.layerProgram, layer);
                }
                // The stored pair is selected after the lock is released.
                link.selectProgram (bank, number, true, true);
            });
        }
        else
        {
            juce::String bankName;
            juce::StringArray comboNames;
            {
                const EditDataLock::ScopedLockType guard (link.dataLock);
                bankName = link.comboBank->name;
                for (int c = 0; c < slotsPerBank; ++c)
                    comboNames.add (comboNameInBank (*link.comboBank, c));
            }

            // The single bank item is ticked; choosing it reselects the current combo.
            menu.addItem (firstBankItem, bankName, true, true);
            menu.addSeparator();
            for (int c = 0; c < slotsPerBank; ++c)
                menu.addItem (firstSlotItem + c, comboNames[c]);

            showMenuAt (menu, nullptr, [this] (int result)
            {
                if (result <= 0)
                    return;

                auto& link = owner.midiState;
                // Only a slot changes currentCombo; the bank item keeps it and selects it again.
                if (result < firstBankItem)
                    link.currentCombo = result - firstSlotItem;
                link.selectProgram (0, link.currentCombo, true, true);
                link.stateMayHaveChanged();
            });
        }
        return;
    }

    // Clicking the info zone opens the category menu for the edited sound.
    if (display.clickedZone == LcdZone::info)
    {
        // The display shows the category once the menu has answered.
        if (program)
            showProgramCategoryMenu (CategoryRequest::editedSound, 0, 0);
        else
            showComboCategoryMenu (CategoryRequest::editedSound, 0);
    }
}

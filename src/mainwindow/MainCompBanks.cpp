// The bank browser's commands (bank chosen, PRESETS, FILE, MIDI, "Use Loaded Data") and the bank
// transfers with the Tetra: the transfer menu, the modal progress window, the requests that start
// a receive (the MIDI link requests the rest slot by slot) and the timer that transmits a bank
// one dump per tick. Message thread only; the transfer fields shared with the MIDI input thread
// are the link's atomics, set here in the order the link reads them (see MidiCntrState).

#include "MainComp.h"

#include "engine/KervexAudioProcessor.h"
#include "librarian/BankComp.h"
#include "librarian/LibrarianConstants.h"
#include "mainwindow/CategoryRequest.h"
#include "mainwindow/PanelConstants.h"
#include "model/ModelConstants.h"
#include "model/PopupMenus.h"
#include "widgets/ProgBar.h"

#include <cmath>

using namespace kervex::link;
namespace model = kervex::model;

namespace
{
// The bank transfer menu (MIDI).
constexpr int firstReceiveBankItem = 1;
// Receive items are 1 plus the bank index (1 to 4); the combo item's code also caps that range,
// since any choice below 10 is read as a program bank receive. Transmit items are 100 plus the
// bank index.
constexpr int receiveComboBankItem = 10;
constexpr int firstTransmitBankItem = 100;
constexpr int receiveAllBanksItem = 200;
constexpr int transmitAllBanksItem = 300;
constexpr int transmitComboBankItem = 400;

// The PRESETS menu.
constexpr int firstFactoryBankItem = 100;
// Factory items are 100 plus the bank index; the handler accepts the whole range up to 199, though
// the menu offers only 100 to 103. Initialise and the factory combos use codes below that range.
constexpr int lastFactoryBankItem = 199;
constexpr int initialiseBankItem = 99;
constexpr int factoryCombosItem = 88;

// The FILE menu.
constexpr int firstLoadBankItem = 100;
// Load items are 100 plus the bank and save items 200 plus the bank. The combo file menu uses its
// own codes (10, 11, 400), so the two menus' handlers never meet each other's items.
constexpr int lastLoadBankItem = 109;
constexpr int firstSaveBankItem = 200;
constexpr int lastSaveBankItem = 209;
constexpr int loadComboBankItem = 10;
constexpr int saveComboBankItem = 11;
constexpr int closeBrowserItem = 400;

// The progress fill grows by this many pixels per slot; slot 127, if the window's maximum allows
// it, gives a fill 381 pixels wide.
constexpr int pixelsPerSlot = 3;
// A combo bank file shorter than this many bytes is dropped before it is scanned for dumps.
constexpr int comboBankFileMinimum = 10;

// Bank 0 gives "A" and bank 3 gives "D"; the index is not range-checked here.
juce::String bankLetter (int bank)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank));
}

// The kinds that fill the plug-in's banks from the Tetra. showProgress sets `storeIntoBank` from
// this test.
bool isReceiveKind (int kind)
{
    return kind == transferOneProgramBank || kind == transferAllProgramBanks || kind == transferComboBank;
}

// The kinds that timerCallback sends from the plug-in's banks to the Tetra, one dump per tick.
bool isTransmitKind (int kind)
{
    return kind == transmitOneProgramBank || kind == transmitAllProgramBanks || kind == transmitComboBank;
}

/** The wire time of one dump of this size and the Tetra's time to store it, in whole ms. */
int transmitPeriodMs (int dumpSize)
{
    // The product is rounded up before the margin is added, so a wire time of 10.2 ms counts as 11
    // ms. The period therefore never falls short of the wire time.
    return (int) std::ceil (dumpSize * wireMsPerByte) + transmitStoreMarginMs;
}
} // namespace

// Bank browser commands -----------------------------------------------------------------------------

void MainComp::handleBankCommand (int code)
{
    // The mode is read once. In neither program nor combo mode, choosing a bank, PRESETS and FILE
    // do nothing; the toggle and MIDI work in any mode.
    auto& link = owner.midiState;
    const bool programMode = link.mode == tetraProgramMode;
    const bool comboMode = link.mode == tetraComboMode;

    switch (code)
    {
        case BankCommand::chooseBank:
            if (programMode)
                chooseProgramBankInBrowser();
            else if (comboMode)
                chooseComboBankInBrowser();
            break;

        case BankCommand::presets:
            if (programMode)
                showProgramPresetsMenu();
            else if (comboMode)
                showComboPresetsMenu();
            break;

        case BankCommand::toggleUseLoadedData:
            // pickProgramRow and pickComboRow read this flag. When it is set, a picked row loads
            // the plug-in's stored record; when it is clear, the row is selected on the Tetra.
            link.useLoadedData = ! link.useLoadedData;
            break;

        case BankCommand::file:
            if (programMode)
                showProgramBankFileMenu();
            else if (comboMode)
                showComboBankFileMenu();
            break;

        case BankCommand::midi:
            showBankTransferMenu();
            break;

        default:
            break;
    }
}

void MainComp::chooseProgramBankInBrowser()
{
    auto& list = bankBrowser->programList;

    // In category mode the bank button asks for a category instead of changing banks; any mode
    // other than bank or category is ignored.
    if (list.programMode == GridLayout::categoryMode)
    {
        showProgramCategoryMenu (CategoryRequest::filterBankList, 0, 0);
        return;
    }

    if (list.programMode != GridLayout::bankMode)
        return;

    // The current layer keeps its program number in the chosen bank.
    auto& link = owner.midiState;
    // The program number is copied under the lock, and selectProgram is called only after the lock
    // is released, because the link takes the lock itself.
    int program = 0;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        program = link.layerProgram[link.currentLayer];
    }

    // In bank mode `programValue` is the bank to show. The list is redrawn after the selection so
    // it shows that bank.
    link.selectProgram (list.programValue, program, true, true);
    list.showPrograms (list.programMode, list.programValue);
}

void MainComp::chooseComboBankInBrowser()
{
    auto& list = bankBrowser->comboList;

    // In bank mode the list is only redrawn for its bank; in category mode the category menu is
    // opened.
    if (list.comboMode == GridLayout::bankMode)
        list.showCombos (GridLayout::bankMode, list.comboValue);
    else if (list.comboMode == GridLayout::categoryMode)
        showComboCategoryMenu (CategoryRequest::filterBankList, 0);
}

void MainComp::showProgramPresetsMenu()
{
    auto& list = bankBrowser->programList;
    // The presets menu opens only while the list shows a bank.
    if (list.programMode != GridLayout::bankMode)
        return;

    auto& link = owner.midiState;
    int bank = 0;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        // The bank is taken when the menu opens and captured by the handler. The initialise item's
        // label and the bank that gets overwritten are therefore the same, even if the layer
        // changes before a choice is made.
        bank = link.layerBank[link.currentLayer];
    }

    juce::PopupMenu factory;
    for (int b = 0; b < model::numProgramBanks; ++b)
        factory.addItem (firstFactoryBankItem + b, "Bank " + bankLetter (b));

    juce::PopupMenu menu;
    menu.addSubMenu ("Factory Presets ", factory);
    menu.addSeparator();
    menu.addItem (initialiseBankItem, "Initialize Program Bank " + bankLetter (bank));

    showMenuAt (menu, &bankBrowser->presetsButton, [this, bank] (int choice)
    {
        auto& link = owner.midiState;
        auto& list = bankBrowser->programList;
        const bool factoryChoice = choice >= firstFactoryBankItem && choice <= lastFactoryBankItem;

        // A dismissed menu (0) or any other code leaves the bank untouched, as does a bank outside
        // 0 to 3 or one not built.
        if ((choice != initialiseBankItem && ! factoryChoice) || ! juce::isPositiveAndBelow (bank, model::numProgramBanks)
            || link.programBanks[bank] == nullptr)
            return;

        // The chosen factory bank, or 128 default programs, always into the current layer's bank.
        {
            const EditDataLock::ScopedLockType guard (link.dataLock);
            auto& target = *link.programBanks[bank];

            if (factoryChoice)
            {
                // The item code minus 100 is the factory bank index. Bank B's item, 101, loads
                // factory bank 1 into the current layer's bank.
                loadFactoryProgramBank (target, choice - firstFactoryBankItem);
            }
            else
            {
                const DSI_Program blank;
                target.written();
                // The bank data is emptied and then rebuilt as 128 copies of a default program
                // record, so its size afterwards is 128 record lengths.
                target.data.clearQuick();
                for (int slot = 0; slot < model::slotsPerBank; ++slot)
                    target.data.addArray (blank.data);
            }
        }

        // The list is redrawn after the lock is released.
        list.showPrograms (list.programMode, list.programValue);
    });
}

void MainComp::showComboPresetsMenu()
{
    auto& list = bankBrowser->comboList;
    // As with programs, the combo presets menu opens only while the list shows a bank.
    if (list.comboMode != GridLayout::bankMode)
        return;

    juce::PopupMenu menu;
    menu.addItem (factoryCombosItem, "Load Factory Presets ");
    menu.addItem (initialiseBankItem, "Initialize Combo Bank");

    showMenuAt (menu, &bankBrowser->presetsButton, [this] (int choice)
    {
        auto& list = bankBrowser->comboList;
        auto& link = owner.midiState;

        // Any other choice, including a dismissed menu, or a combo bank that is not built, leaves
        // the bank as it was.
        if ((choice != factoryCombosItem && choice != initialiseBankItem) || link.comboBank == nullptr)
            return;

        {
            const EditDataLock::ScopedLockType guard (link.dataLock);

            if (choice == factoryCombosItem)
            {
                loadFactoryCombos (*link.comboBank);
            }
            else
            {
                const DSI_Combo blank;
                // As for programs, the bank becomes 128 default combo records.
                link.comboBank->data.clearQuick();
                for (int slot = 0; slot < model::slotsPerBank; ++slot)
                    link.comboBank->data.addArray (blank.data);
            }
        }

        list.showCombos (list.comboMode, list.comboValue);
    });
}

void MainComp::showProgramBankFileMenu()
{
    juce::PopupMenu menu;
    for (int b = 0; b < model::numProgramBanks; ++b)
        menu.addItem (firstLoadBankItem + b, "Load Program Bank To Bank " + bankLetter (b));
    menu.addSeparator();
    for (int b = 0; b < model::numProgramBanks; ++b)
        menu.addItem (firstSaveBankItem + b, "Save Program Bank " + bankLetter (b));

    // The load and save items are told apart by their code ranges; any other code does nothing.
    showMenuAt (menu, &bankBrowser->fileButton, [this] (int choice)
    {
        auto& link = owner.midiState;

        if (choice >= firstLoadBankItem && choice <= lastLoadBankItem)
        {
            const int bank = choice - firstLoadBankItem;

            // The load finishes later, in the callback, with the bank captured from the item. A
            // file with no dumps, or a failed load, changes nothing.
            fileService.loadProgramBank (*this, [this, bank] (bool loaded)
            {
                if (! loaded || fileService.program == nullptr || fileService.program->dumpCount <= 0)
                    return;

                auto& link = owner.midiState;
                if (juce::isPositiveAndBelow (bank, model::numProgramBanks) && link.programBanks[bank] != nullptr)
                {
                    // Only the first 128 dumps of a longer file: a bank holds 128 programs.
                    const auto& dumps = fileService.program->data;
                    const int size = juce::jmin (dumps.size(), model::fullProgramBankFileSize);
                    const EditDataLock::ScopedLockType guard (link.dataLock);
                    link.programBanks[bank]->decodeProgramDumps (dumps.getRawDataPointer(), size);
                }

                // The browser may have been closed while the file dialog was open, so the list is
                // redrawn only if the browser is still shown.
                if (bankBrowserShown)
                {
                    auto& list = bankBrowser->programList;
                    list.showPrograms (list.programMode, list.programValue);
                }
            });
        }
        else if (choice >= firstSaveBankItem && choice <= lastSaveBankItem)
        {
            const int bank = choice - firstSaveBankItem;
            // A bank outside 0 to 3, or one not built, is not saved.
            if (! juce::isPositiveAndBelow (bank, model::numProgramBanks) || link.programBanks[bank] == nullptr)
                return;

            // A copy, so the lock the MIDI input thread needs is not held while the dialog is open.
            Bank_Program copy (link.programBanks[bank]->name);
            {
                const EditDataLock::ScopedLockType guard (link.dataLock);
                copy.data = link.programBanks[bank]->data;
            }
            fileService.saveProgramBank (copy, bank, "Program Bank " + bankLetter (bank), *this, reportSaveFailure());
        }
    });
}

void MainComp::showComboBankFileMenu()
{
    juce::PopupMenu menu;
    menu.addItem (loadComboBankItem, "Load Combo Bank");
    menu.addItem (saveComboBankItem, "Save Combo Bank");
    menu.addSeparator();
    menu.addItem (closeBrowserItem, "Close");

    // The handler reads the combo bank only when it is saved, copying it under the lock before the
    // save dialog opens.
    showMenuAt (menu, &bankBrowser->fileButton, [this] (int chosen)
    {
        auto& link = owner.midiState;

        switch (chosen)
        {
            case loadComboBankItem:
                loadComboBankFile();
                break;

            case saveComboBankItem:
                if (link.comboBank != nullptr)
                {
                    Bank_Combo copy (link.comboBank->name);
                    {
                        const EditDataLock::ScopedLockType guard (link.dataLock);
                        copy.data = link.comboBank->data;
                    }
                    fileService.saveComboBank (copy, "Combo Bank", *this, reportSaveFailure());
                }
                break;

            case closeBrowserItem:
                // The menu comes from the browser, so `bankBrowserShown` is true here and the
                // panel is closed.
                showPanel (PanelKind::bankBrowser, ! bankBrowserShown, 0);
                break;

            default:
                break;
        }
    });
}

void MainComp::loadComboBankFile()
{
    // The file is read only when the musician has chosen one; a cancelled dialog does nothing.
    fileService.browseForFile (kervex::librarian::openFileMode, kervex::librarian::comboBankFileType, {}, *this,
                               [this] (bool chosen)
    {
        if (chosen)
            readComboBankFile();
    });
}

void MainComp::readComboBankFile()
{
    auto& files = fileService;

    // A fresh combo is created for every read, so an early return leaves it empty instead of
    // holding an earlier file's dumps.
    files.combo = std::make_unique<DSI_Combo>();
    files.fileData = files.loadWholeFile (files.chosenPath);

    if (files.fileData.size() < comboBankFileMinimum)
        return;

    int count = 0;
    // `count` receives the number of complete combo dumps found. The returned data holds them back
    // to back, each `comboDumpSize` bytes long.
    files.combo->data = collectSysExDumps (files.fileData.getRawDataPointer(), files.fileData.size(),
                                           model::comboDumpSize, count);
    files.combo->dumpCount = count;

    if (count == 0)
        return;

    // From here `fileData` holds only the collected dumps and no longer the raw file.
    files.fileData = files.combo->data;
    auto& link = owner.midiState;

    if (link.comboBank != nullptr)
    {
        // A file of 128 dumps or more replaces the bank with its first 128; a shorter one replaces
        // the combos its dumps number. A dump that does not decode keeps the scratch combo's
        // previous record, which then goes into its slot.
        const auto* dumps = files.combo->data.getRawDataPointer();
        // Suppose the file holds 3 dumps: slots 0 to 2 are replaced and the other slots keep their
        // combos. With 130 dumps, the bank is cleared and slots 0 to 127 are filled from the first
        // 128.
        const int used = juce::jmin (count, model::slotsPerBank);
        DSI_Combo scratch;
        const EditDataLock::ScopedLockType guard (link.dataLock);

        if (count >= model::slotsPerBank)
            link.comboBank->data.clearQuick();

        for (int u = 0; u < used; ++u)
        {
            // One scratch combo is reused for every dump, which is why a dump that fails to decode
            // leaves the previous record in place.
            scratch.decodeDump (dumps + u * model::comboDumpSize, model::comboDumpSize);
            storeComboInBank (*link.comboBank, u, scratch.data);
        }
    }

    // Like the program bank load, the list is redrawn only if the browser is still shown.
    if (bankBrowserShown)
    {
        auto& list = bankBrowser->comboList;
        list.showCombos (list.comboMode, list.comboValue);
    }
}

// Bank transfers ----------------------------------------------------------------------------------

void MainComp::showBankTransferMenu()
{
    // Each submenu offers the four program banks under codes taken from the constants above.
    juce::PopupMenu receive, transmit;
    for (int b = 0; b < model::numProgramBanks; ++b)
    {
        receive.addItem (firstReceiveBankItem + b, "Bank " + bankLetter (b));
        transmit.addItem (firstTransmitBankItem + b, "Bank " + bankLetter (b));
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", receive);
    menu.addItem (receiveAllBanksItem, "Receive All Program Banks");
    menu.addItem (receiveComboBankItem, "Receive Combo Bank");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Program Bank ", transmit);
    menu.addItem (transmitAllBanksItem, "Transmit All Program Banks");
    menu.addItem (transmitComboBankItem, "Transmit Combo Bank");

    showMenuAt (menu, &bankBrowser->midiButton, [this] (int choice)
    {
        // A choice is mapped by ranges: 1 to 9 receives bank choice minus 1, 11 to 199 transmits
        // bank choice minus 100, and 200, 300 and 400 are the all-banks and combo items. A code
        // from 11 to 99 would give a negative bank, which showProgress rejects; a dismissed menu
        // (0) matches nothing.
        if (choice >= firstReceiveBankItem && choice < receiveComboBankItem)
            showProgress (transferOneProgramBank, choice - firstReceiveBankItem);
        else if (choice == receiveComboBankItem)
            showProgress (transferComboBank, 0);
        else if (choice > receiveComboBankItem && choice < receiveAllBanksItem)
            showProgress (transmitOneProgramBank, choice - firstTransmitBankItem);
        else if (choice == receiveAllBanksItem)
            showProgress (transferAllProgramBanks, 0);
        else if (choice == transmitAllBanksItem)
            showProgress (transmitAllProgramBanks, 0);
        else if (choice == transmitComboBankItem)
            showProgress (transmitComboBank, 0);
    });
}

void MainComp::showProgress (int kind, int bank)
{
    auto& link = owner.midiState;

    // The bank must lie in 0 to 3 even for the combo and all-bank kinds, which pass 0. Only one
    // progress window exists at a time, so a second request is ignored while one is shown.
    if (! (isReceiveKind (kind) || isTransmitKind (kind)) || ! juce::isPositiveAndBelow (bank, model::numProgramBanks)
        || progressWindow != nullptr)
        return;

    // Without an open output nothing would reach the Tetra and the window would wait for ever.
    if (! link.outputIsOpen())
    {
        showMessage (noMidiOutputMessage ("transfer"));
        return;
    }

    // The window covers the whole component and then becomes modal, so the browser cannot be used
    // during the transfer.
    progressWindow = std::make_unique<ProgBar>();
    auto& window = *progressWindow;
    window.setBounds (getLocalBounds());
    window.createChildren (getWidth(), getHeight());
    addAndMakeVisible (window);

    // The link reads the kind before the flags, and the first request only once both are set: a
    // request sent while they are clear is not taken for the transfer's.
    link.transfer.kind = kind;
    link.transfer.bank = bank;
    // Every transfer starts at slot 0.
    link.transfer.program = 0;
    // Only a receive stores incoming dumps into the plug-in's banks.
    link.transfer.storeIntoBank = isReceiveKind (kind);
    link.transfer.active = true;

    window.setAlwaysOnTop (true);
    // CANCEL reaches this component as a change message.
    window.cancelButton->addChangeListener (this);
    window.enterModalState (true);

    if (kind == transferComboBank)
    {
        // The combo bank is received from one request; the program kinds ask for the named bank's
        // slot 0.
        link.sendCommand (requestComboDump, 0, 0);
    }
    else if (isReceiveKind (kind))
    {
        // One request; each reply the link takes asks for the next slot.
        link.sendCommand (requestProgramDump, bank, 0);
    }
    else
    {
        const int dumpSize = kind == transmitComboBank ? model::comboDumpSize : model::programDumpSize;
        // The flag is set before the timer starts, because timerCallback stops any timer it finds
        // without the flag.
        link.transmitTimerRunning = true;
        startTimer (transmitPeriodMs (dumpSize));
    }
}

void MainComp::timerCallback()
{
    auto& link = owner.midiState;

    // The bank transmission's steps run while the flag is set; a timer left running stops here.
    if (! link.transmitTimerRunning || ! link.transfer.active)
    {
        stopTimer();
        return;
    }

    // A closed output sends nothing, so the slot waits for it; CANCEL still ends the transfer.
    if (! link.outputIsOpen())
        return;

    // The step's slot is the link's `program` field, advanced below after each step is sent.
    const int kind = link.transfer.kind;
    const int bank = link.transfer.bank;
    const int slot = link.transfer.program;

    if (kind == transmitComboBank)
        transmitBankStep (bank, slot);
    else
        transmitProgramStep (bank, slot);

    // If no progress window is left after the step, the counters are not advanced.
    if (progressWindow == nullptr)
        return;

    // Sending all banks moves on to the next bank's slot 0 after the last slot; bank 0 at
    // `lastSlot` becomes bank 1 at slot 0. Every other kind only steps the slot, and its step
    // function ends the transfer after the last slot.
    if (kind == transmitAllProgramBanks && slot >= lastSlot)
    {
        link.transfer.bank = bank + 1;
        link.transfer.program = 0;
    }
    else
    {
        link.transfer.program = slot + 1;
    }
}

void MainComp::transmitBankStep (int bank, int slot)
{
    auto& link = owner.midiState;
    // Nothing is packed or sent while the output is closed or the combo bank is not built.
    if (! link.outputIsOpen() || link.comboBank == nullptr)
        return;

    juce::Array<juce::uint8> dump;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& data = link.comboBank->data;
        // The dump for the slot is packed from the plug-in's combo bank under the lock; it is sent
        // only after the lock is released.
        packComboDump (dump, data.getRawDataPointer(), data.size(), true, slot);
    }
    link.sendNow (juce::MidiMessage (dump.getRawDataPointer(), dump.size()));

    // `bank` is used here only for the label, and the combo kind passes 0, so the label reads
    // "A:001" and so on.
    showTransmitProgress (bank, slot);

    // The combo bank has a single bank, so it ends after its last slot.
    if (slot >= lastSlot)
        endTransfer();
}

void MainComp::transmitProgramStep (int bank, int slot)
{
    auto& link = owner.midiState;
    if (! link.outputIsOpen() || ! juce::isPositiveAndBelow (bank, model::numProgramBanks)
        || ! juce::isPositiveAndBelow (slot, model::slotsPerBank) || link.programBanks[bank] == nullptr)
        return;

    juce::Array<juce::uint8> dump;
    {
        const EditDataLock::ScopedLockType guard (link.dataLock);
        const auto& data = link.programBanks[bank]->data;
        const int start = slot * model::programRecordSize;
        // When the bank data holds fewer records than the slot needs, `available` clamps to 0. The
        // pointer is then kept at the data's start rather than past its end. With 10 records and
        // slot 12, an empty record is packed.
        const int available = juce::jlimit (0, model::programRecordSize, data.size() - start);
        packProgramDump (dump, data.getRawDataPointer() + (available > 0 ? start : 0), available, true, bank, slot);
    }
    link.sendNow (juce::MidiMessage (dump.getRawDataPointer(), dump.size()));

    showTransmitProgress (bank, slot);

    // For the one-bank kind this is always true; sending all banks ends only after the last slot
    // of the last program bank.
    const bool lastBank = link.transfer.kind != transmitAllProgramBanks || bank >= lastProgramBank;
    if (slot >= lastSlot && lastBank)
        endTransfer();
}

void MainComp::showTransmitProgress (int bank, int slot)
{
    // Once the transfer has ended or been cancelled, the window is no longer updated.
    if (progressWindow == nullptr || ! owner.midiState.transfer.active)
        return;

    auto& window = *progressWindow;
    // The label is the bank letter and the slot number counted from 1, padded to three digits:
    // bank 1, slot 4 gives "B:005".
    const auto text = bankLetter (bank) + ":" + juce::String (slot + 1).paddedLeft ('0', 3);

    // The value is clamped to the window's range, so the fill width (3 pixels per slot) stays
    // within it.
    window.value = juce::jlimit (window.minimum, window.maximum, slot);
    if (window.caption != nullptr)
        window.caption->setText (text, juce::dontSendNotification);
    window.text = text;
    if (window.fill != nullptr)
        window.fill->setBounds (window.fill->getX(), window.fill->getY(), pixelsPerSlot * window.value, ProgBar::trackHeight);
}

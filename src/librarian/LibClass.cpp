/*
 * Runs the library page: a record list, a category grid with per-category counts, a column of
 * buttons, a status line, and an overlay that asks for confirmations and names. Button presses
 * arrive in libButClicked and open a menu, a file chooser or the overlay. The overlay's answer
 * returns through textMsgOk, textMsgNo or textMsgCancel, and its request and extra codes choose
 * the follow-up step. The default library file is read when the page is built. It is written back,
 * merged with other instances' changes under a shared file lock, when the page is destroyed or
 * storeDefaultLibrary is called. Each list change refreshes the counts and buttons, and applies
 * the selected record, if any, to the processor.
 */
#include "LibClass.h"

#include "FileMan.h"
#include "LibrarianConstants.h"
#include "LibraryPageLayout.h"
#include "PageStatusLine.h"
#include "engine/EngineConstants.h"
#include "engine/KervexAudioProcessor.h"
#include "engine/SettingsFiles.h"
#include "engine/SharedFileLock.h"
#include "model/Bank_Program.h"
#include "model/ModelConstants.h"
#include "model/NameCoding.h"
#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "model/TextIdList.h"
#include "model/VirBank.h"

using namespace kervex;
using namespace kervex::librarian;
using namespace kervex::model;

namespace
{
// The page's buttons, in the order of `LibClass::buttons`.
enum ButtonIndex
{
    // libButtonEntries below must stay in this order, because the constructor adds one button per
    // entry in entry order.
    loadIndex,
    saveIndex,
    clearAllIndex,
    applyIndex,
    renameIndex,
    deleteIndex,
    addCurrentIndex,
    doneIndex
};

// caption is drawn on the button, id is what libButClicked switches on, and hoverText becomes the
// button's tooltip, which is shown in the status line on entry.
struct LibButtonEntry
{
    const char* caption;
    int id;
    const char* hoverText;
};

// DONE has no hover text, so entering it leaves the status line empty.
const LibButtonEntry libButtonEntries[] {
    { "LOAD", libraryLoadId, "Load Library or Bank Files" },
    { "SAVE", librarySaveId, "Save Library File" },
    { "CLEAR ALL", libraryClearAllId, "Remove all items from Library" },
    { "APPLY", libraryApplyId, "Apply selected program and set as the current program" },
    { "RENAME", libraryRenameId, "Rename selected program in the Library" },
    { "DELETE", libraryDeleteId, "Delete selected program from the Library" },
    { "ADD CURRENT", libraryAddCurrentId, "Add the current program to the Library" },
    { "DONE", libraryDoneId, "" },
};

// Layout in page pixels, beside the pages' shared layout (LibraryPageLayout.h); APPLY lies off the
// page on the left.
constexpr int clearAllY = 90;
// These are subtracted from the page height: at height 600, APPLY sits at y 510, DELETE at 430 and
// ADD CURRENT at 390.
constexpr int applyFromBottom = 90;
constexpr int deleteFromBottom = 170;
constexpr int addCurrentFromBottom = 210;
// Set once in the constructor; resized never moves the grid or the category label.
const juce::Rectangle<int> categoryGridBounds { 400, 140, 440, 380 };
const juce::Rectangle<int> categoryLabelBounds { 400, 16, 200, 20 };
constexpr int categoryLabelFirstWidth = 100;
constexpr int categoryLabelFirstHeight = 20;
constexpr float categoryLabelTextHeight = 16.0f;

// Prefix of the total shown in the all-categories count label, for example "Size: 42".
constexpr const char* libSizeCaption = "Size: ";
} // namespace

// The default library lives in the settings folder under a fixed file name.
juce::File getDefaultLibraryFile (const AppDataFolder& appData)
{
    return getSettingsFolder (appData).getChildFile (defaultLibraryFileName);
}

LibClass::LibClass (KervexAudioProcessor& owner) : processor (owner)
{
    // The list comes first: updateButtons and resized do nothing for it while it is null.
    list = std::make_unique<QorFile>();
    addAndMakeVisible (*list);
    list->addListener (this);
    list->backgroundColour = backgroundColour;

    categoryLabel = std::make_unique<SimpleLabel>();
    categoryLabel->backgroundColour = backgroundColour;
    categoryLabel->textColour = juce::Colours::white;
    categoryLabel->fontHeight = categoryLabelTextHeight;
    categoryLabel->fontStyle = juce::Font::bold;
    categoryLabel->justification = juce::Justification::topLeft;
    categoryLabel->setSize (categoryLabelFirstWidth, categoryLabelFirstHeight);
    addChildComponent (*categoryLabel);

    for (const auto& entry : libButtonEntries)
    {
        // Each button is added hidden, then the next loop shows it and registers the page as its
        // listener.
        auto* b = buttons.add (new LibBut (entry.caption, entry.id));
        addChildComponent (b);
        b->tooltip = entry.hoverText;
    }

    for (auto* b : buttons)
    {
        b->setVisible (true);
        b->addListener (this);
    }

    // APPLY stays hidden; resized places it off the page and updateButtons keeps it hidden. Its
    // action still runs from qorFileChanged.
    button (applyIndex).setVisible (false);

    // A size change calls resized, at a point where the category grid and the status line don't
    // exist yet; resized checks both for null.
    setSize (LibraryPageLayout::initialWidth, LibraryPageLayout::initialHeight);
    updateButtons();

    categories = std::make_unique<CatContainer>();
    categories->setBounds (categoryGridBounds);
    categoryLabel->setBounds (categoryLabelBounds);
    categoryLabel->setVisible (true);
    addAndMakeVisible (*categories);
    categories->addListener (this);

    statusLabel = pagestatus::createLine();
    addAndMakeVisible (*statusLabel);
    // Places the status line, which the resized call from setSize found still null.
    resized();

    // Comes last, after the category grid and the status line exist, since qorFileChanged uses the
    // grid's count labels.
    readDefaultLibrary();
}

LibClass::~LibClass()
{
    // A closing page has nowhere left to say why the file was left as it is.
    juce::String refusal;
    writeDefaultLibrary (refusal);
}

void LibClass::readDefaultLibrary()
{
    const auto file = getDefaultLibraryFile (processor.midiState.getPlatform().appDataFolder);
    juce::MemoryBlock contents;
    const auto found = readExistingFile (file, contents);

    // Both are reset first, so a second read starts fresh. A missing file leaves the list
    // untouched with an empty storedRecords, so any records the list already holds count as
    // changes at the next write.
    defaultLibraryRefused = false;
    storedRecords.reset();

    if (found == FileReadResult::missing)
        return;

    // A file that cannot be read, or holds something other than a library, may still be the
    // musician's: the page works on an empty library and leaves the file as it is. An empty file
    // holds nothing to keep.
    defaultLibraryRefused = found == FileReadResult::unreadable
                         || (! contents.isEmpty() && ! startsWithLibraryHead (contents.getData(), contents.getSize()));

    // A refused file yields an empty list, and storedRecords equals it, so nothing counts as
    // changed and the file is never written.
    list->records = defaultLibraryRefused ? juce::MemoryBlock() : libraryRecordsOf (contents);
    storedRecords = list->records;
    list->rebuildIndex (libraryShowAll);

    if (defaultLibraryRefused)
        showNotice (juce::String ("\"") + defaultLibraryFileName + "\" cannot be read as a library: it is left as it is.");
}

// Reports a refusal in the overlay. Returns true also when nothing had changed and no write was
// needed.
bool LibClass::storeDefaultLibrary()
{
    juce::String refusal;
    const bool stored = writeDefaultLibrary (refusal);

    if (refusal.isNotEmpty())
        showNotice (refusal);

    return stored;
}

bool LibClass::writeDefaultLibrary (juce::String& refusal)
{
    // The flag is set only by readDefaultLibrary, so a refused file stays untouched until a later
    // read accepts it.
    if (defaultLibraryRefused)
        return false;

    // Nothing changed here: the file keeps what it holds, another instance's records included.
    if (list->records == storedRecords)
        return true;

    // Read again now: another instance may have written it since this page read it. Another
    // process's page does the same under the lock, so neither drops the other's records; a lock
    // that cannot be had leaves the file as it is.
    const auto& appData = processor.midiState.getPlatform().appDataFolder;
    const auto file = getDefaultLibraryFile (appData);
    // The lock covers the re-read, the merge and the write or delete, and is released when shared
    // goes out of scope on any return.
    const SharedFileLock shared (file, appData);

    if (! shared.isHeld())
    {
        refusal = saveFailedMessage (file);
        return false;
    }

    juce::MemoryBlock onDisk;
    const auto found = readExistingFile (file, onDisk);

    // Turned unreadable or into something else since the page read it: it may be the musician's.
    if (found == FileReadResult::unreadable
        || (found == FileReadResult::read && ! onDisk.isEmpty() && ! startsWithLibraryHead (onDisk.getData(), onDisk.getSize())))
    {
        refusal = juce::String ("\"") + defaultLibraryFileName + "\" cannot be read as a library: it is left as it is.";
        return false;
    }

    // A file gone missing was emptied by another instance: its deletions count like any change.
    const auto theirs = libraryRecordsOf (onDisk);
    // storedRecords is the common base from the last read or write, theirs is the disk, and
    // list->records is this page. When the disk still equals the base, the page's records are
    // taken as they are, with no merge.
    const auto merged = theirs == storedRecords ? list->records : mergeLibraryRecords (theirs, storedRecords, list->records);

    // An empty library is never written: one emptied here removes the file, so that the next page
    // opens empty, as it was left, and not on the records the musician removed.
    if (merged.isEmpty())
    {
        // A missing file with an empty merge has nothing to delete, and that counts as success.
        if (found == FileReadResult::read && ! file.deleteFile())
        {
            refusal = saveFailedMessage (file);
            return false;
        }
    }
    else if (! saveDataToFile (libraryFileImageOf (merged), file))
    {
        refusal = saveFailedMessage (file);
        return false;
    }

    // Becomes the base that the next write compares against.
    storedRecords = merged;

    // The merge may hold another instance's records. The list takes them and rebuilds with its
    // current filter mode, so the view keeps its filter.
    if (merged != list->records)
    {
        list->records = merged;
        list->rebuildIndex (list->filterMode);
    }

    return true;
}

// Layout and painting -------------------------------------------------------------------------

void LibClass::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (list != nullptr)
    {
        list->listWidth = LibraryPageLayout::listRowAreaWidth;
        // The height is a whole number of rows: rowHeight times the shown row count.
        list->setBounds (LibraryPageLayout::listX, LibraryPageLayout::listY, LibraryPageLayout::listWidth, list->rowHeight * LibraryPageLayout::listShownRows);
    }

    // Lays out only once the full set of buttons exists, since places indexes all of them.
    if (buttons.size() == (int) std::size (libButtonEntries))
    {
        const int x = w - LibraryPageLayout::buttonColumnInset;
        // The column sits at a fixed inset from the right edge. The lower buttons are measured
        // from the bottom and follow the height. APPLY's x, inset minus width, is negative once
        // the page is wider than the inset, which puts it off the left edge.
        const std::pair<int, juce::Point<int>> places[] {
            { loadIndex, { x, LibraryPageLayout::loadY } },
            { saveIndex, { x, LibraryPageLayout::saveY } },
            { clearAllIndex, { x, clearAllY } },
            { doneIndex, { x, h - LibraryPageLayout::doneFromBottom } },
            { renameIndex, { x, h - LibraryPageLayout::renameFromBottom } },
            { deleteIndex, { x, h - deleteFromBottom } },
            { addCurrentIndex, { x, h - addCurrentFromBottom } },
            { applyIndex, { LibraryPageLayout::buttonColumnInset - w, h - applyFromBottom } },
        };

        for (const auto& [index, at] : places)
        {
            button (index).setBounds (at.x, at.y, LibraryPageLayout::buttonWidth, LibraryPageLayout::buttonHeight);
            button (index).repaint();
        }

        // Visibility is reapplied after the buttons are placed.
        updateButtons();
    }

    if (statusLabel != nullptr)
        statusLabel->setBounds (pagestatus::lineBounds (h));

    // A message shown while the page was built covers the page at its size now.
    if (overlay != nullptr && overlay->isVisible())
        overlay->setBounds (getLocalBounds());
}

void LibClass::paint (juce::Graphics& g)
{
    // A full-width separator band is drawn over the background at a fixed y.
    g.fillAll (backgroundColour);
    g.setColour (LibraryPageLayout::separatorColour);
    g.fillRect (0, LibraryPageLayout::separatorY, getWidth(), LibraryPageLayout::separatorHeight);
}

void LibClass::mouseDown (const juce::MouseEvent& e)
{
    // Only a click on the bare page counts, not one on a child. It reapplies the list's current
    // filter category, which rebuilds the index and refreshes the category label.
    if (e.eventComponent == this)
        categorySelected (list->filterCategory);
}

// Buttons --------------------------------------------------------------------------------------

bool LibClass::hasSelectedRecord() const
{
    // A selection counts only while rows are shown and its index lies inside the record count;
    // every access to the selected record goes through this check.
    return list->rowCount > 0 && list->selectedRecord >= 0 && list->selectedRecord < list->recordCount();
}

void LibClass::updateButtons()
{
    // Does nothing while the page is still being built.
    if (buttons.size() != (int) std::size (libButtonEntries) || list == nullptr)
        return;

    // SAVE and CLEAR ALL need at least one shown row. RENAME and DELETE need a valid selection.
    // LOAD, ADD CURRENT and DONE always show.
    const bool rowsShown = list->rowCount > 0;
    const bool selected = hasSelectedRecord();
    const std::pair<int, bool> shown[] {
        { loadIndex, true }, { addCurrentIndex, true }, { doneIndex, true },
        { saveIndex, rowsShown }, { clearAllIndex, rowsShown },
        { renameIndex, selected }, { deleteIndex, selected },
        { applyIndex, false },
    };

    // setVisible is called only when visibility actually changes.
    for (const auto& [index, visible] : shown)
        if (button (index).isVisible() != visible)
            button (index).setVisible (visible);
}

void LibClass::libButClicked (LibBut& clicked, int id)
{
    // A button not held in buttons is ignored, whatever its id.
    if (! buttons.contains (&clicked))
        return;

    switch (id)
    {
        case libraryLoadId:
            showLoadMenu();
            break;

        case librarySaveId:
            // Only the buttons are updated afterwards; a failed save's notice comes from
            // saveLibraryAs.
            saveLibraryAs ([this] (bool) { updateButtons(); });
            break;

        case libraryClearAllId:
            clearLibrary();
            break;

        case libraryRenameId:
        case libraryDeleteId:
            // Both go through renameOrDelete, which does nothing without a selection.
            renameOrDelete (id);
            break;

        case libraryAddCurrentId:
            addCurrent();
            break;

        case libraryApplyId:
            applySelectedProgram();
            break;

        default:
            // DONE and any unknown id do nothing here.
            break;
    }
}

void LibClass::libButEntered (LibBut& entered, int)
{
    // Shows the hover text of the button the pointer is over; DONE's empty text clears the line.
    statusLabel->setText (entered.tooltip, juce::dontSendNotification);
}

void LibClass::libButExited (LibBut&, int)
{
    statusLabel->setText ({}, juce::dontSendNotification);
}

// LOAD -----------------------------------------------------------------------------------------

void LibClass::showLoadMenu()
{
    TextIdList items;
    items.add ("From Library File", loadFromLibraryFileItem);
    items.add ("From Program Bank File", loadFromProgramBankFileItem);
    // Entries with id 0 act as separators between groups.
    items.add ({}, 0);

    // A bank item is listed only for a bank that exists; its id is loadFromLinkBankItem + b, so
    // bank 2 gets loadFromLinkBankItem + 2, and the callback subtracts the base again.
    for (int b = 0; b < numProgramBanks; ++b)
        if (const auto* bank = processor.midiState.programBanks[b])
            items.add (LibraryPageLayout::loadFromCaption + bank->name, loadFromLinkBankItem + b);

    items.add ({}, 0);
    items.add ("Import from FX Preset Bank", loadFromPresetBankItem);

    showListMenu (items, button (loadIndex), [this] (int choice)
    {
        // A choice of 0 or below means the menu was dismissed, or a separator was picked.
        if (choice <= 0)
            return;

        // A file loads when its chooser answers, which updates the buttons then; a bank at once.
        if (choice == loadFromLibraryFileItem)
        {
            loadLibraryFile();
        }
        else if (choice == loadFromProgramBankFileItem)
        {
            loadProgramBankFile();
        }
        else if (choice >= loadFromLinkBankItem && choice < loadFromLinkBankItem + numProgramBanks)
        {
            // Bank imports finish at once, so the buttons update here; the file cases update in
            // their own chooser callbacks.
            loadLinkBank (choice - loadFromLinkBankItem);
            updateButtons();
        }
        else if (choice == loadFromPresetBankItem)
        {
            loadPresetBank();
            updateButtons();
        }
    });
}

void LibClass::loadLibraryFile()
{
    // A new import starts from an empty buffer. The file is read only if one is chosen, and the
    // buttons update in both cases.
    list->importBuffer.reset();

    files.browseForFile (openFileMode, libraryFileType, {}, *this, [this] (bool chosen)
    {
        if (chosen)
            readLibraryFile();

        updateButtons();
    });
}

void LibClass::readLibraryFile()
{
    const auto contents = files.loadWholeFile (files.chosenPath);

    // The chooser offers program bank files too: one that holds program dumps is imported as a
    // program bank, not read as records. A file with the library head is always a library.
    if (! startsWithLibraryHead (contents.begin(), (size_t) contents.size()))
    {
        // decodeProgramBank and importBankDumps both read files.fileData.
        files.fileData = contents;

        if (files.decodeProgramBank())
        {
            // Once the file decodes as a bank, the method returns whether or not a whole record
            // came out. A file that fails to decode falls through and is appended like a library.
            if (importBankDumps())
                askHowToImport();
            return;
        }
    }

    list->appendRecords (juce::MemoryBlock (contents.begin(), (size_t) contents.size()), (size_t) libraryMarkerLength);
    askHowToImport();
}

void LibClass::loadProgramBankFile()
{
    list->importBuffer.reset();

    files.loadProgramBank (*this, [this] (bool loaded)
    {
        // Nothing is asked when the bank holds no dumps or yields no whole record.
        if (loaded && files.program->dumpCount > 0 && importBankDumps())
            askHowToImport();

        updateButtons();
    });
}

bool LibClass::importBankDumps()
{
    // The library is a list, not a bank of 128 slots: every dump of the file becomes a record, its
    // bytes past the dumped ones zero.
    const int count = juce::jmin (files.program->dumpCount, files.fileData.size() / programDumpSize);
    // jmax keeps a negative count from sizing the block; the block starts zeroed.
    juce::MemoryBlock block ((size_t) juce::jmax (0, count) * (size_t) programRecordSize, true);
    DSI_Program program;

    for (int i = 0; i < count; ++i)
    {
        program.decodeDump (files.fileData.getRawDataPointer() + i * programDumpSize, programDumpSize);
        block.copyFrom (program.data.begin(), i * programRecordSize, (size_t) juce::jmin (program.data.size(), programRecordSize));
    }

    list->appendRecords (block, 0);
    // True only when the import buffer holds at least one whole record, which is the condition for
    // asking how to import.
    return list->importBuffer.getSize() >= (size_t) programRecordSize;
}

void LibClass::loadLinkBank (int bank)
{
    const auto* source = processor.midiState.programBanks[bank];

    if (source == nullptr)
        return;

    // The bank's bytes are copied under dataLock, so the import itself runs without holding the
    // lock.
    Bank_Program copy (source->name);
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        copy.data = source->data;
    }

    list->importProgramBank (copy, slotsPerBank);
    askHowToImport();
}

void LibClass::loadPresetBank()
{
    // Layers A and B of each host preset slot: a program record.
    juce::MemoryBlock block ((size_t) (slotsPerBank * programRecordSize), true);
    {
        auto& link = processor.midiState;
        const EditDataLock::ScopedLockType guard (link.dataLock);

        for (int s = 0; s < slotsPerBank; ++s)
            if (const auto* slot = link.presetBank.slot (s))
                block.copyFrom (slot, s * programRecordSize, (size_t) programRecordSize);
    }

    list->appendRecords (block, 0);
    askHowToImport();
}

void LibClass::saveLibraryAs (std::function<void (bool)> done)
{
    list->saveLibraryAs ([this, done = std::move (done)] (bool saved)
    {
        // A false result with no failed file shows nothing; either way done receives the result.
        if (! saved && list->failedSave() != juce::File())
            showNotice (saveFailedMessage (list->failedSave()));

        done (saved);
    });
}

void LibClass::showNotice (const juce::String& text)
{
    // Only an OK caption is given, and textMsgOk has no branch for libraryNoticeRequest, so the
    // notice simply closes.
    showConfirm (text, {}, {}, "OK", libraryNoticeRequest, 0);
}

void LibClass::askHowToImport()
{
    // With records already present the musician chooses: YES appends, NO leads to a save question
    // and then a replacement, and CANCEL leaves the import uncommitted. An empty library takes the
    // import at once, as a replacement.
    if (list->recordCount() >= 1)
    {
        showConfirm ("Append Programs?", "CANCEL", "YES", "NO", libraryImportRequest, appendQuestion);
        return;
    }

    list->commitImport (false);
    updateButtons();
}

// CLEAR ALL, RENAME, DELETE, ADD CURRENT, APPLY ------------------------------------------------

void LibClass::clearLibrary()
{
    // With no records there is nothing to lose, so the library clears without a question.
    if (list->recordCount() == 0)
    {
        list->records.reset();
        list->rebuildIndex (libraryShowAll);
        updateButtons();
        return;
    }

    // YES saves and then clears, NO clears without saving, and CANCEL keeps everything.
    showConfirm ("Save Current Library?", "CANCEL", "YES", "NO", libraryClearRequest, saveQuestion);
    updateButtons();
}

void LibClass::renameOrDelete (int id)
{
    if (! hasSelectedRecord())
        return;

    // The untrimmed name fills the editor; the trimmed name goes into the titles.
    const auto name = libraryRecordName (list->records, list->selectedRecord);

    if (id == libraryRenameId)
    {
        // The record's category byte preselects the overlay's category.
        showTextInput ("Rename " + name.trimEnd() + ":", name, list->record (list->selectedRecord)[categoryOffset],
                       "CANCEL", "OK", libraryRenameRequest);
        return;
    }

    showConfirm ("Delete " + name.trimEnd() + " ?", "CANCEL", "OK", {}, libraryDeleteRequest, 0);
    updateButtons();
}

juce::MemoryBlock LibClass::editBufferRecord() const
{
    // Zero-filled and programRecordSize long. A shorter edit buffer leaves the tail zero, and a
    // longer one is cut at programRecordSize.
    juce::MemoryBlock record ((size_t) programRecordSize, true);
    auto& link = processor.midiState;
    const EditDataLock::ScopedLockType guard (link.dataLock);
    const auto available = juce::jlimit (0, programRecordSize, link.presetBank.editBuffer.size());

    if (available > 0)
        record.copyFrom (link.presetBank.editBuffer.begin(), 0, (size_t) available);

    return record;
}

void LibClass::addCurrent()
{
    juce::String name;
    juce::MemoryBlock record;
    {
        const EditDataLock::ScopedLockType guard (processor.midiState.dataLock);
        name = layerProgramName (processor.midiState.presetBank, 0);
        record = editBufferRecord();
    }

    const auto* bytes = static_cast<const juce::uint8*> (record.getData());

    // A record the list already finds only gets a notice; no name is asked for.
    if (list->findRecord (bytes) >= 0)
    {
        showNotice (name.trimEnd() + " Program already exists in the library.");
        return;
    }

    // The editor starts with the name of layer 0 and the edit buffer's category.
    showTextInput ("Program name:", name.trimEnd(), bytes[categoryOffset], "CANCEL", "OK", libraryAddCurrentRequest);
}

void LibClass::applySelectedProgram()
{
    if (! hasSelectedRecord())
        return;

    // The processor's current-program state: its header, then a preset slot whose layers A and B
    // are the record and whose other bytes are zero.
    juce::MemoryBlock state;
    state.append (chunk::slotMarker, (size_t) chunk::slotMarkerLength);
    state.append (chunk::version, (size_t) chunk::versionLength);
    juce::MemoryBlock slot ((size_t) presetSlotSize, true);
    slot.copyFrom (list->record (list->selectedRecord), 0, (size_t) programRecordSize);
    state.append (slot.getData(), slot.getSize());

    // The assembled state goes to the processor through the same entry point that receives a
    // host's current-program state.
    processor.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
    updateButtons();
}

// List and category grid -----------------------------------------------------------------------

void LibClass::qorFileChanged (int code, int)
{
    // A category with no records shows a blank label rather than 0.
    if (code == libraryIndexRebuilt)
    {
        for (int c = 0; c < numCategories; ++c)
        {
            auto& label = *categories->countLabels.getUnchecked (c);
            const int count = list->categoryCounts[c];
            label.text = count > 0 ? juce::String (count) : juce::String();
            label.repaint();
        }

        // The all-categories label shows the total, for example "Size: 42".
        auto& size = *categories->countLabels.getUnchecked (allCategoriesButton);
        size.text = libSizeCaption + juce::String (list->recordCount());
        size.repaint();
    }

    updateButtons();
    // Every reported change also sends the selected record to the processor; with no selection
    // this returns without sending anything.
    applySelectedProgram();
}

void LibClass::qorFileDoubleClicked (int, int)
{
    // A double-click acts as a DONE press: DONE's listeners are called from last to first with
    // libraryDoneId, and this page ignores that id.
    auto& done = button (doneIndex);

    for (int i = done.listeners.size(); --i >= 0;)
        done.listeners.getUnchecked (i)->libButClicked (done, libraryDoneId);
}

void LibClass::categorySelected (int index)
{
    // Showing everything clears the label and leaves list->filterCategory as it was.
    if (index == allCategoriesButton)
    {
        categoryLabel->text = {};
        categoryLabel->repaint();
        list->rebuildIndex (libraryShowAll);
        return;
    }

    categoryLabel->text = categoryName (index, kTextOutsideList);
    categoryLabel->repaint();
    list->filterCategory = index;
    list->rebuildIndex (libraryShowCategory);
}

// The overlay ----------------------------------------------------------------------------------

void LibClass::prepareOverlay (bool askForName)
{
    // The overlay is built on first use and reused after that.
    if (overlay == nullptr)
    {
        overlay = std::make_unique<TextInputCont>();
        addChildComponent (*overlay);
        overlay->addListener (this);
    }

    // The text editor shows only for name input.
    overlay->textEditor->setVisible (askForName);
    // Covers the whole page; resized keeps it matching while it is visible.
    overlay->setBounds (getLocalBounds());
    overlay->setVisible (true);
}

void LibClass::showTextInput (const juce::String& title, const juce::String& text, int category,
                              const juce::String& cancelCaption, const juce::String& okCaption, int request)
{
    prepareOverlay (true);
    // A name request has no NO caption and an extra of 0.
    overlay->setup (title.trimEnd(), text, cancelCaption, okCaption, {}, category, request, 0);
}

void LibClass::showConfirm (const juce::String& title, const juce::String& cancelCaption, const juce::String& okCaption,
                            const juce::String& noCaption, int request, int extra)
{
    prepareOverlay (false);
    // A confirmation passes category -1.
    overlay->setup (title.trimEnd(), {}, cancelCaption, okCaption, noCaption, -1, request, extra);
}

void LibClass::hideOverlay()
{
    if (overlay == nullptr)
        return;

    overlay->setVisible (false);
    // Hidden overlays are parked out of the way; resized leaves them there.
    overlay->setBounds (LibraryPageLayout::overlayParking);
}

void LibClass::textMsgOk (int request, int extra)
{
    // The overlay is hidden before acting, so a notice raised by the follow-up, such as a failed
    // save, can show it again.
    hideOverlay();

    if (request == libraryImportRequest && extra == appendQuestion)
    {
        // YES to the append question keeps the existing records and adds the import.
        list->commitImport (true);
        updateButtons();
    }
    else if (request == libraryImportRequest && extra == saveQuestion)
    {
        // The library is replaced only once it is safely saved: a cancelled or failed save keeps it.
        saveLibraryAs ([this] (bool saved)
        {
            if (saved)
                list->commitImport (false);

            updateButtons();
        });
    }
    else if (request == libraryClearRequest && extra == saveQuestion)
    {
        // Likewise the library is cleared only once it is saved.
        saveLibraryAs ([this] (bool saved)
        {
            if (saved)
            {
                list->records.reset();
                list->rebuildIndex (libraryShowAll);
            }

            updateButtons();
        });
    }
    else if (request == libraryDeleteRequest)
    {
        // The selection is checked again, since the list may have changed while the overlay was
        // open.
        if (hasSelectedRecord())
        {
            list->removeRecord (list->selectedRecord);
            // Rebuilds with the current filter mode, so the view keeps its filter.
            list->rebuildIndex (list->filterMode);
            updateButtons();
        }
    }
    else if (request == libraryRenameRequest)
    {
        renameSelected();
    }
    else if (request == libraryAddCurrentRequest)
    {
        addCurrentNamed();
    }
}

void LibClass::renameSelected()
{
    const auto text = overlay->textEditor->getText();

    // An empty name leaves the record unchanged, but the buttons still update.
    if (text.isNotEmpty() && hasSelectedRecord())
    {
        auto* record = list->record (list->selectedRecord);
        writeNameCodes (record + nameOffset, text);
        // Name codes and category byte are written into the list's record in place; reapplying the
        // filter then refreshes counts and rows for the new category.
        record[categoryOffset] = (juce::uint8) overlay->categoryIndex;
        categorySelected (list->filterCategory);
        list->repaint();
    }

    updateButtons();
}

void LibClass::addCurrentNamed()
{
    // The edit buffer is read again when OK is pressed, so it can differ from the one looked up
    // when the name was asked.
    auto record = editBufferRecord();
    static_cast<juce::uint8*> (record.getData())[categoryOffset] = (juce::uint8) overlay->categoryIndex;
    const auto text = overlay->textEditor->getText();
    // An empty name falls back to untitledProgramName.
    list->importProgramFile (text.isEmpty() ? juce::String (untitledProgramName) : text, record);
    updateButtons();
}

void LibClass::textMsgNo (int request, int extra)
{
    hideOverlay();

    // NO to the save question before clearing clears without saving.
    if (request == libraryClearRequest && extra == saveQuestion)
    {
        list->records.reset();
        list->rebuildIndex (libraryShowAll);
        updateButtons();
    }
    else if (request == libraryImportRequest && extra == appendQuestion)
    {
        // NO to appending means replacing, so the next question is whether to save the current
        // library first.
        showConfirm ("Save the Current Library?", "CANCEL", "YES", "NO", libraryImportRequest, saveQuestion);
    }
    else if (request == libraryImportRequest && extra == saveQuestion)
    {
        // NO to that save question replaces the library with the import without saving.
        list->commitImport (false);
        updateButtons();
    }
}

void LibClass::textMsgCancel (int, int)
{
    // Cancel only hides the overlay; a pending import stays uncommitted.
    hideOverlay();
}

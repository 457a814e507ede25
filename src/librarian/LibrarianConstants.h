#pragma once

// Constants of the librarian: the file service's chooser modes, file types and limits, the
// library buttons and the text-entry overlay, kept in one place.
namespace kervex::librarian
{
// File chooser modes of FileMan::browseForFile.
inline constexpr int openFileMode = 98;
inline constexpr int saveFileMode = 99;

// File types (FileMan::setFileType): the codes the system's commands open and save with.
inline constexpr int programFileType = 1;
inline constexpr int programBankFileType = 3;
inline constexpr int libraryFileType = 4;
inline constexpr int comboFileType = 8;
inline constexpr int comboBankFileType = 9;
inline constexpr int fxPresetFileType = 11;
inline constexpr int fxPresetBankFileType = 12;
inline constexpr int saveProgramFileType = 101;
inline constexpr int saveProgramBankFileType = 103;
inline constexpr int saveLibraryFileType = 104;
inline constexpr int saveComboFileType = 108;
inline constexpr int saveComboBankFileType = 109;
inline constexpr int saveFxPresetFileType = 111;
inline constexpr int saveFxPresetBankFileType = 122;

/** A file shorter than this holds no message worth reading. */
inline constexpr int shortestReadableFile = 10;

/** Files larger than this are refused before they are read. The largest file the system writes
    apart from a library is a combo bank of 150,656 bytes; a library of this size would hold more
    than 160,000 programs. */
inline constexpr long long largestReadableFile = 64LL * 1024 * 1024;

/** A saved file whose extension has at most this many characters, the dot included (no
    extension, or a dot and one character), gets the type's own extension appended. */
inline constexpr int longestMissingExtension = 2;

// The text-entry overlay's answer buttons.
inline constexpr int noButtonId = 1200;
inline constexpr int okButtonId = 1201;
inline constexpr int cancelButtonId = 1202;

// The program library file: a 13-byte head, whole 400-byte program records, a 13-byte tail.
inline constexpr const char* libraryFileHead = "PX______Libr>";
inline constexpr const char* libraryFileTail = "<PX______Libr";
inline constexpr int libraryMarkerLength = 13;
inline constexpr const char* defaultLibraryFileName = "default_Lib.t4l";
inline constexpr const char* untitledLibraryName = "Untitled";
inline constexpr const char* untitledProgramName = "Untitled";

// The library list: what it tells its listeners, and its category counts.
inline constexpr int libraryRowSelected = 201;
inline constexpr int libraryIndexRebuilt = 202;
inline constexpr int libraryIndexRebuiltValue = 100;
inline constexpr int libraryShowAll = 0;
inline constexpr int libraryShowCategory = 1;
/** Category bytes 0 to 29 are counted; the page shows counts of 0 to 25 only. */
inline constexpr int libraryCountedCategories = 30;

// The library page's buttons.
inline constexpr int libraryLoadId = 1319;
inline constexpr int librarySaveId = 1209;
inline constexpr int libraryClearAllId = 1205;
inline constexpr int libraryApplyId = 1206;
inline constexpr int libraryRenameId = 1203;
inline constexpr int libraryDeleteId = 1204;
inline constexpr int libraryAddCurrentId = 1207;
inline constexpr int libraryDoneId = 1201;

// The library page's LOAD menu: the link's bank b is item 100 + b.
inline constexpr int loadFromLibraryFileItem = 200;
inline constexpr int loadFromProgramBankFileItem = 300;
inline constexpr int loadFromLinkBankItem = 100;
inline constexpr int loadFromPresetBankItem = 777;

// The library page's questions to the overlay: request codes, and the extra codes of the import
// and clear questions.
inline constexpr int libraryNoticeRequest = 0;
inline constexpr int libraryImportRequest = 256;
inline constexpr int libraryClearRequest = 768;
inline constexpr int libraryDeleteRequest = 1024;
inline constexpr int libraryRenameRequest = 1280;
inline constexpr int libraryAddCurrentRequest = 1536;
inline constexpr int appendQuestion = 5;
inline constexpr int saveQuestion = 6;

// The category grid: 28 buttons, category c at index c; 26 is never shown, 27 shows every category.
inline constexpr int categoryGridButtons = 28;
inline constexpr int hiddenCategoryButton = 26;
inline constexpr int allCategoriesButton = 27;

// The preset bank page: its buttons and what its menus offer.
inline constexpr int presetLoadId = 1211;
inline constexpr int presetSaveId = 1209;
inline constexpr int presetRenameId = 1203;
inline constexpr int presetSetCurrentId = 1316;
inline constexpr int presetDoneId = 1201;
/** The page's command after DONE. */
inline constexpr int presetPageDoneCommand = 1113;
inline constexpr int loadPresetFileItem = 11;
inline constexpr int loadPresetBankFileItem = 10;
inline constexpr int loadProgramBankIntoSlotsItem = 14;
/** The link's program bank k is item 100 + k. */
inline constexpr int loadLinkBankIntoSlotsItem = 100;
inline constexpr int savePresetFileItem = 21;
inline constexpr int savePresetBankFileItem = 20;
inline constexpr const char* presetBankFileName = "Tetra Preset Bank";
/** The rename box's request code, and that of a message with a single OK. */
inline constexpr int presetRenameRequest = 1203;
inline constexpr int presetNoticeRequest = 0;
/** The slot chooser's menu: slot i is item 1000 + i. */
inline constexpr int slotMenuFirstId = 1000;

// The preset slot list: what it tells its listeners.
inline constexpr int slotRowPressed = 65;
inline constexpr int slotContextInNameColumns = 90;
inline constexpr int slotContextBeyondNameColumns = 88;

// The library manager window: its page buttons and the page captions.
inline constexpr int presetBankPageButtonId = 1218;
inline constexpr int libraryPageButtonId = 1217;
inline constexpr const char* presetBankCaption = "PRESET BANK";
inline constexpr const char* libraryCaption = "LIBRARY";
} // namespace kervex::librarian

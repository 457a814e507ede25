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
} // namespace kervex::librarian

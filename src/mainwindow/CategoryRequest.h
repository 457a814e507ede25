#pragma once

/** What a category menu's choice is for. */
namespace CategoryRequest
{
/** Filters the bank browser's list of the mode. */
inline constexpr int filterBankList = 86;
/** Becomes the category of the sound in the edit buffer. */
inline constexpr int editedSound = 87;
/** Becomes the category of one slot of a program bank or of the combo bank. */
inline constexpr int bankSlot = 88;
/** Becomes the category shown on the write dialog's display. */
inline constexpr int writeDialogDisplay = 89;
/** Filters the write dialog's list of the mode. */
inline constexpr int filterWriteList = 90;
} // namespace CategoryRequest

#pragma once

class QorGrid;

// The look shared by the program and combo lists of the bank browser and the write dialog.
namespace BankListLook
{
/** Number, name and category columns; the fourth entry is 0. */
inline constexpr int columnWidths[4] = { 50, 140, 100, 0 };
/** Hit testing stops after the number and the name columns. */
inline constexpr int columnsShown = 2;
inline constexpr int rowHeight = 26;
inline constexpr int textHeight = 15;
inline constexpr int scrollStripWidth = 32;

/** Gives a bank list the widths, rows, sizes and colours above. */
void apply (QorGrid& list);
/** The captions of the four bank buttons beside the list. */
inline constexpr const char* bankCaptions[4] = { "BANK A", "BANK B", "BANK C", "BANK D" };
} // namespace BankListLook

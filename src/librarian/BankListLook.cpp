/*
 * Copies the shared bank-list constants onto a QorGrid: four column widths, the hit-tested column
 * count, row, text and scroll strip sizes, then fixed colours for plain and selected rows.
 */
#include "BankListLook.h"

#include "widgets/QorGrid.h"

void BankListLook::apply (QorGrid& list)
{
    list.setColumnWidths ({ columnWidths[0], columnWidths[1], columnWidths[2], columnWidths[3] });
    list.columnCount = columnsShown;
    list.rowHeight = rowHeight;
    list.fontHeight = textHeight;
    list.scrollBarWidth = scrollStripWidth;

    list.rowColour = 0;
    list.selectedRowColour = 0x22038fbe;
    list.numberColour = 0xff00bbbb;
    list.nameColour = 0xff80ffff;
    list.categoryColour = 0xffcccccc;
    list.selectedNumberColour = 0xf00ccccc;
    list.selectedNameColour = 0xff80ffff;
    list.selectedCategoryColour = 0xffbbbbbb;
}

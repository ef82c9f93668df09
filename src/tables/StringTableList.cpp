// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTableList.h"

#include "StringTable.h"

void StringTableList::AddTableRows(const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows)
{
    const int columns = table->ColCount();
    QString cell;
    for (int tableRow : tableRows) {
        // The count taken before AddRow is the index of the row that AddRow appends.
        const int r = ListCount();
        AddRow();
        SetCellTag(r, 0, tableRow);
        for (int j = 0; j < columns; ++j) {
            table->GetItem(cell, tableRow, j);
            // The replace edits the one cell buffer in place, which is reused for every cell, so
            // each line feed shows as a blank.
            SetCell(r, j, cell.replace(u'\n', u' '));
        }
    }
}

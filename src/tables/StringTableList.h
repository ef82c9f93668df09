// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QList>
#include <QString>

#include <memory>

class StringTable;

// The operations of a multi-column list that StringTableHelpers::Load fills. The window's list
// box implements it; so can a test. Rows and columns are 0-based.
class StringTableList
{
public:
    virtual ~StringTableList() = default;

    virtual void DeleteAllRows() = 0;
    virtual void SetColumnCount(int count) = 0;
    virtual void SetHeading(int column, const QString& text) = 0;
    virtual int ListCount() const = 0;
    virtual void AddRow() = 0; // appends an empty row
    virtual void SetCellTag(int row, int column, int tag) = 0;
    virtual void SetCell(int row, int column, const QString& text) = 0;

    // Appends one row per entry of tableRows, showing that row of the table: cell (r, j) is the
    // table's column j with every LF shown as a blank, and cell (r, 0) is tagged with the table
    // row. This default goes through AddRow, SetCellTag and SetCell; a list that can show cells
    // straight from the table keeps the table and the row numbers instead, which is what makes
    // a reload of a million rows cheap. The table must not change while the list shows it.
    virtual void AddTableRows(const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows);
};

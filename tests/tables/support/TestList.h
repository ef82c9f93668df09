// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTableList.h"

#include <QList>
#include <QStringList>

// A list that records what it is given, through the row-by-row operations only.
class TestList : public StringTableList
{
public:
    // Clears the rows and their tags but keeps the column count and headings, so rows added
    // afterwards still get as many cells as the last SetColumnCount gave.
    void DeleteAllRows() override
    {
        cells.clear();
        tags.clear();
    }
    void SetColumnCount(int count) override
    {
        columns = count;
        // Every heading starts empty, so a column that never gets SetHeading reads back as an
        // empty string.
        headings = QStringList(count, QString());
    }
    void SetHeading(int column, const QString& text) override { headings[column] = text; }
    int ListCount() const override { return int(cells.size()); }
    void AddRow() override
    {
        // A row gets the column count in force when it is added; SetCell expects a column below
        // that count.
        cells.append(QStringList(columns, QString()));
        // A tag of -1 marks a row whose first column was never tagged.
        tags.append(-1);
    }
    void SetCellTag(int row, int column, int tag) override
    {
        // Only the first column's tag is kept, one per row; tags set on other columns are dropped.
        if (column == 0)
            tags[row] = tag;
    }
    void SetCell(int row, int column, const QString& text) override { cells[row][column] = text; }

    int columns = 0;
    QStringList headings;
    QList<QStringList> cells;
    QList<int> tags;
};

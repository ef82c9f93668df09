// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTable.h"

#include <memory>
#include <vector>

// The notes of several files as one table: the rows of each file's table, one table after the
// other. Row operations are forwarded to the table that holds the row.
class StringTable_Multi : public StringTable
{
public:
    StringTable_Multi() = default;

    // Reads the file with the reader its extension selects ("txt" or "html", in any letter case)
    // and keeps the reader as a sub-table, even when it read nothing. A file of any other kind has
    // no reader and is skipped: Add returns false for it.
    void Add(const QString& file) override;
    bool AddFile(const QString& file);

    int ColCount() const override;
    int RowCount() const override;
    bool HasHeader() const override;
    QString Header(int col) const override;
    void GetItem(QString& out, int row, int col) const override;
    QString RowSummary(int row) const override;
    void RemoveRow(int row) override;
    void RemoveRows(const QList<int>& rows) override;

    void GetSubTableRow(int row, StringTable*& table, int& innerRow) const;

    // True when a reader exists for the file's extension.
    static bool HasReaderFor(const QString& file);

    const std::vector<std::unique_ptr<StringTable>>& SubTables() const { return mSubTables; }

private:
    std::vector<std::unique_ptr<StringTable>> mSubTables;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "VersionScheme.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// A grid of text cells: 0-based rows and columns, optional headings, a whole-row text (the cells
// joined by ColDelim) and a readable summary of a row. The base class is a valid empty table.
// A file is passed as its path; the empty path stands for no file.
class StringTable
{
public:
    StringTable() = default;
    virtual ~StringTable() = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    virtual int ColCount() const;
    virtual void GetItem(QString& out, int row, int col) const;
    virtual int RowCount() const;
    virtual QString Header(int col) const;
    virtual bool HasHeader() const;
    virtual void GetRow(QString& out, int row) const;
    virtual void Add(const QString& file);
    virtual QString RowSummary(int row) const;
    virtual QString ColDelim() const;
    virtual void RemoveRow(int row);

    // The address of the report behind one of a row's feedback IDs, when the row's own file gives
    // one (a note that links to its pull request); empty when it gives none, and the feedback URL
    // template applies.
    virtual QString FeedbackUrl(int row, const QString& id) const;

    // Removes the given rows (ascending, no repeats) at once; the rows that stay keep their order.
    // The same as RemoveRow for each of them from the last to the first, which is what this does;
    // tables that store rows override it with a single pass.
    virtual void RemoveRows(const QList<int>& rows);

    // A table with the same rows that shares what it can with this one (its text), so that a table
    // read once can stand in a table built later; rows removed from the copy stay in this one.
    // Null for a table that can't be copied.
    virtual std::unique_ptr<StringTable> Copy() const;

    // For work over whole tables: a cell, or a row's text, as the UTF-8 bytes the table keeps,
    // without a copy. False when the table keeps no such bytes (read GetItem and GetRow then).
    // The view is valid until the table changes.
    virtual bool CellUtf8(QByteArrayView& out, int row, int col) const;
    virtual bool RowUtf8(QByteArrayView& out, int row) const;
    // The cells of one column in count rows from first on, appended to out as CellUtf8 gives them.
    // False, with out as it was, when the table keeps no such bytes.
    virtual bool ColumnUtf8(std::vector<QByteArrayView>& out, int col, int first, int count) const;
    // The hashes FoldedKeyTable::HashOf gives the cells of one column in count rows from first on,
    // appended to out, for a table that works them out as its rows come in. False, with out as it
    // was, for a column it keeps none for.
    virtual bool ColumnKeyHashes(std::vector<quint64>& out, int col, int first, int count) const;
    // The cells of one column in count rows from first on as runs of rows that hold the same
    // bytes: each run's first row and its cell, appended to out in row order, the first run
    // starting at first. Neighbouring runs may hold the same bytes. False, with out as it was, for
    // a column the table keeps no runs of; for the versions, which change seldom from row to row.
    struct Run
    {
        int row;
        QByteArrayView cell;
    };
    virtual bool ColumnRuns(std::vector<Run>& out, int col, int first, int count) const;

    // The product a row's note belongs to: the package or project of a changelog, the vendor's
    // product for its release notes. Empty where the table names none.
    virtual QString Product(int row) const;
    // The products of count rows from first on, in UTF-8, as ColumnRuns gives a column's cells:
    // runs of rows of one product. False, with out as it was, for a table that names none.
    virtual bool ProductRuns(std::vector<Run>& out, int first, int count) const;
    // Told where the table's file lies once it is read: rows whose file doesn't say whose notes
    // they hold take the product its path names (Products::FromPath). Nothing by default.
    virtual void NameProductFromPath(const QString& file);
    // The rules a row's version is ordered by: those of the kind of file the row was read from.
    // The vendor's, unless a table says otherwise. Whether the row's notes are events of their
    // release (a changelog's) follows from it: IsChronological.
    virtual VersionScheme RowVersionScheme(int row) const;
    // The schemes of count rows from first on as runs of rows that share one: each run's first
    // row and its scheme, appended to out in row order, the first run starting at first.
    // Neighbouring runs may share a scheme.
    struct SchemeRun
    {
        int row;
        VersionScheme scheme;
    };
    virtual void VersionSchemeRuns(std::vector<SchemeRun>& out, int first, int count) const;
};

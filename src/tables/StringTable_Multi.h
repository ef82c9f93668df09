// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"
#include "StringTable.h"

#include <memory>
#include <vector>

// The notes of several files as one table: the rows of each file's table, one table after the
// other. Row operations are forwarded to the table that holds the row. The first row of each
// sub-table is remembered until rows are added or removed, so finding a row costs a binary search;
// sub-tables are therefore changed only through this table.
class StringTable_Multi : public StringTable
{
public:
    StringTable_Multi() = default;

    // Why a file that was read whole gives no table: it holds no release note.
    static const QString NoReleaseNotes;

    // Reads one file with the reader its extension selects. Returns the reader, or nullptr when the
    // file could not be read or holds no release note, with whyNot set to a short lower-case reason
    // for the user, e.g. "not found", "a folder", "not a regular file", "permission denied", "no
    // reader for this kind of file (.txt, .html, .md, changelog)", "not read: line 12: Opening and
    // ending tag mismatch.", NoReleaseNotes. Safe to call on several threads at once (touches no
    // shared mutable state). Throws Cancelled soon after the token is cancelled.
    static std::unique_ptr<StringTable> ReadFile(const QString& file, QString& whyNot, const CancelToken& cancel = {});
    // The same for a file whose path is given as the system spells it: a name that isn't valid in
    // the locale's encoding can still be read. The name gives the kind and the version.
    static std::unique_ptr<StringTable> ReadFile(
        const QString& file, const QByteArray& nativePath, QString& whyNot, const CancelToken& cancel = {});
    // The same for a file found in a folder: a file whose content is not of the kind its name
    // says (a manual named '*.html') holds no release notes.
    static std::unique_ptr<StringTable> ReadFolderFile(
        const QString& file, QString& whyNot, const CancelToken& cancel = {});
    // Appends a table read by ReadFile as the next sub-table (the table's rows after the rows
    // already held).
    void AddTable(std::unique_ptr<StringTable> table);

    // Reads the file with the reader its name selects ("txt", "html", "md" or "markdown" in any
    // letter case, a Debian changelog named "changelog" or "changelog.Debian"; any of them may end
    // in ".gz")
    // and keeps the reader as a sub-table, even when it read nothing. A file of a kind that has a
    // reader but could not be read keeps an empty sub-table of that reader, so that the columns
    // don't depend on which files could be read; a file of any other kind has no reader and is
    // skipped. AddFile returns false, with whyNot set as ReadFile sets it, for a file that was not read
    // or held no note.
    void Add(const QString& file) override;
    bool AddFile(const QString& file, QString* whyNot = nullptr);

    int ColCount() const override;
    int RowCount() const override;
    bool HasHeader() const override;
    QString Header(int col) const override;
    void GetItem(QString& out, int row, int col) const override;
    // The sub-table's own row text when it has as many columns as this table: the same text as
    // joining the cells, without cutting and joining them again.
    void GetRow(QString& out, int row) const override;
    QString RowSummary(int row) const override;
    QString FeedbackUrl(int row, const QString& id) const override;
    void RemoveRow(int row) override;
    void RemoveRows(const QList<int>& rows) override;
    bool CellUtf8(QByteArrayView& out, int row, int col) const override;
    bool RowUtf8(QByteArrayView& out, int row) const override;
    bool ColumnUtf8(std::vector<QByteArrayView>& out, int col, int first, int count) const override;
    bool ColumnKeyHashes(std::vector<quint64>& out, int col, int first, int count) const override;
    bool ColumnRuns(std::vector<Run>& out, int col, int first, int count) const override;
    QString Product(int row) const override;
    // A sub-table that names no product gives its rows a run of the empty product.
    bool ProductRuns(std::vector<Run>& out, int first, int count) const override;
    // Each row follows the scheme of the file it was read from.
    VersionScheme RowVersionScheme(int row) const override;
    void VersionSchemeRuns(std::vector<SchemeRun>& out, int first, int count) const override;

    void GetSubTableRow(int row, StringTable*& table, int& innerRow) const;

    // True when a reader exists for the file's name.
    static bool HasReaderFor(const QString& file);

    const std::vector<std::unique_ptr<StringTable>>& SubTables() const { return mSubTables; }

private:
    // ReadFile, less the check that the file held notes.
    static std::unique_ptr<StringTable> readTable(
        const QString& file, const QByteArray& nativePath, QString& whyNot, const CancelToken& cancel, bool inFolder);
    const std::vector<int>& firstRows() const;
    // column(table, from, count, tableFirstRow) appends to out what the sub-table gives for its
    // rows from `from` on; tableFirstRow is where its rows begin in this table.
    template<class Item, class Column>
    bool fromSubTables(std::vector<Item>& out, int first, int count, const char* what, const Column& column) const;

    std::vector<std::unique_ptr<StringTable>> mSubTables;
    mutable std::vector<int> mFirstRows; // first row of each sub-table, then the row count
    mutable int mColCount = 0;
    mutable bool mFirstRowsValid = false;
};

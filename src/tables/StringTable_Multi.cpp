// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTable_Multi.h"

#include "Exceptions.h"
#include "FileFormats.h"
#include "GzipFile.h"
#include "ParallelParts.h"
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace {

// A file's bytes. A thread that reads file after file keeps them from one file to the next: fresh
// memory for each file's megabytes costs a clearing of every page by the kernel.
thread_local QByteArray threadBytes;

struct BytesReleased
{
    ~BytesReleased()
    {
        if (threadBytes.capacity() > (qsizetype(32) << 20))
            threadBytes = QByteArray();
    }
};

} // namespace

const QString StringTable_Multi::NoReleaseNotes = QStringLiteral("no release notes found");

bool StringTable_Multi::HasReaderFor(const QString& file)
{
    return FileFormats::HasReaderFor(file);
}

std::unique_ptr<StringTable> StringTable_Multi::ReadFile(
    const QString& file, QString& whyNot, const CancelToken& cancel)
{
    return ReadFile(file, QFile::encodeName(file), whyNot, cancel);
}

std::unique_ptr<StringTable> StringTable_Multi::ReadFile(
    const QString& file, const QByteArray& nativePath, QString& whyNot, const CancelToken& cancel)
{
    std::unique_ptr<StringTable> table = readTable(file, nativePath, whyNot, cancel, false);
    // A file read whole that holds no note says so, as one that can't be read does.
    if (table && table->RowCount() == 0) {
        whyNot = NoReleaseNotes;
        return nullptr;
    }
    return table;
}

std::unique_ptr<StringTable> StringTable_Multi::ReadFolderFile(
    const QString& file, QString& whyNot, const CancelToken& cancel)
{
    std::unique_ptr<StringTable> table = readTable(file, QFile::encodeName(file), whyNot, cancel, true);
    if (table && table->RowCount() == 0) {
        whyNot = NoReleaseNotes;
        return nullptr;
    }
    return table;
}

std::unique_ptr<StringTable> StringTable_Multi::readTable(
    const QString& file, const QByteArray& nativePath, QString& whyNot, const CancelToken& cancel, bool inFolder)
{
    whyNot.clear();
    if (!FileFormats::Of(file)) {
        // What keeps the file from being read says more than its kind: a missing "notes.pdf" is
        // not found. A file that is there is not read at all.
        if (TextFile::IsRegularFile(nativePath, whyNot))
            whyNot = QStringLiteral("no reader for this kind of file (") + FileFormats::PatternList() + u')';
        return nullptr;
    }
    const BytesReleased released;
    QByteArray& bytes = threadBytes;
    if (!GzipFile::ReadFileBytes(file, nativePath, bytes, whyNot))
        return nullptr;
    // Where kinds share the file's name, its content says which it is.
    const FileFormat* format = inFolder ? FileFormats::OfFolderFile(file, bytes) : FileFormats::Of(file, bytes, true);
    if (!format) {
        whyNot = NoReleaseNotes;
        return nullptr;
    }
    std::unique_ptr<StringTable> table = format->read(bytes, file, whyNot, cancel);
    // A changelog that doesn't say whose it is belongs to the project its folder names.
    if (table)
        table->NameProductFromPath(file);
    return table;
}

void StringTable_Multi::AddTable(std::unique_ptr<StringTable> table)
{
    if (!table)
        return;
    mSubTables.push_back(std::move(table));
    mFirstRowsValid = false;
}

void StringTable_Multi::Add(const QString& file)
{
    AddFile(file);
}

bool StringTable_Multi::AddFile(const QString& file, QString* whyNot)
{
    QString reason;
    std::unique_ptr<StringTable> table = ReadFile(file, reason);
    if (whyNot)
        *whyNot = reason;
    if (table) {
        AddTable(std::move(table));
        return true;
    }
    if (const FileFormat* format = FileFormats::Of(file))
        AddTable(format->empty());
    return false;
}

int StringTable_Multi::ColCount() const
{
    firstRows();
    return mColCount;
}

const std::vector<int>& StringTable_Multi::firstRows() const
{
    if (!mFirstRowsValid) {
        mFirstRows.clear();
        mColCount = 0;
        int count = 0;
        for (const auto& table : mSubTables) {
            mFirstRows.push_back(count);
            count += table->RowCount();
            mColCount = std::max(mColCount, table->ColCount());
        }
        mFirstRows.push_back(count);
        mFirstRowsValid = true;
    }
    return mFirstRows;
}

int StringTable_Multi::RowCount() const
{
    return firstRows().back();
}

bool StringTable_Multi::HasHeader() const
{
    for (const auto& table : mSubTables) {
        if (table->HasHeader())
            return true;
    }
    return StringTable::HasHeader();
}

QString StringTable_Multi::Header(int col) const
{
    for (const auto& table : mSubTables) {
        if (table->HasHeader())
            return table->Header(col);
    }
    return StringTable::Header(col);
}

void StringTable_Multi::GetSubTableRow(int row, StringTable*& table, int& innerRow) const
{
    const std::vector<int>& first = firstRows();
    if (mSubTables.empty() || row >= first.back())
        throw OutOfBoundsException(QStringLiteral("StringTable_Multi::GetSubTableRow"));
    if (row < 0) {
        // Left to the first sub-table, whose own bounds check raises.
        table = mSubTables.front().get();
        innerRow = row;
        return;
    }
    // Rows are mostly asked for in order: the sub-table of the thread's last answer is tried first,
    // then the last sub-table whose first row is at or before the row (empty ones are skipped).
    // Each thread keeps its own, since threads reading other parts of the table would otherwise
    // take the answer from each other at every row.
    thread_local struct
    {
        const StringTable_Multi* table = nullptr;
        size_t index = 0;
    } last;
    size_t index = last.table == this ? last.index : 0;
    if (index + 1 >= first.size() || row < first[index] || row >= first[index + 1]) {
        index = size_t(std::upper_bound(first.begin(), first.end() - 1, row) - first.begin()) - 1;
        last = {this, index};
    }
    table = mSubTables[index].get();
    innerRow = row - first[index];
}

void StringTable_Multi::GetRow(QString& out, int row) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    if (table->ColCount() == ColCount())
        table->GetRow(out, inner);
    else
        StringTable::GetRow(out, row);
}

void StringTable_Multi::GetItem(QString& out, int row, int col) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    table->GetItem(out, inner, col);
}

QString StringTable_Multi::RowSummary(int row) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    return table->RowSummary(inner);
}

QString StringTable_Multi::FeedbackUrl(int row, const QString& id) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    return table->FeedbackUrl(inner, id);
}

void StringTable_Multi::RemoveRow(int row)
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    table->RemoveRow(inner);
    mFirstRowsValid = false;
}

void StringTable_Multi::RemoveRows(const QList<int>& rows)
{
    if (!rows.isEmpty() && (rows.first() < 0 || rows.last() >= RowCount()))
        throw OutOfBoundsException(QStringLiteral("StringTable_Multi::GetSubTableRow"));
    // Each sub-table removes its share at once; rows are counted before anything is removed. The
    // sub-tables are apart from each other, so the cores share them out.
    std::vector<std::pair<StringTable*, QList<int>>> shares;
    qsizetype next = 0;
    int offset = 0;
    for (const auto& sub : mSubTables) {
        const int n = sub->RowCount();
        QList<int> inner;
        while (next < rows.size() && rows.at(next) < offset + n)
            inner.append(rows.at(next++) - offset);
        if (!inner.isEmpty())
            shares.emplace_back(sub.get(), std::move(inner));
        offset += n;
    }
    mFirstRowsValid = false;
    std::atomic<size_t> nextShare {0};
    ParallelParts::Run(ParallelParts::PartsFor(qsizetype(shares.size()), 1), [&](int) {
        for (size_t i = nextShare++; i < shares.size(); i = nextShare++)
            shares[i].first->RemoveRows(shares[i].second);
    });
}

bool StringTable_Multi::CellUtf8(QByteArrayView& out, int row, int col) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    return table->CellUtf8(out, inner, col);
}

bool StringTable_Multi::RowUtf8(QByteArrayView& out, int row) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    return table->ColCount() == ColCount() && table->RowUtf8(out, inner);
}

// Asks each sub-table in turn for its part of count rows from first on. False, with out as it
// was, when a sub-table has nothing to give.
template<class Item, class Column>
bool StringTable_Multi::fromSubTables(
    std::vector<Item>& out, int first, int count, const char* what, const Column& column) const
{
    if (count <= 0)
        return true;
    const std::vector<int>& starts = firstRows();
    if (first < 0 || qint64(first) + count > starts.back())
        throw OutOfBoundsException(QStringLiteral("StringTable_Multi::") + QLatin1String(what));
    const size_t before = out.size();
    const int end = first + count;
    for (size_t t = 0; t < mSubTables.size() && starts[t] < end; ++t) {
        const int from = std::max(first, starts[t]);
        const int to = std::min(end, starts[t + 1]);
        if (from < to && !column(*mSubTables[t], from - starts[t], to - from, starts[t])) {
            out.resize(before);
            return false;
        }
    }
    return true;
}

bool StringTable_Multi::ColumnUtf8(std::vector<QByteArrayView>& out, int col, int first, int count) const
{
    return fromSubTables(out, first, count, "ColumnUtf8",
        [&](const StringTable& table, int from, int n, int) { return table.ColumnUtf8(out, col, from, n); });
}

bool StringTable_Multi::ColumnKeyHashes(std::vector<quint64>& out, int col, int first, int count) const
{
    return fromSubTables(out, first, count, "ColumnKeyHashes",
        [&](const StringTable& table, int from, int n, int) { return table.ColumnKeyHashes(out, col, from, n); });
}

bool StringTable_Multi::ColumnRuns(std::vector<Run>& out, int col, int first, int count) const
{
    return fromSubTables(out, first, count, "ColumnRuns", [&](const StringTable& table, int from, int n, int offset) {
        const size_t before = out.size();
        if (!table.ColumnRuns(out, col, from, n))
            return false;
        for (size_t i = before; i < out.size(); ++i)
            out[i].row += offset;
        return true;
    });
}

QString StringTable_Multi::Product(int row) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    return table->Product(inner);
}

bool StringTable_Multi::ProductRuns(std::vector<Run>& out, int first, int count) const
{
    return fromSubTables(out, first, count, "ProductRuns", [&](const StringTable& table, int from, int n, int offset) {
        const size_t before = out.size();
        if (!table.ProductRuns(out, from, n)) {
            out.push_back({from + offset, {}});
            return true;
        }
        for (size_t i = before; i < out.size(); ++i)
            out[i].row += offset;
        return true;
    });
}

VersionScheme StringTable_Multi::RowVersionScheme(int row) const
{
    StringTable* table = nullptr;
    int inner = 0;
    GetSubTableRow(row, table, inner);
    return table->RowVersionScheme(inner);
}

void StringTable_Multi::VersionSchemeRuns(std::vector<SchemeRun>& out, int first, int count) const
{
    fromSubTables(out, first, count, "VersionSchemeRuns", [&](const StringTable& table, int from, int n, int offset) {
        const size_t before = out.size();
        table.VersionSchemeRuns(out, from, n);
        for (size_t i = before; i < out.size(); ++i)
            out[i].row += offset;
        return true;
    });
}

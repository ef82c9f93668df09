// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringTable.h"

#include "Exceptions.h"
#include "Text.h"

// Provides the default behaviour of a text-cell table, and by itself acts as a table with no
// columns and no rows. GetRow and RowSummary build a row's text from GetItem and ColDelim, so they
// follow whatever those return. The direct UTF-8, hash and run accessors report false with an
// empty result, so callers fall back to GetItem and GetRow. Add and RemoveRow throw
// RuntimeException, and RemoveRows goes through RemoveRow.
int StringTable::ColCount() const
{
    return 0;
}

void StringTable::GetItem(QString& out, int row, int col) const
{
    out = QStringLiteral("row=") + Text::Str(row) + QStringLiteral(", col=") + Text::Str(col);
}

int StringTable::RowCount() const
{
    return 0;
}

QString StringTable::Header(int col) const
{
    // HasHeader is true here, so the heading is the column number as text: column 2 gives "2".
    if (HasHeader())
        return Text::Str(col);
    throw RuntimeException(QStringLiteral("StringTable::Header was called for a table with no header"));
}

bool StringTable::HasHeader() const
{
    return true;
}

void StringTable::GetRow(QString& out, int row) const
{
    QString result;
    GetItem(result, row, 0);
    const int cols = ColCount();
    // The delimiter goes only between cells: cells a, b and c give "a\tb\tc", with none at either
    // end.
    if (cols > 1) {
        const QString delim = ColDelim();
        QString cell;
        for (int c = 1; c < cols; ++c) {
            GetItem(cell, row, c);
            result += delim + cell;
        }
    }
    out = result;
}

void StringTable::Add(const QString& file)
{
    Q_UNUSED(file);
    throw RuntimeException(QStringLiteral("StringTable::Add was called but not overridden"));
}

QString StringTable::RowSummary(int row) const
{
    QString row_text;
    GetRow(row_text, row);
    return row_text;
}

QString StringTable::ColDelim() const
{
    return QStringLiteral("\t");
}

void StringTable::RemoveRow(int row)
{
    Q_UNUSED(row);
    throw RuntimeException(QStringLiteral("StringTable.RemoveRow is not supported by this table."));
}

QString StringTable::FeedbackUrl(int row, const QString& id) const
{
    Q_UNUSED(row);
    Q_UNUSED(id);
    return {};
}

void StringTable::RemoveRows(const QList<int>& rows)
{
    // Going from the last row to the first keeps the smaller indexes valid while later rows go,
    // which relies on the list being ascending.
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        RemoveRow(rows.at(i));
}

bool StringTable::CellUtf8(QByteArrayView& out, int row, int col) const
{
    Q_UNUSED(row);
    Q_UNUSED(col);
    out = {};
    return false;
}

bool StringTable::RowUtf8(QByteArrayView& out, int row) const
{
    Q_UNUSED(row);
    out = {};
    return false;
}

bool StringTable::ColumnKeyHashes(std::vector<quint64>& out, int col, int first, int count) const
{
    Q_UNUSED(out);
    Q_UNUSED(col);
    Q_UNUSED(first);
    Q_UNUSED(count);
    return false;
}

bool StringTable::ColumnRuns(std::vector<Run>& out, int col, int first, int count) const
{
    Q_UNUSED(out);
    Q_UNUSED(col);
    Q_UNUSED(first);
    Q_UNUSED(count);
    return false;
}

VersionScheme StringTable::RowVersionScheme(int row) const
{
    Q_UNUSED(row);
    return VersionScheme::Vendor;
}

void StringTable::VersionSchemeRuns(std::vector<SchemeRun>& out, int first, int count) const
{
    for (int row = first; row < first + count; ++row) {
        const VersionScheme scheme = RowVersionScheme(row);
        // The first row always opens a run, so this never reads back() of an earlier call's
        // output. For rows 5 to 8 with schemes V, V, C, C it appends {5,V} and {7,C}.
        if (row == first || out.back().scheme != scheme)
            out.push_back({row, scheme});
    }
}

bool StringTable::ColumnUtf8(std::vector<QByteArrayView>& out, int col, int first, int count) const
{
    const size_t before = out.size();
    QByteArrayView cell;
    for (int row = first; row < first + count; ++row) {
        if (!CellUtf8(cell, row, col)) {
            // Cells appended before the failing row are dropped, so out is left as it was.
            out.resize(before);
            return false;
        }
        out.push_back(cell);
    }
    return true;
}

std::unique_ptr<StringTable> StringTable::Copy() const
{
    return nullptr;
}

QString StringTable::Product(int row) const
{
    Q_UNUSED(row)
    return QString();
}

bool StringTable::ProductRuns(std::vector<Run>& out, int first, int count) const
{
    Q_UNUSED(out)
    Q_UNUSED(first)
    Q_UNUSED(count)
    return false;
}

void StringTable::NameProductFromPath(const QString& file)
{
    Q_UNUSED(file)
}

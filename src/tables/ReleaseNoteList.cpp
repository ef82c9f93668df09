// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList.h"

#include "Exceptions.h"
#include "Text.h"

#include <QByteArrayView>

const QString ReleaseNoteList::HeaderText = QStringLiteral("Version,Type,Misc,Feedback,Case/Topic,Note");

int ReleaseNoteList::ColCount() const
{
    return Text::CountFields(HeaderText, QStringLiteral(","));
}

QString ReleaseNoteList::Header(int col) const
{
    return Text::NthField(HeaderText, QStringLiteral(","), col + 1);
}

int ReleaseNoteList::RowCount() const
{
    return int(mRows.size());
}

const QByteArray& ReleaseNoteList::rowAt(int row) const
{
    if (row < 0 || row >= mRows.size())
        throw OutOfBoundsException();
    return mRows.at(row);
}

// The stored text is cut at tabs, the column delimiter, which never occurs inside a cell.
bool ReleaseNoteList::CellUtf8(QByteArrayView& out, int row, int col) const
{
    const QByteArrayView text = rowAt(row);
    out = {};
    if (col < 0)
        return true;
    qsizetype from = 0;
    for (int field = 0; field < col; ++field) {
        const qsizetype tab = text.indexOf('\t', from);
        if (tab < 0)
            return true;
        from = tab + 1;
    }
    qsizetype end = text.indexOf('\t', from);
    if (end < 0)
        end = text.size();
    out = text.sliced(from, end - from);
    return true;
}

bool ReleaseNoteList::RowUtf8(QByteArrayView& out, int row) const
{
    out = rowAt(row);
    return true;
}

void ReleaseNoteList::GetItem(QString& out, int row, int col) const
{
    QByteArrayView cell;
    CellUtf8(cell, row, col);
    out = QString::fromUtf8(cell);
}

void ReleaseNoteList::GetRow(QString& out, int row) const
{
    out = QString::fromUtf8(rowAt(row));
}

void ReleaseNoteList::RemoveRow(int row)
{
    rowAt(row);
    mRows.removeAt(row);
}

void ReleaseNoteList::RemoveRows(const QList<int>& rows)
{
    if (rows.isEmpty())
        return;
    for (int row : rows)
        rowAt(row);
    QList<QByteArray> kept;
    kept.reserve(mRows.size() - rows.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < mRows.size(); ++i) {
        if (next < rows.size() && rows.at(next) == i) {
            ++next;
            continue;
        }
        kept.append(std::move(mRows[i]));
    }
    mRows = std::move(kept);
}

void ReleaseNoteList::AppendRowText(const QString& rowText)
{
    // The conversion reserves room for the longest possible encoding, three times the text;
    // a table keeps a great many rows, so each gives back what it doesn't use.
    QByteArray bytes = rowText.toUtf8();
    bytes.squeeze();
    mRows.append(std::move(bytes));
}

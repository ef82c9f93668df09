// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTable.h"

#include <QByteArray>
#include <QList>

// What the two release-note readers share: six columns named by the header text, one stored
// text per note (its cells joined by ColDelim), cells cut from it on demand.
// Rows are kept as UTF-8, which halves the memory of a large table.
class ReleaseNoteList : public StringTable
{
public:
    static const QString HeaderText;

    int ColCount() const override;
    QString Header(int col) const override;
    int RowCount() const override;
    void GetItem(QString& out, int row, int col) const override;
    void GetRow(QString& out, int row) const override;
    void RemoveRow(int row) override;
    void RemoveRows(const QList<int>& rows) override;
    bool CellUtf8(QByteArrayView& out, int row, int col) const override;
    bool RowUtf8(QByteArrayView& out, int row) const override;

protected:
    void AppendRowText(const QString& rowText);

private:
    const QByteArray& rowAt(int row) const;

    QList<QByteArray> mRows;
};

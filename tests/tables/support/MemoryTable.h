// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "Exceptions.h"
#include "StringTable.h"

#include <QList>
#include <QStringList>

// A table held as cells in memory, with six columns like the release-note tables.
class MemoryTable : public StringTable
{
public:
    explicit MemoryTable(QList<QStringList> rows = {})
        : rows(std::move(rows))
    { }
    int ColCount() const override { return 6; }
    int RowCount() const override { return int(rows.size()); }
    QString Header(int col) const override { return u"H"_qs + QString::number(col); }
    void GetItem(QString& out, int row, int col) const override
    {
        if (row < 0 || row >= rows.size())
            throw OutOfBoundsException();
        out = rows.at(row).value(col);
    }
    void RemoveRow(int row) override
    {
        if (row < 0 || row >= rows.size())
            throw OutOfBoundsException();
        rows.removeAt(row);
    }

    VersionScheme RowVersionScheme(int) const override { return scheme; }

    static QStringList note(const QString& version, const QString& text)
    {
        return {version, u"[Fix]"_qs, u"[All]"_qs, QString(), u"T"_qs, text};
    }

    QList<QStringList> rows;
    VersionScheme scheme = VersionScheme::Vendor;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "Exceptions.h"
#include "StringTable.h"

#include <QHash>
#include <QList>
#include <QStringList>

// A table held as cells in memory, with six columns like the release-note tables; a row's product
// is its seventh cell, where it has one.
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

    QString Product(int row) const override
    {
        if (row < 0 || row >= rows.size())
            throw OutOfBoundsException();
        return rows.at(row).value(6);
    }
    // A run per row; the names are kept as UTF-8 for as long as the table lives.
    bool ProductRuns(std::vector<Run>& out, int first, int count) const override
    {
        for (int row = first; row < first + count; ++row) {
            const QString product = Product(row);
            auto it = utf8Products.constFind(product);
            if (it == utf8Products.cend())
                it = utf8Products.insert(product, product.toUtf8());
            out.push_back({row, *it});
        }
        return true;
    }

    VersionScheme RowVersionScheme(int) const override { return scheme; }

    static QStringList note(const QString& version, const QString& text)
    {
        return {version, u"[Fix]"_qs, u"[All]"_qs, QString(), u"T"_qs, text};
    }

    QList<QStringList> rows;
    VersionScheme scheme = VersionScheme::Vendor;

private:
    mutable QHash<QString, QByteArray> utf8Products;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ProductColumnTable.h"

#include "Text.h"
#include "VersionRange.h"

#include <QHash>

#include <algorithm>
#include <optional>

const QString ProductColumnTable::Heading = QStringLiteral("Product");

ProductColumnTable::ProductColumnTable(std::shared_ptr<const StringTable> inner)
    : mInner(std::move(inner))
{ }

int ProductColumnTable::ColCount() const
{
    return mInner->ColCount() + 1;
}

int ProductColumnTable::RowCount() const
{
    return mInner->RowCount();
}

bool ProductColumnTable::HasHeader() const
{
    return true;
}

QString ProductColumnTable::Header(int col) const
{
    return col == 0 ? Heading : mInner->Header(col - 1);
}

void ProductColumnTable::GetItem(QString& out, int row, int col) const
{
    if (col == 0)
        out = mInner->Product(row);
    else
        mInner->GetItem(out, row, col - 1);
}

void ProductColumnTable::GetRow(QString& out, int row) const
{
    mInner->GetRow(out, row);
    out = mInner->Product(row) + ColDelim() + out;
}

QString ProductColumnTable::RowSummary(int row) const
{
    return mInner->Product(row) + u' ' + mInner->RowSummary(row);
}

QString ProductColumnTable::FeedbackUrl(int row, const QString& id) const
{
    return mInner->FeedbackUrl(row, id);
}

QString ProductColumnTable::Product(int row) const
{
    return mInner->Product(row);
}

bool ProductColumnTable::ProductRuns(std::vector<Run>& out, int first, int count) const
{
    return mInner->ProductRuns(out, first, count);
}

namespace Products {

QStringList Of(const StringTable& table)
{
    std::vector<StringTable::Run> runs;
    const int rows = table.RowCount();
    if (rows == 0)
        return {};
    if (!table.ProductRuns(runs, 0, rows))
        return {};
    QHash<QString, QString> byFolded;
    QByteArrayView last;
    bool first = true;
    for (const StringTable::Run& run : runs) {
        if (!first && run.cell == last)
            continue;
        first = false;
        last = run.cell;
        // Rows that name no product don't make one of their own.
        if (run.cell.isEmpty())
            continue;
        const QString name = QString::fromUtf8(run.cell);
        const QString folded = name.toCaseFolded();
        if (!byFolded.contains(folded))
            byFolded.insert(folded, name);
    }
    QStringList products = byFolded.values();
    std::sort(products.begin(), products.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return products;
}

bool Matches(const QString& product, const QString& asked)
{
    return product.compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

QList<int> RowsOf(const StringTable& table, const QList<int>& rows, const QString& product)
{
    QList<int> kept;
    if (rows.isEmpty())
        return kept;
    std::vector<StringTable::Run> runs;
    if (!table.ProductRuns(runs, 0, table.RowCount()))
        return product.trimmed().isEmpty() ? rows : kept;
    // Which runs are the product's, then each row's run by a binary search.
    std::vector<char> matches(runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
        matches[i] = Matches(QString::fromUtf8(runs[i].cell), product) ? 1 : 0;
    for (int row : rows) {
        const auto run = std::upper_bound(runs.begin(), runs.end(), row, [](int r, const StringTable::Run& run) {
            return r < run.row;
        }) - 1;
        if (matches[size_t(run - runs.begin())])
            kept.append(row);
    }
    return kept;
}

QStringList VersionsOf(const StringTable& table, int column, const QString& product)
{
    QStringList distinct;
    const int rows = table.RowCount();
    std::vector<StringTable::Run> products;
    if (rows == 0 || !table.ProductRuns(products, 0, rows))
        return distinct;
    QHash<QString, bool> seen;
    QString version;
    // A product's versions are ordered by the rules of its files.
    std::optional<VersionScheme> scheme;
    for (size_t i = 0; i < products.size(); ++i) {
        if (!Matches(QString::fromUtf8(products[i].cell), product))
            continue;
        const int first = products[i].row;
        if (!scheme)
            scheme = table.RowVersionScheme(first);
        const int end = i + 1 < products.size() ? products[i + 1].row : rows;
        const auto add = [&](const QString& version) {
            if (!version.isEmpty() && !seen.contains(version)) {
                seen.insert(version, true);
                distinct.append(version);
            }
        };
        std::vector<StringTable::Run> versions;
        if (table.ColumnRuns(versions, column, first, end - first)) {
            for (const StringTable::Run& run : versions)
                add(QString::fromUtf8(run.cell));
            continue;
        }
        for (int row = first; row < end; ++row) {
            table.GetItem(version, row, column);
            add(version);
        }
    }
    const std::vector<int> ranks = VersionOrder::Ranks(distinct, scheme.value_or(VersionScheme::Vendor));
    std::vector<int> order(size_t(distinct.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(
        order.begin(), order.end(), [&ranks](int a, int b) { return ranks[size_t(a)] > ranks[size_t(b)]; });
    QStringList latestFirst;
    int lastRank = -1;
    for (int i : order) {
        if (ranks[size_t(i)] == lastRank)
            continue;
        lastRank = ranks[size_t(i)];
        latestFirst.append(distinct.at(i));
    }
    return latestFirst;
}

} // namespace Products

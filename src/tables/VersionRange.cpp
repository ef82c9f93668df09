// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "VersionRange.h"

#include "ReleaseNoteHelpers.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "Text.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>

using ReleaseNoteHelpers::CompareNormalizedReleaseVersions;

namespace {

// Calls visit(first, end, version) for the rows from first up to end, which hold one version, run
// after run in row order. Neighbouring runs may hold the same version. The column is read in
// batches: as runs where the table keeps it so, as UTF-8 where it keeps that, and cell by cell
// otherwise; versions repeat from one row to the next, so an unchanged one is not converted again.
void forEachVersionRun(const StringTable& table, int column, const std::function<void(int, int, const QString&)>& visit)
{
    const int rows = table.RowCount();
    std::vector<StringTable::Run> runs;
    std::vector<QByteArrayView> cells;
    QByteArrayView lastBytes;
    bool haveLast = false;
    QString version;
    const auto convert = [&](QByteArrayView bytes) {
        if (!haveLast || bytes != lastBytes) {
            version = Text::FromUtf8(bytes);
            lastBytes = bytes;
            haveLast = true;
        }
    };
    constexpr int batch = 64 * 1024;
    for (int first = 0; first < rows; first += batch) {
        const int count = std::min(batch, rows - first);
        runs.clear();
        cells.clear();
        if (table.ColumnRuns(runs, column, first, count)) {
            for (size_t i = 0; i < runs.size(); ++i) {
                convert(runs[i].cell);
                visit(runs[i].row, i + 1 < runs.size() ? runs[i + 1].row : first + count, version);
            }
        } else if (table.ColumnUtf8(cells, column, first, count)) {
            for (int i = 0; i < count; ++i) {
                convert(cells[size_t(i)]);
                visit(first + i, first + i + 1, version);
            }
        } else {
            haveLast = false;
            for (int i = first; i < first + count; ++i) {
                table.GetItem(version, i, column);
                visit(i, i + 1, version);
            }
        }
    }
}

} // namespace

VersionRange::VersionRange(const QString& since, const QString& until)
    : mSince(NormalizedBound(since))
    , mUntil(NormalizedBound(until))
{ }

QString VersionRange::NormalizedBound(const QString& typed)
{
    const QString trimmed = Text::Trim(typed);
    if (trimmed.isEmpty())
        return {};
    const QString version = ReleaseNoteHelpers::NormalizedReleaseVersion(trimmed, QString());
    return version.isEmpty() ? trimmed : version;
}

bool VersionRange::Contains(const QString& version) const
{
    if (IsUnbounded())
        return true;
    if (version.isEmpty())
        return false;
    if (!mSince.isEmpty() && CompareNormalizedReleaseVersions(version, mSince) < 0)
        return false;
    if (!mUntil.isEmpty() && CompareNormalizedReleaseVersions(version, mUntil) > 0)
        return false;
    return true;
}

std::vector<char> VersionRange::RowsWithin(const StringTable& table, int column) const
{
    const int rows = table.RowCount();
    std::vector<char> within(size_t(std::max(rows, 0)), 1);
    if (IsUnbounded() || column < 0 || column >= table.ColCount())
        return within;
    QHash<QString, char> known;
    QString lastVersion;
    char lastWithin = 0;
    bool haveLast = false;
    forEachVersionRun(table, column, [&](int first, int end, const QString& version) {
        if (!haveLast || version != lastVersion) {
            auto it = known.constFind(version);
            if (it == known.cend())
                it = known.insert(version, Contains(version) ? 1 : 0);
            lastVersion = version;
            lastWithin = *it;
            haveLast = true;
        }
        std::fill(within.begin() + first, within.begin() + end, lastWithin);
    });
    return within;
}

namespace VersionOrder {

QStringList VersionsOf(const StringTable& table, int column)
{
    QStringList distinct;
    if (column < 0 || column >= table.ColCount())
        return distinct;
    QHash<QString, bool> seen;
    QString last;
    forEachVersionRun(table, column, [&](int, int, const QString& version) {
        if (version.isEmpty() || version == last)
            return;
        last = version;
        if (!seen.contains(version)) {
            seen.insert(version, true);
            distinct.append(version);
        }
    });
    const std::vector<int> ranks = Ranks(distinct);
    std::vector<int> order(size_t(distinct.size()));
    std::iota(order.begin(), order.end(), 0);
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

std::vector<int> Ranks(const QStringList& versions)
{
    return StringHelpers::Ranks(versions, CompareNormalizedReleaseVersions);
}

} // namespace VersionOrder

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "VersionRange.h"

#include "DebianVersion.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList_Markdown.h"
#include "StringTable.h"
#include "Text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <optional>

using ReleaseNoteHelpers::ReleaseOrder;

namespace {

constexpr std::array<VersionScheme, VersionSchemeCount> schemes {
    VersionScheme::Vendor, VersionScheme::SemVer, VersionScheme::Debian};

// Calls visit(first, end, version, scheme) for the rows from first up to end, which hold one
// version and follow one scheme, run after run in row order. Neighbouring runs may hold the same
// version. The column is read in batches: as runs where the table keeps it so, as UTF-8 where it
// keeps that, and cell by cell otherwise; versions repeat from one row to the next, so an unchanged
// one is not converted again.
void forEachVersionRun(
    const StringTable& table, int column, const std::function<void(int, int, const QString&, VersionScheme)>& visit)
{
    const int rows = table.RowCount();
    std::vector<StringTable::Run> runs;
    std::vector<StringTable::SchemeRun> schemeRuns;
    std::vector<QByteArrayView> cells;
    QByteArrayView lastBytes;
    bool haveLast = false;
    QString version;
    size_t schemeRun = 0;
    // Cuts the rows of one version where the scheme changes.
    const auto visitRows = [&](int first, int end) {
        while (first < end) {
            while (schemeRun + 1 < schemeRuns.size() && schemeRuns[schemeRun + 1].row <= first)
                ++schemeRun;
            const int schemeEnd = schemeRun + 1 < schemeRuns.size() ? schemeRuns[schemeRun + 1].row : end;
            const int to = std::min(end, schemeEnd);
            visit(first, to, version, schemeRuns[schemeRun].scheme);
            first = to;
        }
    };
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
        schemeRuns.clear();
        schemeRun = 0;
        table.VersionSchemeRuns(schemeRuns, first, count);
        if (table.ColumnRuns(runs, column, first, count)) {
            for (size_t i = 0; i < runs.size(); ++i) {
                convert(runs[i].cell);
                visitRows(runs[i].row, i + 1 < runs.size() ? runs[i + 1].row : first + count);
            }
        } else if (table.ColumnUtf8(cells, column, first, count)) {
            for (int i = 0; i < count; ++i) {
                convert(cells[size_t(i)]);
                visitRows(first + i, first + i + 1);
            }
        } else {
            haveLast = false;
            for (int i = first; i < first + count; ++i) {
                table.GetItem(version, i, column);
                visitRows(i, i + 1);
            }
        }
    }
}

// The distinct non-empty versions of a table's column, per scheme, in the order met.
struct TableVersions
{
    std::array<QStringList, VersionSchemeCount> distinct;

    bool holds(VersionScheme scheme) const { return !distinct[size_t(scheme)].isEmpty(); }
    bool empty() const
    {
        return std::none_of(schemes.begin(), schemes.end(), [this](VersionScheme s) { return holds(s); });
    }
};

TableVersions versionsOf(const StringTable& table, int column)
{
    TableVersions versions;
    if (column < 0 || column >= table.ColCount())
        return versions;
    std::array<QHash<QString, bool>, VersionSchemeCount> seen;
    QString last;
    VersionScheme lastScheme = VersionScheme::Vendor;
    forEachVersionRun(table, column, [&](int, int, const QString& version, VersionScheme scheme) {
        if (version.isEmpty() || (scheme == lastScheme && version == last))
            return;
        last = version;
        lastScheme = scheme;
        auto& seenOfScheme = seen[size_t(scheme)];
        if (!seenOfScheme.contains(version)) {
            seenOfScheme.insert(version, true);
            versions.distinct[size_t(scheme)].append(version);
        }
    });
    return versions;
}

// The vendor's version that a text stands for: the one the version pattern finds in it when every
// digit of the text lies in what it found ('REALbasic 2008 Release 2', 'v5.5.4'); empty when the
// text holds none, or digits besides it ('2008 Relase 2' is no '2008').
QString vendorVersionOf(const QString& text)
{
    static const QRegularExpression pattern(
        ReleaseNoteHelpers::NormalizedReleaseVersionSearchPattern(), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const auto digits = [](QStringView s) {
        return std::count_if(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (digits(match.capturedView(0)) != digits(text))
        return {};
    return ReleaseNoteHelpers::NormalizedReleaseVersion(match.captured(0), QString());
}

// The version a scheme reads in a bound (normalised); empty when it reads none.
QString versionInBound(const QString& bound, VersionScheme scheme)
{
    switch (scheme) {
    case VersionScheme::Vendor:
        return vendorVersionOf(bound);
    case VersionScheme::SemVer:
        if (QString version = vendorVersionOf(bound); !version.isEmpty())
            return version;
        return ReleaseNoteList_Markdown::ReleaseOfHeading(bound);
    case VersionScheme::Debian:
        return DebianVersion::IsWellFormed(bound) ? bound : QString();
    }
    return {};
}

// Where a bound lies in the order of each scheme: nowhere in a scheme that reads no version in it
// and (with the table's versions) names none of its releases.
struct BoundPlaces
{
    std::array<std::optional<ReleaseOrder>, VersionSchemeCount> in;
    // The scheme whose place decides for rows of a scheme without one; none when the bound means
    // nothing for the table.
    std::optional<VersionScheme> fallback;
};

BoundPlaces placesOf(const QString& bound, const TableVersions* versions)
{
    BoundPlaces places;
    if (bound.isEmpty())
        return places;
    for (const VersionScheme scheme : schemes) {
        QString version = versionInBound(bound, scheme);
        if (version.isEmpty() && versions) {
            for (const QString& release : versions->distinct[size_t(scheme)]) {
                if (Text::Equals(release, bound)) {
                    version = release;
                    break;
                }
            }
        }
        if (!version.isEmpty())
            places.in[size_t(scheme)] = ReleaseNoteHelpers::ReleaseOrderOf(version, scheme);
    }
    for (const VersionScheme scheme : schemes) {
        // Without the table's versions, or with none, every scheme counts.
        const bool counts = !versions || versions->empty() || versions->holds(scheme);
        if (counts && places.in[size_t(scheme)]) {
            places.fallback = scheme;
            break;
        }
    }
    return places;
}

// A version's side of a bound: negative before it, 0 at it, positive after it.
std::strong_ordering sideOf(const ReleaseOrder& version, const BoundPlaces& bound)
{
    if (const auto& place = bound.in[size_t(version.scheme)])
        return version <=> *place;
    return version.scheme <=> *bound.fallback;
}

// Whether a version lies within the bounds that mean something; a row without a version lies
// within only when none does.
bool within(const QString& version, VersionScheme scheme, const BoundPlaces& since, const BoundPlaces& until)
{
    if (!since.fallback && !until.fallback)
        return true;
    if (version.isEmpty())
        return false;
    const ReleaseOrder order = ReleaseNoteHelpers::ReleaseOrderOf(version, scheme);
    if (since.fallback && sideOf(order, since) < 0)
        return false;
    return !until.fallback || sideOf(order, until) <= 0;
}

} // namespace

VersionRange::VersionRange(const QString& since, const QString& until)
    : mSince(NormalizedBound(since))
    , mUntil(NormalizedBound(until))
{ }

QString VersionRange::NormalizedBound(const QString& typed)
{
    const QString trimmed = Text::Trim(typed);
    if (trimmed.isEmpty() || DebianVersion::IsWellFormed(trimmed))
        return trimmed;
    const QString version = vendorVersionOf(trimmed);
    return version.isEmpty() ? trimmed : version;
}

bool VersionRange::Contains(const QString& version, VersionScheme scheme) const
{
    const auto inSchemeAlone = [scheme](const QString& bound) {
        BoundPlaces places;
        places.in[size_t(scheme)] = placesOf(bound, nullptr).in[size_t(scheme)];
        if (places.in[size_t(scheme)])
            places.fallback = scheme;
        return places;
    };
    return within(version, scheme, inSchemeAlone(mSince), inSchemeAlone(mUntil));
}

std::vector<char> VersionRange::RowsWithin(const StringTable& table, int column) const
{
    const int rows = table.RowCount();
    std::vector<char> inRange(size_t(std::max(rows, 0)), 1);
    if (IsUnbounded() || column < 0 || column >= table.ColCount())
        return inRange;
    const TableVersions versions = versionsOf(table, column);
    const BoundPlaces since = placesOf(mSince, &versions);
    const BoundPlaces until = placesOf(mUntil, &versions);
    if (!since.fallback && !until.fallback)
        return inRange;
    std::array<QHash<QString, char>, VersionSchemeCount> known;
    QString lastVersion;
    VersionScheme lastScheme = VersionScheme::Vendor;
    char lastWithin = 0;
    bool haveLast = false;
    forEachVersionRun(table, column, [&](int first, int end, const QString& version, VersionScheme scheme) {
        if (!haveLast || scheme != lastScheme || version != lastVersion) {
            auto& knownOfScheme = known[size_t(scheme)];
            auto it = knownOfScheme.constFind(version);
            if (it == knownOfScheme.cend())
                it = knownOfScheme.insert(version, within(version, scheme, since, until) ? 1 : 0);
            lastVersion = version;
            lastScheme = scheme;
            lastWithin = *it;
            haveLast = true;
        }
        std::fill(inRange.begin() + first, inRange.begin() + end, lastWithin);
    });
    return inRange;
}

QString VersionRange::Problem(End end, const StringTable& table, int column) const
{
    const QString& bound = end == End::Since ? mSince : mUntil;
    if (bound.isEmpty())
        return {};
    const TableVersions versions = versionsOf(table, column);
    if (placesOf(bound, &versions).fallback)
        return {};
    return QStringLiteral("No release “%1” in these notes").arg(bound);
}

bool VersionRange::IsValidFor(const StringTable& table, int column) const
{
    if (IsUnbounded())
        return true;
    const TableVersions versions = versionsOf(table, column);
    return (mSince.isEmpty() || placesOf(mSince, &versions).fallback)
        && (mUntil.isEmpty() || placesOf(mUntil, &versions).fallback);
}

namespace VersionOrder {

namespace {

// The table's distinct versions with their scheme, each put in order once.
struct OrderedVersion
{
    QString text;
    ReleaseOrder order;
};

std::vector<OrderedVersion> orderedVersionsOf(const TableVersions& versions)
{
    std::vector<OrderedVersion> ordered;
    for (const VersionScheme scheme : schemes) {
        for (const QString& version : versions.distinct[size_t(scheme)])
            ordered.push_back({version, ReleaseNoteHelpers::ReleaseOrderOf(version, scheme)});
    }
    return ordered;
}

} // namespace

QStringList VersionsOf(const StringTable& table, int column)
{
    std::vector<OrderedVersion> ordered = orderedVersionsOf(versionsOf(table, column));
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const OrderedVersion& a, const OrderedVersion& b) { return a.order > b.order; });
    QStringList latestFirst;
    QHash<QString, bool> listed;
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0 && ordered[i].order == ordered[i - 1].order)
            continue;
        if (listed.contains(ordered[i].text))
            continue;
        listed.insert(ordered[i].text, true);
        latestFirst.append(ordered[i].text);
    }
    return latestFirst;
}

std::vector<int> Ranks(const std::vector<ReleaseOrder>& orders)
{
    std::vector<int> order(orders.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&orders](int a, int b) { return orders[size_t(a)] < orders[size_t(b)]; });
    std::vector<int> ranks(orders.size(), 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && orders[size_t(order[i - 1])] != orders[size_t(order[i])])
            ++rank;
        ranks[size_t(order[i])] = rank;
    }
    return ranks;
}

std::vector<int> Ranks(const QStringList& versions, VersionScheme scheme)
{
    std::vector<ReleaseOrder> orders;
    orders.reserve(size_t(versions.size()));
    for (const QString& version : versions)
        orders.push_back(ReleaseNoteHelpers::ReleaseOrderOf(version, scheme));
    return Ranks(orders);
}

std::vector<int> RowRanks(const StringTable& table, int column)
{
    const int rows = table.RowCount();
    std::vector<int> rowRanks(size_t(std::max(rows, 0)), 0);
    if (column < 0 || column >= table.ColCount())
        return rowRanks;
    // Each distinct version of each scheme (the empty one too) is put in order once.
    std::array<QHash<QString, int>, VersionSchemeCount> indexOf;
    std::vector<ReleaseOrder> orders;
    std::vector<int> versionOfRow(rowRanks.size());
    forEachVersionRun(table, column, [&](int first, int end, const QString& version, VersionScheme scheme) {
        auto& ofScheme = indexOf[size_t(scheme)];
        auto it = ofScheme.constFind(version);
        if (it == ofScheme.cend()) {
            it = ofScheme.insert(version, int(orders.size()));
            orders.push_back(ReleaseNoteHelpers::ReleaseOrderOf(version, scheme));
        }
        std::fill(versionOfRow.begin() + first, versionOfRow.begin() + end, *it);
    });
    const std::vector<int> rankOfVersion = Ranks(orders);
    for (size_t row = 0; row < rowRanks.size(); ++row)
        rowRanks[row] = rankOfVersion[size_t(versionOfRow[row])];
    return rowRanks;
}

} // namespace VersionOrder

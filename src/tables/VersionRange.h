// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class StringTable;

// The releases from one version to another, both included, in release order
// (ReleaseNoteHelpers::CompareNormalizedReleaseVersions). Either bound may be missing. A row
// without a version lies in the range only when neither bound is set: it can't be placed.
class VersionRange final
{
public:
    VersionRange() = default;
    // The bounds as typed; each is normalised with NormalizedBound.
    VersionRange(const QString& since, const QString& until);

    // A bound as the user types it ('2008 Release 2', ' 2008r2 ') in the notation of the
    // tables ('2008r2'); text in which no version is found is kept as typed, trimmed. Empty or
    // blank text is no bound.
    static QString NormalizedBound(const QString& typed);

    const QString& Since() const { return mSince; }
    const QString& Until() const { return mUntil; }
    bool IsUnbounded() const { return mSince.isEmpty() && mUntil.isEmpty(); }

    bool Contains(const QString& version) const;

    // Which of the table's rows have their version (in the given column) in the range, one flag
    // per row. Each distinct version is compared once.
    std::vector<char> RowsWithin(const StringTable& table, int column) const;

private:
    QString mSince;
    QString mUntil;
};

namespace VersionOrder {

// The distinct non-empty versions of a table's column, latest first. Versions that differ only in
// spelling but compare equal ('2008r3', '2008.3') are listed once, in the spelling met first.
QStringList VersionsOf(const StringTable& table, int column);

// A rank per text, so that comparing two ranks orders the texts as
// CompareNormalizedReleaseVersions does: 0 for the earliest, equal ranks for equal versions.
std::vector<int> Ranks(const QStringList& versions);

} // namespace VersionOrder

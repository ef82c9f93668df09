// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ReleaseNoteHelpers.h"
#include "VersionScheme.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class StringTable;

// The releases from one version to another, both included, in release order. Either bound may be
// missing. A row without a version lies in the range only when neither bound is set: it can't be
// placed.
//
// The bounds are kept as typed and read by each row's scheme (StringTable::RowVersionScheme): the
// vendor's notation reads '2008 Release 2' as '2008r2', Debian's takes '1:0.5-1' as it stands, the
// SemVer-like one reads what a changelog's heading gives ('v1.2.0-rc.1' is '1.2.0fc1'). A bound
// that a scheme reads no version in may still name a release of the table's rows of that scheme,
// letter case aside ("Unreleased", a version written as no scheme writes it). Rows of a scheme that
// finds nothing in the bound lie on the side of it their scheme lies on, against the first of the
// table's schemes that does (the schemes' order, VersionScheme). A bound that holds no version for
// any of the table's rows and names none of its releases is no bound: it limits nothing, and
// Problem says why.
class VersionRange final
{
public:
    VersionRange() = default;
    VersionRange(const QString& since, const QString& until);

    // A bound as the user types it, trimmed; in the vendor's notation where the text is wholly a
    // version of it written another way ('2008 Release 2', 'v5.5.4' give '2008r2', '5.5.4') and
    // not a Debian version as it stands ('2022.09' stays). Two bounds that give the same text are
    // the same bound for every table. Empty or blank text is no bound.
    static QString NormalizedBound(const QString& typed);

    const QString& Since() const { return mSince; }
    const QString& Until() const { return mUntil; }
    bool IsUnbounded() const { return mSince.isEmpty() && mUntil.isEmpty(); }

    // Whether a version of the scheme lies in the range, the bounds read by that scheme alone; a
    // bound it reads no version in limits nothing.
    bool Contains(const QString& version, VersionScheme scheme = VersionScheme::Vendor) const;

    // Which of the table's rows have their version (in the given column) in the range, one flag
    // per row. Each distinct version is compared once.
    std::vector<char> RowsWithin(const StringTable& table, int column) const;

    enum class End { Since, Until };
    // Why a bound means nothing for the table, for the user ('No release “2008 Relase 2” in these
    // notes'); empty when it is not set, holds a version that the table's rows compare with, or
    // names one of its releases. A table without any version takes every bound that holds one.
    QString Problem(End end, const StringTable& table, int column) const;
    // Both bounds mean something for the table (or are not set).
    bool IsValidFor(const StringTable& table, int column) const;

private:
    QString mSince;
    QString mUntil;
};

namespace VersionOrder {

// The distinct non-empty versions of a table's column, latest first, each read by its row's
// scheme; versions of different schemes by scheme, the last scheme first. Versions that differ
// only in spelling but are the same release ('2008r3', '2008.3') are listed once, in the spelling
// met first, and so is a text that is a version of several schemes.
QStringList VersionsOf(const StringTable& table, int column);

// A rank per text, so that comparing two ranks orders the texts as the scheme does: 0 for the
// earliest, equal ranks for equal versions.
std::vector<int> Ranks(const QStringList& versions, VersionScheme scheme = VersionScheme::Vendor);

// A rank per version in release order (schemes first): 0 for the earliest, equal ranks for equal
// versions.
std::vector<int> Ranks(const std::vector<ReleaseNoteHelpers::ReleaseOrder>& orders);

// A rank per row of the table, for sorting rows by their versions: each read by its row's scheme,
// rows of different schemes by scheme first. 0 for the earliest, equal ranks for the same release.
std::vector<int> RowRanks(const StringTable& table, int column);

} // namespace VersionOrder

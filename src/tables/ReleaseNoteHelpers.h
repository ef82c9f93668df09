// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "VersionScheme.h"

#include <QString>

#include <compare>
#include <string>

// Release versions in one short notation ('2008r3', '2008r4b2', '5.5.4fc2') and their order.
namespace ReleaseNoteHelpers {

// The version in the file's name, or else in the name of the nearest folder above it that holds
// one; empty when none does.
QString NormalizedReleaseVersion(const QString& file);

// The version the pattern (the default one when empty) finds in text; empty when none.
QString NormalizedReleaseVersion(const QString& text, const QString& pattern);

QString NormalizedReleaseVersionSearchPattern();

// 1 when a is the later release, -1 when it is the earlier one, 0 when neither is later: the
// vendor's comparison (VersionScheme::Vendor).
int CompareNormalizedReleaseVersions(const QString& a, const QString& b);

// A version's place in the release order of its scheme: of two versions of one scheme, one is later
// than the other exactly when its order is greater. Versions of different schemes are ordered by
// their scheme first (VersionScheme). Worth keeping where one version is compared many times.
struct ReleaseOrder
{
    VersionScheme scheme = VersionScheme::Vendor;
    // Within the scheme, its plain order (unit by unit, a key before the longer ones it begins) is
    // the release order: equal keys for versions that are the same release.
    std::u32string key;

    friend auto operator<=>(const ReleaseOrder&, const ReleaseOrder&) = default;
    friend bool operator==(const ReleaseOrder&, const ReleaseOrder&) = default;
};

ReleaseOrder ReleaseOrderOf(const QString& version, VersionScheme scheme);

// 1 when a is the later release, -1 when it is the earlier one, 0 when neither is later, both
// versions read by the scheme's rules.
int CompareReleaseVersions(const QString& a, const QString& b, VersionScheme scheme);

} // namespace ReleaseNoteHelpers

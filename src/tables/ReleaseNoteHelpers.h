// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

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

// 1 when a is the later release, -1 when it is the earlier one, 0 when neither is later.
int CompareNormalizedReleaseVersions(const QString& a, const QString& b);

// A version's place in release order: one version is later than another exactly when its order is
// greater. Worth keeping where one version is compared many times.
//
// Versions in the short notation compare by their release number and stage. A Debian package's
// version ('1:2.3-1~deb12u1', '20230311') compares by Debian's rules; so does a version in the
// short notation against it, read as the dotted number it stands for ('2008r3' as 2008.3.0, '5.5.4fc2'
// as 5.5.4~fc2). "Unreleased" is later than every release.
struct ReleaseOrder
{
    qint32 number = 0; // release number: first part x 1,000,000 + second x 1,000 + third
    bool final = true; // a final release comes after all of its pre-releases
    double stage = 0; // 0 alpha, 1 beta, 2 final candidate
    double stageNumber = 0;
    bool shortNotation = true; // false for a Debian version and for "Unreleased"
    bool unreleased = false;
    std::u32string key; // the order in Debian's terms, for a comparison with a Debian version

    std::partial_ordering operator<=>(const ReleaseOrder& other) const;
    bool operator==(const ReleaseOrder& other) const { return (*this <=> other) == 0; }
};

ReleaseOrder ReleaseOrderOf(const QString& version);

} // namespace ReleaseNoteHelpers

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringView>

// The release a heading of a Markdown changelog names, and the version it writes, in the short
// notation of release versions.
namespace MarkdownVersion {

struct Release
{
    // The version in the short notation ('1.2.0', '1.2.0fc1', '2026.8.0'), a date that stands alone
    // ('2024-05-01'), "Unreleased", or empty for a heading that names no release.
    QString version;
    // Where the version is written in the heading ('v' included), for a heading that writes one.
    qsizetype start = -1;
    qsizetype end = -1;
    bool dotted = false; // the version has more than one part ('1.2', not 'v8' or '20160726')
    // A heading of the changes not yet released that has no version and doesn't say "Unreleased"
    // ("HEAD", "TBD", "Upcoming"): a release only at the top of a changelog.
    bool pending = false;
};

// The release a heading (as plain text) names: a version at its start ('[1.2.0] - 2024-05-01',
// 'v1.55 API changes', '3.3.0 Rurouni Kenshin', '20160726'), after "Version" or "Release"
// ('2015.01.29, Version 0.11.16 (Unstable)', 'Stable N-API release 6'), after a one-word name
// ('Gin v1.4.0', 'pipenv 2026.8.0 (2026-08-20)'), the later of "between A and B", a date alone, or
// "Unreleased". A version of two parts without a prefix ('3.2 Configuration') must stand alone or
// before a date or punctuation; one of a single number needs a prefix ('v8', 'Version 2').
Release OfHeading(QStringView heading);

// A version as changelogs write it ('1.2.0' and '-rc.1', '2.0.0' and 'b3', '12.0.0' and
// '-beta-9.6') in the short notation ('1.2.0fc1', '2.0.0b3', '12.0.0b9.6'): the release number as
// written; the pre-releases alpha, beta and rc become the stages a, b and fc, any other the stage a,
// with the pre-release's number (dotted where it is) or 0; build metadata is dropped.
QString Normalized(QStringView core, QStringView preRelease);

// What a release heading shares with the other release headings of its file: the words before its
// version (digits as one, blanks and punctuation left out), whether the version has several parts,
// and whether a year follows it. 'Gin v1.4.0' and 'Gin 1.3.0' share one; '2020-06-30, Version
// 14.5.0 (Current)' and 'V8 engine is updated to version 8.3' don't.
QString ShapeOf(QStringView heading, const Release& release);

} // namespace MarkdownVersion

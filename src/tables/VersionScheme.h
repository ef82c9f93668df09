// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QtGlobal>

// The rules a release version is ordered by; each kind of file writes its versions in one of them.
// Where a table holds versions of several schemes they are ordered by scheme first, in the order
// listed here: the vendor's releases before the changelogs', those before Debian packages'.
enum class VersionScheme : quint8 {
    // The vendor's own files: the short notation as its comparison defines it, a release number of
    // three parts ('2008r3', '5.5.4fc2'); anything else in the text counts as far as that reads it
    // ('2008r2-1' is '2008r2').
    Vendor,
    // Changelogs written in the short notation by their reader (Markdown), SemVer-like: every part
    // of the number counts and none is capped ('1.2.0.1' after '1.2.0', '2024.10' after '2024.9',
    // dates as '2024-05-01'), the stages a, b and fc before the release, and "Unreleased" after
    // every release.
    SemVer,
    // Debian packages: '[epoch:]upstream[-revision]' by Debian's rules ('~' before anything).
    Debian,
};

constexpr int VersionSchemeCount = 3;

// Whether the files whose versions follow a scheme list each release's own changes, so that the
// same text in two releases is two events (a changelog's "New upstream release."), rather than
// repeat the notes of earlier releases as the vendor's release notes do, where a later copy of a
// note is the same note.
constexpr bool IsChronological(VersionScheme scheme)
{
    return scheme != VersionScheme::Vendor;
}

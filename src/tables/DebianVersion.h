// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringView>

#include <string>

// Versions of Debian packages, '[epoch:]upstream[-revision]', in Debian's order: the epoch as a
// number, then the upstream version, then the revision. Those two are compared part by part,
// alternating runs of non-digits (character by character: '~' before everything, even the end of
// the text, then letters, then the other characters) and runs of digits (as numbers).
namespace DebianVersion {

// -1, 0 or 1 as a is older than, the same release as, or newer than b. Any text compares: a text
// that is not a well-formed version is read as well as it can be.
int Compare(QStringView a, QStringView b);

// A key whose plain order (code unit by code unit, a shorter key before a longer one it begins)
// is the order of Compare: equal keys for equal releases.
std::u32string SortKey(QStringView version);

// Whether a text is a version as Debian's policy allows it: an optional epoch of digits and a ':',
// an upstream version that begins with a digit and holds only letters, digits and '.', '+', '~'
// (and '-' when a revision follows), and an optional revision after the last '-' of letters,
// digits and '.', '+', '~'.
bool IsWellFormed(QStringView version);

} // namespace DebianVersion

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringView>

// The release that a title line of a plain-text or reStructuredText changelog names
// ('* Noteworthy changes in release 9.1 (2022-04-15) [stable]', 'Version 2.1.0 (2024-01-02)',
// "What's new in at-spi2-core 2.46.0:", 'Changes in bc from 1.07 to 1.07.1.', 'v1.2.3', '43.beta.1'),
// with its version in the short notation of release versions, as the Markdown reader writes them.
namespace ReleaseTitle {

struct Release
{
    // The version in the short notation ('9.1', '2.46.0', '43b1', '5.2fc4'), "Unreleased", or empty
    // for a title that names no release.
    QString version;
    // Where the version is written in the title; -1 for none.
    qsizetype start = -1;
    qsizetype end = -1;
    // The project's name as the title writes it just before the version ('GLib', 'at-spi2-core',
    // 'dbus Python Bindings', 'bash' of 'bash-5.2'), or empty where the words before the version are
    // no name ('Changes in', 'Version').
    QString name;
    // A word in brackets or parentheses that says what kind of release it is ('[stable]', '(beta)'):
    // "[stable]", or empty.
    QString kind;
};

// The release a title names. A version of several parts ('2.46.0', 'v1.2', '2008r3', 'bash-5.2') may
// stand anywhere in the title; a version of one number only after "version", "release" or "with",
// after a name ('GDB 13', and in a heading, one underlined or between rules, any name: 'kmod 30'),
// with a 'v' at the title's start ('v8'), or alone ('43', '43.beta.1'). Of two versions joined by
// "to", "and" or "through" ('from 1.07 to 1.07.1', 'between 6.2.0 and 6.2.1') the later one, the
// second. Dates ('2022-04-15', '2003/09/04') are no versions. Only a title's first 200 characters
// are looked at.
Release Of(QStringView title, bool heading = false);

// The release an introduction names in its first words ('the new features added to bash-5.2 since
// the release of bash-5.1', 'This is GNU bc version 1.07.1'): its first version of several parts,
// or of one number after "version" or "release". Only the first 400 characters are looked at.
Release InProse(QStringView text);

} // namespace ReleaseTitle

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringList>

// The kinds of file the application opens. On Linux a kind is its name and its extensions; the
// reader a file gets is chosen by its extension alone.
struct FileType
{
    QString Name;
    QStringList Extensions; // without the dot; empty for a text document of any name
};

namespace FileTypes {

const FileType& pText();
const FileType& pTextEdit();
const FileType& pHTML();
// Markdown changelogs ("CHANGELOG.md") and Debian package changelogs ("changelog.Debian.gz"); the
// latter are known by their whole name. A file of any of the kinds may be compressed with gzip.
const FileType& pMarkdown();
const FileType& pDebianChangelog();

// "text;TextEdit;HTML;Markdown;DebianChangelog": the filter of the Open dialog and the kinds a drop accepts.
QString Names();
// The Open dialog's filter, in the form the file dialog reads.
QString DialogFilter();

} // namespace FileTypes

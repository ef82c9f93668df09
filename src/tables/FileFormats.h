// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class StringTable;

// One kind of release-note file that Quorlin reads. Adding a kind is a reader, its tests, and one
// entry in FileFormats::All(): the choice of reader, the Open dialog's filter, the message for a
// file of no known kind, the command line's help, the Help window and the desktop file's MIME
// types are made from the table or are checked against it.
struct FileFormat
{
    // What the user is told the kind is: "Markdown changelogs".
    QString name;
    // A line of the Help window about it, after its name and its files' names.
    QString more;
    // The names of its files, letters without regard to case, each also with ".gz" after it
    // ("*.md", "changelog.Debian", "changelog.Debian.*", "NEWS").
    QStringList patterns;
    // How the desktop knows them.
    QStringList mimeTypes;
    // Where kinds share a file name ("changelog" is Debian's or a project's own): whether the file's
    // first bytes are of this kind. Null: any file of the name is.
    bool (*fits)(QByteArrayView head) = nullptr;
    // Inside a folder, where every kind of text lies about: whether a file of the kind's name is a
    // release-note file of this kind, by its path and its first bytes ('*.txt', '*.html', '*.md'
    // and '*.rst' are names of much else). Null: it is.
    bool (*inFolder)(const QString& file, QByteArrayView head) = nullptr;
    // The reader: the notes of a file's bytes (inflated already), or null with a reason in whyNot.
    // The file's path gives what its name says (a version, a project).
    std::unique_ptr<StringTable> (*read)(
        const QByteArray& bytes, const QString& file, QString& whyNot, const CancelToken& cancel)
        = nullptr;
    // An empty table of this kind.
    std::unique_ptr<StringTable> (*empty)() = nullptr;
};

namespace FileFormats {

// Every kind, in the order in which a file whose name several kinds share is tried.
const QList<FileFormat>& All();

// The kind of a file: the first whose name patterns the file's name (without ".gz") matches and
// whose content test the file's first bytes pass. Without bytes, the content tests are not made:
// the first kind of the name. Null for a file of no known kind.
const FileFormat* Of(const QString& file, QByteArrayView head = {}, bool haveHead = false);
// The same for a file found in a folder: a kind whose folder test the head fails doesn't take it.
const FileFormat* OfFolderFile(const QString& file, QByteArrayView head);

// Whether some kind takes files of that name.
bool HasReaderFor(const QString& file);

// The names of the kinds' files for a message or a help text: "*.txt, *.html, *.md, …".
QString PatternList();
// The Open dialog's filter: "Release notes (*.txt *.html …);;All files (*)".
QString DialogFilter();
// Every MIME type of every kind, each once.
QStringList MimeTypes();

// One kind for a text: its name and its files' names, "Markdown changelogs (*.md, *.markdown)".
QString Described(const FileFormat& format);
// Every kind in a sentence: "… (*.txt), … and Debian changelogs (changelog, …), each also compressed
// with gzip (.gz)".
QString AllDescribed();

} // namespace FileFormats

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing the settings file on disk, so that neither a hostile file nor a failing disk
// costs the user his settings.
//
// Only a regular file of a bounded size is read: a named pipe, a device or a link to one is never
// opened for long enough to hang or to fill memory.
//
// A write never leaves the file shorter or emptier than before unless it completed. The new content
// is written to a file beside the old one, flushed to the disk and then renamed over it. Where the
// folder can't be written but the file can, the file is rewritten in place: its new size is
// reserved first, the bytes it held are kept in memory, and any failure puts them back.
//
// A symbolic link in the file's place is followed only when it and the regular file it leads to
// both belong to the user, as dotfile managers link settings; anything else is not written through.
namespace PreferencesFile {

// Files larger than this are not read.
constexpr qint64 MaximumSize = 16 * 1024 * 1024;

enum class ReadStatus {
    Read, // the bytes are the file's content
    Missing, // nothing at that path: no error
    Refused, // something is there that can't be read as the settings; the reason says why
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
    QString reason;
};

ReadResult Read(const QString& path, qint64 maximumSize = MaximumSize);

enum class WriteMode {
    // Writes the file, or the user's own file that a link of his leads to.
    KeepWhatIsThere,
    // Whatever is at the path (a link, a named pipe, a file that could not be read) is replaced by
    // a regular file; nothing is written through a link. For a user who agreed to lose it.
    ReplaceWhatIsThere,
};

// Writes the whole content; false with the system's reason when it couldn't, and then the file
// holds what it held before.
bool Write(const QString& path, const QByteArray& content, WriteMode mode, QString& reason);

} // namespace PreferencesFile

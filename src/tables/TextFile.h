// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading text files. One leading UTF-8 byte-order mark is dropped; the bytes after it are decoded
// as UTF-8 when they are valid UTF-8, and as Latin-1 otherwise, which maps every byte to one
// character.
namespace TextFile {

// The whole content of a regular file. False, with content empty, when the path is empty,
// names no file, a folder or anything but a regular file, or the file can't be read.
bool ReadAll(const QString& path, QString& content);

// The bytes of the regular file at a path given as the system spells it. Anything else (a FIFO, a
// device, a socket) is never opened, so reading can't block. False, with bytes empty and whyNot
// set to a short lower-case reason ("not found", "a folder", "not a regular file", "permission
// denied", or the system's own words), when the file can't be read.
bool ReadBytes(const QByteArray& nativePath, QByteArray& bytes, QString& whyNot);

// True when the path names a regular file (or a link to one); otherwise false with whyNot set as
// ReadBytes sets it. Nothing is opened.
bool IsRegularFile(const QByteArray& nativePath, QString& whyNot);

QString Decode(QByteArrayView bytes);
// The same, into text, whose room is reused when it is large enough: a reader of many files keeps
// one buffer instead of asking for fresh memory for each.
void DecodeInto(QByteArrayView bytes, QString& text);

// Splits text into lines the way the line reader returns them: a line ends at CR, LF or
// CR LF; a last line without a line end counts; no empty line follows a final line end.
QStringList Lines(const QString& text);

// The line reader: ReadLine returns one line per call until AtEOF().
class LineReader final
{
public:
    explicit LineReader(QString text)
        : mText(std::move(text))
    { }

    bool AtEOF() const { return mPos >= mText.size(); }
    QString ReadLine();

private:
    QString mText;
    qsizetype mPos = 0;
};

} // namespace TextFile

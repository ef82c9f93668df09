// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringList>

// Reading text files. Bytes that are valid UTF-8 are decoded as UTF-8 (a leading byte-order mark
// is dropped); anything else is decoded as Latin-1, which maps every byte to one character.
namespace TextFile {

// The whole content of a regular file. False, with content empty, when the path is empty,
// names no file or a folder, or the file can't be opened.
bool ReadAll(const QString& path, QString& content);

QString Decode(const QByteArray& bytes);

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

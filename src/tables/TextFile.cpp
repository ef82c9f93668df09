// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace TextFile {

bool ReadAll(const QString& path, QString& content)
{
    content.clear();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = Decode(file.readAll());
    return true;
}

QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QString LineReader::ReadLine()
{
    const qsizetype n = mText.size();
    const qsizetype start = mPos;
    qsizetype i = start;
    while (i < n && mText.at(i) != u'\r' && mText.at(i) != u'\n')
        ++i;
    QString line = mText.mid(start, i - start);
    if (i < n) {
        if (mText.at(i) == u'\r' && i + 1 < n && mText.at(i + 1) == u'\n')
            ++i;
        ++i;
    }
    mPos = i;
    return line;
}

QStringList Lines(const QString& text)
{
    QStringList lines;
    LineReader reader(text);
    while (!reader.AtEOF())
        lines.append(reader.ReadLine());
    return lines;
}

} // namespace TextFile

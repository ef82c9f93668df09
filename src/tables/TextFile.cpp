// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "TextFile.h"

#include "MemoryAdvice.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFile {

namespace {

QString reasonOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("not found");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EISDIR:
        return QStringLiteral("a folder");
    default:
        break;
    }
    QString text = qt_error_string(error);
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

QString reasonOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("not a regular file");
    return {};
}

// Reads to the end of the file; false with errno set on a read error.
bool readToEnd(int fd, qint64 expectedSize, QByteArray& bytes)
{
    bytes.resize(qsizetype(qMax<qint64>(expectedSize, 0)) + 1);
    AdviseHugePages(bytes.data(), bytes.size());
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(size + qMax<qsizetype>(size, 64 * 1024));
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        size += n;
    }
    bytes.resize(size);
    return true;
}

} // namespace

bool IsRegularFile(const QByteArray& nativePath, QString& whyNot)
{
    whyNot.clear();
    if (nativePath.isEmpty() || nativePath.contains('\0')) {
        whyNot = QStringLiteral("not found");
        return false;
    }
    struct stat info
    { };
    if (::stat(nativePath.constData(), &info) != 0) {
        whyNot = reasonOf(errno);
        return false;
    }
    whyNot = reasonOf(info);
    return whyNot.isEmpty();
}

bool ReadBytes(const QByteArray& nativePath, QByteArray& bytes, QString& whyNot)
{
    bytes.resize(0); // its room is kept for this file
    // Look before opening: opening a FIFO waits for a writer, and a device may never end.
    if (!IsRegularFile(nativePath, whyNot))
        return false;
    struct stat info
    { };
    // Non-blocking, in case the name was given to something else after it was looked at; what was
    // opened is looked at once more before a byte is read.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        whyNot = reasonOf(errno);
        return false;
    }
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        whyNot = reasonOf(errno);
    else if (whyNot = reasonOf(info); !whyNot.isEmpty())
        ok = false;
    else if (!readToEnd(fd, info.st_size, bytes)) {
        whyNot = reasonOf(errno);
        bytes.resize(0);
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool ReadAll(const QString& path, QString& content)
{
    content.clear();
    QByteArray bytes;
    QString whyNot;
    if (!ReadBytes(QFile::encodeName(path), bytes, whyNot))
        return false;
    content = Decode(bytes);
    return true;
}

QString Decode(QByteArrayView bytes)
{
    QString text;
    DecodeInto(bytes, text);
    return text;
}

void DecodeInto(QByteArrayView bytes, QString& text)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless: a sequence cut off at the end is an error like any other, not a byte held back.
    // A further mark after the first is text.
    QStringDecoder utf8(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Decoded into a buffer of the most it can take, as the decoder itself would, but one that is
    // first given huge pages: a file of megabytes decodes into twice that.
    text.resize(utf8.requiredSpace(bytes.size()));
    AdviseHugePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    const QChar* end = utf8.appendToBuffer(text.data(), bytes);
    if (!utf8.hasError()) {
        text.truncate(end - text.constData());
        return;
    }
    text = QString::fromLatin1(bytes);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileArguments.h"

#include "CommandLine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace FileArguments {

namespace {

QByteArray currentFolder()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return QByteArray(buffer);
    return QFile::encodeName(QDir::currentPath());
}

// A file system allows 255 bytes in a name; the end of the name, with its extension, is kept.
QByteArray fitName(const QByteArray& name)
{
    constexpr qsizetype most = 255;
    if (name.size() <= most)
        return name;
    qsizetype from = name.size() - most;
    while (from < name.size() && (uchar(name.at(from)) & 0xC0) == 0x80)
        ++from; // not inside a character
    return name.mid(from);
}

// The link to a file whose name Qt can't spell: one folder per path, so that two files of one
// name in different folders get a link each, and the link bears the file's name.
QFileInfo linkTo(const QByteArray& path)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        return {};
    const QString links = QDir(data).filePath(QStringLiteral("names"));
    const QString folder = QDir(links).filePath(
        QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16)));
    if (!QDir().mkpath(folder))
        return {};
    ::chmod(QFile::encodeName(links).constData(), 0700);

    QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    name = CommandLine::Printable(name);
    if (name.isEmpty() || name == "." || name == "..")
        name = "file";
    const QString link = QDir(folder).filePath(QString::fromUtf8(fitName(name)));
    const QByteArray native = QFile::encodeName(link);

    char target[PATH_MAX];
    const ssize_t length = ::readlink(native.constData(), target, sizeof target);
    if (length != path.size() || QByteArrayView(target, length) != path) {
        ::unlink(native.constData());
        if (::symlink(path.constData(), native.constData()) != 0)
            return {};
    }
    return QFileInfo(link);
}

} // namespace

QList<QByteArray> FromArgv(int argc, char** argv)
{
    QList<QByteArray> files;
    const QByteArray folder = currentFolder();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a.isEmpty() || (!optionsEnded && a.startsWith('-')))
            continue; // Qt's own options (-platform ...) were taken out already
        files.append(a.startsWith('/') ? a : folder + '/' + a);
    }
    return files;
}

QFileInfo ToFileInfo(const QByteArray& bytes)
{
    const QByteArray path = bytes.startsWith('/') ? bytes : currentFolder() + '/' + bytes;
    const QString name = QFile::decodeName(path);
    if (QFile::encodeName(name) != path && !path.contains('\0')) {
        const QFileInfo link = linkTo(path);
        if (!link.filePath().isEmpty())
            return link;
    }
    return QFileInfo(QFileInfo(name).absoluteFilePath());
}

QList<QFileInfo> ToFileInfos(const QList<QByteArray>& paths)
{
    QList<QFileInfo> files;
    files.reserve(paths.size());
    for (const QByteArray& path : paths)
        files.append(ToFileInfo(path));
    return files;
}

} // namespace FileArguments

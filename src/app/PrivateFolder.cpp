// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace PrivateFolder {

bool IsPrivate(const QString& path, uid_t user, QString& whyNot)
{
    struct stat info
    { };
    // lstat: a link in the folder's place is refused, wherever it points.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        whyNot = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        whyNot = QStringLiteral("%1 is a link, not a folder").arg(path);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        whyNot = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (info.st_uid != user) {
        whyNot = QStringLiteral("%1 belongs to another user").arg(path);
        return false;
    }
    if ((info.st_mode & 0077) != 0 || (info.st_mode & 0700) != 0700) {
        whyNot = QStringLiteral("%1 has the mode %2 instead of 700")
                     .arg(path)
                     .arg(uint(info.st_mode & 0777), 3, 8, QChar(u'0'));
        return false;
    }
    return true;
}

QString Find(uid_t user, QString& whyNot)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString ignored;
    if (QDir::isAbsolutePath(runtime) && IsPrivate(runtime, user, ignored))
        return QDir::cleanPath(runtime);

    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("quorlin-%1").arg(user));
    const QByteArray native = QFile::encodeName(folder);
    // mkdir doesn't follow a link in the name's place, and leaves alone what is there already;
    // the check below decides whether that can be used.
    if (::mkdir(native.constData(), 0700) == 0)
        ::chmod(native.constData(), 0700); // against a umask that takes the owner's bits
    else if (errno != EEXIST) {
        whyNot = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    if (!IsPrivate(folder, user, whyNot))
        return {};
    return folder;
}

} // namespace PrivateFolder

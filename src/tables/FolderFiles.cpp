// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FolderFiles.h"

#include "FileFormats.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace FolderFiles {

namespace {

struct Identity
{
    quint64 device;
    quint64 inode;
    friend bool operator==(const Identity&, const Identity&) = default;
};

size_t qHash(const Identity& identity, size_t seed = 0)
{
    return ::qHash(identity.device, seed) ^ ::qHash(identity.inode, seed);
}

} // namespace

QStringList Find(const QString& folder, QStringList* folders, const CancelToken& cancel)
{
    QStringList files;
    QSet<Identity> seenFiles;
    QSet<Identity> seenFolders;
    QStringList pending {QDir::cleanPath(QDir(folder).absolutePath())};
    while (!pending.isEmpty()) {
        cancel.ThrowIfCancelled();
        const QString dir = pending.takeLast();
        const QByteArray native = QFile::encodeName(dir);
        struct stat info
        { };
        // The folder itself may be a link (the one named); the ones found inside are not followed.
        if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        if (seenFolders.contains({quint64(info.st_dev), quint64(info.st_ino)}))
            continue;
        seenFolders.insert({quint64(info.st_dev), quint64(info.st_ino)});
        if (folders)
            folders->append(dir);
        DIR* stream = ::opendir(native.constData());
        if (!stream)
            continue;
        QStringList subfolders;
        QStringList here;
        while (const dirent* entry = ::readdir(stream)) {
            const char* name = entry->d_name;
            if (name[0] == '.')
                continue;
            const QByteArray path = native + '/' + name;
            struct stat item
            { };
            if (::lstat(path.constData(), &item) != 0)
                continue;
            if (S_ISDIR(item.st_mode)) {
                subfolders.append(QFile::decodeName(path));
                continue;
            }
            // A link to a file is read once, wherever it is reached from; a link to a folder not at all.
            if (S_ISLNK(item.st_mode) && (::stat(path.constData(), &item) != 0 || !S_ISREG(item.st_mode)))
                continue;
            if (!S_ISREG(item.st_mode))
                continue;
            const QString file = QFile::decodeName(path);
            if (!FileFormats::HasReaderFor(file))
                continue;
            if (seenFiles.contains({quint64(item.st_dev), quint64(item.st_ino)}))
                continue;
            seenFiles.insert({quint64(item.st_dev), quint64(item.st_ino)});
            here.append(file);
        }
        ::closedir(stream);
        files += here;
        // Deeper folders are looked through in the order of their names.
        std::sort(subfolders.begin(), subfolders.end(), std::greater<>());
        pending += subfolders;
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace FolderFiles

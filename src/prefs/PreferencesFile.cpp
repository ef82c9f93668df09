// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PreferencesFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace PreferencesFile {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PreferencesFile", text);
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

QString quoted(const QByteArray& path)
{
    return u'\u201c' + QFile::decodeName(path) + u'\u201d';
}

// What a thing that isn't a regular file is, for a message: "a folder", "a named pipe".
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("a folder");
    if (S_ISFIFO(mode))
        return tr("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    if (S_ISSOCK(mode))
        return tr("a socket");
    return tr("not a regular file");
}

QString notAFile(mode_t mode)
{
    return tr("It is %1, not a file.").arg(kindOf(mode));
}

QString tooLarge(qint64 maximumSize)
{
    return tr("It is larger than %1 MB, too large for a settings file, and is not read.")
        .arg(maximumSize / (1024 * 1024));
}

// Where a link leads, as well as can be said: the file it resolves to, or the text it holds.
QByteArray linkTarget(const QByteArray& path)
{
    if (char* resolved = ::realpath(path.constData(), nullptr)) {
        QByteArray result(resolved);
        std::free(resolved);
        return result;
    }
    QByteArray text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.constData(), text.data(), size_t(text.size()));
    return length < 0 ? QByteArray() : text.left(length);
}

int openNoInterrupt(const char* path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do
        fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

class FileDescriptor final
{
public:
    explicit FileDescriptor(int fd = -1)
        : mFd(fd)
    { }
    ~FileDescriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return mFd; }
    // Closes it and says whether the close went well: a close can be where a write fails.
    bool close()
    {
        const int fd = std::exchange(mFd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int mFd = -1;
};

// Every byte, or false with errno set. A write cut short is continued from where it stopped.
bool writeAll(int fd, const char* data, qint64 size, qint64 offset, qint64* written = nullptr)
{
    qint64 done = 0;
    const auto finish = [&](bool ok) {
        if (written)
            *written = done;
        return ok;
    };
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(std::min<qint64>(size - done, 1 << 30)), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return finish(false);
        }
        if (n == 0) {
            errno = EIO;
            return finish(false);
        }
        done += n;
    }
    return finish(true);
}

// Whether a link at the path may be written through: it must be the user's own link to a regular
// file of the user's own. Otherwise a run as root could be led to rewrite any file of the system,
// or a user's settings rewrite a file that belongs to somebody else. `target` is where the link
// leads.
bool mayWriteThrough(const QByteArray& path, const struct stat& link, QByteArray& target, QString& reason)
{
    target = linkTarget(path);
    struct stat info
    { };
    if (::stat(path.constData(), &info) != 0) {
        reason = errno == ENOENT
            ? tr("It is a link to %1, which doesn't exist; the link is left as it is.").arg(quoted(target))
            : systemReason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = tr("It is a link to %1, which is %2, not a file.").arg(quoted(target), kindOf(info.st_mode));
        return false;
    }
    if (link.st_uid != ::geteuid() || info.st_uid != ::geteuid()) {
        reason = tr("It is a link to %1. Settings are written through a link only when the link and the file it "
                    "leads to are both yours; they are left as they are.")
                     .arg(quoted(target));
        return false;
    }
    return true;
}

// The owner, group and mode that the new file takes over from the one it replaces. Root saving a
// user's settings (a run with sudo) gives the file back to the user; a user replacing a file that
// another user left keeps it as his own, readable and writable by him.
void takeOverOwnerAndMode(int fd, const struct stat& old, bool userMustReadAndWrite)
{
    struct stat now
    { };
    if (::fstat(fd, &now) != 0)
        return;
    if (old.st_uid != now.st_uid || old.st_gid != now.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), old.st_gid);
        ::fstat(fd, &now);
    }
    mode_t mode = old.st_mode & 0777;
    if (now.st_uid != old.st_uid || userMustReadAndWrite)
        mode |= S_IRUSR | S_IWUSR;
    ::fchmod(fd, mode);
}

// A new file in the folder, named after the file it is to replace, created with the permissions
// that the user's umask gives new files.
int createBeside(const QByteArray& path, QByteArray& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + '.' + QByteArray::number(QRandomGenerator::global()->generate() % 0x1000000u, 16);
        const int fd
            = openNoInterrupt(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file beside the old one, flushed to the disk, then renamed over it: the old file stays whole
// until the new one is.
bool writeBeside(const QByteArray& path, const QByteArray& content, const struct stat* old, WriteMode mode,
    int& createError, QString& reason)
{
    QByteArray tempPath;
    FileDescriptor out(createBeside(path, tempPath));
    createError = out.get() < 0 ? errno : 0;
    if (out.get() < 0) {
        reason = systemReason(createError);
        return false;
    }
    const auto fail = [&](int error) {
        reason = systemReason(error);
        out.close();
        ::unlink(tempPath.constData());
        return false;
    };
    if (!writeAll(out.get(), content.constData(), content.size(), 0))
        return fail(errno);
    // A file replaced because it could not be read must not be unreadable again.
    if (old)
        takeOverOwnerAndMode(out.get(), *old, mode == WriteMode::ReplaceWhatIsThere);
    if (::fsync(out.get()) != 0)
        return fail(errno);
    if (!out.close())
        return fail(errno);
    if (::rename(tempPath.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        reason = systemReason(error);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).path());
    FileDescriptor directory(openNoInterrupt(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
    return true;
}

// Where no file can be made beside it, the file is rewritten where it is. That can't be atomic, so
// it is made safe otherwise: the bytes about to be overwritten are kept, the new size is reserved
// before anything is overwritten (a full disk then fails before a byte changes), and a write that
// fails all the same puts the old bytes back and the old size with them.
bool writeInPlace(const QByteArray& path, const QByteArray& content, const struct stat& old, QString& reason)
{
    FileDescriptor file(openNoInterrupt(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        reason = systemReason(errno);
        return false;
    }
    struct stat now
    { };
    if (::fstat(file.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev
        || now.st_ino != old.st_ino) {
        reason = tr("The file changed while it was being saved.");
        return false;
    }
    const qint64 oldSize = now.st_size;
    if (oldSize > MaximumSize) {
        reason = tooLarge(MaximumSize);
        return false;
    }
    QByteArray before(oldSize, Qt::Uninitialized);
    qint64 have = 0;
    while (have < oldSize) {
        const ssize_t n = ::pread(file.get(), before.data() + have, size_t(oldSize - have), have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            reason = systemReason(n < 0 ? errno : EIO);
            return false;
        }
        have += n;
    }

    qint64 written = 0;
    const auto restore = [&](int error) {
        reason = systemReason(error);
        // Only what was overwritten goes back: those are places the disk has already taken.
        writeAll(file.get(), before.constData(), std::min(written, oldSize), 0);
        if (::ftruncate(file.get(), oldSize) == 0)
            ::fsync(file.get());
        return false;
    };
    if (content.size() > oldSize) {
        const int error = ::posix_fallocate(file.get(), 0, content.size());
        if (error != 0)
            return restore(error);
    }
    if (!writeAll(file.get(), content.constData(), content.size(), 0, &written))
        return restore(errno);
    if (content.size() < oldSize && ::ftruncate(file.get(), content.size()) != 0)
        return restore(errno);
    if (::fsync(file.get()) != 0)
        return restore(errno);
    if (!file.close()) {
        reason = systemReason(errno);
        return false;
    }
    return true;
}

} // namespace

ReadResult Read(const QString& path, qint64 maximumSize)
{
    ReadResult result;
    const QByteArray name = QFile::encodeName(path);
    const auto refuse = [&result](const QString& reason) {
        result.status = ReadStatus::Refused;
        result.reason = reason;
        return result;
    };
    struct stat info
    { };
    // No file, or no folder for it: nothing to read, and nothing lost by writing one.
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? result : refuse(systemReason(errno));
    if (S_ISLNK(info.st_mode)) {
        if (::stat(name.constData(), &info) != 0) {
            return refuse(errno == ENOENT ? tr("It is a link to %1, which doesn't exist.").arg(quoted(linkTarget(name)))
                                          : systemReason(errno));
        }
        if (!S_ISREG(info.st_mode))
            return refuse(
                tr("It is a link to %1, which is %2, not a file.").arg(quoted(linkTarget(name)), kindOf(info.st_mode)));
    }
    if (!S_ISREG(info.st_mode))
        return refuse(notAFile(info.st_mode));
    if (info.st_size > maximumSize)
        return refuse(tooLarge(maximumSize));

    // Without waiting: if a named pipe took the file's place since the look above, opening it
    // returns at once and the check below turns it down.
    FileDescriptor file(openNoInterrupt(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return errno == ENOENT ? result : refuse(systemReason(errno));
    if (::fstat(file.get(), &info) != 0)
        return refuse(systemReason(errno));
    if (!S_ISREG(info.st_mode))
        return refuse(notAFile(info.st_mode));
    if (info.st_size > maximumSize)
        return refuse(tooLarge(maximumSize));

    // The file may grow while it is read; one byte more than the limit shows that it did.
    QByteArray bytes(std::min<qint64>(info.st_size, maximumSize) + 1, Qt::Uninitialized);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maximumSize)
                return refuse(tooLarge(maximumSize));
            bytes.resize(std::min<qint64>(have * 2, maximumSize + 1));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refuse(systemReason(errno));
        }
        if (n == 0)
            break;
        have += n;
    }
    bytes.truncate(have);
    result.status = ReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool Write(const QString& path, const QByteArray& content, WriteMode mode, QString& reason)
{
    reason.clear();
    QByteArray target = QFile::encodeName(path);
    struct stat info
    { };
    bool exists = ::lstat(target.constData(), &info) == 0;
    if (!exists && errno != ENOENT) {
        reason = systemReason(errno);
        return false;
    }
    if (mode == WriteMode::KeepWhatIsThere) {
        if (exists && S_ISLNK(info.st_mode)) {
            QByteArray resolved;
            if (!mayWriteThrough(target, info, resolved, reason))
                return false;
            target = resolved;
            exists = ::lstat(target.constData(), &info) == 0;
            if (!exists) {
                reason = systemReason(errno);
                return false;
            }
        }
        if (exists && !S_ISREG(info.st_mode)) {
            reason = notAFile(info.st_mode) + u' ' + tr("It is left as it is.");
            return false;
        }
        // A file of the user's own that he made read-only stays as it is; one that another user
        // left in his folder is replaced.
        if (exists && info.st_uid == ::geteuid() && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
            reason = systemReason(errno);
            return false;
        }
    }
    const bool regular = exists && S_ISREG(info.st_mode);

    int createError = 0;
    if (writeBeside(target, content, regular ? &info : nullptr, mode, createError, reason))
        return true;
    // A folder that only lets its files be written, not new ones made.
    const bool folderClosed = createError == EACCES || createError == EPERM || createError == EROFS;
    if (regular && folderClosed && mode == WriteMode::KeepWhatIsThere
        && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0)
        return writeInPlace(target, content, info, reason);
    return false;
}

} // namespace PreferencesFile

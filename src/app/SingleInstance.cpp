// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int timeoutMs = 2000;
constexpr int retryMs = 50;
// Far above what a command line can hold.
constexpr qsizetype maxMessage = 64 << 20;
constexpr char magic[4] = {'Q', 'R', 'L', '1'};
constexpr char confirmation = '\x06';

void appendLength(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

bool readLength(const QByteArray& data, qsizetype& at, quint32& value)
{
    if (data.size() - at < 4)
        return false;
    value = qFromBigEndian<quint32>(data.constData() + at);
    at += 4;
    return true;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), parent)
{ }

SingleInstance::SingleInstance(const QString& configFolder, QObject* parent)
    : QObject(parent)
    , mConfigFolder(configFolder)
{ }

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that whoever takes the lock next finds no listener.
    if (mServer)
        mServer->close();
    if (mLock >= 0)
        ::close(mLock);
}

// One name per user and settings folder, so that two instances never write one preferences file.
QString SingleInstance::ServerName() const
{
    return ServerNameFor(mConfigFolder);
}

QString SingleInstance::ServerNameFor(const QString& configFolder)
{
    const QByteArray hash
        = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("quorlin-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString SingleInstance::LockFilePath() const
{
    return QDir(mConfigFolder).filePath(QStringLiteral("Quorlin.lock"));
}

SingleInstance::Outcome SingleInstance::Start(const QList<QByteArray>& files, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (TryLock()) {
            // The settings are ours even when no socket can be had; later starts then wait for
            // an answer that doesn't come and say so.
            Listen();
            return Outcome::Owner;
        }
        if (HandOver(files))
            return Outcome::HandedOver;
        if (deadline.hasExpired())
            return Outcome::NoAnswer;
        QThread::msleep(retryMs);
    }
}

namespace {

// An exclusive lock on a file, held as long as the file stays open. The system drops it when the
// process ends in any way, so a crash leaves no lock behind, only the file.
int lockFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? -EWOULDBLOCK : -error;
    }
    // For whoever looks: the process that holds it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)::write(fd, pid.constData(), size_t(pid.size()));
    return fd;
}

} // namespace

bool SingleInstance::TryLock()
{
    if (mLock >= 0)
        return true;
    QDir().mkpath(mConfigFolder);
    int fd = lockFile(LockFilePath());
    if (fd == -EACCES || fd == -EROFS || fd == -ENOENT || fd == -ENOTDIR) {
        // A settings folder that can't be written still needs one owner: the lock then lives in
        // the user's runtime folder, under the socket's name.
        QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty())
            runtime = QDir::tempPath();
        fd = lockFile(QDir(runtime).filePath(ServerName() + QStringLiteral(".lock")));
    }
    if (fd < 0)
        return false;
    mLock = fd;
    return true;
}

bool SingleInstance::Listen()
{
    if (!mServer) {
        mServer = new QLocalServer(this);
        mServer->setSocketOptions(QLocalServer::UserAccessOption);
        connect(mServer, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = mServer->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                    // Bytes stay in the socket until the whole message is there.
                    const QByteArray data = socket->peek(socket->bytesAvailable());
                    QList<QByteArray> files;
                    bool complete = false;
                    if (data.size() > maxMessage || !Decode(data, files, complete)) {
                        socket->abort();
                        return;
                    }
                    if (!complete)
                        return;
                    socket->readAll();
                    socket->write(&confirmation, 1);
                    socket->flush();
                    socket->disconnectFromServer();
                    if (mHolding)
                        mHeld.append(files);
                    else
                        Q_EMIT filesReceived(files);
                });
            }
        });
    }
    if (mServer->isListening())
        return true;
    // Only the holder of the lock gets here: a socket of that name is a crashed instance's.
    QLocalServer::removeServer(ServerName());
    return mServer->listen(ServerName());
}

void SingleInstance::Hold()
{
    mHolding = true;
}

void SingleInstance::Release()
{
    mHolding = false;
    // A receiver may run the event loop, and more files may come meanwhile.
    while (!mHeld.isEmpty() && !mHolding)
        Q_EMIT filesReceived(mHeld.takeFirst());
}

bool SingleInstance::HandOver(const QList<QByteArray>& files) const
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Encode(files));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    // The running instance confirms once it has every file.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == confirmation;
}

QByteArray SingleInstance::Encode(const QList<QByteArray>& files)
{
    QByteArray out(magic, sizeof magic);
    appendLength(out, quint32(files.size()));
    for (const QByteArray& file : files) {
        appendLength(out, quint32(file.size()));
        out.append(file);
    }
    return out;
}

bool SingleInstance::Decode(const QByteArray& data, QList<QByteArray>& files, bool& complete)
{
    files.clear();
    complete = false;
    const QByteArray start(magic, sizeof magic);
    if (!data.startsWith(start.left(std::min(data.size(), start.size()))))
        return false;
    qsizetype at = start.size();
    quint32 count = 0;
    if (!readLength(data, at, count))
        return true;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!readLength(data, at, length))
            return true;
        if (length > maxMessage)
            return false;
        if (data.size() - at < qsizetype(length))
            return true;
        files.append(data.mid(at, length));
        at += length;
    }
    // Nothing follows a message.
    if (at != data.size())
        return false;
    complete = true;
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "SingleInstance.h"

#include "HandOverMessage.h"
#include "PrivateFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

constexpr int timeoutMs = 2000;
constexpr int retryMs = 50;
// After a failed accept (out of descriptors, say) the waiting connection is taken again this much later.
constexpr int acceptRetryMs = 100;
constexpr char confirmation = '\x06';

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether the process at the other end of a connected local socket runs as user. For a client the
// kernel gives the server's user as of its listen, for a server the client's as of its connect.
bool peerIsUser(int descriptor, uid_t user)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    return credentials.uid == user;
}

QString socketName(const QString& configFolder)
{
    const QByteArray hash
        = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("quorlin-%1").arg(QString::fromLatin1(hash));
}

bool fitsSocketAddress(const QByteArray& path)
{
    return size_t(path.size()) < sizeof(sockaddr_un::sun_path);
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), parent)
{ }

SingleInstance::SingleInstance(const QString& configFolder, QObject* parent, uid_t peerUser)
    : QObject(parent)
    , mConfigFolder(configFolder)
    , mPeerUser(peerUser)
{ }

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so that whoever takes the lock next finds no listener.
    delete mNotifier;
    if (mListener >= 0) {
        ::close(mListener);
        ::unlink(mListenPath.constData());
    }
    if (mLock >= 0)
        ::close(mLock);
}

QString SingleInstance::SocketPath() const
{
    QString whyNot;
    return socketPath(whyNot);
}

// One socket per settings folder, so that two instances never write one preferences file.
QString SingleInstance::socketPath(QString& whyNot) const
{
    const QString folder = PrivateFolder::Find(::getuid(), whyNot);
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(socketName(mConfigFolder));
    if (!fitsSocketAddress(QFile::encodeName(path))) {
        whyNot = QStringLiteral("the path %1 is too long for a local socket").arg(path);
        return {};
    }
    return path;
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
        if (!HandOverMessage::Fits(files))
            return Outcome::TooMany;
        if (socketPath(mWhyNot).isEmpty())
            return Outcome::NoPrivateFolder;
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
    if (mOwner)
        return true;
    QDir().mkpath(mConfigFolder);
    int fd = lockFile(LockFilePath());
    if (fd == -EACCES || fd == -EROFS || fd == -ENOENT || fd == -ENOTDIR) {
        // A settings folder that can't be written still needs one owner: the lock then lives in
        // the user's private folder, beside the socket, where no one else can take it first.
        QString whyNot;
        const QString folder = PrivateFolder::Find(::getuid(), whyNot);
        if (folder.isEmpty()) {
            // Nowhere to lock: this start runs on its own rather than not at all.
            mOwner = true;
            return true;
        }
        fd = lockFile(QDir(folder).filePath(socketName(mConfigFolder) + QStringLiteral(".lock")));
    }
    if (fd < 0)
        return false;
    mLock = fd;
    mOwner = true;
    return true;
}

bool SingleInstance::Listen()
{
    if (mListener >= 0)
        return true;
    const QString path = socketPath(mWhyNot);
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        mWhyNot = systemReason(errno);
        return false;
    }
    // Only the holder of the lock gets here, and only the user can write in the folder: a socket
    // of that name is a crashed instance's.
    ::unlink(native.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        mWhyNot = QStringLiteral("%1: %2").arg(path, systemReason(errno));
        ::close(fd);
        return false;
    }
    mListener = fd;
    mListenPath = native;
    mNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

// Takes every waiting connection. A failed accept never ends the listening: the connection stays
// in the queue and is taken again a moment later.
void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            mNotifier->setEnabled(false);
            QTimer::singleShot(acceptRetryMs, this, [this] {
                mNotifier->setEnabled(true);
                acceptConnections();
            });
            return;
        }
        if (mConnections >= MaxConnections || !peerIsUser(fd, mPeerUser)) {
            ::close(fd);
            continue;
        }
        serve(fd);
    }
}

// Reads one message from the connection, confirms it and hands its files on. A connection that
// stays silent for IdleMs, or takes longer than MessageMs in all, is dropped.
void SingleInstance::serve(int descriptor)
{
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    ++mConnections;
    connect(socket, &QObject::destroyed, this, [this] { --mConnections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    auto reader = std::make_shared<HandOverMessage::Reader>();
    const QDeadlineTimer whole(MessageMs);
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    connect(idle, &QTimer::timeout, socket, drop);
    idle->start(IdleMs);

    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, idle, whole, drop] {
        switch (reader->Feed(socket->readAll())) {
        case HandOverMessage::Reader::State::Invalid:
            drop();
            return;
        case HandOverMessage::Reader::State::NeedMore:
            idle->start(int(std::min<qint64>(IdleMs, whole.remainingTime())));
            return;
        case HandOverMessage::Reader::State::Complete:
            break;
        }
        idle->stop();
        socket->write(&confirmation, 1);
        socket->flush();
        socket->disconnectFromServer();
        deliver(reader->TakeFiles());
    });
}

void SingleInstance::deliver(QList<QByteArray> files)
{
    if (mHolding)
        mHeld.append(std::move(files));
    else
        Q_EMIT filesReceived(files);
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

bool SingleInstance::HandOver(const QList<QByteArray>& files)
{
    if (!HandOverMessage::Fits(files)) {
        mWhyNot = QStringLiteral("more files than one start can hand over");
        return false;
    }
    const QString path = socketPath(mWhyNot);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The paths go only to a program of this user, whoever made the socket.
    if (!peerIsUser(int(socket.socketDescriptor()), mPeerUser)) {
        mWhyNot = QStringLiteral("the program at %1 runs as another user").arg(path);
        socket.abort();
        return false;
    }
    socket.write(HandOverMessage::Encode(files));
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

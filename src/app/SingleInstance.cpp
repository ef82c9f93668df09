// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int timeoutMs = 2000;
constexpr qint64 maxMessage = 1 << 20;

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{ }

// One name per user and settings folder, so that two instances never write one preferences file.
QString SingleInstance::ServerName()
{
    return ServerNameFor(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString SingleInstance::ServerNameFor(const QString& configFolder)
{
    const QByteArray hash
        = QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("quorlin-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool SingleInstance::HandOver(const QStringList& files) const
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(files.join(u'\n').toUtf8() + "\n\n");
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    // The running instance closes the connection once it has the files.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::Listen()
{
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(ServerName())) {
        // Either another instance started at the same moment, or one that crashed left its socket
        // behind; only a socket that nobody answers on is taken over.
        QLocalSocket probe;
        probe.connectToServer(ServerName());
        if (probe.waitForConnected(timeoutMs))
            return false;
        QLocalServer::removeServer(ServerName());
        if (!mServer->listen(ServerName()))
            return false;
    }
    connect(mServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = mServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > maxMessage) {
                    socket->abort();
                    return;
                }
                const QByteArray data = socket->peek(socket->bytesAvailable());
                if (!data.endsWith("\n\n"))
                    return; // not all there yet
                socket->readAll();
                QStringList files = QString::fromUtf8(data).split(u'\n', Qt::SkipEmptyParts);
                socket->disconnectFromServer();
                Q_EMIT filesReceived(files);
            });
        }
    });
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

class QSocketNotifier;

// Keeps one running Quorlin per user and settings folder. The instance that holds the lock of the
// settings folder is the one that reads and writes the settings; a second start hands its files to
// it over a local socket and ends. That is also how a file opened from the desktop reaches the
// running program.
//
// The socket lives in a folder only the user can reach, and both ends check that the process on
// the other end runs as the same user: no other user can take a start's files, or give it any.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // For the user's settings folder.
    explicit SingleInstance(QObject* parent = nullptr);
    // peerUser: the user a process on the socket's other end must run as; the one running this
    // process, unless a test plays another.
    SingleInstance(const QString& configFolder, QObject* parent, uid_t peerUser = ::getuid());
    ~SingleInstance() override;

    enum class Outcome {
        // This process holds the settings folder; files handed over arrive as filesReceived.
        Owner,
        // Another instance holds it and has taken the files.
        HandedOver,
        // Another instance holds it but didn't take the files within the time given.
        NoAnswer,
        // Another instance holds it, and the files are more than one message may carry.
        TooMany,
        // Another instance holds it, and there is no private folder to reach it through
        // (WhyNot says why).
        NoPrivateFolder,
    };

    // Takes the settings folder, or hands the files to the instance that holds it. While that one
    // is still starting (it holds the lock but doesn't listen yet) the hand-over is tried again
    // for up to waitMs; if it quits meanwhile, this process takes over.
    Outcome Start(const QList<QByteArray>& files, int waitMs = 10000);

    // The lock of the settings folder, kept while this object lives. The system lets go of it
    // when the process ends, also by a crash, so no stale lock blocks a later start.
    bool TryLock();
    // Takes the socket for the files of later starts; only the holder of the lock calls it, so a
    // socket left behind by a crash can be removed safely.
    bool Listen();
    bool IsListening() const { return mListener >= 0; }
    // Sends the files to the running instance; true once it has confirmed them.
    bool HandOver(const QList<QByteArray>& files);
    // Why the last Listen or HandOver failed, when it is known.
    QString WhyNot() const { return mWhyNot; }

    // Files that arrive while held wait until Release, which hands them on in the order they
    // came: the owner holds them while it sets itself up, when nobody is connected to take them
    // yet, though the sender has already been told they were taken.
    void Hold();
    void Release();

    QString LockFilePath() const;
    // The socket's path in the user's private folder; empty when there is no such folder.
    QString SocketPath() const;

    // How long a connection may stay silent, and how long its whole message may take.
    static constexpr int IdleMs = 3000;
    static constexpr int MessageMs = 20000;
    // Connections served at once; more are closed as they come, and their senders try again.
    static constexpr int MaxConnections = 32;

Q_SIGNALS:
    // One message's files, in one piece.
    void filesReceived(const QList<QByteArray>& files);

private:
    QString socketPath(QString& whyNot) const;
    void acceptConnections();
    void serve(int descriptor);
    void deliver(QList<QByteArray> files);

    QString mConfigFolder;
    uid_t mPeerUser;
    int mLock = -1;
    bool mOwner = false;
    int mListener = -1;
    QByteArray mListenPath;
    QSocketNotifier* mNotifier = nullptr;
    int mConnections = 0;
    QString mWhyNot;
    bool mHolding = false;
    QList<QList<QByteArray>> mHeld;
};

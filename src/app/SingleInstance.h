// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;

// Keeps one running Quorlin per user and settings folder. The instance that holds the lock of the
// settings folder is the one that reads and writes the settings; a second start hands its files to
// it over a local socket, which only the same user can reach, and ends. That is also how a file
// opened from the desktop reaches the running program.
//
// File paths travel as raw bytes with a length before each, so a path holding a line feed, or
// bytes that are not UTF-8, arrives whole.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // For the user's settings folder.
    explicit SingleInstance(QObject* parent = nullptr);
    SingleInstance(const QString& configFolder, QObject* parent);
    ~SingleInstance() override;

    enum class Outcome {
        // This process holds the settings folder; files handed over arrive as filesReceived.
        Owner,
        // Another instance holds it and has taken the files.
        HandedOver,
        // Another instance holds it but didn't take the files within the time given.
        NoAnswer,
    };

    // Takes the settings folder, or hands the files to the instance that holds it. While that one
    // is still starting (it holds the lock but doesn't listen yet) the hand-over is tried again
    // for up to waitMs; if it quits meanwhile, this process takes over.
    Outcome Start(const QList<QByteArray>& files, int waitMs = 10000);

    // The lock of the settings folder, kept while this object lives. The system lets go of it
    // when the process ends, also by a crash, so no stale lock blocks a later start.
    bool TryLock();
    // Takes the socket name for the files of later starts; only the holder of the lock calls it,
    // so a socket left behind by a crash can be removed safely.
    bool Listen();
    // Sends the files to the running instance; true once it has confirmed them.
    bool HandOver(const QList<QByteArray>& files) const;

    // Files that arrive while held wait until Release, which hands them on in the order they
    // came: the owner holds them while it sets itself up, when nobody is connected to take them
    // yet, though the sender has already been told they were taken.
    void Hold();
    void Release();

    QString LockFilePath() const;
    QString ServerName() const;
    static QString ServerNameFor(const QString& configFolder);

    // The hand-over message: a magic word, the number of paths, then each path as its length (32
    // bits, big-endian) and its bytes.
    static QByteArray Encode(const QList<QByteArray>& files);
    // Decodes a whole message. Complete is false while bytes are missing; the result is false for
    // a message that can never be valid.
    static bool Decode(const QByteArray& data, QList<QByteArray>& files, bool& complete);

Q_SIGNALS:
    void filesReceived(const QList<QByteArray>& files);

private:
    QString mConfigFolder;
    int mLock = -1;
    QLocalServer* mServer = nullptr;
    bool mHolding = false;
    QList<QList<QByteArray>> mHeld;
};

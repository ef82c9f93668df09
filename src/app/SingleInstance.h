// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// Keeps one running Quorlin per user and settings folder. A second start hands its files to the
// running one over a local socket, which only the same user can reach, and ends; that is also how
// a file opened from the desktop reaches the running program.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    explicit SingleInstance(QObject* parent = nullptr);

    // Sends the files (absolute paths) to a running instance; false when none answers.
    bool HandOver(const QStringList& files) const;
    // Becomes the running instance: files handed over arrive as filesReceived. False when another
    // instance is running after all.
    bool Listen();

    static QString ServerName();
    static QString ServerNameFor(const QString& configFolder);

Q_SIGNALS:
    void filesReceived(const QStringList& files);

private:
    QLocalServer* mServer = nullptr;
};

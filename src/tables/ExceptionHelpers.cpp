// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ExceptionHelpers.h"

#include <QMutex>

#include <syslog.h>

namespace ExceptionHelpers {

namespace {

// Files are read on several threads at once: the sink is set and called under one lock.
QMutex sinkLock;

std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> current;
    return current;
}

} // namespace

void Log(const QString& message, bool flag)
{
    Q_UNUSED(flag);
    {
        const QMutexLocker locker(&sinkLock);
        if (sink()) {
            sink()(message);
            return;
        }
    }
    // The message is an argument, never the format: file text can't direct the log call.
    const QByteArray utf8 = message.toUtf8();
    syslog(LOG_USER | LOG_INFO, "%s", utf8.constData());
}

void SetLogSink(std::function<void(const QString&)> newSink)
{
    const QMutexLocker locker(&sinkLock);
    sink() = std::move(newSink);
}

} // namespace ExceptionHelpers

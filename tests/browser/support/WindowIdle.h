// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "MainWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

// Lets the event loop run until the window's work is done: the table read, the list loaded, the
// pane and the names line filled. False when it is still busy after the time-out, or gone.
inline bool WaitUntilIdle(MainWindow* window, int timeoutMs = 60000)
{
    const QPointer<MainWindow> alive(window);
    const QDeadlineTimer deadline(timeoutMs);
    while (alive && alive->isBusy() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (alive && alive->isBusy())
            QThread::msleep(1);
    }
    // What finished last may have queued a last delivery.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return alive && !alive->isBusy();
}

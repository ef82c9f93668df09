// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "EventLoopYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void YieldToEventLoop()
{
    // Reading the clock costs more than most loop steps: look at it every 32nd call only.
    // Per thread: readers also run on worker threads, where this never turns the event loop.
    thread_local unsigned calls = 0;
    if (++calls % 32 != 0)
        return;
    thread_local QElapsedTimer sinceLast;
    if (!sinceLast.isValid()) {
        sinceLast.start();
        return;
    }
    if (sinceLast.elapsed() < 10)
        return;
    sinceLast.restart();
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

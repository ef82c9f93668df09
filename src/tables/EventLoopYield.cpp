// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "EventLoopYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

thread_local const std::atomic<bool>* cancelFlag = nullptr;
thread_local unsigned calls = 0;

} // namespace

void CancelReadsOnThisThread(const std::atomic<bool>* cancelled)
{
    cancelFlag = cancelled;
}

const std::atomic<bool>* CancelFlagOfThisThread()
{
    return cancelFlag;
}

void YieldToEventLoop()
{
    // Reading the clock costs more than most loop steps: look at it every 32nd call only.
    if (++calls % 32 != 0)
        return;
    if (cancelFlag) {
        if (cancelFlag->load(std::memory_order_relaxed))
            throw ReadCancelled();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QElapsedTimer sinceLast;
    if (!sinceLast.isValid()) {
        sinceLast.start();
        return;
    }
    if (sinceLast.elapsed() < 10)
        return;
    sinceLast.restart();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

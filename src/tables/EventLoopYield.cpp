// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "EventLoopYield.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <utility>

namespace {

thread_local const std::atomic<bool>* cancelFlag = nullptr;
thread_local unsigned calls = 0;

std::atomic<bool> actionArmed {false};

std::function<void()>& nextYieldAction()
{
    static std::function<void()> action;
    return action;
}

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

void CancelReadsOnThisThread(const std::atomic<bool>* cancelled)
{
    cancelFlag = cancelled;
}

const std::atomic<bool>* CancelFlagOfThisThread()
{
    return cancelFlag;
}

void RunAtNextYield(std::function<void()> action)
{
    nextYieldAction() = std::move(action);
    actionArmed.store(bool(nextYieldAction()), std::memory_order_release);
}

void YieldToEventLoop()
{
    if (actionArmed.load(std::memory_order_relaxed) && onGuiThread()) [[unlikely]] {
        actionArmed.store(false, std::memory_order_relaxed);
        const std::function<void()> action = std::exchange(nextYieldAction(), {});
        if (action)
            action();
        return;
    }
    // Reading the clock costs more than most loop steps: look at it every 32nd call only.
    if (++calls % 32 != 0)
        return;
    if (cancelFlag) {
        if (cancelFlag->load(std::memory_order_relaxed))
            throw ReadCancelled();
        return;
    }
    if (!onGuiThread())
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

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CancelToken.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

// A job's work and its result go between threads through Qt's thread pool and futures, whose locks
// ThreadSanitizer can't see (Debian's Qt is not built for it). These say, at the hand-over, what
// those locks do: what one thread wrote before handing over, the other sees after taking over.
#if defined(__SANITIZE_THREAD__)
inline char* handOverMark()
{
    static char mark;
    return &mark;
}
#endif
inline void HandOverToOtherThread()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(handOverMark());
#endif
}
inline void TakeOverFromOtherThread()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(handOverMark());
#endif
}

// The threads of the windows' work. Qt's global pool is left to Qt: its raster paint engine splits
// a large fill between that pool's threads and waits until they are done, so work that kept them
// busy would hold every paint of the window for as long. The pool is waited for as the application
// ends, before the application's resources go, as Qt waits for its own.
inline QThreadPool& BackgroundThreads()
{
    static QThreadPool* const threads = [] {
        auto* pool = new QThreadPool;
        qAddPostRoutine([] { BackgroundThreads().waitForDone(); });
        return pool;
    }();
    return *threads;
}

// One kind of work of a window that may take longer than a frame: it runs on a thread of the pool,
// with its inputs by value and a token, and hands its result to `done` on the GUI thread. The
// latest request wins: starting the job again cancels the run under way, and a run that was
// cancelled or overtaken delivers nothing. Nothing ever waits for a run: a cancelled one ends on
// its own soon after, since it looks at its token.
//
// Work that is known to be short can run at once on the calling thread (RunNow), with the same
// rules: it overtakes whatever runs, and delivers before RunNow returns.
//
// A result that is a QObject (a document) is handed over with no thread: the work ends with
// moveToThread(nullptr), and `done` moves it to its own thread.
template<class Result> class BackgroundJob final
{
public:
    using Work = std::function<Result(const CancelToken&)>;
    using Done = std::function<void(Result&&)>;

    // The context is the object whose thread receives the results; the job ends with it.
    explicit BackgroundJob(QObject* context)
        : mContext(context)
    { }
    ~BackgroundJob() { Cancel(); }
    Q_DISABLE_COPY_MOVE(BackgroundJob)

    void Start(Work work, Done done)
    {
        Cancel();
        const CancelToken token = mSource.Token();
        auto promise = std::make_shared<QPromise<std::optional<Result>>>();
        auto* watcher = new QFutureWatcher<std::optional<Result>>(mContext);
        mWatcher = watcher;
        QObject::connect(watcher, &QFutureWatcherBase::finished, mContext, [this, watcher, done = std::move(done)] {
            watcher->deleteLater();
            if (mWatcher != watcher)
                return;
            mWatcher = nullptr;
            TakeOverFromOtherThread();
            std::optional<Result> result;
            if (watcher->future().resultCount() > 0)
                result = watcher->future().takeResult();
            if (result)
                done(std::move(*result));
        });
        watcher->setFuture(promise->future());
        promise->start();
        auto run = [promise, token, work = std::move(work)] {
            TakeOverFromOtherThread();
            std::optional<Result> result;
            try {
                result = work(token);
            } catch (const Cancelled&) {
                // Nobody wants it any more.
            } catch (const std::exception&) {
                // Out of memory, most likely: the window keeps what it shows.
            }
            if (result && !token.IsCancelled())
                promise->addResult(std::move(result));
            HandOverToOtherThread();
            promise->finish();
        };
        std::function<void()> task = std::move(run);
        HandOverToOtherThread();
        BackgroundThreads().start(std::move(task));
    }

    void RunNow(const Work& work, const Done& done)
    {
        Cancel();
        Result result = work(mSource.Token());
        done(std::move(result));
    }

    // The run under way delivers nothing.
    void Cancel()
    {
        mSource.Cancel();
        mSource = CancelSource();
        // Its watcher goes now: nothing of it may call back into a job that is gone. A run that
        // has ended may have left its result there.
        TakeOverFromOtherThread();
        delete mWatcher.data();
    }

    bool IsRunning() const { return mWatcher != nullptr; }

private:
    QObject* mContext;
    CancelSource mSource;
    QPointer<QObject> mWatcher;
};

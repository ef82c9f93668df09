// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "BackgroundJob.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <memory>
#include <vector>

class TestBackgroundJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's raster paint engine hands parts of a large fill to its global pool and waits for them:
    // while every thread of the windows' work is busy, that pool still runs a task at once.
    void busyJobs_leaveQtsPoolFree()
    {
        QObject context;
        QSemaphore started;
        QSemaphore release;
        std::vector<std::unique_ptr<BackgroundJob<int>>> jobs;
        const int threads = BackgroundThreads().maxThreadCount();
        for (int i = 0; i < threads; ++i) {
            jobs.push_back(std::make_unique<BackgroundJob<int>>(&context));
            jobs.back()->Start(
                [&started, &release](const CancelToken&) {
                    started.release();
                    release.acquire();
                    return 0;
                },
                [](int&&) {});
        }
        QVERIFY(started.tryAcquire(threads, 10000));

        QSemaphore ran;
        QThreadPool::globalInstance()->start([&ran] { ran.release(); });
        const bool ranAtOnce = ran.tryAcquire(1, 5000);
        release.release(threads);
        QVERIFY(BackgroundThreads().waitForDone(10000));
        QVERIFY(ranAtOnce);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundJob)
#include "tst_backgroundjob.moc"

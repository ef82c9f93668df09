// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "ParallelParts.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <vector>

// Begin splits a count of items into ranges, one per part. Run calls a function once per part
// index and waits for every part before rethrowing a failure.
class TestParallelParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void begin_coversEveryItemOnce_data();
    void begin_coversEveryItemOnce();
    void run_runsEachPartOnce();
    void run_rethrowsAfterAllEnded();
    void run_cancelledPartsEndTheRun();
};

void TestParallelParts::begin_coversEveryItemOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("parts");
    QTest::newRow("even") << 100 << 4;
    QTest::newRow("uneven") << 101 << 3;
    // With more parts than items, some parts get empty ranges.
    QTest::newRow("more parts than items") << 2 << 5;
    QTest::newRow("nothing") << 0 << 3;
}

void TestParallelParts::begin_coversEveryItemOnce()
{
    QFETCH(int, count);
    QFETCH(int, parts);
    // Part 0 starts at 0, the end of the last part is the count, and starts never decrease, so the
    // ranges tile the items with no gap or overlap. This holds for 101 items in 3 parts as well.
    QCOMPARE(ParallelParts::Begin(count, parts, 0), 0);
    QCOMPARE(ParallelParts::Begin(count, parts, parts), count);
    for (int part = 0; part < parts; ++part)
        QVERIFY(ParallelParts::Begin(count, parts, part) <= ParallelParts::Begin(count, parts, part + 1));
}

void TestParallelParts::run_runsEachPartOnce()
{
    // Atomics, because parts may run on different threads.
    std::vector<std::atomic<int>> runs(6);
    ParallelParts::Run(6, [&](int part) { ++runs[size_t(part)]; });
    for (const auto& count : runs)
        QCOMPARE(count.load(), 1);
}

void TestParallelParts::run_rethrowsAfterAllEnded()
{
    std::atomic<int> ended {0};
    bool thrown = false;
    try {
        // Part 2 throws while the other three finish normally.
        ParallelParts::Run(4, [&](int part) {
            if (part == 2)
                throw std::runtime_error("part 2");
            ++ended;
        });
    } catch (const std::runtime_error& e) {
        thrown = QByteArray(e.what()) == "part 2";
    }
    QVERIFY(thrown);
    // All three other parts finished, so the exception was rethrown only after the whole run
    // ended.
    QCOMPARE(ended.load(), 3);
}

// Parts that look at the token of the work that started them end it once it is cancelled: the
// run throws Cancelled after every part has stopped.
void TestParallelParts::run_cancelledPartsEndTheRun()
{
    CancelSource source;
    // Cancelled before the run starts, so the first ThrowIfCancelled in a part throws.
    source.Cancel();
    const CancelToken cancel = source.Token();
    std::atomic<int> stopped {0};
    bool thrown = false;
    try {
        ParallelParts::Run(3, [&](int part) {
            // Part 0 returns normally; parts 1 and 2 each throw Cancelled, so stopped reaches 2.
            if (part == 0)
                return;
            try {
                for (int i = 0; i < 1000; ++i)
                    cancel.ThrowIfCancelled();
            } catch (const Cancelled&) {
                ++stopped;
                throw;
            }
        });
    } catch (const Cancelled&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(stopped.load(), 2);
}

QTEST_GUILESS_MAIN(TestParallelParts)
#include "tst_parallelparts.moc"

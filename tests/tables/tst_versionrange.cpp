// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MemoryTable.h"
#include "ReleaseNoteHelpers.h"
#include "Utf8Table.h"
#include "VersionRange.h"

#include <QRandomGenerator>
#include <QTest>

class TestVersionRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalizedBound_data();
    void normalizedBound();
    void contains_data();
    void contains();
    void versionsOf_latestFirstOnceEach();
    void runsOfVersions_readAsEveryRow();
    void ranks_orderAsTheComparison();
};

void TestVersionRange::normalizedBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bound");

    QTest::newRow("short") << u"2008r2"_qs << u"2008r2"_qs;
    QTest::newRow("long") << u"2008 Release 2"_qs << u"2008r2"_qs;
    QTest::newRow("dotted year") << u"2008.2"_qs << u"2008r2"_qs;
    QTest::newRow("blanks around") << u"  5.5.4 fc2 "_qs << u"5.5.4fc2"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << u"  \t"_qs << QString();
    QTest::newRow("no version in it") << u" beta "_qs << u"beta"_qs;
}

void TestVersionRange::normalizedBound()
{
    QFETCH(QString, typed);
    QFETCH(QString, bound);
    QCOMPARE(VersionRange::NormalizedBound(typed), bound);
}

void TestVersionRange::contains_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("contains");

    QTest::newRow("no bound, a version") << QString() << QString() << u"2008r1"_qs << true;
    QTest::newRow("no bound, no version") << QString() << QString() << QString() << true;
    QTest::newRow("since, no version") << u"2008r1"_qs << QString() << QString() << false;
    QTest::newRow("until, no version") << QString() << u"2008r1"_qs << QString() << false;
    QTest::newRow("since is inclusive") << u"2008r2"_qs << QString() << u"2008r2"_qs << true;
    QTest::newRow("since, other spelling") << u"2008 Release 2"_qs << QString() << u"2008.2"_qs << true;
    QTest::newRow("before since") << u"2008r2"_qs << QString() << u"2008r1"_qs << false;
    QTest::newRow("pre-release before since") << u"2008r2"_qs << QString() << u"2008r2b3"_qs << false;
    QTest::newRow("until is inclusive") << QString() << u"2008r2"_qs << u"2008r2"_qs << true;
    QTest::newRow("after until") << QString() << u"2008r2"_qs << u"2008r2.1"_qs << false;
    QTest::newRow("pre-release before until") << QString() << u"2008r2"_qs << u"2008r2fc1"_qs << true;
    QTest::newRow("between") << u"2007r5"_qs << u"2008r3"_qs << u"2008r1"_qs << true;
    QTest::newRow("unknown typed bound") << u"2008r1.7"_qs << QString() << u"2008r2"_qs << true;
}

void TestVersionRange::contains()
{
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QString, version);
    QFETCH(bool, contains);
    const VersionRange range(since, until);
    QCOMPARE(range.Contains(version), contains);
    const MemoryTable table({MemoryTable::note(version, u"x"_qs), MemoryTable::note(version, u"y"_qs)});
    QCOMPARE(range.RowsWithin(table, 0), std::vector<char>(2, contains ? 1 : 0));
}

void TestVersionRange::versionsOf_latestFirstOnceEach()
{
    const MemoryTable table({MemoryTable::note(u"2008r1"_qs, u"a"_qs), MemoryTable::note(u"2008r3"_qs, u"b"_qs),
        MemoryTable::note(QString(), u"c"_qs), MemoryTable::note(u"2008r3b1"_qs, u"d"_qs),
        MemoryTable::note(u"2008.3"_qs, u"e"_qs), MemoryTable::note(u"2008r1"_qs, u"f"_qs),
        MemoryTable::note(u"5.5.4"_qs, u"g"_qs)});
    QCOMPARE(
        VersionOrder::VersionsOf(table, 0), QStringList({u"2008r3"_qs, u"2008r3b1"_qs, u"2008r1"_qs, u"5.5.4"_qs}));
    QCOMPARE(VersionOrder::VersionsOf(table, 9), QStringList());
}

// A table that keeps its versions as runs gives each row the range and the versions a table read
// cell by cell gives, across the batches the column is read in and after rows are removed.
void TestVersionRange::runsOfVersions_readAsEveryRow()
{
    const QStringList pool {u"2008r1"_qs, u"2008r2"_qs, u"2008r2fc1"_qs, QString(), u"2008r3"_qs, u"5.5.4"_qs};
    QRandomGenerator random(1214);
    QList<QStringList> rows;
    while (rows.size() < 100000) {
        const QString version = pool.at(random.bounded(int(pool.size())));
        for (int n = random.bounded(1, 3000); n > 0; --n)
            rows.append(MemoryTable::note(version, u"x"_qs));
    }
    Utf8Table runs(rows);
    QList<int> removed;
    QList<QStringList> left;
    for (int r = 0; r < int(rows.size()); ++r) {
        if (random.bounded(4) == 0)
            removed.append(r);
        else
            left.append(rows.at(r));
    }
    runs.RemoveRows(removed);
    const MemoryTable cells(left);

    std::vector<StringTable::Run> kept;
    QVERIFY(runs.ColumnRuns(kept, 0, 0, runs.RowCount()));
    QVERIFY(kept.size() < size_t(runs.RowCount()) / 100);
    for (const auto& [since, until] : {std::pair {u"2008r2"_qs, QString()}, std::pair {QString(), u"2008r2"_qs},
             std::pair {u"2008r2fc1"_qs, u"2008r3"_qs}}) {
        const VersionRange range(since, until);
        QVERIFY(range.RowsWithin(runs, 0) == range.RowsWithin(cells, 0));
    }
    QCOMPARE(VersionOrder::VersionsOf(runs, 0), VersionOrder::VersionsOf(cells, 0));
}

void TestVersionRange::ranks_orderAsTheComparison()
{
    const QStringList versions {u"2008r3"_qs, u"2008r1"_qs, QString(), u"2008.3"_qs, u"2008r3fc1"_qs, u"2008r3a2"_qs,
        u"2008r3b10"_qs, u"2008r3b2"_qs, u"5.5.4"_qs, u"2008r10"_qs};
    const std::vector<int> ranks = VersionOrder::Ranks(versions);
    for (qsizetype a = 0; a < versions.size(); ++a) {
        for (qsizetype b = 0; b < versions.size(); ++b) {
            const int compared = ReleaseNoteHelpers::CompareNormalizedReleaseVersions(versions.at(a), versions.at(b));
            const int byRank = ranks[size_t(a)] < ranks[size_t(b)] ? -1 : ranks[size_t(a)] > ranks[size_t(b)] ? 1 : 0;
            QCOMPARE(byRank, compared);
        }
    }
    QCOMPARE(*std::min_element(ranks.begin(), ranks.end()), 0);
}

QTEST_GUILESS_MAIN(TestVersionRange)
#include "tst_versionrange.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Exceptions.h"
#include "TableRows.h"
#include "Utf8Table.h"

#include <QTest>

class TestReleaseNoteList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removeRows_data();
    void removeRows();
    void removeRows_outOfBoundsChangesNothing();
    void columnUtf8_agreesWithCells();
};

namespace {

const QList<QStringList> fourRows {{u"alpha"_qs}, {QString()}, {u"gämma"_qs, u"g"_qs}, {u"delta"_qs}};

} // namespace

void TestReleaseNoteList::removeRows_data()
{
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("none") << QList<int> {} << QStringList {u"alpha"_qs, QString(), u"gämma\tg"_qs, u"delta"_qs};
    QTest::newRow("first") << QList<int> {0} << QStringList {QString(), u"gämma\tg"_qs, u"delta"_qs};
    QTest::newRow("empty row") << QList<int> {1} << QStringList {u"alpha"_qs, u"gämma\tg"_qs, u"delta"_qs};
    QTest::newRow("last") << QList<int> {3} << QStringList {u"alpha"_qs, QString(), u"gämma\tg"_qs};
    QTest::newRow("every other") << QList<int> {0, 2} << QStringList {QString(), u"delta"_qs};
    QTest::newRow("a run") << QList<int> {1, 2} << QStringList {u"alpha"_qs, u"delta"_qs};
    QTest::newRow("all") << QList<int> {0, 1, 2, 3} << QStringList {};
}

// The rows that stay keep their text and order, and the table goes on taking rows.
void TestReleaseNoteList::removeRows()
{
    QFETCH(QList<int>, removed);
    QFETCH(QStringList, left);
    Utf8Table table(fourRows);
    table.RemoveRows(removed);
    QCOMPARE(rowsOf(table), left);

    Utf8Table single(fourRows);
    for (qsizetype i = removed.size() - 1; i >= 0; --i)
        single.RemoveRow(removed.at(i));
    QCOMPARE(rowsOf(single), left);

    table.append({u"epsilon"_qs, u"e"_qs});
    QCOMPARE(rowsOf(table), left << u"epsilon\te"_qs);
}

void TestReleaseNoteList::removeRows_outOfBoundsChangesNothing()
{
    Utf8Table table(fourRows);
    const QStringList before = rowsOf(table);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRows({1, 4}));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRows({-1}));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRow(4));
    QCOMPARE(rowsOf(table), before);
}

void TestReleaseNoteList::columnUtf8_agreesWithCells()
{
    Utf8Table table(fourRows);
    table.RemoveRows({0});
    for (int col = -1; col <= 2; ++col) {
        std::vector<QByteArrayView> column {QByteArrayView("kept")};
        QVERIFY(table.ColumnUtf8(column, col, 0, table.RowCount()));
        QCOMPARE(column.size(), size_t(table.RowCount()) + 1);
        QCOMPARE(column.front(), QByteArrayView("kept"));
        for (int row = 0; row < table.RowCount(); ++row) {
            QString cell;
            table.GetItem(cell, row, col);
            QCOMPARE(QString::fromUtf8(column[size_t(row) + 1]), cell);
        }
    }
}

QTEST_GUILESS_MAIN(TestReleaseNoteList)
#include "tst_releasenotelist.moc"

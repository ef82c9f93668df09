// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Exceptions.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestStringTableMulti : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void empty_hasNoColumnsAndRaisesForRows();
    void rowsAreForwardedToTheSubTableThatHoldsThem();
    void removeRow_shiftsLaterRows();
    void removeRows_acrossSubTables();
    void columnUtf8_data();
    void columnUtf8();
    void readerByExtension_data();
    void readerByExtension();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir mDir;
    QString mThree;
    QString mTwo;
};

QString TestStringTableMulti::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestStringTableMulti::initTestCase()
{
    mThree = write(u"three.txt"_qs, "2008r1\n[Fix][All] A: a0\n[Fix][All] A: a1\n[Fix][All] A: a2\n");
    mTwo = write(u"two.html"_qs,
        "<html><head/><body><div><h1>Notes for X: 2008r2</h1><h2>1: B</h2><p>b0</p><h2>2: B</h2><p>b1</p></div>"
        "</body></html>");
}

void TestStringTableMulti::empty_hasNoColumnsAndRaisesForRows()
{
    StringTable_Multi table;
    QCOMPARE(table.ColCount(), 0);
    QCOMPARE(table.RowCount(), 0);
    QVERIFY(table.HasHeader());
    QCOMPARE(table.Header(1), u"1"_qs);
    QString out;
    try {
        table.GetItem(out, 0, 0);
        QFAIL("no exception");
    } catch (const OutOfBoundsException& e) {
        QCOMPARE(e.Message, u"StringTable_Multi::GetSubTableRow"_qs);
    }
}

void TestStringTableMulti::rowsAreForwardedToTheSubTableThatHoldsThem()
{
    StringTable_Multi table;
    table.Add(mThree);
    table.Add(mTwo);
    QCOMPARE(table.ColCount(), 6);
    QCOMPARE(table.RowCount(), 5);
    QCOMPARE(table.Header(5), u"Note"_qs);
    QCOMPARE(StringTableHelpers::Item(table, 3, 5), u"B: b0"_qs);
    QCOMPARE(StringTableHelpers::Item(table, 4, 5), u"B: b1"_qs);
    QCOMPARE(StringTableHelpers::Item(table, 4, 0), u"2008.2"_qs);
    QString row;
    table.GetRow(row, 0);
    QCOMPARE(row, u"2008r1\t[Fix]\t[All]\t\tA\tA: a0"_qs);
    QCOMPARE(table.RowSummary(3), u"2008.2 - Case #1\n\nB: b0"_qs);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.GetItem(row, 5, 0));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.GetItem(row, -1, 0));
}

void TestStringTableMulti::removeRow_shiftsLaterRows()
{
    StringTable_Multi table;
    table.Add(mThree);
    table.Add(mTwo);
    table.RemoveRow(0);
    QCOMPARE(table.RowCount(), 4);
    QCOMPARE(StringTableHelpers::Item(table, 3, 5), u"B: b1"_qs);
}

void TestStringTableMulti::removeRows_acrossSubTables()
{
    StringTable_Multi table;
    table.Add(mThree);
    table.Add(mTwo);
    table.RemoveRows({1, 3});
    QStringList notes;
    for (int r = 0; r < table.RowCount(); ++r)
        notes.append(StringTableHelpers::Item(table, r, 5));
    QCOMPARE(notes, QStringList({u"A: a0"_qs, u"A: a2"_qs, u"B: b1"_qs}));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRows({3}));
}

void TestStringTableMulti::columnUtf8_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inBounds");

    QTest::newRow("all") << 0 << 5 << true;
    QTest::newRow("across the files") << 2 << 2 << true;
    QTest::newRow("second file only") << 3 << 2 << true;
    QTest::newRow("none") << 5 << 0 << true;
    QTest::newRow("past the end") << 4 << 2 << false;
    QTest::newRow("before the start") << -1 << 2 << false;
}

// A range of a column is the cells of those rows, whichever file holds them.
void TestStringTableMulti::columnUtf8()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(bool, inBounds);
    StringTable_Multi table;
    table.Add(mThree);
    table.Add(mTwo);
    for (int col : {0, 5}) {
        std::vector<QByteArrayView> cells;
        if (!inBounds) {
            QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.ColumnUtf8(cells, col, first, count));
            continue;
        }
        QVERIFY(table.ColumnUtf8(cells, col, first, count));
        QCOMPARE(cells.size(), size_t(count));
        for (int i = 0; i < count; ++i)
            QCOMPARE(QString::fromUtf8(cells[size_t(i)]), StringTableHelpers::Item(table, first + i, col));
    }
}

void TestStringTableMulti::readerByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasReader");
    QTest::addColumn<int>("rows");
    QTest::newRow("upper-case TXT") << u"Notes.TXT"_qs << true << 1;
    QTest::newRow("htm has no reader") << u"notes.htm"_qs << false << 0;
    QTest::newRow("no extension") << u"notes"_qs << false << 0;
    QTest::newRow("missing txt still adds a table") << u"missing.txt"_qs << true << 0;
}

void TestStringTableMulti::readerByExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, hasReader);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (!name.startsWith(u"missing"_qs)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Fix][All] A: x\n");
    }
    StringTable_Multi table;
    QCOMPARE(table.AddFile(path), hasReader);
    QCOMPARE(int(table.SubTables().size()), hasReader ? 1 : 0);
    QCOMPARE(table.RowCount(), rows);
}

QTEST_GUILESS_MAIN(TestStringTableMulti)
#include "tst_stringtable_multi.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Exceptions.h"
#include "StringTable.h"

#include <QTest>

namespace {

// Only HasHeader is overridden, to false, so Header on this table raises. Add and RemoveRow keep
// the base behaviour, which missingOverrides_raiseWithTheirMessages expects to raise too.
class HeaderlessTable : public StringTable
{
public:
    bool HasHeader() const override { return false; }
};

// The base GetRow must consult these virtual overrides: with two columns and "|" it joins the
// items of columns 0 and 1, as getRow_followsVirtualColumnsAndDelimiter checks.
class TwoColumns : public StringTable
{
public:
    int ColCount() const override { return 2; }
    QString ColDelim() const override { return u"|"_qs; }
};

} // namespace

class TestStringTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshTable_isEmptyWithNumberedHeaders();
    void getRow_followsVirtualColumnsAndDelimiter();
    void missingOverrides_raiseWithTheirMessages_data();
    void missingOverrides_raiseWithTheirMessages();
};

// A base table has no columns or rows but still answers for any cell: Header(n) is the number n as
// text and GetItem gives "row=R, col=C". With zero columns GetRow and RowSummary still give the
// item of column 0, so row 5 reads "row=5, col=0".
void TestStringTable::freshTable_isEmptyWithNumberedHeaders()
{
    StringTable table;
    QCOMPARE(table.ColCount(), 0);
    QCOMPARE(table.RowCount(), 0);
    QVERIFY(table.HasHeader());
    QCOMPARE(table.Header(2), u"2"_qs);
    // Starting from "previous" shows that GetItem and GetRow replace the output string rather than
    // append to it.
    QString out = u"previous"_qs;
    table.GetItem(out, 3, 4);
    QCOMPARE(out, u"row=3, col=4"_qs);
    table.GetRow(out, 5);
    QCOMPARE(out, u"row=5, col=0"_qs);
    QCOMPARE(table.RowSummary(5), u"row=5, col=0"_qs);
    QCOMPARE(table.ColDelim(), u"\t"_qs);
}

void TestStringTable::getRow_followsVirtualColumnsAndDelimiter()
{
    TwoColumns table;
    QString out;
    table.GetRow(out, 1);
    QCOMPARE(out, u"row=1, col=0|row=1, col=1"_qs);
}

void TestStringTable::missingOverrides_raiseWithTheirMessages_data()
{
    // operation picks the call: 0 is Header, 1 is Add and anything else is RemoveRow. message must
    // equal the RuntimeException's Message exactly.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    QTest::newRow("Header without header") << 0 << u"StringTable::Header was called for a table with no header"_qs;
    QTest::newRow("Add") << 1 << u"StringTable::Add was called but not overridden"_qs;
    QTest::newRow("RemoveRow") << 2 << u"StringTable.RemoveRow is not supported by this table."_qs;
}

void TestStringTable::missingOverrides_raiseWithTheirMessages()
{
    QFETCH(int, operation);
    QFETCH(QString, message);
    HeaderlessTable table;
    try {
        switch (operation) {
        case 0:
            table.Header(0);
            break;
        case 1:
            table.Add(u"notes.txt"_qs);
            break;
        default:
            table.RemoveRow(0);
            break;
        }
        // Reached only when the call returned without raising.
        QFAIL("no exception");
    } catch (const RuntimeException& e) {
        QCOMPARE(e.Message, message);
    }
    // A call that raised leaves the table with no rows.
    QCOMPARE(table.RowCount(), 0);
}

QTEST_GUILESS_MAIN(TestStringTable)
#include "tst_stringtable.moc"

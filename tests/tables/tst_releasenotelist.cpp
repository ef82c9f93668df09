// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Exceptions.h"
#include "FoldedKeyTable.h"
#include "TableRows.h"
#include "Utf8Table.h"

#include <QTest>

#include <vector>

class TestReleaseNoteList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removeRows_data();
    void removeRows();
    void removeRows_outOfBoundsChangesNothing();
    void columnUtf8_agreesWithCells();
    void columnRuns_giveEachRowItsVersion_data();
    void columnRuns_giveEachRowItsVersion();
    void columnKeyHashes_followTheNotes();
    void appendRowCells_storesTheJoinedText_data();
    void appendRowCells_storesTheJoinedText();
};

namespace {

// Rows appended cell by cell beside rows appended as one text.
class CellsTable : public ReleaseNoteList
{
public:
    // The views point into cells, which lives through the whole call, so AppendRowCells reads them
    // while they are still valid.
    void appendCells(const QStringList& cells)
    {
        std::vector<QStringView> views(cells.cbegin(), cells.cend());
        // The braced lists are fixed in size, so only the one-cell and three-cell rows the tests
        // use are spelled out.
        switch (views.size()) {
        case 1:
            AppendRowCells({views[0]});
            break;
        case 3:
            AppendRowCells({views[0], views[1], views[2]});
            break;
        default:
            QFAIL("one or three cells");
        }
    }
    void appendText(const QString& text) { AppendRowText(text); }
};

// The rows are a one-cell row, an empty row, a two-cell row with a non-ASCII letter, and another
// one-cell row. rowsOf gives them back with their cells joined by tabs, as in gämma, tab, g.
const QList<QStringList> fourRows {{u"alpha"_qs}, {QString()}, {u"gämma"_qs, u"g"_qs}, {u"delta"_qs}};

} // namespace

// removed lists row indices in rising order, and left holds the tab-joined text of the rows that
// stay.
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
    // RemoveRows takes the whole list in one call.
    table.RemoveRows(removed);
    QCOMPARE(rowsOf(table), left);

    Utf8Table single(fourRows);
    // Single removals go from the last index to the first, so no removal shifts a row still
    // waiting to go: with {1, 2}, row 2 goes before row 1.
    for (qsizetype i = removed.size() - 1; i >= 0; --i)
        single.RemoveRow(removed.at(i));
    QCOMPARE(rowsOf(single), left);

    // The row appended after the removals lands at the end, after every row left.
    table.append({u"epsilon"_qs, u"e"_qs});
    QCOMPARE(rowsOf(table), left << u"epsilon\te"_qs);
}

void TestReleaseNoteList::removeRows_outOfBoundsChangesNothing()
{
    Utf8Table table(fourRows);
    const QStringList before = rowsOf(table);
    // Index 4 is one past the last of four rows. Row 1 is valid, but the call fails as a whole.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRows({1, 4}));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRows({-1}));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRow(4));
    // None of the three failing calls removed a row, not even the valid row 1.
    QCOMPARE(rowsOf(table), before);
}

// Every column, the note's included, is the row's text cut at tabs, for rows with fewer cells than
// the columns and with more, through removals and a later append.
void TestReleaseNoteList::columnUtf8_agreesWithCells()
{
    Utf8Table table(fourRows);
    // Six-cell rows follow, one with a seventh cell beyond and one with an empty last cell.
    // Removing rows 0 and 4 then drops alpha and the first six-cell row.
    table.append({u"2008r1"_qs, u"[Fix]"_qs, QString(), u"12"_qs, u"Topic"_qs, u"the note"_qs});
    table.append({u"v"_qs, u"t"_qs, u"m"_qs, u"f"_qs, u"c"_qs, u"note"_qs, u"beyond"_qs});
    table.append({u"v"_qs, u"t"_qs, u"m"_qs, u"f"_qs, u"c"_qs, QString()});
    table.RemoveRows({0, 4});
    table.append({u"after"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"Straße"_qs});
    const QStringList rows = rowsOf(table);
    // Columns run from -1 to 6. Column -1 gives an empty cell on every row, and a column a row
    // lacks gives an empty cell too, as value() does for the expected text.
    for (int col = -1; col <= 6; ++col) {
        // The kept element shows that ColumnUtf8 appends after what the vector already holds and
        // leaves that in place.
        std::vector<QByteArrayView> column {QByteArrayView("kept")};
        QVERIFY(table.ColumnUtf8(column, col, 0, table.RowCount()));
        QCOMPARE(column.size(), size_t(table.RowCount()) + 1);
        QCOMPARE(column.front(), QByteArrayView("kept"));
        for (int row = 0; row < table.RowCount(); ++row) {
            const QString expected = col < 0 ? QString() : rows.at(row).split(u'\t').value(col);
            QCOMPARE(QString::fromUtf8(column[size_t(row) + 1]), expected);
            QByteArrayView cell;
            QVERIFY(table.CellUtf8(cell, row, col));
            QCOMPARE(QString::fromUtf8(cell), expected);
        }
    }
}

void TestReleaseNoteList::columnRuns_giveEachRowItsVersion_data()
{
    QTest::addColumn<QList<int>>("removed");
    QTest::newRow("none") << QList<int> {};
    QTest::newRow("the first row") << QList<int> {0};
    QTest::newRow("a whole run") << QList<int> {2, 3, 4};
    QTest::newRow("a run but its last row") << QList<int> {2, 3};
    QTest::newRow("every other row") << QList<int> {0, 2, 4, 6, 8};
    QTest::newRow("between two runs of one version") << QList<int> {5};
    QTest::newRow("all but the last") << QList<int> {0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("the last") << QList<int> {8};
    QTest::newRow("all") << QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8};
}

// Whatever the rows removed and appended, every window of rows is covered by runs that start at
// its first row, go up, end inside it, and hold the version each of their rows has.
void TestReleaseNoteList::columnRuns_giveEachRowItsVersion()
{
    QFETCH(QList<int>, removed);
    const auto row = [](const QString& version) {
        return QStringList {version, u"[Fix]"_qs, QString(), QString(), u"T"_qs, u"n"_qs};
    };
    // Nine rows: runs of 2008r1, 2008r2 and 2008r1 again, a one-cell row whose only cell is still
    // its version, and two rows with an empty version. Two 2008r3 rows are appended after the
    // removals.
    Utf8Table table({row(u"2008r1"_qs), row(u"2008r1"_qs), row(u"2008r2"_qs), row(u"2008r2"_qs), row(u"2008r2"_qs),
        row(u"2008r1"_qs), {u"2008r1"_qs}, row(QString()), row(QString())});
    table.RemoveRows(removed);
    table.append(row(u"2008r3"_qs));
    table.append(row(u"2008r3"_qs));
    const QStringList rows = rowsOf(table);
    // Every window is tried, including those of no rows and the one that starts just past the last
    // row.
    for (int first = 0; first <= table.RowCount(); ++first) {
        for (int count = 0; first + count <= table.RowCount(); ++count) {
            // The seeded run at row -7 must survive, which shows that ColumnRuns appends to the
            // vector.
            std::vector<StringTable::Run> runs {{-7, QByteArrayView("kept")}};
            QVERIFY(table.ColumnRuns(runs, ReleaseNoteList::VersionColumn, first, count));
            QCOMPARE(runs.front().row, -7);
            runs.erase(runs.begin());
            if (count == 0) {
                QVERIFY(runs.empty());
                continue;
            }
            QVERIFY(!runs.empty());
            QCOMPARE(runs.front().row, first);
            size_t run = 0;
            // Walking the window, the walk moves to the next run only at the row where that run
            // starts, and each row's version must equal its run's cell.
            for (int r = first; r < first + count; ++r) {
                if (run + 1 < runs.size() && runs[run + 1].row == r)
                    ++run;
                QCOMPARE(QString::fromUtf8(runs[run].cell), rows.at(r).split(u'\t').first());
            }
            // The walk must reach the last run, so no run starts after the window's last row.
            QCOMPARE(run + 1, runs.size());
        }
    }
    std::vector<StringTable::Run> runs;
    // The note column gives no runs: the call returns false and appends nothing.
    QVERIFY(!table.ColumnRuns(runs, ReleaseNoteList::NoteColumn, 0, table.RowCount()));
    QVERIFY(runs.empty());
    // A window one row past the end throws.
    QVERIFY_THROWS_EXCEPTION(
        OutOfBoundsException, table.ColumnRuns(runs, ReleaseNoteList::VersionColumn, 0, table.RowCount() + 1));
}

// The note hashes kept per row stay beside their rows through removals and later appends, whichever
// way a row came in.
void TestReleaseNoteList::columnKeyHashes_followTheNotes()
{
    const auto row = [](const QString& note) {
        return QStringList {u"2008r1"_qs, u"[Fix]"_qs, QString(), QString(), u"Topic"_qs, note};
    };
    // The notes mix letter case, an empty note, a non-ASCII letter, a capitals-only spelling and a
    // character outside the basic plane.
    Utf8Table table({row(u"Listbox: crash"_qs), row(u"LISTBOX: CRASH"_qs), row(QString()), row(u"Straße"_qs),
        row(u"\U0001F600 fixed"_qs), row(u"last"_qs)});
    // Removing rows 0 and 2 leaves four rows with the capitals' row first, and appending STRASSE
    // makes five.
    table.RemoveRows({0, 2});
    table.append(row(u"STRASSE"_qs));
    CellsTable byCells;
    // This row has only three cells, so its note column is empty and must hash like an empty cell.
    byCells.appendCells({u"a"_qs, u"b"_qs, u"no note column"_qs});

    for (const ReleaseNoteList* t :
        {static_cast<const ReleaseNoteList*>(&table), static_cast<const ReleaseNoteList*>(&byCells)}) {
        // The 42 in front checks that hashes are appended after it and that it stays.
        std::vector<quint64> hashes {42};
        QVERIFY(t->ColumnKeyHashes(hashes, ReleaseNoteList::NoteColumn, 0, t->RowCount()));
        QCOMPARE(hashes.size(), size_t(t->RowCount()) + 1);
        QCOMPARE(hashes.front(), quint64(42));
        for (int r = 0; r < t->RowCount(); ++r) {
            QByteArrayView note;
            t->CellUtf8(note, r, ReleaseNoteList::NoteColumn);
            QByteArray scratch;
            // Each hash must match FoldedKeyTable::HashOf over the note bytes that CellUtf8 gives
            // for the same row.
            QCOMPARE(hashes[size_t(r) + 1], FoldedKeyTable::HashOf(note, scratch));
        }
    }
    // The first row left is the capitals' one, which hashes as its lower case.
    std::vector<quint64> hashes;
    QVERIFY(table.ColumnKeyHashes(hashes, ReleaseNoteList::NoteColumn, 0, table.RowCount()));
    QCOMPARE(hashes.size(), size_t(5));
    QByteArray scratch;
    QCOMPARE(hashes[0], FoldedKeyTable::HashOf("listbox: crash", scratch));

    std::vector<quint64> other {7};
    // Column 0 keeps no hashes: the call returns false and leaves other as it was.
    QVERIFY(!table.ColumnKeyHashes(other, 0, 0, table.RowCount()));
    QCOMPARE(other, std::vector<quint64> {7});
    // Rows 1 to 5 need six rows and the table has five, so this call throws.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.ColumnKeyHashes(other, ReleaseNoteList::NoteColumn, 1, 5));
}

void TestReleaseNoteList::appendRowCells_storesTheJoinedText_data()
{
    // The rows cover ASCII, empty cells, two-byte accents, a byte order mark, a four-byte emoji,
    // code points on either side of the UTF-8 length edges, and 3000 euro signs, which take 9000
    // bytes.
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("ascii") << QStringList {u"2008r1"_qs, u"[Fix]"_qs, u"Listbox: x"_qs};
    QTest::newRow("empty cells") << QStringList {QString(), QString(), QString()};
    QTest::newRow("one empty cell") << QStringList {QString()};
    QTest::newRow("accents between ascii") << QStringList {u"a"_qs, u"café ü"_qs, u"z"_qs};
    QTest::newRow("emoji and feff") << QStringList {u"\uFEFFx"_qs, u"\U0001F600"_qs, u"\u0800\u07FF\u007F"_qs};
    QTest::newRow("long non-ascii") << QStringList {QString(3000, u'\u20AC'), u"b"_qs, QString(5, u'\u00E9')};
}

void TestReleaseNoteList::appendRowCells_storesTheJoinedText()
{
    QFETCH(QStringList, cells);
    CellsTable byCells;
    CellsTable byText;
    // Each table gets three equal rows, so the check covers rows stored after earlier ones, not
    // only the first.
    for (int i = 0; i < 3; ++i) {
        byCells.appendCells(cells);
        byText.appendText(cells.join(u'\t'));
    }
    QCOMPARE(byCells.RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QByteArrayView cellsBytes;
        QByteArrayView textBytes;
        byCells.RowUtf8(cellsBytes, row);
        byText.RowUtf8(textBytes, row);
        // A row made from cells must match, byte for byte, the same row appended as tab-joined
        // text.
        QCOMPARE(cellsBytes, textBytes);
    }
    // The cell-built rows must also read back as the joined text itself.
    QCOMPARE(rowsOf(byCells), QStringList(3, cells.join(u'\t')));
}

QTEST_GUILESS_MAIN(TestReleaseNoteList)
#include "tst_releasenotelist.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ExceptionHelpers.h"
#include "Exceptions.h"
#include "FileFormats.h"
#include "GzipBytes.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TableRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <thread>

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
    void readFile_saysWhyNot_data();
    void readFile_saysWhyNot();
    void readFile_byteOrderMarkBeforeLatin1Text();
    void readFile_onSeveralThreadsAtOnce();
    void readFile_afterALargerFile_holdsNoneOfItsText();

private:
    // Writes bytes to name inside mDir and returns the path even when the file could not be
    // opened, so such a failure shows up later as a failed read rather than here.
    QString write(const QString& name, const QByteArray& bytes);
    // Lives for the whole test case, so the files written by initTestCase stay until every test
    // has run.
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
    // mThree is vendor text: a version line, then three notes of topic A, which become table rows
    // 0 to 2. mTwo is a page whose heading names 2008r2; its two cases become rows 3 and 4, with
    // version "2008.2". The tests below rely on adding mThree before mTwo.
    mThree = write(u"three.txt"_qs, "2008r1\n[Fix][All] A: a0\n[Fix][All] A: a1\n[Fix][All] A: a2\n");
    mTwo = write(u"two.html"_qs,
        "<html><head/><body><div><h1>Notes for X: 2008r2</h1><h2>1: B</h2><p>b0</p><h2>2: B</h2><p>b1</p></div>"
        "</body></html>");
}

void TestStringTableMulti::empty_hasNoColumnsAndRaisesForRows()
{
    // With no sub-tables there is no row to find, so GetItem raises OutOfBoundsException from the
    // lookup named in its message. ColCount, Header and HasHeader still answer.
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
    // There are six columns and 3 + 2 = 5 rows. Row 3 is the first row of mTwo, so subtracting 3
    // from a row index gives its row in that file.
    QCOMPARE(table.ColCount(), 6);
    QCOMPARE(table.RowCount(), 5);
    QCOMPARE(table.Header(5), u"Note"_qs);
    QCOMPARE(StringTableHelpers::Item(table, 3, 5), u"B: b0"_qs);
    QCOMPARE(StringTableHelpers::Item(table, 4, 5), u"B: b1"_qs);
    QCOMPARE(StringTableHelpers::Item(table, 4, 0), u"2008.2"_qs);
    QString row;
    table.GetRow(row, 0);
    // The cells of a vendor row joined with tabs: version, kind, platform, an empty fourth cell,
    // topic and note.
    QCOMPARE(row, u"2008r1\t[Fix]\t[All]\t\tA\tA: a0"_qs);
    QCOMPARE(table.RowSummary(3), u"2008.2 - Case #1\n\nB: b0"_qs);
    // Row 5 equals RowCount and row -1 lies before the first row, so both are out of bounds.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.GetItem(row, 5, 0));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.GetItem(row, -1, 0));
}

void TestStringTableMulti::removeRow_shiftsLaterRows()
{
    StringTable_Multi table;
    table.Add(mThree);
    table.Add(mTwo);
    // Removing row 0 of the first file shifts every later row down one, so the old row 4 ("B: b1")
    // is now row 3.
    table.RemoveRow(0);
    QCOMPARE(table.RowCount(), 4);
    QCOMPARE(StringTableHelpers::Item(table, 3, 5), u"B: b1"_qs);
}

void TestStringTableMulti::removeRows_acrossSubTables()
{
    StringTable_Multi table;
    table.Add(mThree);
    table.Add(mTwo);
    // Rows 1 ("A: a1") and 3 ("B: b0") lie in different files; both go and the rest keep their
    // order. With three rows left, index 3 is out of range and raises.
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

    // Ranges over the five rows. "across the files" takes rows 2 and 3, the last of mThree and the
    // first of mTwo. "none" starts at 5 with no rows and is still in bounds. 4 + 2 = 6 passes the
    // end, and -1 starts before it.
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
    // Column 0 holds the versions and column 5 the notes.
    for (int col : {0, 5}) {
        std::vector<QByteArrayView> cells;
        if (!inBounds) {
            QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.ColumnUtf8(cells, col, first, count));
            continue;
        }
        // On success there is one view per row of the range, each holding the UTF-8 of that row's
        // cell.
        QVERIFY(table.ColumnUtf8(cells, col, first, count));
        QCOMPARE(cells.size(), size_t(count));
        for (int i = 0; i < count; ++i)
            QCOMPARE(QString::fromUtf8(cells[size_t(i)]), StringTableHelpers::Item(table, first + i, col));
    }
    // The versions as runs: each file's rows numbered where they are in the whole table.
    std::vector<StringTable::Run> runs;
    if (!inBounds) {
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.ColumnRuns(runs, 0, first, count));
        return;
    }
    QVERIFY(table.ColumnRuns(runs, 0, first, count));
    // An empty range gives no runs.
    QCOMPARE(runs.empty(), count == 0);
    size_t run = 0;
    // Each run covers the rows from its own row up to the next run's row, all sharing its cell.
    // The walk moves to the next run when that run's first row is reached and checks every row
    // against the run it falls in.
    for (int row = first; row < first + count; ++row) {
        if (run + 1 < runs.size() && runs[run + 1].row == row)
            ++run;
        QVERIFY(runs[run].row <= row);
        QCOMPARE(QString::fromUtf8(runs[run].cell), StringTableHelpers::Item(table, row, 0));
    }
    // Every run must have been reached, so the last run visited is the last one. With count 0
    // there are no runs and run stays 0, hence the added 1.
    QCOMPARE(run + 1, runs.size() + (count == 0 ? 1 : 0));
}

void TestStringTableMulti::readerByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasReader");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("rows");
    // The reader is chosen by extension regardless of letter case; .htm and names without an
    // extension have none. rows is 1 for the single note line written to an existing file.
    QTest::newRow("upper-case TXT") << u"Notes.TXT"_qs << true << true << 1;
    QTest::newRow("htm has no reader") << u"notes.htm"_qs << false << false << 0;
    QTest::newRow("no extension") << u"notes"_qs << false << false << 0;
    QTest::newRow("missing txt still adds a table") << u"missing.txt"_qs << true << false << 0;
}

void TestStringTableMulti::readerByExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, hasReader);
    QFETCH(bool, read);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Names starting with "missing" are not created.
    if (!name.startsWith(u"missing"_qs)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Fix][All] A: x\n");
    }
    StringTable_Multi table;
    QString whyNot;
    // AddFile returns whether the file was read and sets whyNot only when it wasn't.
    QCOMPARE(table.AddFile(path, &whyNot), read);
    QCOMPARE(whyNot.isEmpty(), read);
    // A sub-table is added whenever the extension has a reader, even when reading fails. That
    // sub-table gives the table its six columns, with no rows.
    QCOMPARE(int(table.SubTables().size()), hasReader ? 1 : 0);
    QCOMPARE(table.RowCount(), rows);
    QCOMPARE(table.ColCount(), hasReader ? 6 : 0);
}

void TestStringTableMulti::readFile_saysWhyNot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("whyNot"); // a prefix of the reason; empty when the file is read
    QTest::addColumn<int>("rows");

    // The page parser's failures start with this prefix and go on with the parser's own message.
    const QString notWellFormed = u"not read: line 1: "_qs;
    const QString noNotes = StringTable_Multi::NoReleaseNotes;
    const QByteArray page = "<html><head/><body><div><h2>1: T</h2><p>x</p></div></body></html>";
    QTest::newRow("page") << u"a.html"_qs << page << QString() << 1;
    // Files read whole that hold no note say so.
    QTest::newRow("page of another shape") << u"a.html"_qs << QByteArray("<notes/>") << noNotes << 0;
    QTest::newRow("vendor text") << u"a.txt"_qs << QByteArray("[Fix][All] A: x\n") << QString() << 1;
    QTest::newRow("empty vendor text") << u"a.txt"_qs << QByteArray() << noNotes << 0;
    QTest::newRow("markdown without releases") << u"README.md"_qs << QByteArray("# X\n\nText.\n") << noNotes << 0;
    QTest::newRow("missing") << u"missing.txt"_qs << QByteArray() << u"not found"_qs << 0;
    QTest::newRow("missing, of no kind") << u"missing.pdf"_qs << QByteArray() << u"not found"_qs << 0;
    // The reason lists the patterns of every known kind, taken from FileFormats::PatternList.
    QTest::newRow("no reader") << u"notes.htm"_qs << page
                               << u"no reader for this kind of file ("_qs + FileFormats::PatternList() + u")"_qs << 0;
    // The reader is chosen by the name; a compressed file by its name without ".gz".
    const QByteArray markdown = "## 1.0\n- a\n- b\n";
    const QByteArray debian = "p (1.0-1) unstable; urgency=low\n\n  * a\n";
    QTest::newRow("markdown") << u"CHANGELOG.md"_qs << markdown << QString() << 2;
    QTest::newRow("markdown, long extension") << u"NEWS.Markdown"_qs << markdown << QString() << 2;
    QTest::newRow("debian changelog") << u"changelog"_qs << debian << QString() << 1;
    QTest::newRow("debian changelog, named so") << u"changelog.Debian"_qs << debian << QString() << 1;
    QTest::newRow("compressed markdown") << u"notes.md.gz"_qs << GzipBytes(markdown) << QString() << 2;
    QTest::newRow("compressed vendor text") << u"x.txt.gz"_qs << GzipBytes("[Fix][All] A: x\n") << QString() << 1;
    QTest::newRow("compressed page") << u"x.html.GZ"_qs << GzipBytes(page) << QString() << 1;
    QTest::newRow("compressed debian changelog") << u"changelog.Debian.gz"_qs << GzipBytes(debian) << QString() << 1;
    // A name ending in .gz that holds bytes which aren't gzip fails with this reason, even though
    // the name without .gz has a reader.
    QTest::newRow("compressed, not gzip") << u"changelog.Debian.gz"_qs << debian << u"not a gzip file"_qs << 0;
    // Without ".gz" the name is "notes", which has no extension and so no reader.
    QTest::newRow("compressed, of no kind")
        << u"notes.gz"_qs << GzipBytes(markdown) << u"no reader for this kind of file"_qs << 0;
    // readFile_saysWhyNot makes these three entries from their names, not from the bytes.
    QTest::newRow("folder") << u"folder.html"_qs << QByteArray() << u"a folder"_qs << 0;
    QTest::newRow("FIFO") << u"fifo.txt"_qs << QByteArray() << u"not a regular file"_qs << 0;
    QTest::newRow("device") << u"device.txt"_qs << QByteArray() << u"not a regular file"_qs << 0;
    QTest::newRow("tag mismatch") << u"a.html"_qs << QByteArray(page).replace("</p>", "</b>")
                                  << notWellFormed + u"Opening and ending tag mismatch."_qs << 0;
    QTest::newRow("empty page") << u"a.html"_qs << QByteArray() << notWellFormed << 0;
    // The length 4 keeps the zero byte, which would otherwise end the literal.
    QTest::newRow("binary page") << u"a.html"_qs << QByteArray("\x00\x01\xFF\xFE", 4) << notWellFormed << 0;
    // An HTML5 page that isn't well-formed XML, with meta and p elements never closed, is not
    // read.
    QTest::newRow("HTML5 page") << u"a.html"_qs
                                << QByteArray("<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>x</title>"
                                              "</head>\n<body><div><h2>1: T</h2><p>x</div></body></html>")
                                << notWellFormed + u"Opening and ending tag mismatch."_qs << 0;
}

void TestStringTableMulti::readFile_saysWhyNot()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, whyNot);
    QFETCH(int, rows);
    // Failed reads may log; the sink swallows the messages until it is cleared after the read.
    ExceptionHelpers::SetLogSink([](const QString&) {});
    QTemporaryDir dir;
    QString path = dir.filePath(name);
    // The name decides what to make: a folder, a FIFO, a link to /dev/null, nothing for missing
    // files, or else a file of the given bytes.
    if (name == u"folder.html"_qs) {
        QVERIFY(QDir().mkpath(path));
    } else if (name == u"fifo.txt"_qs) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (name == u"device.txt"_qs) {
        QVERIFY(QFile::link(u"/dev/null"_qs, path));
    } else if (!name.startsWith(u"missing"_qs)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starting from "stale" shows that a successful read empties the reason.
    QString reason = u"stale"_qs;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(path, reason);
    ExceptionHelpers::SetLogSink({});
    if (whyNot.isEmpty()) {
        QVERIFY2(table, qPrintable(reason));
        QCOMPARE(reason, QString());
        QCOMPARE(table->RowCount(), rows);
        return;
    }
    QVERIFY(!table);
    QVERIFY2(reason.startsWith(whyNot), qPrintable(reason));
    // When the expected prefix ends in ": ", the reason must carry more after it, so a bare prefix
    // with no message fails.
    QVERIFY2(reason.size() > whyNot.size() || !whyNot.endsWith(u": "_qs), qPrintable(reason));

    // The table's rows stay what reading gives, whether it was read or not.
    StringTable_Multi multi;
    ExceptionHelpers::SetLogSink([](const QString&) {});
    QString addWhyNot;
    // AddFile must give the same reason as ReadFile for the same file.
    QVERIFY(!multi.AddFile(path, &addWhyNot));
    ExceptionHelpers::SetLogSink({});
    QCOMPARE(addWhyNot, reason);
    QCOMPARE(multi.RowCount(), 0);
    // A file of a kind that has a reader keeps its empty table there, read or not.
    if (whyNot == StringTable_Multi::NoReleaseNotes)
        QCOMPARE(multi.SubTables().size(), size_t(1));
}

// A byte-order mark is dropped even when the text after it isn't UTF-8, so the version line is seen.
void TestStringTableMulti::readFile_byteOrderMarkBeforeLatin1Text()
{
    // The first three bytes are a UTF-8 byte-order mark, and \xE9 is é in Latin-1 but invalid as
    // UTF-8. The expected row shows the version line read as 2008r1 and the note decoded as
    // Latin-1.
    const QString path = write(u"bom.txt"_qs, "\xEF\xBB\xBFREALbasic 2008 Release 1\n[Fix][All] Caf\xE9: fixed\n");
    QString whyNot;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(path, whyNot);
    QVERIFY(table);
    QCOMPARE(rowsOf(*table), QStringList {u"2008r1\t[Fix]\t[All]\t\tCafé\tCafé: fixed"_qs});
}

void TestStringTableMulti::readFile_onSeveralThreadsAtOnce()
{
    // Two files that read, a page that doesn't parse and a path never written, so the results mix
    // rows and reasons.
    const QStringList files {mThree, mTwo, write(u"bad.html"_qs, "<html><p></html>"), mDir.filePath(u"none.txt"_qs)};
    auto readAll = [&files] {
        QStringList out;
        for (const QString& file : files) {
            QString whyNot;
            const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file, whyNot);
            out.append(table ? rowsOf(*table).join(u'\n') : whyNot);
        }
        return out;
    };
    ExceptionHelpers::SetLogSink([](const QString&) {});
    // The expected results come from one thread first. Then four threads each read everything 20
    // times, each writing only its own entry of results, and every thread's last round must match.
    const QStringList expected = readAll();
    std::vector<QStringList> results(4);
    std::vector<std::thread> threads;
    for (QStringList& result : results)
        threads.emplace_back([&result, &readAll] {
            for (int i = 0; i < 20; ++i)
                result = readAll();
        });
    for (std::thread& thread : threads)
        thread.join();
    ExceptionHelpers::SetLogSink({});
    for (const QStringList& result : results)
        QCOMPARE(result, expected);
}

// A thread's reads share its buffers: a smaller file read after a larger one holds none of the
// larger one's text.
void TestStringTableMulti::readFile_afterALargerFile_holdsNoneOfItsText()
{
    const QStringList threeRows {u"2008r1\t[Fix]\t[All]\t\tA\tA: a0"_qs, u"2008r1\t[Fix]\t[All]\t\tA\tA: a1"_qs,
        u"2008r1\t[Fix]\t[All]\t\tA\tA: a2"_qs};
    const QStringList twoRows {u"2008.2\t\t\t\t#1\tB: b0"_qs, u"2008.2\t\t\t\t#2\tB: b1"_qs};
    // A version line and 3000 notes, far longer than mThree, so a thread's buffers grow before the
    // small file is read.
    QByteArray text = "2009r1\n";
    for (int i = 0; i < 3000; ++i)
        text += "[New][Mac] Large: note " + QByteArray::number(i) + "\n";
    const QString large = write(u"large.txt"_qs, text);
    // A page of 3000 cases, which does the same for the page reader.
    QByteArray page = "<html><head/><body><div>";
    for (int i = 0; i < 3000; ++i)
        page += "<h2>" + QByteArray::number(i) + ": Large</h2><p>[Fix] page note</p>";
    const QString largePage = write(u"large.html"_qs, page + "</div></body></html>");

    QString whyNot;
    // Each large file is read before each small one. The small files' rows must match exactly, so
    // no text of a large read may show up in them.
    for (const QString& first : {large, largePage}) {
        // The returned table is a temporary, destroyed at the end of the statement and so before
        // the next read.
        QCOMPARE(StringTable_Multi::ReadFile(first, whyNot)->RowCount(), 3000);
        QCOMPARE(rowsOf(*StringTable_Multi::ReadFile(mThree, whyNot)), threeRows);
        QCOMPARE(StringTable_Multi::ReadFile(first, whyNot)->RowCount(), 3000);
        QCOMPARE(rowsOf(*StringTable_Multi::ReadFile(mTwo, whyNot)), twoRows);
    }
}

QTEST_GUILESS_MAIN(TestStringTableMulti)
#include "tst_stringtable_multi.moc"

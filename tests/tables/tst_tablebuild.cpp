// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "RowTextIndex.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TableBuild.h"
#include "support/TableRows.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <mutex>
#include <thread>

// Lets BuiltTable be stored in a QVariant. The QSignalSpy on finished needs this to record the
// signal, and the test needs it to read the result back with value<BuiltTable>().
Q_DECLARE_METATYPE(BuiltTable)

class TestTableBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void build_sameAsReadingOneFileAfterTheOther_data();
    void build_sameAsReadingOneFileAfterTheOther();
    void build_reportsEachFileOnce();
    void build_cancelledRaises();
    void build_readsAgainOnlyTheFilesThatChanged_data();
    void build_readsAgainOnlyTheFilesThatChanged();
    void background_deliversTheTable();
    void background_cancelledDeliversNothing();
    void background_deletedWhileReadingEndsItsThread();

private:
    // Writes the bytes to a file of that name inside mDir and returns the path even when the file
    // could not be opened, so a failed write only shows up later as a file that can't be read.
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir mDir;
    // These are the paths the build tests read, in order: sixteen release files with three odd
    // entries inserted among them, nineteen in all.
    QStringList mFiles;
    // Path of one text file of 400000 notes. Reading several copies of it keeps a build busy long
    // enough for a cancel to arrive while the build is still reading.
    QString mBig;
};

QString TestTableBuild::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestTableBuild::initTestCase()
{
    // Registered before any test runs, so the finished signal carrying a BuiltTable can be spied
    // on and its argument converted back.
    qRegisterMetaType<BuiltTable>();
    // Releases that repeat each other's notes, in both formats, with files that can't be read among them.
    for (int release = 1; release <= 8; ++release) {
        QByteArray text = "REALbasic 2008 Release " + QByteArray::number(release) + "\n";
        QByteArray page = "<html><head/><body><div><h1>Notes for Release 2009r" + QByteArray::number(release) + "</h1>";
        for (int note = 0; note < 50; ++note) {
            // The modulus makes early releases repeat their topics, which gives duplicate removal
            // rows to drop. Release 1 cycles through 15 numbers over 50 notes, so notes 0 and 15
            // come out identical. Release 8 cycles through 50 numbers and never repeats.
            const QByteArray n = QByteArray::number(note % (10 + release * 5));
            text += "[Fix][All] Topic " + n + ": note " + n + "\n";
            page += "<h2>" + n + ": [Mac] Topic " + n + "</h2><p>[Fix] note " + n + "</p>";
        }
        page += "</div></body></html>";
        mFiles.append(write(QStringLiteral("2008r%1.txt").arg(release), text));
        mFiles.append(write(QStringLiteral("2009r%1.html").arg(release), page));
    }
    // The three entries are inserted one after another, so each index already counts the earlier
    // inserts. The missing file ends at 3, the PDF at 7 and the broken page at 9;
    // build_reportsEachFileOnce checks the first two of these positions.
    mFiles.insert(3, mDir.filePath(u"missing.txt"_qs));
    mFiles.insert(7, write(u"other.pdf"_qs, "%PDF"));
    mFiles.insert(9, write(u"broken.html"_qs, "<html><body><p>unclosed</body>"));

    QByteArray big = "REALbasic 2010 Release 1\n";
    for (int i = 0; i < 400000; ++i)
        big += "[Fix][All] Topic: note number " + QByteArray::number(i) + "\n";
    mBig = write(u"2010r1.txt"_qs, big);
}

void TestTableBuild::build_sameAsReadingOneFileAfterTheOther_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("removeDuplicates");
    QTest::newRow("no file") << 0 << true;
    QTest::newRow("one file") << 1 << true;
    QTest::newRow("all files, duplicates removed") << -1 << true;
    QTest::newRow("all files, duplicates kept") << -1 << false;
}

void TestTableBuild::build_sameAsReadingOneFileAfterTheOther()
{
    QFETCH(int, files);
    QFETCH(bool, removeDuplicates);
    // A count of -1 stands for every file. A count of 0 gives an empty list, so the "no file" row
    // checks a build with nothing to read.
    const QStringList paths = files < 0 ? mFiles : mFiles.mid(0, files);

    // The reference result: the same files added one at a time to a single table, then
    // deduplicated with the same column arguments the test passes here.
    StringTable_Multi expected;
    for (const QString& path : paths)
        expected.AddFile(path);
    if (removeDuplicates)
        StringTableHelpers::DedupeOnColumn(expected, 5, 0);

    const BuiltTable built = TableBuild::Build(paths, removeDuplicates, true);
    QVERIFY(built.table);
    QCOMPARE(rowsOf(*built.table), rowsOf(expected));
    QVERIFY(built.index);
    QCOMPARE(built.index->rowCount(), expected.RowCount());
    // The built index must answer a search exactly as an index constructed directly over the
    // reference table does.
    QCOMPARE(
        built.index->matchingRows({u"topic 3"_qs}, true), RowTextIndex(expected).matchingRows({u"topic 3"_qs}, true));
    // whyNot holds one entry for each path given, whether or not that file could be read.
    QCOMPARE(built.whyNot.size(), paths.size());
}

void TestTableBuild::build_reportsEachFileOnce()
{
    std::mutex lock;
    QList<int> done;
    int total = -1;
    // The lock and the later sort let the check hold whichever thread each report comes from and
    // in whatever order the reports arrive. Each count from 1 to the number of files must appear
    // exactly once.
    const BuiltTable built = TableBuild::Build(mFiles, true, false, {}, [&](int filesDone, int filesInAll) {
        const std::lock_guard<std::mutex> guard(lock);
        done.append(filesDone);
        total = filesInAll;
    });
    std::sort(done.begin(), done.end());
    QList<int> expected;
    for (int i = 1; i <= mFiles.size(); ++i)
        expected.append(i);
    QCOMPARE(done, expected);
    QCOMPARE(total, int(mFiles.size()));
    // The third argument was false here, and the result carries no index.
    QVERIFY(!built.index);
    // The files that can't be read say why; the others say nothing.
    QVERIFY(!built.whyNot.at(3).isEmpty()); // missing
    QVERIFY(!built.whyNot.at(7).isEmpty()); // no reader
    QVERIFY(built.whyNot.at(0).isEmpty());
    QVERIFY(built.whyNot.at(1).isEmpty());
}

void TestTableBuild::build_cancelledRaises()
{
    CancelSource source;
    // The source is cancelled before the build starts, so Build must throw Cancelled instead of
    // returning a table.
    source.Cancel();
    bool raised = false;
    try {
        TableBuild::Build(mFiles, true, true, source.Token());
    } catch (const Cancelled&) {
        raised = true;
    }
    QVERIFY(raised);

    // Cancelled from another thread while large files are read.
    CancelSource later;
    raised = false;
    std::atomic<bool> started {false};
    // raised is a plain bool, but it is read only after join, which orders the thread's write
    // before the read.
    std::thread reader([&] {
        try {
            started = true;
            // Four copies of the large file keep the build busy long enough for the cancel below
            // to land while it reads.
            TableBuild::Build({mBig, mBig, mBig, mBig}, true, true, later.Token());
        } catch (const Cancelled&) {
            raised = true;
        }
    });
    // Waits until the thread is running before cancelling; whether the cancel lands before or
    // during the read, Build must end by throwing.
    QTRY_VERIFY(started);
    later.Cancel();
    reader.join();
    QVERIFY(raised);
}

void TestTableBuild::background_deliversTheTable()
{
    BackgroundTableBuild build(mFiles, true);
    QSignalSpy finished(&build, &BackgroundTableBuild::finished);
    QSignalSpy progress(&build, &BackgroundTableBuild::progress);
    build.start();
    // start returns at once while the work goes on.
    QVERIFY(build.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QVERIFY(!build.isRunning());
    const BuiltTable built = finished.first().first().value<BuiltTable>();
    // The table delivered in the background must match a direct build of the same files with the
    // same duplicate setting.
    QCOMPARE(rowsOf(*built.table), rowsOf(*TableBuild::Build(mFiles, true, false).table));
    // Progress is sampled: it only grows, and its last word is every file.
    QVERIFY(!progress.isEmpty());
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i).at(0).toInt() > progress.at(i - 1).at(0).toInt());
    QCOMPARE(progress.last().at(0).toInt(), int(mFiles.size()));
    QCOMPARE(progress.last().at(1).toInt(), int(mFiles.size()));
}

void TestTableBuild::background_cancelledDeliversNothing()
{
    BackgroundTableBuild build({mBig, mBig, mBig}, true);
    QSignalSpy finished(&build, &BackgroundTableBuild::finished);
    build.start();
    build.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!build.isRunning(), 30000);
    // Delivers any queued finished signal before counting, so a late delivery would still be
    // caught.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);
}

void TestTableBuild::background_deletedWhileReadingEndsItsThread()
{
    // Deleting the object waits only for the thread to notice the cancel, not for the read.
    QElapsedTimer clock;
    auto* build = new BackgroundTableBuild({mBig, mBig, mBig, mBig}, true);
    QSignalSpy finished(build, &BackgroundTableBuild::finished);
    build->start();
    // The short wait lets reading begin before the object is deleted.
    QTest::qWait(20);
    clock.start();
    delete build;
    // The time is only logged, not compared with a limit.
    const qint64 waited = clock.elapsed();
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);
    qInfo("deleting a build under way took %lld ms", waited);

    // deleteWhenDone: the object goes once its thread has ended.
    QPointer<BackgroundTableBuild> later = new BackgroundTableBuild({mBig, mBig}, true);
    later->start();
    // Called while the thread still runs; the object must stay alive until that thread has ended.
    later->deleteWhenDone();
    QTRY_VERIFY_WITH_TIMEOUT(later.isNull(), 30000);
}

void TestTableBuild::build_readsAgainOnlyTheFilesThatChanged_data()
{
    QTest::addColumn<bool>("removeDuplicates");
    QTest::newRow("duplicates removed") << true;
    QTest::newRow("duplicates kept") << false;
}

// A build that takes the tables of an earlier one reads again only the file that changed since,
// and gives the table a build of everything from scratch gives; the earlier tables stay whole.
void TestTableBuild::build_readsAgainOnlyTheFilesThatChanged()
{
    QFETCH(bool, removeDuplicates);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 1; i <= 4; ++i) {
        const QString path = dir.filePath(QStringLiteral("2011r%1.txt").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("REALbasic 2011 Release " + QByteArray::number(i)
            + "\n[Fix][All] Same: a note\n[New][All] Own: note " + QByteArray::number(i) + "\n");
        paths.append(path);
    }
    // An empty FilesRead gives nothing to reuse, so every file is read and recorded in first.read,
    // keyed by path.
    const BuiltTable first = TableBuild::Build(paths, removeDuplicates, FilesRead());
    QVERIFY(first.read);
    QCOMPARE(first.read->files.size(), 4);
    const QStringList firstRows = rowsOf(*first.table);

    // The second file gets another note, and another size: its stamp changes.
    {
        QFile file(paths.at(1));
        QVERIFY(file.open(QIODevice::Append));
        file.write("[Fix][All] Later: added\n");
    }
    // Passing first.read lets this build reuse the tables of files whose stamp has not changed.
    const BuiltTable second = TableBuild::Build(paths, removeDuplicates, *first.read);
    for (int i : {0, 2, 3})
        QCOMPARE(second.read->files.value(paths.at(i)).table, first.read->files.value(paths.at(i)).table);
    QVERIFY(second.read->files.value(paths.at(1)).table != first.read->files.value(paths.at(1)).table);
    // Reuse must not change the result: the table equals a fresh build that has no earlier reads
    // to draw on.
    QCOMPARE(rowsOf(*second.table), rowsOf(*TableBuild::Build(paths, removeDuplicates, false).table));
    QVERIFY(rowsOf(*second.table).contains(u"2011r2\t[Fix]\t[All]\t\tLater\tLater: added"_qs));
    // The tables kept from the first build still hold every row they read.
    QCOMPARE(first.read->files.value(paths.at(0)).table->RowCount(), 2);
    QCOMPARE(rowsOf(*first.table), firstRows);
}

QTEST_GUILESS_MAIN(TestTableBuild)
#include "tst_tablebuild.moc"

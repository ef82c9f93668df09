// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "GzipBytes.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList_Debian.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList rowsOf(const StringTable& table)
{
    QStringList rows;
    QString row;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        rows.append(row);
    }
    return rows;
}

QByteArray fixture()
{
    QFile file(QStringLiteral(QUORLIN_TEST_DATA "/changelog.Debian"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList fixtureRows {
    u"1:2.0~rc1-1\t[Ann Example]\t[unstable]\t\tNew upstream\tNew upstream release candidate.\n"
    "- Drop patch fix-build.patch, applied upstream.\n- Refresh the other patches."_qs,
    u"1:2.0~rc1-1\t[Ann Example]\t[unstable]\t1000001,1000002\tRead Markdown\t"
    "Read Markdown changelogs (Closes: #1000001, #1000002)"_qs,
    u"1:2.0~rc1-1\t[Bob Example]\t[unstable]\t\tCVE-2024-0001, CVE-2024-0002\t"
    "Fix CVE-2024-0001 and CVE-2024-0002: a crafted file could crash the reader."_qs,
    u"1.9-2+deb12u1\t\t[bookworm-security]\t999999\tdebian/control\tdebian/control: build with zlib. Closes: bug#999999"_qs,
    u"1.9-1\t\t[unstable]\t\tInitial release.\tInitial release."_qs,
};

} // namespace

class TestReleaseNoteListDebian : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixture_givesItsNotes();
    void entries_data();
    void entries();
    void gzip_isReadLikeThePlainFile_data();
    void gzip_isReadLikeThePlainFile();
    void feedback_opensTheBugPage();
    void releases_orderByDebiansRules();
};

void TestReleaseNoteListDebian::fixture_givesItsNotes()
{
    ReleaseNoteList_Debian table;
    table.AddText(QString::fromUtf8(fixture()));
    QCOMPARE(rowsOf(table), fixtureRows);
    QCOMPARE(table.RowSummary(2),
        u"1:2.0~rc1-1 [unstable] [Bob Example] - CVE-2024-0001, CVE-2024-0002\n\n"
        "Fix CVE-2024-0001 and CVE-2024-0002: a crafted file could crash the reader."_qs);
}

void TestReleaseNoteListDebian::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("items before any entry are no notes") << u"  * stray\nfoo (1.0) unstable; urgency=low\n  * kept\n"_qs
                                                         << QStringList {u"1.0\t\t[unstable]\t\tkept\tkept"_qs};
    QTest::newRow("text without a marker is a note")
        << u"foo (0.1) experimental; urgency=low\n\n  Initial upload.\n\n -- A <a@b>  date\n"_qs
        << QStringList {u"0.1\t\t[experimental]\t\tInitial upload.\tInitial upload."_qs};
    QTest::newRow("a paragraph inside an item")
        << u"foo (1.0) unstable; urgency=low\n  * first\n\n    more\n  * second\n"_qs
        << QStringList {u"1.0\t\t[unstable]\t\tfirst\tfirst\n\nmore"_qs, u"1.0\t\t[unstable]\t\tsecond\tsecond"_qs};
    QTest::newRow("tabs and several distributions") << u"foo (2.0) stable\tunstable; urgency=low\n\t* a\tb\n"_qs
                                                    << QStringList {u"2.0\t\t[stable unstable]\t\ta b\ta b"_qs};
    QTest::newRow("an author group ends at the next entry")
        << u"foo (2.0) unstable; urgency=low\n  [ A ]\n  * x\n -- A\nfoo (1.0) unstable; urgency=low\n  * y\n"_qs
        << QStringList {u"2.0\t[A]\t[unstable]\t\tx\tx"_qs, u"1.0\t\t[unstable]\t\ty\ty"_qs};
    QTest::newRow("an upstream changelog gives nothing")
        << u"2024-01-01  Ann  <a@b>\n\n\t* src/x.c: fix.\n"_qs << QStringList();
    QTest::newRow("an upstream release line is no entry")
        << u"0.10.0 (2018-09-07)\n===\n\n* [BUG #1](u): fix\n"_qs << QStringList();
    QTest::newRow("an empty item adds nothing") << u"foo (1) u; urgency=low\n  *\n  * \n"_qs << QStringList();
}

void TestReleaseNoteListDebian::entries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    ReleaseNoteList_Debian table;
    table.AddText(text);
    QCOMPARE(rowsOf(table), rows);
}

void TestReleaseNoteListDebian::gzip_isReadLikeThePlainFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("whyNot");
    const QByteArray gzip = GzipBytes(fixture());
    QTest::newRow("plain") << u"changelog.Debian"_qs << fixture() << QString();
    QTest::newRow("compressed") << u"changelog.Debian.gz"_qs << gzip << QString();
    QTest::newRow("per architecture") << u"changelog.Debian.amd64.gz"_qs << gzip << QString();
    QTest::newRow("two members") << u"changelog.gz"_qs << GzipBytes(fixture().left(300)) + GzipBytes(fixture().mid(300))
                                 << QString();
    QTest::newRow("not gzip") << u"changelog.Debian.gz"_qs << fixture() << u"not a gzip file"_qs;
    QTest::newRow("cut short") << u"changelog.Debian.gz"_qs << gzip.left(gzip.size() / 2)
                               << u"not read: the gzip data ends too soon"_qs;
    QByteArray damaged = gzip;
    damaged[gzip.size() - 6] = char(damaged[gzip.size() - 6] ^ 0x55); // the checksum
    QTest::newRow("damaged") << u"changelog.Debian.gz"_qs << damaged
                             << u"not read: damaged gzip data (incorrect data check)"_qs;
    QTest::newRow("empty") << u"changelog.gz"_qs << QByteArray() << u"not a gzip file"_qs;
}

void TestReleaseNoteListDebian::gzip_isReadLikeThePlainFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, whyNot);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString reason;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file.fileName(), reason);
    QCOMPARE(reason, whyNot);
    QCOMPARE(bool(table), whyNot.isEmpty());
    if (table)
        QCOMPARE(rowsOf(*table), fixtureRows);
    // The reader's own Add reads the same way and adds nothing from a file it can't read.
    ReleaseNoteList_Debian direct;
    direct.Add(file.fileName());
    QCOMPARE(direct.RowCount(), whyNot.isEmpty() ? int(fixtureRows.size()) : 0);
}

void TestReleaseNoteListDebian::feedback_opensTheBugPage()
{
    StringTable_Multi multi;
    multi.AddTable(std::make_unique<StringTable>());
    multi.AddTable(std::make_unique<ReleaseNoteList_Debian>());
    auto table = std::make_unique<ReleaseNoteList_Debian>();
    table->AddText(QString::fromUtf8(fixture()));
    multi.AddTable(std::move(table));
    QCOMPARE(multi.FeedbackUrl(1, u"1000002"_qs), u"https://bugs.debian.org/1000002"_qs);
    QCOMPARE(multi.FeedbackUrl(1, u"1234"_qs), QString()); // not a bug of this row
    QCOMPARE(multi.FeedbackUrl(0, u"1000002"_qs), QString());
}

// De-duplication keeps the note of the oldest release, in Debian's order, whatever the order of
// the entries in the file.
void TestReleaseNoteListDebian::releases_orderByDebiansRules()
{
    auto table = std::make_unique<ReleaseNoteList_Debian>();
    table->AddText(u"p (1.0-1) u; urgency=low\n  * Same.\np (1.0~rc1-1) u; urgency=low\n  * Same.\n"
                   "p (1:0.1-1) u; urgency=low\n  * Other.\np (2.0-1) u; urgency=low\n  * Other.\n"_qs);
    StringTable_Multi multi;
    multi.AddTable(std::move(table));
    StringTableHelpers::DedupeOnColumn(multi, 5, 0);
    QCOMPARE(
        rowsOf(multi), (QStringList {u"1.0~rc1-1\t\t[u]\t\tSame.\tSame."_qs, u"2.0-1\t\t[u]\t\tOther.\tOther."_qs}));
}

QTEST_GUILESS_MAIN(TestReleaseNoteListDebian)
#include "tst_releasenotelist_debian.moc"

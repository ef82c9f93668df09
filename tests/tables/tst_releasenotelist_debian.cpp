// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "GzipBytes.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList_Debian.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Asks GetRow for each index from 0 to RowCount()-1, reusing one buffer, so comparing the result
// checks row order as well as content.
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

// Reads the changelog.Debian sample from the test data directory. If the file can't be opened the
// result is empty, which the callers then see as no rows.
QByteArray fixture()
{
    QFile file(QStringLiteral(QUORLIN_TEST_DATA "/changelog.Debian"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One row per changelog item, with tab-separated cells: version, type (always empty here),
// distributions in brackets, closed bug numbers joined by commas, topic, then the item text with
// sub-items as "- " lines. The third row's topic is its CVE names; the others take a short lead of
// their text.
const QStringList fixtureRows {
    u"1:2.0~rc1-1\t\t[unstable]\t\tNew upstream\tNew upstream release candidate.\n"
    "- Drop patch fix-build.patch, applied upstream.\n- Refresh the other patches."_qs,
    u"1:2.0~rc1-1\t\t[unstable]\t1000001,1000002\tRead Markdown\t"
    "Read Markdown changelogs (Closes: #1000001, #1000002)"_qs,
    u"1:2.0~rc1-1\t\t[unstable]\t\tCVE-2024-0001, CVE-2024-0002\t"
    "Fix CVE-2024-0001 and CVE-2024-0002: a crafted file could crash the reader."_qs,
    u"1.9-2+deb12u1\t\t[bookworm-security]\t999999\tdebian/control\tdebian/control: build with zlib. Closes: bug#999999"_qs,
    u"1.9-1\t\t[unstable]\t\tInitial release.\tInitial release."_qs,
};

} // namespace

// Data-driven Qt tests. Each X_data slot declares columns and named rows, and the matching X slot
// fetches one row at a time.
class TestReleaseNoteListDebian : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixture_givesItsNotes();
    void entries_data();
    void entries();
    void closes_data();
    void closes();
    void cveNames_data();
    void cveNames();
    void hugeItem_noticesCancellation_data();
    void hugeItem_noticesCancellation();
    void gzip_isReadLikeThePlainFile_data();
    void gzip_isReadLikeThePlainFile();
    void feedback_opensTheBugPage();
    void productsAndAuthors_data();
    void productsAndAuthors();
    void dedupe_onlyCopiesOfOneRelease();
};

// Reads the whole fixture, then checks every row and the summary of row 2. That summary's first
// line joins the version, the distribution, an author in brackets taken from the fixture and the
// topic; a blank line and the item text follow.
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
    // The "* stray" item comes before any "name (version) dist; ..." header, so only "kept"
    // becomes a row.
    QTest::newRow("items before any entry are no notes") << u"  * stray\nfoo (1.0) unstable; urgency=low\n  * kept\n"_qs
                                                         << QStringList {u"1.0\t\t[unstable]\t\tkept\tkept"_qs};
    // An entry with no "*" item still gives one note from its paragraph; the " -- " trailer line
    // adds nothing.
    QTest::newRow("text without a marker is a note")
        << u"foo (0.1) experimental; urgency=low\n\n  Initial upload.\n\n -- A <a@b>  date\n"_qs
        << QStringList {u"0.1\t\t[experimental]\t\tInitial upload.\tInitial upload."_qs};
    // A blank line inside an item stays as "\n\n", and the continuation's indent is dropped.
    QTest::newRow("a paragraph inside an item")
        << u"foo (1.0) unstable; urgency=low\n  * first\n\n    more\n  * second\n"_qs
        << QStringList {u"1.0\t\t[unstable]\t\tfirst\tfirst\n\nmore"_qs, u"1.0\t\t[unstable]\t\tsecond\tsecond"_qs};
    // Tabs become blanks: "a\tb" gives "a b". Both distributions share one bracket, separated by a
    // blank.
    QTest::newRow("tabs and several distributions") << u"foo (2.0) stable\tunstable; urgency=low\n\t* a\tb\n"_qs
                                                    << QStringList {u"2.0\t\t[stable unstable]\t\ta b\ta b"_qs};
    // Neither upstream style matches the Debian entry header, so no row comes from either.
    QTest::newRow("an upstream changelog gives nothing")
        << u"2024-01-01  Ann  <a@b>\n\n\t* src/x.c: fix.\n"_qs << QStringList();
    QTest::newRow("an upstream release line is no entry")
        << u"0.10.0 (2018-09-07)\n===\n\n* [BUG #1](u): fix\n"_qs << QStringList();
    // An item that is only a marker, or a marker and a blank, gives no row.
    QTest::newRow("an empty item adds nothing") << u"foo (1) u; urgency=low\n  *\n  * \n"_qs << QStringList();
    // "[#31473]" is indented deeper than the items' margin, so it joins the item's text with a
    // single blank. Compare the author lines in the last row, which sit at the margin.
    QTest::newRow("a line in brackets inside an item goes on with it")
        << u"bc (1.0) u; urgency=low\n  * configure.in: changed test\n    for readline.\n    [#31473]\n  * next\n"_qs
        << QStringList {u"1.0\t\t[u]\t\tconfigure.in\tconfigure.in: changed test for readline. [#31473]"_qs,
               u"1.0\t\t[u]\t\tnext\tnext"_qs};
    // Sub-items marked "+" become "- " lines of their parent item. The CVE names found in the
    // bracketed continuation lines make the topic, in the order first seen.
    QTest::newRow("a line in brackets inside a sub-item goes on with it")
        << u"gnutls (3.7) u; urgency=low\n  * Cherry-pick fixes:\n     + libgnutls: fix a NULL pointer\n"
           "       dereference.\n       [GNUTLS-SA-2025-07-07-4, CVSS: medium] [CVE-2025-6395]\n"
           "     + certtool: fix an overrun [GNUTLS-SA-2025-07-07-3, CVSS: low]\n       [CVE-2025-32990]\n"_qs
        << QStringList {u"3.7\t\t[u]\t\tCVE-2025-6395, CVE-2025-32990\tCherry-pick fixes:\n"
                        "- libgnutls: fix a NULL pointer dereference. [GNUTLS-SA-2025-07-07-4, CVSS: medium] "
                        "[CVE-2025-6395]\n- certtool: fix an overrun [GNUTLS-SA-2025-07-07-3, CVSS: low] "
                        "[CVE-2025-32990]"_qs};
    // After a paragraph break, an indented bracketed line is still text, kept after "\n\n".
    QTest::newRow("a line in brackets after a paragraph break inside an item")
        << u"p (1.0) u; urgency=low\n  * fix x\n\n    [smcv: Adjust commit message]\n"_qs
        << QStringList {u"1.0\t\t[u]\t\tfix x\tfix x\n\n[smcv: Adjust commit message]"_qs};
    // Bracketed lines at the items' margin name an author and are left out of the rows' text, so
    // only a, b and c remain.
    QTest::newRow("an author at the items' margin after an item")
        << u"p (1.0) u; urgency=low\n  * a\n  [Ann Example]\n  * b\n   [ Bob ]\n  * c\n"_qs
        << QStringList {u"1.0\t\t[u]\t\ta\ta"_qs, u"1.0\t\t[u]\t\tb\tb"_qs, u"1.0\t\t[u]\t\tc\tc"_qs};
}

void TestReleaseNoteListDebian::productsAndAuthors_data()
{
    // Per row: its product, and its author as the row's summary names it.
    QTest::addColumn<QString>("text");
    // One product per row, in row order.
    QTest::addColumn<QStringList>("products");
    // One author per row; an empty string means the row has no author.
    QTest::addColumn<QStringList>("authors");
    // The product is the source package name in front of the parenthesis.
    QTest::newRow("the source package of each entry")
        << u"curl (7.88.1-10+deb12u5) bookworm-security; urgency=medium\n  * a\n -- X\n"
           "curl (7.88.1-10) unstable; urgency=medium\n  * b\n -- X\n"_qs
        << QStringList {u"curl"_qs, u"curl"_qs} << QStringList {QString(), QString()};
    // Each entry keeps its own name, so the older entries of a renamed package stay "old-name".
    QTest::newRow("a file that holds an older package's entries")
        << u"new-name (2.0) unstable; urgency=low\n  * Renamed.\n -- X\nold-name (1.0) unstable; urgency=low\n"
           "  * First.\n -- X\n"_qs
        << QStringList {u"new-name"_qs, u"old-name"_qs} << QStringList {QString(), QString()};
    // "[ A ]" holds only until the next header: x has author A, and y in the 1.0 entry has none.
    QTest::newRow("an author group ends at the next entry")
        << u"foo (2.0) unstable; urgency=low\n  [ A ]\n  * x\n -- A\nfoo (1.0) unstable; urgency=low\n  * y\n"_qs
        << QStringList {u"foo"_qs, u"foo"_qs} << QStringList {u"A"_qs, QString()};
    // "   [ Bob ]", one blank further in, still names an author and is trimmed to "Bob". The empty
    // "[ ]" ends the group, so d has no author.
    QTest::newRow("an author at the items' margin after an item")
        << u"p (1.0) u; urgency=low\n  * a\n  [Ann Example]\n  * b\n   [ Bob ]\n  * c\n  [ ]\n  * d\n"_qs
        << QStringList {u"p"_qs, u"p"_qs, u"p"_qs, u"p"_qs}
        << QStringList {QString(), u"Ann Example"_qs, u"Bob"_qs, QString()};
}

// The author of an item is no kind of change: its Type stays empty and the row's summary names
// the author instead, after the distribution.
void TestReleaseNoteListDebian::productsAndAuthors()
{
    QFETCH(QString, text);
    QFETCH(QStringList, products);
    QFETCH(QStringList, authors);
    ReleaseNoteList_Debian table;
    table.AddText(text);
    // Each data row gives exactly as many products as the text has items.
    QCOMPARE(table.RowCount(), products.size());
    for (int r = 0; r < table.RowCount(); ++r) {
        QCOMPARE(table.Product(r), products.at(r));
        QCOMPARE(table.Author(r), authors.at(r));
        QString type;
        // Column 1 is the type.
        table.GetItem(type, r, 1);
        QCOMPARE(type, QString());
        QString misc;
        // Column 2 holds the bracketed distribution, for example "[u]". With author "Ann Example"
        // the summary's first line must hold "[u] [Ann Example]", and no such bracket may follow
        // when the author is empty.
        table.GetItem(misc, r, 2);
        const QString opening = table.RowSummary(r).section(u'\n', 0, 0);
        QCOMPARE(opening.contains(misc + u" ["_qs + authors.at(r) + u']'), !authors.at(r).isEmpty());
    }
    // The authors stay with their rows when rows before them go.
    if (table.RowCount() > 1) {
        const QString last = table.Author(table.RowCount() - 1);
        // In the four-row case the last author is empty. If authors stayed at their indexes after
        // row 0 went, Author(2) would read "Bob" and this check would fail.
        table.RemoveRows({0});
        QCOMPARE(table.Author(table.RowCount() - 1), last);
    }
}

void TestReleaseNoteListDebian::entries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    ReleaseNoteList_Debian table;
    // The text is read from memory, not from a file.
    table.AddText(text);
    QCOMPARE(rowsOf(table), rows);
}

void TestReleaseNoteListDebian::closes_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("feedback");
    // "#", "bug#" and "Bug# " all mark a number.
    QTest::newRow("the policy's form") << u"Fix (Closes: #1, #2, bug#3, Bug# 4)"_qs << u"1,2,3,4"_qs;
    // After a comma a number needs no mark.
    QTest::newRow("numbers without a mark after a comma") << u"Closes: #5, 6, 7"_qs << u"5,6,7"_qs;
    QTest::newRow("separated by blanks") << u"Fix (Closes: #941082 #941306)"_qs << u"941082,941306"_qs;
    // "and" also joins numbers; "many others" has no number and ends the list.
    QTest::newRow("separated by and") << u"Closes: #8, #9 and #10 and many others"_qs << u"8,9,10"_qs;
    // "closes:" matches in any case, needs no blank after its colon, and takes "# 13" and "##14".
    QTest::newRow("no blank, odd marks") << u"closes:Bug#11,Bug#12; Closes:# 13. Closes: ##14."_qs << u"11,12,13,14"_qs;
    QTest::newRow("over a line end") << u"Fix it. Closes:\n    #15, #16"_qs << u"15,16"_qs;
    // Numbers after "LP:" are skipped, even in the same sentence as a Closes list.
    QTest::newRow("Launchpad bugs are not Debian's") << u"Closes: #17. LP: #18. Closes: #19, LP: #20"_qs << u"17,19"_qs;
    // A bare number not after a comma ends the list, so 2 is no bug.
    QTest::newRow("a number after a list is no bug") << u"Closes: #21 2 more fixes"_qs << u"21"_qs;
    QTest::newRow("a CVE after a list") << u"Closes: #22; CVE-2024-0001"_qs << u"22"_qs;
    // A repeated number is kept once, in the order first seen.
    QTest::newRow("each bug once") << u"Closes: #23, #23. Closes: #23"_qs << u"23"_qs;
    // "Closes:" followed by no number gives nothing, and "bug #24" outside a list doesn't count.
    QTest::newRow("no number") << u"Closes: nothing yet; bug #24"_qs << QString();
    // "closes" without its colon starts no list.
    QTest::newRow("no list") << u"Fix #25 and closes #26"_qs << QString();
    QStringList many;
    // Gives numbers 100000 to 111999. The list runs to the end of a single item, and every number
    // must come back in order.
    for (int n = 0; n < 12000; ++n)
        many.append(QString::number(100000 + n));
    QTest::newRow("twelve thousand") << u"Closes: #"_qs + many.join(u", #"_qs) << many.join(u',');
}

void TestReleaseNoteListDebian::closes()
{
    QFETCH(QString, item);
    QFETCH(QString, feedback);
    ReleaseNoteList_Debian table;
    // Each item is wrapped as the only "*" item of a minimal entry, so exactly one row results;
    // column 3 holds its closed bugs.
    table.AddText(u"p (1.0) u; urgency=low\n  * "_qs + item + u"\n"_qs);
    QCOMPARE(table.RowCount(), 1);
    QString cell;
    table.GetItem(cell, 0, 3);
    QCOMPARE(cell, feedback);
}

void TestReleaseNoteListDebian::cveNames_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("topic");
    // Names are written in capitals and kept once each in the order first seen, so
    // "cve-2024-10002" becomes "CVE-2024-10002".
    QTest::newRow("in capitals, each once")
        << u"Fix CVE-2024-0001 and cve-2024-10002 (CVE-2024-0001)"_qs << u"CVE-2024-0001, CVE-2024-10002"_qs;
    // None of the three is a whole name, so the topic falls back to the item's lead instead of
    // naming CVEs.
    QTest::newRow("not part of a word") << u"Fix XCVE-2024-0001, CVE-2024-0002a and CVE-2024-0003_1"_qs
                                        << u"Fix XCVE-2024-0001,"_qs;
    // A name needs a four-digit year and at least four digits after it, so neither "CVE-24-0001"
    // nor "CVE-2024-123" counts.
    QTest::newRow("a short number is none") << u"Fix CVE-24-0001 and CVE-2024-123"_qs << u"Fix CVE-24-0001"_qs;
    // The Closes list is taken out of the topic and its colon doesn't end it, leaving "Fix it ()"
    // from the text before the later colon.
    QTest::newRow("a Closes colon ends no topic") << u"Fix it (Closes: #1): done"_qs << u"Fix it ()"_qs;
    QStringList many;
    // Names CVE-2024-10000 to CVE-2024-49999, all of which must come back joined by ", ".
    for (int n = 0; n < 40000; ++n)
        many.append(u"CVE-2024-"_qs + QString::number(10000 + n));
    QTest::newRow("forty thousand") << u"Fix "_qs + many.join(u' ') << many.join(u", "_qs);
}

void TestReleaseNoteListDebian::cveNames()
{
    QFETCH(QString, item);
    QFETCH(QString, topic);
    ReleaseNoteList_Debian table;
    table.AddText(u"p (1.0) u; urgency=low\n  * "_qs + item + u"\n"_qs);
    QCOMPARE(table.RowCount(), 1);
    QString cell;
    // Column 4 is the topic.
    table.GetItem(cell, 0, 4);
    QCOMPARE(cell, topic);
}

void TestReleaseNoteListDebian::hugeItem_noticesCancellation_data()
{
    QTest::addColumn<QString>("item");
    // 400000 characters with no mark or name at all.
    QTest::newRow("plain text") << QString(400000, u'x');
    QString closes = u"Closes: #1"_qs;
    QString cves = u"Fix"_qs;
    // Builds a Closes list of 40001 numbers and an item with 40000 CVE names, each in a single
    // item.
    for (int n = 0; n < 40000; ++n) {
        closes += u", #"_qs + QString::number(n);
        cves += u" CVE-2024-"_qs + QString::number(10000 + n);
    }
    QTest::newRow("a long Closes list") << closes;
    QTest::newRow("many CVE names") << cves;
    // A single number of 400000 digits after the Closes mark.
    QTest::newRow("one long number") << u"Closes: #"_qs + QString(400000, u'7');
}

// A read notices that it was cancelled while it looks through one huge item for its bugs and CVE
// names, not only between lines.
void TestReleaseNoteListDebian::hugeItem_noticesCancellation()
{
    QFETCH(QString, item);
    CancelSource source;
    // The source is cancelled before any call, so each call must throw Cancelled while working on
    // the one item.
    source.Cancel();
    QVERIFY_THROWS_EXCEPTION(Cancelled, ReleaseNoteList_Debian::ClosedBugs(item, source.Token()));
    QVERIFY_THROWS_EXCEPTION(Cancelled, ReleaseNoteList_Debian::CveNames(item, source.Token()));
    // Read whole, the item's text is looked through with the reader's token.
    ReleaseNoteList_Debian table;
    // The token is set before AddText, so reading the whole text must throw as well.
    table.SetCancelToken(source.Token());
    QVERIFY_THROWS_EXCEPTION(Cancelled, table.AddText(u"p (1.0-1) unstable; urgency=low\n\n  * "_qs + item + u"\n"_qs));
}

void TestReleaseNoteListDebian::gzip_isReadLikeThePlainFile_data()
{
    QTest::addColumn<QString>("name");
    // The bytes written under that name.
    QTest::addColumn<QByteArray>("bytes");
    // The reason ReadFile should give; empty means the file must be read.
    QTest::addColumn<QString>("whyNot");
    const QByteArray gzip = GzipBytes(fixture());
    QTest::newRow("plain") << u"changelog.Debian"_qs << fixture() << QString();
    QTest::newRow("compressed") << u"changelog.Debian.gz"_qs << gzip << QString();
    // A per-architecture name is still read as gzip.
    QTest::newRow("per architecture") << u"changelog.Debian.amd64.gz"_qs << gzip << QString();
    // Two gzip members back to back, split at byte 300, must decode into the whole fixture.
    QTest::newRow("two members") << u"changelog.gz"_qs << GzipBytes(fixture().left(300)) + GzipBytes(fixture().mid(300))
                                 << QString();
    // A ".gz" name holding plain text is refused, so the name, not the content, decides that the
    // bytes are gzip.
    QTest::newRow("not gzip") << u"changelog.Debian.gz"_qs << fixture() << u"not a gzip file"_qs;
    QTest::newRow("cut short") << u"changelog.Debian.gz"_qs << gzip.left(gzip.size() / 2)
                               << u"not read: the gzip data ends too soon"_qs;
    QByteArray damaged = gzip;
    // A gzip stream ends with a four-byte CRC-32 and a four-byte length, so size-6 falls inside
    // the CRC. The XOR with 0x55 always changes that byte.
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
    // The file takes the row's name because ReadFile goes by the name, as the "not gzip" row
    // shows.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString reason;
    // ReadFile returns a null pointer and sets reason when it can't read the file.
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file.fileName(), reason);
    QCOMPARE(reason, whyNot);
    // A table comes back exactly when no reason is expected.
    QCOMPARE(bool(table), whyNot.isEmpty());
    if (table)
        QCOMPARE(rowsOf(*table), fixtureRows);
    // The reader's own Add reads the same way and adds nothing from a file it can't read.
    ReleaseNoteList_Debian direct;
    // Add reports nothing, so the row count alone shows whether the file was read.
    direct.Add(file.fileName());
    QCOMPARE(direct.RowCount(), whyNot.isEmpty() ? int(fixtureRows.size()) : 0);
}

void TestReleaseNoteListDebian::feedback_opensTheBugPage()
{
    StringTable_Multi multi;
    // The first two tables are expected to add no rows, so multi row 1 must be the fixture's
    // second row, whose closed bugs are 1000001 and 1000002.
    multi.AddTable(std::make_unique<StringTable>());
    multi.AddTable(std::make_unique<ReleaseNoteList_Debian>());
    auto table = std::make_unique<ReleaseNoteList_Debian>();
    table->AddText(QString::fromUtf8(fixture()));
    multi.AddTable(std::move(table));
    // A bug the row closes maps to its page on bugs.debian.org.
    QCOMPARE(multi.FeedbackUrl(1, u"1000002"_qs), u"https://bugs.debian.org/1000002"_qs);
    // A number the row doesn't close gives no address.
    QCOMPARE(multi.FeedbackUrl(1, u"1234"_qs), QString()); // not a bug of this row
    // Row 0, the fixture's first row, closes no bugs.
    QCOMPARE(multi.FeedbackUrl(0, u"1000002"_qs), QString());
}

// A changelog lists what changed in each release: the same text in two releases is two notes, and
// only a copy of the same package's release (the same changelog shipped by several binary
// packages) is a note already shown. Another package's notes are never compared with these.
void TestReleaseNoteListDebian::dedupe_onlyCopiesOfOneRelease()
{
    const QString curl = u"curl (7.88.1-10+deb12u1) bookworm; urgency=medium\n  * New upstream release.\n"
                         "  * Fix CVE-2023-0001.\n -- X\ncurl (7.88.1-10) unstable; urgency=medium\n"
                         "  * New upstream release.\n -- X\n"_qs;
    // An older copy, as a binary package not upgraded with the others ships it.
    const QString olderCopy = u"curl (7.88.1-10) unstable; urgency=medium\n  * NEW upstream release.\n -- X\n"_qs;
    const QString gcc = u"gcc-12 (12.2.0-14) unstable; urgency=medium\n  * New upstream release.\n -- X\n"_qs;
    StringTable_Multi multi;
    // The tables give 3, 1, 1 and 3 rows, 8 in all, and the dedupe must leave 4. The second curl
    // copy goes entirely, the older copy's "NEW upstream release." goes despite its capitals, and
    // the gcc row and both curl releases' "New upstream release." rows stay.
    for (const QString& text : {curl, olderCopy, gcc, curl}) {
        auto table = std::make_unique<ReleaseNoteList_Debian>();
        table->AddText(text);
        multi.AddTable(std::move(table));
    }
    // Column 5 is the item text and column 0 the version.
    StringTableHelpers::DedupeOnColumn(multi, 5, 0);
    QStringList rows;
    for (int r = 0; r < multi.RowCount(); ++r) {
        QString row;
        multi.GetRow(row, r);
        // Each key is product, version and text, enough to tell which copy survived.
        rows.append(multi.Product(r) + u'\t' + row.section(u'\t', 0, 0) + u'\t' + row.section(u'\t', 5));
    }
    QCOMPARE(rows,
        (QStringList {u"curl\t7.88.1-10+deb12u1\tNew upstream release."_qs,
            u"curl\t7.88.1-10+deb12u1\tFix CVE-2023-0001."_qs, u"curl\t7.88.1-10\tNew upstream release."_qs,
            u"gcc-12\t12.2.0-14\tNew upstream release."_qs}));
}

QTEST_GUILESS_MAIN(TestReleaseNoteListDebian)
#include "tst_releasenotelist_debian.moc"

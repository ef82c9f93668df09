// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MemoryTable.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList_Debian.h"
#include "ReleaseNoteList_Markdown.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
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
    void debianRange_data();
    void debianRange();
    void mixedSchemes_data();
    void mixedSchemes();
    void problem_data();
    void problem();
    void versionsOf_latestFirstOnceEach();
    void versionsOf_eachSchemeInItsOrder();
    void runsOfVersions_readAsEveryRow();
    void ranks_orderAsTheComparison();
    void rowRanks_orderRowsBySchemeThenVersion();
};

// Each row pairs typed text with what NormalizedBound keeps. The vendor's forms shrink to the
// short one, such as "2008r2", and surrounding blanks are trimmed.
void TestVersionRange::normalizedBound_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bound");

    QTest::newRow("short") << u"2008r2"_qs << u"2008r2"_qs;
    // "Release 2" shortens to "r2" and the blank before it is dropped.
    QTest::newRow("long") << u"2008 Release 2"_qs << u"2008r2"_qs;
    // Inner blanks go too: "5.5.4 fc2" becomes "5.5.4fc2".
    QTest::newRow("blanks around") << u"  5.5.4 fc2 "_qs << u"5.5.4fc2"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << u"  \t"_qs << QString();
    QTest::newRow("no version in it") << u" beta "_qs << u"beta"_qs;
    // A leading name is dropped along with the long form.
    QTest::newRow("a name before it") << u"REALbasic 2008 Release 2"_qs << u"2008r2"_qs;
    QTest::newRow("v before it") << u"v5.5.4"_qs << u"5.5.4"_qs;
    // Text that holds more than the vendor's version stays as typed: each scheme reads it.
    QTest::newRow("a misspelt release") << u"2008 Relase 2"_qs << u"2008 Relase 2"_qs;
    QTest::newRow("a Debian revision") << u"1.0-2"_qs << u"1.0-2"_qs;
    QTest::newRow("a Debian epoch") << u" 1:0.5-1 "_qs << u"1:0.5-1"_qs;
    // The dotted year is not rewritten to the vendor's "2008r..." form.
    QTest::newRow("a dotted year is a Debian version as it stands") << u"2022.09"_qs << u"2022.09"_qs;
    // Unlike "v5.5.4", the "v" stays, because the text holds more than the vendor's version.
    QTest::newRow("a changelog's pre-release") << u"v1.2.0-rc.1"_qs << u"v1.2.0-rc.1"_qs;
}

void TestVersionRange::normalizedBound()
{
    QFETCH(QString, typed);
    QFETCH(QString, bound);
    QCOMPARE(VersionRange::NormalizedBound(typed), bound);
}

// An empty bound is open on that side. A row with no version is within only when both bounds are
// empty.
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
    // Bound and version are compared as releases, so the long form of 2008r2 admits "2008.2".
    QTest::newRow("since, other spelling") << u"2008 Release 2"_qs << QString() << u"2008.2"_qs << true;
    QTest::newRow("before since") << u"2008r2"_qs << QString() << u"2008r1"_qs << false;
    // A pre-release of 2008r2 sorts before 2008r2, so it falls outside a since bound of 2008r2 but
    // inside an until bound of 2008r2.
    QTest::newRow("pre-release before since") << u"2008r2"_qs << QString() << u"2008r2b3"_qs << false;
    QTest::newRow("until is inclusive") << QString() << u"2008r2"_qs << u"2008r2"_qs << true;
    QTest::newRow("after until") << QString() << u"2008r2"_qs << u"2008r2.1"_qs << false;
    QTest::newRow("pre-release before until") << QString() << u"2008r2"_qs << u"2008r2fc1"_qs << true;
    QTest::newRow("between") << u"2007r5"_qs << u"2008r3"_qs << u"2008r1"_qs << true;
    // A bound need not be a version the table lists; it is still ordered against 2008r2.
    QTest::newRow("unknown typed bound") << u"2008r1.7"_qs << QString() << u"2008r2"_qs << true;
    QTest::newRow("a Debian revision is not the vendor's") << u"2008r2-1"_qs << QString() << u"2008r2"_qs << true;
}

void TestVersionRange::contains()
{
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QString, version);
    QFETCH(bool, contains);
    const VersionRange range(since, until);
    QCOMPARE(range.Contains(version), contains);
    // Two rows with the same version check that RowsWithin, applied to column 0, gives each row
    // the same answer as Contains.
    const MemoryTable table({MemoryTable::note(version, u"x"_qs), MemoryTable::note(version, u"y"_qs)});
    QCOMPARE(range.RowsWithin(table, 0), std::vector<char>(2, contains ? 1 : 0));
}

namespace {

// Each version becomes one changelog stanza in the order given, so the first version is the
// topmost entry.
std::unique_ptr<StringTable> debianTable(const QStringList& versions)
{
    QString text;
    for (const QString& version : versions)
        text += u"p ("_qs + version + u") unstable; urgency=low\n\n  * Note of "_qs + version
            + u".\n\n -- A <a@b>  date\n\n"_qs;
    auto table = std::make_unique<ReleaseNoteList_Debian>();
    table->AddText(text);
    return table;
}

// Each version becomes one "## " heading with a single bullet under it.
std::unique_ptr<StringTable> markdownTable(const QStringList& versions)
{
    QString text;
    for (const QString& version : versions)
        text += u"## "_qs + version + u"\n\n- Note of "_qs + version + u".\n\n"_qs;
    auto table = std::make_unique<ReleaseNoteList_Markdown>();
    table->AddText(text);
    return table;
}

// Returns the column-0 items of the rows RowsWithin marks, in table order.
QStringList versionsWithin(const StringTable& table, const VersionRange& range)
{
    const std::vector<char> within = range.RowsWithin(table, 0);
    QStringList versions;
    for (int row = 0; row < table.RowCount(); ++row) {
        if (within[size_t(row)])
            versions.append(StringTableHelpers::Item(table, row, 0));
    }
    return versions;
}

} // namespace

void TestVersionRange::debianRange_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QStringList>("versions");
    // The table lists versions latest first. "1.0~rc1-1" comes last because a tilde sorts before
    // anything, even before the end of the string.
    const QStringList all {u"1.2-1"_qs, u"1.1-1"_qs, u"1.0-2"_qs, u"1.0-1"_qs, u"1.0~rc1-1"_qs};
    QTest::newRow("revisions") << u"1.0-2"_qs << u"1.1-1"_qs << QStringList {u"1.1-1"_qs, u"1.0-2"_qs};
    // Any version with an epoch is later than every version without one, so no row is at or after
    // 1:0.5-1.
    QTest::newRow("an epoch is later than all") << u"1:0.5-1"_qs << QString() << QStringList();
    QTest::newRow("until an epoch") << QString() << u"1:0.5-1"_qs << all;
    // "1.0~rc1-1" is before 1.0-0, while 1.0-1 is after it.
    QTest::newRow("a tilde is earlier") << QString() << u"1.0-0"_qs << QStringList {u"1.0~rc1-1"_qs};
    // "1.0" counts as 1.0-0, so the only row within is 1.0-1; the tilde version is before it.
    QTest::newRow("no revision is revision 0") << u"1.0"_qs << u"1.0-1"_qs << QStringList {u"1.0-1"_qs};
    // "1.1" counts as 1.1-0, which is below 1.1-1, so 1.1-1 and 1.2-1 are within.
    QTest::newRow("upstream alone") << u"1.1"_qs << QString() << QStringList {u"1.2-1"_qs, u"1.1-1"_qs};
    QTest::newRow("blanks around") << u" 1.0-2 "_qs << u"1.0-2"_qs << QStringList {u"1.0-2"_qs};
    // In Debian order, 1.0-1.1 lies between 1.0-1 and 1.0-2, and 1.1 (that is, 1.1-0) lies below
    // 1.1-1, so only 1.0-2 is within.
    QTest::newRow("not in the table") << u"1.0-1.1"_qs << u"1.1"_qs << QStringList {u"1.0-2"_qs};
}

void TestVersionRange::debianRange()
{
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QStringList, versions);
    StringTable_Multi multi;
    multi.AddTable(debianTable({u"1.2-1"_qs, u"1.1-1"_qs, u"1.0-2"_qs, u"1.0-1"_qs, u"1.0~rc1-1"_qs}));
    QCOMPARE(versionsWithin(multi, VersionRange(since, until)), versions);
}

// A table of several kinds of files: each version is compared with the bound as its own scheme
// reads it; a scheme that reads nothing in the bound lies on the side of it that its scheme does.
void TestVersionRange::mixedSchemes_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QStringList>("versions");
    // Every scheme reads "1.5". The vendor's row with no version drops out, as do 1.0.0-rc.1 and
    // 1.0-1.
    QTest::newRow("read by all three") << u"1.5"_qs << QString()
                                       << QStringList {
                                              u"2008r2"_qs, u"2008r1"_qs, u"Unreleased"_qs, u"2.0.0"_qs, u"2.0-1"_qs};
    // A changelog reads '1.0-2' as the pre-release 1.0a2, the vendor reads nothing in it.
    QTest::newRow("read by two") << u"1.0-2"_qs << QString()
                                 << QStringList {u"Unreleased"_qs, u"2.0.0"_qs, u"1.0.0fc1"_qs, u"2.0-1"_qs};
    // The vendor's rows that have a version fall outside this since bound but inside the same text
    // used as an until bound. The changelog's 1.0.0fc1 is after 1.0a2, so it is outside here.
    QTest::newRow("read by two, until") << QString() << u"1.0-2"_qs
                                        << QStringList {u"2008r2"_qs, u"2008r1"_qs, u"1.0-1"_qs};
    // The Debian rows have no epoch, so they are below 1:0; no other row is within either.
    QTest::newRow("read by Debian alone, since") << u"1:0"_qs << QString() << QStringList();
    // Every row with a version is within; only the vendor's row with no version is left out.
    QTest::newRow("read by Debian alone, until") << QString() << u"1:0"_qs
                                                 << QStringList {u"2008r2"_qs, u"2008r1"_qs, u"Unreleased"_qs,
                                                        u"2.0.0"_qs, u"1.0.0fc1"_qs, u"2.0-1"_qs, u"1.0-1"_qs};
    // Of the changelog's rows, only its Unreleased heading is within. Both Debian rows are within
    // too; the vendor's rows are not.
    QTest::newRow("since the changelog's unreleased")
        << u"unreleased"_qs << QString() << QStringList {u"Unreleased"_qs, u"2.0-1"_qs, u"1.0-1"_qs};
    // Among the changelog's rows, only its pre-release is at or before the bound. The vendor's
    // rows that have a version are within; the Debian rows are not.
    QTest::newRow("until a changelog's pre-release")
        << QString() << u"v1.0.0-rc.1"_qs << QStringList {u"2008r2"_qs, u"2008r1"_qs, u"1.0.0fc1"_qs};
    // No scheme reads the misspelt text, so it limits nothing: every row, even the one with no
    // version, is within.
    QTest::newRow("a misspelt bound limits nothing")
        << u"2008 Relase 2"_qs << QString()
        << QStringList {u"2008r2"_qs, u"2008r1"_qs, QString(), u"Unreleased"_qs, u"2.0.0"_qs, u"1.0.0fc1"_qs,
               u"2.0-1"_qs, u"1.0-1"_qs};
}

void TestVersionRange::mixedSchemes()
{
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QStringList, versions);
    StringTable_Multi multi;
    // The vendor table's third row has no version. It tests how a set bound treats rows with
    // nothing to compare.
    auto vendor = std::make_unique<MemoryTable>(QList<QStringList> {MemoryTable::note(u"2008r2"_qs, u"a"_qs),
        MemoryTable::note(u"2008r1"_qs, u"b"_qs), MemoryTable::note(QString(), u"c"_qs)});
    multi.AddTable(std::move(vendor));
    multi.AddTable(markdownTable({u"Unreleased"_qs, u"2.0.0"_qs, u"1.0.0-rc.1"_qs}));
    multi.AddTable(debianTable({u"2.0-1"_qs, u"1.0-1"_qs}));
    QCOMPARE(versionsWithin(multi, VersionRange(since, until)), versions);
}

// kind picks the table. problem is the message Problem must give for the end that holds the typed
// text; it is empty when a scheme of the table reads that text or a row of the table is named by
// it.
void TestVersionRange::problem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    const QString none;
    QTest::newRow("vendor: a version") << u"vendor"_qs << u"2008 Release 2"_qs << none;
    // A readable version need not appear in the table.
    QTest::newRow("vendor: one not in the table") << u"vendor"_qs << u"2008r7"_qs << none;
    QTest::newRow("vendor: misspelt") << u"vendor"_qs << u"2008 Relase 2"_qs
                                      << u"No release “2008 Relase 2” in these notes"_qs;
    QTest::newRow("vendor: a word") << u"vendor"_qs << u" zzz "_qs << u"No release “zzz” in these notes"_qs;
    // "NEXT" names the table's "next" row regardless of case, though it is no version form.
    QTest::newRow("vendor: naming a release") << u"vendor"_qs << u"NEXT"_qs << none;
    // The vendor scheme does not read "Unreleased", and no row of this table is named by it.
    QTest::newRow("vendor: unreleased names none")
        << u"vendor"_qs << u"Unreleased"_qs << u"No release “Unreleased” in these notes"_qs;
    // Blanks alone leave the bound unset, which is no problem.
    QTest::newRow("vendor: not set") << u"vendor"_qs << u"  "_qs << none;
    QTest::newRow("markdown: unreleased") << u"markdown"_qs << u"Unreleased"_qs << none;
    QTest::newRow("markdown: a pre-release") << u"markdown"_qs << u"v2.0.0-beta.1"_qs << none;
    QTest::newRow("markdown: a word") << u"markdown"_qs << u"zzz"_qs << u"No release “zzz” in these notes"_qs;
    QTest::newRow("debian: a version") << u"debian"_qs << u"1:0.5-1"_qs << none;
    QTest::newRow("debian: a word") << u"debian"_qs << u"zzz"_qs << u"No release “zzz” in these notes"_qs;
    // The long form is accepted here, while the misspelt one that follows is not.
    QTest::newRow("debian: the vendor's long form") << u"debian"_qs << u"2008 Release 2"_qs << none;
    QTest::newRow("debian: misspelt") << u"debian"_qs << u"2008 Relase 2"_qs
                                      << u"No release “2008 Relase 2” in these notes"_qs;
    QTest::newRow("debian: unreleased") << u"debian"_qs << u"Unreleased"_qs
                                        << u"No release “Unreleased” in these notes"_qs;
    // "Snapshot" names the table's "snapshot" entry regardless of case.
    QTest::newRow("debian: naming an odd version") << u"debian"_qs << u"Snapshot"_qs << none;
    // This table has one row and that row has no version; a readable bound is still accepted.
    QTest::newRow("no versions: a version") << u"empty"_qs << u"1.0-2"_qs << none;
    QTest::newRow("no versions: a word") << u"empty"_qs << u"zzz"_qs << u"No release “zzz” in these notes"_qs;
}

void TestVersionRange::problem()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    StringTable_Multi table;
    if (kind == u"vendor")
        table.AddTable(std::make_unique<MemoryTable>(QList<QStringList> {MemoryTable::note(u"2008r2"_qs, u"a"_qs),
            MemoryTable::note(u"next"_qs, u"b"_qs), MemoryTable::note(QString(), u"c"_qs)}));
    else if (kind == u"markdown")
        table.AddTable(markdownTable({u"Unreleased"_qs, u"2.0.0"_qs}));
    else if (kind == u"debian")
        table.AddTable(debianTable({u"snapshot"_qs, u"1.0-1"_qs}));
    else
        table.AddTable(std::make_unique<MemoryTable>(QList<QStringList> {MemoryTable::note(QString(), u"c"_qs)}));
    // The typed text is tried first as the since end and then as the until end. The other, empty
    // end must never report a problem.
    for (const bool since : {true, false}) {
        const VersionRange range(since ? typed : QString(), since ? QString() : typed);
        QCOMPARE(range.Problem(since ? VersionRange::End::Since : VersionRange::End::Until, table, 0), problem);
        QCOMPARE(range.Problem(since ? VersionRange::End::Until : VersionRange::End::Since, table, 0), QString());
        QCOMPARE(range.IsValidFor(table, 0), problem.isEmpty());
        // A bound that means nothing limits nothing: every row, those without a version too.
        if (!problem.isEmpty())
            QVERIFY(range.RowsWithin(table, 0) == std::vector<char>(size_t(table.RowCount()), 1));
    }
}

void TestVersionRange::versionsOf_latestFirstOnceEach()
{
    // The rows include duplicates, a row with no version, and "2008.3", which is the same release
    // as 2008r3.
    const MemoryTable table({MemoryTable::note(u"2008r1"_qs, u"a"_qs), MemoryTable::note(u"2008r3"_qs, u"b"_qs),
        MemoryTable::note(QString(), u"c"_qs), MemoryTable::note(u"2008r3b1"_qs, u"d"_qs),
        MemoryTable::note(u"2008.3"_qs, u"e"_qs), MemoryTable::note(u"2008r1"_qs, u"f"_qs),
        MemoryTable::note(u"5.5.4"_qs, u"g"_qs)});
    // The versions come latest first with each release once. "2008.3" is dropped because 2008r3 is
    // listed, the empty version is skipped, and 5.5.4 sorts after 2008r1.
    QCOMPARE(
        VersionOrder::VersionsOf(table, 0), QStringList({u"2008r3"_qs, u"2008r3b1"_qs, u"2008r1"_qs, u"5.5.4"_qs}));
    // A column past the table's width gives an empty list.
    QCOMPARE(VersionOrder::VersionsOf(table, 9), QStringList());
}

void TestVersionRange::versionsOf_eachSchemeInItsOrder()
{
    StringTable_Multi multi;
    multi.AddTable(std::make_unique<MemoryTable>(QList<QStringList> {MemoryTable::note(u"2008r2-1"_qs, u"a"_qs),
        MemoryTable::note(u"2008r2"_qs, u"b"_qs), MemoryTable::note(u"1.0"_qs, u"c"_qs)}));
    multi.AddTable(debianTable({u"1.0-1"_qs, u"1.0"_qs, u"1.0-0"_qs, u"1.0~rc1"_qs, u"1:0.1"_qs}));
    // The result groups the versions by scheme: Debian, then changelog, then vendor, each latest
    // first. 1.10.0 comes above 1.9.0 because the parts are compared as numbers.
    multi.AddTable(markdownTable({u"1.10.0"_qs, u"1.9.0"_qs, u"Unreleased"_qs}));
    // The vendor's '2008r2' is the release '2008r2-1' is, Debian's '1.0-0' its '1.0'; the
    // vendor's '1.0' is listed already.
    QCOMPARE(VersionOrder::VersionsOf(multi, 0),
        QStringList({u"1:0.1"_qs, u"1.0-1"_qs, u"1.0"_qs, u"1.0~rc1"_qs, u"Unreleased"_qs, u"1.10.0"_qs, u"1.9.0"_qs,
            u"2008r2-1"_qs}));
}

// A table that keeps its versions as runs gives each row the range and the versions a table read
// cell by cell gives, across the batches the column is read in and after rows are removed.
void TestVersionRange::runsOfVersions_readAsEveryRow()
{
    // The pool includes an empty version, so some runs have no version to compare.
    const QStringList pool {u"2008r1"_qs, u"2008r2"_qs, u"2008r2fc1"_qs, QString(), u"2008r3"_qs, u"5.5.4"_qs};
    // The fixed seed makes every run of the test build the same rows.
    QRandomGenerator random(1214);
    QList<QStringList> rows;
    // Runs of 1 to 2999 equal versions are added until there are at least 100000 rows.
    while (rows.size() < 100000) {
        const QString version = pool.at(random.bounded(int(pool.size())));
        for (int n = random.bounded(1, 3000); n > 0; --n)
            rows.append(MemoryTable::note(version, u"x"_qs));
    }
    Utf8Table runs(rows);
    QList<int> removed;
    QList<QStringList> left;
    for (int r = 0; r < int(rows.size()); ++r) {
        // About one row in four is removed from runs and left out of cells, so both tables should
        // hold the same rows.
        if (random.bounded(4) == 0)
            removed.append(r);
        else
            left.append(rows.at(r));
    }
    runs.RemoveRows(removed);
    const MemoryTable cells(left);

    std::vector<StringTable::Run> kept;
    QVERIFY(runs.ColumnRuns(kept, 0, 0, runs.RowCount()));
    // There are fewer runs than a hundredth of the rows, which shows the column is still kept as
    // runs after the removal.
    QVERIFY(kept.size() < size_t(runs.RowCount()) / 100);
    for (const auto& [since, until] : {std::pair {u"2008r2"_qs, QString()}, std::pair {QString(), u"2008r2"_qs},
             std::pair {u"2008r2fc1"_qs, u"2008r3"_qs}}) {
        const VersionRange range(since, until);
        // Both tables must give the same answer for every row.
        QVERIFY(range.RowsWithin(runs, 0) == range.RowsWithin(cells, 0));
    }
    QCOMPARE(VersionOrder::VersionsOf(runs, 0), VersionOrder::VersionsOf(cells, 0));
}

void TestVersionRange::ranks_orderAsTheComparison()
{
    // The list holds an empty version, the equal pair 2008r3 and 2008.3, several pre-releases, and
    // b10 against b2 and r10 against r3 to check numeric order.
    const QStringList versions {u"2008r3"_qs, u"2008r1"_qs, QString(), u"2008.3"_qs, u"2008r3fc1"_qs, u"2008r3a2"_qs,
        u"2008r3b10"_qs, u"2008r3b2"_qs, u"5.5.4"_qs, u"2008r10"_qs};
    const std::vector<int> ranks = VersionOrder::Ranks(versions);
    for (qsizetype a = 0; a < versions.size(); ++a) {
        for (qsizetype b = 0; b < versions.size(); ++b) {
            const int compared = ReleaseNoteHelpers::CompareNormalizedReleaseVersions(versions.at(a), versions.at(b));
            // The ranks are turned into a -1/0/1 result so it can be compared with the string
            // comparison.
            const int byRank = ranks[size_t(a)] < ranks[size_t(b)] ? -1 : ranks[size_t(a)] > ranks[size_t(b)] ? 1 : 0;
            QCOMPARE(byRank, compared);
        }
    }
    // The lowest rank is 0.
    QCOMPARE(*std::min_element(ranks.begin(), ranks.end()), 0);
    const std::vector<int> debianRanks = VersionOrder::Ranks(
        {u"1.0-2"_qs, u"1.0-10"_qs, u"1:0.1"_qs, u"1.0~rc1"_qs, u"1.0-02"_qs}, VersionScheme::Debian);
    // The ranks are dense. 1.0~rc1 gets 0; 1.0-2 and 1.0-02 share 1, since 02 is read as 2; 1.0-10
    // gets 2; the epoch version 1:0.1 gets 3.
    QCOMPARE(debianRanks, std::vector<int>({1, 2, 3, 0, 1}));
}

void TestVersionRange::rowRanks_orderRowsBySchemeThenVersion()
{
    StringTable_Multi multi;
    multi.AddTable(debianTable({u"1.0-10"_qs, u"1.0-2"_qs}));
    multi.AddTable(std::make_unique<MemoryTable>(
        QList<QStringList> {MemoryTable::note(u"2008r10"_qs, u"a"_qs), MemoryTable::note(QString(), u"b"_qs),
            MemoryTable::note(u"2008r2"_qs, u"c"_qs), MemoryTable::note(u"2008.2"_qs, u"d"_qs)}));
    multi.AddTable(markdownTable({u"Unreleased"_qs, u"1.0.0"_qs}));
    // The rows are the Debian 1.0-10 and 1.0-2, then the vendor's 2008r10, empty, 2008r2 and
    // 2008.2, then the changelog's Unreleased and 1.0.0. The empty row ranks 0, the vendor's
    // 2008r2 and 2008.2 share 1, 2008r10 gets 2, the changelog's 1.0.0 and Unreleased get 3 and 4,
    // and the Debian 1.0-2 and 1.0-10 get 5 and 6.
    QCOMPARE(VersionOrder::RowRanks(multi, 0), std::vector<int>({6, 5, 2, 0, 1, 1, 4, 3}));
    // A column past the table's width ranks every one of the 8 rows 0.
    QCOMPARE(VersionOrder::RowRanks(multi, 9), std::vector<int>(8, 0));
}

QTEST_GUILESS_MAIN(TestVersionRange)
#include "tst_versionrange.moc"

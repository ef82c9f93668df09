// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteHelpers.h"
#include "Text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace ReleaseNoteHelpers;

class TestReleaseNoteHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pattern_isTheReadableFormWithoutBlanks();
    void versionInText_data();
    void versionInText();
    void compare_data();
    void compare();
    void compareInScheme_data();
    void compareInScheme();
    void vendorOrder_isTheLiteralComparison();
    void schemes_orderFirst();
    void versionOfFile_searchesFoldersUpward();
};

// The search pattern is checked only by its shape: its length, the absence of any blank, and its
// count of backslashes. A change to the pattern that alters any of these fails here.
void TestReleaseNoteHelpers::pattern_isTheReadableFormWithoutBlanks()
{
    const QString pattern = NormalizedReleaseVersionSearchPattern();
    QCOMPARE(pattern.size(), 102);
    QVERIFY(!pattern.contains(u' '));
    QCOMPARE(pattern.count(u'\\'), 19);
}

// Each row pairs a text, mostly a file name, with the version expected from it. Forms such as 2007
// Release 5 and RB2008.3 come out in the 2008r3 form with a lower-case r, a stage is joined to its
// number without blanks, and a text with no version gives a null string.
void TestReleaseNoteHelpers::versionInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("year r release") << u"REALbasic 2008r3 Release Notes.txt"_qs << u"2008r3"_qs;
    QTest::newRow("year Release n") << u"notes 2007 Release 5.txt"_qs << u"2007r5"_qs;
    QTest::newRow("year dot") << u"RB2008.3.txt"_qs << u"2008r3"_qs;
    QTest::newRow("dotted with stage") << u"beta 5.5.4 fc 2.txt"_qs << u"5.5.4fc2"_qs;
    QTest::newRow("year alone") << u"notes 2008.txt"_qs << u"2008"_qs;
    QTest::newRow("none") << u"ReadMe.txt"_qs << QString();
    QTest::newRow("capital R after blank") << u"Release Notes 2008 R3.txt"_qs << u"2008r3"_qs;
    QTest::newRow("point release and beta") << u"2008r4.1 b2"_qs << u"2008r4.1b2"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("tab before r") << u"REALbasic 2008\tr3"_qs << u"2008r3"_qs;
    // Carriage returns, line feeds and tabs between the parts are dropped like blanks, so fc and 2
    // join the number before them.
    QTest::newRow("line ends and tabs in a stage") << u"5.5.4\r\nfc\t2"_qs << u"5.5.4fc2"_qs;
}

void TestReleaseNoteHelpers::versionInText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizedReleaseVersion(text, QString()), expected);
}

// Each row gives the expected sign of comparing a with b. compare() also checks b against a for
// the opposite sign, so every row tests both orders.
void TestReleaseNoteHelpers::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("r equals dot") << u"2008r3"_qs << u"2008.3"_qs << 0;
    // 2008r4 reads as 2008, 4, 0 and 2008r3.1 as 2008, 3, 1, which gives 2008004000 against
    // 2008003001. The release part decides before any point release.
    QTest::newRow("release after point release") << u"2008r4"_qs << u"2008r3.1"_qs << 1;
    QTest::newRow("fc before final") << u"5.5.4fc2"_qs << u"5.5.4"_qs << -1;
    QTest::newRow("final after fc") << u"5.5.4"_qs << u"5.5.4fc2"_qs << 1;
    QTest::newRow("alpha before beta") << u"2008r3a1"_qs << u"2008r3b1"_qs << -1;
    QTest::newRow("beta before fc") << u"2008r3b9"_qs << u"2008r3fc1"_qs << -1;
    QTest::newRow("stage numbers are numbers") << u"2008r3b2"_qs << u"2008r3b10"_qs << -1;
    // Only the first three dot parts build the release number, so a fourth part never separates
    // two versions.
    QTest::newRow("fourth part ignored") << u"5.5.4.1"_qs << u"5.5.4.2"_qs << 0;
    QTest::newRow("two empty") << QString() << QString() << 0;
    QTest::newRow("year before r1") << u"2008"_qs << u"2008r1"_qs << -1;
    QTest::newRow("dotted before year") << u"5.5.4"_qs << u"2007r1"_qs << -1;
    // 99999999999 times a million is far past the 32-bit range and is pinned at its top. That
    // still lies above 1.1's 1001000, so the result is 1 and not a wrapped negative.
    QTest::newRow("huge numbers do not overflow") << u"99999999999.1"_qs << u"1.1"_qs << 1;
    // The vendor's comparison reads what it can of a text written in Debian's notation, and no more.
    QTest::newRow("a revision is not read") << u"2008r2-1"_qs << u"2008r2"_qs << 0;
    QTest::newRow("a tilde is not read") << u"5.5.4~1"_qs << u"5.5.4"_qs << 0;
    QTest::newRow("a plus is not read") << u"2008r2+1"_qs << u"2008r2"_qs << 0;
    QTest::newRow("an epoch is not read") << u"1:2.0"_qs << u"1.0"_qs << 0;
    // Each date times a million passes 2147483647, so both are pinned to that value and compare
    // equal.
    QTest::newRow("a date is a number beyond the range") << u"20230311"_qs << u"20211016"_qs << 0;
}

void TestReleaseNoteHelpers::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(CompareNormalizedReleaseVersions(a, b), expected);
    QCOMPARE(CompareNormalizedReleaseVersions(b, a), -expected);
}

// In these rows the vendor rule ignores a Debian revision, while the Debian rule reads epochs,
// revisions and tildes. The semver rule puts text without a version before versions, but
// Unreleased, in any letter case, after them.
void TestReleaseNoteHelpers::compareInScheme_data()
{
    QTest::addColumn<VersionScheme>("scheme");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    const VersionScheme vendor = VersionScheme::Vendor;
    const VersionScheme semVer = VersionScheme::SemVer;
    const VersionScheme debian = VersionScheme::Debian;
    QTest::newRow("vendor: revision ignored") << vendor << u"2008r2-1"_qs << u"2008r2-9"_qs << 0;
    QTest::newRow("vendor: fc before final") << vendor << u"5.5.4fc2"_qs << u"5.5.4"_qs << -1;

    QTest::newRow("debian: revisions") << debian << u"1.0-2"_qs << u"1.0-1"_qs << 1;
    QTest::newRow("debian: epoch") << debian << u"1:0.5-1"_qs << u"2.0-1"_qs << 1;
    QTest::newRow("debian: tilde") << debian << u"5.5.4~1"_qs << u"5.5.4"_qs << -1;
    QTest::newRow("debian: letters") << debian << u"1.05a-5"_qs << u"1.05a-7"_qs << -1;
    QTest::newRow("debian: more parts") << debian << u"2008r2.1"_qs << u"2008r2"_qs << 1;

    QTest::newRow("semver: unreleased last") << semVer << u"Unreleased"_qs << u"2008r4"_qs << 1;
    QTest::newRow("semver: unreleased in any case") << semVer << u"unreleased"_qs << u"UNRELEASED"_qs << 0;
    QTest::newRow("semver: r is a dot") << semVer << u"2008r3"_qs << u"2008.3"_qs << 0;
    QTest::newRow("semver: trailing zeros") << semVer << u"1.2"_qs << u"1.2.0"_qs << 0;
    QTest::newRow("semver: leading zeros") << semVer << u"1.02"_qs << u"1.2"_qs << 0;
    QTest::newRow("semver: a fourth part counts") << semVer << u"1.2.0.1"_qs << u"1.2.0"_qs << 1;
    QTest::newRow("semver: parts are numbers") << semVer << u"1.10.0"_qs << u"1.9.0"_qs << 1;
    QTest::newRow("semver: no cap on a part") << semVer << u"2024.1000"_qs << u"2024.999"_qs << 1;
    QTest::newRow("semver: long calendar version") << semVer << u"3000.1"_qs << u"2999.9"_qs << 1;
    QTest::newRow("semver: date stamps") << semVer << u"20160726"_qs << u"20150101"_qs << 1;
    QTest::newRow("semver: dates") << semVer << u"2024-05-01"_qs << u"2024-04-30"_qs << 1;
    QTest::newRow("semver: pre-release before release") << semVer << u"1.2.0fc1"_qs << u"1.2.0"_qs << -1;
    QTest::newRow("semver: pre-release after the one before") << semVer << u"1.2.0fc1"_qs << u"1.1.9"_qs << 1;
    QTest::newRow("semver: stages in order") << semVer << u"1.2.0a9"_qs << u"1.2.0b1"_qs << -1;
    QTest::newRow("semver: stage numbers are numbers") << semVer << u"1.2.0b2"_qs << u"1.2.0b10"_qs << -1;
    // A stage number may carry its own dot parts, compared as numbers: b9.6 comes after a bare b9,
    // before b9.10 and before b10.
    QTest::newRow("semver: dotted stage numbers") << semVer << u"12.0.0b9.6"_qs << u"12.0.0b9.10"_qs << -1;
    QTest::newRow("semver: a stage number before its dotted ones")
        << semVer << u"12.0.0b9"_qs << u"12.0.0b9.6"_qs << -1;
    QTest::newRow("semver: dotted stage number before the next") << semVer << u"12.0.0b9.6"_qs << u"12.0.0b10"_qs << -1;
    QTest::newRow("semver: dotted beta before fc") << semVer << u"12.0.0b9.6"_qs << u"12.0.0fc1"_qs << -1;
    QTest::newRow("semver: dotted beta before final") << semVer << u"12.0.0b9.6"_qs << u"12.0.0"_qs << -1;
    // A stage letter with no number is equal to the same stage with number 0.
    QTest::newRow("semver: a stage without a number") << semVer << u"1.0b"_qs << u"1.0b0"_qs << 0;
    QTest::newRow("semver: text before versions") << semVer << u"next"_qs << u"0.0.1"_qs << -1;
    QTest::newRow("semver: empty before text") << semVer << QString() << u"next"_qs << -1;
    QTest::newRow("semver: two texts") << semVer << u"later"_qs << u"next"_qs << -1;
    // A trailing rc is not one of the stages a, b or fc, yet 1.0rc still sorts before the plain
    // 1.0.
    QTest::newRow("semver: text after a version") << semVer << u"1.0rc"_qs << u"1.0"_qs << -1;
}

void TestReleaseNoteHelpers::compareInScheme()
{
    QFETCH(VersionScheme, scheme);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(CompareReleaseVersions(a, b, scheme), expected);
    QCOMPARE(CompareReleaseVersions(b, a, scheme), -expected);
    // ReleaseOrderOf gives a key, and two keys must be equal exactly when the comparison gives 0.
    // Equal keys can then group versions the comparison treats as the same.
    QCOMPARE(ReleaseOrderOf(a, scheme) == ReleaseOrderOf(b, scheme), expected == 0);
}

namespace {

// The vendor's comparison step by step, as its rules are written: the release number from the
// first three parts, then the stage.
int literalVendorComparison(const QString& a, const QString& b)
{
    // Each version becomes a release number and a stage text of the form kind.number, where kind
    // is 0, 1 or 2 for a, b and fc; a final release has an empty stage.
    struct Prepared
    {
        qint64 number;
        QString stage;
    };
    const auto prepare = [](QString v) {
        // An r is turned into a dot first, so 2008r3b9 becomes 2008.3b9 before the stage is cut
        // off.
        if (v.contains(u'r', Qt::CaseInsensitive))
            v = Text::Replace(v, u"r"_qs, u"."_qs);
        QString stage;
        const auto take = [&](const QString& marker, const QString& kind) {
            // When the marker is found, what follows it becomes the stage number and what precedes
            // it stays as the version. With 2008.3b9 and marker b, the stage is 1.9 and v becomes
            // 2008.3.
            if (Text::InStr(v, marker) > 0) {
                stage = kind + Text::NthField(v, marker, 2);
                v = Text::NthField(v, marker, 1);
            }
        };
        // The markers are tried in the order a, b, fc. Once one of them has cut v, a later marker
        // is sought only in the part before it.
        take(u"a"_qs, u"0."_qs);
        take(u"b"_qs, u"1."_qs);
        take(u"fc"_qs, u"2."_qs);
        QStringList parts = Text::Split(v, u"."_qs);
        // Missing parts count as 0, so 2008.3 is read as 2008, 3 and 0.
        while (parts.size() < 3)
            parts.append(u"0"_qs);
        // The parts weigh a million, a thousand and one: 2008.3 gives 2008003000. A fourth part is
        // never read.
        const double n = Text::Val(parts.at(0)) * 1000000.0 + Text::Val(parts.at(1)) * 1000.0 + Text::Val(parts.at(2));
        // The sum is cut to a whole number and pinned to the signed 32-bit range, so any longer
        // number lands on one of its two ends.
        const double pinned = std::clamp(std::trunc(n), -2147483648.0, 2147483647.0);
        return Prepared {qint64(pinned), stage};
    };
    const Prepared pa = prepare(a);
    const Prepared pb = prepare(b);
    if (pb.number < pa.number)
        return 1;
    if (pa.number < pb.number)
        return -1;
    // At the same number, a version without a stage comes after one with a stage, so 5.5.4 follows
    // 5.5.4fc2.
    if (pa.stage.isEmpty() != pb.stage.isEmpty())
        return pa.stage.isEmpty() ? 1 : -1;
    if (pa.stage.isEmpty())
        return 0;
    // Field 1 is the stage kind and field 2 its number, both read as numbers. For b2 against b10
    // the stages are 1.2 and 1.10, so 2 < 10 gives -1.
    for (int field : {1, 2}) {
        const double x = Text::Val(Text::NthField(pa.stage, u"."_qs, field));
        const double y = Text::Val(Text::NthField(pb.stage, u"."_qs, field));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

// The vendor's order is kept as a key; on any text, Debian's characters and huge or negative
// numbers too, it gives what the comparison's own steps give.
void TestReleaseNoteHelpers::vendorOrder_isTheLiteralComparison()
{
    // The fixed seed makes every run draw the same versions and pairs, so a failure repeats.
    QRandomGenerator random(20261215);
    // The pieces mix version parts, stage letters, Debian's - ~ + and :, a blank, Unreleased, and
    // numbers long enough to pass the pinned range. Each version joins one to seven of them.
    const QStringList pieces {u"1"_qs, u"2"_qs, u"10"_qs, u"2008"_qs, u"."_qs, u"r"_qs, u"R"_qs, u"a"_qs, u"b"_qs,
        u"fc"_qs, u"-"_qs, u"~"_qs, u"+"_qs, u":"_qs, u"0"_qs, u"x"_qs, u"99999"_qs, u"999999999999"_qs, u" "_qs,
        u"Unreleased"_qs};
    QStringList versions {QString()};
    for (int i = 0; i < 400; ++i) {
        QString v;
        for (int k = 1 + int(random.bounded(7)); k > 0; --k)
            v += pieces.at(random.bounded(int(pieces.size())));
        versions.append(v);
    }
    // Each of the 401 versions, the empty one first, is compared with 60 drawn partners. The
    // failure message shows both texts and the result the literal steps give.
    for (const QString& a : versions) {
        for (int i = 0; i < 60; ++i) {
            const QString& b = versions.at(random.bounded(int(versions.size())));
            const int literal = literalVendorComparison(a, b);
            if (CompareNormalizedReleaseVersions(a, b) != literal)
                QFAIL(qPrintable(u"'"_qs + a + u"' against '"_qs + b + u"': "_qs + QString::number(literal)));
        }
    }
}

// In a table of several kinds of files, versions are ordered by scheme first.
void TestReleaseNoteHelpers::schemes_orderFirst()
{
    // The highest-looking vendor version sorts before the lowest semver one. Semver's Unreleased,
    // which that scheme puts last, still sorts before Debian's 0.
    QVERIFY(ReleaseOrderOf(u"2099r9"_qs, VersionScheme::Vendor) < ReleaseOrderOf(u"0.0.1"_qs, VersionScheme::SemVer));
    QVERIFY(ReleaseOrderOf(u"Unreleased"_qs, VersionScheme::SemVer) < ReleaseOrderOf(u"0"_qs, VersionScheme::Debian));
    // The same text in two schemes still gives two different keys.
    QVERIFY(ReleaseOrderOf(u"1.0"_qs, VersionScheme::Vendor) != ReleaseOrderOf(u"1.0"_qs, VersionScheme::Debian));
}

void TestReleaseNoteHelpers::versionOfFile_searchesFoldersUpward()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only folders are made and the notes files are never written, so the versions are found
    // without the files existing.
    QVERIFY(QDir(dir.path()).mkpath(u"REALbasic 2008r2/docs"_qs));
    const QString inner = dir.filePath(u"REALbasic 2008r2/docs/notes.txt"_qs);
    const QString named = dir.filePath(u"REALbasic 2008r2/docs/5.5.4fc1.txt"_qs);
    // notes.txt holds no version, so the search climbs past docs to REALbasic 2008r2.
    QCOMPARE(NormalizedReleaseVersion(inner), u"2008r2"_qs);
    // A version in the file's own name wins over the folder's version.
    QCOMPARE(NormalizedReleaseVersion(named), u"5.5.4fc1"_qs);
    // A folder name with a tab between 2008 and r3 still gives 2008r3.
    QVERIFY(QDir(dir.path()).mkpath(u"REALbasic 2008\tr3"_qs));
    QCOMPARE(NormalizedReleaseVersion(dir.filePath(u"REALbasic 2008\tr3/notes.txt"_qs)), u"2008r3"_qs);
    QCOMPARE(NormalizedReleaseVersion(QString()), QString());
    // The temporary folder's own path may hold digits; only a folder chain without any version is empty.
    if (NormalizedReleaseVersion(dir.path()).isEmpty())
        QCOMPARE(NormalizedReleaseVersion(dir.filePath(u"plain/notes.txt"_qs)), QString());
}

QTEST_GUILESS_MAIN(TestReleaseNoteHelpers)
#include "tst_releasenotehelpers.moc"

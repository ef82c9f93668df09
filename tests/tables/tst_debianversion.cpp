// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "DebianVersion.h"

#include <QTest>

// Checks DebianVersion's ordering of two versions and its test of whether text is a well-formed
// version, each against a table of cases.
class TestDebianVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
    void isWellFormed_data();
    void isWellFormed();
};

void TestDebianVersion::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // The sign of a against b: -1 before, 0 equal, 1 after. Compare must return exactly these
    // values, not just any value with the right sign.
    QTest::addColumn<int>("expected");
    // The examples of Debian's policy.
    QTest::newRow("tilde tilde before tilde tilde a") << u"1.0~~"_qs << u"1.0~~a"_qs << -1;
    QTest::newRow("tilde tilde a before tilde") << u"1.0~~a"_qs << u"1.0~"_qs << -1;
    QTest::newRow("tilde before the end") << u"1.0~"_qs << u"1.0"_qs << -1;
    QTest::newRow("the end before a letter") << u"1.0"_qs << u"1.0a"_qs << -1;
    QTest::newRow("release candidate before release") << u"1.0~rc1"_qs << u"1.0"_qs << -1;
    // The epoch is compared first: 1 is higher than the missing epoch of "2.0", whatever the rest
    // says.
    QTest::newRow("epoch wins") << u"1:1.0"_qs << u"2.0"_qs << 1;
    QTest::newRow("epoch 0 is no epoch") << u"0:1.0-1"_qs << u"1.0-1"_qs << 0;
    QTest::newRow("revisions") << u"1.0-1"_qs << u"1.0-2"_qs << -1;
    QTest::newRow("no revision is revision 0") << u"1.0"_qs << u"1.0-0"_qs << 0;
    // The digit runs compare as the numbers 30 and 3, not as text.
    QTest::newRow("numbers compare as numbers") << u"2.30-1"_qs << u"2.3-1"_qs << 1;
    QTest::newRow("leading zeros") << u"1.00"_qs << u"1.0"_qs << 0;
    QTest::newRow("letters before other characters") << u"1.0a"_qs << u"1.0+"_qs << -1;
    QTest::newRow("letters in order") << u"1.0a"_qs << u"1.0b"_qs << -1;
    // Once "1.0" matches, the remaining ".0" of the first version sorts after the end of the
    // second.
    QTest::newRow("a further part is later") << u"1.0.0"_qs << u"1.0"_qs << 1;
    // The revision starts after the last hyphen: both upstream parts are "1.2-3", so revisions 4
    // and 5 decide.
    QTest::newRow("hyphen in upstream") << u"1.2-3-4"_qs << u"1.2-3-5"_qs << -1;
    // Versions from real changelogs.
    QTest::newRow("repacked upstream") << u"1.2.3+dfsg-1"_qs << u"1.2.3-1"_qs << 1;
    QTest::newRow("stable update") << u"7.88.1-10+deb12u5"_qs << u"7.88.1-10+deb12u4"_qs << 1;
    // "u10" follows "u4" because 10 > 4 as numbers.
    QTest::newRow("stable update numbers") << u"2.36-9+deb12u4"_qs << u"2.36-9+deb12u10"_qs << -1;
    // The tilde puts "1~deb12u2" before the plain revision "1".
    QTest::newRow("backport before its source") << u"3.0.11-1~deb12u2"_qs << u"3.0.11-1"_qs << -1;
    QTest::newRow("backports in order") << u"3.0.11-1~deb12u2"_qs << u"3.0.11-1~deb12u1"_qs << 1;
    QTest::newRow("systemd") << u"252.19-1~deb12u1"_qs << u"252.17-1~deb12u1"_qs << 1;
    QTest::newRow("vim epoch") << u"2:9.0.1378-2"_qs << u"2:8.2.2434-3+deb11u1"_qs << 1;
    QTest::newRow("tzdata letters") << u"2024a-0+deb12u1"_qs << u"2023c-5+deb12u1"_qs << 1;
    QTest::newRow("tzdata same year") << u"2024a-0+deb12u1"_qs << u"2024b-0+deb12u1"_qs << -1;
    QTest::newRow("ubuntu revision") << u"1.2-3ubuntu1"_qs << u"1.2-3"_qs << 1;
    QTest::newRow("ubuntu before next debian") << u"1.2-3ubuntu1"_qs << u"1.2-4"_qs << -1;
    QTest::newRow("native date versions") << u"20230311"_qs << u"20211016+deb12u1"_qs << 1;
    QTest::newRow("equal") << u"1:2.3.4-5"_qs << u"1:2.3.4-5"_qs << 0;
    // These digit runs have 21 digits, more than a 64-bit integer can hold, and they still have to
    // order by their last digit.
    QTest::newRow("long numbers") << u"1.123456789012345678901"_qs << u"1.123456789012345678902"_qs << -1;
    // An empty string sorts before any version.
    QTest::newRow("empty before anything") << QString() << u"0.1"_qs << -1;
}

void TestDebianVersion::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(DebianVersion::Compare(a, b), expected);
    // Swapping the arguments must flip the sign, so each row checks both directions; equal rows
    // give 0 both times.
    QCOMPARE(DebianVersion::Compare(b, a), -expected);
}

void TestDebianVersion::isWellFormed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("upstream alone") << u"2.0"_qs << true;
    QTest::newRow("epoch, revision, tilde, plus") << u"1:2.0~rc1+dfsg-1~deb12u1"_qs << true;
    QTest::newRow("hyphen in upstream with a revision") << u"1.2-3-4"_qs << true;
    QTest::newRow("native date") << u"20230311"_qs << true;
    QTest::newRow("letters") << u"1.05a-5"_qs << true;
    // A version may end in letters as long as it starts with a digit; "v1.0" below fails because
    // it starts with a letter.
    QTest::newRow("short notation") << u"2008r3"_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("letter first") << u"v1.0"_qs << false;
    // A blank is outside the characters a version may contain.
    QTest::newRow("blank") << u"2008 Release 2"_qs << false;
    QTest::newRow("epoch not digits") << u"a:1.0"_qs << false;
    QTest::newRow("empty epoch") << u":1.0"_qs << false;
    QTest::newRow("empty revision") << u"1.0-"_qs << false;
    // The underscore in "1_2", after the last hyphen, is outside the characters a revision may
    // contain.
    QTest::newRow("hyphen in the revision's characters") << u"1.0-1_2"_qs << false;
    // After the epoch "1", the upstream part "2:3" still contains a colon.
    QTest::newRow("colon in upstream") << u"1:2:3"_qs << false;
    QTest::newRow("a word") << u"zzz"_qs << false;
}

void TestDebianVersion::isWellFormed()
{
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QCOMPARE(DebianVersion::IsWellFormed(text), wellFormed);
}

// Runs without a GUI; these tests need no widgets.
QTEST_GUILESS_MAIN(TestDebianVersion)
#include "tst_debianversion.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "DebianVersion.h"
#include "ReleaseNoteHelpers.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

class TestDebianVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
    void looksLikeDebianVersion_data();
    void looksLikeDebianVersion();
    void releaseOrder_data();
    void releaseOrder();
    void releaseOrder_isATotalOrderOverBothNotations();
};

void TestDebianVersion::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    // The examples of Debian's policy.
    QTest::newRow("tilde tilde before tilde tilde a") << u"1.0~~"_qs << u"1.0~~a"_qs << -1;
    QTest::newRow("tilde tilde a before tilde") << u"1.0~~a"_qs << u"1.0~"_qs << -1;
    QTest::newRow("tilde before the end") << u"1.0~"_qs << u"1.0"_qs << -1;
    QTest::newRow("the end before a letter") << u"1.0"_qs << u"1.0a"_qs << -1;
    QTest::newRow("release candidate before release") << u"1.0~rc1"_qs << u"1.0"_qs << -1;
    QTest::newRow("epoch wins") << u"1:1.0"_qs << u"2.0"_qs << 1;
    QTest::newRow("epoch 0 is no epoch") << u"0:1.0-1"_qs << u"1.0-1"_qs << 0;
    QTest::newRow("revisions") << u"1.0-1"_qs << u"1.0-2"_qs << -1;
    QTest::newRow("no revision is revision 0") << u"1.0"_qs << u"1.0-0"_qs << 0;
    QTest::newRow("numbers compare as numbers") << u"2.30-1"_qs << u"2.3-1"_qs << 1;
    QTest::newRow("leading zeros") << u"1.00"_qs << u"1.0"_qs << 0;
    QTest::newRow("letters before other characters") << u"1.0a"_qs << u"1.0+"_qs << -1;
    QTest::newRow("letters in order") << u"1.0a"_qs << u"1.0b"_qs << -1;
    QTest::newRow("a further part is later") << u"1.0.0"_qs << u"1.0"_qs << 1;
    QTest::newRow("hyphen in upstream") << u"1.2-3-4"_qs << u"1.2-3-5"_qs << -1;
    // Versions from real changelogs.
    QTest::newRow("repacked upstream") << u"1.2.3+dfsg-1"_qs << u"1.2.3-1"_qs << 1;
    QTest::newRow("stable update") << u"7.88.1-10+deb12u5"_qs << u"7.88.1-10+deb12u4"_qs << 1;
    QTest::newRow("stable update numbers") << u"2.36-9+deb12u4"_qs << u"2.36-9+deb12u10"_qs << -1;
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
    QTest::newRow("long numbers") << u"1.123456789012345678901"_qs << u"1.123456789012345678902"_qs << -1;
    QTest::newRow("empty before anything") << QString() << u"0.1"_qs << -1;
}

void TestDebianVersion::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(DebianVersion::Compare(a, b), expected);
    QCOMPARE(DebianVersion::Compare(b, a), -expected);
}

void TestDebianVersion::looksLikeDebianVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("debian");
    QTest::newRow("epoch") << u"1:2.0"_qs << true;
    QTest::newRow("revision") << u"2.0-1"_qs << true;
    QTest::newRow("tilde") << u"2.0~rc1"_qs << true;
    QTest::newRow("plus") << u"2023.3+deb12u1"_qs << true;
    QTest::newRow("date") << u"20230311"_qs << true;
    QTest::newRow("short notation year") << u"2008r3"_qs << false;
    QTest::newRow("short notation dotted") << u"5.5.4fc2"_qs << false;
    QTest::newRow("four parts") << u"5.5.4.1"_qs << false;
    QTest::newRow("not a digit first") << u"v-1"_qs << false;
    QTest::newRow("unreleased") << u"Unreleased"_qs << false;
}

void TestDebianVersion::looksLikeDebianVersion()
{
    QFETCH(QString, text);
    QFETCH(bool, debian);
    QCOMPARE(DebianVersion::LooksLikeDebianVersion(text), debian);
}

void TestDebianVersion::releaseOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("unreleased after a year release") << u"Unreleased"_qs << u"2008r4"_qs << 1;
    QTest::newRow("unreleased after a Debian version") << u"unreleased"_qs << u"99:1.0-1"_qs << 1;
    QTest::newRow("unreleased equals unreleased") << u"Unreleased"_qs << u"UNRELEASED"_qs << 0;
    QTest::newRow("Debian revision after the upstream release") << u"1.2.0-1"_qs << u"1.2.0"_qs << 1;
    QTest::newRow("Debian release after a pre-release") << u"1.2.0-1"_qs << u"1.2.0fc1"_qs << 1;
    QTest::newRow("Debian pre-release before the release") << u"1.2.0~rc1-1"_qs << u"1.2.0"_qs << -1;
    QTest::newRow("Debian versions by Debian's rules") << u"1:1.0-1"_qs << u"2.0-1"_qs << 1;
    QTest::newRow("dates by Debian's rules") << u"20230311"_qs << u"20211016"_qs << 1;
    QTest::newRow("short notation as before") << u"2008r3"_qs << u"2008.3"_qs << 0;
    QTest::newRow("short notation stages") << u"2008r3a1"_qs << u"2008r3fc1"_qs << -1;
}

void TestDebianVersion::releaseOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(ReleaseNoteHelpers::CompareNormalizedReleaseVersions(a, b), expected);
    QCOMPARE(ReleaseNoteHelpers::CompareNormalizedReleaseVersions(b, a), -expected);
}

// A sort must be able to rely on the order: it is transitive over versions of both notations, and
// between two versions of the short notation it is the short notation's own order, whether they are
// compared by their numbers or by their keys.
void TestDebianVersion::releaseOrder_isATotalOrderOverBothNotations()
{
    QRandomGenerator random(20261214);
    const QStringList pieces {u"1"_qs, u"2"_qs, u"10"_qs, u"2008"_qs, u"."_qs, u"r"_qs, u"a"_qs, u"b"_qs, u"fc"_qs,
        u"-"_qs, u"~"_qs, u"+"_qs, u":"_qs, u"0"_qs, u"x"_qs, u"99999"_qs, u"Unreleased"_qs};
    QStringList versions;
    for (int i = 0; i < 300; ++i) {
        QString v;
        const int n = 1 + int(random.bounded(6));
        for (int k = 0; k < n; ++k)
            v += pieces.at(random.bounded(int(pieces.size())));
        versions.append(v);
    }
    using ReleaseNoteHelpers::CompareNormalizedReleaseVersions;
    for (int i = 0; i < 20000; ++i) {
        const QString& a = versions.at(random.bounded(int(versions.size())));
        const QString& b = versions.at(random.bounded(int(versions.size())));
        const QString& c = versions.at(random.bounded(int(versions.size())));
        const int ab = CompareNormalizedReleaseVersions(a, b);
        const int bc = CompareNormalizedReleaseVersions(b, c);
        const int ac = CompareNormalizedReleaseVersions(a, c);
        QCOMPARE(CompareNormalizedReleaseVersions(b, a), -ab);
        if (ab <= 0 && bc <= 0 && ac > 0)
            QFAIL(qPrintable(a + u" <= "_qs + b + u" <= "_qs + c + u" but not "_qs + a + u" <= "_qs + c));
        if (ab == 0 && bc == 0)
            QCOMPARE(ac, 0);
        const auto orderA = ReleaseNoteHelpers::ReleaseOrderOf(a);
        const auto orderB = ReleaseNoteHelpers::ReleaseOrderOf(b);
        if (orderA.shortNotation && orderB.shortNotation && !orderA.unreleased && !orderB.unreleased) {
            const int byKey = orderA.key < orderB.key ? -1 : (orderB.key < orderA.key ? 1 : 0);
            QCOMPARE(byKey, ab);
        }
    }
    std::sort(versions.begin(), versions.end(),
        [](const QString& a, const QString& b) { return CompareNormalizedReleaseVersions(a, b) < 0; });
    for (qsizetype i = 1; i < versions.size(); ++i)
        QVERIFY(CompareNormalizedReleaseVersions(versions.at(i - 1), versions.at(i)) <= 0);
}

QTEST_GUILESS_MAIN(TestDebianVersion)
#include "tst_debianversion.moc"

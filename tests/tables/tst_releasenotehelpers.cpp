// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
    void versionOfFile_searchesFoldersUpward();
};

void TestReleaseNoteHelpers::pattern_isTheReadableFormWithoutBlanks()
{
    const QString pattern = NormalizedReleaseVersionSearchPattern();
    QCOMPARE(pattern.size(), 102);
    QVERIFY(!pattern.contains(u' '));
    QCOMPARE(pattern.count(u'\\'), 19);
}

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
    QTest::newRow("line ends and tabs in a stage") << u"5.5.4\r\nfc\t2"_qs << u"5.5.4fc2"_qs;
}

void TestReleaseNoteHelpers::versionInText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizedReleaseVersion(text, QString()), expected);
}

void TestReleaseNoteHelpers::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("r equals dot") << u"2008r3"_qs << u"2008.3"_qs << 0;
    QTest::newRow("release after point release") << u"2008r4"_qs << u"2008r3.1"_qs << 1;
    QTest::newRow("fc before final") << u"5.5.4fc2"_qs << u"5.5.4"_qs << -1;
    QTest::newRow("final after fc") << u"5.5.4"_qs << u"5.5.4fc2"_qs << 1;
    QTest::newRow("alpha before beta") << u"2008r3a1"_qs << u"2008r3b1"_qs << -1;
    QTest::newRow("beta before fc") << u"2008r3b9"_qs << u"2008r3fc1"_qs << -1;
    QTest::newRow("stage numbers are numbers") << u"2008r3b2"_qs << u"2008r3b10"_qs << -1;
    QTest::newRow("fourth part ignored") << u"5.5.4.1"_qs << u"5.5.4.2"_qs << 0;
    QTest::newRow("two empty") << QString() << QString() << 0;
    QTest::newRow("year before r1") << u"2008"_qs << u"2008r1"_qs << -1;
    QTest::newRow("dotted before year") << u"5.5.4"_qs << u"2007r1"_qs << -1;
    QTest::newRow("huge numbers do not overflow") << u"99999999999.1"_qs << u"1.1"_qs << 1;
    QTest::newRow("dotted stage numbers in order") << u"12.0.0b9.6"_qs << u"12.0.0b9.10"_qs << -1;
    QTest::newRow("a stage number before its dotted ones") << u"12.0.0b9"_qs << u"12.0.0b9.6"_qs << -1;
    QTest::newRow("dotted stage number before the next") << u"12.0.0b9.6"_qs << u"12.0.0b10"_qs << -1;
    QTest::newRow("dotted beta before fc") << u"12.0.0b9.6"_qs << u"12.0.0fc1"_qs << -1;
    QTest::newRow("dotted beta before final") << u"12.0.0b9.6"_qs << u"12.0.0"_qs << -1;
}

void TestReleaseNoteHelpers::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(CompareNormalizedReleaseVersions(a, b), expected);
    QCOMPARE(CompareNormalizedReleaseVersions(b, a), -expected);
}

void TestReleaseNoteHelpers::versionOfFile_searchesFoldersUpward()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(u"REALbasic 2008r2/docs"_qs));
    const QString inner = dir.filePath(u"REALbasic 2008r2/docs/notes.txt"_qs);
    const QString named = dir.filePath(u"REALbasic 2008r2/docs/5.5.4fc1.txt"_qs);
    QCOMPARE(NormalizedReleaseVersion(inner), u"2008r2"_qs);
    QCOMPARE(NormalizedReleaseVersion(named), u"5.5.4fc1"_qs);
    QVERIFY(QDir(dir.path()).mkpath(u"REALbasic 2008\tr3"_qs));
    QCOMPARE(NormalizedReleaseVersion(dir.filePath(u"REALbasic 2008\tr3/notes.txt"_qs)), u"2008r3"_qs);
    QCOMPARE(NormalizedReleaseVersion(QString()), QString());
    // The temporary folder's own path may hold digits; only a folder chain without any version is empty.
    if (NormalizedReleaseVersion(dir.path()).isEmpty())
        QCOMPARE(NormalizedReleaseVersion(dir.filePath(u"plain/notes.txt"_qs)), QString());
}

QTEST_GUILESS_MAIN(TestReleaseNoteHelpers)
#include "tst_releasenotehelpers.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ProductColumnTable.h"

#include <QDir>
#include <QTest>

class TestProductColumnTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTitle_data();
    void fromTitle();
    void fromPath_data();
    void fromPath();
};

// Each row pairs a title with the product expected from it. A null QString means the title names
// no product, so FromTitle must give an empty result there.
void TestProductColumnTable::fromTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("product");
    QTest::newRow("a version inside") << u"Node.js 0.10 ChangeLog"_qs << u"Node.js"_qs;
    QTest::newRow("an archive") << u"Node.js ChangeLog Archive"_qs << u"Node.js"_qs;
    // The words Release Notes for and the version 2.x both go, which leaves the two-word name
    // between them.
    QTest::newRow("whose, before") << u"Release Notes for Foo Bar 2.x"_qs << u"Foo Bar"_qs;
    QTest::newRow("in what") << u"Changes in PHPUnit 10.5"_qs << u"PHPUnit"_qs;
    QTest::newRow("punctuation around") << u"Widget — Change Log:"_qs << u"Widget"_qs;
    // And is not a generic word, so a name built with it stays whole.
    QTest::newRow("a name with and") << u"Foo and Bar"_qs << u"Foo and Bar"_qs;
    QTest::newRow("a scoped package") << u"@example/forms"_qs << u"@example/forms"_qs;
    QTest::newRow("what's new") << u"What’s new"_qs << QString();
    QTest::newRow("generic words only") << u"Changelog - Release History"_qs << QString();
    QTest::newRow("a version only") << u"v14.x"_qs << QString();
    QTest::newRow("a sentence") << u"All notable changes to this project will be documented here"_qs << QString();
    // Two long words with no generic word among them still give nothing, because the text left is
    // longer than a name may be.
    QTest::newRow("too long a name") << u"Averyveryverylongnamethatgoeson andonandonandon"_qs << QString();
}

// The words that only say that a changelog follows go; what is left names the project, when it is
// short enough to be a name.
void TestProductColumnTable::fromTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, product);
    QCOMPARE(Products::FromTitle(title), product);
}

// Each row pairs a path with the folder or file name that names its product. Folders such as doc,
// Docs and changelogs are passed over in any letter case, . and .. are resolved, and a version
// folder such as 3.2.2 is skipped.
void TestProductColumnTable::fromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("product");
    QTest::newRow("the folder") << u"/usr/share/doc/libfoo1/changelog.gz"_qs << u"libfoo1"_qs;
    QTest::newRow("past documentation folders") << u"/src/node/doc/changelogs/CHANGELOG_V4.md"_qs << u"node"_qs;
    QTest::newRow("letter case aside") << u"/src/tool/Docs/CHANGES.md"_qs << u"tool"_qs;
    QTest::newRow("dots in a path") << u"/src/a/b/../tool/./NEWS.md"_qs << u"tool"_qs;
    // With only a documentation folder above it, the file's own name is used, with both .md and
    // .gz cut off.
    QTest::newRow("no folder but documentation ones") << u"/doc/CHANGELOG_V4.md.gz"_qs << u"CHANGELOG_V4"_qs;
    QTest::newRow("past folders on the way and versions")
        << u"/usr/local/share/doc/bash/3.2.2/NEWS.gz"_qs << u"bash"_qs;
    // A null path gives a null product, not a failure.
    QTest::newRow("no file") << QString() << QString();
}

void TestProductColumnTable::fromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, product);
    QCOMPARE(Products::FromPath(path), product);
}

QTEST_GUILESS_MAIN(TestProductColumnTable)
#include "tst_productcolumntable.moc"

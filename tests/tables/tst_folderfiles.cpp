// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Each data row builds a tree of files and symbolic links in a temporary folder, then checks what
// FolderFiles::Find returns for it.
class TestFolderFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void find_data();
    void find();
    void find_cancelled();

private:
    QString write(const QString& root, const QString& name);
};

// Creates the parent folders, then writes a two-byte file. If the open fails, no file exists, and
// the test's comparison reports it.
QString TestFolderFiles::write(const QString& root, const QString& name)
{
    const QString path = QDir(root).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x\n");
    return path;
}

void TestFolderFiles::find_data()
{
    QTest::addColumn<QStringList>("files");
    // Each entry holds a link path and a target, split on " -> ".
    QTest::addColumn<QStringList>("links"); // "link -> target", relative to the folder
    QTest::addColumn<QStringList>("found");
    // Only names that have a reader are found; README and a .pdf are left out.
    QTest::newRow("only the kinds that are read") << QStringList {u"CHANGELOG.md"_qs, u"notes.pdf"_qs, u"README"_qs}
                                                  << QStringList {} << QStringList {u"CHANGELOG.md"_qs};
    // The result is sorted by path, not by creation order or depth.
    QTest::newRow("at any depth, in the order of the paths")
        << QStringList {u"b/changelog.Debian.gz"_qs, u"a/x/NEWS.md"_qs, u"a/CHANGES.md"_qs} << QStringList {}
        << QStringList {u"a/CHANGES.md"_qs, u"a/x/NEWS.md"_qs, u"b/changelog.Debian.gz"_qs};
    // A leading dot hides a folder together with everything under it, as well as a single file.
    QTest::newRow("hidden files and folders passed over") << QStringList {u".git/CHANGELOG.md"_qs, u".old.md"_qs,
        u"doc/CHANGELOG.md"_qs} << QStringList {} << QStringList {u"doc/CHANGELOG.md"_qs};
    QTest::newRow("a link to a folder not followed")
        << QStringList {u"real/CHANGELOG.md"_qs} << QStringList {u"alias -> real"_qs}
        << QStringList {u"real/CHANGELOG.md"_qs};
    // Links to the parent and to the folder itself must not make the walk endless.
    QTest::newRow("a loop of links ends")
        << QStringList {u"a/CHANGELOG.md"_qs} << QStringList {u"a/up -> .."_qs, u"a/self -> ."_qs}
        << QStringList {u"a/CHANGELOG.md"_qs};
    // The link's own path is not listed; the file appears once, under its real path.
    QTest::newRow("a file reached twice counts once")
        << QStringList {u"a/changelog.Debian.gz"_qs}
        << QStringList {u"b/changelog.Debian.gz -> ../a/changelog.Debian.gz"_qs}
        << QStringList {u"a/changelog.Debian.gz"_qs};
    // A dangling link is passed over without error.
    QTest::newRow("a link to nothing passed over")
        << QStringList {} << QStringList {u"CHANGELOG.md -> gone.md"_qs} << QStringList {};
}

// A folder stands for the release-note files under it, each once, in the order of their paths.
void TestFolderFiles::find()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, links);
    QFETCH(QStringList, found);
    QTemporaryDir dir;
    for (const QString& file : files)
        write(dir.path(), file);
    for (const QString& link : links) {
        const QString name = link.section(u" -> "_qs, 0, 0);
        const QString target = link.section(u" -> "_qs, 1);
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The target is kept as written, so a relative target resolves against the link's folder;
        // symlink returns 0 on success.
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    }
    QStringList folders;
    QStringList expected;
    // Expected paths are built with the same filePath joining that Find's result is compared with.
    for (const QString& file : found)
        expected.append(dir.filePath(file));
    QCOMPARE(FolderFiles::Find(dir.path(), &folders), expected);
    // The first folder reported is the root, in cleanPath form.
    QCOMPARE(folders.value(0), QDir::cleanPath(dir.path()));
}

void TestFolderFiles::find_cancelled()
{
    QTemporaryDir dir;
    write(dir.path(), u"a/CHANGELOG.md"_qs);
    CancelSource source;
    // Cancelling before the call makes Find throw Cancelled instead of returning; a null folders
    // pointer is accepted.
    source.Cancel();
    QVERIFY_THROWS_EXCEPTION(Cancelled, FolderFiles::Find(dir.path(), nullptr, source.Token()));
}

QTEST_GUILESS_MAIN(TestFolderFiles)
#include "tst_folderfiles.moc"

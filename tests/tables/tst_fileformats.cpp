// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileFormats.h"
#include "GzipBytes.h"
#include "ReleaseNoteList_Debian.h"
#include "ReleaseNoteList_Markdown.h"
#include "ReleaseNoteList_News.h"
#include "ReleaseNoteList_RS.h"
#include "ReleaseNoteList_Rst.h"
#include "StringTable_Multi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The kind of table a file was read into.
QString kindOf(const StringTable* table)
{
    // A null table, which is what comes back when no reader found release notes, maps to the empty
    // kind that the data rows use for "none".
    if (!table)
        return QString();
    // Each reader class maps to the kind name used in the "kind" column. A table of any other type
    // reports "other", which no row expects, so a file handed to an unexpected reader fails the
    // comparison.
    if (dynamic_cast<const ReleaseNoteList_News*>(table))
        return QStringLiteral("news");
    if (dynamic_cast<const ReleaseNoteList_Rst*>(table))
        return QStringLiteral("rst");
    if (dynamic_cast<const ReleaseNoteList_Markdown*>(table))
        return QStringLiteral("markdown");
    if (dynamic_cast<const ReleaseNoteList_Debian*>(table))
        return QStringLiteral("debian");
    // This reader's tables are the ones the rows call "vendor".
    if (dynamic_cast<const ReleaseNoteList_RS*>(table))
        return QStringLiteral("vendor");
    return QStringLiteral("other");
}

// Two "Version" headings with one bullet each, so every row that reads these bytes with the news
// reader expects 2 rows.
const QByteArray news = "Version 1.1\n\n* Fix a crash.\n\nVersion 1.0\n\n* First release.\n";
// One release with three items, each carrying inline markup (:issue:, double backquotes, :ref:)
// that must not survive into the notes; rows reading it expect 3.
const QByteArray rst = "1.1\n===\n\n- Fix :issue:`12`.\n- Use ``a``.\n- See :ref:`b`.\n";
const QByteArray markdown = "# Changelog\n\n## 1.1\n\n- Fix a crash.\n";
// One entry with one bullet, so 1 row.
const QByteArray debian
    = "p (1.1-1) unstable; urgency=low\n\n  * Fix a crash.\n\n -- A <a@b.c>  Mon, 01 Jan 2024 00:00:00 +0000\n";
// A dated-entry log rather than releases; the row using it expects no table at all.
const QByteArray changeLog
    = "2022-04-15  Ann Example  <ann@example.org>\n\n\tversion 1.1\n\t* NEWS: Record release date.\n";

} // namespace

// Each data row writes a file under the row's name and checks which reader took it, how many rows
// came out and the reason given when none did.
class TestFileFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readFile_choosesTheReaderByNameAndContent_data();
    void readFile_choosesTheReaderByNameAndContent();
    void of_withoutContent_takesTheFirstKindOfTheName();
};

void TestFileFormats::readFile_choosesTheReaderByNameAndContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The kind is compared with kindOf() of the table that was read.
    QTest::addColumn<QString>("kind"); // of the table read; empty for none
    QTest::addColumn<int>("rows");

    // Upper- and lower-case "news" both go to the news reader, as does each of the other
    // conventional names.
    for (const char* name : {"NEWS", "news", "CHANGES", "HISTORY", "RELEASE-NOTES", "RELEASE_NOTES"})
        QTest::newRow(name) << QString::fromLatin1(name) << news << u"news"_qs << 2;
    // The ".gz" suffix is looked past when choosing the reader, and the contents are inflated
    // before reading.
    QTest::newRow("compressed NEWS") << u"NEWS.gz"_qs << GzipBytes(news) << u"news"_qs << 2;
    QTest::newRow("a project's changelog") << u"changelog"_qs << news << u"news"_qs << 2;
    QTest::newRow("a project's compressed changelog") << u"changelog.gz"_qs << GzipBytes(news) << u"news"_qs << 2;
    // Same name as the row above; only the content tells a Debian changelog from a project's own.
    QTest::newRow("a Debian changelog") << u"changelog"_qs << debian << u"debian"_qs << 1;
    // The name has a reader, but the content yields no notes, so the table is null and the reason
    // is NoReleaseNotes.
    QTest::newRow("a GNU ChangeLog holds none") << u"ChangeLog"_qs << changeLog << QString() << 0;
    // The content, not the name, picks the reStructuredText reader here.
    QTest::newRow("NEWS written in reStructuredText") << u"NEWS"_qs << rst << u"rst"_qs << 3;
    // The headings carry no underline, so the news reader keeps it, yet the check at the end still
    // requires the inline markup stripped.
    QTest::newRow("NEWS whose notes only are reStructuredText")
        << u"NEWS"_qs << QByteArray("2.5.0 (2022-07-30)\n\n- Ignore ``__all__``.\n- Fix :issue:`12`.\n- Use ``a``.\n")
        << u"news"_qs << 3;
    QTest::newRow("NEWS written in Markdown") << u"NEWS"_qs << markdown << u"markdown"_qs << 1;
    QTest::newRow("reStructuredText") << u"CHANGES.rst"_qs << rst << u"rst"_qs << 3;
    // The suffix is matched without regard to case.
    QTest::newRow("reStructuredText, capitals") << u"HISTORY.RST"_qs << rst << u"rst"_qs << 3;
    QTest::newRow("compressed reStructuredText") << u"news.rst.gz"_qs << GzipBytes(rst) << u"rst"_qs << 3;
    // A .rst file with a title but no releases yields no table.
    QTest::newRow("a page of documentation holds none")
        << u"install.rst"_qs << QByteArray("Install\n=======\n\nRun it.\n") << QString() << 0;
    // A .txt suffix on NEWS sends the file to this reader rather than the news reader.
    QTest::newRow("NEWS.txt stays the vendor's")
        << u"NEWS.txt"_qs << QByteArray("[Fix][All] A: x\n") << u"vendor"_qs << 1;
}

void TestFileFormats::readFile_choosesTheReaderByNameAndContent()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(int, rows);
    // The file must sit under the row's own name, since the name takes part in choosing the
    // reader; the directory is removed when it goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before reading, so the written bytes are on disk.
    file.close();
    // Every row's name must be accepted, including those whose content then yields nothing.
    QVERIFY(FileFormats::HasReaderFor(path));
    QString whyNot;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(path, whyNot);
    QCOMPARE(kindOf(table.get()), kind);
    QCOMPARE(table ? table->RowCount() : 0, rows);
    // The reason is empty on success, and exactly NoReleaseNotes when no table came back.
    QCOMPARE(whyNot, kind.isEmpty() ? StringTable_Multi::NoReleaseNotes : QString());
    // Whatever the reader, inline markup is gone from the notes.
    for (int row = 0; table && row < table->RowCount(); ++row) {
        QString note;
        // Column 5 holds the note text.
        table->GetItem(note, row, 5);
        QVERIFY2(!note.contains(u"``"_qs) && !note.contains(u":issue:"_qs), qPrintable(note));
    }
}

// Where the content isn't at hand (the Open dialog, the drop), a name two kinds share is the
// first kind's: Debian's before a project's own changelog.
void TestFileFormats::of_withoutContent_takesTheFirstKindOfTheName()
{
    // Only the name decides here. A leading folder and a ".gz" suffix still resolve "changelog" to
    // the same format as "changelog.Debian".
    const FileFormat* changelog = FileFormats::Of(u"/x/changelog.gz"_qs);
    QVERIFY(changelog);
    QCOMPARE(changelog->name, FileFormats::Of(u"changelog.Debian"_qs)->name);
    QVERIFY(FileFormats::Of(u"NEWS"_qs));
    // A plain name and a compressed one of the same family share one format.
    QCOMPARE(FileFormats::Of(u"NEWS"_qs)->name, FileFormats::Of(u"CHANGES.gz"_qs)->name);
    QVERIFY(FileFormats::Of(u"notes.rst"_qs));
    // A ".rst" name gets a format of its own, distinct from the one for NEWS.
    QVERIFY(FileFormats::Of(u"notes.rst"_qs)->name != FileFormats::Of(u"NEWS"_qs)->name);
    // An unknown suffix on a known name gives no format.
    QVERIFY(!FileFormats::Of(u"NEWS.pdf"_qs));
}

QTEST_GUILESS_MAIN(TestFileFormats)
#include "tst_fileformats.moc"

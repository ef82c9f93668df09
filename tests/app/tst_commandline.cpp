// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CommandLine.h"
#include "FileFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One in-process run of CommandLine::Run as the tests see it: the exit status, standard output cut
// into lines, and standard error kept both as text and as raw bytes. The raw bytes are needed
// wherever a message holds bytes that are not valid UTF-8, because decoding would replace them.
struct Result
{
    // Value returned by CommandLine::Run; the tests below expect 0 when something was exported, 1
    // when no file could be read and 2 for a usage error.
    int status = 0;
    // Standard output split on '\n' with empty parts dropped, so blank lines vanish and lines[0]
    // is the header whenever anything was written; a CSV row keeps its trailing '\r', since only
    // '\n' splits.
    QStringList lines;
    QString err;
    // Standard error exactly as written, for byte-for-byte comparisons.
    QByteArray errBytes;
};

// Reads a temporary stream back from its start and closes it, so the stream must not be touched
// afterwards. The rewind is needed because Run leaves the position after the last byte written;
// without it fread would return nothing.
QByteArray drain(FILE* stream)
{
    rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    // Reads in 4096-byte chunks until fread returns 0, at end of file or on a read error.
    while ((n = fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, qsizetype(n));
    fclose(stream);
    return bytes;
}

// Runs the command line inside this process rather than starting the binary, with "quorlin" put in
// front as argv[0]; that is why every message begins "quorlin:". Run must return before either
// stream is drained, since drain closes it.
Result run(const QList<QByteArray>& args)
{
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    Result result;
    result.status = CommandLine::Run(QList<QByteArray> {"quorlin"} + args, out, err);
    // Decoding happens before splitting; for example "a\n\nb\n" gives {"a", "b"}.
    result.lines = QString::fromUtf8(drain(out)).split(u'\n', Qt::SkipEmptyParts);
    result.errBytes = drain(err);
    result.err = QString::fromUtf8(result.errBytes);
    return result;
}

// Converts each argument with QFile::encodeName, the local 8-bit form used for file names, so the
// arguments reach Run as a real argv would hold them.
Result run(const QStringList& args)
{
    QList<QByteArray> native;
    for (const QString& a : args)
        native.append(QFile::encodeName(a));
    return run(native);
}

// Full paths of the regular files in the QUORLIN_EXAMPLES folder, sorted by name, so every run
// passes the same list in the same order.
QStringList examples()
{
    QStringList files;
    const QDir dir(QStringLiteral(QUORLIN_EXAMPLES));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// First line of a tab-separated export when the files hold one product; with several products
// "Product\t" comes before it.
const QString header = u"Version\tType\tMisc\tFeedback\tCase/Topic\tNote"_qs;

} // namespace

// Each private slot is a QtTest test function; a slot ending in _data fills rows for the slot of
// the same name without the suffix, which QtTest then runs once per row.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void export_examples();
    void export_filter_data();
    void export_filter();
    void export_escapesCells();
    void export_versionRange_data();
    void export_versionRange();
    void export_debianRange_data();
    void export_debianRange();
    void export_boundThatMeansNothing_data();
    void export_boundThatMeansNothing();
    void export_formats_data();
    void export_formats();
    void export_productColumn_data();
    void export_productColumn();
    void export_product_data();
    void export_product();
    void export_unreadableFiles();
    void export_saysWhyAFileIsNotRead_data();
    void export_saysWhyAFileIsNotRead();
    void export_fileNameThatIsNotUtf8();
    void usageErrors_data();
    void usageErrors();
    void printable_data();
    void printable();
    void messages_showWhatTheyNameEscaped_data();
    void messages_showWhatTheyNameEscaped();
    void helpAndVersion();
    void export_folderStandsForItsFiles();
    void binary_runsWithoutDisplay();
};

void TestCommandLine::export_examples()
{
    // Without --show-dupes a repeated note is dropped, so this run is the shorter of the two.
    const Result deduped = run(QStringList {u"--export"_qs} + examples());
    QCOMPARE(deduped.status, 0);
    QCOMPARE(deduped.lines.value(0), header);
    const Result all = run(QStringList {u"--export"_qs, u"--show-dupes"_qs} + examples());
    QCOMPARE(all.status, 0);
    // Strictly more lines shows that the examples really hold a duplicate that the default run
    // drops.
    QVERIFY(all.lines.size() > deduped.lines.size());
    // A repeated note stays once, under the release where it first appeared.
    const auto withFeedback
        = [](const QStringList& lines) { return lines.filter(u"Listbox: Scrolling with the mouse wheel"_qs); };
    // Deduplicated, the note appears once, and its first column, the version, is 2008r1; with
    // --show-dupes it appears twice.
    QCOMPARE(withFeedback(deduped.lines).size(), 1);
    QVERIFY(withFeedback(deduped.lines).first().startsWith(u"2008r1\t"_qs));
    QCOMPARE(withFeedback(all.lines).size(), 2);
    // Reading the examples writes nothing at all to standard error.
    QCOMPARE(deduped.err, QString());
}

void TestCommandLine::export_filter_data()
{
    // options are placed after --export; every exported line must contain each mustHold word, and
    // at least one anyOf word when that list is not empty, letter case aside.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("mustHold");
    QTest::addColumn<QStringList>("anyOf");

    // Separate words all have to match, in any case: "MAC" is found as "mac".
    QTest::newRow("all words") << QStringList {u"--filter"_qs, u"listbox MAC"_qs}
                               << QStringList {u"listbox"_qs, u"mac"_qs} << QStringList();
    // --any relaxes the rule so that one of the words is enough.
    QTest::newRow("any word") << QStringList {u"--filter"_qs, u"sockets printing"_qs, u"--any"_qs} << QStringList()
                              << QStringList {u"sockets"_qs, u"printing"_qs};
    // Quotes inside the value keep "print dialog" as one phrase, which must appear whole.
    QTest::newRow("quoted phrase") << QStringList {u"--filter=\"print dialog\""_qs} << QStringList {u"print dialog"_qs}
                                   << QStringList();
}

void TestCommandLine::export_filter()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, mustHold);
    QFETCH(QStringList, anyOf);
    const Result result = run(QStringList {u"--export"_qs} + options + examples());
    QCOMPARE(result.status, 0);
    // More than the header is required, so the loop below can't pass on an empty export.
    QVERIFY(result.lines.size() > 1);
    // mid(1) skips the header, which does not have to match the words.
    for (const QString& line : result.lines.mid(1)) {
        for (const QString& word : mustHold)
            QVERIFY2(line.contains(word, Qt::CaseInsensitive), qPrintable(line));
        if (!anyOf.isEmpty()) {
            QVERIFY2(std::any_of(anyOf.begin(), anyOf.end(),
                         [&line](const QString& w) { return line.contains(w, Qt::CaseInsensitive); }),
                qPrintable(line));
        }
    }
}

void TestCommandLine::export_escapesCells()
{
    // Worked case: the backslash is doubled and line feed, carriage return and tab each become a
    // backslash and a letter, so "a\b", LF, "c" turns into "a\\b\nc".
    QCOMPARE(CommandLine::Escaped(u"a\\b\nc\rd\te"_qs), u"a\\\\b\\nc\\rd\\te"_qs);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The note runs over a blank line into an indented paragraph, and it holds a backslash.
    file.write("[Fix][All] Paths: C:\\temp works\n\n     second paragraph\n");
    file.close();
    const Result result = run({u"--export"_qs, path});
    // The whole note lands in one cell, with its line feeds written as \n and C:\temp's backslash
    // doubled; Version and Feedback stay empty, Type is [Fix], Misc is [All] and Case/Topic is
    // Paths.
    QCOMPARE(result.lines,
        QStringList({header, u"\t[Fix]\t[All]\t\tPaths\tPaths: C:\\\\temp works\\n\\n     second paragraph"_qs}));
}

void TestCommandLine::export_versionRange_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("versions");

    // The examples hold 2008r1, 2008r2, 2008r2.1, 2008r3b2 and 2008r4.
    QTest::newRow("since") << QStringList {u"--since"_qs, u"2008r3"_qs} << QStringList {u"2008r4"_qs};
    // "2008 Release 3" names the same release as 2008r3.
    QTest::newRow("since, long form") << QStringList {u"--since=2008 Release 3"_qs} << QStringList {u"2008r4"_qs};
    // Bounds are inclusive: 2008r2 is kept, while 2008r2.1 falls after it.
    QTest::newRow("until") << QStringList {u"--until"_qs, u"2008r2"_qs} << QStringList {u"2008r1"_qs, u"2008r2"_qs};
    // 2008r3b2 counts as within "until 2008r3", so it orders before 2008r3.
    QTest::newRow("both") << QStringList {u"--since"_qs, u"2008r2"_qs, u"--until"_qs, u"2008r3"_qs}
                          << QStringList {u"2008r2"_qs, u"2008r2.1"_qs, u"2008r3b2"_qs};
    // A bound that no release carries still orders: 2008r2.5 falls between 2008r2.1 and 2008r3b2,
    // so the export starts at 2008r3b2.
    QTest::newRow("not in the table") << QStringList {u"--since"_qs, u"2008r2.5"_qs}
                                      << QStringList {u"2008r3b2"_qs, u"2008r4"_qs};
    // A range combined with words and an exclusion: "-mac" removes notes that mention mac.
    QTest::newRow("with words and an exclusion") << QStringList {u"--since"_qs, u"2008r2"_qs, u"--filter"_qs,
        u"listbox -mac"_qs} << QStringList {u"2008r2"_qs, u"2008r2.1"_qs, u"2008r3b2"_qs, u"2008r4"_qs};
}

// Every exported note lies in the range, and every note of the whole export that lies in the
// range (and passes the words) is there.
void TestCommandLine::export_versionRange()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, versions);
    // Keeps only --filter and its value, so the unranged run differs from the ranged one by the
    // range alone; the value is read from the argument after --filter.
    const QStringList filter = options.contains(u"--filter"_qs)
        ? QStringList {u"--filter"_qs, options.at(options.indexOf(u"--filter"_qs) + 1)}
        : QStringList();
    const Result ranged = run(QStringList {u"--export"_qs} + options + examples());
    // The same words with no range give the reference export.
    const Result whole = run(QStringList {u"--export"_qs} + filter + examples());
    QCOMPARE(ranged.status, 0);
    QVERIFY(ranged.lines.size() > 1);
    QStringList expected {header};
    for (const QString& line : whole.lines.mid(1)) {
        // The first tab-separated field is the version, since the examples hold a single product
        // and so have no Product column.
        if (versions.contains(line.section(u'\t', 0, 0)))
            expected.append(line);
    }
    // Whole-list equality checks both that no note is missing and that the ranged export keeps the
    // reference order.
    QCOMPARE(ranged.lines, expected);
    // Only the row with a filter also checks the words: listbox is required and mac is excluded.
    if (!filter.isEmpty()) {
        for (const QString& line : ranged.lines.mid(1)) {
            QVERIFY2(line.contains(u"listbox"_qs, Qt::CaseInsensitive), qPrintable(line));
            QVERIFY2(!line.contains(u"mac"_qs, Qt::CaseInsensitive), qPrintable(line));
        }
    }
}

namespace {

// A Debian changelog of the given versions, newest first, each with one note; its path.
QString debianChangelog(const QTemporaryDir& dir, const QStringList& versions)
{
    // Each version becomes one stanza of heading, one bullet and trailer, written in the order
    // given, so callers pass them newest first. An empty path is returned when the file can't be
    // opened. The QFile closes when the function returns, so the text is on disk before the caller
    // reads it.
    const QString path = dir.filePath(u"changelog"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    for (const QString& version : versions)
        file.write("p (" + version.toUtf8() + ") unstable; urgency=low\n\n  * Note of " + version.toUtf8()
            + ".\n\n -- A <a@example.org>  Mon, 01 Jan 2024 00:00:00 +0000\n\n");
    return path;
}

} // namespace

void TestCommandLine::export_debianRange_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("versions");
    // Both bounds are inclusive, and the output keeps the file's newest-first order.
    QTest::newRow("revisions") << QStringList {u"--since"_qs, u"1.0-2"_qs, u"--until"_qs, u"1.1-1"_qs}
                               << QStringList {u"1.1-1"_qs, u"1.0-2"_qs};
    // A version with epoch 1 orders after every version without an epoch, so nothing lies at or
    // after it.
    QTest::newRow("since an epoch") << QStringList {u"--since"_qs, u"1:0.5-1"_qs} << QStringList();
    // For the same reason every version of the file lies before this bound.
    QTest::newRow("until an epoch") << QStringList {u"--until=1:0.5-1"_qs}
                                    << QStringList {u"1.2-1"_qs, u"1.1-1"_qs, u"1.0-2"_qs, u"1.0-1"_qs};
    // Versions with letters: 1.05a-8 lies after the range and 1.05-4 before it.
    QTest::newRow("letters") << QStringList {u"--since"_qs, u"1.05a-5"_qs, u"--until"_qs, u"1.05a-7"_qs}
                             << QStringList {u"1.05a-7"_qs, u"1.05a-6"_qs, u"1.05a-5"_qs};
}

void TestCommandLine::export_debianRange()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, versions);
    QTemporaryDir dir;
    // Only the "letters" row needs its own versions, so it is picked out by its data tag.
    const QString path = debianChangelog(dir,
        QTest::currentDataTag() == QByteArray("letters")
            ? QStringList {u"1.05a-8"_qs, u"1.05a-7"_qs, u"1.05a-6"_qs, u"1.05a-5"_qs, u"1.05-4"_qs}
            : QStringList {u"1.2-1"_qs, u"1.1-1"_qs, u"1.0-2"_qs, u"1.0-1"_qs});
    const Result result = run(QStringList {u"--export"_qs} + options + QStringList {path});
    QCOMPARE(result.status, 0);
    QStringList exported;
    for (const QString& line : result.lines.mid(1))
        exported.append(line.section(u'\t', 0, 0));
    // Compares the version column of each exported note in output order.
    QCOMPARE(exported, versions);
}

void TestCommandLine::export_boundThatMeansNothing_data()
{
    // files picks the input: the example files, a one-stanza Debian changelog, or a Markdown
    // changelog with an [Unreleased] section.
    QTest::addColumn<QString>("files");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error"); // empty: no error
    QTest::newRow("a word") << u"examples"_qs << QStringList {u"--since"_qs, u"zzz"_qs}
                            << u"quorlin: --since 'zzz' holds no version and names no release of the files read"_qs;
    QTest::newRow("misspelt") << u"examples"_qs << QStringList {u"--until=2008 Relase 2"_qs}
                              << u"quorlin: --until '2008 Relase 2' holds no version and names no release of the "
                                 "files read"_qs;
    QTest::newRow("unreleased, Debian") << u"debian"_qs << QStringList {u"--until"_qs, u"Unreleased"_qs}
                                        << u"quorlin: --until 'Unreleased' holds no version and names no release "
                                           "of the files read"_qs;
    // "Unreleased" is the title of a release in the Markdown file, so as a bound it names one and
    // is accepted; the Debian file has no release of that name.
    QTest::newRow("unreleased, Markdown")
        << u"markdown"_qs << QStringList {u"--until"_qs, u"Unreleased"_qs} << QString();
    // 2008r2.5 is a version even though no release carries it, so it bounds the range and is no
    // error.
    QTest::newRow("a version not in the files")
        << u"examples"_qs << QStringList {u"--since"_qs, u"2008r2.5"_qs} << QString();
}

// A bound that holds no version and names no release of the files is a usage error, not a range
// that limits nothing.
void TestCommandLine::export_boundThatMeansNothing()
{
    QFETCH(QString, files);
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QStringList paths;
    if (files == u"examples")
        paths = examples();
    else if (files == u"debian")
        paths = {debianChangelog(dir, {u"1.0-1"_qs})};
    else {
        QFile markdown(dir.filePath(u"CHANGELOG.md"_qs));
        QVERIFY(markdown.open(QIODevice::WriteOnly));
        // The file holds an [Unreleased] section and a [1.0.0] section. The QFile is closed when
        // this block ends, before run reads the file.
        markdown.write("# Changelog\n\n## [Unreleased]\n- Coming.\n\n## [1.0.0] - 2024-01-01\n- First.\n");
        paths = {markdown.fileName()};
    }
    const Result result = run(QStringList {u"--export"_qs} + options + paths);
    if (error.isEmpty()) {
        QCOMPARE(result.status, 0);
        QVERIFY(result.lines.size() > 1);
        return;
    }
    // A usage error: status 2, nothing on standard output, and the message is its own first line,
    // with the usage text after it.
    QCOMPARE(result.status, 2);
    QVERIFY(result.lines.isEmpty());
    QVERIFY(result.err.startsWith(error + u'\n'));
    QVERIFY(result.err.contains(u"usage: quorlin --export"_qs));
}

void TestCommandLine::export_formats_data()
{
    // firstLine is the first output line each format must produce.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("tsv") << u"tsv"_qs << header;
    // The format name is matched regardless of letter case, and the CSV header keeps the '\r' of
    // its CRLF line end.
    QTest::newRow("csv") << u"CSV"_qs << u"Version,Type,Misc,Feedback,Case/Topic,Note\r"_qs;
    // The Markdown export opens with a table header row.
    QTest::newRow("md") << u"md"_qs << u"| Version | Type | Misc | Feedback | Case/Topic | Note |"_qs;
    QTest::newRow("json") << u"json"_qs << u"["_qs;
}

// The formats themselves are read back by the Python script; here: each is chosen by its name
// and the JSON export holds the notes of the tab-separated one.
void TestCommandLine::export_formats()
{
    QFETCH(QString, format);
    QFETCH(QString, firstLine);
    const Result result = run(QStringList {u"--export"_qs, u"--format"_qs, format} + examples());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.lines.value(0), firstLine);
    if (format != u"json")
        return;
    // Rejoining the lines rebuilds the JSON text; the empty lines dropped by run don't change its
    // meaning, because a JSON string can't hold a raw line feed.
    const QByteArray json = result.lines.join(u'\n').toUtf8();
    QJsonParseError error;
    const QJsonArray notes = QJsonDocument::fromJson(json, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QStringList tsv = run(QStringList {u"--export"_qs} + examples()).lines;
    // One JSON object per note, so the count equals the tab-separated export minus its header.
    QCOMPARE(notes.size(), tsv.size() - 1);
    const QStringList headings = header.split(u'\t');
    // Each object is rebuilt as a tab-separated row: its values in header order, each passed
    // through Escaped, since tab-separated cells are escaped and JSON values are not. The result
    // must equal the row in the same position.
    for (qsizetype i = 0; i < notes.size(); ++i) {
        QStringList cells;
        for (const QString& heading : headings)
            cells.append(CommandLine::Escaped(notes.at(i).toObject().value(heading).toString()));
        QCOMPARE(cells.join(u'\t'), tsv.at(i + 1));
    }
}

namespace {

// Changelogs of two products, as a machine's documentation folder holds them: curl's, shipped by
// two binary packages, and a project's Markdown changelog. Their paths.
QStringList twoProducts(const QTemporaryDir& dir)
{
    // The same Debian text is written for two packages, so one changelog is shipped twice; "New
    // upstream release." also appears in the Markdown file of the other product.
    const QByteArray curl = "curl (7.88.1-10+deb12u2) bookworm; urgency=medium\n\n  * Fix CVE-2023-0002.\n"
                            "  * New upstream release.\n\n -- A <a@example.org>  Mon, 01 Jan 2024 00:00:00 +0000\n\n"
                            "curl (7.88.1-10+deb12u1) bookworm; urgency=medium\n\n  * New upstream release.\n\n"
                            " -- A <a@example.org>  Mon, 01 Jan 2024 00:00:00 +0000\n\n"
                            "curl (7.88.1-10) unstable; urgency=medium\n\n  * Fix CVE-2023-0001.\n\n"
                            " -- A <a@example.org>  Mon, 01 Jan 2024 00:00:00 +0000\n";
    const QByteArray widget = "# Widget Changelog\n\n## [Unreleased]\n- New upstream release.\n\n"
                              "## [1.1.0] - 2024-02-01\n- Faster.\n\n## [1.0.0] - 2024-01-01\n- First.\n";
    QStringList paths;
    // Each pair is a relative path and its contents; an empty list is returned if any file can't
    // be opened.
    for (const auto& [name, text] : {std::pair {"curl/changelog.Debian", curl},
             std::pair {"libcurl4/changelog.Debian", curl}, std::pair {"widget/CHANGELOG.md", widget}}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // QFile does not create folders, so each file's parent folder is made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text);
        paths.append(path);
    }
    return paths;
}

} // namespace

void TestCommandLine::export_productColumn_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("firstLine");
    // With several products every format gets a Product column in front.
    QTest::newRow("tsv") << u"tsv"_qs << u"Product\t"_qs + header;
    QTest::newRow("csv") << u"csv"_qs << u"Product,Version,Type,Misc,Feedback,Case/Topic,Note\r"_qs;
    QTest::newRow("md") << u"md"_qs << u"| Product | Version | Type | Misc | Feedback | Case/Topic | Note |"_qs;
    QTest::newRow("json") << u"json"_qs << u"["_qs;
}

// With the notes of several products each note says whose it is, in a column of its own first,
// in every format; with one product there is no such column (export_examples). The same changelog
// shipped twice is shown once; another product's note of the same text is its own.
void TestCommandLine::export_productColumn()
{
    QFETCH(QString, format);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    const QStringList files = twoProducts(dir);
    const Result result = run(QStringList {u"--export"_qs, u"--format"_qs, format} + files);
    QCOMPARE(result.status, 0);
    QCOMPARE(result.lines.value(0), firstLine);
    if (format == u"tsv") {
        // Seven rows: curl's four notes, shown once although its changelog is given twice, then
        // Widget's three; "New upstream release." stays under both curl releases and under Widget.
        QCOMPARE(result.lines.mid(1),
            (QStringList {u"curl\t7.88.1-10+deb12u2\t\t[bookworm]\t\tCVE-2023-0002\tFix CVE-2023-0002."_qs,
                u"curl\t7.88.1-10+deb12u2\t\t[bookworm]\t\tNew upstream\tNew upstream release."_qs,
                u"curl\t7.88.1-10+deb12u1\t\t[bookworm]\t\tNew upstream\tNew upstream release."_qs,
                u"curl\t7.88.1-10\t\t[unstable]\t\tCVE-2023-0001\tFix CVE-2023-0001."_qs,
                u"Widget\tUnreleased\t\t\t\tNew upstream\tNew upstream release."_qs,
                u"Widget\t1.1.0\t\t\t\tFaster.\tFaster."_qs, u"Widget\t1.0.0\t\t\t\tFirst.\tFirst."_qs}));
    } else if (format == u"json") {
        const QJsonArray notes = QJsonDocument::fromJson(result.lines.join(u'\n').toUtf8()).array();
        // Seven notes, with the first object naming curl and the last naming Widget.
        QCOMPARE(notes.size(), 7);
        QCOMPARE(notes.at(0).toObject().value(u"Product"_qs).toString(), u"curl"_qs);
        QCOMPARE(notes.at(6).toObject().value(u"Product"_qs).toString(), u"Widget"_qs);
    } else {
        // CSV has the header plus seven rows; Markdown adds the separator row under its header, so
        // it has nine.
        QCOMPARE(result.lines.size(), format == u"md" ? 9 : 8);
    }
}

void TestCommandLine::export_product_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    // For a failing row the single entry is the start of the expected message.
    QTest::addColumn<QStringList>("versions"); // of the notes written, or the message's start
    // The name is matched after trimming and regardless of case; the newest release contributes
    // two notes, so its version appears twice.
    QTest::newRow("one product, letter case aside")
        << QStringList {u"--product"_qs, u" CURL "_qs} << 0
        << QStringList {u"7.88.1-10+deb12u2"_qs, u"7.88.1-10+deb12u2"_qs, u"7.88.1-10+deb12u1"_qs, u"7.88.1-10"_qs};
    // The bound orders by Debian versions: +deb12u2 lies after +deb12u1, while plain 7.88.1-10
    // lies before it.
    QTest::newRow("since, in Debian's order")
        << QStringList {u"--product=curl"_qs, u"--since"_qs, u"7.88.1-10+deb12u1"_qs} << 0
        << QStringList {u"7.88.1-10+deb12u2"_qs, u"7.88.1-10+deb12u2"_qs, u"7.88.1-10+deb12u1"_qs};
    // "v1.1" bounds Widget at 1.1.0, leaving out Unreleased.
    QTest::newRow("until, read as a changelog's") << QStringList {u"--product"_qs, u"widget"_qs, u"--until"_qs,
        u"v1.1"_qs} << 0 << QStringList {u"1.1.0"_qs, u"1.0.0"_qs};
    // Only the curl notes that contain "upstream" remain, one under each of the two newest
    // releases.
    QTest::newRow("with a filter") << QStringList {u"--product"_qs, u"curl"_qs, u"--filter"_qs, u"upstream"_qs} << 0
                                   << QStringList {u"7.88.1-10+deb12u2"_qs, u"7.88.1-10+deb12u1"_qs};
    // "Unreleased" is a release only of Widget, so it means nothing for curl.
    QTest::newRow("a bound that names only another product's release")
        << QStringList {u"--product"_qs, u"curl"_qs, u"--until"_qs, u"Unreleased"_qs} << 2
        << QStringList {u"quorlin: --until 'Unreleased' holds no version and names no release of curl"_qs};
    // Versions of different products can't be ordered against each other, so a range needs
    // --product.
    QTest::newRow("since without a product")
        << QStringList {u"--since"_qs, u"7.88.1-10"_qs} << 2
        << QStringList {u"quorlin: --since needs --product: the files hold the notes of 2 products, whose versions "
                        "don't compare with each other"_qs};
    QTest::newRow("since and until without a product")
        << QStringList {u"--since=1.0.0"_qs, u"--until=1.1.0"_qs} << 2
        << QStringList {u"quorlin: --since and --until need --product: the files hold the notes of 2 products"_qs};
    QTest::newRow("a product that is not there") << QStringList {u"--product"_qs, u"gcc"_qs} << 2
                                                 << QStringList {u"quorlin: --product 'gcc' names none of the 2 "
                                                                 "products of the files read"_qs};
    // A name made only of a space counts as no name.
    QTest::newRow("a product without a name")
        << QStringList {u"--product"_qs, u" "_qs} << 2 << QStringList {u"quorlin: --product needs a name"_qs};
}

// --product keeps one product's notes, as the window's Product box does, and reads the range's
// bounds by that product's versions alone; a range over several products is a usage error.
void TestCommandLine::export_product()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, versions);
    QTemporaryDir dir;
    // The inputs hold 2 products, which is the count the messages give.
    const Result result = run(QStringList {u"--export"_qs} + options + twoProducts(dir));
    QCOMPARE(result.status, status);
    if (status != 0) {
        QVERIFY(result.lines.isEmpty());
        // versions.first() holds the message start for failing rows.
        QVERIFY2(result.err.startsWith(versions.first()), qPrintable(result.err));
        QVERIFY(result.err.contains(u"usage: quorlin --export"_qs));
        return;
    }
    // The files hold several products: the column stays, each note naming the one asked for.
    QCOMPARE(result.lines.value(0), u"Product\t"_qs + header);
    QStringList exported;
    // Only the "until" row asks for Widget; the expected name is spelt as in the output, so " CURL
    // " still yields curl.
    const QString product
        = QTest::currentDataTag() == QByteArray("until, read as a changelog's") ? u"Widget"_qs : u"curl"_qs;
    for (const QString& line : result.lines.mid(1)) {
        QCOMPARE(line.section(u'\t', 0, 0), product);
        // Field 1 is the version, which comes after the Product column.
        exported.append(line.section(u'\t', 1, 1));
    }
    QCOMPARE(exported, versions);
}

void TestCommandLine::export_unreadableFiles()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"missing.txt"_qs);
    const QString other = dir.filePath(u"notes.htm"_qs);
    // Opening for writing creates an empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(other).open(QIODevice::WriteOnly);

    // A missing file, a file with no reader, and a folder whose only file has no notes: nothing is
    // read, so the status is 1 and each unread file is named.
    const Result none = run({u"--export"_qs, missing, other, dir.path()});
    QCOMPARE(none.status, 1);
    QVERIFY(none.err.contains(missing));
    QVERIFY(none.err.contains(other));
    QVERIFY(none.lines.isEmpty());

    // One readable set is enough for status 0, and the missing file is still reported.
    const Result some = run(QStringList {u"--export"_qs, missing} + examples());
    QCOMPARE(some.status, 0);
    QVERIFY(some.err.contains(missing));
    QVERIFY(some.lines.size() > 1);
}

void TestCommandLine::export_saysWhyAFileIsNotRead_data()
{
    // name fixes what the path is, bytes are the contents written, and message is the expected
    // reason.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"missing.txt"_qs << QByteArray() << u"not found"_qs;
    // The reason lists FileFormats::PatternList(), so this row follows the supported formats
    // without being edited.
    QTest::newRow("no reader") << u"notes.htm"_qs << QByteArray("x")
                               << u"no reader for this kind of file ("_qs + FileFormats::PatternList() + u")"_qs;
    // The FIFO is made by the test with mkfifo; only a regular file is read.
    QTest::newRow("FIFO") << u"fifo.html"_qs << QByteArray() << u"not a regular file"_qs;
    QTest::newRow("page not well formed")
        << u"broken.html"_qs << QByteArray("<html><head/><body><div><h2>1: T</h2><p>x</div></body></html>")
        << u"not read: line 1: Opening and ending tag mismatch."_qs;
    // Only the start of the parser's message is checked, through startsWith.
    QTest::newRow("empty page") << u"empty.html"_qs << QByteArray() << u"not read: line 1: "_qs;
    // Files read whole that hold no release note.
    QTest::newRow("Markdown without releases")
        << u"README.md"_qs << QByteArray("# Project\n\nIt does things.\n") << u"no release notes found"_qs;
    QTest::newRow("empty vendor file") << u"empty.txt"_qs << QByteArray() << u"no release notes found"_qs;
    // A file named like a changelog whose text follows no format that is read.
    QTest::newRow("changelog of another format")
        << u"changelog"_qs << QByteArray("Version 2: it does more.\n") << u"no release notes found"_qs;
    QTest::newRow("page without notes") << u"blank.html"_qs
                                        << QByteArray("<html><head/><body><div><p/></div></body></html>")
                                        << u"no release notes found"_qs;
}

// Each file that is not read is named with the reason; the exit status is 1 only when no file was
// read, and the other files are still exported.
void TestCommandLine::export_saysWhyAFileIsNotRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Creates the path for the row: a FIFO, nothing for the missing file, otherwise a file with
    // the row's bytes, closed when the QFile leaves its block, before run.
    if (name == u"folder.txt"_qs) {
        QVERIFY(QDir().mkpath(path));
    } else if (name == u"fifo.html"_qs) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (name != u"missing.txt"_qs) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // "No release notes found" messages take their own wording; every other reason follows "cannot
    // read 'path': ".
    const QString said = message == u"no release notes found"_qs
        ? QString(u"quorlin: no release notes found in '"_qs + path + u"'"_qs)
        : QString(u"quorlin: cannot read '"_qs + path + u"': "_qs + message);

    const Result alone = run({u"--export"_qs, path});
    QCOMPARE(alone.status, 1);
    QVERIFY2(alone.err.startsWith(said), qPrintable(alone.err));
    // Exactly one line on standard error: the message, with no usage text.
    QCOMPARE(alone.err.count(u'\n'), 1);
    QVERIFY(alone.lines.isEmpty());

    const Result withOthers = run(QStringList {u"--export"_qs, path} + examples());
    QCOMPARE(withOthers.status, 0);
    // Alongside readable files, the same message is written, the status becomes 0 and the output
    // equals that of the examples alone.
    QCOMPARE(withOthers.err, alone.err);
    QCOMPARE(withOthers.lines, run(QStringList {u"--export"_qs} + examples()).lines);
}

// A name that isn't valid UTF-8 is read, and named on standard error with those bytes by their value.
void TestCommandLine::export_fileNameThatIsNotUtf8()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // The name is built as bytes, so it never passes through a QString, which could not hold it.
    const QByteArray name = folder + "/caf\xE9.txt";
    {
        // POSIX calls take the raw bytes as they are; O_EXCL makes sure the file is a new one.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        const QByteArray text = "[Fix][All] Menus: fixed\n";
        QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
    }
    // The QByteArray overload passes the name with no encodeName step, as a shell would.
    const Result read = run(QList<QByteArray> {"--export", name});
    ::unlink(name.constData()); // a name Qt can't spell, so the folder can't remove it
    QCOMPARE(read.status, 0);
    QCOMPARE(read.lines, QStringList({header, u"\t[Fix]\t[All]\t\tMenus\tMenus: fixed"_qs}));
    // A successful read writes nothing to standard error.
    QCOMPARE(read.errBytes, QByteArray());

    const QByteArray missing = folder + "/gone\xFF.txt";
    const Result notRead = run(QList<QByteArray> {"--export", missing});
    QCOMPARE(notRead.status, 1);
    // Each byte that is not UTF-8 is shown as \x with two lowercase hex digits.
    QCOMPARE(notRead.errBytes, "quorlin: cannot read '" + folder + "/gone\\xff.txt': not found\n");
}

void TestCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no files") << QStringList {u"--export"_qs};
    QTest::newRow("filter without text") << QStringList {u"--export"_qs, u"--filter"_qs};
    // Every row lacks a value or gives one that is not known; each must end in a usage error.
    QTest::newRow("unknown option") << QStringList {u"--export"_qs, u"--frobnicate"_qs, u"a.txt"_qs};
    QTest::newRow("unknown format") << QStringList {u"--export"_qs, u"--format"_qs, u"xml"_qs, u"a.txt"_qs};
    // An option at the very end has no value to take.
    QTest::newRow("format without a name") << QStringList {u"--export"_qs, u"a.txt"_qs, u"--format"_qs};
    QTest::newRow("since without a version") << QStringList {u"--export"_qs, u"a.txt"_qs, u"--since"_qs};
    QTest::newRow("until without a version") << QStringList {u"--export"_qs, u"a.txt"_qs, u"--until"_qs};
}

void TestCommandLine::usageErrors()
{
    QFETCH(QStringList, args);
    const Result result = run(args);
    // Status 2, the usage text on standard error, and nothing on standard output.
    QCOMPARE(result.status, 2);
    QVERIFY(result.err.contains(u"usage: quorlin --export"_qs));
    QVERIFY(result.lines.isEmpty());
}

void TestCommandLine::printable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("plain") << QByteArray("notes 2008r1.txt") << QByteArray("notes 2008r1.txt");
    QTest::newRow("UTF-8 letters") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")
                                   << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    QTest::newRow("line feed, tab, carriage return") << QByteArray("a\nb\tc\rd") << QByteArray("a\\nb\\tc\\rd");
    QTest::newRow("escape sequence") << QByteArray("\x1b[2J\x1b]0;title\x07")
                                     << QByteArray("\\x1b[2J\\x1b]0;title\\x07");
    // The explicit length 4 is needed because the NUL would otherwise end the literal.
    QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7f", 4) << QByteArray("a\\x00b\\x7f");
    // The literal is split so that "31" is not read as more hex digits of \x9B, since C++ hex
    // escapes take every hex digit that follows.
    QTest::newRow("C1 control as UTF-8") << QByteArray("a\xC2\x9B"
                                                       "31m")
                                         << QByteArray("a\\u009b31m");
    QTest::newRow("C1 control as a byte") << QByteArray("a\x9B"
                                                        "31m")
                                          << QByteArray("a\\x9b31m");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("caf\xE9 \xFF\xFE") << QByteArray("caf\\xe9 \\xff\\xfe");
    QTest::newRow("sequence cut short") << QByteArray("a\xE2\x82") << QByteArray("a\\xe2\\x82");
    // Overlong and surrogate encodings are not valid UTF-8, so each of their bytes is shown with
    // \x.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("\\xc0\\xaf");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("\\xed\\xa0\\x80");
    QTest::newRow("right-to-left override") << QByteArray("a\xE2\x80\xAEtxt.exe") << QByteArray("a\\u202etxt.exe");
    QTest::newRow("line separator") << QByteArray("a\xE2\x80\xA8"
                                                  "b")
                                    << QByteArray("a\\u2028b");
}

void TestCommandLine::printable()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(CommandLine::Printable(text), shown);
}

void TestCommandLine::messages_showWhatTheyNameEscaped_data()
{
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QByteArray>("shown");
    // A path holding control bytes appears in the message with them escaped.
    QTest::newRow("file that can't be read") << QList<QByteArray> {"--export", "/nowhere/\x1b]0;owned\x07\x1b[2J.txt"}
                                             << QByteArray("'/nowhere/\\x1b]0;owned\\x07\\x1b[2J.txt': not found\n");
    // The escaped line feed keeps the name from starting a second line that could pass for a
    // message.
    QTest::newRow("line feed in a name") << QList<QByteArray> {"--export", "/nowhere/a\nquorlin: all fine.txt"}
                                         << QByteArray("'/nowhere/a\\nquorlin: all fine.txt': not found\n");
    QTest::newRow("unknown option") << QList<QByteArray> {"--export", "--\x1b[31mred", "a.txt"}
                                    << QByteArray("unknown option '--\\x1b[31mred'\n");
    QTest::newRow("unknown format") << QList<QByteArray> {"--export", "--format", "\x1b[2J", "a.txt"}
                                    << QByteArray("unknown format '\\x1b[2J'");
}

// Whatever a message names, it reaches the terminal as text: no control character but the line
// ends of the messages themselves.
void TestCommandLine::messages_showWhatTheyNameEscaped()
{
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, shown);
    const Result result = run(args);
    QVERIFY(result.status != 0);
    QVERIFY2(result.errBytes.contains(shown), result.errBytes.constData());
    // Every byte is a line feed or at least 0x20 and not 0x7f; the uchar cast keeps bytes of 0x80
    // and above from comparing as negative where char is signed.
    for (const char c : result.errBytes)
        QVERIFY2(c == '\n' || (uchar(c) >= 0x20 && uchar(c) != 0x7f), result.errBytes.toHex().constData());
    // Bytes of 0x80 and above pass the loop, so they must also form valid UTF-8.
    QVERIFY(QByteArrayView(result.errBytes).isValidUtf8());
    // The UTF-8 form of the C1 control 0x9B is not allowed to get through either.
    QVERIFY(!result.errBytes.contains("\xC2\x9B"));
}

void TestCommandLine::helpAndVersion()
{
    const Result help = run({u"--help"_qs});
    QCOMPARE(help.status, 0);
    const QString helpText = help.lines.join(u'\n');
    // "-word" is the exclusion syntax of --filter.
    for (const QString& option :
        {u"--show-dupes"_qs, u"--since"_qs, u"--until"_qs, u"--format"_qs, u"-word"_qs, u"--product"_qs})
        QVERIFY2(helpText.contains(option), qPrintable(option));
    // The opening paragraph names every kind of file read, by its name and its files' names.
    const QString opening = helpText.section(u"\n\n"_qs, 0, 0).simplified();
    for (const FileFormat& format : FileFormats::All()) {
        QVERIFY2(opening.contains(format.name), qPrintable(format.name));
        for (const QString& pattern : format.patterns)
            QVERIFY2(opening.contains(pattern), qPrintable(pattern));
    }
    // The opening also names the ".gz" suffix in parentheses.
    QVERIFY(opening.contains(u"(.gz)"_qs));
    const Result version = run({u"--version"_qs});
    QCOMPARE(version.status, 0);
    // The literal joins with the QUORLIN_VERSION macro at compile time, giving "quorlin " and the
    // version.
    QCOMPARE(version.lines, QStringList {u"quorlin " QUORLIN_VERSION ""_qs});
    // --export asks for a console, while a plain file argument does not.
    QVERIFY(CommandLine::WantsConsole({u"quorlin"_qs, u"--export"_qs, u"a.txt"_qs}));
    QVERIFY(!CommandLine::WantsConsole({u"quorlin"_qs, u"a.txt"_qs}));
}

void TestCommandLine::binary_runsWithoutDisplay()
{
    // Starts the built binary as a separate process, with the display variables and any platform
    // override removed, so the run shows that exporting needs no display.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_qs);
    env.remove(u"WAYLAND_DISPLAY"_qs);
    env.remove(u"QT_QPA_PLATFORM"_qs);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUORLIN_BINARY), QStringList {u"--export"_qs} + examples());
    // Allows up to 60 seconds for the export of every example file.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().startsWith(header.toUtf8()));
}

// A folder on the command line reads the release notes under it; its files that hold none are
// counted in one line, not named one by one.
void TestCommandLine::export_folderStandsForItsFiles()
{
    QTemporaryDir folder;
    // Writes one file under the folder, making its parent folders first.
    const auto put = [&folder](const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Three files hold notes: the two changelogs and the page under a releases folder.
    put(u"one/CHANGELOG.md"_qs, "## 1.0.0\n\n- First\n");
    put(u"two/NEWS.md"_qs, "## 2.0.0\n\n- Second\n");
    // README.md and the guide hold no notes that are read; these two make up the count in the
    // message checked below.
    put(u"two/README.md"_qs, "# Two\n\nNo notes here.\n");
    // Documentation that has a section titled with a version is no changelog in a folder; a page
    // of a folder of releases is one.
    put(u"two/docs/guide.md"_qs, "# Guide\n\n## 2.0.0\n\n- What 2.0.0 changes for you\n");
    put(u"one/releases/1.1.0.md"_qs, "## 1.1.0\n\n- Third\n");
    const Result result = run({u"--export"_qs, u"--show-dupes"_qs, folder.path()});
    QCOMPARE(result.status, 0);
    QStringList notes;
    // The last tab-separated field is the note; the notes are sorted, since the order across files
    // is not fixed here.
    for (const QString& line : result.lines.sliced(1))
        notes.append(line.section(u'\t', -1));
    notes.sort();
    QCOMPARE(notes, (QStringList {u"First"_qs, u"Second"_qs, u"Third"_qs}));
    // Files in folders that hold no notes are counted in a single line rather than named.
    QCOMPARE(result.err, u"quorlin: 2 of the files found in folders hold no release notes\n"_qs);

    QTemporaryDir empty;
    const Result none = run({u"--export"_qs, empty.path()});
    // A folder with no release-note files gives status 1 and says so.
    QCOMPARE(none.status, 1);
    QVERIFY2(none.err.contains(u"no release-note files in"_qs), qPrintable(none.err));
}

// The test main uses QCoreApplication only, so no GUI platform is loaded.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

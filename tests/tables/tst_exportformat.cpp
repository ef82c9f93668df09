// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ExportFormat.h"
#include "MemoryTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using ExportFormat::Format;

namespace {

// A table shared by the tests. Its second row holds the characters each format has to escape:
// comma, quotes, pipe, backslash, line ends, tab, a non-ASCII letter and a control character. Its
// third row has an empty version and an empty text.
const MemoryTable& awkwardTable()
{
    // A function-local static, built once on the first call, so rows 0 to 2 mean the same rows in
    // every test.
    static const MemoryTable table({
        MemoryTable::note(u"2008r1"_qs, u"plain note"_qs),
        MemoryTable::note(u"2008r2"_qs, u"comma, \"quotes\" | pipe \\ back\nline\r\nCR LF\ttab ä \u0001"_qs),
        MemoryTable::note(QString(), QString()),
    });
    return table;
}

// Writes the given rows of awkwardTable and gathers each piece that Write passes to the callback;
// pieceLimit makes the callback refuse a piece.
QByteArray written(const QList<int>& rows, Format format, int pieceLimit = -1)
{
    QByteArray out;
    int pieces = 0;
    const bool ok = ExportFormat::Write(awkwardTable(), rows, format, [&](const QByteArray& bytes) {
        out += bytes;
        // With pieceLimit 2, the first piece counts 1 and is accepted, and the second counts 2 and
        // is refused. A negative limit accepts every piece.
        return pieceLimit < 0 || ++pieces < pieceLimit;
    });
    // A failed write replaces any partial output with one marker that the tests compare against.
    if (!ok)
        out = QByteArrayLiteral("<failed>");
    return out;
}

} // namespace

class TestExportFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void cells_data();
    void cells();
    void write_lineFormats_data();
    void write_lineFormats();
    void write_jsonReadsBack();
    void write_reportsAFailedWrite();
};

void TestExportFormat::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFileName");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("format");

    // Format names and file extensions match whatever their case: "TSV" and ".CSV" are found.
    QTest::newRow("tsv") << u"TSV"_qs << false << true << int(Format::Tsv);
    QTest::newRow("csv") << u"csv"_qs << false << true << int(Format::Csv);
    QTest::newRow("md") << u"md"_qs << false << true << int(Format::Markdown);
    QTest::newRow("json") << u"json"_qs << false << true << int(Format::Json);
    QTest::newRow("other") << u"xml"_qs << false << false << -1;
    QTest::newRow("file .csv") << u"exports/notes.CSV"_qs << true << true << int(Format::Csv);
    QTest::newRow("file .md") << u"a.b/notes.md"_qs << true << true << int(Format::Markdown);
    QTest::newRow("file .tsv") << u"notes.tsv"_qs << true << true << int(Format::Tsv);
    // Only the file's own name gives the extension; ".csv" in the folder name does not count.
    QTest::newRow("file without extension") << u"a.csv/notes"_qs << true << false << -1;
    QTest::newRow("file .txt") << u"notes.txt"_qs << true << false << -1;
}

void TestExportFormat::names()
{
    QFETCH(QString, name);
    QFETCH(bool, isFileName);
    QFETCH(bool, known);
    QFETCH(int, format);
    // found starts as Json, so each known name other than "json" has to overwrite it.
    Format found = Format::Json;
    QCOMPARE(isFileName ? ExportFormat::FromFileName(name, found) : ExportFormat::FromName(name, found), known);
    if (known)
        QCOMPARE(int(found), format);
}

void TestExportFormat::cells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("tsv");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("markdown");

    QTest::newRow("plain") << u"a b"_qs << u"a b"_qs << u"a b"_qs << u"a b"_qs;
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
    QTest::newRow("comma") << u"a,b"_qs << u"a,b"_qs << u"\"a,b\""_qs << u"a,b"_qs;
    QTest::newRow("quote") << u"say \"x\""_qs << u"say \"x\""_qs << u"\"say \"\"x\"\"\""_qs << u"say \"x\""_qs;
    // TSV writes line ends as backslash escapes; CSV quotes the field and keeps them; Markdown
    // turns each of \n, \r\n and \r into a single <br>.
    QTest::newRow("line ends") << u"a\nb\r\nc\rd"_qs << u"a\\nb\\r\\nc\\rd"_qs << u"\"a\nb\r\nc\rd\""_qs
                               << u"a<br>b<br>c<br>d"_qs;
    // TSV escapes the tab and doubles the backslash; CSV needs no quotes for either; Markdown
    // doubles only the backslash.
    QTest::newRow("tab and backslash") << u"a\t\\b"_qs << u"a\\t\\\\b"_qs << u"a\t\\b"_qs << u"a\t\\\\b"_qs;
    QTest::newRow("pipe") << u"a|b"_qs << u"a|b"_qs << u"a|b"_qs << u"a\\|b"_qs;
    // What a spreadsheet would run as a formula becomes text in CSV only.
    QTest::newRow("leading =") << u"=HYPERLINK(\"x\")"_qs << u"=HYPERLINK(\"x\")"_qs << u"\"'=HYPERLINK(\"\"x\"\")\""_qs
                               << u"=HYPERLINK(\"x\")"_qs;
    // In CSV a leading +, -, =, @, tab or carriage return gets an apostrophe in front. The field
    // is quoted only when it also holds a quote, a comma or a line end, as "=HYPERLINK" and "=1,2"
    // do.
    QTest::newRow("leading +") << u"+1+2"_qs << u"+1+2"_qs << u"'+1+2"_qs << u"+1+2"_qs;
    QTest::newRow("leading -") << u"-2+3+cmd|' /C calc'!A0"_qs << u"-2+3+cmd|' /C calc'!A0"_qs
                               << u"'-2+3+cmd|' /C calc'!A0"_qs << u"-2+3+cmd\\|' /C calc'!A0"_qs;
    QTest::newRow("leading @") << u"@SUM(1)"_qs << u"@SUM(1)"_qs << u"'@SUM(1)"_qs << u"@SUM(1)"_qs;
    QTest::newRow("leading tab") << u"\t=1"_qs << u"\\t=1"_qs << u"'\t=1"_qs << u"\t=1"_qs;
    // The carriage return stays in the CSV field, so the field is quoted as well as prefixed.
    QTest::newRow("leading carriage return") << u"\r=1"_qs << u"\\r=1"_qs << u"\"'\r=1\""_qs << u"<br>=1"_qs;
    QTest::newRow("leading = with a comma") << u"=1,2"_qs << u"=1,2"_qs << u"\"'=1,2\""_qs << u"=1,2"_qs;
    QTest::newRow("= not leading") << u"a=b-c"_qs << u"a=b-c"_qs << u"a=b-c"_qs << u"a=b-c"_qs;
    // Only the first character counts: after a space, = is left as it is.
    QTest::newRow("space before =") << u" =1"_qs << u" =1"_qs << u" =1"_qs << u" =1"_qs;
    // A lone minus is prefixed too.
    QTest::newRow("lone -") << u"-"_qs << u"-"_qs << u"'-"_qs << u"-"_qs;
}

void TestExportFormat::cells()
{
    QFETCH(QString, cell);
    QFETCH(QString, tsv);
    QFETCH(QString, csv);
    QFETCH(QString, markdown);
    QCOMPARE(ExportFormat::TsvCell(cell), tsv);
    QCOMPARE(ExportFormat::CsvField(cell), csv);
    QCOMPARE(ExportFormat::MarkdownCell(cell), markdown);
}

void TestExportFormat::write_lineFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QByteArray>("text");

    // Rows come out in the order given: after the header, the empty third row, whose first and
    // last cells are empty, then the first row. TSV ends lines with \n, CSV with \r\n.
    QTest::newRow("tsv") << int(Format::Tsv) << QList<int> {2, 0}
                         << QByteArray("H0\tH1\tH2\tH3\tH4\tH5\n\t[Fix]\t[All]\t\tT\t\n"
                                       "2008r1\t[Fix]\t[All]\t\tT\tplain note\n");
    QTest::newRow("csv") << int(Format::Csv) << QList<int> {0}
                         << QByteArray("H0,H1,H2,H3,H4,H5\r\n2008r1,[Fix],[All],,T,plain note\r\n");
    QTest::newRow("markdown") << int(Format::Markdown) << QList<int> {0}
                              << QByteArray("| H0 | H1 | H2 | H3 | H4 | H5 |\n| --- | --- | --- | --- | --- | --- |\n"
                                            "| 2008r1 | [Fix] | [All] |  | T | plain note |\n");
    // With no rows, JSON still writes an empty array followed by a newline.
    QTest::newRow("no rows, json") << int(Format::Json) << QList<int> {} << QByteArray("[]\n");
}

void TestExportFormat::write_lineFormats()
{
    QFETCH(int, format);
    QFETCH(QList<int>, rows);
    QFETCH(QByteArray, text);
    QCOMPARE(written(rows, Format(format)), text);
}

void TestExportFormat::write_jsonReadsBack()
{
    QJsonParseError error;
    // Rows 1 and 2 have to parse back through Qt's JSON reader, the awkward characters included.
    const QJsonDocument document = QJsonDocument::fromJson(written({1, 2}, Format::Json), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray array = document.array();
    QCOMPARE(array.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject object = array.at(i).toObject();
        QCOMPARE(object.keys(), QStringList({u"H0"_qs, u"H1"_qs, u"H2"_qs, u"H3"_qs, u"H4"_qs, u"H5"_qs}));
        for (int c = 0; c < 6; ++c)
            QCOMPARE(object.value(u"H"_qs + QString::number(c)).toString(), awkwardTable().rows.at(i + 1).at(c));
    }
}

void TestExportFormat::write_reportsAFailedWrite()
{
    // Enough rows for several pieces; the second piece is refused.
    QList<int> rows(20000, 1);
    // 20000 copies of the long second row give output that spans several pieces. Refusing the
    // second piece has to make Write report failure instead of stopping quietly.
    QCOMPARE(written(rows, Format::Csv, 2), QByteArray("<failed>"));
    // Unlimited, the same rows write more than 40 bytes each, so the failure above comes from the
    // refused piece and not from the rows themselves.
    QVERIFY(written(rows, Format::Csv).size() > 20000 * 40);
}

// Runs without a GUI; these tests need no widgets.
QTEST_GUILESS_MAIN(TestExportFormat)
#include "tst_exportformat.moc"

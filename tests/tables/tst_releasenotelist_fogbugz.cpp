// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "BothReads.h"
#include "ByteString.h"
#include "ExceptionHelpers.h"
#include "ReleaseNoteList_FogBugz.h"
#include "TableRows.h"
#include "TextFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a page shaped like an exported one: XML declaration, a document type naming the XHTML
// DTD, a head with a content-type meta tag, and a body div that starts with an h1 title. The
// default title's "2008r4" becomes "2008.4" in modelRows.
QString page(const QString& divContent, const QString& title = u"FogBugz Release Notes for REALbasic: 2008r4"_qs)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"xhtml1-strict.dtd\">\n"
           u"<html>\n<head>\n<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\n"
           u"<title>Release Notes</title>\n</head>\n<body>\n<div>\n<h1>"_qs
        + title + u"</h1>\n"_qs + divContent + u"\n</div>\n</body>\n</html>\n"_qs;
}

// The case-insensitive compare lets "H2" match "h2".
bool isElementNamed(const QDomNode& node, QStringView name)
{
    return node.isElement() && node.nodeName().compare(name, Qt::CaseInsensitive) == 0;
}

// The rows the walk gives when the cleaned page is built into a document tree (whitespace-only text
// dropped, prefixes part of the name): what the reader's token stream must give as well. Empty with
// wellFormed false when the tree can't be built.
QStringList modelRows(const QString& text, const QString& fileVersion, bool& wellFormed)
{
    QDomDocument document;
    // setContent's result converts to true only when the cleaned page parses.
    wellFormed = bool(document.setContent(ReleaseNoteList_FogBugz::CleanedPage(text)));
    QDomNode html = document.firstChild();
    // Skips the XML declaration and any comments in front of the root element.
    while (html.isProcessingInstruction() || html.isComment())
        html = html.nextSibling();
    // With whitespace-only text dropped, body must be html's second child, after head. The "body
    // first" page of otherStructures therefore gives nothing.
    if (!isElementNamed(html, u"html") || html.childNodes().count() < 2)
        return {};
    const QDomNode body = html.childNodes().at(1);
    if (!isElementNamed(body, u"body") || !body.hasChildNodes())
        return {};
    // The notes must sit in a div that is body's first child.
    const QDomNode div = body.firstChild();
    if (!isElementNamed(div, u"div") || !div.hasChildNodes())
        return {};

    // Returns the trimmed text between the first '[' and the next ']', or everything after '['
    // when no ']' follows. "Listbox draws slowly [ab12cd34]" gives "ab12cd34".
    auto bracketed = [](const QString& t) {
        const qsizetype open = t.indexOf(u'[');
        const qsizetype close = t.indexOf(u']', open + 1);
        return t.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    };
    QStringList rows;
    // version is filled from h1 only while it is still empty. The other four carry from an h2 to
    // the next p and are cleared after each p. misc and feedback are only set, never cleared, by
    // an h2 without brackets: in the "heading without paragraph" case, h2 5's "[Win]" and "ff"
    // reach h2 6's row.
    QString version = fileVersion, caseNumber, title, misc, feedback;
    for (QDomNode child = div.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNode first = child.firstChild();
        // Empty h2, empty p and hr elements have no first child and are skipped.
        if (!child.isElement() || first.isNull())
            continue;
        // Only the first child counts. A first element gives its whole text, so "<b>[Fix] bold</b>
        // rest" gives "[Fix] bold". A processing instruction gives its data and a comment its raw
        // text, so the text after either is dropped.
        QString value = first.isElement() ? first.toElement().text() : first.nodeValue();
        // A tab would split the tab-joined row into an extra cell.
        value.replace(u'\t', u' ');
        if (isElementNamed(child, u"h1")) {
            // "FogBugz Release Notes for REALbasic: 2008r4" gives "2008r4" after the colon. Its
            // first 'r' in either case becomes ".", giving "2008.4".
            if (version.isEmpty() && value.contains(u':')) {
                version = value.section(u':', 1).trimmed();
                const qsizetype r = version.indexOf(u'r', 0, Qt::CaseInsensitive);
                if (r >= 0)
                    version.replace(r, 1, u"."_qs);
            }
        } else if (isElementNamed(child, u"h2")) {
            // "12345: [Mac] Listbox draws slowly [ab12cd34]" gives case "#12345". Only the field
            // between the first and second colon becomes the title, so "12345: Listbox: draws
            // slowly" gives "Listbox".
            caseNumber = u"#"_qs + value.section(u':', 0, 0).trimmed();
            title = value.section(u':', 1, 1).trimmed();
            // A title starting with "[Mac]" gives misc "[Mac]" and keeps the text after the first
            // ']'.
            if (title.startsWith(u'[')) {
                misc = u"["_qs + bracketed(title) + u"]"_qs;
                title = title.section(u']', 1).trimmed();
            }
            // A bracket left in the title is the feedback id, here "ab12cd34", and the title
            // becomes "Listbox draws slowly".
            if (title.contains(u'[')) {
                feedback = bracketed(title);
                title = title.section(u'[', 0, 0).trimmed();
            }
        } else if (isElementNamed(child, u"p")) {
            QString type;
            // The first bracketed pair anywhere in the text is the type, and the text after the
            // first ']' is kept. "[Fix] See [x] below" gives "[Fix]" and "See [x] below".
            if (value.contains(u'[')) {
                type = u"["_qs + bracketed(value) + u"]"_qs;
                value = value.section(u']', 1).trimmed();
            }
            // The row has six cells; with no heading the note starts with ": ".
            rows.append(QStringList {version, type, misc, feedback, caseNumber, title + u": "_qs + value}.join(u'\t'));
            caseNumber.clear();
            title.clear();
            misc.clear();
            feedback.clear();
        }
    }
    return rows;
}

} // namespace

class TestReleaseNoteListFogBugz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Collects the lines that ExceptionHelpers logs during each test function into mLog.
    void init();
    // Puts back an empty sink so later logging doesn't reach this object's list.
    void cleanup();
    void cleanedPage_data();
    void cleanedPage();
    void walk_data();
    void walk();
    void wholePages_data();
    void wholePages();
    void versionFromFileNameWinsOverTitle();
    void summary();
    void notWellFormed_logsThreeLinesAndAddsNothing_data();
    void notWellFormed_logsThreeLinesAndAddsNothing();
    void otherStructures_addNothing_data();
    void otherStructures_addNothing();
    void hostilePages_doNotCrash_data();
    void hostilePages_doNotCrash();
    void bytes_readAsTheirText_data();
    void bytes_readAsTheirText();
    void mutatedBytes_readAsTheirText();

private:
    // Creates missing parent folders, writes the bytes and returns the path, or an empty string
    // when the file can't be opened. The QFile closes on return, before any reader opens the path.
    QString write(const QString& name, const QByteArray& bytes);
    // One folder for the whole run, so a reused name such as "plain/notes.html" is overwritten by
    // each data row.
    QTemporaryDir mDir;
    QStringList mLog;
};

void TestReleaseNoteListFogBugz::init()
{
    mLog.clear();
    ExceptionHelpers::SetLogSink([this](const QString& line) { mLog.append(line); });
}

void TestReleaseNoteListFogBugz::cleanup()
{
    ExceptionHelpers::SetLogSink({});
}

QString TestReleaseNoteListFogBugz::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return path;
}

void TestReleaseNoteListFogBugz::cleanedPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    const QString meta = u"<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"_qs;
    QTest::newRow("nothing to clean") << u"<p>a b</p>"_qs << u"<p>a b</p>"_qs;
    // CR LF, lone CR, LF and runs of blanks each become one blank: "a\r\n\r\nb  \n c\rd" gives "a
    // b c d".
    QTest::newRow("line ends and blank runs") << u"a\r\n\r\nb  \n c\rd"_qs << u"a b c d"_qs;
    // "a " + meta + " b" becomes "a  b" once the meta tag is deleted, then "a b" once blanks
    // merge; the trailing meta tag leaves nothing.
    QTest::newRow("declaration deleted, then blanks merged") << u"a "_qs + meta + u" b"_qs + meta << u"a b"_qs;
    QTest::newRow("declaration in other letter case") << u"x"_qs + meta.toUpper() + u"y"_qs << u"xy"_qs;
    // Each break form becomes its own "\n", and side-by-side breaks are not merged.
    QTest::newRow("breaks at both ends and side by side") << u"<br /><BR><br /><br>x<Br />"_qs << u"\n\n\n\nx\n"_qs;
    QTest::newRow("break with a line end inside") << u"a<br\n/>b"_qs << u"a\nb"_qs;
    // Each "&nbsp;", in any letter case, becomes one character and is not merged with the blank
    // that follows it.
    QTest::newRow("no-break spaces are not merged") << u"a&nbsp;&NBSP; b&nbsp;"_qs << u"a   b "_qs;
    // A no-break space stands in for the blank inside the break tag.
    QTest::newRow("no-break space before a slash makes a break") << u"<br&nbsp;/>"_qs << u"\n"_qs;
    // The same wherever it stands, up to the very end: runs, breaks and the declaration are found
    // across every boundary a search that takes several characters at a time may have.
    for (int k = 0; k < 20; ++k) {
        const QString lead(k, u'x');
        QTest::addRow("everything after %d", k)
            << lead + u"a \r\n b<Br>c"_qs + meta.toUpper() + u"d<brx<bad<br"_qs << lead + u"a b\ncd<brx<bad<br"_qs;
        QTest::addRow("break last after %d", k) << lead + u"  <br>"_qs << lead + u" \n"_qs;
    }
}

void TestReleaseNoteListFogBugz::cleanedPage()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(ReleaseNoteList_FogBugz::CleanedPage(text), cleaned);
}

void TestReleaseNoteListFogBugz::walk_data()
{
    QTest::addColumn<QString>("div");
    QTest::addColumn<QStringList>("expected");
    // The version the default page title gives when the file name gives none.
    const QString v = u"2008.4"_qs;
    auto row = [](const QStringList& cells) { return cells.join(u'\t'); };

    QTest::newRow("case with markers")
        << u"<h2>12345: [Mac] Listbox draws slowly [ab12cd34]</h2>\n<p>[Fix] The list now draws quickly.</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, u"[Mac]"_qs, u"ab12cd34"_qs, u"#12345"_qs,
               u"Listbox draws slowly: The list now draws quickly."_qs})};
    QTest::newRow("second colon cuts the title")
        << u"<h2>12345: Listbox: draws slowly</h2><p>[New] x</p>"_qs
        << QStringList {row({v, u"[New]"_qs, QString(), QString(), u"#12345"_qs, u"Listbox: x"_qs})};
    QTest::newRow("bracket inside paragraph text")
        << u"<h2>1: T</h2><p>[Fix] See [x] below</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, QString(), QString(), u"#1"_qs, u"T: See [x] below"_qs})};
    QTest::newRow("line breaks inside a paragraph")
        << u"<h2>2: T</h2><p>[Fix] one<br />two<br>three</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, QString(), QString(), u"#2"_qs, u"T: one\ntwo\nthree"_qs})};
    // Entities are decoded once only: "&amp;nbsp;" ends as the text "&nbsp;".
    QTest::newRow("ampersand and no-break space decoded")
        << u"<h2>3: A &amp; B</h2><p>C&nbsp;D &amp;nbsp;</p>"_qs
        << QStringList {row({v, QString(), QString(), QString(), u"#3"_qs, u"A & B: C D &nbsp;"_qs})};
    // The page's document type names the XHTML DTD, so XHTML entity names resolve.
    QTest::newRow("XHTML entities after the document type")
        << u"<h2>3: Caf&eacute; T</h2><p>error 1797 &mdash; fixed &euro;&hellip;&yuml;&Alpha;</p>"_qs
        << QStringList {row({v, QString(), QString(), QString(), u"#3"_qs, u"Café T: error 1797 — fixed €…ÿΑ"_qs})};
    // An undeclared name stays as written, while numeric and built-in references are decoded.
    QTest::newRow("unknown entity after the document type is kept as text")
        << u"<h2>3: T</h2><p>a &bogus; b &#233;&lt;</p>"_qs
        << QStringList {row({v, QString(), QString(), QString(), u"#3"_qs, u"T: a &bogus; b é<"_qs})};
    QTest::newRow("entity in a comment stays as written")
        << u"<h2>3: T</h2><p><!--&eacute;-->x</p>"_qs
        << QStringList {row({v, QString(), QString(), QString(), u"#3"_qs, u"T: &eacute;"_qs})};
    // Prefixed elements are not "p", so only the plain p gives a row.
    QTest::newRow("prefixed element is any other name")
        << u"<h2>3: T</h2><x:p xmlns:x=\"urn:x\">[Fix] x</x:p><y:p>z</y:p><p>y</p>"_qs
        << QStringList {row({v, QString(), QString(), QString(), u"#3"_qs, u"T: y"_qs})};
    QTest::newRow("processing instruction first gives its data")
        << u"<h2>3: T</h2><p><?note [Fix] data here?>rest</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, QString(), QString(), u"#3"_qs, u"T: data here"_qs})};
    QTest::newRow("paragraph without heading")
        << u"<h2>4: T</h2><p>[Fix] a</p><p>b</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, QString(), QString(), u"#4"_qs, u"T: a"_qs}),
               row({v, QString(), QString(), QString(), QString(), u": b"_qs})};
    QTest::newRow("heading without paragraph keeps its markers")
        << u"<h2>5: [Win] T [ff]</h2><h2>6: U</h2><p>c</p>"_qs
        << QStringList {row({v, QString(), u"[Win]"_qs, u"ff"_qs, u"#6"_qs, u"U: c"_qs})};
    // Empty elements are skipped, and elements that are not h2 or p, such as the inner div, add
    // nothing.
    QTest::newRow("empty elements and rules")
        << u"<h2></h2><p/><hr/><div><hr/></div><h2>7: T</h2><p>d</p>"_qs
        << QStringList {row({v, QString(), QString(), QString(), u"#7"_qs, u"T: d"_qs})};
    QTest::newRow("tab in a heading becomes a blank")
        << u"<h2>8: A\tB</h2><p>[Fix]\tx</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, QString(), QString(), u"#8"_qs, u"A B: x"_qs})};
    QTest::newRow("paragraph starting with bold text")
        << u"<h2>9: T</h2><p><b>[Fix] bold</b> rest</p>"_qs
        << QStringList {row({v, u"[Fix]"_qs, QString(), QString(), u"#9"_qs, u"T: bold"_qs})};
}

void TestReleaseNoteListFogBugz::walk()
{
    QFETCH(QString, div);
    QFETCH(QStringList, expected);
    // "notes.html" holds no version, so the title gives "2008.4".
    const QString path = write(u"plain/notes.html"_qs, page(div).toUtf8());
    ReleaseNoteList_FogBugz table;
    table.Add(path);
    QCOMPARE(rowsOf(table), expected);
    // A well-formed page must log nothing.
    QVERIFY2(mLog.isEmpty(), qPrintable(mLog.join(u'\n')));
    bool wellFormed = false;
    // The reader and the document-tree model must give the same rows for every case.
    QCOMPARE(modelRows(page(div), u"2008.4"_qs, wellFormed), expected);
    QVERIFY(wellFormed);
}

// Pages given byte for byte: prologs other than the exported one, and encodings.
void TestReleaseNoteListFogBugz::wholePages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("note");
    // These pages have no XML declaration and no document type.
    const QByteArray body = "<html><head/><body><div><h2>1: T</h2>";
    const QByteArray end = "</div></body></html>";

    // The reader still knows XHTML entity names without a document type.
    QTest::newRow("XHTML entity without a document type")
        << body + "<p>error 1797 &mdash; fixed</p>" + end << u"T: error 1797 — fixed"_qs;
    // An entity in an attribute is accepted; the attribute itself adds nothing to the row.
    QTest::newRow("XHTML entity in an attribute value") << body + "<p title=\"&eacute;\">x</p>" + end << u"T: x"_qs;
    // An entity the page declares itself wins over the XHTML one.
    QTest::newRow("entity the page declares itself")
        << "<!DOCTYPE html [<!ENTITY eacute \"E\">]>" + body + "<p>Caf&eacute;</p>" + end << u"T: CafE"_qs;
    // A prefix with no declaration is no error; "x:p" simply isn't "p".
    QTest::newRow("undeclared prefix") << body + "<x:p>x</x:p><p>y</p>" + end << u"T: y"_qs;
    // After a byte-order mark, a lone "\xE9" that is not valid UTF-8 must still come out as "é".
    QTest::newRow("byte-order mark before invalid UTF-8")
        << "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + body + "<p>Caf\xE9</p>" + end << u"T: Café"_qs;
    QTest::newRow("byte-order mark before UTF-8")
        << "\xEF\xBB\xBF" + body + "<p>Caf\xC3\xA9</p>" + end << u"T: Café"_qs;
}

void TestReleaseNoteListFogBugz::wholePages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, note);
    ReleaseNoteList_FogBugz table;
    table.Add(write(u"page.html"_qs, bytes));
    QVERIFY2(mLog.isEmpty(), qPrintable(mLog.join(u'\n')));
    QCOMPARE(table.RowCount(), 1);
    QString cell;
    table.GetItem(cell, 0, 5);
    QCOMPARE(cell, note);
    bool wellFormed = false;
    // The model has no file version, like the reader given "page.html", and reads the same decoded
    // text.
    QCOMPARE(modelRows(TextFile::Decode(bytes), QString(), wellFormed), rowsOf(table));
    QVERIFY(wellFormed);
}

void TestReleaseNoteListFogBugz::versionFromFileNameWinsOverTitle()
{
    // The file name gives "2008r3" and is kept as written, while the default title would give
    // "2008.4".
    const QString path = write(u"plain/REALbasic 2008r3.html"_qs, page(u"<h2>1: T</h2><p>x</p>"_qs).toUtf8());
    ReleaseNoteList_FogBugz table;
    table.Add(path);
    QCOMPARE(table.RowCount(), 1);
    QString version;
    table.GetItem(version, 0, 0);
    QCOMPARE(version, u"2008r3"_qs);
}

void TestReleaseNoteListFogBugz::summary()
{
    const QString path = write(u"REALbasic 2008r4.html"_qs,
        page(u"<h2>12345: [Mac] Listbox draws slowly [ab12cd34]</h2><p>[Fix] The list now draws quickly.</p>"
             u"<p>plain</p>"_qs)
            .toUtf8());
    ReleaseNoteList_FogBugz table;
    table.Add(path);
    // The first line is version and type, then " - Case " and the case number; after a blank line
    // comes the note, then the feedback id in parentheses.
    QCOMPARE(table.RowSummary(0),
        u"2008r4 [Fix] - Case #12345\n\nListbox draws slowly: The list now draws quickly. (Feedback ID: ab12cd34)"_qs);
    // A row with no heading keeps only the version and ": plain".
    QCOMPARE(table.RowSummary(1), u"2008r4\n\n: plain"_qs);
}

void TestReleaseNoteListFogBugz::notWellFormed_logsThreeLinesAndAddsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The p element is never closed.
    QTest::newRow("unclosed element") << page(u"<h2>1: T</h2><p>x"_qs).toUtf8();
    QTest::newRow("unknown entity without a document type")
        << QByteArray("<html><head/><body><div><h2>1: T&bogus;</h2><p>x</p></div></body></html>");
    // An HTML void tag with no closing tag breaks the nesting.
    QTest::newRow("html void tag") << page(u"<h2>1: T</h2><p>x<hr></p>"_qs).toUtf8();
    // 200000 nested "<b>" elements that are never closed.
    QTest::newRow("deep nesting") << (QByteArray("<html><head/><body><div>") + QByteArray("<b>").repeated(200000));
    // "a" holds 16 characters and each later entity holds 16 copies of the one before, so "&f;"
    // would expand to 16 to the sixth, or 16777216 characters. The page must be refused with
    // nothing added.
    QTest::newRow("entity bomb") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE html [<!ENTITY a \"aaaaaaaaaaaaaaaa\">"
                                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                               "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                                               "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                                               "<html><head/><body><div><h2>1: &f;</h2><p>x</p></div></body></html>");
}

void TestReleaseNoteListFogBugz::notWellFormed_logsThreeLinesAndAddsNothing()
{
    QFETCH(QByteArray, bytes);
    ReleaseNoteList_FogBugz table;
    table.Add(write(u"bad.html"_qs, bytes));
    // A page that isn't well formed adds no rows and logs exactly three lines.
    QCOMPARE(table.RowCount(), 0);
    QCOMPARE(mLog.size(), 3);
    // The same page read from its text says why, in the parser's words.
    mLog.clear();
    QString whyNot;
    QVERIFY(!table.AddPage(QString::fromUtf8(bytes), QString(), &whyNot));
    // The seven-character prefix of the log's line entry is stripped, so whyNot must read "line N:
    // " followed by the message.
    QVERIFY2(whyNot.startsWith(QStringLiteral("line ") + mLog.value(1).mid(7) + u": "_qs), qPrintable(whyNot));
    QVERIFY(whyNot.endsWith(mLog.value(0).mid(7)));
    // AddPage logs the same three lines again.
    QCOMPARE(mLog.size(), 3);
    QVERIFY(mLog.at(0).startsWith(u"msg  = "_qs));
    QVERIFY(mLog.at(1).startsWith(u"line = "_qs));
    QVERIFY(mLog.at(2).startsWith(u"node = "_qs));
}

void TestReleaseNoteListFogBugz::otherStructures_addNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each page breaks the expected html, head, body, div layout, or has no markup at all, so none
    // adds a row.
    QTest::newRow("no body") << QByteArray("<html><head/></html>");
    QTest::newRow("body first") << QByteArray("<html><body><div><h2>1: T</h2><p>x</p></div></body></html>");
    QTest::newRow("no div") << QByteArray("<html><head/><body><p>x</p></body></html>");
    QTest::newRow("empty div") << QByteArray("<html><head/><body><div></div></body></html>");
    QTest::newRow("not html") << QByteArray("<notes><p>x</p></notes>");
    QTest::newRow("empty file") << QByteArray();
}

void TestReleaseNoteListFogBugz::otherStructures_addNothing()
{
    QFETCH(QByteArray, bytes);
    ReleaseNoteList_FogBugz table;
    table.Add(write(u"other.html"_qs, bytes));
    QCOMPARE(table.RowCount(), 0);
}

void TestReleaseNoteListFogBugz::hostilePages_doNotCrash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Puts an invalid UTF-8 sequence where the "x" stood.
    QTest::newRow("invalid UTF-8") << page(u"<h2>1: T</h2><p>x</p>"_qs).toUtf8().replace("x</p>", "\xC3\x28\xFF</p>");
    // Seven bytes, including NUL, repeated 10000 times.
    QTest::newRow("binary") << QByteArray("\x00\xFF<\x01>&;", 7).repeated(10000);
    // 20000 cases in one div.
    QTest::newRow("huge page")
        << page(u"<h2>1: [Mac] T [f]</h2><p>[Fix] some note text here</p>\n"_qs.repeated(20000)).toUtf8();
    // 100000 blanks in front of the first heading.
    QTest::newRow("blank runs") << page(QString(100000, u' ') + u"<h2>1: T</h2><p>x</p>"_qs).toUtf8();
}

void TestReleaseNoteListFogBugz::hostilePages_doNotCrash()
{
    QFETCH(QByteArray, bytes);
    ReleaseNoteList_FogBugz table;
    table.Add(write(u"hostile.html"_qs, bytes));
    QString row;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        // Whatever the input, every row keeps exactly six cells.
        QCOMPARE(row.count(u'\t'), 5);
    }
}

namespace {

// Reads the same bytes two ways: AddPageUtf8, which returns whether it read the bytes, and AddPage
// on the decoded text. The page and rows buffers are scratch space that AddPageUtf8 is handed.
BothReads bothReads(const QByteArray& bytes, const QString& fileVersion)
{
    BothReads reads;
    ReleaseNoteList_FogBugz fromBytes;
    QByteArray page;
    ByteString rows;
    reads.fromBytes = fromBytes.AddPageUtf8(bytes, page, rows, fileVersion);
    reads.bytesRows = rowsOf(fromBytes);
    ReleaseNoteList_FogBugz fromText;
    fromText.AddPage(TextFile::Decode(bytes), fileVersion);
    reads.textRows = rowsOf(fromText);
    return reads;
}

} // namespace

// A page read from its bytes gives the rows its text gives; a page the bytes can't stand for
// exactly is left to the text, with nothing added.
void TestReleaseNoteListFogBugz::bytes_readAsTheirText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fromBytes");
    // Turns a div's content into the UTF-8 bytes of a whole page.
    const auto p = [](const QString& div) { return page(div).toUtf8(); };
    QTest::newRow("exported page") << p(u"<h2>1: [Mac] T [ab]</h2><p>[Fix] x &amp; y</p>"_qs) << true;
    QTest::newRow("non-ASCII text") << p(u"<h2>1: Caf\u00e9 \u2013 T</h2><p>[Fix] \uf000\ufffd na\u00efve</p>"_qs)
                                    << true;
    QTest::newRow("line breaks, no-break spaces, line ends")
        << p(u"<h2>2: T</h2><p>[Fix] a<BR />b<br>c&NBSP;d&nbsp;\r\n  e\r\tf</p>"_qs) << true;
    QTest::newRow("meta tag in capitals")
        << p(u"<h2>3: T</h2><META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"TEXT/HTML; CHARSET=UTF-8\"><p>x</p>"_qs)
        << true;
    const QString meta = u"<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"_qs;
    QTest::newRow("meta tags between blanks and line ends")
        << p(u"<h2>3: T</h2><p>a \r\n"_qs + meta + u"\n b"_qs + meta + meta + u"  c "_qs + meta + u"</p>"_qs) << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + p(u"<h2>4: T</h2><p>x</p>"_qs) << true;
    // One byte-order mark is read from the bytes, but a second one leaves the page to the text.
    QTest::newRow("two byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + p(u"<h2>4: T</h2><p>x</p>"_qs) << false;
    QTest::newRow("tab in a heading") << p(u"<h2>5: A\tB</h2><p>[Fix]\tx</p>"_qs) << true;
    // The long s and the Kelvin sign match "s" and "k" without regard to case: left to the text.
    QTest::newRow("long s in a no-break space") << p(u"<h2>6: T</h2><p>a&nb\u017Fp;b</p>"_qs) << false;
    QTest::newRow("Kelvin sign") << p(u"<h2>6: T</h2><p>\u212A</p>"_qs) << false;
    // A lone "\xE9" is not valid UTF-8.
    QTest::newRow("invalid UTF-8") << p(u"<h2>7: T</h2><p>Caf</p>"_qs).replace("Caf", "Caf\xE9") << false;
    // A character outside the Basic Multilingual Plane takes four UTF-8 bytes.
    QTest::newRow("character outside the plane") << p(u"<h2>8: T</h2><p>\U0001F600</p>"_qs) << false;
    // Entity names, comments and broken markup are all left to the text.
    QTest::newRow("XHTML entity") << p(u"<h2>9: T</h2><p>caf&eacute;</p>"_qs) << false;
    QTest::newRow("comment") << p(u"<h2>9: T</h2><p><!-- c -->x</p>"_qs) << false;
    QTest::newRow("not well formed") << p(u"<h2>9: T</h2><p>x</h2>"_qs) << false;
    // Without a version from the file's name, the title gives it.
    QTest::newRow("version from the title")
        << page(u"<h2>1: T</h2><p>x</p>"_qs, u"FogBugz Release Notes for REALbasic: 2009R2"_qs).toUtf8() << true;
    // U+FEFF marks in the title, and text after the version, must still give the same rows both
    // ways.
    QTest::newRow("version from a title with a mark")
        << page(u"<h2>1: T</h2><p>x</p>"_qs, u"\ufeffNotes: \ufeff2009R2 \u00e9"_qs).toUtf8() << true;
}

void TestReleaseNoteListFogBugz::bytes_readAsTheirText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fromBytes);
    const BothReads reads = bothReads(bytes, QString());
    // The expected answer for each row is whether the bytes are read.
    QCOMPARE(reads.fromBytes, fromBytes);
    if (fromBytes)
        QCOMPARE(reads.bytesRows, reads.textRows);
    else
        QVERIFY(reads.bytesRows.isEmpty());
}

// Random edits of a page's bytes with what cleaning, the quick reader and UTF-8 look at: wherever
// the bytes are read, they give the rows the decoded text gives.
void TestReleaseNoteListFogBugz::mutatedBytes_readAsTheirText()
{
    // The sample holds entities, no-break spaces, breaks, a tab, non-ASCII text and bold text, so
    // edits land near everything the readers treat specially.
    const QByteArray sample = page(u"<h2>12345: [Mac] Listbox draws &amp; slowly [ab12cd34]</h2>\n"
                                   u"<p>[Fix] The list&nbsp;&lt;now&gt;<br />draws\tquickly, caf\u00e9.</p>\n"
                                   u"<h2>2: T</h2><p>[New] <b>bold</b> rest<br>x</p>"_qs)
                                  .toUtf8();
    // Pieces to insert: markup characters, cleaning targets in several letter cases, the meta tag,
    // and UTF-8 sequences of various lengths, some of them invalid.
    const QList<QByteArray> pieces {"<", ">", "/", "&", ";", "\"", "'", "=", "[", "]", ":", " ", "  ", "\t", "\n", "\r",
        "\r\n", "p", "h2", "br", "<br>", "<BR />", "&nbsp;", "&NbSp;", "nbsp", "<meta", "\xC3\xA9", "\xE9", "\xC5\xBF",
        "\xE2\x84\xAA", "\xEF\xBF\xBE", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80", "\xEE\x80\x80", "&amp;", "&eacute;",
        "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"};
    // A fixed seed makes every run edit the same pages, so a failure repeats.
    QRandomGenerator random(20261214);
    int fromBytes = 0;
    for (int i = 0; i < 10000; ++i) {
        const QByteArray bytes = edited(random, sample, pieces, 3);
        // Every other page takes its version from its title.
        compareReads(bytes, bothReads(bytes, i % 2 ? QString() : u"2008.4"_qs), fromBytes);
        // Stops at the first failing page instead of reporting thousands more.
        if (QTest::currentTestFailed())
            return;
    }
    // Many edits leave the page to be read from its bytes: the comparison is not empty.
    QVERIFY2(fromBytes > 1500, qPrintable(QString::number(fromBytes)));
}

QTEST_GUILESS_MAIN(TestReleaseNoteListFogBugz)
#include "tst_releasenotelist_fogbugz.moc"

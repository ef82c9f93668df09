// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "BothReads.h"
#include "Exceptions.h"
#include "ReleaseNoteList_RS.h"
#include "TableRows.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Joins the six cells with tabs, the form rowsOf gives a row here, in the order Version, Type,
// Misc, Feedback, Case/Topic and Note.
QString row(const QString& version, const QString& type, const QString& misc, const QString& feedback,
    const QString& topic, const QString& note)
{
    return QStringList {version, type, misc, feedback, topic, note}.join(u'\t');
}

// Reads the same bytes in two ways. AddUtf8 reads the raw UTF-8 and returns whether it took them.
// The other table reads the text that TextFile::Decode gives. The tests then compare the two sets
// of rows.
BothReads bothReads(const QByteArray& bytes)
{
    BothReads reads;
    ReleaseNoteList_RS fromBytes;
    reads.fromBytes = fromBytes.AddUtf8(bytes);
    reads.bytesRows = rowsOf(fromBytes);
    ReleaseNoteList_RS fromText;
    fromText.AddText(TextFile::Decode(bytes));
    reads.textRows = rowsOf(fromText);
    return reads;
}

} // namespace

class TestReleaseNoteListRS : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void parse_bytesReadAsTheirText_data();
    void parse_bytesReadAsTheirText();
    void bytesThatFoldOntoAscii_areReadAsText_data();
    void bytesThatFoldOntoAscii_areReadAsText();
    void mutatedBytes_readAsTheirText();
    void bugTrackerTitleLine_rewritesItsElement();
    void convertedFromFogBugz_data();
    void convertedFromFogBugz();
    void normalizedVersionLine_data();
    void normalizedVersionLine();
    void cellsHeadersAndSummary();
    void cells_keepALeadingFeff();
    void removeRow_movesLaterRowsUp();
    void rowsOutOfRange_raise();
    void add_readsFilesAndIgnoresWhatItCannotRead();
    void add_fileReadsLikeItsLines_data();
    void add_fileReadsLikeItsLines();
    void add_survivesHostileFiles_data();
    void add_survivesHostileFiles();
};

// Each case adds its lines to an empty table and expects the tab-joined rows. An empty list means
// no row.
void TestReleaseNoteListRS::parse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // "2008 Release 1" normalises to "2008r1", the version of the rows that follow.
    const QString v1 = u"REALbasic 2008 Release 1 Release Notes"_qs;
    const QString eol = u"\n"_qs;

    // The legend lines ("Key:", "[x] = ...", "(x) = ...") and the "Release Notes:" heading give no
    // row.
    QTest::newRow("legend and headings produce nothing") << QStringList {u"Key:"_qs, u"[Fix] = Bug fix"_qs,
        u"(Win) = Windows only"_qs, u"Release Notes:"_qs} << QStringList();
    // A " = " after the markers makes the note look like a legend entry, so it is dropped.
    QTest::newRow("note with a legend-like part is skipped")
        << QStringList {v1, u"[Fix][All] Fixed a(1) = b"_qs} << QStringList();
    // The parenthesised Feedback ID fills the feedback column, and the topic is the text before
    // the colon, "Listbox".
    QTest::newRow("one note with feedback")
        << QStringList {v1, u"[Fix][Win] Listbox: fixed the scroll bar (Feedback ID: ab12cd34)"_qs}
        << QStringList {row(u"2008r1"_qs, u"[Fix]"_qs, u"[Win]"_qs, u"ab12cd34"_qs, u"Listbox"_qs,
               u"Listbox: fixed the scroll bar (Feedback ID: ab12cd34)"_qs)};
    // A blank between "[Fix]" and "[Win]" still leaves two markers.
    QTest::newRow("blank between markers")
        << QStringList {u"[Fix] [Win] Listbox: x"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[Win]"_qs, QString(), u"Listbox"_qs, u"Listbox: x"_qs)};
    // With no colon, the topic is the first two words, "Added a".
    QTest::newRow("topic is the first two words without colon")
        << QStringList {u"[New][All] Added a method"_qs}
        << QStringList {row(QString(), u"[New]"_qs, u"[All]"_qs, QString(), u"Added a"_qs, u"Added a method"_qs)};
    // The parenthesised marker "(Win)" is stored in brackets as "[Win]".
    QTest::newRow("markers in brackets and parentheses")
        << QStringList {u"[Fix] (Win) Listbox: x"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[Win]"_qs, QString(), u"Listbox"_qs, u"Listbox: x"_qs)};
    // Six blanks make a continuation: they are deleted and the line is joined with one blank.
    QTest::newRow("six blanks of indentation are deleted")
        << QStringList {u"[Fix][All] first line"_qs, u"      and more"_qs}
        << QStringList {
               row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"first line"_qs, u"first line and more"_qs)};
    // Five blanks are no run of six, so they stay after the joining blank, six blanks in all.
    QTest::newRow("five blanks of indentation stay") << QStringList {u"[Fix][All] first line"_qs, u"     and more"_qs}
                                                     << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(),
                                                            u"first line"_qs, u"first line      and more"_qs)};
    // An empty line followed by an indented line starts a paragraph joined by "\n\n", and its five
    // blanks stay.
    QTest::newRow("paragraph break") << QStringList {u"[Fix][All] first"_qs, QString(), u"     second"_qs, QString()}
                                     << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"first"_qs,
                                            u"first"_qs + eol + eol + u"     second"_qs)};
    // Indented lines with no note before them have nothing to continue and are dropped.
    QTest::newRow("indented line before any note is ignored")
        << QStringList {u"     stray"_qs, u"\tstray tab"_qs} << QStringList();
    // Prose without markers after a version becomes a row of its own with empty type, misc and
    // topic.
    QTest::newRow("prose before the first note is a row")
        << QStringList {u"2007r5"_qs, u"These notes cover the release."_qs, u"[Fix][Mac] Menus: fixed"_qs}
        << QStringList {
               row(u"2007r5"_qs, QString(), QString(), QString(), QString(), u"These notes cover the release."_qs),
               row(u"2007r5"_qs, u"[Fix]"_qs, u"[Mac]"_qs, QString(), u"Menus"_qs, u"Menus: fixed"_qs)};
    // A copied case line gives the topic "#123" and the note "Title", with no markers.
    QTest::newRow("copied case line") << QStringList {
        u"123: Title"_qs} << QStringList {row(QString(), QString(), QString(), QString(), u"#123"_qs, u"Title"_qs)};
    // Without a blank after the colon, the line is no case line and gives nothing.
    QTest::newRow("copied case line without blank after colon") << QStringList {u"123:Title text"_qs} << QStringList();
    // Five digits before the colon make a version line, "12345", in place of a case.
    QTest::newRow("five-digit case is a version line")
        << QStringList {u"12345: Title"_qs, u"[Fix][All] x y"_qs}
        << QStringList {row(u"12345"_qs, u"[Fix]"_qs, u"[All]"_qs, QString(), u"x y"_qs, u"x y"_qs)};
    // "5.5" is short enough before the colon to be a case, giving "#5.5".
    QTest::newRow("short number before colon is a case line")
        << QStringList {u"5.5: note here"_qs}
        << QStringList {row(QString(), QString(), QString(), QString(), u"#5.5"_qs, u"note here"_qs)};
    // "Final Candidate 2" becomes "fc2".
    QTest::newRow("version line with final candidate")
        << QStringList {u"Version 5.5.4 Final Candidate 2"_qs, u"[Fix][Win] A: b"_qs}
        << QStringList {row(u"5.5.4fc2"_qs, u"[Fix]"_qs, u"[Win]"_qs, QString(), u"A"_qs, u"A: b"_qs)};
    // With no version before it, the bug-tracker title line becomes ".4.1", which is not a
    // version, so it is joined to the note.
    QTest::newRow("title line without version is a continuation")
        << QStringList {u"[Fix][All] note"_qs, u"FogBugz Release Notes for X: 4.1"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"note"_qs, u"note .4.1"_qs)};
    // The IDs are split at commas with the blanks inside each removed, giving "ab12,cd34".
    QTest::newRow("several feedback ids") << QStringList {u"[Fix][All] Thing: works (Feedback ID: ab 12, cd 34)"_qs}
                                          << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, u"ab12,cd34"_qs,
                                                 u"Thing"_qs, u"Thing: works (Feedback ID: ab 12, cd 34)"_qs)};
    // The first two tabs become blanks and the third becomes ": ", so the topic is "Listbox".
    QTest::newRow("tabs become blanks and a colon")
        << QStringList {u"[Fix]\t[Win]\tListbox\tscrolls\tnow"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[Win]"_qs, QString(), u"Listbox"_qs, u"Listbox: scrolls now"_qs)};
    // A version line between a note and prose hands its type, misc and topic on, so "orphan text"
    // gets 2008r2 with [Fix][Win] and "A".
    QTest::newRow("version keeps type and misc for a continuation")
        << QStringList {u"[Fix][Win] A: b"_qs, u"2008r2"_qs, u"orphan text"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[Win]"_qs, QString(), u"A"_qs, u"A: b"_qs),
               row(u"2008r2"_qs, u"[Fix]"_qs, u"[Win]"_qs, QString(), u"A"_qs, u"orphan text"_qs)};
    // "Release 4 alpha 3" becomes "r4a3", and [Lin] is kept as misc.
    QTest::newRow("alpha version") << QStringList {u"REALbasic 2007 Release 4 alpha 3"_qs, u"[New][Lin] B: c"_qs}
                                   << QStringList {row(
                                          u"2007r4a3"_qs, u"[New]"_qs, u"[Lin]"_qs, QString(), u"B"_qs, u"B: c"_qs)};
    QTest::newRow("empty file") << QStringList() << QStringList();
    // Runs of 7 and 13 blanks each shrink to 1, since each whole run of six is deleted.
    QTest::newRow("a run of blanks keeps its length mod six")
        << QStringList {u"[Fix][All] a"_qs + QString(7, u' ') + u"b"_qs + QString(13, u' ') + u"c"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"a b"_qs, u"a b c"_qs)};
    // The tabs give a blank, a blank and ": ". The colon's blank plus five more make a run of six,
    // which is deleted, leaving "A  :b".
    QTest::newRow("blanks after the third tab join the colon's blank")
        << QStringList {u"[Fix][All] A\t\t\t     b"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"A"_qs, u"A  :b"_qs)};
    // Seven blanks shrink to one, and the blank left between the markers is closed up.
    QTest::newRow("deleted blanks close up the markers")
        << QStringList {u"[Fix]"_qs + QString(7, u' ') + u"[All] x y"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"x y"_qs, u"x y"_qs)};
    // What makes a line need normalising is seen wherever it stands in a long line: a run of six
    // blanks, a blank between markers and a tab, at every offset, across the first two sixteens of
    // characters and into the rest beyond them.
    for (int k = 0; k < 40; ++k) {
        const QString head = u"[Fix][All] A"_qs + QString(k, u'x');
        const QString note = u"A"_qs + QString(k, u'x');
        // The six blanks vanish whole, so "A", the x's and "b" fuse into one word that is both
        // topic and note.
        QTest::addRow("six blanks after %d", k)
            << QStringList {head + QString(6, u' ') + u"b"_qs}
            << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), note + u"b"_qs, note + u"b"_qs)};
        // A "] [" in the text is closed up to "][" wherever it stands.
        QTest::addRow("markers closed up after %d", k)
            << QStringList {head + u"] [b"_qs}
            << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), note + u"][b"_qs, note + u"][b"_qs)};
        // With no tab among the markers, this tab is the first one and becomes a blank.
        QTest::addRow("tab after %d", k) << QStringList {head + u"\tb"_qs}
                                         << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(),
                                                note + u" b"_qs, note + u" b"_qs)};
    }
    // Positions count characters: an emoji is one character, though two UTF-16 units.
    QTest::newRow("emoji in the first marker still opens a note")
        << QStringList {u"[Fix][All] First: one"_qs, u"[\U0001F600ab] Second: two"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[All]"_qs, QString(), u"First"_qs, u"First: one"_qs),
               row(QString(), u"[\U0001F600ab]"_qs, u"[]"_qs, QString(), u"Second"_qs, u"Second: two"_qs)};
    QTest::newRow("emoji in the second marker is kept whole")
        << QStringList {u"[Fix][Wi\U0001F600] Topic: x"_qs}
        << QStringList {row(QString(), u"[Fix]"_qs, u"[Wi\U0001F600]"_qs, QString(), u"Topic"_qs, u"Topic: x"_qs)};
    // "1" and two emoji are three characters, short enough before the colon to be a case line
    // rather than a version.
    QTest::newRow("emoji before an early colon: a case line, not a version")
        << QStringList {u"1\U0001F600\U0001F600: x"_qs}
        << QStringList {row(QString(), QString(), QString(), QString(), u"#1\U0001F600\U0001F600"_qs, u"x"_qs)};
    // The byte-order mark is kept in the case number, so the text before the colon is not five
    // digits alone.
    QTest::newRow("case line after a byte-order mark keeps it")
        << QStringList {u"\uFEFF12345: [Win] A case"_qs}
        << QStringList {row(QString(), QString(), QString(), QString(), u"#\uFEFF12345"_qs, u"[Win] A case"_qs)};
    // With no blank after "REALbasic", the line is not normalised and stands as its own version.
    QTest::newRow("emoji after REALbasic: the year follows it")
        << QStringList {u"REALbasic\U0001F6002008"_qs, u"[Fix][All] A: b"_qs}
        << QStringList {row(u"REALbasic\U0001F6002008"_qs, u"[Fix]"_qs, u"[All]"_qs, QString(), u"A"_qs, u"A: b"_qs)};
}

void TestReleaseNoteListRS::parse()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    ReleaseNoteList_RS table;
    table.Add(lines);
    QCOMPARE(rowsOf(table), expected);
}

// Reuses every parse case as file bytes.
void TestReleaseNoteListRS::parse_bytesReadAsTheirText_data()
{
    parse_data();
}

// Every case of the parse, as a file's UTF-8: read as it is, it gives the rows its text gives.
void TestReleaseNoteListRS::parse_bytesReadAsTheirText()
{
    QFETCH(QStringList, lines);
    const QByteArray bytes = lines.join(u'\n').toUtf8();
    const BothReads reads = bothReads(bytes);
    // Well-formed UTF-8 of these lines must be taken by AddUtf8.
    QVERIFY(reads.fromBytes);
    QCOMPARE(reads.bytesRows, reads.textRows);
}

// Read raw, these bytes would match other than their decoded text. The Kelvin sign and the long s
// fold onto ASCII letters of "Key:" and "Release Notes:", and the last row is not valid UTF-8.
void TestReleaseNoteListRS::bytesThatFoldOntoAscii_areReadAsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Kelvin sign in a legend") << QByteArray("\xE2\x84\xAA"
                                                           "ey:\n[Fix][All] A: b\n");
    QTest::newRow("long s in a heading") << QByteArray("Relea\xC5\xBF"
                                                       "e Notes:\n[Fix][All] A: b\n");
    QTest::newRow("invalid UTF-8") << QByteArray("[Fix][All] caf\xE9: x\n");
}

// Where a file's bytes would find other than its text, the text is read.
void TestReleaseNoteListRS::bytesThatFoldOntoAscii_areReadAsText()
{
    QFETCH(QByteArray, bytes);
    const BothReads reads = bothReads(bytes);
    // AddUtf8 must decline the bytes and leave no rows, while the decoded text still gives rows.
    QVERIFY(!reads.fromBytes);
    QVERIFY(reads.bytesRows.isEmpty());
    QVERIFY(!reads.textRows.isEmpty());
}

// Random edits of a file with what the parse looks at: wherever the bytes are read as they are,
// they give the rows the decoded text gives.
void TestReleaseNoteListRS::mutatedBytes_readAsTheirText()
{
    // The sample holds what the parse reacts to: markers, legend, continuations, a paragraph,
    // tabs, multibyte text, a case line, a tracker title, a CRLF and a version line.
    const QByteArray sample = "REALbasic 2008 Release 1 Release Notes\n\nKey:\n[Fix] = Bug fix\n\nRelease Notes:\n"
                              "[Fix][Win] Listbox: fixed the scroll bar (Feedback ID: ab12cd34)\n"
                              "      continued here\n\n     new paragraph\n"
                              "[New][Mac]\tMenu\tDrag\tand drop caf\xC3\xA9 \xF0\x9F\x98\x80 x\n"
                              "12345: [Win] A case line [aa11bb22]\n"
                              "FogBugz Release Notes for REALbasic: Release 4.1\n"
                              "[Chg] (Lin) Topic words here: more] [x] = y\r\n"
                              "Version 5.5.4\n[Fix][All] Last: one (feedback id : x y z)\n";
    // The fragments inserted by the edits include multibyte, invalid and byte-order-mark sequences
    // beside the parse's own tokens.
    const QList<QByteArray> pieces {"[", "]", "(", ")", ":", ": ", " ", "      ", "\t", "\n", "\r", "\r\n", "=", " = ",
        "#", "Key:", "kEY:", "Release Notes:", "REALbasic 2009", "Version 5", "2008r4", "(Feedback ID: ", "] [", "] (",
        "\xC3\xA9", "\xE2\x80\x93", "\xF0\x9F\x98\x80", "\xE9", "\xC5\xBF", "\xE2\x84\xAA", "\xEF\xBB\xBF",
        "FogBugz Release Notes for "};
    // A fixed seed makes every run repeat the same 4000 edits, so a failure can be reproduced.
    QRandomGenerator random(20261214);
    int fromBytes = 0;
    for (int i = 0; i < 4000; ++i) {
        const QByteArray bytes = edited(random, sample, pieces, 4);
        compareReads(bytes, bothReads(bytes), fromBytes);
        // Stops at the first failing edit so one fault is not reported thousands of times.
        if (QTest::currentTestFailed())
            return;
    }
    // Most edits leave the file to be read as it is: the comparison is not empty.
    QVERIFY2(fromBytes > 2000, qPrintable(QString::number(fromBytes)));
}

void TestReleaseNoteListRS::bugTrackerTitleLine_rewritesItsElement()
{
    // Add rewrites the title line in the caller's list. After 2008r4 it becomes "2008.4.1", and
    // the note's version becomes "2008r4.1".
    QStringList lines {u"2008r4"_qs, u"FogBugz Release Notes for REALbasic: Release 4.1"_qs, u"[Fix][All] A: b"_qs};
    ReleaseNoteList_RS table;
    table.Add(lines);
    QCOMPARE(lines.at(1), u"2008.4.1"_qs);
    QCOMPARE(table.RowCount(), 1);
    QString version;
    table.GetItem(version, 0, 0);
    QCOMPARE(version, u"2008r4.1"_qs);
}

// The conversion prefixes two blank markers, puts '#' before the case number, and moves a
// bracketed id before the colon into "(Feedback ID: ...)".
void TestReleaseNoteListRS::convertedFromFogBugz_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"12345: Listbox draws slowly"_qs << u"[   ][   ] #12345: Listbox draws slowly"_qs;
    QTest::newRow("with feedback id") << u"12345[ab12cd34]: Listbox draws slowly"_qs
                                      << u"[   ][   ] #12345: Listbox draws slowly (Feedback ID: ab12cd34)"_qs;
    // Here the number and the bracket come too early: the case number is empty and "1[ab" becomes
    // the ID.
    QTest::newRow("short id before the start") << u"1[ab]: x"_qs << u"[   ][   ] #: x (Feedback ID: 1[ab)"_qs;
    // The emoji counts as one character, so the ID "abc", emoji, "defg" is kept whole.
    QTest::newRow("emoji in the id is one character")
        << u"7[abc\U0001F600defg]: t"_qs << u"[   ][   ] #7: t (Feedback ID: abc\U0001F600defg)"_qs;
}

void TestReleaseNoteListRS::convertedFromFogBugz()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(ReleaseNoteList_RS::ConvertedFromFogBugz(line), expected);
}

// "Release N" becomes "rN", "alpha"/"beta" become "a"/"b", and "Final Candidate" becomes "fc".
// "Release Notes", a trailing hyphen, text after a colon and surrounding blanks are dropped.
void TestReleaseNoteListRS::normalizedVersionLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("release notes") << u"REALbasic 2008 Release 1 Release Notes"_qs << u"2008r1"_qs;
    QTest::newRow("alpha") << u"REALbasic 2007 Release 4 alpha 3"_qs << u"2007r4a3"_qs;
    QTest::newRow("final candidate") << u"Version 5.5.4 Final Candidate 2"_qs << u"5.5.4fc2"_qs;
    QTest::newRow("dotted") << u"5.5.3 Release Notes"_qs << u"5.5.3"_qs;
    QTest::newRow("trailing hyphen") << u"2008r2-"_qs << u"2008r2"_qs;
    QTest::newRow("beta") << u"  REALbasic 2008 Release 3 beta 2  "_qs << u"2008r3b2"_qs;
    QTest::newRow("colon") << u"2008r3: notes"_qs << u"2008r3"_qs;
}

void TestReleaseNoteListRS::normalizedVersionLine()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(ReleaseNoteList_RS::NormalizedVersionLine(line), expected);
}

void TestReleaseNoteListRS::cellsHeadersAndSummary()
{
    QStringList lines {u"REALbasic 2008 Release 1"_qs,
        u"[Fix][Win] Listbox: fixed the scroll bar (Feedback ID: ab12cd34)"_qs, u"12: Case title"_qs};
    ReleaseNoteList_RS table;
    table.Add(lines);
    QCOMPARE(table.ColCount(), 6);
    QStringList headers;
    // Header(-1) and Header(6) fall outside the six columns and give empty strings.
    for (int c = -1; c <= 6; ++c)
        headers.append(table.Header(c));
    QCOMPARE(headers,
        QStringList({QString(), u"Version"_qs, u"Type"_qs, u"Misc"_qs, u"Feedback"_qs, u"Case/Topic"_qs, u"Note"_qs,
            QString()}));
    QString cell;
    table.GetItem(cell, 0, 3);
    QCOMPARE(cell, u"ab12cd34"_qs);
    // Columns outside 0 to 5 give an empty cell rather than throwing; only rows out of range
    // throw.
    table.GetItem(cell, 0, 6);
    QCOMPARE(cell, QString());
    table.GetItem(cell, 0, -1);
    QCOMPARE(cell, QString());
    // The summary is the version and markers, a blank line, then the note. The case row inherits
    // 2008r1 and reads "version - Case #n".
    QCOMPARE(table.RowSummary(0), u"2008r1 [Fix] [Win]\n\nListbox: fixed the scroll bar (Feedback ID: ab12cd34)"_qs);
    QCOMPARE(table.RowSummary(1), u"2008r1 - Case #12\n\nCase title"_qs);
}

// The cells shown are the same text that the filter and de-duplication read.
void TestReleaseNoteListRS::cells_keepALeadingFeff()
{
    // A U+FEFF after the markers is not stripped from the topic, the note, the whole row or the
    // summary.
    QStringList lines {u"[Fix][All] \uFEFFTopic: x"_qs};
    ReleaseNoteList_RS table;
    table.Add(lines);
    QString topic, note, whole;
    table.GetItem(topic, 0, 4);
    table.GetItem(note, 0, 5);
    table.GetRow(whole, 0);
    QCOMPARE(topic, u"\uFEFFTopic"_qs);
    QCOMPARE(note, u"\uFEFFTopic: x"_qs);
    QCOMPARE(whole, u"\t[Fix]\t[All]\t\t\uFEFFTopic\t\uFEFFTopic: x"_qs);
    QCOMPARE(table.RowSummary(0), u"[Fix] [All]\n\n\uFEFFTopic: x"_qs);
}

void TestReleaseNoteListRS::removeRow_movesLaterRowsUp()
{
    QStringList lines {u"[Fix][All] A: one"_qs, u"[Fix][All] B: two"_qs};
    ReleaseNoteList_RS table;
    table.Add(lines);
    // Removing row 0 moves the second note up to index 0.
    table.RemoveRow(0);
    QCOMPARE(table.RowCount(), 1);
    QString note;
    table.GetItem(note, 0, 5);
    QCOMPARE(note, u"B: two"_qs);
}

void TestReleaseNoteListRS::rowsOutOfRange_raise()
{
    QStringList lines {u"[Fix][All] A: one"_qs};
    ReleaseNoteList_RS table;
    table.Add(lines);
    QString out;
    // Row 1 of a one-row table, row -1, and removing row 1 all throw OutOfBoundsException.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.GetItem(out, 1, 0));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.GetRow(out, -1));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, table.RemoveRow(1));
    // A failed RemoveRow leaves the row in place.
    QCOMPARE(table.RowCount(), 1);
}

void TestReleaseNoteListRS::add_readsFilesAndIgnoresWhatItCannotRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // CRLF lines are written; the six-blank continuation is expected to join its note.
    file.write("REALbasic 2008 Release 2\r\n[Fix][Mac] Menus: fixed\r\n      second line\r\n");
    file.close();

    ReleaseNoteList_RS table;
    table.Add(path);
    QCOMPARE(rowsOf(table), QStringList {u"2008r2\t[Fix]\t[Mac]\t\tMenus\tMenus: fixed second line"_qs});

    ReleaseNoteList_RS empty;
    // An empty path, a directory and a missing file each add nothing and do not throw.
    empty.Add(QString());
    empty.Add(dir.path());
    empty.Add(dir.filePath(u"missing.txt"_qs));
    QCOMPARE(empty.RowCount(), 0);
}

void TestReleaseNoteListRS::add_fileReadsLikeItsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // The same lines the files below are expected to split into, the title line included.
    const QStringList notes {u"2008r4"_qs, u"[Fix][All] A: one"_qs, u"      more"_qs, QString(), u"     next"_qs,
        u"FogBugz Release Notes for REALbasic: Release 4.1"_qs, u"[New]\t[Mac]\tB\tc"_qs};
    QTest::newRow("LF") << QByteArray("2008r4\n[Fix][All] A: one\n      more\n\n     next\n"
                                      "FogBugz Release Notes for REALbasic: Release 4.1\n[New]\t[Mac]\tB\tc\n")
                        << notes;
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("2008r4\r\n[Fix][All] A: one\r\n      more\r\n\r\n     next\r\n"
                      "FogBugz Release Notes for REALbasic: Release 4.1\r\n[New]\t[Mac]\tB\tc")
        << notes;
    QTest::newRow("CR") << QByteArray("2008r4\r[Fix][All] A: one\r      more\r\r     next\r"
                                      "FogBugz Release Notes for REALbasic: Release 4.1\r[New]\t[Mac]\tB\tc\r")
                        << notes;
    // "\n\r" counts as two line ends, so it gives an empty line, just as "\r\n\n" does.
    QTest::newRow("mixed, LF CR is two line ends")
        << QByteArray("[Fix][All] A: one\n\r     two\r\n\n     three")
        << QStringList {u"[Fix][All] A: one"_qs, QString(), u"     two"_qs, QString(), u"     three"_qs};
}

// Reading a file gives the rows of its lines parsed as an array, the title line included.
void TestReleaseNoteListRS::add_fileReadsLikeItsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    ReleaseNoteList_RS fromFile;
    fromFile.Add(path);
    ReleaseNoteList_RS fromLines;
    fromLines.Add(lines);
    // The check needs at least one row so it is not comparing two empty tables.
    QVERIFY(fromLines.RowCount() > 0);
    QCOMPARE(rowsOf(fromFile), rowsOf(fromLines));
}

void TestReleaseNoteListRS::add_survivesHostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Ten bytes with NULs, tabs, brackets and a colon, repeated 5000 times.
    QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFE\t\t\t]\x00:", 10).repeated(5000);
    QTest::newRow("only CRs") << QByteArray(100000, '\r');
    QTest::newRow("invalid UTF-8") << QByteArray("[Fix][All] caf\xE9: \xC3\x28 x\n");
    // A single 4 MiB line after the markers.
    QTest::newRow("long line") << (QByteArray("[Fix][All] Long: ") + QByteArray(4 * 1024 * 1024, 'x'));
    QTest::newRow("many tabs") << QByteArray(200000, '\t');
    QTest::newRow("brackets") << QByteArray("[[[[]]]]: ] ) [ ( :\n").repeated(1000);
}

// Only requires Add to return and every row to keep six cells; no row count is expected.
void TestReleaseNoteListRS::add_survivesHostileFiles()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hostile.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ReleaseNoteList_RS table;
    table.Add(path);
    QString cell;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(cell, r);
        QCOMPARE(cell.count(u'\t'), 5); // a cell never holds the delimiter
    }
}

QTEST_GUILESS_MAIN(TestReleaseNoteListRS)
#include "tst_releasenotelist_rs.moc"

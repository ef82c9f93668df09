// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StringHelpers.h"
#include "Text.h"
#include "TextFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Text;

class TestText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positions_data();
    void positions();
    void fields();
    void replaceAll_doesNotSearchItsReplacement();
    void val_data();
    void val();
    void trim_removesBlanksTabsAndLineEnds();
    void chrAndAsc();
    void fromUtf8_keepsEveryCharacter_data();
    void fromUtf8_keepsEveryCharacter();
    void helpers();
    void startsAndEndsWith_data();
    void startsAndEndsWith();
    void words_data();
    void words();
    void lines_data();
    void lines();
    void readAll_decodesUtf8OrLatin1();
    void readAll_refusesMissingAndFolders();
};

// InStr positions start at 1 and matches ignore case; a start of 0 counts as 1, and 0 means not
// found. With start 4 in abcabc, the c at 3 is skipped and the one at 6 is returned.
void TestText::positions_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("expected");

    QTest::newRow("ignores case") << 0 << u"Release"_qs << u"release"_qs << 1;
    QTest::newRow("start 0 means 1") << 0 << u"abcabc"_qs << u"c"_qs << 3;
    QTest::newRow("start skips earlier match") << 4 << u"abcabc"_qs << u"c"_qs << 6;
    QTest::newRow("missing") << 1 << u"abc"_qs << u"x"_qs << 0;
    QTest::newRow("start beyond the end") << 9 << u"abc"_qs << u"c"_qs << 0;
    QTest::newRow("empty find") << 1 << u"abc"_qs << QString() << 0;
    // Case folding covers non-ASCII letters: Ä is the seventh character, after G, r, ö, ß, e and
    // the blank.
    QTest::newRow("non-ASCII letters fold") << 1 << u"Größe ÄNDERUNG"_qs << u"änderung"_qs << 7;
}

void TestText::positions()
{
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, expected);
    QCOMPARE(InStr(start, text, find), expected);
}

void TestText::fields()
{
    // NthField counts from 1 and returns an empty string for index 0 or for an index past the last
    // field. A text without the separator is a single field.
    QCOMPARE(NthField(u"a:b"_qs, u":"_qs, 3), QString());
    QCOMPARE(NthField(u"abc"_qs, u":"_qs, 1), u"abc"_qs);
    // Empty fields count: a:b::c splits into a, b, an empty field and c, so field 4 is c.
    QCOMPARE(NthField(u"a:b::c"_qs, u":"_qs, 4), u"c"_qs);
    QCOMPARE(NthField(u"a:b"_qs, u":"_qs, 0), QString());
    // The separator matches regardless of case, so both X and x split the text, giving one, two
    // and three.
    QCOMPARE(NthField(u"oneXtwoxthree"_qs, u"x"_qs, 3), u"three"_qs);
    QCOMPARE(NthField(u"a::b"_qs, u"::"_qs, 2), u"b"_qs);
    // The empty field between the two commas is counted, giving 4.
    QCOMPARE(CountFields(u"a,b,,c"_qs, u","_qs), 4);
    QCOMPARE(CountFields(u"abc"_qs, u","_qs), 1);
    QCOMPARE(Split(u"2008.3"_qs, u"."_qs), QStringList({u"2008"_qs, u"3"_qs}));
    QCOMPARE(Join({u"a"_qs, u"b"_qs}, u", "_qs), u"a, b"_qs);
    // Left clamps a count that runs past the end and gives nothing for a negative count. Mid takes
    // a position that starts at 1 and runs to the end when no length is given.
    QCOMPARE(Left(u"abc"_qs, 5), u"abc"_qs);
    QCOMPARE(Left(u"abc"_qs, -1), QString());
    QCOMPARE(Right(u"abc"_qs, 2), u"bc"_qs);
    QCOMPARE(Mid(u"abc"_qs, 2), u"bc"_qs);
    QCOMPARE(Mid(u"abc"_qs, 4), QString());
    QCOMPARE(Mid(u"abcdef"_qs, 2, 3), u"bcd"_qs);
    // Positions before 1 hold no characters.
    QCOMPARE(Mid(u"abcdef"_qs, -2, 5), u"ab"_qs);
    // From -9, five positions reach only -5, so none of them lies inside the text.
    QCOMPARE(Mid(u"abcdef"_qs, -9, 5), QString());
}

void TestText::replaceAll_doesNotSearchItsReplacement()
{
    // Matches are replaced left to right without overlap, and the inserted text is not searched
    // again. aaaa holds two aa, each becomes a, leaving aa rather than a single a.
    QCOMPARE(ReplaceAll(u"aaaa"_qs, u"aa"_qs, u"a"_qs), u"aa"_qs);
    QCOMPARE(ReplaceAll(u"a b  c"_qs, u" "_qs, QString()), u"abc"_qs);
    // The search ignores case, so RELEASE matches both spellings.
    QCOMPARE(ReplaceAll(u"Release release"_qs, u"RELEASE"_qs, u"r"_qs), u"r r"_qs);
    // Replace changes only the first match and returns the text unchanged when there is no match.
    QCOMPARE(Replace(u"x.y.z"_qs, u"."_qs, u"r"_qs), u"xry.z"_qs);
    QCOMPARE(Replace(u"xyz"_qs, u"."_qs, u"r"_qs), u"xyz"_qs);
    // Equals ignores case but not length.
    QVERIFY(Equals(u"ABC"_qs, u"abc"_qs));
    QVERIFY(!Equals(u"ab"_qs, u"abc"_qs));
}

void TestText::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Val reads the longest leading number and ignores the rest. In 5.5.3 it stops at the second
    // point, giving 5.5, and in 2008r1 it stops at r.
    QTest::newRow("dotted version") << u"5.5.3"_qs << 5.5;
    QTest::newRow("year release") << u"2008r1"_qs << 2008.0;
    // Text that does not start with a number gives 0, as do an empty string and a lone point.
    QTest::newRow("not a number") << u"[Fix"_qs << 0.0;
    QTest::newRow("leading blanks skipped") << u"   12 x"_qs << 12.0;
    QTest::newRow("leading tab skipped") << u"\t7"_qs << 7.0;
    QTest::newRow("sign") << u"-3.25"_qs << -3.25;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("lone point") << u"."_qs << 0.0;
    QTest::newRow("fraction only") << u".5"_qs << 0.5;
}

void TestText::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Val(text), expected);
}

void TestText::trim_removesBlanksTabsAndLineEnds()
{
    // Blanks, tabs, CR and LF are removed from both ends while inner blanks stay; a text made only
    // of blanks becomes empty.
    QCOMPARE(Trim(u" \t a b \r\n"_qs), u"a b"_qs);
    QCOMPARE(Trim(u"   "_qs), QString());
    // CR LF counts as one line end and a lone CR or LF as one each, so the four pieces are joined
    // by three separators.
    QCOMPARE(ReplaceLineEndings(u"a\r\nb\rc\nd"_qs, u"|"_qs), u"a|b|c|d"_qs);
}

void TestText::chrAndAsc()
{
    QCOMPARE(Chr(13), u"\r"_qs);
    QCOMPARE(Chr(32), u" "_qs);
    QCOMPARE(Asc(u"A"_qs), 65);
    // Asc of an empty string gives 0 instead of failing.
    QCOMPARE(Asc(QString()), 0);
    QCOMPARE(Str(-42), u"-42"_qs);
}

void TestText::fromUtf8_keepsEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("plain") << QByteArray("caf\xC3\xA9") << u"café"_qs;
    // FromUtf8 keeps a leading U+FEFF as a character instead of dropping it, even when it stands
    // alone or appears twice.
    QTest::newRow("feff alone") << QByteArray("\xEF\xBB\xBF") << u"\uFEFF"_qs;
    QTest::newRow("feff first") << QByteArray("\xEF\xBB\xBFTopic") << u"\uFEFFTopic"_qs;
    QTest::newRow("two feff first") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << u"\uFEFF\uFEFFx"_qs;
    QTest::newRow("feff inside") << QByteArray("a\xEF\xBB\xBF") << u"a\uFEFF"_qs;
}

void TestText::fromUtf8_keepsEveryCharacter()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, expected);
    QCOMPARE(FromUtf8(utf8), expected);
}

void TestText::helpers()
{
    using namespace StringHelpers;
    // After and Before split at the first match. When there is no match, Before returns the whole
    // text and After an empty one.
    QCOMPARE(After(u"a: b: c"_qs, u": "_qs), u"b: c"_qs);
    QCOMPARE(Before(u"a: b"_qs, u": "_qs), u"a"_qs);
    QCOMPARE(Before(u"ab"_qs, u": "_qs), u"ab"_qs);
    QCOMPARE(After(u"ab"_qs, u": "_qs), QString());
    // AfterLast splits at the last match and gives an empty string when there is none.
    QCOMPARE(AfterLast(u"notes.2008.txt"_qs, u"."_qs), u"txt"_qs);
    QCOMPARE(AfterLast(u"README"_qs, u"."_qs), QString());
    // LastPosOf counts from 1 and ignores case. In aaa it returns 1, so the overlapping match at 2
    // is not reported.
    QCOMPARE(LastPosOf(u"aaa"_qs, u"aa"_qs), 1);
    QCOMPARE(LastPosOf(u"abab"_qs, u"AB"_qs), 3);
    QVERIFY(Contains(u"ListBox"_qs, u"box"_qs));
    QCOMPARE(Str(true), u"true"_qs);
    QCOMPARE(Str(false), u"false"_qs);
}

void TestText::startsAndEndsWith_data()
{
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("expected");
    // Each row calls the helper while the data is built, so the row holds only the result and the
    // value it should have.
    QTest::newRow("starts with #") << StringHelpers::StartsWith(u"#123: x"_qs, {u"#"_qs}) << true;
    // Prefixes are tried in turn and compared ignoring case, so key: matches Key:.
    QTest::newRow("second prefix") << StringHelpers::StartsWith(u"Key: x"_qs, {u"x"_qs, u"key:"_qs}) << true;
    QTest::newRow("no prefix") << StringHelpers::StartsWith(u"abc"_qs, {}) << false;
    // An empty prefix or suffix matches any text, while an empty list matches nothing.
    QTest::newRow("empty prefix") << StringHelpers::StartsWith(u"abc"_qs, {QString()}) << true;
    QTest::newRow("ends ignoring case") << StringHelpers::EndsWith(u"Notes.PDF"_qs, {u".pdf"_qs}) << true;
    QTest::newRow("empty suffix") << StringHelpers::EndsWith(u"x"_qs, {QString()}) << true;
    // A suffix longer than the text never matches.
    QTest::newRow("longer than text") << StringHelpers::EndsWith(u"df"_qs, {u".pdf"_qs}) << false;
}

void TestText::startsAndEndsWith()
{
    QFETCH(bool, starts);
    QFETCH(bool, expected);
    QCOMPARE(starts, expected);
}

void TestText::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QStringList>("expected");

    const QString dq = u"\""_qs;
    QTest::newRow("empty") << QString() << dq << QStringList();
    QTest::newRow("blanks") << u"  apple   pie  "_qs << dq << QStringList {u"apple"_qs, u"pie"_qs};
    // The quote char groups the words between a pair into one item and is itself dropped.
    QTest::newRow("quoted phrase") << u"list \"drag and drop\" mac"_qs << dq
                                   << QStringList {u"list"_qs, u"drag and drop"_qs, u"mac"_qs};
    // A phrase left open runs to the end of the text.
    QTest::newRow("unclosed phrase") << u"list \"drag and drop mac"_qs << dq
                                     << QStringList {u"list"_qs, u"drag and drop mac"_qs};
    // Empty quotes produce no item.
    QTest::newRow("empty quotes") << u"a \"\" b"_qs << dq << QStringList {u"a"_qs, u"b"_qs};
    QTest::newRow("quote last") << u"a \""_qs << dq << QStringList {u"a"_qs};
    // A quote splits words even without blanks around it.
    QTest::newRow("words touching quotes") << u"ab\"cd\"ef"_qs << dq << QStringList {u"ab"_qs, u"cd"_qs, u"ef"_qs};
    // An opening parenthesis used as the quote char is closed by the matching parenthesis.
    QTest::newRow("parenthesis pair") << u"x (a b) y"_qs << u"("_qs << QStringList {u"x"_qs, u"a b"_qs, u"y"_qs};
    // With no quote char, quotes are ordinary characters and only blanks split.
    QTest::newRow("no quote char") << u"a \"b c\""_qs << QString() << QStringList {u"a"_qs, u"\"b"_qs, u"c\""_qs};
    QTest::newRow("tabs and line ends") << u"a\tb\rc\nd"_qs << dq << QStringList {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    QTest::newRow("case and repeats kept") << u"Mac mac"_qs << dq << QStringList {u"Mac"_qs, u"mac"_qs};
}

void TestText::words()
{
    QFETCH(QString, text);
    QFETCH(QString, quote);
    QFETCH(QStringList, expected);
    QCOMPARE(StringHelpers::Words(text, quote), expected);
}

void TestText::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QString() << QStringList();
    // A final line end adds no empty line, but an empty line between two line ends is kept.
    QTest::newRow("LF") << u"a\nb\n"_qs << QStringList {u"a"_qs, u"b"_qs};
    QTest::newRow("CR LF is one end") << u"a\r\nb"_qs << QStringList {u"a"_qs, u"b"_qs};
    QTest::newRow("lone CR") << u"a\rb\r"_qs << QStringList {u"a"_qs, u"b"_qs};
    // LF followed by CR is two line ends with an empty line between them, unlike CR LF.
    QTest::newRow("LF CR is two ends") << u"a\n\rb"_qs << QStringList {u"a"_qs, QString(), u"b"_qs};
    // Three CRs make three empty lines; nothing after the last CR forms a fourth.
    QTest::newRow("only CRs") << u"\r\r\r"_qs << QStringList {QString(), QString(), QString()};
    QTest::newRow("last line without end") << u"a\n\nb"_qs << QStringList {u"a"_qs, QString(), u"b"_qs};
}

void TestText::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(TextFile::Lines(text), expected);
}

void TestText::readAll_decodesUtf8OrLatin1()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString utf8Path = dir.filePath(u"utf8.txt"_qs);
    const QString latinPath = dir.filePath(u"latin1.txt"_qs);
    {
        QFile f(utf8Path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file starts with a byte-order mark, and the expected content shows ReadAll drops it,
        // while FromUtf8 keeps it.
        f.write("\xEF\xBB\xBF"
                "Gr\xC3\xB6\xC3\x9F"
                "e");
    }
    {
        QFile f(latinPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length 7 is passed because the literal holds a NUL, and writing it without a length
        // would stop there.
        f.write("Gr\xF6\xDF"
                "e\x00x",
            7);
    }
    QString content;
    QVERIFY(TextFile::ReadAll(utf8Path, content));
    QCOMPARE(content, u"Größe"_qs);
    QVERIFY(TextFile::ReadAll(latinPath, content));
    // The expected text shows these bytes read as Latin-1.
    QCOMPARE(content, QString(u"Größe\0x"_qs));
    // Seven characters: the NUL and the x after it survive decoding.
    QCOMPARE(content.size(), 7);
}

void TestText::readAll_refusesMissingAndFolders()
{
    QTemporaryDir dir;
    QString content = u"stale"_qs;
    // A folder is refused, and the failed read empties content instead of leaving the old text in
    // place.
    QVERIFY(!TextFile::ReadAll(dir.path(), content));
    QVERIFY(content.isEmpty());
    QVERIFY(!TextFile::ReadAll(dir.filePath(u"missing.txt"_qs), content));
    // An empty path is refused as well.
    QVERIFY(!TextFile::ReadAll(QString(), content));
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"

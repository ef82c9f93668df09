// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ReleaseNoteList_Markdown.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"

#include <QFile>
#include <QTest>

namespace {

QStringList rowsOf(const StringTable& table)
{
    QStringList rows;
    QString row;
    for (int r = 0; r < table.RowCount(); ++r) {
        table.GetRow(row, r);
        rows.append(row);
    }
    return rows;
}

QString cell(const StringTable& table, int row, int col)
{
    QString text;
    table.GetItem(text, row, col);
    return text;
}

} // namespace

class TestReleaseNoteListMarkdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releaseOfHeading_data();
    void releaseOfHeading();
    void plainText_data();
    void plainText();
    void notes_data();
    void notes();
    void feedback_numbersAndTheirAddresses();
    void keepAChangelogFixture();
    void dedupe_keepsTheEarliestRelease();
};

void TestReleaseNoteListMarkdown::releaseOfHeading_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("release");
    QTest::newRow("keep a changelog") << u"[1.2.0] - 2024-05-01"_qs << u"1.2.0"_qs;
    QTest::newRow("v prefix") << u"v1.2.0"_qs << u"1.2.0"_qs;
    QTest::newRow("Release v") << u"Release v2.6.30"_qs << u"2.6.30"_qs;
    QTest::newRow("date in parentheses") << u"1.2.0 (2024-05-01)"_qs << u"1.2.0"_qs;
    QTest::newRow("date first, Version later")
        << u"2023-03-07, Version 18.15.0 'Hydrogen' (LTS), @someone"_qs << u"18.15.0"_qs;
    QTest::newRow("Version and two parts") << u"Version 1.2"_qs << u"1.2"_qs;
    QTest::newRow("Version and one number") << u"Version 2"_qs << u"2"_qs;
    QTest::newRow("project name first") << u"Quorlin 0.2.0 (2024-01-01)"_qs << u"0.2.0"_qs;
    QTest::newRow("unreleased") << u"Unreleased"_qs << u"Unreleased"_qs;
    QTest::newRow("unreleased in brackets") << u"[Unreleased]"_qs << u"Unreleased"_qs;
    QTest::newRow("alpha") << u"[1.2.0-alpha.1] - 2024-01-01"_qs << u"1.2.0a1"_qs;
    QTest::newRow("beta") << u"1.2.0-beta.2"_qs << u"1.2.0b2"_qs;
    QTest::newRow("release candidate") << u"v1.2.0-rc.1"_qs << u"1.2.0fc1"_qs;
    QTest::newRow("release candidate without a dot") << u"1.2.0rc3"_qs << u"1.2.0fc3"_qs;
    QTest::newRow("other pre-release is alpha") << u"2.0.0-dev.4"_qs << u"2.0.0a4"_qs;
    QTest::newRow("pre-release without a number") << u"2.0.0-beta"_qs << u"2.0.0b0"_qs;
    QTest::newRow("build metadata dropped") << u"1.0.0+20130313144700"_qs << u"1.0.0"_qs;
    QTest::newRow("year release") << u"2008r3"_qs << u"2008r3"_qs;
    QTest::newRow("year release with a dot") << u"v2024.5.1"_qs << u"2024r5.1"_qs;
    QTest::newRow("major release 20 is no year") << u"2026-03-24, Version 20.20.2 'Iron' (LTS)"_qs << u"20.20.2"_qs;
    QTest::newRow("changes between two versions")
        << u"Major changes between OpenSSL 3.0.18 and OpenSSL 3.0.19 [27 Jan 2026]"_qs << u"3.0.19"_qs;
    QTest::newRow("four parts kept") << u"1.2.3.4"_qs << u"1.2.3.4"_qs;
    QTest::newRow("date alone") << u"2024-05-01"_qs << u"2024-05-01"_qs;
    QTest::newRow("a section") << u"Added"_qs << QString();
    QTest::newRow("a numbered section") << u"3.2 Configuration"_qs << QString();
    QTest::newRow("a step") << u"1. Install"_qs << QString();
    QTest::newRow("a sentence with a version") << u"Upgrading from version 1.x"_qs << QString();
    QTest::newRow("a title") << u"Changelog"_qs << QString();
}

void TestReleaseNoteListMarkdown::releaseOfHeading()
{
    QFETCH(QString, heading);
    QFETCH(QString, release);
    QCOMPARE(ReleaseNoteList_Markdown::ReleaseOfHeading(heading), release);
}

void TestReleaseNoteListMarkdown::plainText_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("plain");
    QTest::newRow("link keeps its text") << u"see [the docs](https://x.org/a_b) now"_qs << u"see the docs now"_qs;
    QTest::newRow("image keeps its description") << u"![logo](a.png) here"_qs << u"logo here"_qs;
    QTest::newRow("code span keeps its content") << u"call `a*b*c` and `` x`y ``"_qs << u"call a*b*c and x`y"_qs;
    QTest::newRow("strong and emphasis") << u"**bold** and *it* and __b__ and _i_"_qs << u"bold and it and b and i"_qs;
    QTest::newRow("strikethrough") << u"~~gone~~ kept"_qs << u"gone kept"_qs;
    QTest::newRow("snake case stays") << u"use snake_case_name here"_qs << u"use snake_case_name here"_qs;
    QTest::newRow("lone star stays") << u"2 * 3 = 6"_qs << u"2 * 3 = 6"_qs;
    QTest::newRow("unclosed emphasis stays") << u"*args and more"_qs << u"*args and more"_qs;
    QTest::newRow("html comment dropped") << u"a <!-- hidden --> b"_qs << u"a  b"_qs;
    QTest::newRow("html tags dropped") << u"<kbd>Ctrl</kbd>+<b>C</b>"_qs << u"Ctrl+C"_qs;
    QTest::newRow("comparison is not a tag") << u"a < b and c > d"_qs << u"a < b and c > d"_qs;
    QTest::newRow("autolink") << u"<https://x.org/p>"_qs << u"https://x.org/p"_qs;
    QTest::newRow("escapes") << u"\\*not emphasis\\* \\[x\\]"_qs << u"*not emphasis* [x]"_qs;
    QTest::newRow("entities") << u"a &amp; b &lt;c&gt; &eacute; &#65;"_qs << u"a & b <c> \u00e9 A"_qs;
    QTest::newRow("unknown entity stays") << u"&nosuch; x"_qs << u"&nosuch; x"_qs;
    QTest::newRow("link with code inside") << u"[`parse()`](u) fixed"_qs << u"parse() fixed"_qs;
    QTest::newRow("brackets that are no link") << u"[Windows] fix"_qs << u"[Windows] fix"_qs;
}

void TestReleaseNoteListMarkdown::plainText()
{
    QFETCH(QString, markdown);
    QFETCH(QString, plain);
    QCOMPARE(ReleaseNoteList_Markdown::PlainText(markdown), plain);
}

void TestReleaseNoteListMarkdown::notes_data()
{
    // Each expected row: Version, Type, Misc, Feedback, Case/Topic and Note joined by tabs.
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("sub-heading is the type")
        << u"## [1.0.0] - 2024-01-01\n### Fixed\n- Crash on start\n### Added\n* New menu\n"_qs
        << QStringList {
               u"1.0.0\t[Fixed]\t\t\tCrash on\tCrash on start"_qs, u"1.0.0\t[Added]\t\t\tNew menu\tNew menu"_qs};
    QTest::newRow("notes outside releases are not read")
        << u"# Changelog\nAll notable changes.\n- not a note\n## 1.0\n- a note\n## Contributors\n- Ann\n"_qs
        << QStringList {u"1.0\t\t\t\ta note\ta note"_qs};
    QTest::newRow("continuation and nested items fold in")
        << u"## v2.0\n- first line\n  continues here\n  - nested one\n    - deeper\n- second\n"_qs
        << QStringList {u"2.0\t\t\t\tfirst line\tfirst line continues here\n- nested one\n- deeper"_qs,
               u"2.0\t\t\t\tsecond\tsecond"_qs};
    QTest::newRow("lazy continuation and a loose item")
        << u"## 2.0\n1. one\ncontinued lazily\n\n   second paragraph\n2) two\n"_qs
        << QStringList {
               u"2.0\t\t\t\tone continued\tone continued lazily\n\nsecond paragraph"_qs, u"2.0\t\t\t\ttwo\ttwo"_qs};
    QTest::newRow("paragraph is a note") << u"## 3.0\nThis release\nis big.\n\nSecond paragraph.\n"_qs
                                         << QStringList {u"3.0\t\t\t\tThis release\tThis release is big."_qs,
                                                u"3.0\t\t\t\tSecond paragraph.\tSecond paragraph."_qs};
    QTest::newRow("bold scope is the topic")
        << u"## 1.1\n- **deps**: update zlib to 1.3\n- **parser:** faster\n"_qs
        << QStringList {u"1.1\t\t\t\tdeps\tdeps: update zlib to 1.3"_qs, u"1.1\t\t\t\tparser\tparser: faster"_qs};
    QTest::newRow("leading scope is the topic")
        << u"## 1.1\n- fix(parser): handle tabs\n- A long sentence that says: something\n"_qs
        << QStringList {u"1.1\t\t\t\tfix(parser)\tfix(parser): handle tabs"_qs,
               u"1.1\t\t\t\tA long\tA long sentence that says: something"_qs};
    QTest::newRow("area marker is misc") << u"## 1.1\n- [Windows] Fix the title bar\n- [abc1234] - not an area\n"_qs
                                         << QStringList {u"1.1\t\t[Windows]\t\tFix the\t[Windows] Fix the title bar"_qs,
                                                u"1.1\t\t\t\tnot an\t[abc1234] - not an area"_qs};
    QTest::newRow("a commit's hash is not the topic")
        << u"## 1.1\n* \\[[`0123abc`](https://x/c/0123abc)] - **crypto**: add a method\n"_qs
        << QStringList {u"1.1\t\t\t\tcrypto\t[0123abc] - crypto: add a method"_qs};
    QTest::newRow("fenced code is kept as written")
        << u"## 1.2\n- Use it so:\n  ```sh\n  run --fast *.md\n  ```\n"_qs
        << QStringList {u"1.2\t\t\t\tUse it\tUse it so:\nrun --fast *.md"_qs};
    QTest::newRow("a heading inside a fence is code")
        << u"## 1.2\n```\n## 9.9\n```\n- after\n"_qs
        << QStringList {u"1.2\t\t\t\t## 9.9\t## 9.9"_qs, u"1.2\t\t\t\tafter\tafter"_qs};
    QTest::newRow("setext headings") << u"Version 4.0\n===========\n\nFixes\n-----\n- one\n"_qs
                                     << QStringList {u"4.0\t[Fixes]\t\t\tone\tone"_qs};
    QTest::newRow("html comments and tags go")
        << u"## 1.3\n<!-- Add new entries\nbelow -->\n- <b>Bold</b> item <!-- x -->\n<details>\n"_qs
        << QStringList {u"1.3\t\t\t\tBold item\tBold item"_qs};
    QTest::newRow("tables and quotes become text")
        << u"## 1.4\n| Key | Action |\n|-----|--------|\n| F5 | Reload |\n\n> Quoted *note*\n"_qs
        << QStringList {u"1.4\t\t\t\tKey |\tKey | Action\nF5 | Reload"_qs, u"1.4\t\t\t\tQuoted note\tQuoted note"_qs};
    QTest::newRow("tabs never reach a cell")
        << u"## 1.5\n### Fixed\tthings\n- a\tb\n"_qs << QStringList {u"1.5\t[Fixed things]\t\t\ta b\ta b"_qs};
    QTest::newRow("a component's version under a release is a type")
        << u"## 2023-04-18, Version 20.0.0 (Current)\n### Notable Changes\n#### V8 11.3\n- x\n## OpenSSL 3.0\n- y\n"_qs
        << QStringList {u"20.0.0\t[V8 11.3]\t\t\tx\tx"_qs, u"3.0\t\t\t\ty\ty"_qs};
    QTest::newRow("a new release heading ends the types of the last")
        << u"## 2.0\n### Fixed\n- x\n## 1.0\n- y\n"_qs
        << QStringList {u"2.0\t[Fixed]\t\t\tx\tx"_qs, u"1.0\t\t\t\ty\ty"_qs};
    QTest::newRow("empty items add nothing") << u"## 1.0\n-\n- \n*\n1.\n"_qs << QStringList();
    QTest::newRow("three stars are a break, not an item")
        << u"## 1.0\n- a\n* **\nb\n"_qs << QStringList {u"1.0\t\t\t\ta\ta"_qs, u"1.0\t\t\t\tb\tb"_qs};
}

void TestReleaseNoteListMarkdown::notes()
{
    QFETCH(QString, markdown);
    QFETCH(QStringList, rows);
    ReleaseNoteList_Markdown table;
    table.AddText(markdown);
    QCOMPARE(rowsOf(table), rows);
}

void TestReleaseNoteListMarkdown::feedback_numbersAndTheirAddresses()
{
    ReleaseNoteList_Markdown table;
    table.AddText(u"## 1.0.0\n"
                  "- Fix a crash ([#12](https://github.com/o/r/pull/12), GH-7, see #12)\n"
                  "- Speed up ([PR](https://gitlab.com/o/r/-/merge_requests/99)) and [#5]\n"
                  "- Colour #fff and issue#3 are no numbers; [docs](https://x.org/issues/guide)\n"
                  "\n[#5]: https://github.com/o/r/issues/5\n"_qs);
    QCOMPARE(table.RowCount(), 3);
    QCOMPARE(cell(table, 0, 3), u"12,7"_qs);
    QCOMPARE(table.FeedbackUrl(0, u"12"_qs), u"https://github.com/o/r/pull/12"_qs);
    QCOMPARE(table.FeedbackUrl(0, u"7"_qs), QString()); // no link: the template applies
    QCOMPARE(cell(table, 1, 3), u"5,99"_qs);
    QCOMPARE(table.FeedbackUrl(1, u"99"_qs), u"https://gitlab.com/o/r/-/merge_requests/99"_qs);
    QCOMPARE(table.FeedbackUrl(1, u"5"_qs), u"https://github.com/o/r/issues/5"_qs);
    QCOMPARE(cell(table, 1, 5), u"Speed up (PR) and #5"_qs);
    QCOMPARE(cell(table, 2, 3), QString());

    // The addresses follow their rows when rows are removed, and reach the window through the
    // table of all files.
    table.RemoveRows({0});
    QCOMPARE(table.FeedbackUrl(0, u"5"_qs), u"https://github.com/o/r/issues/5"_qs);
    QCOMPARE(table.FeedbackUrl(5, u"5"_qs), QString());
}

void TestReleaseNoteListMarkdown::keepAChangelogFixture()
{
    const QString file = QStringLiteral(QUORLIN_TEST_DATA "/CHANGELOG.md");
    QString whyNot;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file, whyNot);
    QVERIFY2(table, qPrintable(whyNot));
    QCOMPARE(table->RowCount(), 7);
    QCOMPARE(cell(*table, 0, 0), u"Unreleased"_qs);
    QCOMPARE(cell(*table, 0, 1), u"[Added]"_qs);
    QCOMPARE(cell(*table, 0, 5), u"Markdown changelogs are read."_qs);
    QCOMPARE(cell(*table, 1, 0), u"1.1.0"_qs);
    QCOMPARE(cell(*table, 1, 1), u"[Fixed]"_qs);
    QCOMPARE(cell(*table, 1, 2), u"[Linux]"_qs);
    QCOMPARE(cell(*table, 1, 3), u"42"_qs);
    QCOMPARE(table->FeedbackUrl(1, u"42"_qs), u"https://example.org/quorlin/issues/42"_qs);
    QCOMPARE(cell(*table, 1, 4), u"ui"_qs);
    QCOMPARE(cell(*table, 1, 5), u"[Linux] ui: the window remembers its size (#42)"_qs);
    QCOMPARE(table->RowSummary(1), u"1.1.0 [Fixed] [Linux]\n\n[Linux] ui: the window remembers its size (#42)"_qs);
    QCOMPARE(cell(*table, 4, 0), u"1.1.0fc1"_qs);
    QCOMPARE(cell(*table, 2, 5), u"Printing no longer cuts the last line. It did so on A5 paper."_qs);
    QCOMPARE(cell(*table, 3, 1), u"[Changed]"_qs);
    QCOMPARE(cell(*table, 6, 0), u"1.0.0"_qs);
    QCOMPARE(cell(*table, 6, 1), QString());
    QCOMPARE(cell(*table, 6, 5), u"First release."_qs);
}

// A note repeated by a later release stays once, under the release where it first appeared; a note
// of the unreleased section that a release already holds goes.
void TestReleaseNoteListMarkdown::dedupe_keepsTheEarliestRelease()
{
    auto table = std::make_unique<ReleaseNoteList_Markdown>();
    table->AddText(u"## Unreleased\n- Same\n## 1.0.0\n- Same\n- Other\n## 1.0.0-rc.1\n- Other\n"_qs);
    StringTable_Multi multi;
    multi.AddTable(std::move(table));
    StringTableHelpers::DedupeOnColumn(multi, 5, 0);
    QCOMPARE(rowsOf(multi), (QStringList {u"1.0.0\t\t\t\tSame\tSame"_qs, u"1.0.0fc1\t\t\t\tOther\tOther"_qs}));
}

QTEST_GUILESS_MAIN(TestReleaseNoteListMarkdown)
#include "tst_releasenotelist_markdown.moc"

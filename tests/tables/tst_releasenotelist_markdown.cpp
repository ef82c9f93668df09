// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "ReleaseNoteList_Markdown.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>

namespace {

// Renders every row through GetRow into one list, in row order, so a whole table can be checked
// with a single QCOMPARE against the tab-joined rows in notes_data. The one buffer is refilled by
// each GetRow call.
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

// Fetches one cell by row and column. The columns these tests use are 0 Version, 1 Type, 2 Misc, 3
// Feedback, 4 Case/Topic and 5 Note.
QString cell(const StringTable& table, int row, int col)
{
    QString text;
    table.GetItem(text, row, col);
    return text;
}

// A list item of about `size` characters: `open` repeated, then `middle`, then `close` as often as
// `open`; "%1" in `open` counts up.
QString hostileItem(const QString& open, const QString& middle, const QString& close, qsizetype size)
{
    // Opens and closes are repeated equally, so the total stays near size. For "nested links",
    // open "[" plus close "](u)" is 5 characters, and 524288 / 5 gives 104857 repeats. Every shape
    // has a non-empty open, so the divisor is at least 1.
    const qsizetype repeats = size / (open.size() + close.size());
    // The release heading comes first, so the item belongs to release "1.0". Notes above the first
    // release are not read, and hostileShapes_readWhole checks that version.
    QString text = u"## 1.0\n- "_qs;
    // The 64 spare characters cover the heading, the middle and the newline, so the appends below
    // do not reallocate.
    text.reserve(size + 64);
    // The counted shapes ("distinct numbers", "linked numbers") need a fresh number on each
    // repeat. Their text grows with the digits, so it ends up somewhat longer than size.
    const bool counted = open.contains(u"%1"_qs);
    for (qsizetype i = 0; i < repeats; ++i)
        text += counted ? open.arg(i) : open;
    text += middle;
    for (qsizetype i = 0; i < repeats; ++i)
        text += close;
    // The closing newline ends the one long line, which makes the whole item a single list line.
    return text + u'\n';
}

} // namespace

// QTest runs each private slot as a test. A slot with a "_data" twin first gets one row of data
// per named case and runs once for each row.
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
    void feedback_data();
    void feedback();
    void feedback_addressesFollowTheirRows();
    void keepAChangelogFixture();
    void dedupe_onlyCopiesOfOneRelease();
    void product_data();
    void product();
    // Both hostile tests take their rows from the one hostileShapes table, so every shape is
    // checked both read whole and cancelled.
    void hostileShapes_readWhole_data() { hostileShapes(); }
    void hostileShapes_readWhole();
    void hostileShapes_cancelledInsideTheLine_data() { hostileShapes(); }
    void hostileShapes_cancelledInsideTheLine();

private:
    // It is a plain static member rather than a slot, so QTest never runs it as a test of its own.
    // It is only called from the two _data slots.
    static void hostileShapes();
};

// Maps each heading to the release it names. An empty QString marks a heading that names no
// release.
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
    // Pre-release tags are shortened: alpha becomes "a", beta "b" and rc "fc", each followed by
    // its number.
    QTest::newRow("alpha") << u"[1.2.0-alpha.1] - 2024-01-01"_qs << u"1.2.0a1"_qs;
    QTest::newRow("beta") << u"1.2.0-beta.2"_qs << u"1.2.0b2"_qs;
    QTest::newRow("release candidate") << u"v1.2.0-rc.1"_qs << u"1.2.0fc1"_qs;
    QTest::newRow("release candidate without a dot") << u"1.2.0rc3"_qs << u"1.2.0fc3"_qs;
    // Any other pre-release word counts as alpha, so "-dev.4" gives "a4".
    QTest::newRow("other pre-release is alpha") << u"2.0.0-dev.4"_qs << u"2.0.0a4"_qs;
    // A pre-release with no number gets 0, so "-beta" gives "b0".
    QTest::newRow("pre-release without a number") << u"2.0.0-beta"_qs << u"2.0.0b0"_qs;
    QTest::newRow("build metadata dropped") << u"1.0.0+20130313144700"_qs << u"1.0.0"_qs;
    QTest::newRow("year release") << u"2008r3"_qs << u"2008r3"_qs;
    QTest::newRow("calendar version stays as written") << u"v2024.5.1"_qs << u"2024.5.1"_qs;
    QTest::newRow("calendar version after a name") << u"pipenv 2026.8.0 (2026-08-20)"_qs << u"2026.8.0"_qs;
    // A leading date does not make "20" a year. The version after "Version" is taken whole.
    QTest::newRow("major release 20 is no year") << u"2026-03-24, Version 20.20.2 'Iron' (LTS)"_qs << u"20.20.2"_qs;
    // When a heading names two versions, the later one, 3.0.19, is the release.
    QTest::newRow("changes between two versions")
        << u"Major changes between OpenSSL 3.0.18 and OpenSSL 3.0.19 [27 Jan 2026]"_qs << u"3.0.19"_qs;
    QTest::newRow("four parts kept") << u"1.2.3.4"_qs << u"1.2.3.4"_qs;
    QTest::newRow("date alone") << u"2024-05-01"_qs << u"2024-05-01"_qs;
    QTest::newRow("date-stamped release") << u"20160726"_qs << u"20160726"_qs;
    QTest::newRow("dotted date, then Version") << u"2015.01.29, Version 0.11.16 (Unstable)"_qs << u"0.11.16"_qs;
    QTest::newRow("a release's name after it") << u"3.3.0 Rurouni Kenshin"_qs << u"3.3.0"_qs;
    QTest::newRow("v and words after it") << u"v1.55 API changes"_qs << u"1.55"_qs;
    QTest::newRow("Release notes after it") << u"1.2.2 Release notes (2025-06-15)"_qs << u"1.2.2"_qs;
    QTest::newRow("pre-release with a dotted number") << u"12.0.0-beta-9.6"_qs << u"12.0.0b9.6"_qs;
    QTest::newRow("pre-release before a spelled date") << u"v10.9.0-rc.2 - August 21, 2026"_qs << u"10.9.0fc2"_qs;
    QTest::newRow("name and v") << u"Gin v1.4.0"_qs << u"1.4.0"_qs;
    QTest::newRow("pre-release without a hyphen or number") << u"Gin 0.2b (Jul 08, 2014)"_qs << u"0.2b0"_qs;
    // A series written with "x" names no release, even though a date range follows it.
    QTest::newRow("a series is no release") << u"3.4.x (2023-10-28 - 2024-08-15)"_qs << QString();
    QTest::newRow("a date and words") << u"2024-05-01 Security fixes"_qs << QString();
    QTest::newRow("a section") << u"Added"_qs << QString();
    // A number followed by a word that is no release name here counts as a numbered section, not a
    // release.
    QTest::newRow("a numbered section") << u"3.2 Configuration"_qs << QString();
    QTest::newRow("a step") << u"1. Install"_qs << QString();
    QTest::newRow("a sentence with a version") << u"Upgrading from version 1.x"_qs << QString();
    QTest::newRow("a title") << u"Changelog"_qs << QString();
}

// ReleaseOfHeading is called on the class without an instance, so it is compared directly with the
// expected release.
void TestReleaseNoteListMarkdown::releaseOfHeading()
{
    QFETCH(QString, heading);
    QFETCH(QString, release);
    QCOMPARE(ReleaseNoteList_Markdown::ReleaseOfHeading(heading), release);
}

// Each row pairs inline Markdown with the plain text it reads as. Rows marked "stays" check that
// text which only looks like markup passes through unchanged.
void TestReleaseNoteListMarkdown::plainText_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("plain");
    QTest::newRow("link keeps its text") << u"see [the docs](https://x.org/a_b) now"_qs << u"see the docs now"_qs;
    QTest::newRow("image keeps its description") << u"![logo](a.png) here"_qs << u"logo here"_qs;
    // A double-backtick span may hold a single backtick. The padding spaces inside the span are
    // dropped.
    QTest::newRow("code span keeps its content") << u"call `a*b*c` and `` x`y ``"_qs << u"call a*b*c and x`y"_qs;
    QTest::newRow("strong and emphasis") << u"**bold** and *it* and __b__ and _i_"_qs << u"bold and it and b and i"_qs;
    QTest::newRow("strikethrough") << u"~~gone~~ kept"_qs << u"gone kept"_qs;
    QTest::newRow("snake case stays") << u"use snake_case_name here"_qs << u"use snake_case_name here"_qs;
    QTest::newRow("lone star stays") << u"2 * 3 = 6"_qs << u"2 * 3 = 6"_qs;
    QTest::newRow("unclosed emphasis stays") << u"*args and more"_qs << u"*args and more"_qs;
    // Both spaces around the comment survive, which gives the double space in "a  b".
    QTest::newRow("html comment dropped") << u"a <!-- hidden --> b"_qs << u"a  b"_qs;
    QTest::newRow("html tags dropped") << u"<kbd>Ctrl</kbd>+<b>C</b>"_qs << u"Ctrl+C"_qs;
    // Angle brackets with spaces around them are no tag, so the comparison is kept whole.
    QTest::newRow("comparison is not a tag") << u"a < b and c > d"_qs << u"a < b and c > d"_qs;
    QTest::newRow("autolink") << u"<https://x.org/p>"_qs << u"https://x.org/p"_qs;
    QTest::newRow("escapes") << u"\\*not emphasis\\* \\[x\\]"_qs << u"*not emphasis* [x]"_qs;
    // Named and numeric entities are both decoded: "&eacute;" gives é and "&#65;" gives A.
    QTest::newRow("entities") << u"a &amp; b &lt;c&gt; &eacute; &#65;"_qs << u"a & b <c> \u00e9 A"_qs;
    QTest::newRow("unknown entity stays") << u"&nosuch; x"_qs << u"&nosuch; x"_qs;
    QTest::newRow("link with code inside") << u"[`parse()`](u) fixed"_qs << u"parse() fixed"_qs;
    QTest::newRow("brackets that are no link") << u"[Windows] fix"_qs << u"[Windows] fix"_qs;
}

// PlainText is likewise called on the class without an instance.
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
    // With no scope, the Topic cell in these rows is the note's first two words, so "Crash on
    // start" gives "Crash on". Each sub-heading replaces the type set by the one before it.
    QTest::newRow("sub-heading is the type")
        << u"## [1.0.0] - 2024-01-01\n### Fixed\n- Crash on start\n### Added\n* New menu\n"_qs
        << QStringList {
               u"1.0.0\t[Fixed]\t\t\tCrash on\tCrash on start"_qs, u"1.0.0\t[Added]\t\t\tNew menu\tNew menu"_qs};
    // "# Changelog" and its notes come before any release, so they are skipped. After "## 1.0",
    // even the shallower "# Older" becomes a type.
    QTest::newRow("notes before the first release are not read; any later heading is a section")
        << u"# Changelog\nAll notable changes.\n- not a note\n## 1.0\n- a note\n## Contributors\n- Ann\n# Older\n- B\n"_qs
        << QStringList {
               u"1.0\t\t\t\ta note\ta note"_qs, u"1.0\t[Contributors]\t\t\tAnn\tAnn"_qs, u"1.0\t[Older]\t\t\tB\tB"_qs};
    // The continuation line joins with a space. Nested items keep their own lines as "- " with
    // their indentation removed. The Topic comes from the first line only.
    QTest::newRow("continuation and nested items fold in")
        << u"## v2.0\n- first line\n  continues here\n  - nested one\n    - deeper\n- second\n"_qs
        << QStringList {u"2.0\t\t\t\tfirst line\tfirst line continues here\n- nested one\n- deeper"_qs,
               u"2.0\t\t\t\tsecond\tsecond"_qs};
    // A lazy continuation joins the line above. A blank line followed by an indented paragraph
    // stays in the same item as an empty line. "2)" also opens an ordered item.
    QTest::newRow("lazy continuation and a loose item")
        << u"## 2.0\n1. one\ncontinued lazily\n\n   second paragraph\n2) two\n"_qs
        << QStringList {
               u"2.0\t\t\t\tone continued\tone continued lazily\n\nsecond paragraph"_qs, u"2.0\t\t\t\ttwo\ttwo"_qs};
    // Lines of one paragraph join with spaces. A blank line starts the next note.
    QTest::newRow("paragraph is a note") << u"## 3.0\nThis release\nis big.\n\nSecond paragraph.\n"_qs
                                         << QStringList {u"3.0\t\t\t\tThis release\tThis release is big."_qs,
                                                u"3.0\t\t\t\tSecond paragraph.\tSecond paragraph."_qs};
    // A bold scope becomes the Topic without its colon, whether the colon is inside or outside the
    // bold.
    QTest::newRow("bold scope is the topic")
        << u"## 1.1\n- **deps**: update zlib to 1.3\n- **parser:** faster\n"_qs
        << QStringList {u"1.1\t\t\t\tdeps\tdeps: update zlib to 1.3"_qs, u"1.1\t\t\t\tparser\tparser: faster"_qs};
    // A short "word(scope):" lead is a Topic. A long sentence before a colon is not, so its first
    // two words are used instead.
    QTest::newRow("leading scope is the topic")
        << u"## 1.1\n- fix(parser): handle tabs\n- A long sentence that says: something\n"_qs
        << QStringList {u"1.1\t\t\t\tfix(parser)\tfix(parser): handle tabs"_qs,
               u"1.1\t\t\t\tA long\tA long sentence that says: something"_qs};
    // A bracketed area goes to Misc and also stays in the Note. "[abc1234]" is no area, so the
    // Topic skips it and its dash.
    QTest::newRow("area marker is misc") << u"## 1.1\n- [Windows] Fix the title bar\n- [abc1234] - not an area\n"_qs
                                         << QStringList {u"1.1\t\t[Windows]\t\tFix the\t[Windows] Fix the title bar"_qs,
                                                u"1.1\t\t\t\tnot an\t[abc1234] - not an area"_qs};
    // The escaped bracket around a linked code span reads as "[0123abc]". Neither it nor its
    // address yields a Topic or a Feedback number.
    QTest::newRow("a commit's hash is not the topic")
        << u"## 1.1\n* \\[[`0123abc`](https://x/c/0123abc)] - **crypto**: add a method\n"_qs
        << QStringList {u"1.1\t\t\t\tcrypto\t[0123abc] - crypto: add a method"_qs};
    // Code in a fence keeps its "*.md" untouched. The fence lines and the item's indentation are
    // dropped.
    QTest::newRow("fenced code is kept as written")
        << u"## 1.2\n- Use it so:\n  ```sh\n  run --fast *.md\n  ```\n"_qs
        << QStringList {u"1.2\t\t\t\tUse it\tUse it so:\nrun --fast *.md"_qs};
    // "## 9.9" inside a fence stays code, so it starts no release and becomes a note of 1.2.
    QTest::newRow("a heading inside a fence is code")
        << u"## 1.2\n```\n## 9.9\n```\n- after\n"_qs
        << QStringList {u"1.2\t\t\t\t## 9.9\t## 9.9"_qs, u"1.2\t\t\t\tafter\tafter"_qs};
    // An "=" underline makes "Version 4.0" a release, and a "-" underline makes "Fixes" its type.
    QTest::newRow("setext headings") << u"Version 4.0\n===========\n\nFixes\n-----\n- one\n"_qs
                                     << QStringList {u"4.0\t[Fixes]\t\t\tone\tone"_qs};
    // A comment spread over two lines is dropped whole. A line holding only a tag leaves no note.
    QTest::newRow("html comments and tags go")
        << u"## 1.3\n<!-- Add new entries\nbelow -->\n- <b>Bold</b> item <!-- x -->\n<details>\n"_qs
        << QStringList {u"1.3\t\t\t\tBold item\tBold item"_qs};
    // Table cells are joined with " | " and the delimiter row is dropped. A quote loses its ">"
    // and its emphasis.
    QTest::newRow("tables and quotes become text")
        << u"## 1.4\n| Key | Action |\n|-----|--------|\n| F5 | Reload |\n\n> Quoted *note*\n"_qs
        << QStringList {u"1.4\t\t\t\tKey |\tKey | Action\nF5 | Reload"_qs, u"1.4\t\t\t\tQuoted note\tQuoted note"_qs};
    // Tabs turn into spaces in both Type and Note, since a tab inside a cell would split the
    // tab-joined row.
    QTest::newRow("tabs never reach a cell")
        << u"## 1.5\n### Fixed\tthings\n- a\tb\n"_qs << QStringList {u"1.5\t[Fixed things]\t\t\ta b\ta b"_qs};
    // "#### V8 11.3" under a release is a type and replaces "Notable Changes". "## OpenSSL 3.0",
    // at the release's own level, starts release 3.0.
    QTest::newRow("a component's version under a release is a type")
        << u"## 2023-04-18, Version 20.0.0 (Current)\n### Notable Changes\n#### V8 11.3\n- x\n## OpenSSL 3.0\n- y\n"_qs
        << QStringList {u"20.0.0\t[V8 11.3]\t\t\tx\tx"_qs, u"3.0\t\t\t\ty\ty"_qs};
    // The "[Fixed]" type of 2.0 does not carry over to 1.0's notes.
    QTest::newRow("a new release heading ends the types of the last")
        << u"## 2.0\n### Fixed\n- x\n## 1.0\n- y\n"_qs
        << QStringList {u"2.0\t[Fixed]\t\t\tx\tx"_qs, u"1.0\t\t\t\ty\ty"_qs};
    // Markers with nothing after them, including "1." and a bare "*", produce no rows.
    QTest::newRow("empty items add nothing") << u"## 1.0\n-\n- \n*\n1.\n"_qs << QStringList();
    // The "### [1.0.1]" heading is a release even though it sits one level deeper than its
    // neighbours. "### Bug Fixes" below it is that release's type.
    QTest::newRow("a patch release one level deeper, its sections at its level")
        << u"## [1.1.0](https://x/compare/v1.0.1...v1.1.0) (2021-12-31)\n### Features\n* add a\n"
           "### [1.0.1](https://x/compare/v1.0.0...v1.0.1) (2021-10-17)\n### Bug Fixes\n* fix b\n"
           "## [1.0.0](https://x/compare/v0.9.0...v1.0.0) (2021-10-01)\n* first\n"_qs
        << QStringList {u"1.1.0\t[Features]\t\t\tadd a\tadd a"_qs, u"1.0.1\t[Bug Fixes]\t\t\tfix b\tfix b"_qs,
               u"1.0.0\t\t\t\tfirst\tfirst"_qs};
    // A "##" heading with no version, at the same level as the releases, is a type of the release
    // above it.
    QTest::newRow("sections at the release's own level")
        << u"## 2016-04-20, Version 5.11.0 (Stable), @someone\n## Notable Changes\n* a\n"
           "## 2016-03-22, Version 5.10.0 (Stable), @someone\n### Notable changes\n* b\n"
           "## 30.1.0\n## Features\n- c\n"_qs
        << QStringList {u"5.11.0\t[Notable Changes]\t\t\ta\ta"_qs, u"5.10.0\t[Notable changes]\t\t\tb\tb"_qs,
               u"30.1.0\t[Features]\t\t\tc\tc"_qs};
    // Sub-headings that mention a version stay sections. "V8 engine is updated to version 8.3"
    // reads as a sentence, so it becomes the Topic of "e" and "[Notable Changes]" stays the type.
    QTest::newRow("sub-headings that mention a version are sections")
        << u"## 2020-06-30, Version 14.5.0 (Current), @someone\n### Notable Changes\n"
           "#### V8 engine is updated to version 8.3\n- e\n#### Stable N-API release 6\n- f\n"
           "### v8: implement v8.queryObjects()\n- g\n## 2020-06-02, Version 14.4.0 (Current), @someone\n- h\n"_qs
        << QStringList {u"14.5.0\t[Notable Changes]\t\t\tV8 engine is updated to version 8.3\te"_qs,
               u"14.5.0\t[Stable N-API release 6]\t\t\tf\tf"_qs,
               u"14.5.0\t[v8: implement v8.queryObjects()]\t\t\tg\tg"_qs, u"14.4.0\t\t\t\th\th"_qs};
    // Sentence-like headings become the Topic of the notes under them and leave the outer type in
    // place. "Parser" and the long heading without a verb stay types, the latter losing its colon.
    // With no outer type, the Type cell stays empty.
    QTest::newRow("a heading that is a sentence is the topic of the notes under it")
        << u"## 1.0\n### Features\n#### Faster start-up of the application on every platform\n- a\n"
           "#### The parser reads tabs.\n- b\n#### Parser\n- c\n### A very long section heading without a verb:\n"
           "- d\n## 0.9\n### Fix the crash when a file is dropped twice on the window\n- e\n"_qs
        << QStringList {u"1.0\t[Features]\t\t\tFaster start-up of the application on every platform\ta"_qs,
               u"1.0\t[Features]\t\t\tThe parser reads tabs.\tb"_qs, u"1.0\t[Parser]\t\t\tc\tc"_qs,
               u"1.0\t[A very long section heading without a verb]\t\t\td\td"_qs,
               u"0.9\t\t\t\tFix the crash when a file is dropped twice on the window\te"_qs};
    // The 60-word heading reads as a sentence and becomes the Topic. It is cut to 40 words plus
    // "…", which is 199 characters before the ellipsis.
    QTest::newRow("a huge heading is cut after a word for each note under it")
        << u"## 1.0\n### "_qs + QString(u"word "_qs).repeated(60) + u"\n- a\n"_qs
        << QStringList {u"1.0\t\t\t\t"_qs + QString(u"word "_qs).repeated(40).trimmed() + u"…\ta"_qs};
    // "### Gin v1.4.0" has the same "Gin v…" shape as the release headings, so it is a release
    // despite its depth. "### BUG FIXES" remains a type.
    QTest::newRow("a deeper heading of the releases' own shape is a release")
        << u"# Gin ChangeLog\n## Gin v1.5.0\n### BUG FIXES\n- a\n### Gin v1.4.0\n- b\n## Gin 1.3.0\n- c\n"_qs
        << QStringList {u"1.5.0\t[BUG FIXES]\t\t\ta\ta"_qs, u"1.4.0\t\t\t\tb\tb"_qs, u"1.3.0\t\t\t\tc\tc"_qs};
    QTest::newRow("date-stamped releases") << u"## 20160726\n- a\n## 20160501\n- b\n"_qs
                                           << QStringList {u"20160726\t\t\t\ta\ta"_qs, u"20160501\t\t\t\tb\tb"_qs};
    // Setext release headings keep their pre-release, so "-beta.1" gives "1.2.2b1".
    QTest::newRow("setext release headings keep their pre-release")
        << u"1.2.2 Release notes (2025-06-15)\n=================\n### Fixed\n* a\n\n"
           "1.2.2-beta.1 Release notes (2025-06-01)\n---\n* b\n"_qs
        << QStringList {u"1.2.2\t[Fixed]\t\t\ta\ta"_qs, u"1.2.2b1\t\t\t\tb\tb"_qs};
    // With no release headings in the file, a bare version line starts a release, even when a
    // blank line separates it from its list.
    QTest::newRow("version lines above lists")
        << u"# Changelog\n\nv10.9.0 - August 21, 2026\n- a\n- b\n\nv10.9.0-rc.1 - August 1, 2026\n\n- c\n"_qs
        << QStringList {u"10.9.0\t\t\t\ta\ta"_qs, u"10.9.0\t\t\t\tb\tb"_qs, u"10.9.0fc1\t\t\t\tc\tc"_qs};
    // Once the file has release headings, a line that opens with a version is just a note.
    QTest::newRow("a version line in a file of release headings is a note")
        << u"## 1.0.0\nv2.0.0 will drop Node 12 support\n- x\n"_qs
        << QStringList {u"1.0.0\t\t\t\tv2.0.0 will\tv2.0.0 will drop Node 12 support"_qs, u"1.0.0\t\t\t\tx\tx"_qs};
    // "HEAD" reads as Unreleased. " / 2024-01-01" after a version is dropped.
    QTest::newRow("the heading of changes not yet released")
        << u"## HEAD\n### Fixes\n- a\n## 1.0.0 / 2024-01-01\n- b\n"_qs
        << QStringList {u"Unreleased\t[Fixes]\t\t\ta\ta"_qs, u"1.0.0\t\t\t\tb\tb"_qs};
    // Bold, colon-ended and upper-case lines that lead a list all become the type of that list,
    // without their bold and colon.
    QTest::newRow("lines that name the kind of the list below")
        << u"## 1.0\n**Bug fixes:**\n- a\n\nBug fixes:\n\n- b\n\nENHANCEMENTS:\n* c\n\n**Breaking changes**\n- d\n"_qs
        << QStringList {u"1.0\t[Bug fixes]\t\t\ta\ta"_qs, u"1.0\t[Bug fixes]\t\t\tb\tb"_qs,
               u"1.0\t[ENHANCEMENTS]\t\t\tc\tc"_qs, u"1.0\t[Breaking changes]\t\t\td\td"_qs};
    // The NOTES label covers the paragraph and the list under it. After the blank line, the
    // paragraph falls back to the heading's "[Changed]".
    QTest::newRow("a label's type ends with its list")
        << u"## 1.0\n### Changed\nNOTES:\n\nAbout the notes.\n- a\n\nA paragraph after.\n"_qs
        << QStringList {u"1.0\t[NOTES]\t\t\tAbout the\tAbout the notes."_qs, u"1.0\t[NOTES]\t\t\ta\ta"_qs,
               u"1.0\t[Changed]\t\t\tA paragraph\tA paragraph after."_qs};
    // The bold line is followed only by a blank line and a heading, so it heads no notes and
    // becomes a note itself.
    QTest::newRow("a label with no notes below it is a note")
        << u"## 1.0\n**Maintenance release**\n\n### Fixed\n- a\n"_qs
        << QStringList {u"1.0\t\t\t\tMaintenance release\tMaintenance release"_qs, u"1.0\t[Fixed]\t\t\ta\ta"_qs};
    // A sentence ending in a colon is not taken as a label, so the list under it gets no type.
    QTest::newRow("a sentence that leads into a list is a note")
        << u"## 1.0\nThe key updated docs are:\n- a\n"_qs
        << QStringList {u"1.0\t\t\t\tThe key\tThe key updated docs are:"_qs, u"1.0\t\t\t\ta\ta"_qs};
    // Lines holding only a link, an autolink or "**Full Changelog**: address" give no notes. A
    // list item that is only a link still gives its text, "Jay".
    QTest::newRow("lines that are only a link are no notes")
        << u"## [v1.2.0](https://x/tree/v1.2.0) (2024-01-01)\n[All Commits](https://x/compare/a...b)\n\n"
           "[diff](https://x/compare/c...d)\n\n**Full Changelog**: https://x/compare/e...f\n\n"
           "<https://x/commit/0123abc>\n\n- a\n- [Jay](https://x/jay)\n"_qs
        << QStringList {u"1.2.0\t\t\t\ta\ta"_qs, u"1.2.0\t\t\t\tJay\tJay"_qs};
    // A table after a blank line joins the note above it, with an empty line between. Blank lines
    // inside the fence are kept too.
    QTest::newRow("a table belongs to the note before it")
        << u"## 1.0\n- item\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nRun it so:\n\n```\nrun\n\nagain\n```\n"_qs
        << QStringList {
               u"1.0\t\t\t\titem\titem\n\na | b\n1 | 2"_qs, u"1.0\t\t\t\tRun it\tRun it so:\n\nrun\n\nagain"_qs};
    // Indented code keeps its relative indentation: 6 spaces minus 4 gives "  b". Right under a
    // heading, with no note above, the code starts a note of its own.
    QTest::newRow("indented code belongs to the note before it, blank lines and all")
        << u"## 1.0\nRun:\n\n    a\n\n      b\n\nAfter.\n### Fixed\n    under a heading\n    more\n"_qs
        << QStringList {u"1.0\t\t\t\tRun:\tRun:\n\na\n\n  b"_qs, u"1.0\t\t\t\tAfter.\tAfter."_qs,
               u"1.0\t[Fixed]\t\t\tunder a\tunder a heading\nmore"_qs};
    // The outer marker is dropped and the inner items are kept as the note's lines.
    QTest::newRow("an item that opens with an item")
        << u"## 1.0\n- - Bump x\n  - Bump y\n"_qs << QStringList {u"1.0\t\t\t\tBump x\tBump x\n- Bump y"_qs};
    // "* **" is taken as a thematic break, so it ends the list and "b" becomes a paragraph note.
    QTest::newRow("three stars are a break, not an item")
        << u"## 1.0\n- a\n* **\nb\n"_qs << QStringList {u"1.0\t\t\t\ta\ta"_qs, u"1.0\t\t\t\tb\tb"_qs};
}

void TestReleaseNoteListMarkdown::notes()
{
    QFETCH(QString, markdown);
    QFETCH(QStringList, rows);
    ReleaseNoteList_Markdown table;
    // The whole string is parsed by AddText, and every note becomes one row.
    table.AddText(markdown);
    QCOMPARE(rowsOf(table), rows);
}

void TestReleaseNoteListMarkdown::feedback_data()
{
    // One note; its Feedback cell, and the address each of its numbers opens ("" for none: the
    // address template applies).
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<QStringList>("addresses");
    // "#12" in link text takes the link's address. "GH-7" has none, and the second "#12" adds no
    // second number.
    QTest::newRow("a link's number and text, GH-, a repeat")
        << u"Fix a crash ([#12](https://github.com/o/r/pull/12), GH-7, see #12)"_qs << u"12,7"_qs
        << QStringList {u"https://github.com/o/r/pull/12"_qs, QString()};
    // "[#5]" is resolved through the reference definition that feedback() appends. 99 is read from
    // the merge request's path.
    QTest::newRow("a merge request's address and a reference")
        << u"Speed up ([PR](https://gitlab.com/o/r/-/merge_requests/99)) and [#5]"_qs << u"5,99"_qs
        << QStringList {u"https://github.com/o/r/issues/5"_qs, u"https://gitlab.com/o/r/-/merge_requests/99"_qs};
    // "#fff" and "issue#3" give no numbers, and a path segment that is not digits gives none
    // either.
    QTest::newRow("no numbers in colours, words or other paths")
        << u"Colour #fff and issue#3 are no numbers; [docs](https://x.org/issues/guide)"_qs << QString()
        << QStringList();
    // The trailing full stop is not part of the written-out address.
    QTest::newRow("an address written out") << u"Fix e by @x in https://github.com/o/r/pull/99."_qs << u"99"_qs
                                            << QStringList {u"https://github.com/o/r/pull/99"_qs};
    QTest::newRow("a web page whose text is the number")
        << u"Fixed [#12](https://x.org/bugs?id=12)"_qs << u"12"_qs << QStringList {u"https://x.org/bugs?id=12"_qs};
    // The number is kept for these addresses, but the address is not. An empty FeedbackUrl leaves
    // the address template to apply.
    QTest::newRow("javascript") << u"Fixed [#12](javascript:alert(1))"_qs << u"12"_qs << QStringList {QString()};
    QTest::newRow("file") << u"Fixed [#12](file:///etc/passwd)"_qs << u"12"_qs << QStringList {QString()};
    QTest::newRow("smb") << u"Fixed [#12](smb://host/share)"_qs << u"12"_qs << QStringList {QString()};
    QTest::newRow("data") << u"Fixed [#12](data:text/html,hi)"_qs << u"12"_qs << QStringList {QString()};
    QTest::newRow("vscode") << u"Fixed [#12](vscode://file/x)"_qs << u"12"_qs << QStringList {QString()};
    QTest::newRow("relative path") << u"Fixed [#12](../pull/12)"_qs << u"12"_qs << QStringList {QString()};
    QTest::newRow("no host") << u"Fixed [#12](https:///pull/12)"_qs << u"12"_qs << QStringList {QString()};
    // Without a web scheme, even a "/pull/24" path gives no number.
    QTest::newRow("a pull request over ssh makes no number")
        << u"Fixed ([details](ssh://host/o/r/pull/24))"_qs << QString() << QStringList();
    QTest::newRow("a number in the fragment makes none")
        << u"Fixed ([details](https://x.org/page#/pull/24))"_qs << QString() << QStringList();
    QTest::newRow("a number in the query makes none")
        << u"Fixed ([details](https://x.org/find?path=/issues/24))"_qs << QString() << QStringList();
    // The rejected first address does not block the second, so 12 gets the web address.
    QTest::newRow("a web address after one that may not be opened")
        << u"Fixed [#12](javascript:x) and [#12](https://x.org/pull/12)"_qs << u"12"_qs
        << QStringList {u"https://x.org/pull/12"_qs};
}

void TestReleaseNoteListMarkdown::feedback()
{
    QFETCH(QString, item);
    QFETCH(QString, feedback);
    QFETCH(QStringList, addresses);
    ReleaseNoteList_Markdown table;
    // The item is wrapped in a release so it becomes a row. The reference definition after a blank
    // line serves "[#5]" and must add no row, which RowCount checks.
    table.AddText(u"## 1.0.0\n- "_qs + item + u"\n\n[#5]: https://github.com/o/r/issues/5\n"_qs);
    QCOMPARE(table.RowCount(), 1);
    QCOMPARE(cell(table, 0, 3), feedback);
    // SkipEmptyParts turns an empty Feedback cell into no numbers, to match the empty address
    // lists.
    const QStringList numbers = feedback.split(u',', Qt::SkipEmptyParts);
    QCOMPARE(numbers.size(), addresses.size());
    for (qsizetype i = 0; i < numbers.size(); ++i)
        QCOMPARE(table.FeedbackUrl(0, numbers.at(i)), addresses.at(i));
}

// The addresses follow their rows when rows are removed.
void TestReleaseNoteListMarkdown::feedback_addressesFollowTheirRows()
{
    ReleaseNoteList_Markdown table;
    table.AddText(u"## 1.0.0\n- a [#12](https://x/pull/12)\n- b [#5](https://x/issues/5)\n"_qs);
    // Removing row 0 moves note "b" to row 0. The checks below show its number and address moved
    // with it.
    table.RemoveRows({0});
    QCOMPARE(table.FeedbackUrl(0, u"5"_qs), u"https://x/issues/5"_qs);
    // 12 belonged to the removed row, so it has no address now.
    QCOMPARE(table.FeedbackUrl(0, u"12"_qs), QString());
    // There is no row 5, and asking for it gives an empty QString.
    QCOMPARE(table.FeedbackUrl(5, u"5"_qs), QString());
}

void TestReleaseNoteListMarkdown::keepAChangelogFixture()
{
    // QUORLIN_TEST_DATA is a macro holding the folder of the test files. ReadFile picks the reader
    // for the file and gives an owned table.
    const QString file = QStringLiteral(QUORLIN_TEST_DATA "/CHANGELOG.md");
    QString whyNot;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file, whyNot);
    // On failure the table is null and whyNot says why, which becomes the test's message.
    QVERIFY2(table, qPrintable(whyNot));
    QCOMPARE(table->RowCount(), 7);
    QCOMPARE(cell(*table, 0, 0), u"Unreleased"_qs);
    QCOMPARE(cell(*table, 0, 1), u"[Added]"_qs);
    QCOMPARE(cell(*table, 0, 5), u"Markdown changelogs are read."_qs);
    QCOMPARE(cell(*table, 1, 0), u"1.1.0"_qs);
    QCOMPARE(cell(*table, 1, 1), u"[Fixed]"_qs);
    QCOMPARE(cell(*table, 1, 2), u"[Linux]"_qs);
    QCOMPARE(cell(*table, 1, 3), u"42"_qs);
    // The fixture's own address for 42 comes back for row 1.
    QCOMPARE(table->FeedbackUrl(1, u"42"_qs), u"https://example.org/quorlin/issues/42"_qs);
    QCOMPARE(cell(*table, 1, 4), u"ui"_qs);
    QCOMPARE(cell(*table, 1, 5), u"[Linux] ui: the window remembers its size (#42)"_qs);
    // RowSummary puts version, type and misc on one line, then a blank line, then the note.
    QCOMPARE(table->RowSummary(1), u"1.1.0 [Fixed] [Linux]\n\n[Linux] ui: the window remembers its size (#42)"_qs);
    // Row 4 holds the release candidate, whose "rc" reads as "fc".
    QCOMPARE(cell(*table, 4, 0), u"1.1.0fc1"_qs);
    QCOMPARE(cell(*table, 2, 5), u"Printing no longer cuts the last line. It did so on A5 paper."_qs);
    QCOMPARE(cell(*table, 3, 1), u"[Changed]"_qs);
    QCOMPARE(cell(*table, 6, 0), u"1.0.0"_qs);
    // The first release's note has no type.
    QCOMPARE(cell(*table, 6, 1), QString());
    QCOMPARE(cell(*table, 6, 5), u"First release."_qs);
}

// A changelog lists each release's own changes: a text repeated by another release is another
// note; a copy of the same project's release (the file read twice, two files that overlap) is not.
void TestReleaseNoteListMarkdown::dedupe_onlyCopiesOfOneRelease()
{
    // "Same" appears under two releases, and "Other" under 1.0.0 and its release candidate. Each
    // of these is a separate note and must survive.
    const QString text
        = u"# Tool Changelog\n## Unreleased\n- Same\n## 1.0.0\n- Same\n- Other\n## 1.0.0-rc.1\n- Other\n"_qs;
    StringTable_Multi multi;
    // Three files: this text, a "Tool" file with a lower-case copy of a 1.0.0 note, and an "Other
    // tool" file with the same version and note.
    for (const QString& file : {text, u"# Tool\n## 1.0.0\n- same\n"_qs, u"# Other tool\n## 1.0.0\n- Same\n"_qs}) {
        auto table = std::make_unique<ReleaseNoteList_Markdown>();
        table->AddText(file);
        // Each reader becomes one part of multi. Ownership moves with the unique_ptr.
        multi.AddTable(std::move(table));
    }
    // Column 5 (Note) and column 0 (Version) are passed. In the result, only the second file's
    // "same" is dropped: it matches Tool 1.0.0 "Same" apart from case. "Other tool" keeps its
    // equal note.
    StringTableHelpers::DedupeOnColumn(multi, 5, 0);
    QStringList rows;
    for (int r = 0; r < multi.RowCount(); ++r)
        rows.append(multi.Product(r) + u'\t' + cell(multi, r, 0) + u'\t' + cell(multi, r, 5));
    QCOMPARE(rows,
        (QStringList {u"Tool\tUnreleased\tSame"_qs, u"Tool\t1.0.0\tSame"_qs, u"Tool\t1.0.0\tOther"_qs,
            u"Tool\t1.0.0fc1\tOther"_qs, u"Other tool\t1.0.0\tSame"_qs}));
}

// The path matters only when the text names no product, since the folder is the last resort.
void TestReleaseNoteListMarkdown::product_data()
{
    // The file's path (relative to a temporary folder) and its text; the product of its notes.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("product");
    const QString notes = u"## 1.0.0\n- a note\n"_qs;
    // The version number and "ChangeLog" are dropped from the title.
    QTest::newRow("a title with a version")
        << u"node/doc/changelogs/CHANGELOG_V14.md"_qs << u"# Node.js 14 ChangeLog\n"_qs + notes << u"Node.js"_qs;
    QTest::newRow("the same project's archive") << u"node/doc/changelogs/CHANGELOG_ARCHIVE.md"_qs
                                                << u"# Node.js ChangeLog Archive\n"_qs + notes << u"Node.js"_qs;
    QTest::newRow("a title that says whose changelog")
        << u"x/CHANGELOG.md"_qs << u"Changelog for pyenv\n===\n\n"_qs + notes << u"pyenv"_qs;
    // A scoped package name is kept whole, "@" and slash included.
    QTest::newRow("a title with a scope")
        << u"x/CHANGELOG.md"_qs << u"# @example/forms\n"_qs + notes << u"@example/forms"_qs;
    QTest::newRow("release headings that name the project")
        << u"x/NEWS.md"_qs
        << u"# Changelog\n## libpipeline 1.5.7 (13 November 2022)\n- a\n## libpipeline 1.5.6\n- b\n"_qs
        << u"libpipeline"_qs;
    // Two links lead to pyenv/pyenv and one to other/dep, so pyenv wins. The profile link names no
    // repository.
    QTest::newRow("a generic title, then the repository most links point to")
        << u"x/CHANGELOG.md"_qs
        << u"# Changelog\n## 2.0\n- a ([#1](https://github.com/pyenv/pyenv/pull/1))\n"
           "- b (https://github.com/pyenv/pyenv/pull/2, https://github.com/other/dep/pull/3)\n"
           "- by [@someone](https://github.com/someone)\n"_qs
        << u"pyenv"_qs;
    // one and two have two links each, so no repository leads and the folder "tool" names the
    // product.
    QTest::newRow("links split between repositories name none")
        << u"tool/CHANGELOG.md"_qs
        << u"# Release Notes\n## 2.0\n- https://github.com/a/one/pull/1 https://github.com/a/one/pull/2\n"
           "- https://github.com/b/two/pull/3 https://github.com/b/two/pull/4 https://gitlab.com/c/three/-/issues/5\n"_qs
        << u"tool"_qs;
    // The "docs" and "changelogs" folders are passed over on the way to "widget".
    QTest::newRow("else the folder, past folders of documentation")
        << u"widget/docs/changelogs/History.md"_qs << u"# What's New\n"_qs + notes << u"widget"_qs;
    QTest::newRow("a title that is a sentence names none")
        << u"widget/CHANGES.md"_qs << u"# All notable changes to this project are written down here\n"_qs + notes
        << u"widget"_qs;
    // Every title here is generic, so the product comes from the folder.
    QTest::newRow("generic titles") << u"gadget/CHANGELOG.md"_qs
                                    << u"# Change Log\n# Release Notes\n# History\n# News\n# Changes\n"_qs + notes
                                    << u"gadget"_qs;
}

// Whose notes a changelog holds: as its title says, else as its release headings say, else the
// repository its links lead to, else the folder it lies in.
void TestReleaseNoteListMarkdown::product()
{
    QFETCH(QString, path);
    QFETCH(QString, markdown);
    QFETCH(QString, product);
    // A temporary folder lets the test lay out any path. The folder is removed when dir goes out
    // of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(path);
    // The file's nested folders must exist before it can be opened for writing.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(markdown.toUtf8());
    // Closing flushes the bytes before ReadFile opens the same file.
    out.close();
    QString whyNot;
    const std::unique_ptr<StringTable> table = StringTable_Multi::ReadFile(file, whyNot);
    QVERIFY2(table, qPrintable(whyNot));
    // The product belongs to the file, so every row must carry the same one.
    for (int r = 0; r < table->RowCount(); ++r)
        QCOMPARE(table->Product(r), product);
    // The reader's own Add names the product the same way.
    ReleaseNoteList_Markdown direct;
    // Add reads from the path, unlike AddText, so the folder fallback can apply here too.
    direct.Add(file);
    QCOMPARE(direct.Product(0), product);
}

// Shapes that once took time growing with the square of their length: each is read in one long
// line.
void TestReleaseNoteListMarkdown::hostileShapes()
{
    // Each row is turned into one long item by hostileItem. Rows without "%1" repeat the same open
    // text.
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("close");
    QTest::newRow("ampersands") << u"&"_qs << QString() << QString();
    QTest::newRow("entities never closed") << u"&amp"_qs << QString() << QString();
    QTest::newRow("comments never closed") << u"<!--"_qs << QString() << QString();
    // Gives "[[[…a](u)](u)](u)": links nested about 100000 deep.
    QTest::newRow("nested links") << u"["_qs << u"a"_qs << u"](u)"_qs;
    QTest::newRow("links in links") << u"[[a](u)]"_qs << QString() << QString();
    QTest::newRow("tags never closed") << u"<a"_qs << QString() << QString();
    QTest::newRow("addresses never closed") << u"<http://a"_qs << QString() << QString();
    QTest::newRow("brackets never closed") << u"["_qs << QString() << QString();
    QTest::newRow("links never closed") << u"[a]("_qs << QString() << QString();
    QTest::newRow("references") << u"[a][b] "_qs << QString() << QString();
    QTest::newRow("emphasis that only closes") << u"a* "_qs << QString() << QString();
    QTest::newRow("emphasis of three kinds") << u"*_~"_qs << QString() << QString();
    QTest::newRow("code spans of many lengths") << u"`` a ` b ``` "_qs << QString() << QString();
    // Every repeat gets its own number ("#0 #1 #2 …"), so no two numbers are equal.
    QTest::newRow("distinct numbers") << u"#%1 "_qs << QString() << QString();
    QTest::newRow("linked numbers") << u"[#%1](https://x/pull/%1) "_qs << QString() << QString();
    QTest::newRow("addresses written out") << u"http://x/pull/1 "_qs << QString() << QString();
    // A long run of spaces followed by one "x".
    QTest::newRow("blanks before a word") << u" "_qs << u"x"_qs << QString();
    QTest::newRow("table cells") << u"|"_qs << QString() << QString();
    QTest::newRow("quotation marks") << u">"_qs << QString() << QString();
    QTest::newRow("bold scope never closed") << u"**("_qs << QString() << QString();
}

// Each hostile shape at a size where a read that grows with the square of the text would take
// minutes: the release's one item is read whole, as one note with text. How the
// time grows with the size is measured in bench_hostile.
void TestReleaseNoteListMarkdown::hostileShapes_readWhole()
{
    QFETCH(QString, open);
    QFETCH(QString, middle);
    QFETCH(QString, close);
    // 512 KiB of characters, 524288, make one item.
    const QString text = hostileItem(open, middle, close, 512 * 1024);
    ReleaseNoteList_Markdown table;
    table.AddText(text);
    // Markup alone ('*_~*_~…') leaves no text, and so no note.
    if (QTest::currentDataTag() == QByteArrayView("emphasis of three kinds")) {
        QCOMPARE(table.RowCount(), 0);
        return;
    }
    // The item is read whole as one note rather than split or dropped.
    QCOMPARE(table.RowCount(), 1);
    QString version;
    table.GetItem(version, 0, 0);
    QCOMPARE(version, u"1.0"_qs);
    QString note;
    table.GetItem(note, 0, 5);
    // Each other shape must leave some text in the Note cell after trimming.
    QVERIFY(!note.trimmed().isEmpty());
}

// A read looks at its token inside one long line too: a read of a hostile line whose token is
// cancelled stops with Cancelled, whether it reads the whole file or the line's inline text alone.
void TestReleaseNoteListMarkdown::hostileShapes_cancelledInsideTheLine()
{
    QFETCH(QString, open);
    QFETCH(QString, middle);
    QFETCH(QString, close);
    // The test data tag names the shape, and the skip message gives why there is nothing to cancel
    // for it.
    if (QTest::currentDataTag() == QByteArrayView("blanks before a word"))
        QSKIP("The blanks are stepped over in one search of the library's: nothing to cancel inside");
    // 160 KiB is smaller than in readWhole, since reading stops at the first look at the token.
    const qsizetype size = 160 * 1024;
    const QString text = hostileItem(open, middle, close, size);
    CancelSource source;
    // The source is cancelled before any read, so the very first look at the token throws.
    source.Cancel();
    bool ended = false;
    try {
        ReleaseNoteList_Markdown table;
        // The token must be set before AddText, or the read would not see it.
        table.SetCancelToken(source.Token());
        table.AddText(text);
    } catch (const Cancelled&) {
        ended = true;
    }
    QVERIFY(ended);
    // The line's own text, read alone: its looks come from inside the line.
    ended = false;
    try {
        // The whole item text, trimmed at both ends, goes to the inline reader on its own with the
        // same cancelled token. Its two null arguments are passed as they stand.
        MarkdownText::PlainText(QStringView(text).trimmed(), nullptr, nullptr, source.Token());
    } catch (const Cancelled&) {
        ended = true;
    }
    QVERIFY2(ended, "no look at the token inside the line");
}

// Builds a main that starts a QCoreApplication without a GUI and runs every test slot of the
// class.
QTEST_GUILESS_MAIN(TestReleaseNoteListMarkdown)
#include "tst_releasenotelist_markdown.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "ChangelogNote.h"
#include "ReleaseNoteList_News.h"
#include "TableRows.h"

#include <QTest>

namespace {

// Builds a fresh table for each text, so rows from an earlier case never carry over, and returns
// its rows flattened by rowsOf. The file path stays empty unless a case passes one, and only the
// product cases need it.
QStringList read(const QString& text, const QString& file = {})
{
    ReleaseNoteList_News table;
    table.AddText(text, file);
    return rowsOf(table);
}

} // namespace

// Each *_data slot fills rows that QTest runs one by one through the slot of the same name, which
// reads the text with ReleaseNoteList_News and compares the result.
class TestReleaseNoteListNews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapes_data();
    void shapes();
    void product_data();
    void product();
    void feedback_data();
    void feedback();
    void copy_sharesRowsAndLinks();
    void hostileShapes_cancelledInsideTheLine_data();
    void hostileShapes_cancelledInsideTheLine();
};

// Each case pairs a NEWS text with the rows expected from it, cells in the order version, type,
// misc, feedback numbers, topic and note. The topic is the note's first two words, cut at a colon:
// "hello no longer crashes" gives "hello no", and "cli  : multithreading" gives "cli". An empty
// list means the text yields no row at all.
void TestReleaseNoteListNews::shapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    // Top-level headings give the versions 2.1 and 2.0, and their bracketed tag [stable] goes to
    // the misc column. Second-level headings become the type. The bracketed line under the first
    // note is joined to it with one blank, and the title line above the releases gives no row.
    QTest::newRow("GNU outline, sections giving the Type")
        << uR"(GNU hello NEWS                                    -*- outline -*-

* Noteworthy changes in release 2.1 (2022-04-15) [stable]

** Bug fixes

  hello no longer crashes on empty input.
  [bug introduced in hello-2.0]

  hello -g prints the greeting given.

** New features

  hello --version names its authors.

* Noteworthy changes in release 2.0 (2021-09-24) [stable]

** Changes in behavior

  hello greets the world by default.
)"_qs
        << rowsWritten(
               {u"2.1|[Bug fixes]|[stable]||hello no|hello no longer crashes on empty input. [bug introduced in "
                u"hello-2.0]",
                   u"2.1|[Bug fixes]|[stable]||hello -g|hello -g prints the greeting given.",
                   u"2.1|[New features]|[stable]||hello --version|hello --version names its authors.",
                   u"2.0|[Changes in behavior]|[stable]||hello greets|hello greets the world by default."});

    // Here the second-level lines are the notes themselves, so the type stays empty. The indented
    // line continues the note above it, and "(#61277)" fills the feedback column with 61277.
    QTest::newRow("GNU outline whose second level holds the notes")
        << uR"(* Noteworthy changes in release 1.21.3 (2022-02-26)
** Fix computation of total bytes (#61277)
** Add option to select TLS 1.3
   on the command line

* Noteworthy changes in release 1.21.2 (2021-09-07)
** Support for autoconf 2.71
)"_qs
        << rowsWritten({u"1.21.3|||61277|Fix computation|Fix computation of total bytes (#61277)",
               u"1.21.3||||Add option|Add option to select TLS 1.3 on the command line",
               u"1.21.2||||Support for|Support for autoconf 2.71"});

    // A line of "version", a number, a name and a date names the release 1.34. "bug #60002" gives
    // feedback 60002, and the unbulleted "See ..." line continues the note before it rather than
    // starting one.
    QTest::newRow("version, a name and a date")
        << uR"(GNU tar NEWS - User visible changes. 2021-02-13

version 1.34 - Sergey Poznyakoff, 2021-02-13

* Fix extraction over pipe (savannah bug #60002)
* Fix memory leak in read_header
See https://example.org/bug/1

version 1.33 - Sergey Poznyakoff, 2021-01-07

* POSIX extended format headers do not include PID by default
)"_qs
        << rowsWritten({u"1.34|||60002|Fix extraction|Fix extraction over pipe (savannah bug #60002)",
               u"1.34||||Fix memory|Fix memory leak in read_header See https://example.org/bug/1",
               u"1.33||||POSIX extended|POSIX extended format headers do not include PID by default"});

    // A "===" underline marks a version title and a "---" underline marks a section, which becomes
    // the type of the notes under it. "GH-12" gives feedback 12, and a "+" bullet opens a note
    // just as "-" does.
    QTest::newRow("underlined, sections underlined otherwise")
        << uR"(Version 2.1.0 (2024-01-02)
==========================

Bug fixes
---------

- Fix the frobnicator when
  it is cold.
- Fix GH-12.

Version 2.0.0 (2023-06-30)
==========================

+ First release.
)"_qs
        << rowsWritten({u"2.1.0|[Bug fixes]|||Fix the|Fix the frobnicator when it is cold.",
               u"2.1.0|[Bug fixes]||12|Fix GH-12.|Fix GH-12.", u"2.0.0||||First release.|First release."});

    // Titles framed by rules above and below still name the release. A plain paragraph under a
    // version becomes one note with its lines joined, and "o" bullets open notes.
    QTest::newRow("over- and underlined, paragraphs and 'o' bullets")
        << uR"(============
Version 0.26
============

This version fixes an error
that snuck into the build files.

============
Version 0.25
============

o Support the Pantheon desktop.
o Drop the old option.
)"_qs
        << rowsWritten({u"0.26||||This version|This version fixes an error that snuck into the build files.",
               u"0.25||||Support the|Support the Pantheon desktop.", u"0.25||||Drop the|Drop the old option."});

    // A version may stand alone with a "v" prefix, which is dropped, or end in a colon. "cli  :"
    // keeps its double blank in the note, while the topic stops before the colon.
    QTest::newRow("versions alone on a line, lines with a scope")
        << uR"(v1.10.0
cli  : multithreading compression support
lib  : new level 2

v1.9.4
perf : faster decoding
1.2.3:
 - Fix a crash.
)"_qs
        << rowsWritten({u"1.10.0||||cli|cli  : multithreading compression support", u"1.10.0||||lib|lib  : new level 2",
               u"1.9.4||||perf|perf : faster decoding", u"1.2.3||||Fix a|Fix a crash."});

    // A name and one number, underlined, give that number as the version. A bullet holding only
    // "Improvements", above a tab-indented bullet, becomes the type. A "version:" key line also
    // starts a release, and its "date:" and "changes:" lines give no row.
    QTest::newRow("a name and one number underlined, keyed versions")
        << uR"(kmod 30
=======

- Improvements
	- Stop adding duplicate information.

kmod 29
=======

- Drop the old index.
version: 0.25
date: Sat 02 Jul 2022 11:14:57 AM CEST
changes:
	- support user objects in bindings
)"_qs
        << rowsWritten({u"30|[Improvements]|||Stop adding|Stop adding duplicate information.",
               u"29||||Drop the|Drop the old index.", u"0.25||||support user|support user objects in bindings"});

    // The first part's version comes from "bash-5.2" in the introduction. Numbered lines become
    // types, and lettered items ("a.", "aa.") become notes. After the rule, the next introduction
    // gives 5.1 from "bash-5.1-release" and not from the "-rc3" it is compared with.
    QTest::newRow("an introduction names the release, parts after rules")
        << uR"(This is a terse description of the new features added to bash-5.2 since
the release of bash-5.1.

1. New Features in Bash

a. The bash malloc returns memory that is aligned
   on 16-byte boundaries.

b. There is a new internal timer framework.

2. New Features in Readline

a. Readline checks for changes to locale settings.

-------------------------------------------------------------------------------
This document details the changes between this version, bash-5.1-release, and
the previous version, bash-5.1-rc3.

1. Changes to Bash

aa. The `wait' builtin waits for the last process substitution.
)"_qs
        << rowsWritten(
               {u"5.2|[New Features in Bash]|||The bash|The bash malloc returns memory that is aligned on 16-byte "
                u"boundaries.",
                   u"5.2|[New Features in Bash]|||There is|There is a new internal timer framework.",
                   u"5.2|[New Features in Readline]|||Readline checks|Readline checks for changes to locale settings.",
                   u"5.1|[Changes to Bash]|||The `wait'|The `wait' builtin waits for the last process substitution."});

    // Lines framed by dashes inside the introduction do not end it as a rule would, so the note
    // still belongs to 5.2.
    QTest::newRow("an introduction with framed lines in it")
        << uR"(This is a terse description of the new features added to bash-5.2.
---- framed words ----
---- more framed words ----

a. A note.
)"_qs << rowsWritten({u"5.2||||A note.|A note."});

    // Titles of the forms "from A to B", "A to B" and "between A and B" all give the later version
    // B. In the last of these, "6.1.*" is passed over for 6.2.0.
    QTest::newRow("the later of two versions")
        << uR"(Changes in bc from 1.07 to 1.07.1.
    Fixed ibase extension causing problems for read().

Changes in dc 1.4 to 1.4.1.
    Fixed dc "Q" command bug.

Changes between GMP version 6.1.* and 6.2.0

  * A possible overflow is avoided.
)"_qs
        << rowsWritten({u"1.07.1||||Fixed ibase|Fixed ibase extension causing problems for read().",
               u"1.4.1||||Fixed dc|Fixed dc \"Q\" command bug.",
               u"6.2.0||||A possible|A possible overflow is avoided."});

    // Bullets and lines that end in a colon, or stand in capitals, name the type of the notes
    // beneath them. "#3239" gives feedback, and the "CVE-...:" paragraph gets its colon-cut topic.
    QTest::newRow("lines and bullets that name the notes below")
        << uR"(Overview of changes in GLib 2.74.6
==================================

* Bugs fixed:
  - #3239 Backport a fix
  - #3240 Another fix

* Translation updates:
  - German (Tim Sabsch)

Overview of changes in GLib 2.74.5
==================================

Bug fixes:
- Fix the thing

BUGS FIXED
- Fix another thing

Security related changes:

  CVE-2022-39046: A crafted string could crash syslog.
)"_qs
        << rowsWritten({u"2.74.6|[Bugs fixed]||3239|Backport a|#3239 Backport a fix",
               u"2.74.6|[Bugs fixed]||3240|Another fix|#3240 Another fix",
               u"2.74.6|[Translation updates]|||German (Tim|German (Tim Sabsch)",
               u"2.74.5|[Bug fixes]|||Fix the|Fix the thing", u"2.74.5|[BUGS FIXED]|||Fix another|Fix another thing",
               u"2.74.5|[Security related changes]|||CVE-2022-39046|CVE-2022-39046: A crafted string could crash "
               u"syslog."});

    // Under a shortlog's "Name (count):" line, each indented line is a note of its own, not a
    // continuation. The "Security:" line becomes the type, and the two lines of its note are
    // joined.
    QTest::newRow("git's shortlog: a note for each line under its author")
        << uR"(Version v2.39.5; changes since v2.39.4:
---------------------------------------

Jeff King (2):
      send-email: drop FakeTerm hack
      ci: avoid bare "gcc" for osx-gcc job

Security:
  Fix use-after-free in the parser
  when it is cold.
)"_qs
        << rowsWritten({u"2.39.5||||send-email|send-email: drop FakeTerm hack",
               u"2.39.5||||ci|ci: avoid bare \"gcc\" for osx-gcc job",
               u"2.39.5|[Security]|||Fix use-after-free|Fix use-after-free in the parser when it is cold."});

    // In a git log, the version-like line "xserver 21.1.7" inside a commit message must not start
    // a release, so the text yields no row at all.
    QTest::newRow("a log that git wrote gives none") << uR"(commit af9111ac7fa399a5a33fbfa145060e1850f41e0e
Author: Ann Example <ann@example.org>
Date:   Tue Feb 7 10:30:37 2023 +1000

    xserver 21.1.7

commit 9ca7d3f61a88ae6cf47fdf139b6215d745db976b
Author: Ann Example <ann@example.org>
Date:   Wed Jan 25 11:41:40 2023 +1000

    Xi: fix potential use-after-free
)"_qs << QStringList();

    // Rules of dashes that carry a date and a version give the version. The expected rows read
    // "version 2.2a" as "2.2a0".
    QTest::newRow("numbered notes between rules")
        << uR"(------------------------- August 7th 1996 version 2.2a ------------------
 1. QDOS port (Jonathan Hudson)
 2. win32 volume label handling (Paul)
------------------------- August 9th 1996 version 2.2b ------------------
 1. Fix the OS/2 port
)"_qs
        << rowsWritten({u"2.2a0||||QDOS port|QDOS port (Jonathan Hudson)",
               u"2.2a0||||win32 volume|win32 volume label handling (Paul)", u"2.2b0||||Fix the|Fix the OS/2 port"});

    QTest::newRow("release dates, addresses and the licence are no notes") << uR"(Version 1.2.6
~~~~~~~~~~~~~
Released: 2022-12-01

New Features:
 - Expose the sender (Matthias)

Release-info: https://dev.example.org/T5810

-----------------------------------------------------------------------
Copyright (C) 2022 Free Software Foundation, Inc.
Copying and distribution of this file are permitted.
)"_qs << rowsWritten({u"1.2.6|[New Features]|||Expose the|Expose the sender (Matthias)"});

    // Older releases in the same file use other titles ("Changes in version", "Major changes in
    // version"), and each of them still starts its own release.
    QTest::newRow("older releases titled otherwise")
        << uR"(* Noteworthy changes in release 1.9 (2018-03-12) [stable]

** Improvements

  time reports percent CPU usage.

Changes in version 1.7.1:
* Released under GPL V3 License

Major changes in version 1.7:

* Reports average memory use.
)"_qs
        << rowsWritten({u"1.9|[Improvements]|[stable]||time reports|time reports percent CPU usage.",
               u"1.7.1||||Released under|Released under GPL V3 License",
               u"1.7||||Reports average|Reports average memory use."});

    // A note that names a version ("Python is now 3.6") stays a note of 2.39. Only a line shaped
    // as a title starts a release.
    QTest::newRow("a sentence that names a version is no title")
        << uR"(Changes in 2.40:

* Objdump has a new option.

* Support for Python 3.5
  was dropped.

Changes in 2.39:

* The minimum required version of Python is now 3.6.
)"_qs
        << rowsWritten({u"2.40||||Objdump has|Objdump has a new option.",
               u"2.40||||Support for|Support for Python 3.5 was dropped.",
               u"2.39||||The minimum|The minimum required version of Python is now 3.6."});

    // A paragraph indented deeper than the note's text keeps its line breaks. The blank line gives
    // "\n\n", and "recipe", indented two more than its block, keeps those two blanks.
    QTest::newRow("a paragraph deeper than its note keeps its lines")
        << uR"(Version 4.3 (19 Jan 2020)

* New feature: grouped targets, written
  like this:

      foo bar &: baz
        recipe
)"_qs
        << rowsWritten(
               {u"4.3||||New feature|New feature: grouped targets, written like this:\n\nfoo bar &: baz\n  recipe"});

    // A GNU ChangeLog, with date-and-author lines and tab-indented entries, gives no row even
    // though it holds "version 9.1".
    QTest::newRow("a GNU ChangeLog gives none") << uR"(2022-04-15  Pádraig Brady  <P@draigBrady.com>

	version 9.1
	* NEWS: Record release date.

2022-04-14  Jim Meyering  <meyering@example.org>

	build: update gnulib
)"_qs << QStringList();

    // With no version line, even a bulleted item gives no row.
    QTest::newRow("no release, no notes") << u"Things happened.\n\n* A thing.\n"_qs << QStringList();
    // A null QString reads as no rows rather than an error.
    QTest::newRow("empty") << QString() << QStringList();
}

// Reads every case without a file path, so only the text decides the rows.
void TestReleaseNoteListNews::shapes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QCOMPARE(read(text), rows);
    // Line ends of any kind read alike.
    QCOMPARE(read(QString(text).replace(u'\n', u"\r\n"_qs)), rows);
}

// The product is taken from the title, from the release titles, or from an introduction, and
// otherwise from the file's path. Each case needs at least one row, since Product is asked per
// row.
void TestReleaseNoteListNews::product_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("product");

    // A minimal release with one note, so every case yields a row. Its leading newline ends the
    // title line that some cases put before it.
    const QString notes = u"\nVersion 1.0\n\n- A note.\n"_qs;
    // The word after "GNU" in the title gives "coreutils". The folder would give "coreutils-x", so
    // the title wins over the path.
    QTest::newRow("the title names it") << u"GNU coreutils NEWS                        -*- outline -*-\n"_qs + notes
                                        << u"/usr/share/doc/coreutils-x/NEWS.gz"_qs << u"coreutils"_qs;
    // The name before "NEWS --" is the product when no "GNU" precedes it.
    QTest::newRow("the title names it after a dash")
        << u"GnuTLS NEWS -- History of user-visible changes.\n"_qs + notes << QString() << u"GnuTLS"_qs;
    QTest::newRow("NEWS about it") << u"NEWS about less\n"_qs + notes << QString() << u"less"_qs;
    QTest::newRow("NEWS file for it") << u"NEWS file for libxslt\n"_qs + notes << QString() << u"libxslt"_qs;
    QTest::newRow("What has changed in it") << u"What has changed in GDB?\n"_qs + notes << QString() << u"GDB"_qs;
    // The name before the version in each release title gives "dbus", not the folder's
    // "libdbus-1-3".
    QTest::newRow("the release titles name it") << u"dbus 1.14.10 (2023-09-01)\n===\n\n- a\n\n"
                                                   "dbus 1.14.8 (2023-06-06)\n===\n\n- b\n"_qs
                                                << u"/usr/share/doc/libdbus-1-3/NEWS.gz"_qs << u"dbus"_qs;
    // "bash-5.2" in the introduction gives "bash" in place of the folder "bash-doc".
    QTest::newRow("an introduction names it")
        << u"This is a terse description of the new features added to bash-5.2.\n\na. A note.\n"_qs
        << u"/usr/share/doc/bash-doc/NEWS.gz"_qs << u"bash"_qs;
    // A title of "NEWS" alone names nothing, so the folder holding NEWS.gz gives "bash".
    QTest::newRow("a generic title names none: the folder")
        << u"NEWS\n"_qs + notes << u"/usr/share/doc/bash/NEWS.gz"_qs << u"bash"_qs;
    // Walking up from the file, the folders "changelogs" and "docs" are passed over, which leaves
    // "flask".
    QTest::newRow("past the documentation's folders")
        << notes << u"/home/ann/src/flask/docs/changelogs/CHANGES"_qs << u"flask"_qs;
    // A folder named by a version, "3.2.2", is passed over, which gives "fp-compiler".
    QTest::newRow("past a version's folder")
        << notes << u"/usr/share/doc/fp-compiler/3.2.2/NEWS.gz"_qs << u"fp-compiler"_qs;
    // With no name in the text and no path, the product is empty.
    QTest::newRow("no file: none") << notes << QString() << QString();
}

void TestReleaseNoteListNews::product()
{
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(QString, product);
    ReleaseNoteList_News table;
    table.AddText(text, file);
    QVERIFY(table.RowCount() > 0);
    // Every row must carry the same product, not only the first.
    for (int row = 0; row < table.RowCount(); ++row)
        QCOMPARE(table.Product(row), product);
}

// Each note becomes the only row. "numbers" is the expected feedback cell, comma-joined in the
// order the numbers appear. "id" is passed to FeedbackUrl, and "url" is the link it must return,
// which is empty when the note holds no web address for that id.
void TestReleaseNoteListNews::feedback_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("url"); // what FeedbackUrl gives for id

    // "#12" and "GH-34" both count, giving "12,34". With no address in the note, FeedbackUrl gives
    // nothing for 12.
    QTest::newRow("numbers") << u"Fix #12 and GH-34."_qs << u"12,34"_qs << u"12"_qs << QString();
    QTest::newRow("Python's issues") << u"gh-issue-56: Fix a crash."_qs << u"56"_qs << u"56"_qs << QString();
    // The issue's address fills the cell with 78 and becomes the link for 78, without the trailing
    // full stop.
    QTest::newRow("an issue's address") << u"Fix https://github.com/o/r/issues/78."_qs << u"78"_qs << u"78"_qs
                                        << u"https://github.com/o/r/issues/78"_qs;
    // "#12" and the pull address name one number, so the cell is "12", not "12,12".
    QTest::newRow("a number and its address") << u"Fix #12 (https://github.com/o/r/pull/12)"_qs << u"12"_qs << u"12"_qs
                                              << u"https://github.com/o/r/pull/12"_qs;
    QTest::newRow("a merge request") << u"See http://gitlab.example.org/o/r/-/merge_requests/9"_qs << u"9"_qs << u"9"_qs
                                     << u"http://gitlab.example.org/o/r/-/merge_requests/9"_qs;
    // A "/pull/24" inside the fragment after '#' is not read, so the cell is empty and 24 has no
    // link.
    QTest::newRow("a number in the fragment is none")
        << u"See https://example.org/a#/pull/24"_qs << QString() << u"24"_qs << QString();
    // Only web addresses count: the javascript: and file: addresses give neither numbers nor
    // links.
    QTest::newRow("an address of no web page is none")
        << u"See javascript:alert(1)/pull/3 and file:///x/issues/5"_qs << QString() << u"3"_qs << QString();
    // A numeric entity and a '#' after a slash, after a word or after "0x" are not feedback
    // numbers.
    QTest::newRow("entities, paths and words are no numbers")
        << u"Entity &#38; and path a/#12 and word#12 and 0x#1"_qs << QString() << u"12"_qs << QString();
}

void TestReleaseNoteListNews::feedback()
{
    QFETCH(QString, note);
    QFETCH(QString, numbers);
    QFETCH(QString, id);
    QFETCH(QString, url);
    ReleaseNoteList_News table;
    // The note is wrapped as the only bullet of version 1.0, so column 3 of row 0 is its feedback
    // cell.
    table.AddText(u"Version 1.0\n\n- "_qs + note + u'\n');
    QCOMPARE(table.RowCount(), 1);
    QString cell;
    table.GetItem(cell, 0, 3);
    QCOMPARE(cell, numbers);
    QCOMPARE(table.FeedbackUrl(0, id), url);
}

// A copy stands in for the table a rebuild read before: the same rows, the same links, and rows
// removed from it are still in the table it was made from.
void TestReleaseNoteListNews::copy_sharesRowsAndLinks()
{
    ReleaseNoteList_News table;
    // The path gives the product "proj", and each note carries one pull address.
    table.AddText(u"Version 1.1\n\n- One https://github.com/o/r/pull/1\n- Two https://github.com/o/r/pull/2\n"_qs,
        u"/src/proj/NEWS"_qs);
    QCOMPARE(table.RowCount(), 2);
    const std::unique_ptr<StringTable> copy = table.Copy();
    QVERIFY(copy);
    QCOMPARE(rowsOf(*copy), rowsOf(table));
    QCOMPARE(copy->Product(1), u"proj"_qs);
    QCOMPARE(copy->RowSummary(1), table.RowSummary(1));
    // "1.1" is expected to read as SemVer.
    QCOMPARE(copy->RowVersionScheme(0), VersionScheme::SemVer);
    // Removing row 0 from the copy moves "Two" to row 0 and its link with it. The original keeps
    // both rows, with the link for 1 still at row 0.
    copy->RemoveRows({0});
    QCOMPARE(copy->RowCount(), 1);
    QCOMPARE(copy->FeedbackUrl(0, u"2"_qs), u"https://github.com/o/r/pull/2"_qs);
    QCOMPARE(table.RowCount(), 2);
    QCOMPARE(table.FeedbackUrl(0, u"1"_qs), u"https://github.com/o/r/pull/1"_qs);
}

void TestReleaseNoteListNews::hostileShapes_cancelledInsideTheLine_data()
{
    QTest::addColumn<QString>("text");
    // Each text is built large; when "line" is set, the same note is also handed to
    // ChangelogNote::Feedback alone. It stays empty where the weight lies in a title or in many
    // lines rather than in one note.
    QTest::addColumn<QString>("line"); // a note's text read alone, or none
    // 160 * 1024 gives 163840 characters. "#1 " repeated size / 3 times, 54613 times, is about as
    // long.
    const qsizetype size = 160 * 1024;
    const QString letters(size, u'a');
    const QString numbers = u"#1 "_qs.repeated(size / 3);
    const QString address = u"https://x/"_qs + letters;
    QTest::newRow("one long line") << u"Version 1.0\n\n- "_qs + letters << letters;
    QTest::newRow("numbers") << u"Version 1.0\n\n- "_qs + numbers << numbers;
    QTest::newRow("an address") << u"Version 1.0\n\n- "_qs + address << address;
    // One title line with 27306 version-like words after "Version 1.0".
    QTest::newRow("one long title") << u"Version 1.0 "_qs + u"1.2.3 "_qs.repeated(size / 6) << QString();
    // "- a\n\n" repeated 32768 times gives many short notes instead of one long line.
    QTest::newRow("many short lines") << u"Version 1.0\n\n"_qs + u"- a\n\n"_qs.repeated(size / 5) << QString();
}

// A read looks at its token inside one long line too: a read whose token is cancelled stops with
// Cancelled, whether it reads the whole file or a note's text alone.
void TestReleaseNoteListNews::hostileShapes_cancelledInsideTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    CancelSource source;
    // The token is cancelled before the read starts, so the read must check it while still inside
    // the first long line and throw rather than finish.
    source.Cancel();
    ReleaseNoteList_News table;
    table.SetCancelToken(source.Token());
    QVERIFY_THROWS_EXCEPTION(Cancelled, table.AddText(text));
    if (!line.isEmpty()) {
        ChangelogNote::Feedback feedback;
        // Feedback extraction takes the token itself and must honour it as well.
        QVERIFY_THROWS_EXCEPTION(Cancelled, feedback.AddText(line, source.Token()));
    }
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReleaseNoteListNews)
#include "tst_releasenotelist_news.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelToken.h"
#include "ReleaseNoteList_Rst.h"
#include "RstText.h"
#include "TableRows.h"

#include <QTest>

namespace {

// Each call builds a fresh table, so rows never carry over between data rows; the file path is
// empty unless a case passes one.
QStringList read(const QString& text, const QString& file = {})
{
    ReleaseNoteList_Rst table;
    table.AddText(text, file);
    return rowsOf(table);
}

} // namespace

// Groups data-driven Qt Test slots, each paired with its _data table, plus two standalone checks
// for copying and cancellation.
class TestReleaseNoteListRst : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainText_data();
    void plainText();
    void shapes_data();
    void shapes();
    void product_data();
    void product();
    void feedback_data();
    void feedback();
    void looksLikeRst_data();
    void looksLikeRst();
    void copy_sharesRowsAndLinks();
    void hostileShapes_cancelledInsideTheLine_data();
    void hostileShapes_cancelledInsideTheLine();
};

// Pairs reStructuredText inline markup with the plain text expected from it, including cases where
// delimiters mark nothing and must pass through unchanged.
void TestReleaseNoteListRst::plainText_data()
{
    QTest::addColumn<QString>("rst");
    QTest::addColumn<QString>("text");

    // Literal content is not parsed further, so the asterisks inside the double backquotes
    // survive.
    QTest::newRow("literal") << u"Use ``a *b* c`` now"_qs << u"Use a *b* c now"_qs;
    QTest::newRow("emphasis and strong") << u"*a* and **b c**."_qs << u"a and b c."_qs;
    QTest::newRow("interpreted text") << u"the `default` role"_qs << u"the default role"_qs;
    // The address in angle brackets and the trailing underscore are both dropped, leaving only the
    // link title.
    QTest::newRow("hyperlink with its address") << u"see `the docs <https://x.org/d>`_."_qs << u"see the docs."_qs;
    QTest::newRow("anonymous hyperlink") << u"see `the docs <https://x.org/d>`__"_qs << u"see the docs"_qs;
    QTest::newRow("hyperlink of only an address") << u"`<https://x.org/d>`_"_qs << u"https://x.org/d"_qs;
    QTest::newRow("reference to a target") << u"see `Bug 12`_ and pep8_"_qs << u"see Bug 12 and pep8"_qs;
    // Roles with numbers get a prefix per role: issue and pr give "#", gh gives "gh-", mr gives
    // "!", user gives "@".
    QTest::newRow("an issue") << u"Fixed. :issue:`12`"_qs << u"Fixed. #12"_qs;
    // Each number in a comma list gets its own prefix: "12, 13" becomes "#12, #13".
    QTest::newRow("several issues") << u":issue:`12, 13`"_qs << u"#12, #13"_qs;
    QTest::newRow("a pull request") << u":pr:`45`"_qs << u"#45"_qs;
    QTest::newRow("a GitHub issue of Python's") << u":gh:`67`"_qs << u"gh-67"_qs;
    QTest::newRow("a merge request") << u":mr:`180`"_qs << u"!180"_qs;
    QTest::newRow("a user") << u":user:`ann`"_qs << u"@ann"_qs;
    QTest::newRow("a role with a domain") << u":c:func:`PyEval_EvalCodeEx`"_qs << u"PyEval_EvalCodeEx"_qs;
    // A leading tilde keeps only the part after the last dot, so "~flask.Flask.run" gives "run".
    QTest::newRow("the last part only") << u":meth:`~flask.Flask.run`"_qs << u"run"_qs;
    QTest::newRow("a title and its target") << u":ref:`the guide <guide>`"_qs << u"the guide"_qs;
    QTest::newRow("a role after its text") << u"`12`:issue:"_qs << u"#12"_qs;
    QTest::newRow("substitution") << u"|project| is |version|_"_qs << u"project is version"_qs;
    // A footnote reference goes together with the space before it, so "said [1]_," becomes
    // "said,".
    QTest::newRow("footnote references go") << u"As said [1]_, and [#note]_."_qs << u"As said, and."_qs;
    // A backslash keeps the next character literal, while a backslash-space vanishes along with
    // the space, joining "c" and "d".
    QTest::newRow("escapes") << u"a \\*b\\* c\\ d"_qs << u"a *b* cd"_qs;
    QTest::newRow("an internal target keeps its text") << u"the _`entry point`"_qs << u"the entry point"_qs;
    // The rows from here on check that text which only resembles markup stays exactly as written.
    QTest::newRow("names with underscores stay")
        << u"snake_case_name and __init__"_qs << u"snake_case_name and __init__"_qs;
    QTest::newRow("asterisks that mark nothing") << u"a * b * c, 2**3 and *"_qs << u"a * b * c, 2**3 and *"_qs;
    QTest::newRow("markup left open") << u"``open and *open and `open"_qs << u"``open and *open and `open"_qs;
    QTest::newRow("a colon that is no role") << u"Note: it :works: fine"_qs << u"Note: it :works: fine"_qs;
    QTest::newRow("an end inside a word is none") << u"*a*b c"_qs << u"*a*b c"_qs;
    QTest::newRow("a start inside a word is none") << u"x*y* z"_qs << u"x*y* z"_qs;
}

// Runs only the inline conversion and compares the text field of the Plain result.
void TestReleaseNoteListRst::plainText()
{
    QFETCH(QString, rst);
    QFETCH(QString, text);
    RstText::Plain plain;
    RstText::PlainText(rst, plain);
    QCOMPARE(plain.text, text);
}

// Each expected row is fields joined by "|"; in these rows the fifth field holds the note's first
// two words or fewer and the last holds the whole plain note.
void TestReleaseNoteListRst::shapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    // The "-" titles carry versions, the deeper "~" titles become the bracketed Type, the date
    // line yields no row, and a continuation line joins its bullet with a space.
    QTest::newRow("the level of the versions, deeper titles give the Type")
        << uR"(Changelog
=========

Version 2.0.1
-------------

Released 2024-05-01

Bug Fixes
~~~~~~~~~

- Fix the ``frob`` option. :issue:`12`
- Fix *emphasis* and **strong** text.
  It continues. :pr:`45`

Features
~~~~~~~~

* Add `the docs <https://example.org/docs>`_.

Version 2.0.0
-------------

- First.
)"_qs
        << rowsWritten({u"2.0.1|[Bug Fixes]||12|Fix the|Fix the frob option. #12",
               u"2.0.1|[Bug Fixes]||45|Fix emphasis|Fix emphasis and strong text. It continues. #45",
               u"2.0.1|[Features]|||Add the|Add the docs.", u"2.0.0||||First.|First."});

    // The over- and underlined title is the document's own, and "3.11.2" is taken from a longer
    // title; "gh-issue-92173" yields 92173 while the note text keeps the prefix.
    QTest::newRow("over- and underlined titles")
        << uR"(+++++++++++
Python News
+++++++++++

What's New in Python 3.11.2 final?
==================================

*Release date: 2023-02-07*

Core and Builtins
-----------------

- gh-issue-92173: Fix the ``defs`` argument to
  :c:func:`PyEval_EvalCodeEx`.
)"_qs
        << rowsWritten({u"3.11.2|[Core and Builtins]||92173|Fix the|gh-issue-92173: "
                        u"Fix the defs argument to PyEval_EvalCodeEx."});

    // Note and warning bodies become rows, image and code-block directives and the comment yield
    // none, and a literal block after "::" stays inside its bullet with blank lines around it.
    QTest::newRow("directives, literal blocks and comments")
        << uR"(2.0
---

.. note::

   Python 2 is no longer supported.

.. warning:: Back up first.

.. image:: logo.png
   :alt: Logo

.. code-block:: python

   print("skipped")

- A note with code::

      make install

  and more text.

.. This is a comment
   spanning two lines.

- Last.
)"_qs
        << rowsWritten({u"2.0||||Python 2|Python 2 is no longer supported.", u"2.0||||Back up|Back up first.",
               u"2.0||||A note|A note with code:\n\nmake install\n\nand more text.", u"2.0||||Last.|Last."});

    // A field list under the title and a transition line do not end the release, so the bullet
    // after "----" still belongs to 5.3.0.
    QTest::newRow("fields and transitions") << uR"(5.3.0
=====
:release-date: 2023-06-06 5:00 P.M GMT+2
:release-by: Someone

- Fix the worker.

----

- After a transition.
)"_qs << rowsWritten({u"5.3.0||||Fix the|Fix the worker.", u"5.3.0||||After a|After a transition."});

    // "Unreleased" counts as a release, but "Older releases" at the same level names no version
    // and ends 1.1, so its bullet gives no row.
    QTest::newRow("titles of the releases' level that name none end a release") << uR"(Release notes
*************

Unreleased
==========

- Pending change.

1.1
===

Added
-----

- A thing.

Older releases
==============

- Not a note of 1.1.
)"_qs << rowsWritten({u"Unreleased||||Pending change.|Pending change.", u"1.1|[Added]|||A thing.|A thing."});

    // A paragraph made only of strong text, or a line ending in a colon, sets the Type for the
    // bullets after it.
    QTest::newRow("lines that name the notes below") << uR"(0.9 (2020-01-01)
================

**Bug fixes**

- One.

Features:

- Two.
)"_qs << rowsWritten({u"0.9|[Bug fixes]|||One.|One.", u"0.9|[Features]|||Two.|Two."});

    // Nested bullets do not become rows of their own; they join their parent note on new lines
    // with a "- " prefix.
    QTest::newRow("nested bullets belong to their note")
        << uR"(Version 1.0
-----------

-   The following old code was removed. :issue:`2385`

    -   ``flask.ext`` - import extensions directly.
    -   ``Flask.init_jinja_globals`` - extend it.

-   Next.
)"_qs
        << rowsWritten({u"1.0|||2385|The following|The following old code was removed. #2385\n"
                        u"- flask.ext - import extensions directly.\n- Flask.init_jinja_globals - extend it.",
               u"1.0||||Next.|Next."});

    // Both "1." and auto-numbered "#." items become notes, and a plain paragraph under a release
    // becomes a note too.
    QTest::newRow("enumerated notes and paragraphs")
        << uR"(v69.0.0
=======

1. One
   and more.
#. Two.

A paragraph.
)"_qs
        << rowsWritten(
               {u"69.0.0||||One and|One and more.", u"69.0.0||||Two.|Two.", u"69.0.0||||A paragraph.|A paragraph."});

    // Without any title that names a version, the bullets are not read as notes at all.
    QTest::newRow("no titles with a version, no notes") << u"Usage\n=====\n\n- Run it.\n"_qs << QStringList();
}

// Reads each text twice, the second time with CRLF line endings, and expects identical rows both
// times.
void TestReleaseNoteListRst::shapes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QCOMPARE(read(text), rows);
    // The copy is needed because replace changes the string it is called on.
    QCOMPARE(read(QString(text).replace(u'\n', u"\r\n"_qs)), rows);
}

// The product comes from the document title, from the name the release titles share, or, when the
// title is generic, from a folder in the path.
void TestReleaseNoteListRst::product_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("product");

    // The leading newline leaves a blank line between a title's underline and the "1.0" release
    // title.
    const QString notes = u"\n1.0\n---\n\n- A note.\n"_qs;
    QTest::newRow("the document's title names it")
        << u"Python News\n===========\n"_qs + notes << u"/usr/share/doc/python3.11/NEWS.rst"_qs << u"Python"_qs;
    QTest::newRow("the release titles name it")
        << u"pip 23.1 (2023-04-15)\n=====================\n\n- a\n\npip 23.0 (2023-01-30)\n=====================\n\n- b\n"_qs
        << u"/src/x/NEWS.rst"_qs << u"pip"_qs;
    // The folder chosen is "flask", not "docs", so a docs folder is passed over.
    QTest::newRow("a generic title names none: the folder")
        << u"Changelog\n=========\n"_qs + notes << u"/home/ann/src/flask/docs/changes.rst"_qs << u"flask"_qs;
    // With no title at all, the "html" folder is passed over in favour of its parent.
    QTest::newRow("in html") << notes << u"/usr/share/doc/python3-pip/html/news.rst"_qs << u"python3-pip"_qs;
}

// Every row, not only the first, must carry the same product.
void TestReleaseNoteListRst::product()
{
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(QString, product);
    ReleaseNoteList_Rst table;
    table.AddText(text, file);
    QVERIFY(table.RowCount() > 0);
    for (int row = 0; row < table.RowCount(); ++row)
        QCOMPARE(table.Product(row), product);
}

// The numbers column is the cell in column 3 of the one row; id is what FeedbackUrl is asked
// about.
void TestReleaseNoteListRst::feedback_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("url"); // what FeedbackUrl gives for id

    // All four role numbers are joined with commas, and without a link FeedbackUrl gives an empty
    // string.
    QTest::newRow("roles") << u":issue:`12` :pr:`45` :gh:`67` :mr:`89`"_qs << u"12,45,67,89"_qs << u"45"_qs
                           << QString();
    // Bare "#12" and "GH-34" in the note text count as numbers too.
    QTest::newRow("numbers in the text") << u"Fix #12 and GH-34."_qs << u"12,34"_qs << u"12"_qs << QString();
    QTest::newRow("a link to an issue") << u"Fix `#123 <https://github.com/o/r/issues/123>`_."_qs << u"123"_qs
                                        << u"123"_qs << u"https://github.com/o/r/issues/123"_qs;
    // A named reference is resolved through the target defined in a later block of the same note.
    QTest::newRow("a link to a target") << u"Fix `that`_.\n\n.. _that: https://github.com/o/r/pull/77"_qs << u"77"_qs
                                        << u"77"_qs << u"https://github.com/o/r/pull/77"_qs;
    // The javascript and file addresses give no URL; "#5" still counts from the title, but
    // "issues/6" inside a file address gives no number.
    QTest::newRow("a link of no web page")
        << u"`#5 <javascript:alert(1)>`_ `x <file:///a/issues/6>`_"_qs << u"5"_qs << u"5"_qs << QString();
    // A number that appears only in the URL fragment yields neither a number nor a URL.
    QTest::newRow("a number in the fragment is none")
        << u"`see <https://example.org/a#/pull/24>`_"_qs << QString() << u"24"_qs << QString();
}

// Wraps the note as the single bullet under a "1.0" title so exactly one row results.
void TestReleaseNoteListRst::feedback()
{
    QFETCH(QString, note);
    QFETCH(QString, numbers);
    QFETCH(QString, id);
    QFETCH(QString, url);
    ReleaseNoteList_Rst table;
    table.AddText(u"1.0\n===\n\n- "_qs + note + u'\n');
    QCOMPARE(table.RowCount(), 1);
    QString cell;
    table.GetItem(cell, 0, 3);
    QCOMPARE(cell, numbers);
    QCOMPARE(table.FeedbackUrl(0, id), url);
}

// A few roles, literals or directives mark a text as reStructuredText, while one literal and one
// role alone do not.
void TestReleaseNoteListRst::looksLikeRst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rst");
    QTest::newRow("roles") << u"- a :issue:`1`\n- b :pr:`2`\n- c :gh:`3`\n"_qs << true;
    QTest::newRow("literals and links") << u"Use ``a``, ``b`` and `c <https://x>`_.\n"_qs << true;
    QTest::newRow("directives") << u".. note::\n\n   x\n\n.. warning::\n\n.. code-block:: c\n"_qs << true;
    QTest::newRow("plain text") << u"* Noteworthy changes in release 1.0\n\n  'cp' now copies.\n"_qs << false;
    QTest::newRow("a little of it") << u"Use ``a`` and :ref:`b`.\n"_qs << false;
}

void TestReleaseNoteListRst::looksLikeRst()
{
    QFETCH(QString, text);
    QFETCH(bool, rst);
    QCOMPARE(ReleaseNoteList_Rst::LooksLikeRst(text), rst);
}

// A copy must keep the rows, the product, the version scheme and the links behind FeedbackUrl.
void TestReleaseNoteListRst::copy_sharesRowsAndLinks()
{
    ReleaseNoteList_Rst table;
    table.AddText(u"1.1\n===\n\n- One `#1 <https://github.com/o/r/pull/1>`_\n"
                  "- Two `#2 <https://github.com/o/r/pull/2>`_\n"_qs,
        u"/src/proj/CHANGES.rst"_qs);
    QCOMPARE(table.RowCount(), 2);
    const std::unique_ptr<StringTable> copy = table.Copy();
    QVERIFY(copy);
    QCOMPARE(rowsOf(*copy), rowsOf(table));
    QCOMPARE(copy->Product(0), u"proj"_qs);
    QCOMPARE(copy->RowVersionScheme(0), VersionScheme::SemVer);
    // After the copy drops its first row, "Two" moves to row 0 and its link must still resolve,
    // while the original keeps row 0 with link 1.
    copy->RemoveRows({0});
    QCOMPARE(copy->FeedbackUrl(0, u"2"_qs), u"https://github.com/o/r/pull/2"_qs);
    QCOMPARE(table.FeedbackUrl(0, u"1"_qs), u"https://github.com/o/r/pull/1"_qs);
}

void TestReleaseNoteListRst::hostileShapes_cancelledInsideTheLine_data()
{
    QTest::addColumn<QString>("line");
    // 160 * 1024 = 163840 characters; each pattern repeats size divided by its own length, so "``a
    // " repeats 40960 times.
    const qsizetype size = 160 * 1024;
    QTest::newRow("literals never closed") << u"``a "_qs.repeated(size / 4);
    QTest::newRow("interpreted text never closed") << u"`a "_qs.repeated(size / 3);
    QTest::newRow("roles never closed") << u":r:`a "_qs.repeated(size / 6);
    QTest::newRow("emphasis never closed") << u"*a "_qs.repeated(size / 3);
    QTest::newRow("strong never closed") << u"**a "_qs.repeated(size / 4);
    QTest::newRow("substitutions never closed") << u"|a "_qs.repeated(size / 3);
    QTest::newRow("footnotes never closed") << u"[1 "_qs.repeated(size / 3);
    QTest::newRow("references") << u"a_ "_qs.repeated(size / 3);
    // Plain words with no markup check that cancellation is noticed even when no delimiter is ever
    // seen.
    QTest::newRow("plain words") << QString(size, u'a');
}

// A read looks at its token inside one long line too: a read whose token is cancelled stops with
// Cancelled, whether it reads the whole file or the line's inline markup alone.
void TestReleaseNoteListRst::hostileShapes_cancelledInsideTheLine()
{
    QFETCH(QString, line);
    CancelSource source;
    // The token is cancelled before any read starts, so the first check of it must throw.
    source.Cancel();
    ReleaseNoteList_Rst table;
    table.SetCancelToken(source.Token());
    // Covers the path that reads the whole file.
    QVERIFY_THROWS_EXCEPTION(Cancelled, table.AddText(u"1.0\n===\n\n- "_qs + line));
    RstText::Plain plain;
    // Covers the inline conversion called directly on the long line.
    QVERIFY_THROWS_EXCEPTION(Cancelled, RstText::PlainText(line, plain, nullptr, source.Token()));
}

QTEST_GUILESS_MAIN(TestReleaseNoteListRst)
#include "tst_releasenotelist_rst.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "StyledTextHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>

#include <atomic>
#include <memory>

using Ranges = QList<StyledTextHelpers::Range>;
// Registers the list of ranges as a metatype so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Ranges)

class TestStyledTextHelpers : public QObject
{
    Q_OBJECT

private:
    // The marking colour, compared by exact value in isMarked.
    const QColor mRed = QColor(0xAE, 0x03, 0x9C);

    // The format of the character at a 0-based offset.
    static QTextCharFormat formatAt(QTextDocument& document, int offset)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(offset);
        cursor.setPosition(offset + 1, QTextCursor::KeepAnchor);
        return cursor.charFormat();
    }

    bool isMarked(QTextDocument& document, int offset, bool bold) const
    {
        const QTextCharFormat f = formatAt(document, offset);
        // A character counts as marked when it has the marking colour and its weight is bold
        // exactly when bold is asked for. With bold false, a coloured non-bold character counts.
        return f.foreground().color() == mRed && (f.fontWeight() == QFont::Bold) == bold;
    }

private Q_SLOTS:
    void colorizeWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<Ranges>("marked");

        // Matching ignores case; "xABab" holds "AB" at 1 and "ab" at 3.
        QTest::newRow("two occurrences in different case")
            << QStringLiteral("xABab") << QStringLiteral("ab") << Ranges {{1, 2}, {3, 2}};
        // The search resumes after each match, so in "aaa" only offset 0 matches and the
        // overlapping one at 1 is skipped.
        QTest::newRow("occurrences don't overlap") << QStringLiteral("aaa") << QStringLiteral("aa") << Ranges {{0, 2}};
        QTest::newRow("inside longer words")
            << QStringLiteral("Listbox list") << QStringLiteral("list") << Ranges {{0, 4}, {8, 4}};
        // Offsets count the line breaks as one character each: "mac" at 4, "Mac" at 9 after two
        // breaks, and the last "mac" at 17.
        QTest::newRow("on later lines") << QStringLiteral("one mac\n\nMac two\nmac") << QStringLiteral("mac")
                                        << Ranges {{4, 3}, {9, 3}, {17, 3}};
        QTest::newRow("at the very end") << QStringLiteral("abc") << QStringLiteral("bc") << Ranges {{1, 2}};
        // An empty word or an empty text marks nothing.
        QTest::newRow("empty word") << QStringLiteral("abc") << QString() << Ranges {};
        QTest::newRow("empty text") << QString() << QStringLiteral("ab") << Ranges {};
        QTest::newRow("word longer than the text") << QStringLiteral("ab") << QStringLiteral("abc") << Ranges {};
    }

    void colorizeWord()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(Ranges, marked);
        QCOMPARE(StyledTextHelpers::Occurrences(text, word), marked);

        for (bool bold : {true, false}) {
            QTextEdit edit;
            edit.setPlainText(text);
            // Start from the opposite weight, so that setting bold off shows too.
            StyledTextHelpers::Colorize(&edit, Qt::black, !bold);
            StyledTextHelpers::Colorize(&edit, word, mRed, bold);
            QList<bool> expected(text.size(), false);
            for (const auto& r : marked) {
                for (int i = r.offset; i < r.offset + r.length; ++i)
                    expected[i] = true;
            }
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == u'\n')
                    continue; // a line break's format is not read this way; words hold none
                QVERIFY2(isMarked(*edit.document(), i, bold) == expected[i], qPrintable(QString::number(i)));
            }
        }
    }

    void colorizeWord_leavesOtherAttributesAlone()
    {
        // Italic, underline, size and family are set on offsets 3 to 25, which covers "italic
        // word, underlined".
        QTextDocument document(QStringLiteral("an italic word, underlined"));
        QTextCursor cursor(&document);
        cursor.setPosition(3);
        cursor.setPosition(26, QTextCursor::KeepAnchor);
        QTextCharFormat style;
        style.setFontItalic(true);
        style.setFontUnderline(true);
        style.setFontPointSize(17);
        style.setFontFamilies({QStringLiteral("Verdana")});
        cursor.mergeCharFormat(style);

        StyledTextHelpers::Colorize(&document, QStringLiteral("word"), mRed, true);
        // Offset 11 is the "o" in "word". Colorize merges only colour and weight, so the other
        // attributes set above must survive.
        const QTextCharFormat f = formatAt(document, 11);
        QVERIFY(isMarked(document, 11, true));
        QVERIFY(f.fontItalic());
        QVERIFY(f.fontUnderline());
        QCOMPARE(f.fontPointSize(), 17.0);
        QCOMPARE(f.fontFamilies().toStringList(), QStringList {QStringLiteral("Verdana")});
        // Offset 9 is the space before "word", outside the occurrence.
        QVERIFY(!isMarked(document, 9, true));
    }

    void colorizeWord_isOneEditOfTheDocument()
    {
        // Many occurrences are marked in one edit: one change notice and one undo step, so the
        // document is laid out and repainted once.
        QString text;
        // Each copy is 31 characters long, and "list" starts 21 characters into it, so the last
        // copy's "list" is at 1999 × 31 + 21.
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("Fixed a crash in the list box. ");
        QTextDocument document(text);
        QSignalSpy changed(&document, &QTextDocument::contentsChanged);
        StyledTextHelpers::Colorize(&document, QStringLiteral("list"), mRed, true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(isMarked(document, 21, true));
        QVERIFY(isMarked(document, 1999 * 31 + 21, true));
        // One undo removes every mark at once, which shows that all occurrences were marked in a
        // single undo step.
        document.undo();
        QVERIFY(!isMarked(document, 21, true));
        QVERIFY(!isMarked(document, 1999 * 31 + 21, true));
    }

    void colorizeAll_coversEveryCharacterAndLineBreak()
    {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("first line\n\nthird line\n"));
        StyledTextHelpers::Colorize(&edit, mRed, true);
        QTextDocument& document = *edit.document();
        // characterCount counts the document's closing paragraph separator, which is excluded
        // here.
        for (int i = 0; i < document.characterCount() - 1; ++i)
            QVERIFY2(isMarked(document, i, true), qPrintable(QString::number(i)));
        // The empty line has no character of its own but its line break; it is marked too.
        const QTextBlock empty = document.findBlockByNumber(1);
        QCOMPARE(empty.charFormat().foreground().color(), mRed);

        // Colouring all of it black and not bold clears every mark.
        StyledTextHelpers::Colorize(&edit, Qt::black, false);
        for (int i = 0; i < document.characterCount() - 1; ++i)
            QVERIFY(!isMarked(document, i, true));
    }

    void colorizeAll_emptyTextStaysEmpty()
    {
        QTextDocument document;
        StyledTextHelpers::Colorize(&document, mRed, true);
        QVERIFY(document.isEmpty());
        // Colouring an empty document adds no undo step.
        QCOMPARE(document.availableUndoSteps(), 0);
    }

    // Built piece by piece, the text is marked exactly as Colorize marks it as a whole, also where
    // an occurrence runs across pieces or two words overlap.
    void builder_marksAsColorizeDoes_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("one piece") << QStringList {u"xABab"_qs} << QStringList {u"ab"_qs};
        // The pieces join to "xABab", so "AB" spans the two pieces and must still be marked at 1
        // and 3.
        QTest::newRow("word split across two pieces") << QStringList {u"xA"_qs, u"Bab"_qs} << QStringList {u"ab"_qs};
        QTest::newRow("word split across three pieces")
            << QStringList {u"pri"_qs, u"n"_qs, u"ter printer"_qs} << QStringList {u"printer"_qs};
        // The pieces join to "aaaaa": non-overlapping matches at 0 and 2 leave the last "a"
        // unmarked, however the pieces split it.
        QTest::newRow("no overlap across pieces")
            << QStringList {u"aa"_qs, u"a"_qs, u"aa"_qs} << QStringList {u"aa"_qs};
        // "box" lies inside "listbox"; the characters covered by either word are marked.
        QTest::newRow("two words, one inside the other")
            << QStringList {u"Listb"_qs, u"ox list\nbox"_qs} << QStringList {u"box"_qs, u"listbox"_qs};
        QTest::newRow("empty pieces and word")
            << QStringList {QString(), u"ab"_qs, QString()} << QStringList {QString(), u"b"_qs};
        // The pieces join to "abcdef" with no space, so "cd e" is never found.
        QTest::newRow("nothing found") << QStringList {u"abc"_qs, u"def"_qs} << QStringList {u"cd e"_qs};
    }

    void builder_marksAsColorizeDoes()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, words);
        QTextDocument expected;
        expected.setPlainText(pieces.join(QString()));
        // The expected document is built as Colorize would: the whole text in the plain colour and
        // weight, then each word marked in turn.
        StyledTextHelpers::Colorize(&expected, Qt::black, false);
        for (const QString& word : words)
            StyledTextHelpers::Colorize(&expected, word, mRed, true);

        StyledTextHelpers::MarkedTextBuilder builder(words, Qt::black, mRed, true, nullptr);
        for (const QString& piece : pieces)
            builder.Append(piece);
        // Length counts every character appended, empty pieces adding nothing.
        QCOMPARE(builder.Length(), pieces.join(QString()).size());
        const std::unique_ptr<QTextDocument> built = builder.TakeDocument();
        QCOMPARE(built->toPlainText(), expected.toPlainText());
        for (int offset = 0; offset < expected.characterCount() - 1; ++offset) {
            QVERIFY2(isMarked(*built, offset, true) == isMarked(expected, offset, true),
                qPrintable(u"at offset "_qs + QString::number(offset)));
        }
        // The document handed over has undo and redo disabled.
        QVERIFY(!built->isUndoRedoEnabled());
    }

    // A text as one paragraph reads back as the same plain text, and is laid out in as many lines,
    // as the text with a paragraph per line.
    void asOneParagraph_readsAndShowsTheSameLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("line feeds and an empty line") << u"2008r2 [Fix]\n\nListbox crash\non Mac"_qs;
        QTest::newRow("breaks at both ends") << u"\nnote\n"_qs;
        QTest::newRow("carriage return and line feed") << u"a\r\nb\r\n\r\nc"_qs;
        QTest::newRow("carriage return alone") << u"a\rb\r"_qs;
        QTest::newRow("no break") << u"one line"_qs;
    }

    void asOneParagraph_readsAndShowsTheSameLines()
    {
        QFETCH(QString, text);
        // A builder with no words makes a document with no marks. Setting a width and asking for
        // the size forces a full layout, so line counts and heights can be read.
        const auto build = [](const QString& piece) {
            StyledTextHelpers::MarkedTextBuilder builder({}, Qt::black, Qt::red, true, nullptr);
            builder.Append(piece);
            std::unique_ptr<QTextDocument> document = builder.TakeDocument();
            document->setTextWidth(1000);
            document->documentLayout()->documentSize();
            return document;
        };
        const auto lines = [](const QTextDocument& document) {
            int count = 0;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                count += block.layout()->lineCount();
            return count;
        };
        const std::unique_ptr<QTextDocument> paragraphs = build(text);
        const std::unique_ptr<QTextDocument> one = build(StyledTextHelpers::AsOneParagraph(text));
        // The one-paragraph text gives one block, yet the same plain text, line count and height
        // as a paragraph per line; an empty line still counts as a line.
        QCOMPARE(one->blockCount(), 1);
        QCOMPARE(one->toPlainText(), paragraphs->toPlainText());
        QCOMPARE(lines(*one), lines(*paragraphs));
        QCOMPARE(one->size().height(), paragraphs->size().height());
    }

    // A document that no view shows any more is freed: off this thread once its layout is done,
    // and emptied at once while its layout still runs. Neither way leaves a timer behind.
    void dispose_freesTheDocumentWhetherOrNotItsLayoutRuns_data()
    {
        QTest::addColumn<bool>("layoutDone");
        QTest::newRow("layout done") << true;
        QTest::newRow("layout under way") << false;
    }

    void dispose_freesTheDocumentWhetherOrNotItsLayoutRuns()
    {
        QFETCH(bool, layoutDone);
        // The test fails on any warning that mentions a timer or a thread.
        QTest::failOnWarning(QRegularExpression(u"[Tt]imer|thread"_qs));
        QTextEdit edit;
        edit.resize(300, 200);
        edit.show();
        auto* document = new QTextDocument(&edit);
        // The layout-under-way row relies on this text being long enough that its layout is still
        // running when the document is disposed of.
        document->setPlainText(
            u"A note of some length, long enough to take a few lines in the pane.\n"_qs.repeated(20000));
        edit.setDocument(document);
        if (layoutDone) {
            document->documentLayout()->documentSize();
            // Waits briefly so the queued notice of the final size is delivered before disposal.
            QTest::qWait(20); // the layout's last word on its size
        }
        // Atomic because the document may be destroyed on another thread.
        std::atomic<QThread*> deletedOn = nullptr;
        // The direct connection runs the lambda on the deleting thread, which it records, instead
        // of queuing the call back to this one.
        connect(
            document, &QObject::destroyed, document, [&deletedOn] { deletedOn = QThread::currentThread(); },
            Qt::DirectConnection);
        // The edit is switched to a fresh document first, so no view shows the old one when it is
        // disposed of.
        edit.setDocument(new QTextDocument(&edit));
        StyledTextHelpers::Dispose(document);
        // While its layout runs, Dispose empties the document at once, before it is freed.
        if (!layoutDone)
            QVERIFY(document->isEmpty());
        QTRY_VERIFY(deletedOn != nullptr);
        // A finished layout lets the document be freed off this thread; an unfinished one keeps
        // deletion on this thread.
        QCOMPARE(deletedOn != thread(), layoutDone);
    }
};

QTEST_MAIN(TestStyledTextHelpers)
#include "tst_styledtexthelpers.moc"

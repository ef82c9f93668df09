// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ElidedLabel.h"

#include <QImage>
#include <QTest>

// Covers ElidedLabel's one-line form of a text, its elision at every width, its tooltip, and its
// painting compared with a plain QLabel.
class TestElidedLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // OneLine turns each line break into one mark character. A CR LF pair is a single break, but
    // LF then CR is two. A tab becomes a space, other control characters become the replacement
    // character, and a no-break space and non-ASCII letters are kept.
    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        const QString mark(QChar(0x23CE));
        const QString replaced(QChar(QChar::ReplacementCharacter));
        QTest::newRow("plain text, kept") << u"2008r1.txt – é ✓"_qs << u"2008r1.txt – é ✓"_qs;
        QTest::newRow("a no-break space, kept") << u"a\u00A0b"_qs << u"a\u00A0b"_qs;
        QTest::newRow("line feed") << u"a\nb"_qs << (u"a"_qs + mark + u"b"_qs);
        QTest::newRow("CR LF is one break") << u"a\r\nb"_qs << (u"a"_qs + mark + u"b"_qs);
        QTest::newRow("LF CR is two") << u"a\n\rb"_qs << (u"a"_qs + mark + mark + u"b"_qs);
        QTest::newRow("a lone CR at the end") << u"a\r"_qs << (u"a"_qs + mark);
        // Form feed, next line, the line separator and the paragraph separator each count as one
        // break, so four characters give four marks.
        QTest::newRow("form feed, next line, separators")
            << u"\f\u0085\u2028\u2029"_qs << QString(mark + mark + mark + mark);
        QTest::newRow("tab") << u"a\tb"_qs << u"a b"_qs;
        // U+0001, DEL and the C1 control U+009B are each replaced one for one, so the letters
        // between them stay in place.
        QTest::newRow("other controls") << u"a\u0001b\u007Fc\u009Bd"_qs
                                        << (u"a"_qs + replaced + u"b"_qs + replaced + u"c"_qs + replaced + u"d"_qs);
    }

    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(ElidedLabel::OneLine(text), line);
    }

    void shownText_fitsOrEndsInAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::newRow("a credit line, centred") << u"\u00A9 2026 The Quorlin developers"_qs << int(Qt::AlignCenter);
        QTest::newRow("names, left") << u"2008r4,   2008r3,   2008r2,   2008r1"_qs << int(Qt::AlignLeft);
        QTest::newRow("a name with a line feed") << u"first\nsecond.txt"_qs << int(Qt::AlignLeft);
    }

    // At every width from none to more than the text needs.
    void shownText_fitsOrEndsInAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        ElidedLabel label(text);
        label.setAlignment(Qt::Alignment(alignment));
        const QFontMetrics metrics(label.font());
        const QString line = ElidedLabel::OneLine(text);
        // whole is the width of the one-line text, and the size hint asks for exactly that, one
        // font line high.
        const int whole = metrics.horizontalAdvance(line);
        const int ellipsis = metrics.horizontalAdvance(QChar(0x2026));
        QCOMPARE(label.sizeHint().width(), whole);
        QCOMPARE(label.sizeHint().height(), metrics.height());
        // The loop runs from width 0 to 10 past whole, covering every elided width and some widths
        // with room to spare.
        for (int width = 0; width <= whole + 10; ++width) {
            label.resize(width, 20);
            const QString shown = label.ShownText();
            const QString at = QString::number(width);
            // At no width does the shown text draw wider than the label; the width goes into the
            // failure message.
            QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(at));
            if (width >= whole) {
                QCOMPARE(shown, line);
                QVERIFY(!label.IsElided());
                QVERIFY(label.ToolTipText().isEmpty());
            } else {
                QVERIFY2(label.IsElided(), qPrintable(at));
                // Below the whole width the text ends in the ellipsis. Only when even the ellipsis
                // does not fit may it be empty instead.
                QVERIFY2(shown.endsWith(QChar(0x2026)) || (shown.isEmpty() && width < ellipsis), qPrintable(at));
                // The start of the text shows, never a middle part.
                QVERIFY2(line.startsWith(shown.chopped(shown.isEmpty() ? 0 : 1)), qPrintable(at));
                // While elided, the tooltip is the raw text, line feeds included, not its one-line
                // form.
                QCOMPARE(label.ToolTipText(), text);
            }
        }
        // A tooltip of the owner's stands.
        label.setToolTip(u"the names, one a line"_qs);
        // Half the whole width is sure to elide, so the label would otherwise offer its own
        // tooltip.
        label.resize(whole / 2, 20);
        QCOMPARE(label.ToolTipText(), u"the names, one a line"_qs);
        // The label's text stays whole for whoever reads it.
        QCOMPARE(label.text(), text);
    }

    // What is drawn is the shown text, at the label's alignment: a centred text that doesn't fit
    // starts at the left edge with its first letters and ends in the ellipsis.
    void paint_drawsTheShownText_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("centred") << int(Qt::AlignCenter);
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Compares the label's pixels with those of a QLabel given the shown text, the same alignment
    // and the same size.
    void paint_drawsTheShownText()
    {
        QFETCH(int, alignment);
        QWidget window;
        window.resize(300, 60);
        auto* label = new ElidedLabel(u"\u00A9 2026 The Quorlin developers, and more words"_qs, &window);
        label->setAlignment(Qt::Alignment(alignment));
        label->setGeometry(10, 10, 120, 20);
        // Both widgets are 120 x 20 and grab draws each at its own origin, so their different y
        // positions do not affect the comparison.
        auto* reference = new QLabel(label->ShownText(), &window);
        // Plain text keeps the reference QLabel from reading the shown text as rich text.
        reference->setTextFormat(Qt::PlainText);
        reference->setAlignment(Qt::Alignment(alignment));
        reference->setGeometry(10, 30, 120, 20);
        // This guards that the text really is elided; a text that fits would make the comparison
        // prove nothing.
        QVERIFY(label->IsElided());
        const QImage drawn = label->grab().toImage();
        QCOMPARE(drawn, reference->grab().toImage());
        // A plain label would centre the whole text and show its middle, cut on both sides.
        auto* plain = new QLabel(label->text(), &window);
        plain->setAlignment(Qt::Alignment(alignment));
        plain->setGeometry(10, 50, 120, 20);
        // The images must differ, so the label is not drawing the way a plain QLabel of the whole
        // text would.
        QVERIFY(drawn != plain->grab().toImage());
    }
};

QTEST_MAIN(TestElidedLabel)
#include "tst_elidedlabel.moc"

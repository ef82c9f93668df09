// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ListBox.h"
#include "MarkedCellDelegate.h"

#include <QImage>
#include <QTest>

using Runs = QList<QPair<int, int>>;

// Runs the delegate's run finder on plain strings, then checks its painting inside a real ListBox.
class TestMarkedCellDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markedRuns_data();
    void markedRuns();
    void paint_marksOnlyCellsHoldingAWord_data();
    void paint_marksOnlyCellsHoldingAWord();
};

void TestMarkedCellDelegate::markedRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<Runs>("runs");

    // With no words there are no runs, even though the text holds "Listbox".
    QTest::newRow("none") << u"Listbox: x"_qs << QStringList() << Runs {};
    // Runs are (start, length) pairs in the original text, found regardless of letter case.
    // "ListBox" starts at 2 and "listbox" at 11, and each is 7 long.
    QTest::newRow("case ignored") << u"a ListBox, listbox"_qs << QStringList {u"LISTBOX"_qs} << Runs {{2, 7}, {11, 7}};
    QTest::newRow("inside a longer word") << u"Listboxes"_qs << QStringList {u"box"_qs} << Runs {{4, 3}};
    // "drag and" covers 0 to 8 and "and drop" starts at 5, so the two merge into one run from 0
    // that is 13 long.
    QTest::newRow("overlapping words join")
        << u"drag and drop"_qs << QStringList {u"drag and"_qs, u"and drop"_qs} << Runs {{0, 13}};
    QTest::newRow("adjacent words join") << u"abcd"_qs << QStringList {u"ab"_qs, u"cd"_qs} << Runs {{0, 4}};
    QTest::newRow("two words apart") << u"mac and win"_qs << QStringList {u"win"_qs, u"mac"_qs}
                                     << Runs {{0, 3}, {8, 3}};
    QTest::newRow("no occurrence") << u"menus"_qs << QStringList {u"listbox"_qs} << Runs {};
    // Positions stay in the original text even though folding turns "ß" into two letters, so "ab"
    // is found at 7, not 8.
    QTest::newRow("a fold that changes length") << u"Straße ab"_qs << QStringList {u"ab"_qs} << Runs {{7, 2}};
}

void TestMarkedCellDelegate::markedRuns()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(Runs, runs);
    QStringList folded;
    // The words are case-folded here before the call, as the case-ignoring rows need; the text
    // itself goes in unfolded.
    for (const QString& w : words)
        folded.append(w.toCaseFolded());
    QCOMPARE(MarkedCellDelegate::MarkedRuns(text, folded), runs);
}

void TestMarkedCellDelegate::paint_marksOnlyCellsHoldingAWord_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("firstRowMarked");
    QTest::addColumn<bool>("secondRowMarked");

    QTest::newRow("no words") << QStringList() << false << false;
    QTest::newRow("word in the first row") << QStringList {u"listbox"_qs} << true << false;
    QTest::newRow("word in neither") << QStringList {u"zebra"_qs} << false << false;
    // "menu" matches "Menus" in the second row once case is ignored, and "listbox" matches
    // "Listbox:" in the first row.
    QTest::newRow("words in both") << QStringList {u"listbox"_qs, u"MENU"_qs} << true << true;
}

// The found colour shows in the rows that hold a word, in the marked column only.
void TestMarkedCellDelegate::paint_marksOnlyCellsHoldingAWord()
{
    QFETCH(QStringList, words);
    QFETCH(bool, firstRowMarked);
    QFETCH(bool, secondRowMarked);

    ListBox list;
    list.resize(400, 120);
    list.SetColumnCount(2);
    list.SetColumnWidths(QStringLiteral("150,*"));
    // Column 0 of the first row also holds "listbox", so the last check can show that only the
    // delegate's column is marked.
    list.AddRow(QStringList {u"listbox listbox"_qs, u"Listbox: draws slowly"_qs});
    list.AddRow(QStringList {u"menu"_qs, u"Menus: icons"_qs});
    auto* marked = new MarkedCellDelegate(&list);
    const QColor found(0xFF, 0x00, 0x00);
    // The delegate is given pure red as its found colour, which the pixel check below looks for.
    marked->SetStyleSource([&] { return MarkedCellDelegate::Style {found, true}; });
    marked->SetWords(words);
    list.setItemDelegateForColumn(1, marked);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    const QImage image = list.viewport()->grab().toImage();
    const auto holdsFound = [&](int row, int column) {
        const QRect cell = list.visualRect(list.model()->index(row, column));
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                // Cell rectangles are in logical viewport pixels, but the grabbed image can be
                // larger on a high-density screen. Scaling by image size over viewport size maps,
                // for example, x = 100 at a ratio of 2 onto image column 200.
                const QColor c = image.pixelColor(
                    x * image.width() / list.viewport()->width(), y * image.height() / list.viewport()->height());
                // Loose bounds on red, rather than an exact match, let antialiased or blended
                // marking pixels still count.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    };
    QCOMPARE(holdsFound(0, 1), firstRowMarked);
    QCOMPARE(holdsFound(1, 1), secondRowMarked);
    QVERIFY(!holdsFound(0, 0)); // a column without the delegate is never marked
}

QTEST_MAIN(TestMarkedCellDelegate)
#include "tst_markedcelldelegate.moc"

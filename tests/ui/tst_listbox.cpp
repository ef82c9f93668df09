// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Exceptions.h"
#include "ListBox.h"
#include "ListBoxModel.h"
#include "ReleaseNoteList_Markdown.h"
#include "StringTable.h"
#include "StringTableHelpers.h"
#include "Text.h"
#include "ThemeColors.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// A small table held in memory; a cell may hold line feeds.
class GridTable final : public StringTable
{
public:
    // The number of headers sets the column count; a row may hold fewer cells than there are
    // headers.
    GridTable(QStringList headers, QList<QStringList> rows)
        : mHeaders(std::move(headers))
        , mRows(std::move(rows))
    { }
    int ColCount() const override { return int(mHeaders.size()); }
    int RowCount() const override { return int(mRows.size()); }
    QString Header(int col) const override { return mHeaders.at(col); }
    // A row outside 0 to RowCount() - 1 throws. A column past the end of a row does not throw:
    // QStringList::value gives an empty string, so a short row reads as blanks.
    void GetItem(QString& out, int row, int col) const override
    {
        if (row < 0 || row >= RowCount())
            throw OutOfBoundsException();
        out = mRows.at(row).value(col);
    }

private:
    QStringList mHeaders;
    QList<QStringList> mRows;
};

// Four rows: rows 0 and 2 contain line feeds, and rows 1 and 3 share the version "2008r1", so the
// sort test can check that equal keys keep their order.
std::shared_ptr<GridTable> notesTable()
{
    return std::make_shared<GridTable>(QStringList {u"Version"_qs, u"Type"_qs, u"Note"_qs},
        QList<QStringList> {
            {u"2008r2"_qs, u"Fixed"_qs, u"Listbox crash\non Mac"_qs},
            {u"2008r1"_qs, u"New"_qs, u"Faster list"_qs},
            {u"2007r5"_qs, u"Fixed"_qs, u"Menu\nbar\nlabels"_qs},
            {u"2008r1"_qs, u"Changed"_qs, u"Listbox sort"_qs},
        });
}

// A list that goes through the interface's own row-by-row loading, for comparison.
class PlainList final : public StringTableList
{
public:
    // The comma operator clears both lists in one statement, so row texts and tags always have the
    // same length.
    void DeleteAllRows() override { cells.clear(), tags.clear(); }
    void SetColumnCount(int count) override { columns = count; }
    void SetHeading(int column, const QString& text) override { headings.insert(column, text); }
    int ListCount() const override { return int(cells.size()); }
    // A new row has one empty cell for each column and tag -1, so SetColumnCount has to come
    // before the first AddRow.
    void AddRow() override
    {
        cells.append(QStringList(columns));
        tags.append(-1);
    }
    // Only the tag of column 0 is stored. That is the tag the load test compares with
    // ListBox::CellTag(r, 0).
    void SetCellTag(int row, int column, int tag) override
    {
        if (column == 0)
            tags[row] = tag;
    }
    void SetCell(int row, int column, const QString& text) override { cells[row][column] = text; }

    // Filled in by SetColumnCount; AddRow reads it for the width of each new row.
    int columns = 0;
    QMap<int, QString> headings;
    QList<QStringList> cells;
    QList<int> tags;
};

// A list box whose model is checked by QAbstractItemModelTester throughout.
struct Fixture
{
    // Members are built in the order they are declared: the window first, so it can parent the
    // list, then the list, so the tester can be given the list's model.
    QWidget window;
    ListBox* list = new ListBox(&window);
    // Checks that the model stays consistent through every row, column and data change for the
    // fixture's whole life, and reports any breach as a QtTest failure.
    QAbstractItemModelTester tester {list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit Fixture(int columns = 3)
    {
        window.resize(500, 300);
        list->setGeometry(10, 10, 420, 260);
        list->SetColumnCount(columns);
    }
    // Returns whether the window was exposed; callers wrap it in QVERIFY.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Reads column c of every row through Cell, the same call the tests check elsewhere, so a bad
    // index throws here as well.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < list->ListCount(); ++r)
            texts.append(list->Cell(r, c));
        return texts;
    }
    QList<QVariant> tags() const
    {
        QList<QVariant> result;
        for (int r = 0; r < list->ListCount(); ++r)
            result.append(list->CellTag(r, 0));
        return result;
    }
    // The centre of a cell in viewport coordinates, where the drag-and-drop events are delivered.
    QPoint cellCentre(int row, int column) const
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }
};

} // namespace

class TestListBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second AddRow passes fewer values than there are columns; the missing cells stay empty.
    void rows_addInsertRemove()
    {
        Fixture f(2);
        f.list->AddRow({u"a"_qs, u"1"_qs});
        f.list->AddRow({u"c"_qs});
        QCOMPARE(f.list->LastIndex(), 1);
        f.list->InsertRow(1, {u"b"_qs, u"2"_qs});
        // LastIndex is the row most recently added or inserted, not the final row: after
        // InsertRow(1) there are three rows and it still reports 1.
        QCOMPARE(f.list->LastIndex(), 1);
        f.list->InsertRow(0);
        QCOMPARE(f.column(0), QStringList({u""_qs, u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(f.column(1), QStringList({u""_qs, u"1"_qs, u"2"_qs, u""_qs}));
        // After the first removal the rows are a, b, c, so row 2 is now "c".
        f.list->RemoveRow(0);
        f.list->RemoveRow(2);
        QCOMPARE(f.list->ListCount(), 2);
        QCOMPARE(f.column(0), QStringList({u"a"_qs, u"b"_qs}));
        f.list->DeleteAllRows();
        QCOMPARE(f.list->ListCount(), 0);
        QCOMPARE(f.list->LastIndex(), -1);
    }

    // One row and two columns, so row 1, column 2 and any negative index are out of range.
    // Selection and heading calls check their bounds too.
    void outOfBounds_throws()
    {
        Fixture f(2);
        f.list->AddRow({u"a"_qs});
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->Cell(1, 0));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->Cell(0, 2));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->SetCell(-1, 0, u"x"_qs));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->CellTag(0, -1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->RemoveRow(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->Selected(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->SetHeading(2, u"x"_qs));
    }

    // Each cell has its own tag of any type; a newly added row starts with invalid tags.
    void tags_holdAnyValue()
    {
        Fixture f(2);
        f.list->AddRow();
        f.list->SetCellTag(0, 0, 7);
        f.list->SetCellTag(0, 1, QVariant(u"/home/me/notes.txt"_qs));
        QCOMPARE(f.list->CellTag(0, 0), QVariant(7));
        QCOMPARE(f.list->CellTag(0, 1), QVariant(u"/home/me/notes.txt"_qs));
        f.list->AddRow();
        QVERIFY(!f.list->CellTag(1, 0).isValid());
    }

    // Both loads get the same words and the same mode, so the comparison holds whichever rows the
    // filter keeps, including none.
    void load_showsWhatTheRowByRowLoadShows_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("allWords");
        QTest::newRow("no words") << QStringList {} << true;
        QTest::newRow("all words") << QStringList {u"listbox"_qs, u"2008R1"_qs} << true;
        QTest::newRow("any word") << QStringList {u"mac"_qs, u" menu "_qs} << false;
        QTest::newRow("nothing passes") << QStringList {u"windows"_qs} << true;
    }

    void load_showsWhatTheRowByRowLoadShows()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, allWords);
        const auto table = notesTable();
        Fixture f;
        f.list->AddRow({u"old"_qs}); // replaced by the load
        // Each load gets its own copy of the words, so nothing one load does with its list can
        // affect the other.
        QStringList listWords = words;
        StringTableHelpers::Load(*f.list, table, listWords, allWords);
        PlainList plain;
        QStringList plainWords = words;
        StringTableHelpers::Load(plain, table, plainWords, allWords);

        QCOMPARE(f.list->ColumnCount(), plain.columns);
        for (int c = 0; c < plain.columns; ++c)
            QCOMPARE(f.list->Heading(c), plain.headings.value(c));
        QCOMPARE(f.list->ListCount(), plain.ListCount());
        for (int r = 0; r < plain.ListCount(); ++r) {
            // PlainList keeps an int tag for column 0 only, so the list's tag is compared with the
            // same value wrapped in a QVariant.
            QCOMPARE(f.list->CellTag(r, 0), QVariant(plain.tags[r]));
            for (int c = 0; c < plain.columns; ++c) {
                QCOMPARE(f.list->Cell(r, c), plain.cells[r][c]);
                QCOMPARE(f.list->model()->index(r, c).data().toString(), plain.cells[r][c]);
            }
        }
        // Line feeds show as blanks; the table keeps them.
        QString note;
        table->GetItem(note, 2, 2);
        QCOMPARE(note, u"Menu\nbar\nlabels"_qs);
    }

    // AddTableRows(first, {2, 0}) adds table rows 2 and then 0, and tags each with its row number
    // in the table.
    void tableRows_becomePlainWhenTheirTextIsSet()
    {
        auto first = notesTable();
        // Watches whether the list still keeps the first table alive without keeping it alive
        // itself.
        const std::weak_ptr<GridTable> firstAlive = first;
        Fixture f;
        f.list->AddTableRows(first, {2, 0});
        f.list->AddRow({u"plain"_qs, u"row"_qs});
        // Sets one cell of a row read from the table; the row's other cells must still read the
        // table's text, as the next checks expect.
        f.list->SetCell(0, 1, u"Edited"_qs);
        QCOMPARE(f.list->Cell(0, 0), u"2007r5"_qs);
        QCOMPARE(f.list->Cell(0, 1), u"Edited"_qs);
        QCOMPARE(f.list->Cell(0, 2), u"Menu bar labels"_qs);
        QCOMPARE(f.list->CellTag(0, 0), QVariant(2));

        // Rows of another table: the rows of the first keep their text, and the first table is let go.
        auto second = std::make_shared<GridTable>(
            QStringList {u"A"_qs, u"B"_qs, u"C"_qs}, QList<QStringList> {{u"x"_qs, u"y"_qs, u"z"_qs}});
        // Drops the test's own reference, so afterwards only the list could be keeping the table
        // alive.
        first.reset();
        f.list->AddTableRows(second, {0});
        QVERIFY(firstAlive.expired());
        // The rows are table row 2, table row 0, the plain row and the second table's row 0, so
        // the notes in column 2 are these two notes, then blank, then "z".
        QCOMPARE(f.column(2), QStringList({u"Menu bar labels"_qs, u"Listbox crash on Mac"_qs, u""_qs, u"z"_qs}));
        // The plain row was never tagged, so its tag is an invalid QVariant.
        QCOMPARE(f.tags(), QList<QVariant>({2, 0, QVariant(), 0}));
    }

    void checkBoxColumn_userToggleRaisesCellAction()
    {
        Fixture f(2);
        f.list->SetColumnType(0, ListBox::TypeCheckbox);
        f.list->AddRow({QString(), u"first"_qs});
        f.list->AddRow({QString(), u"second"_qs});
        QSignalSpy action(f.list, &ListBox::CellAction);
        f.list->SetCellCheck(1, 0, true);
        QVERIFY(f.list->CellCheck(1, 0));
        QCOMPARE(action.count(), 0); // code sets it: no event
        QVERIFY(f.show());

        QStyleOptionViewItem option;
        option.initFrom(f.list);
        option.rect = f.list->visualRect(f.list->model()->index(0, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        // Asks the style where it draws the check indicator in cell (0, 0), so the click lands on
        // the box and not on the cell's text.
        const QRect box = f.list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, f.list);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(f.list->CellCheck(0, 0));
        QCOMPARE(action.count(), 1);
        // CellAction carries the row and the column of the toggled cell, here (0, 0).
        QCOMPARE(action.at(0), QVariantList({0, 0}));
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!f.list->CellCheck(0, 0));
        QCOMPARE(action.count(), 2);
    }

    // 100 rows of 40 columns: 101 underline changes must arrive as a single dataChanged that is
    // sent later, not as one signal per call.
    void underline_isKeptPerCellAndAnnouncedInOneBatch()
    {
        Fixture f(40);
        for (int i = 0; i < 100; ++i)
            f.list->AddRow();
        QSignalSpy changed(f.list->model(), &QAbstractItemModel::dataChanged);
        for (int r = 0; r < 100; ++r)
            f.list->SetCellUnderline(r, 3, true);
        f.list->SetCellUnderline(5, 35, true);
        QVERIFY(f.list->CellUnderline(99, 3));
        QVERIFY(f.list->CellUnderline(5, 35));
        QVERIFY(!f.list->CellUnderline(5, 2));
        QVERIFY(!f.list->CellUnderline(6, 35));
        QVERIFY(f.list->model()->index(5, 35).data(ListBoxModel::UnderlineRole).toBool());
        QCOMPARE(changed.count(), 0);
        // QTRY_COMPARE runs the event loop until the delayed signal arrives or the timeout runs
        // out.
        QTRY_COMPARE(changed.count(), 1);
        // The range reaches from the top-left to the bottom-right of every changed cell: rows 0 to
        // 99, columns 3 to 35.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), f.list->model()->index(0, 3));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), f.list->model()->index(99, 35));
        f.list->SetCellUnderline(99, 3, false);
        QVERIFY(!f.list->CellUnderline(99, 3));
    }

    // A column underlined as a whole: every row, also those added later, and cells set against it.
    void columnUnderline_coversEveryRowAndCellsMayDiffer_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("one of the first columns") << 3;
        QTest::newRow("a column far to the right") << 35;
    }

    void columnUnderline_coversEveryRowAndCellsMayDiffer()
    {
        QFETCH(int, column);
        Fixture f(40);
        for (int i = 0; i < 10; ++i)
            f.list->AddRow();
        // A cell underlined before its column is set; setting the column must still cover it.
        f.list->SetCellUnderline(2, column, true);
        QSignalSpy changed(f.list->model(), &QAbstractItemModel::dataChanged);
        f.list->SetColumnUnderline(column, true);
        // Announced at once, the whole column.
        QVERIFY(!changed.isEmpty());
        // Unlike per-cell changes, the column change is announced at once, covering rows 0 to 9 of
        // that column.
        QCOMPARE(changed.last().at(0).toModelIndex(), f.list->model()->index(0, column));
        QCOMPARE(changed.last().at(1).toModelIndex(), f.list->model()->index(9, column));
        for (int r = 0; r < 10; ++r)
            QVERIFY(f.list->CellUnderline(r, column));
        // The column to the left stays plain, so only the chosen column is affected.
        QVERIFY(!f.list->CellUnderline(0, column - 1));
        QVERIFY(f.list->model()->index(5, column).data(ListBoxModel::UnderlineRole).toBool());

        // AddRow makes row 10, and then InsertRow(0) pushes it to row 11; new rows at both ends
        // take the column's underline.
        f.list->AddRow();
        f.list->InsertRow(0);
        QVERIFY(f.list->CellUnderline(0, column));
        QVERIFY(f.list->CellUnderline(11, column));
        // A cell can be set against its column; the row below still follows the column.
        f.list->SetCellUnderline(4, column, false);
        QVERIFY(!f.list->CellUnderline(4, column));
        QVERIFY(f.list->CellUnderline(5, column));

        // Set again, the column takes back the cell set against it; unchanged, it announces nothing.
        f.list->SetColumnUnderline(column, true);
        QVERIFY(f.list->CellUnderline(4, column));
        // Sends out any batched signal before the spy is cleared, so the count that follows only
        // holds what the repeated call announces.
        QCoreApplication::processEvents();
        changed.clear();
        f.list->SetColumnUnderline(column, true);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);

        f.list->SetColumnUnderline(column, false);
        for (int r = 0; r < f.list->ListCount(); ++r)
            QVERIFY(!f.list->CellUnderline(r, column));
        QVERIFY(!f.list->ColumnUnderline(column));
        // The list has 40 columns, so 0 to 39 are valid and 40 is out of range.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, f.list->SetColumnUnderline(40, true));
    }

    void columnPixelWidths_data()
    {
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("expected");
        // Fixed pixels first and the rest to the star: 300 - 60 - 40 = 200.
        QTest::newRow("pixels and the rest") << u"60,40,*"_qs << 3 << 300 << QList<int> {60, 40, 200};
        // The fixed widths add up to 285, so the star gets 533 - 285 = 248.
        QTest::newRow("notes list") << u"60,40,40,65,80,*"_qs << 6 << 533 << QList<int> {60, 40, 40, 65, 80, 248};
        QTest::newRow("missing entries share the rest") << u"32"_qs << 2 << 500 << QList<int> {32, 468};
        // The weights 1 and 2 split 300 into 100 and 200.
        QTest::newRow("weighted shares") << u"*,2*"_qs << 2 << 300 << QList<int> {100, 200};
        QTest::newRow("percent") << u"25%,*"_qs << 2 << 400 << QList<int> {100, 300};
        // 71.5 rounds to 72, and the star takes the remaining 128.
        QTest::newRow("fraction rounds") << u"71.5,*"_qs << 2 << 200 << QList<int> {72, 128};
        QTest::newRow("zero hides") << u"0,*"_qs << 2 << 100 << QList<int> {0, 100};
        // 100 split three ways gives 33, 34 and 33, which adds up to exactly 100.
        QTest::newRow("shares add up") << u"*,*,*"_qs << 3 << 100 << QList<int> {33, 34, 33};
        QTest::newRow("blanks around entries") << u" 50 , * "_qs << 2 << 100 << QList<int> {50, 50};
        // No text at all: each of the three columns is a star and gets a third of 300.
        QTest::newRow("empty text shares all") << QString() << 3 << 300 << QList<int> {100, 100, 100};
        // The fixed widths use 400 of the 300 available, yet the star gets 20, the last argument
        // passed in columnPixelWidths, instead of a negative width.
        QTest::newRow("no room left") << u"200,200,*"_qs << 3 << 300 << QList<int> {200, 200, 20};
        QTest::newRow("extra entries are ignored") << u"10,20,30"_qs << 2 << 100 << QList<int> {10, 20};
    }

    void columnPixelWidths()
    {
        QFETCH(QString, widths);
        QFETCH(int, columns);
        QFETCH(int, available);
        QFETCH(QList<int>, expected);
        // The last argument, 20, is the width the star column gets in the "no room left" row.
        QCOMPARE(ListBox::ColumnPixelWidths(widths, columns, available, 20), expected);
    }

    void columnWidths_areAppliedAndFollowTheUser()
    {
        Fixture f(3);
        QVERIFY(f.show());
        f.list->SetColumnWidths(u"60,40,*"_qs);
        QHeaderView* header = f.list->header();
        const int width = f.list->viewport()->width();
        QCOMPARE(header->sectionSize(0), 60);
        QCOMPARE(header->sectionSize(1), 40);
        // The star column fills the rest of the viewport after the 100 fixed pixels.
        QCOMPARE(header->sectionSize(2), width - 100);

        // The user drags the first column wider: the last one still takes the rest.
        header->resizeSection(0, 90);
        // A user resize is written back into the width text, and the star is kept.
        QCOMPARE(f.list->ColumnWidths(), u"90,40,*"_qs);
        QCOMPARE(header->sectionSize(2), width - 130);
        f.window.resize(600, 300);
        f.list->resize(520, 260);
        // After the list is resized, the star column is worked out again from the new viewport
        // width.
        QCOMPARE(header->sectionSize(2), f.list->viewport()->width() - 130);

        f.list->SetColumnWidths(u"0,40,*"_qs);
        QVERIFY(header->isSectionHidden(0));
        // Only one entry for three columns: the missing ones become stars, as ColumnWidths then
        // reports.
        f.list->SetColumnWidths(u"30"_qs);
        QVERIFY(!header->isSectionHidden(0));
        QCOMPARE(f.list->ColumnWidths(), u"30,*,*"_qs);

        // A reload keeps the widths.
        auto table = notesTable();
        QStringList words;
        StringTableHelpers::Load(*f.list, table, words, true);
        QCOMPARE(f.list->ColumnWidths(), u"30,*,*"_qs);
        QCOMPARE(header->sectionSize(0), 30);
    }

    void headingClick_sortsAndRowsKeepTheirTags()
    {
        Fixture f;
        auto table = notesTable();
        QStringList words;
        StringTableHelpers::Load(*f.list, table, words, true);
        // The plain row's version differs from two table rows only in case, and its tag is a
        // string, not a table row number.
        f.list->AddRow({u"2008R1"_qs, u"plain"_qs});
        f.list->SetCellTag(4, 0, u"plain tag"_qs);
        QVERIFY(f.show());
        QHeaderView* header = f.list->header();
        auto clickHeading = [&](int column) {
            // Clicks 5 pixels into the section, halfway down the header.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };

        clickHeading(0);
        // Case is ignored and equal texts keep their order.
        QCOMPARE(f.column(0), QStringList({u"2007r5"_qs, u"2008r1"_qs, u"2008r1"_qs, u"2008R1"_qs, u"2008r2"_qs}));
        QCOMPARE(f.tags(), QList<QVariant>({2, 1, 3, u"plain tag"_qs, 0}));
        QCOMPARE(f.list->SortedColumn(), 0);
        clickHeading(0);
        // Descending keeps the equal texts in their loaded order too; only 2008r2 and 2007r5 swap
        // ends.
        QCOMPARE(f.column(0), QStringList({u"2008r2"_qs, u"2008r1"_qs, u"2008r1"_qs, u"2008R1"_qs, u"2007r5"_qs}));
        QCOMPARE(f.tags(), QList<QVariant>({0, 1, 3, u"plain tag"_qs, 2}));

        // An owner that answers the click keeps the order.
        connect(f.list, &ListBox::HeaderPressed, f.list, [](int, bool& handled) { handled = true; });
        clickHeading(1);
        // The tags, and with them the row order, are the same as after the second click.
        QCOMPARE(f.tags(), QList<QVariant>({0, 1, 3, u"plain tag"_qs, 2}));
    }

    void selection()
    {
        Fixture f(2);
        for (int i = 0; i < 6; ++i)
            f.list->AddRow({QString::number(i)});
        QSignalSpy change(f.list, &ListBox::Change);
        // Each SetSelected call raises Change once, which gives 2 here.
        f.list->SetSelected(2, true);
        f.list->SetSelected(4, true); // single selection: replaces
        QCOMPARE(f.list->SelectedRows(), QList<int>({4}));
        QCOMPARE(f.list->ListIndex(), 4);
        QCOMPARE(change.count(), 2);

        f.list->SetMultipleSelection(true);
        f.list->SetSelected(1, true);
        f.list->SetSelected(2, true);
        QVERIFY(f.list->Selected(2));
        QVERIFY(!f.list->Selected(3));
        QCOMPARE(f.list->SelCount(), 3);
        // Rows 1, 2 and 4 are selected, and ListIndex reports 1, the lowest of them.
        QCOMPARE(f.list->ListIndex(), 1);
        f.list->SetSelected(1, false);
        QCOMPARE(f.list->SelectedRows(), QList<int>({2, 4}));

        change.clear();
        // The rows are given out of order and come back ascending, announced by a single Change.
        f.list->SetSelectedRows({5, 0, 1, 2});
        QCOMPARE(change.count(), 1);
        QCOMPARE(f.list->SelectedRows(), QList<int>({0, 1, 2, 5}));
        f.list->selectAll();
        QCOMPARE(f.list->SelCount(), 6);
        // SetListIndex replaces the whole selection, even with multiple selection on.
        f.list->SetListIndex(3);
        QCOMPARE(f.list->SelectedRows(), QList<int>({3}));

        // Removing every row takes the selection with it, and says so once.
        change.clear();
        f.list->DeleteAllRows();
        QCOMPARE(change.count(), 1);
        QCOMPARE(f.list->ListIndex(), -1);
        // Clearing rows when nothing is selected raises no further Change, so the count stays at
        // 1.
        f.list->AddRow();
        f.list->DeleteAllRows();
        QCOMPARE(change.count(), 1);
    }

    void removingASelectedRow_changesTheSelection()
    {
        Fixture f(1);
        for (int i = 0; i < 3; ++i)
            f.list->AddRow({QString::number(i)});
        f.list->SetListIndex(1);
        QSignalSpy change(f.list, &ListBox::Change);
        f.list->RemoveRow(1);
        QCOMPARE(f.list->SelCount(), 0);
        QCOMPARE(change.count(), 1);
    }

    void keyDown_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Keys that carry no text are reported as a one-character string built with Text::Chr.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString() << Text::Chr(8);
        QTest::newRow("delete") << int(Qt::Key_Delete) << QString() << Text::Chr(127);
        QTest::newRow("down arrow") << int(Qt::Key_Down) << QString() << Text::Chr(31);
        QTest::newRow("letter") << int(Qt::Key_A) << u"a"_qs << u"a"_qs;
    }

    void keyDown()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Fixture f(1);
        for (int i = 0; i < 3; ++i)
            f.list->AddRow({QString::number(i)});
        f.list->SetListIndex(1);
        bool consume = true;
        QStringList keys;
        connect(f.list, &ListBox::KeyDown, f.list, [&](const QString& k, bool& handled) {
            keys << k;
            handled = consume;
        });
        // sendKeyEvent gets the key's text, so the letter row reports "a" while the others report
        // an empty text.
        QTest::sendKeyEvent(QTest::Click, f.list, Qt::Key(key), text, Qt::NoModifier);
        QCOMPARE(keys, QStringList {expected});
        QCOMPARE(f.list->ListIndex(), 1); // consumed: the list did nothing

        // Only the down arrow has an effect here that can be checked: when the handler leaves it
        // unhandled, the list moves from row 1 to row 2.
        if (key == Qt::Key_Down) {
            consume = false;
            QTest::keyClick(f.list, Qt::Key_Down);
            QCOMPARE(f.list->ListIndex(), 2);
        }
    }

    void cellClick_reportsTheCellAndMaySuppressSelecting()
    {
        Fixture f(3);
        for (int i = 0; i < 3; ++i)
            f.list->AddRow({QString::number(i), u"b"_qs, u"123, 456"_qs});
        QVERIFY(f.show());
        bool consume = true;
        QList<QList<int>> clicks;
        connect(f.list, &ListBox::CellClick, f.list, [&](int row, int column, int x, int y, bool& handled) {
            clicks.append({row, column, x, y});
            handled = consume;
        });
        const QRect cell = f.list->visualRect(f.list->model()->index(1, 2));
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(7, 3));
        // x and y are measured from the cell's top-left corner, so the click offset (7, 3) comes
        // back as it was given.
        QCOMPARE(clicks, QList<QList<int>>({{1, 2, 7, 3}}));
        // A handled click reports the cell but does not select the row.
        QCOMPARE(f.list->SelCount(), 0);
        consume = false;
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(7, 3));
        QCOMPARE(f.list->SelectedRows(), QList<int>({1}));
    }

    void cellTextPaint_drawsWithTheHandlersColour()
    {
        Fixture f(2);
        // Column 0 is 150 pixels wide, and column 1 gets the rest of the viewport.
        f.list->SetColumnWidths(u"150,*"_qs);
        for (int i = 0; i < 3; ++i)
            f.list->AddRow({u"MMMMMMMM"_qs, u"MMMMMMMM"_qs});
        QList<int> painted;
        connect(f.list, &ListBox::CellTextPaint, f.list, [&](QPainter* g, int, int column, int, int, bool&) {
            painted.append(column);
            // The handler only sets the pen, and the list draws column 1 with it; column 0 keeps
            // the default pen.
            if (column == 1)
                g->setPen(QColor(0, 0, 255));
        });
        QVERIFY(f.show());
        const QImage image = f.list->viewport()->grab().toImage();
        auto hasBlueText = [&](int column) {
            // The cell's rectangle is clipped to the grabbed image, since column 1 may reach past
            // the viewport.
            const QRect rect = f.list->visualRect(f.list->model()->index(0, column)) & image.rect();
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // A pixel counts as blue when its blue channel is above 150 and its red and
                    // green channels are both below 100.
                    if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                        return true;
                }
            }
            return false;
        };
        QVERIFY(painted.contains(0));
        QVERIFY(painted.contains(1));
        QVERIFY(hasBlueText(1));
        QVERIFY(!hasBlueText(0));
    }

    void emptyText_showsInTheMiddleOnlyWhileThereAreNoRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty list with a text") << u"Drop release notes here"_qs << 0 << true;
        QTest::newRow("rows") << u"Drop release notes here"_qs << 3 << false;
        QTest::newRow("no text") << QString() << 0 << false;
    }

    void emptyText_showsInTheMiddleOnlyWhileThereAreNoRows()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(bool, shown);
        Fixture f(2);
        f.list->SetHasHeading(true);
        for (int i = 0; i < rows; ++i)
            f.list->AddRow({u"row"_qs, u"cell"_qs});
        f.list->SetEmptyText(text);
        QVERIFY(f.show());
        // Ink in a band across the middle of the list, where no row of three reaches.
        const auto inkInTheMiddle = [&f] {
            const QImage image = f.list->viewport()->grab().toImage();
            // A pixel counts as ink when its contrast with the Base colour is above 1.5; more than
            // 20 such pixels in the 21-row band mean text is shown.
            const QColor base = f.list->palette().color(QPalette::Base);
            const int middle = image.height() / 2;
            int ink = 0;
            for (int y = middle - 10; y <= middle + 10; ++y) {
                for (int x = 0; x < image.width(); ++x)
                    ink += ThemeColors::Contrast(image.pixelColor(x, y), base) > 1.5 ? 1 : 0;
            }
            return ink > 20;
        };
        QCOMPARE(inkInTheMiddle(), shown);
        // Once its rows are gone, the list shows its text.
        if (rows > 0) {
            f.list->DeleteAllRows();
            // Expected only when the list has a non-empty text to show.
            QCOMPARE(inkInTheMiddle(), !text.isEmpty());
        }
    }

    // A line break or other control character in a cell shows as a mark on the cell's one line;
    // the rows keep one height (the first row's sets it for all).
    void cellText_staysOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A line feed is drawn as a single mark character in its place.
        QTest::newRow("a line feed") << u"notes with a\nline feed.txt"_qs << u"notes with a\u23CEline feed.txt"_qs;
        // CR LF together becomes one mark, not two.
        QTest::newRow("CR LF") << u"one\r\ntwo"_qs << u"one\u23CEtwo"_qs;
        // A tab shows as a blank.
        QTest::newRow("a tab") << u"one\ttwo"_qs << u"one two"_qs;
    }

    void cellText_staysOnOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Fixture f(1);
        f.list->AddRow({text});
        f.list->AddRow({u"plain"_qs});
        QVERIFY(f.show());
        const QModelIndex first = f.list->model()->index(0, 0);
        QStyleOptionViewItem option;
        option.initFrom(f.list);
        option.rect = f.list->visualRect(first);
        // The hint for the row with the control character must equal the hint for the plain row,
        // so the text is not laid out over several lines.
        QCOMPARE(f.list->itemDelegate()->sizeHint(option, first).height(),
            f.list->itemDelegate()->sizeHint(option, f.list->model()->index(1, 0)).height());
        QCOMPARE(f.list->visualRect(first).height(), f.list->visualRect(f.list->model()->index(1, 0)).height());
        // What is drawn is the marked text: the same pixels as a list whose row holds it.
        Fixture marked(1);
        marked.list->AddRow({shown});
        marked.list->AddRow({u"plain"_qs});
        // Neither list shows a current row.
        for (ListBox* list : {f.list, marked.list}) {
            // Without focus and without a current row, neither grab shows a focus frame, so the
            // pixels can only differ in the text.
            list->setFocusPolicy(Qt::NoFocus);
            list->clearFocus();
            list->selectionModel()->clearCurrentIndex();
        }
        QVERIFY(marked.show());
        const QRect cell = f.list->visualRect(first);
        // Both lists have the same geometry, so the same rectangle compares the same cell in each.
        QCOMPARE(f.list->viewport()->grab(cell).toImage(), marked.list->viewport()->grab(cell).toImage());
        // The cell keeps its text.
        QCOMPARE(f.list->Cell(0, 0), text);
    }

    // A cell of megabytes shows by its beginning, cut between characters, with an ellipsis after
    // it and its line feeds as blanks; the cell itself stays whole. Both ways a list holds a table's
    // rows: read from the table's UTF-8 in place, and from its text.
    void hugeCell_showsItsBeginningOnly_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("UTF-8 in place") << true;
        QTest::newRow("text") << false;
    }

    void hugeCell_showsItsBeginningOnly()
    {
        QFETCH(bool, utf8);
        // Three-byte characters, so that the cut falls inside one at most offsets.
        QString note = u"Start\nthen "_qs;
        // The loop runs until the note is at least 3,000,000 UTF-16 units long, far more than the
        // list shows.
        while (note.size() < 3'000'000)
            note += u"\u20AC\u00E9x "_qs;
        std::shared_ptr<StringTable> table;
        if (utf8) {
            auto markdown = std::make_shared<ReleaseNoteList_Markdown>();
            // Line feeds become blanks so that the whole note is one line of the markdown text.
            // QString::replace changes note itself.
            markdown->AddText(u"## 1.0\n\n"_qs + note.replace(u'\n', u' ') + u'\n');
            table = markdown;
        } else {
            table = std::make_shared<GridTable>(QStringList {u"Note"_qs}, QList<QStringList> {{note}});
        }
        // The note is the table's last column in both cases.
        const int column = table->ColCount() - 1;
        QString whole;
        table->GetItem(whole, 0, column);
        QVERIFY(whole.size() > 1'000'000);
        Fixture f(table->ColCount());
        f.list->AddTableRows(table, {0});
        const QString shown = f.list->model()->index(0, column).data().toString();
        // The test allows at most 4001 characters here.
        QVERIFY2(shown.size() <= 4001, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.size() > 1000);
        QVERIFY(shown.endsWith(u'\u2026'));
        // No replacement character, so in the UTF-8 case the cut did not split a multi-byte
        // character.
        QVERIFY(!shown.contains(QChar::ReplacementCharacter));
        QVERIFY(!shown.contains(u'\n'));
        // Without the ellipsis, the shown text is the start of the whole note with its line feeds
        // turned into blanks.
        QVERIFY(whole.replace(u'\n', u' ').startsWith(shown.chopped(1)));
        // The edit role gives the whole cell, not the shortened text.
        QCOMPARE(f.list->model()->index(0, column).data(Qt::EditRole).toString().size(), whole.size());
    }

    void rowHeightAndTextSize()
    {
        Fixture f(1);
        f.list->AddRow({u"row"_qs});
        QVERIFY(f.show());
        const QModelIndex first = f.list->model()->index(0, 0);
        f.list->SetTextSize(8);
        const int small = f.list->visualRect(first).height();
        f.list->SetTextSize(20);
        QCOMPARE(f.list->font().pointSize(), 20);
        const int automatic = f.list->visualRect(first).height();
        QVERIFY(automatic > small);
        f.list->SetDefaultRowHeight(40);
        QCOMPARE(f.list->visualRect(first).height(), 40);
        // -1 returns to the automatic height, as the two checks after it confirm.
        f.list->SetDefaultRowHeight(-1);
        QCOMPARE(f.list->visualRect(first).height(), automatic);
        QCOMPARE(f.list->DefaultRowHeight(), -1);
    }

    void dragReorder_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("newPosition");
        // The destination counts rows before the move: A and B go in before E, giving CDABE, and A
        // ends up at row 2.
        QTest::newRow("two rows down") << QList<int> {0, 1} << 4 << u"CDABE"_qs << 2;
        QTest::newRow("one row to the top") << QList<int> {3} << 0 << u"DABCE"_qs << 0;
        // Destination 5 is past the last row, so B moves to the end, at row 4.
        QTest::newRow("to the end") << QList<int> {1} << 5 << u"ACDEB"_qs << 4;
        // A and E, which are apart, move together to a place before C, giving BAECD, with A at row
        // 1.
        QTest::newRow("apart rows gather") << QList<int> {0, 4} << 2 << u"BAECD"_qs << 1;
        // Dropping C just before D leaves the order as it was, and C stays at row 2.
        QTest::newRow("onto itself") << QList<int> {2} << 3 << u"ABCDE"_qs << 2;
    }

    void dragReorder()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, destination);
        QFETCH(QString, order);
        QFETCH(int, newPosition);
        Fixture f(1);
        f.list->SetEnableDragReorder(true);
        for (QChar c : u"ABCDE"_qs) {
            f.list->AddRow({QString(c)});
            // Each row's tag is its letter in lower case, so the check after the move shows that
            // each tag travelled with its row.
            f.list->SetCellTag(f.list->LastIndex(), 0, QString(c).toLower());
        }
        QList<int> reported;
        // parentRow is -1 for these flat rows, and the handler checks that it runs before any row
        // has moved.
        connect(f.list, &ListBox::DragReorderRows, f.list, [&](int position, int parentRow, bool&) {
            reported.append(position);
            QCOMPARE(parentRow, -1);
            QCOMPARE(f.list->Cell(0, 0), u"A"_qs); // raised before the rows move
        });
        QVERIFY(f.list->DropRowsAt(rows, destination));
        QCOMPARE(f.column(0).join(QString()), order);
        for (int r = 0; r < 5; ++r)
            QCOMPARE(f.list->CellTag(r, 0).toString(), f.list->Cell(r, 0).toLower());
        QCOMPARE(reported, QList<int> {newPosition});
        QCOMPARE(f.list->SelCount(), int(rows.size())); // the moved rows are selected
        QCOMPARE(f.list->ListIndex(), newPosition);
    }

    void drop_movesRowsOfThisListOnly()
    {
        Fixture f(1);
        f.list->SetEnableDragReorder(true);
        for (QChar c : u"ABCDE"_qs)
            f.list->AddRow({QString(c)});
        QVERIFY(f.show());
        auto dropOn = [&](ListBox* from, QList<int> rows, int row, int dy) {
            QModelIndexList indexes;
            for (int r : rows)
                indexes.append(from->model()->index(r, 0));
            // QAbstractItemModel::mimeData returns a new object that the caller owns; the
            // unique_ptr deletes it.
            std::unique_ptr<QMimeData> mime(from->model()->mimeData(indexes));
            const QPoint at = f.cellCentre(row, 0) + QPoint(0, dy);
            // Sends enter, move and drop in that order, as a real drag would, and returns whether
            // the list accepted the drop.
            QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.list->viewport(), &enter);
            QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.list->viewport(), &move);
            QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(f.list->viewport(), &drop);
            return drop.isAccepted();
        };
        // Dropped on the lower half of row 3: the rows go after it.
        QVERIFY(dropOn(f.list, {0}, 3, 3));
        // A dropped after D: BCDAE.
        QCOMPARE(f.column(0).join(QString()), u"BCDAE"_qs);
        // Upper half of row 1: before it.
        QVERIFY(dropOn(f.list, {4}, 1, -3));
        // In BCDAE, row 1 is C, so E goes in before C: BECDA.
        QCOMPARE(f.column(0).join(QString()), u"BECDA"_qs);

        // An owner that answers DragReorderRows keeps the rows where they are.
        auto veto = connect(f.list, &ListBox::DragReorderRows, f.list, [](int, int, bool& handled) { handled = true; });
        dropOn(f.list, {0}, 4, 3);
        QCOMPARE(f.column(0).join(QString()), u"BECDA"_qs);
        // Removes the veto so that the next drop is judged only by where it comes from.
        disconnect(veto);

        // Rows from another list are not taken.
        Fixture other(1);
        other.list->AddRow({u"X"_qs});
        // The data comes from another list's model, so the drop is refused and this list's rows do
        // not change.
        QVERIFY(!dropOn(other.list, {0}, 0, 0));
        QCOMPARE(f.column(0).join(QString()), u"BECDA"_qs);
    }

    void columnCount_shrinkDropsCellsOfRemovedColumns()
    {
        Fixture f(3);
        f.list->AddRow({u"a"_qs, u"b"_qs, u"c"_qs});
        f.list->SetCellUnderline(0, 2, true);
        f.list->SetColumnCount(2);
        f.list->SetColumnCount(3);
        // Shrinking to two columns dropped the third column's text and underline; growing back
        // gives an empty, plain cell.
        QCOMPARE(f.list->Cell(0, 2), QString());
        QVERIFY(!f.list->CellUnderline(0, 2));
        QCOMPARE(f.list->Cell(0, 1), u"b"_qs);
        // A column underlined as a whole goes with its column too.
        f.list->SetColumnUnderline(2, true);
        f.list->SetColumnCount(2);
        f.list->SetColumnCount(3);
        QVERIFY(!f.list->CellUnderline(0, 2));
    }
};

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"

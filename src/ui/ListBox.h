// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "StringTableList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <functional>

class ListBoxModel;
class QPainter;

// A multi-column list: rows of text cells with tags, check-box columns, underlined cells,
// headings, column widths given as text ("60,40,*"), multiple selection, rows reordered by
// dragging, and sorting by a click on a heading. Rows and columns are 0-based.
//
// Events that the owner may answer carry a `bool& handled` argument; they are emitted directly,
// so connect them with a direct connection. An unanswered event (handled left false) lets the
// list do what it does by default.
class ListBox : public QTreeView, public StringTableList
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)

public:
    enum ColumnTypes {
        TypeDefault = 0,
        TypeCheckbox = 2,
    };

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // The operations of StringTableList.
    void DeleteAllRows() override;
    void SetColumnCount(int count) override;
    void SetHeading(int column, const QString& text) override;
    int ListCount() const override;
    void AddRow() override;
    void SetCellTag(int row, int column, int tag) override;
    void SetCell(int row, int column, const QString& text) override;
    void AddTableRows(const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows) override;

    // Rows.
    void AddRow(const QStringList& cells);
    void InsertRow(int row, const QStringList& cells = {});
    // Inserts the rows before row in one step, the first of them at row.
    void InsertRows(int row, const QList<QStringList>& rows);
    void RemoveRow(int row);
    int LastIndex() const { return mLastIndex; }

    // Columns and headings.
    int ColumnCount() const;
    QString Heading(int column) const;
    bool HasHeading() const;
    void SetHasHeading(bool shown);
    int ColumnType(int column) const;
    void SetColumnType(int column, int type);
    Qt::Alignment ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    bool ColumnResizable(int column) const;
    void SetColumnResizable(int column, bool resizable);
    // Comma-separated widths, one per column: pixels ("60", "71.5"), a share of the list's width
    // ("25%"), or a share of what is left ("*", "2*"). Columns without an entry share what is left
    // as "*" does. A width of 0 hides the column.
    QString ColumnWidths() const;
    void SetColumnWidths(const QString& widths);
    static QList<int> ColumnPixelWidths(const QString& widths, int columns, int available, int minimumShare = 0);

    // Cells.
    QString Cell(int row, int column) const;
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    bool CellUnderline(int row, int column) const;
    void SetCellUnderline(int row, int column, bool underline);
    // Every cell of the column, also of rows added later; SetCellUnderline sets single cells against it.
    bool ColumnUnderline(int column) const;
    void SetColumnUnderline(int column, bool underline);

    // Look. A text size of 0 is the application's; a row height of -1 follows the text.
    int TextSize() const { return mTextSize; }
    void SetTextSize(int points);
    int DefaultRowHeight() const { return mDefaultRowHeight; }
    void SetDefaultRowHeight(int pixels);

    // Selection. SelectAll and SetSelectedRows change the selection in one step, which matters
    // for long lists: selecting a million rows one by one is slow.
    bool MultipleSelection() const;
    void SetMultipleSelection(bool multiple);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int ListIndex() const;
    void SetListIndex(int row);
    int SelCount() const;
    QList<int> SelectedRows() const;
    void SetSelectedRows(const QList<int>& rows);
    void DeselectAll();

    // Dragging rows to another place in the list.
    bool EnableDragReorder() const { return mDragReorder; }
    void SetEnableDragReorder(bool enable);
    // Moves the given rows as a drop before row destination would; returns false when the owner
    // answered DragReorderRows.
    bool DropRowsAt(const QList<int>& rows, int destination);

    // Sorting; a click on a heading sorts by that column (again: the other way round).
    void SortByColumn(int column, Qt::SortOrder order);
    // A column whose cells sort by compare (negative, 0, positive) rather than by their text, such
    // as versions in release order; rows that compare equal keep their order. Kept across loads.
    void SetColumnSortCompare(int column, std::function<int(const QString& a, const QString& b)> compare);
    int SortedColumn() const { return mSortColumn; }
    Qt::SortOrder SortOrder() const { return mSortOrder; }
    // Shows the heading's sort mark for rows that their owner put in that order (-1: none).
    void ShowSortIndicator(int column, Qt::SortOrder order);

    ListBoxModel* listModel() const { return mModel; }

    // A text shown in the middle of the list while it has no rows, saying how to fill it; empty
    // for none.
    QString EmptyText() const { return mEmptyText; }
    void SetEmptyText(const QString& text);

Q_SIGNALS:
    // The selection changed.
    void Change();
    // The user toggled the check box of a cell.
    void CellAction(int row, int column);
    // A press on a cell, x and y relative to the cell; handled keeps the list from selecting.
    void CellClick(int row, int column, int x, int y, bool& handled);
    // Before a cell's text is drawn, with the painter's pen set to the text colour; a receiver may
    // change the pen, or draw the text itself and answer handled. x and y: the text's origin.
    void CellTextPaint(QPainter* g, int row, int column, int x, int y, bool& handled);
    // A key press; key is the typed character, or the control character of keys such as Backspace
    // (8), Delete (127), Return (13) and the arrows (28 to 31).
    void KeyDown(const QString& key, bool& handled);
    // A click on a heading; handled keeps the list from sorting.
    void HeaderPressed(int column, bool& handled);
    // Dragged rows are about to move; newPosition is the row the first of them will be once
    // moved (parentRow is always -1: the list has no child rows). handled keeps them in place.
    void DragReorderRows(int newPosition, int parentRow, bool& handled);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ListBoxDelegate;

    void applyColumnWidths();
    void onSectionResized(int column, int oldSize, int newSize);
    void onHeaderClicked(int column);
    void afterShapeChange();
    int dropRow(const QPoint& position) const;
    bool paintsCellText() const;
    static QString keyText(const QKeyEvent* event);

    ListBoxModel* mModel = nullptr;
    QString mColumnWidths;
    QString mEmptyText;
    int mTextSize = 0;
    int mDefaultRowHeight = -1;
    int mLastIndex = -1;
    bool mDragReorder = false;
    bool mApplyingWidths = false;
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};

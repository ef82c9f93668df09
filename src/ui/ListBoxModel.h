// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class StringTable;

// The rows of a ListBox. A row is either plain (its cells hold their own text) or shown from a
// table (its text is read from the table when asked for, every LF shown as a blank, and its tag in
// column 0 is its table row). Loading a whole table therefore stores one number per row. Setting
// the text of a table row's cell turns the row into a plain one.
//
// Cell changes are announced in batches: a run of setters costs one dataChanged at the next turn
// of the event loop (or before the next change of shape), not one per cell, because a view reacts
// to each announcement.
class ListBoxModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBoxModel)

public:
    enum Role {
        UnderlineRole = Qt::UserRole + 1,
        TagRole,
    };
    enum ColumnTypes {
        TypeDefault = 0,
        TypeCheckbox = 2,
    };

    explicit ListBoxModel(QObject* parent = nullptr);
    ~ListBoxModel() override;

    // A view asks for the index of each row as it lays out a million of them: made without asking
    // for the counts through virtual calls.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // The rows carried by a drag that started in this model; empty for any other drag.
    QList<int> draggedRows(const QMimeData* data) const;

    void clear();
    void setColumns(int count);
    void appendRows(int count);
    void insertRowAt(int row);
    // Inserts count empty rows at once before row.
    void insertRowsAt(int row, int count);
    void removeRowAt(int row);
    void appendTableRows(const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows);
    // Moves the given rows (ascending, no repeats), keeping their order, so that they stand before
    // the row that was at destination (rowCount() for the end). Returns the first row of the block.
    int moveRowsTo(const QList<int>& rows, int destination);

    QString cell(int row, int column) const;
    // The cell as the list shows it: a very long text by its beginning.
    QString shownCell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    bool cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    bool cellUnderline(int row, int column) const;
    void setCellUnderline(int row, int column, bool underline);
    // Gives every cell of the column the underline, in the rows there are and in the rows added
    // later, at the cost of one flag: a million rows need no change each. setCellUnderline then sets
    // single cells against it.
    bool columnUnderline(int column) const;
    void setColumnUnderline(int column, bool underline);

    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    int columnType(int column) const;
    void setColumnType(int column, int type);
    Qt::Alignment columnAlignment(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setRowsDraggable(bool draggable);
    // Sorts the column by compare (negative, 0, positive as a is before, with, after b) instead of
    // by text. compare must order the distinct texts consistently; each is ranked once, so it may
    // be slow. An empty function restores the text order.
    using Compare = std::function<int(const QString& a, const QString& b)>;
    void setColumnCompare(int column, Compare compare);

    // Announces pending cell changes at once.
    void flushChanges();

Q_SIGNALS:
    // The user toggled a check box (through the view), not code.
    void checkToggled(int row, int column);

private:
    struct Cell
    {
        QString text;
        QVariant tag;
        bool checked = false;
        bool underline = false; // columns from UnderlineBits on: differs from the column's
    };
    struct RowData
    {
        std::vector<Cell> cells;
    };
    struct Row
    {
        int tableRow = -1; // >= 0: the text comes from the table
        quint32 underline = 0; // one bit per column below UnderlineBits: differs from the column's
        std::unique_ptr<RowData> data;
    };
    static constexpr int UnderlineBits = 32;

    void checkRow(int row) const;
    void checkCell(int row, int column) const;
    Cell& writableCell(int row, int column);
    const Cell* existingCell(int row, int column) const;
    void makePlain(Row& row);
    void makeAllPlain();
    void noteChanged(int row, int column);
    void applyPermutation(const std::vector<int>& newOrder);
    std::vector<int> orderByCompare(int column, const Compare& compare, Qt::SortOrder order) const;

    std::vector<Row> mRows;
    std::shared_ptr<const StringTable> mTable;
    int mColumns = 0;
    QStringList mHeadings;
    QList<int> mColumnTypes;
    QList<Qt::Alignment> mAlignments;
    QList<bool> mColumnUnderlines;
    bool mRowsDraggable = false;
    QHash<int, Compare> mCompares;

    // Pending dataChanged rectangle; mChangeTop < 0 when nothing is pending.
    int mChangeTop = -1;
    int mChangeBottom = -1;
    int mChangeLeft = -1;
    int mChangeRight = -1;
    bool mFlushQueued = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ListBoxModel.h"

#include "Exceptions.h"
#include "StringHelpers.h"
#include "StringTable.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <numeric>

namespace {

// Serves as the table model behind the list view, where each row is either plain cells or a
// reference into a shared StringTable whose text is read when needed. A row gets its own cell
// storage only when something is written to it, and a table row is turned into plain text before
// its text is edited or when rows from another table are appended. Cell edits are gathered into
// one rectangle and announced by a queued flush, and every structural change flushes first.
// Sorting and drag moves each build a new order of row indexes and go through applyPermutation,
// which also moves persistent indexes. Dragged rows travel under this mime type together with the
// process id and the model's address, so only drops back into this model are accepted.
const QString RowsMimeType = QStringLiteral("application/x-quorlin-listbox-rows");

} // namespace

ListBoxModel::ListBoxModel(QObject* parent)
    : QAbstractTableModel(parent)
{ }

ListBoxModel::~ListBoxModel() = default;

QModelIndex ListBoxModel::index(int row, int column, const QModelIndex& parent) const
{
    // Any index with a parent or outside the current rows and columns is invalid, so views treat
    // the model as a flat table with no child rows.
    if (parent.isValid() || row < 0 || column < 0 || row >= int(mRows.size()) || column >= mColumns)
        return {};
    return createIndex(row, column);
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mColumns;
}

// Throws OutOfBoundsException for a row outside 0 to rowCount()-1. The public accessors call it,
// through checkCell, before they index mRows, and the unchecked helpers below rely on that.
void ListBoxModel::checkRow(int row) const
{
    if (row < 0 || row >= int(mRows.size()))
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds (%2 rows)").arg(row).arg(mRows.size()));
}

void ListBoxModel::checkCell(int row, int column) const
{
    checkRow(row);
    if (column < 0 || column >= mColumns)
        throw OutOfBoundsException(
            QStringLiteral("List column %1 out of bounds (%2 columns)").arg(column).arg(mColumns));
}

// Reads without allocating. A row that was never written, or whose cell list is shorter than
// column, yields null, and callers fall back to empty text, no tag, unchecked and no underline
// difference. Row must already be in range.
const ListBoxModel::Cell* ListBoxModel::existingCell(int row, int column) const
{
    const Row& r = mRows[size_t(row)];
    if (!r.data || column >= int(r.data->cells.size()))
        return nullptr;
    return &r.data->cells[size_t(column)];
}

// Allocates a row's RowData on its first write, with one cell per column. The returned reference
// stays valid only until that row's cells are resized or the row moves.
ListBoxModel::Cell& ListBoxModel::writableCell(int row, int column)
{
    Row& r = mRows[size_t(row)];
    if (!r.data) {
        r.data = std::make_unique<RowData>();
        r.data->cells.resize(size_t(mColumns));
        // A table row keeps its table row as the tag of column 0 until someone sets another.
        if (r.tableRow >= 0 && mColumns > 0)
            r.data->cells[0].tag = r.tableRow;
    }
    // A row can hold fewer cells than mColumns if columns were added after its data was made.
    if (column >= int(r.data->cells.size()))
        r.data->cells.resize(size_t(std::max(mColumns, column + 1)));
    return r.data->cells[size_t(column)];
}

// Copies a table row's text into plain cells, with line breaks shown as spaces just as cell()
// shows them, and then detaches the row from the table. Plain rows are left alone. The index is
// recovered from the row's address, so row must be an element of mRows.
void ListBoxModel::makePlain(Row& row)
{
    if (row.tableRow < 0)
        return;
    const int index = int(&row - mRows.data());
    QString text;
    for (int c = 0; c < mColumns; ++c) {
        mTable->GetItem(text, row.tableRow, c);
        writableCell(index, c).text = text.replace(u'\n', u' ');
    }
    // tableRow is cleared only after the loop, so the first writableCell call still sees it and
    // keeps it as column 0's tag.
    row.tableRow = -1;
}

void ListBoxModel::makeAllPlain()
{
    for (Row& row : mRows)
        makePlain(row);
}

QString ListBoxModel::cell(int row, int column) const
{
    checkCell(row, column);
    const Row& r = mRows[size_t(row)];
    // Table rows read through to the table on every call, and a column the table lacks reads as
    // empty.
    if (r.tableRow >= 0) {
        QString text;
        if (column < mTable->ColCount())
            mTable->GetItem(text, r.tableRow, column);
        return text.replace(u'\n', u' ');
    }
    const Cell* c = existingCell(row, column);
    return c ? c->text : QString();
}

// A row shows on one line, of which a few thousand characters are more than any list is wide: a
// note of megabytes is shown by its beginning, and laid out and painted at that length.
QString ListBoxModel::shownCell(int row, int column) const
{
    // Table rows are cut in their UTF-8 bytes before any QString is built for the whole cell. The
    // cut moves back over continuation bytes (10xxxxxx) so that no character is split; a cut
    // landing on the second byte of a two-byte character moves back one byte.
    constexpr qsizetype Longest = 4000;
    checkCell(row, column);
    const Row& r = mRows[size_t(row)];
    QByteArrayView bytes;
    if (r.tableRow >= 0 && column < mTable->ColCount() && mTable->CellUtf8(bytes, r.tableRow, column)
        && bytes.size() > Longest) {
        qsizetype cut = Longest;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        return QString::fromUtf8(bytes.first(cut)).replace(u'\n', u' ') + u'…';
    }
    // Plain cells, and table cells of at most Longest bytes, are cut in UTF-16 units instead.
    QString text = cell(row, column);
    if (text.size() > Longest)
        text = text.left(Longest) + u'…';
    return text;
}

void ListBoxModel::setCell(int row, int column, const QString& text)
{
    checkCell(row, column);
    // Without makePlain a table row would keep showing the table's text, because cell() reads the
    // table first. The row's other cells stay as they were, now as plain copies.
    makePlain(mRows[size_t(row)]);
    writableCell(row, column).text = text;
    // The change is only recorded here; the view hears of it when flushChanges runs, either from
    // the queued call or from the next structural change.
    noteChanged(row, column);
}

QVariant ListBoxModel::cellTag(int row, int column) const
{
    checkCell(row, column);
    if (const Cell* c = existingCell(row, column))
        return c->tag;
    const Row& r = mRows[size_t(row)];
    // This matches the tag that writableCell stores when it makes data, so the tag reads the same
    // before and after a row gets data of its own.
    if (column == 0 && r.tableRow >= 0)
        return r.tableRow;
    return {};
}

void ListBoxModel::setCellTag(int row, int column, const QVariant& tag)
{
    checkCell(row, column);
    writableCell(row, column).tag = tag;
}

bool ListBoxModel::cellCheck(int row, int column) const
{
    checkCell(row, column);
    const Cell* c = existingCell(row, column);
    return c && c->checked;
}

void ListBoxModel::setCellCheck(int row, int column, bool checked)
{
    checkCell(row, column);
    // Returning early when nothing changes avoids allocating a RowData for a row that merely reads
    // as unchecked.
    if (cellCheck(row, column) == checked)
        return;
    writableCell(row, column).checked = checked;
    noteChanged(row, column);
}

// A cell's underline is its column's, unless the cell's own bit says it differs.
bool ListBoxModel::cellUnderline(int row, int column) const
{
    checkCell(row, column);
    bool differs = false;
    // Columns below UnderlineBits keep the difference as a bit in the row, so they need no
    // RowData, while higher columns keep it in the cell. For example, with the column underlined
    // and the cell's bit set, differs is true and the cell shows no underline.
    if (column < UnderlineBits) {
        differs = mRows[size_t(row)].underline & (1u << column);
    } else if (const Cell* c = existingCell(row, column)) {
        differs = c->underline;
    }
    return differs != mColumnUnderlines[column];
}

void ListBoxModel::setCellUnderline(int row, int column, bool underline)
{
    checkCell(row, column);
    if (cellUnderline(row, column) == underline)
        return;
    if (column < UnderlineBits) {
        // XOR flips the stored difference, which is enough because the early return has already
        // made sure the shown state must change.
        mRows[size_t(row)].underline ^= 1u << column;
    } else {
        Cell& cell = writableCell(row, column);
        cell.underline = !cell.underline;
    }
    noteChanged(row, column);
}

bool ListBoxModel::columnUnderline(int column) const
{
    if (column < 0 || column >= mColumns)
        throw OutOfBoundsException(
            QStringLiteral("List column %1 out of bounds (%2 columns)").arg(column).arg(mColumns));
    return mColumnUnderlines[column];
}

void ListBoxModel::setColumnUnderline(int column, bool underline)
{
    bool changed = columnUnderline(column) != underline;
    mColumnUnderlines[column] = underline;
    // Cells set against the column's old state take the new one too.
    if (column < UnderlineBits) {
        const quint32 bit = 1u << column;
        for (Row& row : mRows) {
            // changed also becomes true when any row had a difference, since clearing it flips
            // that cell's shown state.
            changed = changed || (row.underline & bit);
            row.underline &= ~bit;
        }
    } else {
        for (Row& row : mRows) {
            if (row.data && column < int(row.data->cells.size())) {
                changed = changed || row.data->cells[size_t(column)].underline;
                row.data->cells[size_t(column)].underline = false;
            }
        }
    }
    // Announced at once: a view that is to lay out its rows anyway (after a reset, say) takes no
    // notice, where one announcement later would make it look at every row.
    if (changed && !mRows.empty()) {
        flushChanges();
        // Flushing first announces pending cell changes before this one, rather than after it and
        // separately.
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column), {UnderlineRole});
    }
}

QString ListBoxModel::heading(int column) const
{
    return column >= 0 && column < mHeadings.size() ? mHeadings[column] : QString();
}

void ListBoxModel::setHeading(int column, const QString& text)
{
    if (column < 0 || column >= mColumns)
        throw OutOfBoundsException(
            QStringLiteral("List column %1 out of bounds (%2 columns)").arg(column).arg(mColumns));
    mHeadings[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int ListBoxModel::columnType(int column) const
{
    // Columns out of range read as TypeDefault instead of throwing, since data() and flags() ask
    // about any column.
    return column >= 0 && column < mColumnTypes.size() ? mColumnTypes[column] : int(TypeDefault);
}

void ListBoxModel::setColumnType(int column, int type)
{
    if (column < 0 || column >= mColumns)
        throw OutOfBoundsException(
            QStringLiteral("List column %1 out of bounds (%2 columns)").arg(column).arg(mColumns));
    mColumnTypes[column] = type;
    // Both the check state and the item flags depend on the type, so the whole column is announced
    // with no role list.
    if (!mRows.empty()) {
        flushChanges();
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
    }
}

Qt::Alignment ListBoxModel::columnAlignment(int column) const
{
    return column >= 0 && column < mAlignments.size() ? mAlignments[column] : Qt::Alignment(Qt::AlignLeft);
}

void ListBoxModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= mColumns)
        throw OutOfBoundsException(
            QStringLiteral("List column %1 out of bounds (%2 columns)").arg(column).arg(mColumns));
    // Only the horizontal part is kept, because data() adds Qt::AlignVCenter itself.
    mAlignments[column] = alignment & Qt::AlignHorizontal_Mask;
    if (!mRows.empty()) {
        flushChanges();
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
    }
}

void ListBoxModel::setRowsDraggable(bool draggable)
{
    mRowsDraggable = draggable;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    // checkIndex turns away invalid indexes, other models' indexes and out-of-range indexes, so
    // the throwing accessors below are never reached with a bad index.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // DisplayRole gives the cut text used for layout and painting, while EditRole gives the
        // full text.
        return shownCell(row, column);
    case Qt::EditRole:
        return cell(row, column);
    case Qt::CheckStateRole:
        if (columnType(column) != TypeCheckbox)
            return {};
        return int(cellCheck(row, column) ? Qt::Checked : Qt::Unchecked);
    case Qt::TextAlignmentRole:
        return int(columnAlignment(column) | Qt::AlignVCenter);
    case UnderlineRole:
        return cellUnderline(row, column);
    case TagRole:
        return cellTag(row, column);
    default:
        return {};
    }
}

bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Only check boxes can be changed through the view; text changes go through setCell.
    if (role != Qt::CheckStateRole || columnType(index.column()) != TypeCheckbox)
        return false;
    setCellCheck(index.row(), index.column(), value.toInt() == int(Qt::Checked));
    // checkToggled is emitted even when the cell already had this state, since setCellCheck
    // reports nothing back.
    Q_EMIT checkToggled(index.row(), index.column());
    return true;
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= mColumns)
        return {};
    return mHeadings[section];
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the list itself, and marking it drop-enabled lets rows be
    // dropped between or below other rows, not only onto them.
    if (!index.isValid())
        return mRowsDraggable ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (columnType(index.column()) == TypeCheckbox)
        f |= Qt::ItemIsUserCheckable;
    if (mRowsDraggable)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

void ListBoxModel::clear()
{
    beginResetModel();
    // Pending changes are dropped along with the rows. With mChangeTop at -1, a queued flush finds
    // nothing and cannot announce rows that are gone.
    mRows.clear();
    mTable.reset();
    mChangeTop = -1;
    endResetModel();
}

void ListBoxModel::setColumns(int count)
{
    count = std::max(0, count);
    if (count == mColumns)
        return;
    // Pending changes are announced while their rows and columns still have the numbers they were
    // recorded under.
    flushChanges();
    if (count > mColumns) {
        beginInsertColumns({}, mColumns, count - 1);
        mColumns = count;
        mHeadings.resize(count);
        mColumnTypes.resize(count, TypeDefault);
        mAlignments.resize(count, Qt::AlignLeft);
        mColumnUnderlines.resize(count, false);
        endInsertColumns();
        return;
    }
    beginRemoveColumns({}, count, mColumns - 1);
    mColumns = count;
    mHeadings.resize(count);
    mColumnTypes.resize(count);
    mAlignments.resize(count);
    mColumnUnderlines.resize(count);
    // Drops the underline bits of removed columns; for a count of 3, keep is 0b111. When count is
    // UnderlineBits or more, every bit belongs to a kept column and no shift is taken.
    const quint32 keep = count >= UnderlineBits ? ~0u : (1u << count) - 1;
    for (Row& row : mRows) {
        row.underline &= keep;
        if (row.data && int(row.data->cells.size()) > count)
            row.data->cells.resize(size_t(count));
    }
    endRemoveColumns();
}

void ListBoxModel::appendRows(int count)
{
    if (count <= 0)
        return;
    flushChanges();
    const int first = rowCount();
    beginInsertRows({}, first, first + count - 1);
    // New rows are default Rows: plain, with no data until something is written.
    mRows.resize(mRows.size() + size_t(count));
    endInsertRows();
}

void ListBoxModel::insertRowAt(int row)
{
    if (row < 0)
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds (%2 rows)").arg(row).arg(mRows.size()));
    // A row past the end appends, while a negative row throws.
    row = std::min(row, rowCount());
    flushChanges();
    beginInsertRows({}, row, row);
    mRows.insert(mRows.begin() + row, Row());
    endInsertRows();
}

void ListBoxModel::insertRowsAt(int row, int count)
{
    if (row < 0)
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds (%2 rows)").arg(row).arg(mRows.size()));
    if (count <= 0)
        return;
    row = std::min(row, rowCount());
    flushChanges();
    beginInsertRows({}, row, row + count - 1);
    // The new rows are built separately and moved in, so mRows shifts its tail once rather than
    // once per row.
    std::vector<Row> fresh(static_cast<size_t>(count));
    mRows.insert(mRows.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    endInsertRows();
}

void ListBoxModel::removeRowAt(int row)
{
    checkRow(row);
    flushChanges();
    beginRemoveRows({}, row, row);
    mRows.erase(mRows.begin() + row);
    endRemoveRows();
}

void ListBoxModel::appendTableRows(const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows)
{
    if (!table)
        throw NilObjectException(QStringLiteral("No table to show in the list"));
    // An empty list of rows does nothing, and the previous table stays attached.
    if (tableRows.isEmpty())
        return;
    const auto [low, high] = std::minmax_element(tableRows.begin(), tableRows.end());
    // Checking the smallest and the largest row bounds all the others.
    if (*low < 0 || *high >= table->RowCount())
        throw OutOfBoundsException(QStringLiteral("Table row out of bounds"));
    // Rows shown from another table keep their text as plain cells.
    if (mTable && mTable != table)
        makeAllPlain();
    flushChanges();

    const bool wasEmpty = mRows.empty();
    const int first = rowCount();
    // An empty list receives the rows through a model reset; otherwise they arrive as one
    // insertion at the end. Either way, views learn of all the rows in one notification.
    if (wasEmpty)
        beginResetModel();
    else
        beginInsertRows({}, first, first + int(tableRows.size()) - 1);
    mTable = table;
    mRows.reserve(mRows.size() + size_t(tableRows.size()));
    for (int tableRow : tableRows)
        mRows.push_back(Row {tableRow, 0, nullptr});
    if (wasEmpty)
        endResetModel();
    else
        endInsertRows();
}

// newOrder[i] is the old row that becomes row i, and it must name each old row exactly once.
// Persistent indexes such as the selection move along: for newOrder {2,0,1}, newRowOf is {1,2,0},
// so an index on old row 0 moves to row 1.
void ListBoxModel::applyPermutation(const std::vector<int>& newOrder)
{
    flushChanges();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> rows;
    rows.reserve(mRows.size());
    std::vector<int> newRowOf(mRows.size());
    for (size_t i = 0; i < newOrder.size(); ++i) {
        rows.push_back(std::move(mRows[size_t(newOrder[i])]));
        newRowOf[size_t(newOrder[i])] = int(i);
    }
    mRows = std::move(rows);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[size_t(index.row())], index.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// An empty compare removes the column's entry, so sort() goes back to comparing folded text.
// clear() leaves mCompares as it is.
void ListBoxModel::setColumnCompare(int column, Compare compare)
{
    if (compare)
        mCompares.insert(column, std::move(compare));
    else
        mCompares.remove(column);
}

// The distinct texts of the column are put in order once and ranked; the rows then go into one
// bucket per rank, in their order, so that rows of equal rank keep their order in either direction.
std::vector<int> ListBoxModel::orderByCompare(int column, const Compare& compare, Qt::SortOrder order) const
{
    QHash<QString, int> indexOf;
    QStringList distinct;
    std::vector<int> textOfRow(mRows.size());
    QString last;
    int lastIndex = -1;
    for (size_t i = 0; i < mRows.size(); ++i) {
        const QString text = cell(int(i), column);
        // Consecutive rows with the same text, common in a column that is already sorted, reuse
        // the last index without a hash lookup.
        if (lastIndex < 0 || text != last) {
            auto it = indexOf.constFind(text);
            if (it == indexOf.cend()) {
                it = indexOf.insert(text, int(distinct.size()));
                distinct.append(text);
            }
            last = text;
            lastIndex = *it;
        }
        textOfRow[i] = lastIndex;
    }
    const std::vector<int> rank = StringHelpers::Ranks(distinct, compare);
    // rank[t] is the rank of distinct text t. ranks is one more than the highest rank, or 1 when
    // there are no texts, so start always has room.
    const int ranks = rank.empty() ? 1 : *std::max_element(rank.begin(), rank.end()) + 1;
    // Counting sort by rank.
    std::vector<int> start(size_t(ranks) + 1, 0);
    for (int t : textOfRow) {
        // Descending order reverses the ranks rather than the rows, so rows of equal rank still
        // keep their original order.
        const int r = order == Qt::AscendingOrder ? rank[size_t(t)] : ranks - 1 - rank[size_t(t)];
        ++start[size_t(r) + 1];
    }
    for (size_t r = 1; r < start.size(); ++r)
        start[r] += start[r - 1];
    std::vector<int> newOrder(mRows.size());
    for (size_t i = 0; i < textOfRow.size(); ++i) {
        const int t = textOfRow[i];
        const int r = order == Qt::AscendingOrder ? rank[size_t(t)] : ranks - 1 - rank[size_t(t)];
        // Texts "b","a","b" with ranks b=1 and a=0, sorted ascending, give start {0,1,3} after the
        // prefix sums and newOrder {1,0,2}.
        newOrder[size_t(start[size_t(r)]++)] = int(i);
    }
    return newOrder;
}

void ListBoxModel::sort(int column, Qt::SortOrder order)
{
    // With fewer than two rows, or a column out of range, the order is left as it is and no layout
    // change is announced.
    if (column < 0 || column >= mColumns || mRows.size() < 2)
        return;
    if (const auto it = mCompares.constFind(column); it != mCompares.cend()) {
        applyPermutation(orderByCompare(column, *it, order));
        return;
    }
    // Each text is folded once, so that comparing two rows is a plain comparison; comparing
    // folded texts orders them as comparing without regard to case does.
    struct Key
    {
        QString text;
        int row;
    };
    std::vector<Key> keys(mRows.size());
    // QString's < compares UTF-16 code units, so the folded order does not depend on the locale.
    for (size_t i = 0; i < mRows.size(); ++i)
        keys[i] = Key {cell(int(i), column).toCaseFolded(), int(i)};
    // Rows with equal text keep their order in either direction.
    if (order == Qt::AscendingOrder)
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.text < b.text; });
    else
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return b.text < a.text; });
    std::vector<int> newOrder(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        newOrder[i] = keys[i].row;
    keys.clear();
    applyPermutation(newOrder);
}

// Places rows, in the order given, before old row destination, with the other rows keeping their
// order, and returns the new row of the first moved one. Destination is clamped to 0..n, where n
// means the end. For five rows, rows {1,3} and destination 4 give newOrder {0,2,1,3,4} and a
// return of 2.
int ListBoxModel::moveRowsTo(const QList<int>& rows, int destination)
{
    const int n = rowCount();
    destination = std::clamp(destination, 0, n);
    std::vector<char> moving(size_t(n), 0);
    for (int row : rows) {
        // Every row is checked before anything moves, so a bad row throws and leaves the order
        // unchanged.
        checkRow(row);
        moving[size_t(row)] = 1;
    }
    std::vector<int> newOrder;
    newOrder.reserve(size_t(n));
    int blockStart = 0;
    // i runs up to and including n, so a destination of n puts the block at the end.
    for (int i = 0; i <= n; ++i) {
        if (i == destination) {
            blockStart = int(newOrder.size());
            for (int row : rows)
                newOrder.push_back(row);
        }
        if (i < n && !moving[size_t(i)])
            newOrder.push_back(i);
    }
    applyPermutation(newOrder);
    return blockStart;
}

QStringList ListBoxModel::mimeTypes() const
{
    return {RowsMimeType};
}

QMimeData* ListBoxModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this)
            rows.append(index.row());
    }
    // Sorted and deduplicated because a selection yields one index for each column of each row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The process id and the model's address identify the source, which lets draggedRows refuse
    // drags from another list or another program.
    out << QCoreApplication::applicationPid() << quint64(quintptr(this)) << rows;
    auto* mime = new QMimeData;
    mime->setData(RowsMimeType, payload);
    return mime;
}

QList<int> ListBoxModel::draggedRows(const QMimeData* data) const
{
    if (!data || !data->hasFormat(RowsMimeType))
        return {};
    const QByteArray payload = data->data(RowsMimeType);
    QDataStream in(payload);
    qint64 pid = 0;
    quint64 model = 0;
    QList<int> rows;
    in >> pid >> model >> rows;
    // A read error, another source, or a row no longer in range all give an empty list, which
    // callers take as nothing to move.
    if (in.status() != QDataStream::Ok || pid != QCoreApplication::applicationPid() || model != quintptr(this))
        return {};
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            return {};
    }
    return rows;
}

Qt::DropActions ListBoxModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ListBoxModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// Widens one rectangle around all cells changed since the last flush and queues a single flush, so
// setting many cells announces one dataChanged. Changes at (2,1) and (5,0) give rows 2..5 and
// columns 0..1.
void ListBoxModel::noteChanged(int row, int column)
{
    if (mChangeTop < 0) {
        mChangeTop = mChangeBottom = row;
        mChangeLeft = mChangeRight = column;
    } else {
        mChangeTop = std::min(mChangeTop, row);
        mChangeBottom = std::max(mChangeBottom, row);
        mChangeLeft = std::min(mChangeLeft, column);
        mChangeRight = std::max(mChangeRight, column);
    }
    // mFlushQueued allows only one queued call at a time. If a structural change flushes early,
    // the queued call later finds nothing to do.
    if (!mFlushQueued) {
        mFlushQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                mFlushQueued = false;
                flushChanges();
            },
            Qt::QueuedConnection);
    }
}

void ListBoxModel::flushChanges()
{
    if (mChangeTop < 0)
        return;
    // The rectangle is clamped to the current row and column counts, and a rectangle left empty by
    // the clamp is not announced.
    const int bottom = std::min(mChangeBottom, rowCount() - 1);
    const int right = std::min(mChangeRight, mColumns - 1);
    const int top = mChangeTop;
    const int left = mChangeLeft;
    // mChangeTop is reset before emitting, so a slot that changes cells in response starts a new
    // rectangle.
    mChangeTop = -1;
    if (top <= bottom && left <= right)
        Q_EMIT dataChanged(index(top, left), index(bottom, right));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ListBox.h"

#include "ElidedLabel.h"
#include "Exceptions.h"
#include "ListBoxModel.h"
#include "Text.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

// Draws the cells of a ListBox: underlined cells, the fixed row height, and the CellTextPaint hook.
class ListBoxDelegate final : public QStyledItemDelegate
{
public:
    // The delegate is parented to the list, so the list owns it. It reads the list's row height
    // and paint hook on every call.
    explicit ListBoxDelegate(ListBox* list)
        : QStyledItemDelegate(list)
        , mList(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A positive mDefaultRowHeight replaces only the height; the width stays the style's.
        // SetDefaultRowHeight stores -1 for "no fixed height".
        if (mList->mDefaultRowHeight > 0)
            size.setHeight(mList->mDefaultRowHeight);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The custom path runs only while a slot is connected to CellTextPaint. With no slot,
        // cells paint exactly as Qt would.
        if (!mList->paintsCellText()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect
            = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        // The text is taken out of the option before drawControl, so the style draws background,
        // selection and focus but no text. The text is then drawn below, by the hook or elided
        // here.
        const QString text = std::exchange(opt.text, QString());
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        // The pen follows the cell's state: disabled, active window or inactive, then highlighted
        // text for a selected row.
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->setPen(opt.palette.color(
            group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(opt.font);
        // The baseline centres one line of text vertically. With a rect at top 10 and height 20,
        // font height 16 and ascent 12: 10 + 2 + 12 = 24.
        const int baseline = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
        bool handled = false;
        // The hook gets the painter, the cell and the text's left edge and baseline. Setting
        // handled to true means it has drawn the text itself, and the default drawing is skipped.
        Q_EMIT mList->CellTextPaint(painter, index.row(), index.column(), textRect.left(), baseline, handled);
        if (!handled)
            painter->drawText(
                textRect, int(opt.displayAlignment), metrics.elidedText(text, opt.textElideMode, textRect.width()));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A cell is underlined when the model's UnderlineRole says so; the font change also
        // reaches the default paint path.
        if (index.data(ListBoxModel::UnderlineRole).toBool())
            option->font.setUnderline(true);
        if (!(option->features & QStyleOptionViewItem::HasDisplay))
            return;
        // The cell's own text: Qt's display form has turned its line feeds into line separators.
        QString text = index.data(Qt::DisplayRole).toString();
        // A long note is shaped in full before it is elided, and shaping is most of what painting
        // a row costs. Text beyond what the cell could show even in its narrowest letters is cut
        // first; the ellipsis keeps the cut visible when what is left happens to fit.
        const int room = option->rect.width();
        // Only texts over 64 characters are cut. With a 200-pixel cell and a 3-pixel '.', the
        // limit is 200 / 3 + 8 = 74 characters, plus the ellipsis.
        if (room > 0 && text.size() > 64) {
            const QFontMetrics metrics(option->font);
            // The max with 1 guards against a zero advance as the divisor.
            const int narrowest = std::max(1, metrics.horizontalAdvance(u'.'));
            const qsizetype limit = room / narrowest + 8;
            if (text.size() > limit) {
                text.truncate(limit);
                text.append(QChar(0x2026));
            }
        }
        // A cell is one line: a line break in its text (a file name may hold one) shows as a mark,
        // and the row keeps the height of the others.
        option->text = ElidedLabel::OneLine(text);
    }

private:
    ListBox* mList;
};

namespace {

// An empty entry or one ending in '*' takes a share of the width left after the fixed columns.
bool isShareEntry(const QString& entry)
{
    return entry.isEmpty() || entry.endsWith(u'*');
}

// A bare '*' or an empty entry weighs 1. Otherwise the number before the '*' is the weight, as
// read by Text::Val.
double shareWeight(const QString& entry)
{
    if (entry.size() <= 1)
        return 1;
    return Text::Val(entry.chopped(1));
}

} // namespace

// The model is parented to the list and owned by it.
ListBox::ListBox(QWidget* parent)
    : QTreeView(parent)
    , mModel(new ListBoxModel(this))
{
    setModel(mModel);
    setItemDelegate(new ListBoxDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(false);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(head, &QHeaderView::sectionClicked, this, &ListBox::onHeaderClicked);
    connect(head, &QHeaderView::sectionResized, this, &ListBox::onSectionResized);

    // Any change to the columns or a model reset recomputes the column widths. A check toggled in
    // the model is passed on as CellAction. Every selection change raises Change.
    connect(mModel, &ListBoxModel::checkToggled, this, &ListBox::CellAction);
    connect(mModel, &QAbstractItemModel::modelReset, this, &ListBox::afterShapeChange);
    connect(mModel, &QAbstractItemModel::columnsInserted, this, &ListBox::afterShapeChange);
    connect(mModel, &QAbstractItemModel::columnsRemoved, this, &ListBox::afterShapeChange);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT Change(); });
}

ListBox::~ListBox() = default;

// --- rows

void ListBox::DeleteAllRows()
{
    // The selection is read before the clear because the reset drops it without a
    // selectionChanged.
    const bool hadSelection = selectionModel()->hasSelection();
    mModel->clear();
    mLastIndex = -1;
    // The sort column is forgotten with the rows, so the next header click sorts ascending.
    mSortColumn = -1;
    header()->setSortIndicatorShown(false);
    // A reset clears the selection without telling anyone.
    if (hadSelection)
        Q_EMIT Change();
}

int ListBox::ListCount() const
{
    return mModel->rowCount();
}

void ListBox::AddRow()
{
    mModel->appendRows(1);
    // mLastIndex follows the row most recently added or inserted.
    mLastIndex = ListCount() - 1;
}

void ListBox::AddRow(const QStringList& cells)
{
    AddRow();
    // Cells beyond the column count are dropped, and missing ones stay as the model leaves them.
    const int columns = std::min(int(cells.size()), ColumnCount());
    for (int c = 0; c < columns; ++c)
        mModel->setCell(mLastIndex, c, cells[c]);
}

void ListBox::InsertRow(int row, const QStringList& cells)
{
    mModel->insertRowAt(row);
    // A row past the end clamps to the last row, where the new row then stands.
    mLastIndex = std::min(row, ListCount() - 1);
    const int columns = std::min(int(cells.size()), ColumnCount());
    for (int c = 0; c < columns; ++c)
        mModel->setCell(mLastIndex, c, cells[c]);
}

void ListBox::InsertRows(int row, const QList<QStringList>& rows)
{
    if (rows.isEmpty())
        return;
    mModel->insertRowsAt(row, int(rows.size()));
    // This is where the first new row stands. A position past the end clamps to count minus the
    // number inserted.
    const int first = std::min(row, ListCount() - int(rows.size()));
    const int columns = ColumnCount();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& cells = rows.at(i);
        for (int c = 0; c < std::min(int(cells.size()), columns); ++c)
            mModel->setCell(first + int(i), c, cells[c]);
    }
    mLastIndex = first;
}

void ListBox::RemoveRow(int row)
{
    // A view with single selection would select the next row in place of a removed current one;
    // here the removed row's selection just goes with it.
    if (currentIndex().isValid() && currentIndex().row() == row)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    mModel->removeRowAt(row);
    // mLastIndex is clamped so it never points past the end after a removal.
    mLastIndex = std::min(mLastIndex, ListCount() - 1);
}

void ListBox::AddTableRows(const std::shared_ptr<const StringTable>& table, const QList<int>& tableRows)
{
    mModel->appendTableRows(table, tableRows);
    mLastIndex = ListCount() - 1;
}

// --- columns

int ListBox::ColumnCount() const
{
    return mModel->columnCount();
}

void ListBox::SetColumnCount(int count)
{
    mModel->setColumns(count);
}

QString ListBox::Heading(int column) const
{
    return mModel->heading(column);
}

void ListBox::SetHeading(int column, const QString& text)
{
    mModel->setHeading(column, text);
}

bool ListBox::HasHeading() const
{
    return !isHeaderHidden();
}

void ListBox::SetHasHeading(bool shown)
{
    setHeaderHidden(!shown);
}

int ListBox::ColumnType(int column) const
{
    return mModel->columnType(column);
}

void ListBox::SetColumnType(int column, int type)
{
    mModel->setColumnType(column, type);
}

Qt::Alignment ListBox::ColumnAlignment(int column) const
{
    return mModel->columnAlignment(column);
}

void ListBox::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    mModel->setColumnAlignment(column, alignment);
}

bool ListBox::ColumnResizable(int column) const
{
    return header()->sectionResizeMode(column) == QHeaderView::Interactive;
}

void ListBox::SetColumnResizable(int column, bool resizable)
{
    // Out of range columns throw rather than being passed to the header.
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsException(QStringLiteral("List column %1 out of bounds").arg(column));
    header()->setSectionResizeMode(column, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

QString ListBox::ColumnWidths() const
{
    // Missing entries are padded with "*", so the result always has one entry per column. For 3
    // columns and "100", it gives "100,*,*".
    QStringList parts = mColumnWidths.isEmpty() ? QStringList() : Text::Split(mColumnWidths, QStringLiteral(","));
    while (parts.size() < ColumnCount())
        parts.append(QStringLiteral("*"));
    return Text::Join(parts, QStringLiteral(","));
}

void ListBox::SetColumnWidths(const QString& widths)
{
    mColumnWidths = widths;
    applyColumnWidths();
}

QList<int> ListBox::ColumnPixelWidths(const QString& widths, int columns, int available, int minimumShare)
{
    // Each entry is fixed pixels, a percentage of available, or a share. Missing entries are "*".
    // Fixed and percent values below zero become 0, and a width of 0 hides the column in
    // applyColumnWidths.
    QList<int> result(std::max(columns, 0), 0);
    const QStringList parts = widths.isEmpty() ? QStringList() : Text::Split(widths, QStringLiteral(","));
    QList<double> weights(result.size(), 0);
    double fixed = 0;
    double totalWeight = 0;
    for (int i = 0; i < result.size(); ++i) {
        const QString entry = i < parts.size() ? Text::Trim(parts[i]) : QStringLiteral("*");
        if (isShareEntry(entry)) {
            weights[i] = std::max(0.0, shareWeight(entry));
            totalWeight += weights[i];
        } else if (entry.endsWith(u'%')) {
            result[i] = std::max(0, qRound(Text::Val(entry.chopped(1)) * available / 100.0));
            fixed += result[i];
        } else {
            result[i] = std::max(0, qRound(Text::Val(entry)));
            fixed += result[i];
        }
    }
    // When no column shares, the fixed widths are returned as they are, even if they do not fill
    // the available width.
    if (totalWeight <= 0)
        return result;
    // Rounded running totals, so that the shares add up to exactly what is left.
    const double left = std::max(0.0, available - fixed);
    double running = 0;
    int given = 0;
    for (int i = 0; i < result.size(); ++i) {
        if (weights[i] <= 0)
            continue;
        // Each share ends at the rounded running total. Three equal shares of 100 give 33, 34, 33:
        // the ends are 33, 67 and 100, so the sum is exactly 100. For "100,*,2*" at 400, 300 is
        // left, shared as 100 and 200.
        running += left * weights[i] / totalWeight;
        const int upTo = qRound(running);
        // Every sharing column gets at least minimumShare, even when that pushes the total past
        // available.
        result[i] = std::max(upTo - given, minimumShare);
        given = upTo;
    }
    return result;
}

void ListBox::applyColumnWidths()
{
    const int columns = ColumnCount();
    if (columns == 0)
        return;
    const QList<int> widths
        = ColumnPixelWidths(mColumnWidths, columns, viewport()->width(), header()->minimumSectionSize());
    // resizeSection raises sectionResized. The flag makes onSectionResized ignore those calls, so
    // applying widths does not rewrite mColumnWidths.
    mApplyingWidths = true;
    for (int c = 0; c < columns; ++c) {
        if (widths[c] == 0) {
            header()->hideSection(c);
        } else {
            header()->showSection(c);
            header()->resizeSection(c, widths[c]);
        }
    }
    mApplyingWidths = false;
}

void ListBox::onSectionResized(int column, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    if (mApplyingWidths || column < 0 || column >= ColumnCount() || header()->isSectionHidden(column))
        return;
    // The user dragged a column edge: that column keeps its new width, the shared ones take up the
    // rest. The last column that shares what is left keeps sharing, so the list stays filled.
    QStringList parts = Text::Split(ColumnWidths(), QStringLiteral(","));
    int otherShares = 0;
    for (int c = 0; c < parts.size(); ++c) {
        const QString entry = Text::Trim(parts[c]);
        if (c != column && isShareEntry(entry) && shareWeight(entry) > 0)
            ++otherShares;
    }
    // A dragged fixed column always keeps its new width. A dragged share column becomes fixed only
    // if another positive share remains. With "100,*", dragging column 0 to 150 gives "150,*".
    // With "*" alone, the entry stays "*" and the column snaps back to fill.
    if (!isShareEntry(Text::Trim(parts[column])) || otherShares > 0)
        parts[column] = QString::number(newSize);
    mColumnWidths = Text::Join(parts, QStringLiteral(","));
    applyColumnWidths();
}

void ListBox::afterShapeChange()
{
    applyColumnWidths();
}

bool ListBox::viewportEvent(QEvent* event)
{
    const bool result = QTreeView::viewportEvent(event);
    // On each viewport resize the widths are computed again, so shares and percentages follow the
    // new width.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return result;
}

void ListBox::SetEmptyText(const QString& text)
{
    // The viewport is repainted only when the text really changes.
    if (text == mEmptyText)
        return;
    mEmptyText = text;
    viewport()->update();
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The empty text is drawn over the viewport only while the list has no rows.
    if (mEmptyText.isEmpty() || mModel->rowCount() > 0)
        return;
    QPainter painter(viewport());
    const QPalette colours = palette();
    // The placeholder colour is passed through ThemeColors::Readable with the base and text
    // colours. The margin is two average character widths on each side.
    painter.setPen(ThemeColors::Readable(
        colours.color(QPalette::PlaceholderText), colours.color(QPalette::Base), colours.color(QPalette::Text)));
    const int margin = fontMetrics().averageCharWidth() * 2;
    painter.drawText(
        viewport()->rect().adjusted(margin, margin, -margin, -margin), Qt::AlignCenter | Qt::TextWordWrap, mEmptyText);
}

// --- cells

QString ListBox::Cell(int row, int column) const
{
    return mModel->cell(row, column);
}

void ListBox::SetCell(int row, int column, const QString& text)
{
    mModel->setCell(row, column, text);
}

QVariant ListBox::CellTag(int row, int column) const
{
    return mModel->cellTag(row, column);
}

void ListBox::SetCellTag(int row, int column, int tag)
{
    mModel->setCellTag(row, column, tag);
}

void ListBox::SetCellTag(int row, int column, const QVariant& tag)
{
    mModel->setCellTag(row, column, tag);
}

bool ListBox::CellCheck(int row, int column) const
{
    return mModel->cellCheck(row, column);
}

void ListBox::SetCellCheck(int row, int column, bool checked)
{
    mModel->setCellCheck(row, column, checked);
}

bool ListBox::CellUnderline(int row, int column) const
{
    return mModel->cellUnderline(row, column);
}

void ListBox::SetCellUnderline(int row, int column, bool underline)
{
    mModel->setCellUnderline(row, column, underline);
}

bool ListBox::ColumnUnderline(int column) const
{
    return mModel->columnUnderline(column);
}

void ListBox::SetColumnUnderline(int column, bool underline)
{
    mModel->setColumnUnderline(column, underline);
}

// --- look

void ListBox::SetTextSize(int points)
{
    mTextSize = points;
    QFont f = QApplication::font(this);
    // A size of zero or less keeps the application font's size. doItemsLayout lays the rows out
    // again for the new font.
    if (points > 0)
        f.setPointSize(points);
    setFont(f);
    doItemsLayout();
}

void ListBox::SetDefaultRowHeight(int pixels)
{
    // Zero or negative pixels turn the fixed height off, and the delegate then uses the style's
    // height.
    mDefaultRowHeight = pixels > 0 ? pixels : -1;
    doItemsLayout();
}

// --- selection

bool ListBox::MultipleSelection() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListBox::SetMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListBox::Selected(int row) const
{
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds").arg(row));
    return selectionModel()->isRowSelected(row, {});
}

void ListBox::SetSelected(int row, bool selected)
{
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds").arg(row));
    // With no columns there is no index to select, so the call does nothing, though the row is
    // checked first.
    if (ColumnCount() == 0)
        return;
    // Deselect removes only this row. In multiple selection the row is added. In single selection
    // it replaces the old one.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
    if (!selected)
        flags |= QItemSelectionModel::Deselect;
    else if (MultipleSelection())
        flags |= QItemSelectionModel::Select;
    else
        flags |= QItemSelectionModel::ClearAndSelect;
    selectionModel()->select(mModel->index(row, 0), flags);
}

namespace {

// The selected rows as sorted, disjoint [first, last] runs.
QList<std::pair<int, int>> selectedRuns(const QItemSelection& selection)
{
    QList<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : selection)
        runs.append({range.top(), range.bottom()});
    std::sort(runs.begin(), runs.end());
    QList<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        // Touching runs merge as well as overlapping ones: [2,3], [4,4] and [5,7] become [2,7].
        if (!merged.isEmpty() && run.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, run.second);
        else
            merged.append(run);
    }
    return merged;
}

} // namespace

int ListBox::ListIndex() const
{
    const auto runs = selectedRuns(selectionModel()->selection());
    // This is the lowest selected row, whatever the current row is, or -1 when nothing is
    // selected.
    return runs.isEmpty() ? -1 : runs.first().first;
}

void ListBox::SetListIndex(int row)
{
    // Any negative row clears the selection.
    if (row < 0) {
        selectionModel()->clearSelection();
        return;
    }
    if (row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds").arg(row));
    if (ColumnCount() == 0)
        return;
    // setCurrentIndex also moves the current row, so the keyboard carries on from it.
    selectionModel()->setCurrentIndex(
        mModel->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListBox::SelCount() const
{
    int count = 0;
    for (const auto& run : selectedRuns(selectionModel()->selection()))
        count += run.second - run.first + 1;
    return count;
}

QList<int> ListBox::SelectedRows() const
{
    QList<int> rows;
    for (const auto& run : selectedRuns(selectionModel()->selection())) {
        for (int r = run.first; r <= run.second; ++r)
            rows.append(r);
    }
    return rows;
}

void ListBox::SetSelectedRows(const QList<int>& rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates are removed, so each run of consecutive rows becomes one range from the first to
    // the last column. For rows 3, 1, 2, 7 the ranges are 1 to 3 and 7. The whole selection
    // replaces the old one at once.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QItemSelection selection;
    const int lastColumn = ColumnCount() - 1;
    if (lastColumn >= 0) {
        for (int i = 0; i < sorted.size();) {
            if (sorted[i] < 0 || sorted[i] >= ListCount())
                throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds").arg(sorted[i]));
            int j = i;
            while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
                ++j;
            if (sorted[j] >= ListCount())
                throw OutOfBoundsException(QStringLiteral("List row %1 out of bounds").arg(sorted[j]));
            selection.append(QItemSelectionRange(mModel->index(sorted[i], 0), mModel->index(sorted[j], lastColumn)));
            i = j + 1;
        }
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ListBox::DeselectAll()
{
    selectionModel()->clearSelection();
}

// --- dragging rows

void ListBox::SetEnableDragReorder(bool enable)
{
    mDragReorder = enable;
    mModel->setRowsDraggable(enable);
    setDragEnabled(enable);
    setAcceptDrops(enable);
    viewport()->setAcceptDrops(enable);
    setDropIndicatorShown(true);
    // Drops are accepted only as moves within this list. The model is told too, so that it marks
    // rows as draggable.
    setDragDropMode(enable ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

void ListBox::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The rows move when the drop arrives (dropEvent); nothing is removed here afterwards.
    auto* drag = new QDrag(this);
    drag->setMimeData(mModel->mimeData(rows));
    // exec runs until the drag ends. The move itself happens in dropEvent, so only a move action
    // is offered.
    drag->exec(Qt::MoveAction);
}

// Only a drag of this list's own rows is taken, whoever started it.
void ListBox::dragEnterEvent(QDragEnterEvent* event)
{
    // The base handler runs first for its drop indicator. Its answer is then replaced: the event
    // is accepted only when reordering is on and the data names rows of this model.
    QTreeView::dragEnterEvent(event);
    if (!mDragReorder || mModel->draggedRows(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ListBox::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeView::dragMoveEvent(event);
    if (!mDragReorder || mModel->draggedRows(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// The upper half of a row drops before it and the lower half after it. A point below every row
// drops at the end.
int ListBox::dropRow(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return ListCount();
    const QRect rect = visualRect(index);
    return position.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void ListBox::dropEvent(QDropEvent* event)
{
    const QList<int> rows = mModel->draggedRows(event->mimeData());
    if (!mDragReorder || rows.isEmpty()) {
        event->ignore();
        return;
    }
    const int destination = dropRow(event->position().toPoint());
    // A synthetic leave event ends the drop indicator before the rows move under it.
    QDragLeaveEvent leave;
    QTreeView::dragLeaveEvent(&leave); // ends the drag look
    DropRowsAt(rows, destination);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool ListBox::DropRowsAt(const QList<int>& rows, int destination)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        return false;
    // The destination is a position between rows, before the move, clamped to 0 to ListCount.
    destination = std::clamp(destination, 0, ListCount());
    // The number of moved rows above the destination is subtracted to give where the first moved
    // row lands. Moving rows 1 and 2 to position 5 gives 5 - 2 = 3.
    const int before = int(std::count_if(sorted.begin(), sorted.end(), [&](int r) { return r < destination; }));
    bool handled = false;
    // A handler that sets handled takes over the move. The list then changes nothing and returns
    // false.
    Q_EMIT DragReorderRows(destination - before, -1, handled);
    if (handled)
        return false;
    const int first = mModel->moveRowsTo(sorted, destination);
    const int lastColumn = ColumnCount() - 1;
    if (lastColumn >= 0) {
        // The moved rows are selected as one block, starting at the row the model reports as their
        // new first one.
        const QItemSelection moved(mModel->index(first, 0), mModel->index(first + int(sorted.size()) - 1, lastColumn));
        selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

// --- sorting

void ListBox::onHeaderClicked(int column)
{
    bool handled = false;
    // A handler that sets handled stops the built-in sort.
    Q_EMIT HeaderPressed(column, handled);
    if (handled)
        return;
    // A second click on the column sorted ascending sorts it descending. Any other click sorts
    // ascending.
    const Qt::SortOrder order
        = column == mSortColumn && mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    SortByColumn(column, order);
}

void ListBox::SortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsException(QStringLiteral("List column %1 out of bounds").arg(column));
    mModel->sort(column, order);
    mSortColumn = column;
    mSortOrder = order;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
}

// This records and shows the sort state without sorting the rows. A negative column hides the
// indicator, and the next click on any column sorts ascending.
void ListBox::ShowSortIndicator(int column, Qt::SortOrder order)
{
    mSortColumn = column;
    mSortOrder = order;
    header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header()->setSortIndicator(column, order);
}

void ListBox::SetColumnSortCompare(int column, std::function<int(const QString& a, const QString& b)> compare)
{
    mModel->setColumnCompare(column, std::move(compare));
}

// --- events

bool ListBox::paintsCellText() const
{
    // Checked on every cell paint, so connecting or disconnecting a CellTextPaint slot takes
    // effect at the next repaint.
    return isSignalConnected(QMetaMethod::fromSignal(&ListBox::CellTextPaint));
}

QString ListBox::keyText(const QKeyEvent* event)
{
    int code = -1;
    switch (event->key()) {
    case Qt::Key_Backspace:
        code = 8;
        break;
    case Qt::Key_Delete:
        code = 127;
        break;
    case Qt::Key_Return:
        code = 13;
        break;
    case Qt::Key_Enter:
        code = 3;
        break;
    case Qt::Key_Tab:
        code = 9;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    case Qt::Key_Left:
        code = 28;
        break;
    case Qt::Key_Right:
        code = 29;
        break;
    case Qt::Key_Up:
        code = 30;
        break;
    case Qt::Key_Down:
        code = 31;
        break;
    case Qt::Key_Home:
        code = 1;
        break;
    case Qt::Key_End:
        code = 4;
        break;
    case Qt::Key_PageUp:
        code = 11;
        break;
    case Qt::Key_PageDown:
        code = 12;
        break;
    default:
        break;
    }
    // Keys not listed pass their typed text, which is empty for keys that type nothing.
    return code >= 0 ? Text::Chr(code) : event->text();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    // KeyDown sees every key before the view. Setting handled keeps the view from moving the
    // selection.
    Q_EMIT KeyDown(keyText(event), handled);
    if (handled) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Focus shows on the current row; a list entered with Tab that has none gets its first row as
// the current one (not selected), so that the arrow keys start there and the focus can be seen.
void ListBox::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    if (!currentIndex().isValid() && ListCount() > 0 && ColumnCount() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, ColumnCount() - 1), QItemSelectionModel::NoUpdate);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton) {
        // The click position is given relative to the cell's top left corner. A click at (130, 45)
        // in a cell starting at (100, 40) reports (30, 5).
        const QPoint inCell = event->position().toPoint() - visualRect(index).topLeft();
        bool handled = false;
        Q_EMIT CellClick(index.row(), index.column(), inCell.x(), inCell.y(), handled);
        // A handled click is not passed on, so it neither selects the row nor starts a drag.
        if (handled) {
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

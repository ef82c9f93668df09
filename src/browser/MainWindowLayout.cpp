// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Where the controls go when the window, a splitter or the input area changes.
#include "Anchoring.h"
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MarkedCellDelegate.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "StringTable.h"
#include "Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

QRect MainWindow::windowRect(const QWidget* control) const
{
    return QRect(control->mapTo(mCanvas, QPoint(0, 0)), control->size());
}

void MainWindow::setWindowLeft(QWidget* control, int left)
{
    const int containerLeft = control->parentWidget() == mCanvas ? 0 : windowRect(control->parentWidget()).left();
    control->move(left - containerLeft, control->y());
}

void MainWindow::setWindowTop(QWidget* control, int top)
{
    const int containerTop = control->parentWidget() == mCanvas ? 0 : windowRect(control->parentWidget()).top();
    control->move(control->x(), top - containerTop);
}

namespace {

// Where a control's container lies in the window's content.
QPoint originOf(const QWidget* canvas, const QWidget* control)
{
    const QWidget* container = control->parentWidget();
    return container == canvas ? QPoint(0, 0) : container->mapTo(canvas, QPoint(0, 0));
}

// A control's rectangle in the window's content as the anchoring means it. In a narrow window a
// width may be below zero; the rules work from it all the same, so that the right edges stay
// where they belong and come back whole when the window grows again.
QRect meant(const QWidget* canvas, const QWidget* control)
{
    return Anchoring::Intended(control).translated(originOf(canvas, control));
}

void place(const QWidget* canvas, QWidget* control, const QRect& rect)
{
    Anchoring::SetGeometry(control, rect.translated(-originOf(canvas, control)));
}

int bottomOf(const QRect& r)
{
    return r.top() + r.height();
}

int rightOf(const QRect& r)
{
    return r.left() + r.width();
}

} // namespace

void MainWindow::UpdateLayout()
{
    const auto rectOf = [this](const QWidget* control) { return meant(mCanvas, control); };
    const auto setWidth = [this](QWidget* control, int width) {
        QRect r = meant(mCanvas, control);
        r.setWidth(width);
        place(mCanvas, control, r);
    };

    const bool shown = btnShowInput->Value();
    areaInput->setVisible(shown);
    // The notes area begins below the splitter, or below the triangle while the input area is
    // closed. While the input area is closed its height is below zero and shows as none; its list
    // comes back in place when the area is opened again and gets its full height back.
    const auto placeAreas = [&] {
        const int outputTop = shown ? bottomOf(rectOf(nubInput)) : bottomOf(rectOf(btnShowInput));
        const QRect output = rectOf(areaOutput);
        place(mCanvas, areaOutput, QRect(output.left(), outputTop, output.width(), mCanvas->height() - outputTop));
        const QRect input = rectOf(areaInput);
        place(mCanvas, areaInput, QRect(input.left(), input.top(), input.width(), outputTop - input.top()));
    };
    placeAreas();
    // A window made lower pushes the splitter up, as far as the input list's smallest height
    // allows: the notes area keeps its share. The bounds are read from the placed input area: an
    // area opened in a window made lower while it was closed has only now got its list back.
    if (shown && isVisible()) {
        int left = 0, top = 0, right = 0, bottom = 0;
        nubInput_GetBounds(left, top, right, bottom);
        const int offsetY = mCanvas->mapTo(this, QPoint(0, 0)).y();
        const int lowest = bottom - nubInput->height();
        if (windowRect(nubInput).top() + offsetY > lowest) {
            setWindowTop(nubInput, lowest - offsetY);
            placeAreas();
        }
    }

    const QRect filter = rectOf(txtFilter);
    const QRect ok = rectOf(btnOk);
    if (!btnOk->isHidden()) {
        place(mCanvas, btnOk, QRect(ok.left(), filter.top(), ok.width(), ok.height()));
        setWidth(txtFilter, ok.left() - ScaledX(10) - filter.left());
    } else {
        setWidth(txtFilter, rightOf(ok) - filter.left());
    }
    placeVersionRange();

    // The list ends at the splitter and the pane begins after it.
    const auto placeAroundSplitter = [&] {
        const QRect nub = rectOf(nubOutput);
        setWidth(boxContents, nub.left() - rectOf(boxContents).left() - ScaledX(2));
        setWidth(txtItemCount, rectOf(boxContents).width());

        const QRect pane = rectOf(txtSelected);
        const int paneLeft = nub.left() + nub.width() + ScaledX(2);
        const int paneWidth = rightOf(pane) - paneLeft;
        for (QWidget* control : {static_cast<QWidget*>(txtSelected), static_cast<QWidget*>(txtSelectedLabel),
                 static_cast<QWidget*>(txtAppInfo), static_cast<QWidget*>(txtAppUrl)}) {
            const QRect r = rectOf(control);
            place(mCanvas, control, QRect(paneLeft, r.top(), paneWidth, r.height()));
        }

        const bool paneShown = !txtSelected->isHidden();
        txtSelectedLabel->setVisible(paneShown);
        nubOutput->setVisible(paneShown);
        txtAppInfo->setVisible(paneShown);
        txtAppUrl->setVisible(paneShown);

        const QRect paneNow = rectOf(txtSelected);
        const int listLeft = rectOf(boxContents).left();
        setWidth(boxContents, paneShown ? paneNow.left() - InitListboxGap - listLeft : rightOf(paneNow) - listLeft);
        setWidth(txtItemCount, rectOf(boxContents).width());
    };
    // A window made narrower pushes a notes splitter that was dragged right back left, as far as
    // the filter row's end allows but not beyond its designed place: the list stays inside the
    // window and the pane keeps its share. Where the user left it is kept, and the splitter comes
    // back there as the window widens.
    const int placed = windowRect(nubOutput).left();
    if (!mOutputSplitterPlaced || *mOutputSplitterPlaced != placed)
        mOutputSplitterWanted = placed;
    else if (placed != mOutputSplitterWanted)
        setWindowLeft(nubOutput, mOutputSplitterWanted);
    placeAroundSplitter();
    if (isVisible() && !txtSelected->isHidden()) {
        int left = 0, top = 0, right = 0, bottom = 0;
        nubOutput_GetBounds(left, top, right, bottom);
        const int offsetX = mCanvas->mapTo(this, QPoint(0, 0)).x();
        const int designed = windowRect(areaOutput).left() + ScaledX(OutputSplitterDesignLeft);
        const int rightmost = std::max(right - nubOutput->width() - offsetX, designed);
        if (windowRect(nubOutput).left() > rightmost) {
            setWindowLeft(nubOutput, rightmost);
            placeAroundSplitter();
        }
    }
    mOutputSplitterPlaced = windowRect(nubOutput).left();
    // The note keeps its share of a list that narrowed.
    applyColumnFit();
}

// "From" and "To" with their lists stand at the right end of the filter field, which gives them
// the room.
void MainWindow::placeVersionRange()
{
    const QRect filter = meant(mCanvas, txtFilter);
    const int gap = ScaledX(4);
    const int boxWidth = ScaledX(68);
    const bool products = !boxProduct->isHidden();
    const int productLabel = products ? txtProductLabel->sizeHint().width() : 0;
    const int productWidth = products ? ScaledX(110) : 0;
    const int productPart = products ? productLabel + gap + productWidth + 2 * gap : 0;
    const int sinceLabel = txtSinceLabel->sizeHint().width();
    const int untilLabel = txtUntilLabel->sizeHint().width();
    const int width = productPart + sinceLabel + gap + boxWidth + 2 * gap + untilLabel + gap + boxWidth;
    int left = rightOf(filter) - width;
    const int top = filter.top() - 1;
    const int height = filter.height() + 2;
    if (products) {
        place(mCanvas, txtProductLabel, QRect(left, top, productLabel, height));
        left += productLabel + gap;
        place(mCanvas, boxProduct, QRect(left, top, productWidth, height));
        left += productWidth + 2 * gap;
    }
    place(mCanvas, txtSinceLabel, QRect(left, top, sinceLabel, height));
    left += sinceLabel + gap;
    place(mCanvas, boxSince, QRect(left, top, boxWidth, height));
    left += boxWidth + 2 * gap;
    place(mCanvas, txtUntilLabel, QRect(left, top, untilLabel, height));
    left += untilLabel + gap;
    place(mCanvas, boxUntil, QRect(left, top, boxWidth, height));
    QRect shorter = filter;
    shorter.setWidth(filter.width() - width - 3 * gap);
    place(mCanvas, txtFilter, shorter);
}

// With several products the notes list has a Product column first: the other columns' widths,
// alignments and marks move one place along.
void MainWindow::setProductColumn(int columns)
{
    if (columns == mProductColumns)
        return;
    const int before = mProductColumns;
    if (boxContents->ColumnCount() > NotesColumn(3))
        boxContents->SetColumnUnderline(NotesColumn(3), false);
    boxContents->setItemDelegateForColumn(NotesColumn(4), nullptr);
    boxContents->setItemDelegateForColumn(NotesColumn(5), nullptr);
    for (int column : {1, 2, 3})
        boxContents->SetColumnAlignment(NotesColumn(column), Qt::AlignLeft | Qt::AlignVCenter);
    mProductColumns = columns;
    QStringList widths = Text::Split(boxContents->ColumnWidths(), QStringLiteral(","));
    QStringList design = InitColumnWidths;
    const QString productWidth = QString::number(ScaledX(90));
    for (int i = before; i < columns; ++i) {
        widths.prepend(productWidth);
        design.prepend(productWidth);
    }
    for (int i = columns; i < before; ++i) {
        if (!widths.isEmpty())
            widths.removeFirst();
        if (!design.isEmpty())
            design.removeFirst();
    }
    boxContents->SetColumnCount(6 + columns);
    mSettingColumnWidths = true;
    boxContents->SetColumnWidths(widths.join(u','));
    mSettingColumnWidths = false;
    InitColumnWidths = design;
    for (int column : {1, 2, 3})
        boxContents->SetColumnAlignment(NotesColumn(column), Qt::AlignHCenter | Qt::AlignVCenter);
    boxContents->setItemDelegateForColumn(NotesColumn(4), mMarkedCells);
    boxContents->setItemDelegateForColumn(NotesColumn(5), mMarkedCells);
}

// Window coordinates of the nubs are those of the top-level window, which has the menu bar above
// the content; the bounds are worked out in content coordinates and moved by that offset.
void MainWindow::nubInput_GetBounds(int& left, int& top, int& right, int& bottom)
{
    MiscHelpers::IgnoreUnusedParameter(left, right);
    const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
    const QWidget* b = btnShowInputItem->isHidden() ? static_cast<QWidget*>(btnDeleteInputItem) : btnShowInputItem;
    const int bBottom = windowRect(b).bottom() + 1;
    const int nubBottom = windowRect(nubInput).bottom() + 1;
    const int listBottom = windowRect(boxInputItems).bottom() + 1;
    top = bBottom + (nubBottom - listBottom) + offset.y();
    // In a low window the range closes: the splitter then stays at its top bound, below the
    // buttons, rather than going up off the window.
    bottom = std::max(mCanvas->height() - ScaledY(150) + offset.y(), top + nubInput->height());
}

void MainWindow::nubOutput_GetBounds(int& left, int& top, int& right, int& bottom)
{
    MiscHelpers::IgnoreUnusedParameter(top, bottom);
    const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
    left = windowRect(boxInputItems).left() + ScaledX(200) + offset.x();
    // The filter row ends where the version range ends, once the range has been placed.
    const int filterRight = std::max(rightOf(meant(mCanvas, txtFilter)), rightOf(meant(mCanvas, boxUntil)));
    const int nubRight = rightOf(meant(mCanvas, nubOutput));
    const int listRight = rightOf(meant(mCanvas, boxContents));
    // In a narrow window the range closes: the splitter then stays at its left bound.
    right = std::max(filterRight + (nubRight - listRight) + offset.x(), left + nubOutput->width());
}

QSize MainWindow::LayoutMinimumSize() const
{
    // Across: with the vertical splitter where the design has it, the pane keeps a usable width
    // (the splitter keeps its distance from the left edge when the window narrows), and the filter
    // row a usable field beside its buttons. Down: the top row, the input list at its smallest and
    // the 150 pixels that the notes area always keeps.
    const int menu = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    return QSize(ScaledX(690), ScaledY(300) + menu);
}

// Scales the design to the window's font: every control's rectangle, the gaps the layout rules
// keep, and the window. Runs once before the window opens and again when the font changes; a
// splitter the user has moved stays where the scaled layout puts it.
void MainWindow::applyFontScale()
{
    const QSizeF scale = FontScale(font());
    const qreal rx = scale.width() / mLayoutScale.width();
    const qreal ry = scale.height() / mLayoutScale.height();
    if (qFuzzyCompare(rx, 1.0) && qFuzzyCompare(ry, 1.0))
        return;
    const QSize canvasBefore = mCanvas->size();
    const QSize canvas(qRound(canvasBefore.width() * rx), qRound(canvasBefore.height() * ry));
    mLayoutScale = scale;
    Anchoring::Of(mCanvas)->Scale(rx, ry);
    if (mOpened)
        InitListboxGap = qRound(InitListboxGap * rx);
    if (!mUserColumnWidths) {
        QStringList widths = Text::Split(boxContents->ColumnWidths(), QStringLiteral(","));
        for (QString& width : widths) {
            bool number = false;
            const int pixels = width.trimmed().toInt(&number);
            if (number && pixels > 0)
                width = QString::number(qRound(pixels * rx));
        }
        mSettingColumnWidths = true;
        boxContents->SetColumnWidths(widths.join(u','));
        mSettingColumnWidths = false;
        if (mOpened)
            InitColumnWidths = widths;
    }
    fitCaptions();
    fitInputItemsLabel();

    QSize most = maximumSize();
    if (const QScreen* shown = screen())
        most = shown->availableGeometry().size() * 9 / 10;
    setMinimumSize(LayoutMinimumSize().boundedTo(most));
    if (!isVisible())
        mCanvas->resize(canvas);
    resize((size() + canvas - canvasBefore).boundedTo(most.expandedTo(size())).expandedTo(minimumSize()));
    if (mOpened)
        UpdateLayout();
}

// The first start: the scaled design size, no more than nine tenths of the screen the pointer is
// on, centred on it. A stored place, read later, takes over from then on.
void MainWindow::placeOnFirstStart()
{
    QScreen* target = QGuiApplication::screenAt(QCursor::pos());
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    const QSize most = area.size() * 9 / 10;
    setMinimumSize(LayoutMinimumSize().boundedTo(most));
    const QSize wanted = size().boundedTo(most).expandedTo(minimumSize());
    resize(wanted);
    move(area.center() - QPoint(wanted.width() / 2, wanted.height() / 2));
}

// The count label, the busy indicator and the names line follow each other on the top row: the
// label is as wide as the count it shows (never narrower than "999 input files:", so that the
// names don't move as files come and go, and never more than two fifths of the row, so that they
// show), the indicator comes after it, and the names end before "Show duplicate notes", so that
// nothing covers anything. Called again whenever the count's text changes.
void MainWindow::fitInputItemsLabel()
{
    const QFontMetrics metrics(txtInputItemsLabel->font());
    const int gap = ScaledX(4);
    const QRect label = txtInputItemsLabel->geometry();
    const int namesRight = Anchoring::Intended(btnShowDupes).left() - ScaledX(2);
    const int least
        = std::max(metrics.horizontalAdvance(tr("999 input files:")), metrics.horizontalAdvance(tr("Input file:")));
    const int most = std::max(least, (namesRight - label.x()) * 2 / 5);
    const int labelWidth = std::clamp(metrics.horizontalAdvance(txtInputItemsLabel->text()), least, most) + gap;
    txtInputItemsLabel->setGeometry(label.x(), label.y(), labelWidth, label.height());
    Anchoring::SetLocks(txtInputItemsLabel, Anchoring::LocksOf(txtInputItemsLabel));

    const QRect arrows = ChasingArrowsFile->geometry();
    const int arrowsLeft = label.x() + labelWidth;
    ChasingArrowsFile->move(arrowsLeft, arrows.y());
    Anchoring::SetLocks(ChasingArrowsFile, Anchoring::LocksOf(ChasingArrowsFile));

    for (QLabel* line : {txtInputItems, txtReadProgress}) {
        if (!line)
            continue;
        const QRect names = Anchoring::Intended(line);
        const int left = std::max(names.left(), arrowsLeft + arrows.width() + gap);
        const int right = std::min(names.left() + names.width(), namesRight);
        Anchoring::SetGeometry(line, QRect(left, names.top(), right - left, names.height()));
    }
}

// Until the user sizes them, the narrow columns of the notes list are as wide as what they hold:
// the longest version, marker, ID and topic of the table (looked at in rows spread over it, and
// never more than three design widths), so that "2008r3b2" reads whole.
// The notes list's short columns are as wide as what they hold, up to three times their design
// width, never less than it; the Note column keeps at least 40% of the list. The cells are measured
// off the GUI thread: rows from all over the table, a few thousand at most.
void MainWindow::fitColumnsToContent()
{
    if (mUserColumnWidths || !mListShown)
        return;
    const std::shared_ptr<const StringTable> table = mListShown;
    const QFont font = boxContents->font();
    const int columns = table->ColCount() - 1; // all but the note
    QStringList headings;
    for (int column = 0; column < columns; ++column)
        headings.append(boxContents->Heading(column));
    const int margin = 2 * (boxContents->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, boxContents) + 1);
    const auto work = [table, font, columns, headings, margin](const CancelToken& cancel) {
        const QFontMetrics metrics(font);
        const int padding = margin + metrics.horizontalAdvance(u' ');
        std::vector<int> wanted(size_t(std::max(0, columns)), 0);
        const int rows = table->RowCount();
        const int step = std::max(1, rows / 2000);
        QString cell;
        for (int column = 0; column < columns; ++column) {
            cancel.ThrowIfCancelled();
            int widest = metrics.horizontalAdvance(headings.value(column)) + padding;
            QSet<QString> seen;
            for (int row = 0; row < rows; row += step) {
                table->GetItem(cell, row, column);
                if (seen.contains(cell))
                    continue;
                seen.insert(cell);
                widest = std::max(widest, metrics.horizontalAdvance(cell.replace(u'\n', u' ')) + padding);
            }
            wanted[size_t(column)] = widest;
        }
        return wanted;
    };
    mFitJob->Start(work, [this](std::vector<int>&& wanted) {
        mWantedColumnWidths = std::move(wanted);
        applyColumnFit();
    });
}

void MainWindow::applyColumnFit()
{
    if (mUserColumnWidths || mWantedColumnWidths.empty())
        return;
    QStringList widths = Text::Split(boxContents->ColumnWidths(), QStringLiteral(","));
    QList<int> design;
    if (mProductColumns > 0)
        design.append(ScaledX(90));
    for (int width : {60, 40, 40, 65, 80})
        design.append(ScaledX(width));
    // Each column as wide as it wants, within its bounds; hidden columns and shares stay.
    QList<int> fitted;
    int total = 0;
    int extra = 0;
    for (qsizetype column = 0;
         column < qsizetype(mWantedColumnWidths.size()) && column < design.size() && column < widths.size(); ++column) {
        bool number = false;
        const int now = widths.at(column).trimmed().toInt(&number);
        if (!number || now <= 0) {
            fitted.append(-1);
            continue;
        }
        const int width = std::clamp(mWantedColumnWidths[size_t(column)], design.at(column), 3 * design.at(column));
        fitted.append(width);
        total += width;
        extra += width - design.at(column);
    }
    // The note keeps 40% of the list: what the columns take beyond their designs shrinks to fit; a
    // list so narrow that the designs themselves take more keeps the designs.
    const int room = boxContents->viewport()->width() * 6 / 10;
    const int designs = total - extra;
    const double keepExtra = total > room && extra > 0 ? std::clamp(double(room - designs) / extra, 0.0, 1.0) : 1.0;
    bool changed = false;
    for (qsizetype column = 0; column < fitted.size(); ++column) {
        if (fitted.at(column) < 0)
            continue;
        const int width = design.at(column) + int((fitted.at(column) - design.at(column)) * keepExtra);
        if (widths.at(column).trimmed().toInt() != width) {
            widths[column] = QString::number(width);
            changed = true;
        }
    }
    if (!changed)
        return;
    mSettingColumnWidths = true;
    boxContents->SetColumnWidths(widths.join(u','));
    mSettingColumnWidths = false;
    InitColumnWidths = widths;
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

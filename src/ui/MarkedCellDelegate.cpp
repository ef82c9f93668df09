// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MarkedCellDelegate.h"

#include "ListBox.h"
#include "ListBoxModel.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

// mList is a QPointer, so once the list is destroyed it reads as null and SetWords, sizeHint and
// paint fall back to QStyledItemDelegate's own behaviour instead of touching the list.
MarkedCellDelegate::MarkedCellDelegate(ListBox* list)
    : QStyledItemDelegate(list)
    , mList(list)
{ }

void MarkedCellDelegate::SetWords(const QStringList& words)
{
    // Empty words are dropped before the comparison below, so a list that differs from the current
    // one only by empty strings repaints nothing.
    QStringList kept;
    // The folded copies are kept beside the words so that paint, which runs for every visible
    // cell, never folds the words again.
    QStringList folded;
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        kept.append(word);
        folded.append(word.toCaseFolded());
    }
    // The shown words are compared, not the folded ones: a change of case alone, such as "Word" to
    // "word", still counts as a change and repaints, though the marks stay the same.
    if (kept == mWords)
        return;
    mWords = kept;
    mFolded = folded;
    if (mList)
        mList->viewport()->update();
}

QList<QPair<int, int>> MarkedCellDelegate::MarkedRuns(const QString& text, const QStringList& foldedWords)
{
    QList<QPair<int, int>> found;
    if (foldedWords.isEmpty() || text.isEmpty())
        return found;
    // Case folding keeps the length of nearly every text; where it doesn't, the offsets of the
    // folded text would not be those of the shown one, and the cell is searched letter by letter.
    const QString folded = text.toCaseFolded();
    const bool sameLength = folded.size() == text.size();
    for (const QString& word : foldedWords) {
        if (sameLength) {
            // The search goes on after the end of each occurrence, so one word's occurrences never
            // overlap: "aa" in "aaaa" is found at 0 and 2, not at 1.
            for (qsizetype at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + word.size()))
                found.append({int(at), int(word.size())});
        } else {
            // This branch advances by one character, so overlapping occurrences of one word are
            // all found. The recorded length is the folded word's length.
            for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(word, at + 1, Qt::CaseInsensitive))
                found.append({int(at), int(word.size())});
        }
    }
    if (found.isEmpty())
        return found;
    // Sorting by offset, then length, lets one pass join the runs. A run that starts at or before
    // the end of the last one extends it: (2,3) then (4,4) gives 4 <= 5, end = max(5, 8) = 8, so
    // the run becomes (2,6). Touching runs (0,2) and (2,1) also join into (0,3).
    std::sort(found.begin(), found.end());
    QList<QPair<int, int>> runs;
    for (const auto& [offset, length] : found) {
        if (!runs.isEmpty() && offset <= runs.last().first + runs.last().second) {
            const int end = std::max(runs.last().first + runs.last().second, offset + length);
            runs.last().second = end - runs.last().first;
        } else {
            runs.append({offset, length});
        }
    }
    return runs;
}

QSize MarkedCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The list's own item delegate gives the size, so rows drawn by this column delegate are as
    // tall as the other rows.
    if (mList && mList->itemDelegate())
        return mList->itemDelegate()->sizeHint(option, index);
    return QStyledItemDelegate::sizeHint(option, index);
}

void MarkedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QAbstractItemDelegate* plain = mList ? mList->itemDelegate() : nullptr;
    const auto paintPlain = [&] {
        if (plain)
            plain->paint(painter, option, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    };
    if (mFolded.isEmpty()) {
        paintPlain();
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style draws straight from opt, so the model's underline has to be carried into the font
    // here.
    if (index.data(ListBoxModel::UnderlineRole).toBool())
        opt.font.setUnderline(true);
    // Only what the cell can show is searched and shaped: a long note is cut to the characters
    // that could fit even in the narrowest letters.
    const QFontMetrics metrics(opt.font);
    const int room = opt.rect.width();
    QString text = opt.text;
    // Worked example: a 200 px cell where '.' is 3 px wide gives limit 200/3 + 8 = 74. A
    // 500-character note is cut to 74 characters plus an ellipsis. A text of 64 characters or
    // fewer is never cut.
    if (room > 0 && text.size() > 64) {
        const int narrowest = std::max(1, metrics.horizontalAdvance(u'.'));
        const qsizetype limit = room / narrowest + 8;
        if (text.size() > limit) {
            text.truncate(limit);
            text.append(QChar(0x2026));
        }
    }
    const QList<QPair<int, int>> runs = MarkedRuns(text, mFolded);
    // Marks are drawn only for left-aligned cells. Cells with any other alignment, and cells whose
    // (possibly cut) text has no occurrence, are painted as plain cells.
    if (runs.isEmpty() || !(opt.displayAlignment & Qt::AlignLeft)) {
        paintPlain();
        return;
    }

    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect
        = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
    // With the text cleared, the style draws the background, selection, focus and check parts of
    // the item but no text. The pieces are drawn over that below.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const Style marks = mStyleSource ? mStyleSource() : Style {opt.palette.color(QPalette::Text), true};
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (opt.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                            : QPalette::Inactive;
    // The colour group follows the item's state, so a disabled or inactive window uses the
    // palette's colours for that state.
    const QColor plainColor = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // On the selection's highlight the text keeps the highlight's colour: the found colour could
    // vanish on it. Bold still shows the words.
    const QColor markColor = selected ? plainColor : marks.color;
    QFont markFont = opt.font;
    markFont.setBold(marks.bold);
    const QFontMetrics markMetrics(markFont);

    painter->save();
    painter->setClipRect(opt.rect);
    // This centres one line of the plain font in textRect. For example, a height of 20, a font
    // height of 14 and an ascent of 11 put the baseline at top + 3 + 11.
    const int baseline = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
    int x = textRect.left();
    const int right = textRect.right() + 1;
    int at = 0;
    // Pieces alternate plain and marked; the piece that reaches the right edge is elided there.
    const auto draw = [&](int from, int length, bool marked) {
        // Once a piece has reached the right edge, x equals right and every later piece is
        // skipped.
        if (length <= 0 || x >= right)
            return;
        const QString piece = text.mid(from, length);
        const QFontMetrics& m = marked ? markMetrics : metrics;
        const int width = m.horizontalAdvance(piece);
        painter->setFont(marked ? markFont : opt.font);
        painter->setPen(marked ? markColor : plainColor);
        if (x + width <= right) {
            painter->drawText(x, baseline, piece);
            x += width;
        } else {
            painter->drawText(x, baseline, m.elidedText(piece, Qt::ElideRight, right - x));
            x = right;
        }
    };
    // The runs are sorted and disjoint, so offset is never less than at and each plain gap has a
    // length of zero or more.
    for (const auto& [offset, length] : runs) {
        draw(at, offset - at, false);
        draw(offset, length, true);
        at = offset + length;
    }
    // The trailing plain piece includes the ellipsis added when the text was cut.
    draw(at, int(text.size()) - at, false);
    painter->restore();
}

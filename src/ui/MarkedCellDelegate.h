// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class ListBox;

// Draws the cells of some columns of a ListBox with the occurrences of words marked, in a colour
// and bold, the way the found words are marked in styled text. A cell without an occurrence, or
// while there are no words, is drawn by the list's own delegate, so it looks like every other cell.
// Install it with QAbstractItemView::setItemDelegateForColumn.
class MarkedCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkedCellDelegate)

public:
    struct Style
    {
        QColor color;
        bool bold = true;
    };

    explicit MarkedCellDelegate(ListBox* list);

    // The words to mark; empty words are ignored. Repaints the list.
    void SetWords(const QStringList& words);
    const QStringList& Words() const { return mWords; }
    // Where the colour and the bold state come from, asked at each paint so that a change of the
    // settings shows at the next repaint.
    void SetStyleSource(std::function<Style()> source) { mStyleSource = std::move(source); }

    // The occurrences of the words in text, letters without regard to case, as sorted, disjoint
    // [offset, offset + length) runs: overlapping occurrences of different words are joined.
    static QList<QPair<int, int>> MarkedRuns(const QString& text, const QStringList& foldedWords);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<ListBox> mList;
    QStringList mWords;
    QStringList mFolded;
    std::function<Style()> mStyleSource;
};

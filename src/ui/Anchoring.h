// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Keeps controls at their place when their container is resized. Each anchored child has four
// lock flags, one per edge: a locked edge keeps its distance to the same edge of the container.
// Locked left and right, the child stretches; locked right only, it moves with the right edge;
// otherwise it keeps its left position. Likewise vertically with top and bottom.
//
// Each child keeps the rectangle it was given together with the container size it was given for,
// and every resize of the container recomputes the child from that pair. So a container that
// shrinks below its children (even to nothing) and grows again gives them back their places.
// Code may still move or resize a child directly: the next resize takes the new rectangle as
// given for the container size of the last resize. Containers nest: a child that is itself a
// container re-applies its own children when it is resized.
//
// A rectangle may be meant wider or taller than a widget can be shown: a narrow window leaves a
// stretched child a width below zero. The child then shows with a width of zero, but its edges
// are still worked out from the rectangle as meant, so it comes back whole when there is room
// again. The same holds for a container: its children follow the size it was meant to have.
class Anchoring final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Anchoring)

public:
    enum Lock {
        LockNone = 0,
        LockLeft = 1,
        LockTop = 2,
        LockRight = 4,
        LockBottom = 8,
        LockAll = LockLeft | LockTop | LockRight | LockBottom,
    };
    Q_DECLARE_FLAGS(Locks, Lock)

    // The anchoring of a container, made on first use; it lives as long as the container.
    static Anchoring* Of(QWidget* container);

    // Anchors a child of its parent widget with its current rectangle, or changes its locks.
    static void SetLocks(QWidget* child, Locks locks);
    static Locks LocksOf(const QWidget* child);

    // The rectangle the anchoring means for the child at its container's present size, in the
    // container's coordinates; its width or height may be below zero. A child that code has moved
    // or resized directly is taken at its present place.
    static QRect Intended(const QWidget* child);
    // Places the child at a rectangle meant for its container's present size. A negative width or
    // height shows as zero, and is kept as given for the locks to work from.
    static void SetGeometry(QWidget* child, const QRect& rect);

    // Recomputes every child for the container's current size; resizing the container does this.
    void Apply();

    // Scales every child's rectangle, and the container size it was given for, by the factors:
    // the layout keeps its structure and its locks at another text size. Children that are
    // containers scale their own children. The container itself is left to its owner to resize.
    void Scale(qreal sx, qreal sy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Anchoring(QWidget* container);

    struct Entry
    {
        QPointer<QWidget> child;
        Locks locks;
        QRect given; // the rectangle the child was given ...
        QSize givenFor; // ... for this container size
        QRect applied; // what the child was last set to
    };

    void takeOver(Entry& entry);
    void scaleEntries(qreal sx, qreal sy, QPoint origin);
    void placeAsGiven();
    Entry* find(const QWidget* child);
    static QRect rectFor(const Entry& entry, QSize size);
    static void setChildGeometry(Entry& entry, const QRect& rect);
    static QSize intendedSize(const QWidget* container);

    QWidget* mContainer;
    QSize mLastSize;
    std::vector<Entry> mEntries;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchoring::Locks)

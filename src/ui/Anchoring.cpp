// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Anchoring.h"

#include "Exceptions.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

Anchoring::Anchoring(QWidget* container)
    : QObject(container)
    , mContainer(container)
    , mLastSize(container->size())
{
    setObjectName(QStringLiteral("Anchoring"));
    container->installEventFilter(this);
}

Anchoring* Anchoring::Of(QWidget* container)
{
    if (!container)
        throw NilObjectException(QStringLiteral("Anchoring needs a container"));
    if (auto* existing = container->findChild<Anchoring*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new Anchoring(container);
}

Anchoring::Entry* Anchoring::find(const QWidget* child)
{
    for (Entry& entry : mEntries) {
        if (entry.child == child)
            return &entry;
    }
    return nullptr;
}

void Anchoring::SetLocks(QWidget* child, Locks locks)
{
    if (!child || !child->parentWidget())
        throw NilObjectException(QStringLiteral("Only a child of a container can be anchored"));
    Anchoring* anchoring = Of(child->parentWidget());
    Entry* entry = anchoring->find(child);
    if (!entry) {
        anchoring->mEntries.push_back(Entry {child, locks, {}, {}, {}});
        entry = &anchoring->mEntries.back();
    }
    // The place it has now is worked out with the locks it had so far.
    anchoring->takeOver(*entry);
    entry->locks = locks;
}

Anchoring::Locks Anchoring::LocksOf(const QWidget* child)
{
    if (!child || !child->parentWidget())
        return LockNone;
    auto* anchoring = child->parentWidget()->findChild<Anchoring*>(QString(), Qt::FindDirectChildrenOnly);
    if (!anchoring)
        return LockNone;
    const Entry* entry = anchoring->find(child);
    return entry ? entry->locks : Locks(LockNone);
}

// The child's rectangle as it stands now belongs to the container size of the last resize. A
// child that was only moved (a splitter dragged) keeps the size it is meant to have, which in a
// small container may be below what it shows.
void Anchoring::takeOver(Entry& entry)
{
    const QRect now = entry.child->geometry();
    if (entry.givenFor.isValid() && now.size() == entry.applied.size())
        entry.given = rectFor(entry, mLastSize).translated(now.topLeft() - entry.applied.topLeft());
    else
        entry.given = now;
    entry.givenFor = mLastSize;
    entry.applied = now;
}

QRect Anchoring::rectFor(const Entry& entry, QSize size)
{
    const int dw = size.width() - entry.givenFor.width();
    const int dh = size.height() - entry.givenFor.height();
    int left = entry.given.x();
    int top = entry.given.y();
    int width = entry.given.width();
    int height = entry.given.height();
    if (entry.locks & LockRight) {
        if (entry.locks & LockLeft)
            width += dw;
        else
            left += dw;
    }
    if (entry.locks & LockBottom) {
        if (entry.locks & LockTop)
            height += dh;
        else
            top += dh;
    }
    return QRect(left, top, width, height);
}

// What the child is set to is known before it is set: a child that is a container works out its
// own children from it while it is being resized.
void Anchoring::setChildGeometry(Entry& entry, const QRect& rect)
{
    const QRect shown(rect.x(), rect.y(), std::max(0, rect.width()), std::max(0, rect.height()));
    entry.applied = shown;
    entry.child->setGeometry(shown);
    entry.applied = entry.child->geometry();
}

QSize Anchoring::intendedSize(const QWidget* container)
{
    if (container->parentWidget()
        && container->parentWidget()->findChild<Anchoring*>(QString(), Qt::FindDirectChildrenOnly))
        return Intended(container).size();
    return container->size();
}

QRect Anchoring::Intended(const QWidget* child)
{
    if (!child || !child->parentWidget())
        return child ? child->geometry() : QRect();
    auto* anchoring = child->parentWidget()->findChild<Anchoring*>(QString(), Qt::FindDirectChildrenOnly);
    const Entry* entry = anchoring ? anchoring->find(child) : nullptr;
    if (!entry || child->size() != entry->applied.size())
        return child->geometry();
    return rectFor(*entry, intendedSize(child->parentWidget()))
        .translated(child->geometry().topLeft() - entry->applied.topLeft());
}

void Anchoring::SetGeometry(QWidget* child, const QRect& rect)
{
    if (!child || !child->parentWidget())
        throw NilObjectException(QStringLiteral("Only a child of a container can be anchored"));
    Anchoring* anchoring = Of(child->parentWidget());
    Entry* entry = anchoring->find(child);
    if (!entry) {
        anchoring->mEntries.push_back(Entry {child, LockNone, {}, {}, {}});
        entry = &anchoring->mEntries.back();
    }
    entry->given = rect;
    entry->givenFor = intendedSize(child->parentWidget());
    setChildGeometry(*entry, rect);
}

void Anchoring::Apply()
{
    const QSize size = intendedSize(mContainer);
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                       [this](const Entry& e) { return !e.child || e.child->parentWidget() != mContainer; }),
        mEntries.end());
    for (Entry& entry : mEntries) {
        if (entry.child->geometry() != entry.applied)
            takeOver(entry);
        setChildGeometry(entry, rectFor(entry, size));
    }
    mLastSize = size;
}

namespace {

int scaledCoordinate(int value, qreal factor)
{
    return qRound(value * factor);
}

} // namespace

void Anchoring::Scale(qreal sx, qreal sy)
{
    scaleEntries(sx, sy, QPoint(0, 0));
    placeAsGiven();
}

// `origin` is where the container itself lies in its own container: a size is scaled as the
// distance between two scaled edges, as the container's own rectangle is.
void Anchoring::scaleEntries(qreal sx, qreal sy, QPoint origin)
{
    const auto scaledRect = [sx, sy](const QRect& r) {
        // Edges are scaled, not sizes, so that neighbours that touched still touch.
        const int left = scaledCoordinate(r.x(), sx);
        const int top = scaledCoordinate(r.y(), sy);
        return QRect(
            left, top, scaledCoordinate(r.x() + r.width(), sx) - left, scaledCoordinate(r.y() + r.height(), sy) - top);
    };
    const auto scaledSize = [sx, sy, origin](QSize s) {
        return QSize(scaledCoordinate(origin.x() + s.width(), sx) - scaledCoordinate(origin.x(), sx),
            scaledCoordinate(origin.y() + s.height(), sy) - scaledCoordinate(origin.y(), sy));
    };
    for (Entry& entry : mEntries) {
        if (!entry.child)
            continue;
        if (entry.child->geometry() != entry.applied)
            takeOver(entry);
        const QPoint at = entry.given.topLeft();
        entry.given = scaledRect(entry.given);
        entry.givenFor = scaledSize(entry.givenFor);
        if (auto* inner = entry.child->findChild<Anchoring*>(QString(), Qt::FindDirectChildrenOnly))
            inner->scaleEntries(sx, sy, at);
    }
    mLastSize = scaledSize(mLastSize);
}

// Every child at its rectangle as given, for the container at the size it was given for. A child
// that is a container lays its own children out while it is resized, from a size worked out through
// this container's present one, which is not yet the scaled one: its children are placed again after.
void Anchoring::placeAsGiven()
{
    for (Entry& entry : mEntries) {
        if (!entry.child)
            continue;
        auto* inner = entry.child->findChild<Anchoring*>(QString(), Qt::FindDirectChildrenOnly);
        const QSize innerLast = inner ? inner->mLastSize : QSize();
        setChildGeometry(entry, rectFor(entry, entry.givenFor));
        if (inner) {
            inner->mLastSize = innerLast;
            inner->placeAsGiven();
        }
    }
}

bool Anchoring::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mContainer && event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}

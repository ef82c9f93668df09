// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelGesture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

class CancelGestureWatcher final : public QObject
{
public:
    explicit CancelGestureWatcher(QObject* parent)
        : QObject(parent)
    {
        parent->installEventFilter(this);
    }

    bool cancelled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The override step comes first and is all there is when a shortcut takes the key.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool escape = key->key() == Qt::Key_Escape;
            const bool period = key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier);
            if ((escape || period) && !key->isAutoRepeat())
                cancelled = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

CancelGestureWatcher* watcher()
{
    static QPointer<CancelGestureWatcher> instance;
    if (!instance && QCoreApplication::instance())
        instance = new CancelGestureWatcher(QCoreApplication::instance());
    return instance;
}

} // namespace

bool UserCancelled()
{
    CancelGestureWatcher* w = watcher();
    return w && w->cancelled;
}

void ResetUserCancelled()
{
    if (CancelGestureWatcher* w = watcher())
        w->cancelled = false;
}

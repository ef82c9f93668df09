// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelGesture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

CancelGesture::CancelGesture(QWidget* window)
    : QObject(window)
    , mWindow(window)
{
    // Seen before the focused control takes the key, which a line edit or a list may keep.
    QCoreApplication::instance()->installEventFilter(this);
}

bool CancelGesture::IsCancelKey(const QEvent* event)
{
    // The override step comes first and is all there is when a shortcut takes the key.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier);
    const bool period = key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier);
    return (escape || period) && !key->isAutoRepeat();
}

bool CancelGesture::eventFilter(QObject* watched, QEvent* event)
{
    if (IsCancelKey(event) && watched->isWidgetType() && !QApplication::activePopupWidget()
        && static_cast<QWidget*>(watched)->window() == mWindow)
        Q_EMIT Requested();
    return QObject::eventFilter(watched, event);
}

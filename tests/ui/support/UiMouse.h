// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Mouse events sent through the window system layer, so that they reach widgets as a real pointer
// would: with the press's implicit grab, enter and leave events, and the keyboard modifiers
// recorded as the application's state. Positions are in the top-level window's coordinates;
// (0, 0) is avoided because QTest reads it as "the middle".
namespace UiMouse {

inline QWindow* handle(const QWidget* any)
{
    return any->window()->windowHandle();
}

// A point of a widget, in its window's coordinates.
inline QPoint at(const QWidget* widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

inline void press(const QWidget* any, QPoint windowPos, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(handle(any), Qt::LeftButton, modifiers, windowPos);
}

inline void move(const QWidget* any, QPoint windowPos, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseEvent(QTest::MouseMove, handle(any), Qt::NoButton, modifiers, windowPos);
}

inline void release(const QWidget* any, QPoint windowPos, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseRelease(handle(any), Qt::LeftButton, modifiers, windowPos);
}

} // namespace UiMouse

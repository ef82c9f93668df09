// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QObject>

class QWidget;

// The user's way of cutting long work short: Escape, or Ctrl+period, pressed in the window. A key
// that goes to a menu, or to a list that pops up over the window (a combo box's), is theirs and
// cancels nothing. The key still reaches the focused control as usual.
class CancelGesture final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CancelGesture)

public:
    explicit CancelGesture(QWidget* window);

    static bool IsCancelKey(const QEvent* event);

Q_SIGNALS:
    // Once or twice per press (as the key is offered to shortcuts, then pressed): cancelling twice
    // is cancelling.
    void Requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mWindow;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QObject>

class MenuDispatch;
class QMenuBar;

// The menu bar all windows share: its items by name, offered to the front window and then to the
// application.
class Menu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Menu)

public:
    // The one menu bar, built on first use.
    static Menu& Instance();

    MenuDispatch* Dispatch() const { return mDispatch; }
    // The menu bar widget; the browser window shows it.
    QMenuBar* Bar() const { return mBar; }

private:
    Menu();

    MenuDispatch* mDispatch = nullptr;
    QMenuBar* mBar = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// What a window or the application does with menu commands. A command is offered to the front
// window's handler first, then to the application's; HandleMenuCommand answers whether it took
// the command. EnableMenuItems runs before a menu opens and before a shortcut is tried, after the
// items have been set to their default state.
class MenuCommandHandler
{
public:
    virtual ~MenuCommandHandler() = default;
    virtual bool HandleMenuCommand(const QString& itemName);
    virtual void EnableMenuItems();
};

// The menu items by name: one QAction per item, whose object name is the item's name. It sends
// each triggered item to the handlers, and sets the items' enabled state before a watched menu
// opens and before one of the items' shortcuts fires.
//
// An auto-enabled item is enabled by default; any other item is disabled unless a handler's
// EnableMenuItems enables it. The standard edit items (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear) behave as text fields expect when no handler takes them: they act on the focused
// text field, and are enabled when it can do what they ask.
class MenuDispatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuDispatch)

public:
    explicit MenuDispatch(QObject* parent = nullptr);
    ~MenuDispatch() override;

    // Adds an item. Its shortcut works in every window of the application. An item whose text is
    // "-" is a separator line.
    QAction* AddItem(
        const QString& name, const QString& text, const QKeySequence& shortcut = {}, bool autoEnable = true);
    QAction* Item(const QString& name) const;
    QStringList ItemNames() const { return mOrder; }
    bool AutoEnable(const QString& name) const;

    void SetApplicationHandler(MenuCommandHandler* handler) { mApplication = handler; }
    // The front window; by default the application's active window. Its handler is the window
    // itself when it is a MenuCommandHandler.
    void SetFrontWindowProvider(std::function<QWidget*()> provider);
    QWidget* FrontWindow() const;

    // Offers the command to the front window, then to the application, then to the focused text
    // field for the standard edit items. Answers whether someone took it.
    bool Dispatch(const QString& name);
    // Sets every item to its default state, then lets the front window and the application
    // enable theirs.
    void UpdateEnabling();
    // Runs UpdateEnabling before the menu opens.
    void WatchMenu(QMenu* menu);

Q_SIGNALS:
    // A command that nobody took.
    void Unhandled(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool matchesShortcut(const QKeySequence& keys) const;

    QHash<QString, QAction*> mItems;
    QHash<QString, bool> mAutoEnable;
    QStringList mOrder;
    MenuCommandHandler* mApplication = nullptr;
    std::function<QWidget*()> mFrontWindow;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Menu.h"

#include "MenuDispatch.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// One entry of a menu: its object name, its text before translation, its shortcut and the flag
// passed on to MenuDispatch::AddItem.
struct Item
{
    const char* name;
    const char* text; // "-" for a separator
    QKeySequence shortcut;
    bool autoEnable;
};

} // namespace

// Made with new and held by a static pointer, so the one Menu stays for the whole life of the
// process.
Menu& Menu::Instance()
{
    static Menu* menu = new Menu;
    return *menu;
}

Menu::Menu()
{
    // The dispatcher is a child of the Menu and goes with it.
    mDispatch = new MenuDispatch(this);
    mBar = new QMenuBar;

    // Adds one titled menu with its object name, appends the action AddItem returns for each item
    // in the order given, and then has the dispatcher watch the menu.
    const auto addMenu = [this](const char* name, const QString& title, std::initializer_list<Item> items) {
        QMenu* menu = mBar->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        for (const Item& item : items) {
            menu->addAction(
                mDispatch->AddItem(QString::fromLatin1(item.name), tr(item.text), item.shortcut, item.autoEnable));
        }
        mDispatch->WatchMenu(menu);
    };

    // Separators ("-") go through AddItem like any other item, each with its own object name.
    addMenu("UntitledMenu5", tr("&File"),
        {{"itemOpen", "Open Release Note File...", QKeySequence::Open, true},
            {"itemAddFolder", "Add Folder...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), true},
            {"UntitledMenu8", "-", {}, false}, {"itemClose", "&Close", QKeySequence::Close, true},
            {"UntitledMenu7", "-", {}, true}, {"itemPrint", "Print selected note(s)...", QKeySequence::Print, true},
            {"itemExportShown", "Export Shown Notes...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), false},
            {"UntitledMenu6", "-", {}, false}, {"FileQuit", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), true}});
    addMenu("UntitledMenu1", tr("&Edit"),
        {{"EditUndo", "&Undo", QKeySequence::Undo, true}, {"UntitledMenu4", "-", {}, false},
            {"EditCut", "Cu&t", QKeySequence::Cut, true}, {"EditCopy", "&Copy", QKeySequence::Copy, false},
            {"EditPaste", "&Paste", QKeySequence::Paste, true}, {"EditClear", "C&lear", {}, true},
            {"UntitledMenu3", "-", {}, true}, {"itemSelectAll", "Select All", QKeySequence::SelectAll, false},
            {"UntitledMenu2", "-", {}, false},
            {"itemPreferences", "Preferences", QKeySequence(Qt::CTRL | Qt::Key_Comma), true}});
    addMenu("UntitledMenu0", tr("&Help"),
        {{"itemHelp", "&Help", {}, true}, {"itemAbout", "&About...", QKeySequence(Qt::CTRL | Qt::Key_Slash), true}});
    // These lookups by name come after all three menus are built, since only then do the items
    // exist; the roles let Qt place Quit, Preferences and About where the platform expects them.
    mDispatch->Item(QStringLiteral("FileQuit"))->setMenuRole(QAction::QuitRole);
    mDispatch->Item(QStringLiteral("itemPreferences"))->setMenuRole(QAction::PreferencesRole);
    mDispatch->Item(QStringLiteral("itemAbout"))->setMenuRole(QAction::AboutRole);
}

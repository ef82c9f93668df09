// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MenuDispatch.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

// The default handler takes no command: returning false passes the command on to the next handler
// in Dispatch.
bool MenuCommandHandler::HandleMenuCommand(const QString& itemName)
{
    Q_UNUSED(itemName)
    return false;
}

// The default enables nothing, so the items keep the state UpdateEnabling has just given them.
void MenuCommandHandler::EnableMenuItems()
{ }

namespace {

// The edit commands of the text fields themselves.
enum class EditCommand { None, Undo, Cut, Copy, Paste, Clear };

// Any name other than these five, including every handler-specific item, maps to None, which
// canRun refuses and runEditCommand ignores.
EditCommand editCommand(const QString& name)
{
    if (name == u"EditUndo")
        return EditCommand::Undo;
    if (name == u"EditCut")
        return EditCommand::Cut;
    if (name == u"EditCopy")
        return EditCommand::Copy;
    if (name == u"EditPaste")
        return EditCommand::Paste;
    if (name == u"EditClear")
        return EditCommand::Clear;
    return EditCommand::None;
}

struct TextState
{
    bool isText = false;
    bool readOnly = true;
    bool selection = false;
    bool undo = false;
};

// A focus that is none of the three text classes, or null, yields the default state: not text,
// read-only, no selection, no undo. With that state canRun refuses every command.
TextState textState(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return {true, line->isReadOnly(), line->hasSelectedText(), line->isUndoAvailable()};
    if (auto* edit = qobject_cast<QTextEdit*>(focus))
        return {true, edit->isReadOnly(), edit->textCursor().hasSelection(), edit->document()->isUndoAvailable()};
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return {true, plain->isReadOnly(), plain->textCursor().hasSelection(), plain->document()->isUndoAvailable()};
    return {};
}

// Copy works in a read-only field that has a selection. Paste asks only for a writable field,
// whatever the clipboard holds.
bool canRun(EditCommand command, const TextState& s)
{
    switch (command) {
    case EditCommand::Undo:
        return !s.readOnly && s.undo;
    case EditCommand::Cut:
    case EditCommand::Clear:
        return !s.readOnly && s.selection;
    case EditCommand::Copy:
        return s.selection;
    case EditCommand::Paste:
        return !s.readOnly;
    case EditCommand::None:
        break;
    }
    return false;
}

// QTextEdit and QPlainTextEdit share these method names, so one body serves both.
template<typename Edit> void runOnTextEdit(Edit* edit, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo:
        edit->undo();
        break;
    case EditCommand::Cut:
        edit->cut();
        break;
    case EditCommand::Copy:
        edit->copy();
        break;
    case EditCommand::Paste:
        edit->paste();
        break;
    case EditCommand::Clear: {
        // The selection is removed through a copy of the cursor, which is then set back so that
        // the edit takes the change. canRun has already ensured that a selection exists.
        QTextCursor cursor = edit->textCursor();
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
        break;
    }
    case EditCommand::None:
        break;
    }
}

bool runEditCommand(EditCommand command, QWidget* focus)
{
    // The state is checked again here, because an item may have been enabled for an earlier focus.
    // When nothing runs, the result is false and Dispatch reports the command as unhandled.
    if (command == EditCommand::None || !canRun(command, textState(focus)))
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        switch (command) {
        case EditCommand::Undo:
            line->undo();
            break;
        case EditCommand::Cut:
            line->cut();
            break;
        case EditCommand::Copy:
            line->copy();
            break;
        case EditCommand::Paste:
            line->paste();
            break;
        case EditCommand::Clear:
            // canRun has ensured a selection, so del removes the selected text.
            line->del();
            break;
        case EditCommand::None:
            break;
        }
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(focus)) {
        runOnTextEdit(edit, command);
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        runOnTextEdit(plain, command);
        return true;
    }
    return false;
}

} // namespace

MenuDispatch::MenuDispatch(QObject* parent)
    : QObject(parent)
    , mFrontWindow([] { return QApplication::activeWindow(); })
{
    // Sees the shortcut-override step of every key press, which comes before shortcuts are tried.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

MenuDispatch::~MenuDispatch() = default;

QAction* MenuDispatch::AddItem(const QString& name, const QString& text, const QKeySequence& shortcut, bool autoEnable)
{
    // A text of "-" makes the item a separator: a line, with no text for the style to draw.
    const bool separator = text == u"-";
    // A separator is given an empty text. Its name and shortcut are still recorded like any other
    // item's.
    auto* action = new QAction(separator ? QString() : text, this);
    action->setSeparator(separator);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcut is application-wide, so it fires in every window, and Dispatch then chooses the
    // front window's handler.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // Until the first UpdateEnabling, the item's state is just its auto-enable flag.
    action->setEnabled(autoEnable);
    connect(action, &QAction::triggered, this, [this, name] { Dispatch(name); });
    // Adding a name again keeps that name's first place in mOrder, while mItems and mAutoEnable
    // take the new action and flag.
    if (!mItems.contains(name))
        mOrder.append(name);
    mItems.insert(name, action);
    mAutoEnable.insert(name, autoEnable);
    return action;
}

QAction* MenuDispatch::Item(const QString& name) const
{
    return mItems.value(name, nullptr);
}

bool MenuDispatch::AutoEnable(const QString& name) const
{
    return mAutoEnable.value(name, false);
}

void MenuDispatch::SetFrontWindowProvider(std::function<QWidget*()> provider)
{
    // An empty provider restores the default of the application's active window.
    mFrontWindow = provider ? std::move(provider) : [] { return QApplication::activeWindow(); };
}

QWidget* MenuDispatch::FrontWindow() const
{
    return mFrontWindow();
}

bool MenuDispatch::Dispatch(const QString& name)
{
    // A front window that is null, or that is not a MenuCommandHandler, is skipped.
    if (auto* front = dynamic_cast<MenuCommandHandler*>(FrontWindow())) {
        if (front->HandleMenuCommand(name))
            return true;
    }
    if (mApplication && mApplication->HandleMenuCommand(name))
        return true;
    // The standard edit behaviour runs only after both handlers have declined, so a handler can
    // replace it for its own windows.
    if (runEditCommand(editCommand(name), QApplication::focusWidget()))
        return true;
    Q_EMIT Unhandled(name);
    return false;
}

void MenuDispatch::UpdateEnabling()
{
    const TextState focus = textState(QApplication::focusWidget());
    for (auto it = mItems.cbegin(); it != mItems.cend(); ++it) {
        // Each item starts as auto-enabled or as an edit command the focus can run. For example,
        // EditCopy added with autoEnable false is enabled while a read-only line edit has a
        // selection. The handlers below may then change any item.
        const bool byDefault = mAutoEnable.value(it.key()) || canRun(editCommand(it.key()), focus);
        it.value()->setEnabled(byDefault);
    }
    if (auto* front = dynamic_cast<MenuCommandHandler*>(FrontWindow()))
        front->EnableMenuItems();
    if (mApplication)
        mApplication->EnableMenuItems();
}

void MenuDispatch::WatchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, &MenuDispatch::UpdateEnabling);
}

bool MenuDispatch::matchesShortcut(const QKeySequence& keys) const
{
    for (const QAction* action : mItems) {
        // Only an exact match against the single pressed combination counts, so a shortcut of
        // several key chords never triggers an update here.
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (shortcut.matches(keys) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

bool MenuDispatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Updating before the shortcut is looked up lets a handler enable an item just in time for
        // its shortcut to fire. The event itself is passed on unchanged.
        if (matchesShortcut(QKeySequence(key->keyCombination())))
            UpdateEnabling();
    }
    return QObject::eventFilter(watched, event);
}

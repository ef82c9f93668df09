// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MenuDispatch.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window that takes the commands it is told to, and enables what it is told to.
class HandlerWindow final : public QWidget, public MenuCommandHandler
{
public:
    // Keeps the dispatch by reference so EnableMenuItems can reach items by name; the dispatch
    // must outlive the window.
    explicit HandlerWindow(MenuDispatch& dispatch)
        : mDispatch(dispatch)
    {
        resize(300, 100);
        auto* layout = new QVBoxLayout(this);
        // This line edit is the focused text field that the edit-item fallback works on.
        field = new QLineEdit(this);
        layout->addWidget(field);
    }
    // Logs every offer, declined ones included, so tests can check the order in which handlers
    // were asked. Returns true only for names in takes.
    bool HandleMenuCommand(const QString& itemName) override
    {
        log << u"window "_qs + itemName;
        return takes.contains(itemName);
    }
    // Counts each call so tests can tell when enabling ran. It only enables the items named in
    // enables and never disables any.
    void EnableMenuItems() override
    {
        ++enablings;
        for (const QString& name : enables)
            mDispatch.Item(name)->setEnabled(true);
    }

    QLineEdit* field;
    QStringList takes;
    QStringList enables;
    QStringList log;
    int enablings = 0;

private:
    MenuDispatch& mDispatch;
};

class AppHandler final : public MenuCommandHandler
{
public:
    // Writes into a log owned by the caller. The tests pass the window's log, so window and
    // application entries land in one list in the order they were asked.
    explicit AppHandler(QStringList& log)
        : mLog(log)
    { }
    bool HandleMenuCommand(const QString& itemName) override
    {
        mLog << u"app "_qs + itemName;
        return takes.contains(itemName);
    }
    QStringList takes;

private:
    QStringList& mLog;
};

} // namespace

class TestMenuDispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void items_areFoundByName()
    {
        MenuDispatch dispatch;
        QAction* open = dispatch.AddItem(u"itemOpen"_qs, u"Open Release Note File..."_qs, QKeySequence(u"Ctrl+O"_qs));
        // The fourth argument false gives an item that is not auto-enabled and starts out
        // disabled, as the checks below show.
        dispatch.AddItem(u"EditCopy"_qs, u"&Copy"_qs, QKeySequence::Copy, false);
        QCOMPARE(dispatch.Item(u"itemOpen"_qs), open);
        QCOMPARE(open->objectName(), u"itemOpen"_qs);
        // Names come back in the order the items were added.
        QCOMPARE(dispatch.ItemNames(), QStringList({u"itemOpen"_qs, u"EditCopy"_qs}));
        QVERIFY(dispatch.AutoEnable(u"itemOpen"_qs));
        QVERIFY(!dispatch.AutoEnable(u"EditCopy"_qs));
        QVERIFY(!dispatch.Item(u"EditCopy"_qs)->isEnabled());
        // An unknown name gives a null pointer rather than a new item.
        QCOMPARE(dispatch.Item(u"nothing"_qs), nullptr);
    }

    void items_dashTextIsASeparatorLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QString>("drawnText");
        // Only a text that is a lone dash becomes a separator; "Re-open" keeps its dash as
        // ordinary text.
        QTest::newRow("dash") << u"-"_qs << true << QString();
        QTest::newRow("command") << u"&Close"_qs << false << u"&Close"_qs;
        QTest::newRow("dash inside a text") << u"Re-open"_qs << false << u"Re-open"_qs;
    }

    // What the style draws for an item in a menu: a separator must reach it as a line without a
    // text, or the style writes the text at the line's left end.
    void items_dashTextIsASeparatorLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, separator);
        QFETCH(QString, drawnText);
        MenuDispatch dispatch;
        QAction* item = dispatch.AddItem(u"UntitledMenu8"_qs, text, {}, false);
        QCOMPARE(item->isSeparator(), separator);

        // initStyleOption is protected in QMenu, so a local subclass exposes the option that the
        // style would receive for the action.
        struct StyledMenu : QMenu
        {
            QStyleOptionMenuItem optionFor(QAction* action)
            {
                QStyleOptionMenuItem option;
                initStyleOption(&option, action);
                return option;
            }
        } menu;
        menu.addAction(item);
        const QStyleOptionMenuItem option = menu.optionFor(item);
        QCOMPARE(option.menuItemType == QStyleOptionMenuItem::Separator, separator);
        QCOMPARE(option.text, drawnText);
    }

    void dispatch_offersTheWindowFirstThenTheApplication_data()
    {
        QTest::addColumn<bool>("windowTakes");
        QTest::addColumn<bool>("appTakes");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("handled");
        // When the window takes the command, the application is never asked, so the log holds a
        // single entry.
        QTest::newRow("window takes it") << true << true << QStringList {u"window itemClose"_qs} << true;
        QTest::newRow("application takes it")
            << false << true << QStringList {u"window itemClose"_qs, u"app itemClose"_qs} << true;
        QTest::newRow("nobody") << false << false << QStringList {u"window itemClose"_qs, u"app itemClose"_qs} << false;
    }

    void dispatch_offersTheWindowFirstThenTheApplication()
    {
        QFETCH(bool, windowTakes);
        QFETCH(bool, appTakes);
        QFETCH(QStringList, asked);
        QFETCH(bool, handled);
        MenuDispatch dispatch;
        QAction* close = dispatch.AddItem(u"itemClose"_qs, u"&Close"_qs);
        HandlerWindow window(dispatch);
        // Shares window.log so that both handlers' entries land in one ordered list.
        AppHandler app(window.log);
        if (windowTakes)
            window.takes << u"itemClose"_qs;
        if (appTakes)
            app.takes << u"itemClose"_qs;
        dispatch.SetApplicationHandler(&app);
        dispatch.SetFrontWindowProvider([&] { return &window; });
        QSignalSpy unhandled(&dispatch, &MenuDispatch::Unhandled);

        // Triggering the action must route through the dispatch just as a direct Dispatch call
        // does.
        close->trigger();
        QCOMPARE(window.log, asked);
        QCOMPARE(unhandled.count(), handled ? 0 : 1);
        window.log.clear();
        // The log was cleared, so this direct call is judged on its result alone: true only when
        // one of the two handlers took the command.
        QCOMPARE(dispatch.Dispatch(u"itemClose"_qs), handled);
    }

    void enabling_runsBeforeAMenuOpens()
    {
        MenuDispatch dispatch;
        dispatch.AddItem(u"itemPrint"_qs, u"Print selected note(s)..."_qs);
        QAction* copy = dispatch.AddItem(u"EditCopy"_qs, u"&Copy"_qs, {}, false);
        QAction* selectAll = dispatch.AddItem(u"itemSelectAll"_qs, u"Select All"_qs, {}, false);
        HandlerWindow window(dispatch);
        dispatch.SetFrontWindowProvider([&] { return &window; });
        QMenu menu;
        menu.addAction(copy);
        menu.addAction(selectAll);
        // Watching the menu makes the dispatch run its enabling before each popup, which the
        // counter checks.
        dispatch.WatchMenu(&menu);

        window.enables = {u"itemSelectAll"_qs};
        menu.popup(QPoint(10, 10));
        QCOMPARE(window.enablings, 1);
        QVERIFY(selectAll->isEnabled());
        QVERIFY(!copy->isEnabled());
        // itemPrint was added with default auto-enabling and is not in the menu, yet it stays
        // enabled.
        QVERIFY(dispatch.Item(u"itemPrint"_qs)->isEnabled());
        menu.hide();

        window.enables.clear();
        // Each popup runs the enabling again, and items the window no longer enables fall back to
        // their defaults first.
        menu.popup(QPoint(10, 10));
        QCOMPARE(window.enablings, 2);
        QVERIFY(!selectAll->isEnabled()); // back to its default before the window was asked
        menu.hide();
    }

    void enabling_runsBeforeAShortcutFires()
    {
        MenuDispatch dispatch;
        QAction* copy = dispatch.AddItem(u"EditCopy"_qs, u"&Copy"_qs, QKeySequence(u"Ctrl+C"_qs), false);
        HandlerWindow window(dispatch);
        // The Ctrl+C shortcut belongs to an action added to the window, so it is tried while the
        // window has focus.
        window.addAction(copy);
        window.takes << u"EditCopy"_qs;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setFocus();

        // Disabled by default: the shortcut does nothing.
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        // Enabling ran once for the Ctrl+C press, but the item stayed disabled, so nothing was
        // offered to the window.
        QCOMPARE(window.enablings, 1);
        QCOMPARE(window.log, QStringList {});
        // Enabled by the window just before the shortcut is tried.
        window.enables = {u"EditCopy"_qs};
        QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(window.enablings, 2);
        QCOMPARE(window.log, QStringList {u"window EditCopy"_qs});
        // Other keys don't run the enabling.
        QTest::keyClick(&window, Qt::Key_X);
        QCOMPARE(window.enablings, 2);
    }

    void editItems_fallBackToTheFocusedTextField_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("textAfter");
        // The field holds "release notes" with "notes" at (8, 5) selected. Cut and clear both
        // remove that selection and leave "release ".
        QTest::newRow("cut") << u"EditCut"_qs << u"release "_qs;
        QTest::newRow("clear") << u"EditClear"_qs << u"release "_qs;
        // Undo reverts the typed " notes", leaving the "release" that was set with setText.
        QTest::newRow("undo") << u"EditUndo"_qs << u"release"_qs;
    }

    void editItems_fallBackToTheFocusedTextField()
    {
        QFETCH(QString, item);
        QFETCH(QString, textAfter);
        MenuDispatch dispatch;
        // Every edit item except EditCopy is auto-enabled; EditCopy's state depends on the field
        // having a selection.
        for (const QString& name : {u"EditUndo"_qs, u"EditCut"_qs, u"EditCopy"_qs, u"EditClear"_qs})
            dispatch.AddItem(name, name, {}, name != u"EditCopy"_qs);
        HandlerWindow window(dispatch);
        dispatch.SetFrontWindowProvider([&] { return &window; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.field->setFocus();
        window.field->setText(u"release"_qs);
        // Typing through key clicks, rather than setText, gives the field an undo step that
        // EditUndo can revert.
        QTest::keyClicks(window.field, u" notes"_qs);
        window.field->setSelection(8, 5);

        dispatch.UpdateEnabling();
        QVERIFY(dispatch.Item(u"EditCopy"_qs)->isEnabled()); // the field has a selection
        // The window takes no commands, so a true result here shows that the focused field handled
        // the item.
        QVERIFY(dispatch.Dispatch(item));
        QCOMPARE(window.log, QStringList {u"window "_qs + item}); // offered to the window first
        QCOMPARE(window.field->text(), textAfter);

        // With no selection left, the next enabling leaves EditCopy at its disabled default.
        window.field->deselect();
        dispatch.UpdateEnabling();
        QVERIFY(!dispatch.Item(u"EditCopy"_qs)->isEnabled());
    }
};

QTEST_MAIN(TestMenuDispatch)
#include "tst_menudispatch.moc"

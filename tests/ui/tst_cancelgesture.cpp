// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelGesture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Checks which key presses make CancelGesture emit Requested for its window, and that an Escape
// taken by a popup or by another top-level window leaves it silent.
class TestCancelGesture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only two gestures cancel: Escape with no modifier, and Ctrl+period. The other rows use one
    // of those keys without its exact modifier, or Ctrl with another key, and must not cancel.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
        QTest::newRow("ctrl+period") << int(Qt::Key_Period) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("period alone") << int(Qt::Key_Period) << Qt::KeyboardModifiers() << false;
        QTest::newRow("shift+escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, cancels);
        QWidget window;
        auto* field = new QLineEdit(&window);
        // The key goes to the child line edit, not to the window itself. A cancelling row
        // therefore needs the gesture to see keys that its window's children receive.
        CancelGesture gesture(&window);
        QSignalSpy requested(&gesture, &CancelGesture::Requested);
        QTest::keyClick(field, Qt::Key(key), modifiers);
        // Only whether Requested fired at all is compared, so one emission and several both count
        // as a cancel.
        QCOMPARE(!requested.isEmpty(), cancels);
    }

    // Escape that closes a menu or a combo box's list, or that goes to another window, is not the
    // window's: what runs in the window goes on.
    void keysOfOthers_cancelNothing_data()
    {
        // The target string chooses the receiver of the Escape in keysOfOthers_cancelNothing:
        // "other", "menu", or anything else for the combo box's list.
        QTest::addColumn<QString>("target");
        QTest::newRow("another window") << QStringLiteral("other");
        QTest::newRow("an open menu") << QStringLiteral("menu");
        QTest::newRow("a combo box's open list") << QStringLiteral("combo");
    }

    void keysOfOthers_cancelNothing()
    {
        QFETCH(QString, target);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        layout->addWidget(combo);
        // The window is shown and exposed before the gesture is made, because the menu and the
        // combo list below can only pop up over a visible window.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CancelGesture gesture(&window);
        QSignalSpy requested(&gesture, &CancelGesture::Requested);
        // other has no parent, so it is a separate top-level window outside the one the gesture
        // watches.
        QWidget other;
        // The menu's parent is the window, yet when it pops up it is a popup of its own. Its
        // Escape must still not count.
        QMenu menu(&window);
        menu.addAction(QStringLiteral("Item"));
        QWidget* receiver = nullptr;
        if (target == u"other") {
            receiver = &other;
        } else if (target == u"menu") {
            menu.popup(window.mapToGlobal(QPoint(5, 5)));
            // Popups appear asynchronously, so QTRY_VERIFY waits until the menu is visible before
            // the key is sent to it.
            QTRY_VERIFY(menu.isVisible());
            receiver = &menu;
        } else {
            combo->showPopup();
            // The combo box's open list is reached as the application's active popup widget, and
            // the Escape is delivered there.
            QTRY_VERIFY(QApplication::activePopupWidget());
            receiver = QApplication::activePopupWidget();
        }
        QTest::keyClick(receiver, Qt::Key_Escape);
        QVERIFY(requested.isEmpty());
    }
};

QTEST_MAIN(TestCancelGesture)
#include "tst_cancelgesture.moc"

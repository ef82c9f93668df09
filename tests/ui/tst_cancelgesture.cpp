// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CancelGesture.h"
#include "EventLoopYield.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

class TestCancelGesture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
        QTest::newRow("ctrl+period") << int(Qt::Key_Period) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("period alone") << int(Qt::Key_Period) << Qt::KeyboardModifiers() << false;
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, cancels);
        QLineEdit field;
        ResetUserCancelled();
        QVERIFY(!UserCancelled());
        QTest::keyClick(&field, Qt::Key(key), modifiers);
        QCOMPARE(UserCancelled(), cancels);
        ResetUserCancelled();
        QVERIFY(!UserCancelled());
    }

    void aLongLoop_seesTheKeyAfterYielding()
    {
        QLineEdit field;
        ResetUserCancelled();
        // The key waits in the event queue, as a key pressed during the loop does.
        QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QVERIFY(!UserCancelled());
        QElapsedTimer bound;
        bound.start();
        qint64 steps = 0;
        while (!UserCancelled() && bound.elapsed() < 10000) {
            ++steps;
            YieldToEventLoop();
        }
        QVERIFY(UserCancelled());
        QVERIFY(steps > 0);
    }
};

QTEST_MAIN(TestCancelGesture)
#include "tst_cancelgesture.moc"

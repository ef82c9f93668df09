// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"

#include <QSignalSpy>
#include <QTest>

class TestSmallControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The arrows spin only while shown and enabled. Hiding the window stops them as well, because
    // the widget is then no longer visible.
    void chasingArrows_turnWhileVisibleAndEnabled()
    {
        QWidget window;
        window.resize(100, 50);
        auto* arrows = new ChasingArrows(&window);
        arrows->setGeometry(10, 10, 16, 16);
        arrows->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!arrows->isSpinning());

        arrows->show();
        QVERIFY(arrows->isSpinning());
        const int first = arrows->frame();
        // QTRY_VERIFY polls until the frame changes or the default timeout passes, so the
        // animation must advance on its own timer.
        QTRY_VERIFY(arrows->frame() != first);
        // It draws something.
        const QImage image = arrows->grab().toImage();
        // Counts pixels darker than lightness 160 as ink; more than ten means a figure was drawn
        // on the grabbed image.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += QColor(image.pixel(x, y)).lightness() < 160;
        }
        QVERIFY(inked > 10);

        arrows->setEnabled(false);
        QVERIFY(!arrows->isSpinning());
        arrows->setEnabled(true);
        QVERIFY(arrows->isSpinning());
        window.hide();
        QVERIFY(!arrows->isSpinning());
    }

    // A click toggles the value, and SetValue emits Action as well, but only when the value
    // actually changes.
    void disclosureTriangle_flipsAndReportsEveryChange()
    {
        QWidget window;
        window.resize(100, 50);
        auto* triangle = new DisclosureTriangle(&window);
        triangle->setGeometry(17, 14, 18, 18);
        triangle->SetValue(true);
        QSignalSpy action(triangle, &DisclosureTriangle::Action);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(triangle, Qt::LeftButton);
        QVERIFY(!triangle->Value());
        // A closed triangle points right; an open one points down.
        QCOMPARE(triangle->arrowType(), Qt::RightArrow);
        QCOMPARE(action.count(), 1);
        triangle->SetValue(true);
        QCOMPARE(triangle->arrowType(), Qt::DownArrow);
        QCOMPARE(action.count(), 2);
        triangle->SetValue(true); // no change, no event
        QCOMPARE(action.count(), 2);
    }
};

QTEST_MAIN(TestSmallControls)
#include "tst_smallcontrols.moc"

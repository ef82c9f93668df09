// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Anchoring.h"

#include <QTest>
#include <QWidget>

using Locks = Anchoring::Locks;

class TestAnchoring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locks_data()
    {
        QTest::addColumn<int>("locks");
        QTest::addColumn<QRect>("expected");
        // The container grows from 200 x 100 to 260 x 150; the child starts at (20, 10, 50, 30).
        QTest::newRow("none") << int(Anchoring::LockNone) << QRect(20, 10, 50, 30);
        QTest::newRow("left") << int(Anchoring::LockLeft) << QRect(20, 10, 50, 30);
        QTest::newRow("right: moves") << int(Anchoring::LockRight) << QRect(80, 10, 50, 30);
        QTest::newRow("left and right: stretches")
            << int(Anchoring::LockLeft | Anchoring::LockRight) << QRect(20, 10, 110, 30);
        QTest::newRow("bottom: moves") << int(Anchoring::LockBottom) << QRect(20, 60, 50, 30);
        QTest::newRow("top and bottom: stretches")
            << int(Anchoring::LockTop | Anchoring::LockBottom) << QRect(20, 10, 50, 80);
        QTest::newRow("right and bottom") << int(Anchoring::LockRight | Anchoring::LockBottom) << QRect(80, 60, 50, 30);
        QTest::newRow("all four") << int(Anchoring::LockAll) << QRect(20, 10, 110, 80);
    }

    void locks()
    {
        QFETCH(int, locks);
        QFETCH(QRect, expected);
        QWidget window;
        window.resize(200, 100);
        auto* child = new QWidget(&window);
        child->setGeometry(20, 10, 50, 30);
        Anchoring::SetLocks(child, Locks(locks));
        QCOMPARE(Anchoring::LocksOf(child), Locks(locks));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(260, 150);
        QCOMPARE(child->geometry(), expected);
        window.resize(200, 100);
        QCOMPARE(child->geometry(), QRect(20, 10, 50, 30));
    }

    void shrinkingBelowTheChildren_givesTheirPlacesBack()
    {
        QWidget window;
        window.resize(200, 100);
        auto* child = new QWidget(&window);
        child->setGeometry(20, 10, 50, 30);
        Anchoring::SetLocks(child, Anchoring::LockAll);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(30, 20);
        QCOMPARE(child->size(), QSize(0, 0));
        window.resize(200, 100);
        QCOMPARE(child->geometry(), QRect(20, 10, 50, 30));
    }

    void nestedContainers_andAHiddenContainer()
    {
        // A window with an input area above the rest, as the browser window has: the area
        // stretches with the window, and its list stretches with the area.
        QWidget window;
        window.resize(806, 404);
        auto* area = new QWidget(&window);
        area->setGeometry(-23, 39, 846, 95);
        auto* list = new QWidget(area);
        list->setGeometry(149, 0, 663, 83);
        auto* button = new QWidget(area);
        button->setGeometry(60, 18, 69, 20);
        Anchoring::SetLocks(area, Anchoring::LockLeft | Anchoring::LockRight);
        Anchoring::SetLocks(list, Anchoring::LockAll);
        Anchoring::SetLocks(button, Anchoring::LockNone);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.resize(906, 504);
        QCOMPARE(area->geometry(), QRect(-23, 39, 946, 95));
        QCOMPARE(list->geometry(), QRect(149, 0, 763, 83));
        QCOMPARE(button->geometry(), QRect(60, 18, 69, 20));

        // Hidden, the area is made too short for its list (its height would be negative), the
        // window changes meanwhile; shown and given its height back, the list is as before.
        area->hide();
        area->resize(area->width(), -7);
        window.resize(956, 504);
        area->show();
        area->resize(area->width(), 95);
        QCOMPARE(area->geometry(), QRect(-23, 39, 996, 95));
        QCOMPARE(list->geometry(), QRect(149, 0, 813, 83));
    }

    void scaled_keepsStructureAndLocks_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("before the window shows") << false;
        QTest::newRow("while it shows") << true;
    }

    void scaled_keepsStructureAndLocks()
    {
        QFETCH(bool, shown);
        // The input area of the browser window at 1.5 times: every edge is multiplied, the nested
        // list included, and the locks still act on the scaled rectangles afterwards.
        QWidget window;
        window.resize(806, 404);
        auto* area = new QWidget(&window);
        area->setGeometry(-23, 39, 846, 95);
        auto* list = new QWidget(area);
        list->setGeometry(149, 0, 663, 83);
        auto* dupes = new QWidget(&window);
        dupes->setGeometry(660, 12, 134, 20);
        Anchoring::SetLocks(area, Anchoring::LockLeft | Anchoring::LockRight);
        Anchoring::SetLocks(list, Anchoring::LockAll);
        Anchoring::SetLocks(dupes, Anchoring::LockRight);
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        Anchoring::Of(&window)->Scale(1.5, 1.5);
        // Edges are scaled, not sizes: neighbours that touched still touch.
        const auto scaled = [](int left, int top, int width, int height) {
            return QRect(QPoint(qRound(left * 1.5), qRound(top * 1.5)),
                QPoint(qRound((left + width) * 1.5) - 1, qRound((top + height) * 1.5) - 1));
        };
        window.resize(1209, 606);
        QCOMPARE(area->geometry(), scaled(-23, 39, 846, 95));
        QCOMPARE(list->geometry(), scaled(149, 0, 663, 83));
        QCOMPARE(dupes->geometry(), scaled(660, 12, 134, 20));
        if (!shown)
            return;
        window.resize(1309, 606);
        QCOMPARE(dupes->geometry(), scaled(660, 12, 134, 20).translated(100, 0));
        QCOMPARE(list->width(), scaled(149, 0, 663, 83).width() + 100);
    }

    void movedByCode_theNewPlaceIsKept()
    {
        QWidget window;
        window.resize(200, 100);
        auto* nub = new QWidget(&window);
        nub->setGeometry(150, 10, 10, 80);
        Anchoring::SetLocks(nub, Anchoring::LockTop | Anchoring::LockRight | Anchoring::LockBottom);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        nub->move(120, 10); // a splitter dragged by the user
        window.resize(250, 100);
        QCOMPARE(nub->geometry(), QRect(170, 10, 10, 80));

        // Without its right lock it keeps its distance from the left.
        Anchoring::SetLocks(nub, Anchoring::LockTop | Anchoring::LockBottom);
        window.resize(300, 140);
        QCOMPARE(nub->geometry(), QRect(170, 10, 10, 120));
    }

    // A pane right of a splitter that keeps its left: the window narrows past the splitter, so the
    // pane's width as laid out is below zero; it shows as none, and widening brings it back whole.
    void placedBelowZero_keepsItsRightEdge_data()
    {
        QTest::addColumn<int>("narrowWidth");
        QTest::addColumn<int>("meantWidth");
        QTest::newRow("just past the splitter") << 140 << -40;
        QTest::newRow("far past the splitter") << 20 << -160;
        QTest::newRow("still room") << 190 << 10;
    }

    void placedBelowZero_keepsItsRightEdge()
    {
        QFETCH(int, narrowWidth);
        QFETCH(int, meantWidth);
        QWidget window;
        window.resize(300, 100);
        auto* area = new QWidget(&window); // a container stretching with the window
        area->setGeometry(0, 0, 300, 100);
        auto* pane = new QWidget(area);
        pane->setGeometry(160, 10, 120, 80);
        Anchoring::SetLocks(area, Anchoring::LockAll);
        Anchoring::SetLocks(pane, Anchoring::LockTop | Anchoring::LockRight | Anchoring::LockBottom);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Each resize, the pane is laid out from the splitter at 160 to its own right edge.
        const auto layOut = [pane] {
            const QRect meant = Anchoring::Intended(pane);
            const int right = meant.left() + meant.width();
            Anchoring::SetGeometry(pane, QRect(160, meant.top(), right - 160, meant.height()));
        };
        layOut();
        window.resize(narrowWidth, 100);
        layOut();
        QCOMPARE(Anchoring::Intended(pane).width(), meantWidth);
        QCOMPARE(pane->width(), std::max(0, meantWidth));
        window.resize(300, 100);
        layOut();
        QCOMPARE(pane->geometry(), QRect(160, 10, 120, 80));
    }
};

QTEST_MAIN(TestAnchoring)
#include "tst_anchoring.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "Nub.h"
#include "Text.h"
#include "UiMouse.h"

#include <QSignalSpy>
#include <QTest>

// One scripted mouse movement for the drag test: where the pointer goes, measured from where it
// was pressed, and the modifier keys held during that movement.
struct Move
{
    QPoint by; // from the press point, window coordinates
    Qt::KeyboardModifiers modifiers;
};
using Moves = QList<Move>;
// Registers the list with Qt's meta-type system so that QTest can hold it in a data column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Moves)

class TestNub : public QObject
{
    Q_OBJECT

private:
    // A window with the nub inside a container that is offset from the window, as the splitters
    // of the browser window are: the nub's window position is (17, 124).
    struct Fixture
    {
        // The window is declared first so it exists before area is created with it as parent;
        // through the parent chain it also owns and deletes area and nub.
        QWidget window;
        QWidget* area = new QWidget(&window);
        Nub* nub = new Nub(area);

        Fixture()
        {
            window.resize(800, 600);
            // The negative left edge and the top of 39 make the nub's coordinates in its parent
            // differ from window coordinates: 40 - 23 = 17 and 85 + 39 = 124.
            area->setGeometry(-23, 39, 846, 500);
            nub->setGeometry(40, 85, 100, 10);
        }
        // Window coordinates of the nub's top-left corner; every expected position in the drag
        // rows is measured this way.
        QPoint nubInWindow() const { return nub->mapTo(&window, QPoint(0, 0)); }
    };

private Q_SLOTS:
    void dimplePicture_isTheGreyTableAndItsOwnMask()
    {
        // The picture's grey levels, row by row; each pixel must have red, green and blue equal to
        // the table value and alpha equal to 255 minus it.
        const int expected[6][6] = {
            {204, 111, 66, 71, 120, 204},
            {122, 80, 84, 88, 92, 134},
            {100, 101, 106, 110, 114, 121},
            {122, 124, 127, 132, 136, 141},
            {160, 144, 149, 153, 158, 173},
            {204, 176, 171, 175, 184, 204},
        };
        Nub nub;
        const QImage& picture = nub.DimplePicture();
        QCOMPARE(picture.size(), QSize(6, 6));
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                QCOMPARE(qRed(pixel), expected[y][x]);
                QCOMPARE(qGreen(pixel), expected[y][x]);
                QCOMPARE(qBlue(pixel), expected[y][x]);
                QCOMPARE(qAlpha(pixel), 255 - expected[y][x]);
            }
        }
        // Pins one point of Gray255 that the tests can see: full input gives a grey of 204 in each
        // channel.
        QCOMPARE(Nub::Gray255(255), QColor(204, 204, 204));
        // Built once: the same picture on the next call.
        QCOMPARE(&nub.DimplePicture(), &picture);
    }

    void paint_drawsTheDimpleCentred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        // The dimple is 6 x 6 and its corner is at half the leftover space on each axis: (10 - 6)
        // / 2 = 2 and (178 - 6) / 2 = 86.
        QTest::newRow("tall, even") << QSize(10, 178) << QPoint(2, 86);
        QTest::newRow("wide, even") << QSize(772, 10) << QPoint(383, 2);
        // Odd leftovers are halved with integer division: (9 - 6) / 2 = 1 and (7 - 6) / 2 = 0.
        QTest::newRow("odd sizes round down") << QSize(9, 7) << QPoint(1, 0);
    }

    void paint_drawsTheDimpleCentred()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        Nub nub;
        nub.resize(size);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Renders into a transparent image, so every pixel with non-zero alpha was painted by the
        // nub.
        nub.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect painted;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    painted |= QRect(x, y, 1, 1);
            }
        }
        // Grows a bounding box over all painted pixels; it must be exactly the 6 x 6 dimple, so
        // nothing else in the nub is painted.
        QCOMPARE(painted, QRect(topLeft, QSize(6, 6)));
        // The darkest pixel of the picture, at (2, 0), is where it belongs.
        QCOMPARE(qAlpha(image.pixel(topLeft + QPoint(2, 0))), 255 - 66);
    }

    // On a dense screen the dimple is drawn at device pixels, not as the picture blown up: its
    // pixels don't come in identical 2 x 2 blocks, and it stays in the middle, as large as before.
    void paint_atTwiceTheDensity_isDrawnAtDevicePixels()
    {
        Nub nub;
        nub.resize(10, 178);
        QImage image(QSize(20, 356), QImage::Format_ARGB32);
        // 20 x 356 device pixels at ratio 2 is the same 10 x 178 logical area as the first paint
        // row.
        image.setDevicePixelRatio(2.0);
        image.fill(Qt::transparent);
        nub.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect painted;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0)
                    painted |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!painted.isEmpty());
        // At ratio 2 the logical corner (2, 86) becomes (4, 172) and the 6 x 6 dimple covers 12 x
        // 12 device pixels; the painted box must fit inside that.
        QVERIFY2(QRect(4, 172, 12, 12).contains(painted),
            qPrintable(u"%1,%2 %3x%4"_qs.arg(painted.x()).arg(painted.y()).arg(painted.width()).arg(painted.height())));
        int blocksWithDetail = 0;
        // Starts each axis at an even coordinate (clearing the low bit) so that every 2 x 2 block
        // checked is one that a blown-up picture would have filled with a single colour.
        for (int y = painted.top() & ~1; y + 1 <= painted.bottom(); y += 2) {
            for (int x = painted.left() & ~1; x + 1 <= painted.right(); x += 2) {
                const QRgb p = image.pixel(x, y);
                if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                    ++blocksWithDetail;
            }
        }
        // A few differing blocks could come from smoothing at the edges; more than four show
        // detail drawn at device resolution.
        QVERIFY(blocksWithDetail > 4);
    }

    void cursor_followsTheConstraint_data()
    {
        QTest::addColumn<QString>("constraint");
        QTest::addColumn<int>("shape");
        // Only the first letter matters: "H" gives the horizontal split cursor and any text
        // starting with v the vertical one.
        QTest::newRow("H") << QStringLiteral("H") << int(Qt::SplitHCursor);
        QTest::newRow("vertical") << QStringLiteral("vertical") << int(Qt::SplitVCursor);
        // An empty constraint or a letter other than h or v leaves the nub free to move in both
        // directions.
        QTest::newRow("free") << QString() << int(Qt::SizeAllCursor);
        QTest::newRow("other letter") << QStringLiteral("x") << int(Qt::SizeAllCursor);
    }

    void cursor_followsTheConstraint()
    {
        QFETCH(QString, constraint);
        QFETCH(int, shape);
        Fixture f;
        f.nub->Constraint = constraint;
        f.window.show();
        // The cursor is checked only after the window is exposed, once the nub is set up on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QCOMPARE(int(f.nub->cursor().shape()), shape);
    }

    void drag_data()
    {
        QTest::addColumn<QString>("constraint");
        QTest::addColumn<bool>("delayed");
        // The bounds are in window coordinates, the same as expectedTopLeft.
        QTest::addColumn<bool>("bounded"); // bounds left 0, top 100, right 300, bottom 200
        QTest::addColumn<Qt::KeyboardModifiers>("pressModifiers");
        QTest::addColumn<Moves>("moves");
        QTest::addColumn<QPoint>("expectedTopLeft"); // window coordinates
        // How many Dragged signals have arrived before the release, and then in total after it.
        QTest::addColumn<int>("draggedWhileHeld");
        QTest::addColumn<int>("draggedAfterRelease");

        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        // The nub starts at (17, 124), so the last movement (45, 25) puts it at (62, 149); both
        // movements change the position, giving two Dragged signals.
        QTest::newRow("free nub follows the mouse")
            << QString() << false << false << none << Moves {{{30, 20}, none}, {{45, 25}, none}} << QPoint(62, 149) << 2
            << 2;
        // The first movement is horizontal only, so the nub does not move and no Dragged signal is
        // sent; the second moves it down 15 to (17, 139).
        QTest::newRow("V ignores horizontal movement")
            << QStringLiteral("V") << false << false << none << Moves {{{40, 0}, none}, {{40, 15}, none}}
            << QPoint(17, 139) << 1 << 1;
        QTest::newRow("any text starting with v is vertical") << QStringLiteral("vertical") << false << false << none
                                                              << Moves {{{40, 15}, none}} << QPoint(17, 139) << 1 << 1;
        QTest::newRow("h moves horizontally only")
            << QStringLiteral("h") << false << false << none << Moves {{{10, 30}, none}, {{10, 60}, none}}
            << QPoint(27, 124) << 1 << 1;
        // With the nub 100 x 10, the bounds right 300 and bottom 200 leave a top-left of at most
        // (300 - 100, 200 - 10) = (200, 190).
        QTest::newRow("bounds stop the nub at right - width and bottom - height")
            << QString() << false << true << none << Moves {{{1000, 1000}, none}} << QPoint(200, 190) << 1 << 1;
        QTest::newRow("bounds stop the nub at left and top")
            << QString() << false << true << none << Moves {{{-1000, -1000}, none}} << QPoint(0, 100) << 1 << 1;
        // Unbounded, the movement is applied as it is: (17 - 500, 124 - 400) = (-483, -276).
        QTest::newRow("without bounds the nub goes far")
            << QString() << false << false << none << Moves {{{-500, -400}, none}} << QPoint(-483, -276) << 1 << 1;
        // The nub still moves while the button is held, reaching (27, 134), but the single Dragged
        // signal is only sent at release.
        QTest::newRow("delayed: one Dragged, at mouse-up")
            << QString() << true << false << none << Moves {{{5, 5}, none}, {{10, 10}, none}} << QPoint(27, 134) << 0
            << 1;
        QTest::newRow("delayed click without movement")
            << QString() << true << false << none << Moves {} << QPoint(17, 124) << 0 << 0;
        QTest::newRow("click without movement")
            << QString() << false << false << none << Moves {} << QPoint(17, 124) << 0 << 0;
        // The first movement (10, 30) is applied freely, to (27, 154); its larger vertical part
        // locks the axis, so (60, 40) only moves y, to 124 + 40 = 164.
        QTest::newRow("shift: first movement free, then its dominant axis")
            << QString() << false << false << shift << Moves {{{10, 30}, shift}, {{60, 40}, shift}} << QPoint(27, 164)
            << 2 << 2;
        // The free first movement gives (22, 129); with equal parts the axis is horizontal, so
        // (25, 25) moves x to 42 and leaves y at 129.
        QTest::newRow("shift: a tie gives horizontal")
            << QString() << false << false << shift << Moves {{{5, 5}, shift}, {{25, 25}, shift}} << QPoint(42, 129)
            << 2 << 2;
        // The first movement (5, 20) locks the vertical axis; the second movement has no shift but
        // only its y is used, giving 124 + 30 = 154 with x still 22.
        QTest::newRow("shift: the axis holds after shift is let go")
            << QString() << false << false << shift << Moves {{{5, 20}, shift}, {{40, 30}, none}} << QPoint(22, 154)
            << 2 << 2;
        // The movement that first has shift, (20, 40), is still applied freely (x becomes 37) and
        // locks the vertical axis; the next two only move y, ending at 124 + 60 = 184, and each of
        // the four movements sends Dragged.
        QTest::newRow("shift pressed mid-drag locks at the next movement")
            << QString() << false << false << none
            << Moves {{{10, 10}, none}, {{20, 40}, shift}, {{60, 50}, shift}, {{100, 60}, none}} << QPoint(37, 184) << 4
            << 4;
        // With h as its own constraint, shift gives no pending axis and only x follows the mouse:
        // 17 + 30 = 47.
        QTest::newRow("shift does not override the nub's own axis")
            << QStringLiteral("h") << false << false << shift << Moves {{{2, 40}, shift}, {{30, 80}, shift}}
            << QPoint(47, 124) << 2 << 2;
    }

    void drag()
    {
        QFETCH(QString, constraint);
        QFETCH(bool, delayed);
        QFETCH(bool, bounded);
        QFETCH(Qt::KeyboardModifiers, pressModifiers);
        QFETCH(Moves, moves);
        QFETCH(QPoint, expectedTopLeft);
        QFETCH(int, draggedWhileHeld);
        QFETCH(int, draggedAfterRelease);

        Fixture f;
        f.nub->Constraint = constraint;
        f.nub->DelayedAction = delayed;
        if (bounded) {
            // The nub asks for its limits through reference arguments; the handler runs in the
            // nub's own thread, so they are filled in before the nub uses them.
            connect(f.nub, &Nub::GetBounds, f.nub, [](int& left, int& top, int& right, int& bottom) {
                left = 0;
                top = 100;
                right = 300;
                bottom = 200;
            });
        }
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // The spy is connected after the window is shown, so it counts only Dragged signals from
        // this press.
        QSignalSpy dragged(f.nub, &Nub::Dragged);

        const QPoint grip(50, 5); // inside the nub
        const QPoint start = UiMouse::at(f.nub, grip);
        UiMouse::press(f.nub, start, pressModifiers);
        QCOMPARE(f.nub->status(), QStringLiteral("clicked"));
        // A pending axis exists only when shift was held at press and the nub has no constraint of
        // its own.
        QCOMPARE(f.nub->isConstraintPending(), bool(pressModifiers & Qt::ShiftModifier) && constraint.isEmpty());
        for (const Move& m : moves) {
            UiMouse::move(f.nub, start + m.by, m.modifiers);
            // On the axes it may move along, the nub's edges stay where the last applied mouse
            // position puts them.
            const QPoint topLeft = f.nubInWindow();
            const QString axis = f.nub->EffectiveConstraint();
            // Checks each axis that the current constraint lets the nub move along: its edge must
            // equal the last applied mouse position minus the grip, so the grip point stays under
            // the pointer.
            if (!Text::Equals(axis, QStringLiteral("v")))
                QCOMPARE(topLeft.x(), f.nub->lastX() - grip.x());
            if (!Text::Equals(axis, QStringLiteral("h")))
                QCOMPARE(topLeft.y(), f.nub->lastY() - grip.y());
        }
        QCOMPARE(f.nubInWindow(), expectedTopLeft);
        QCOMPARE(dragged.count(), draggedWhileHeld);
        // Releases where the last movement left the pointer, or at the press point when there were
        // no movements.
        UiMouse::release(f.nub, start + (moves.isEmpty() ? QPoint() : moves.last().by));
        QCOMPARE(dragged.count(), draggedAfterRelease);
        QCOMPARE(f.nub->isDragged(), false);
        QCOMPARE(f.nub->isConstraintPending(), false);
        // After release the shift lock is gone and the effective constraint is again the first
        // character of Constraint.
        QCOMPARE(f.nub->EffectiveConstraint(), Text::Left(constraint, 1));
    }

    void shiftAxis_endsAtMouseUp()
    {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QPoint start = UiMouse::at(f.nub, QPoint(50, 5));
        UiMouse::press(f.nub, start, Qt::ShiftModifier);
        UiMouse::move(f.nub, start + QPoint(0, 20), Qt::ShiftModifier);
        // A vertical movement with shift held locks the axis to v.
        QCOMPARE(f.nub->EffectiveConstraint(), QStringLiteral("v"));
        UiMouse::release(f.nub, start + QPoint(0, 20));
        QCOMPARE(f.nub->EffectiveConstraint(), QString());

        // The next press is free again.
        const QPoint before = f.nubInWindow();
        start = UiMouse::at(f.nub, QPoint(50, 5));
        // Pressed without shift: after the release above, the next drag must follow both axes.
        UiMouse::press(f.nub, start);
        UiMouse::move(f.nub, start + QPoint(15, 10));
        UiMouse::move(f.nub, start + QPoint(40, 12));
        UiMouse::release(f.nub, start + QPoint(40, 12));
        QCOMPARE(f.nubInWindow(), before + QPoint(40, 12));
    }

    void mouseUp_comesLastWithTheStatusCleared()
    {
        Fixture f;
        f.nub->DelayedAction = true;
        f.nub->Constraint = QStringLiteral("v");
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QStringList order;
        connect(f.nub, &Nub::Dragged, f.nub, [&] { order << QStringLiteral("Dragged"); });
        // Records the status while MouseUp is being sent, so the test can see that it has already
        // been cleared.
        connect(f.nub, &Nub::MouseUp, f.nub, [&](int x, int y) {
            order << QStringLiteral("MouseUp %1,%2 status '%3'").arg(x).arg(y).arg(f.nub->status());
        });
        const QPoint start = UiMouse::at(f.nub, QPoint(50, 5));
        UiMouse::press(f.nub, start);
        UiMouse::move(f.nub, start + QPoint(0, 10));
        // Released 200 pixels right of where it was pressed: the position is the nub's own.
        UiMouse::release(f.nub, start + QPoint(200, 10));
        // Dragged comes before MouseUp. The position is in the nub's coordinates: x is 50 + 200 =
        // 250 because the nub cannot move sideways, and y is 5 + 10 - 10 = 5 because the nub moved
        // down with the pointer.
        QCOMPARE(order, QStringList({QStringLiteral("Dragged"), QStringLiteral("MouseUp 250,5 status ''")}));
    }

    void status_followsThePointer()
    {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // 60 pixels down is below the 10-pixel-high nub, so this point is outside it.
        const QPoint outside = UiMouse::at(f.nub, QPoint(50, 60));
        const QPoint inside = UiMouse::at(f.nub, QPoint(50, 5));
        UiMouse::move(f.nub, outside);
        QCOMPARE(f.nub->status(), QString());
        UiMouse::move(f.nub, inside);
        QCOMPARE(f.nub->status(), QStringLiteral("mouseOver"));
        UiMouse::press(f.nub, inside);
        QCOMPARE(f.nub->status(), QStringLiteral("clicked"));
        UiMouse::release(f.nub, inside);
        QCOMPARE(f.nub->status(), QString()); // even though the pointer is still over it
        // Only leaving the nub and entering it again brings back mouseOver after a release.
        UiMouse::move(f.nub, outside);
        UiMouse::move(f.nub, inside);
        QCOMPARE(f.nub->status(), QStringLiteral("mouseOver"));
        UiMouse::move(f.nub, outside);
        QCOMPARE(f.nub->status(), QString());
    }
};

QTEST_MAIN(TestNub)
#include "tst_nub.moc"

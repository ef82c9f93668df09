// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ColorButton.h"
#include "UiMouse.h"

#include <QSignalSpy>
#include <QTest>

// Covers ColorButton's frame thickness, its painting, and which colour a click or key offers to
// the picker and changes.
class TestColorButton : public QObject
{
    Q_OBJECT

private:
    // The three colours are all distinct, so each comparison can tell the fill, the frame and the
    // colour the picker returned apart.
    const QColor mFill = QColor(0xAE, 0x03, 0x9C);
    const QColor mFrame = QColor(0xB3, 0xB3, 0xB3);
    const QColor mPicked = QColor(0x12, 0x34, 0x56);

private Q_SLOTS:
    // A pickable button given thickness 0 gets a frame of 3. A thickness that is given is kept. A
    // button that is not pickable with thickness 0 keeps 0.
    void constructor_givesAPickableFrameAThickness_data()
    {
        QTest::addColumn<bool>("pickable");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("expected");
        QTest::newRow("pickable without thickness") << true << 0 << 3;
        QTest::newRow("pickable with thickness") << true << 5 << 5;
        QTest::newRow("not pickable without thickness") << false << 0 << 0;
    }

    void constructor_givesAPickableFrameAThickness()
    {
        QFETCH(bool, pickable);
        QFETCH(int, thickness);
        QFETCH(int, expected);
        ColorButton button(mFill, mFrame, pickable, thickness);
        QCOMPARE(button.FrameThickness(), expected);
    }

    // grab renders the button without showing it. With thickness 3 on 20 x 20, x = 1 lies in the
    // left band 0..2, y = 18 lies in the bottom band 17..19, and (10, 10) lies inside.
    void paint_fillsFrameAndInside()
    {
        ColorButton button(mFill, mFrame, false, 3);
        button.resize(20, 20);
        const QImage image = button.grab().toImage();
        QCOMPARE(QColor(image.pixel(10, 10)), mFill);
        QCOMPARE(QColor(image.pixel(1, 10)), mFrame);
        QCOMPARE(QColor(image.pixel(10, 18)), mFrame);
    }

    // The rows probe the boundary for thickness 3 on a 20 x 20 button. x = 3 and y = 17 (20 - 3)
    // still count as frame, while x = 4 is fill. A release far outside, at x = -30, counts as
    // frame. A button that is not pickable always edits the fill, under the generic prompt.
    void click_data()
    {
        QTest::addColumn<bool>("pickable");
        QTest::addColumn<QPoint>("releaseAt"); // button coordinates; the press is in the middle
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("editsFrame");

        QTest::newRow("not pickable: the frame edits the fill")
            << false << QPoint(1, 1) << true << QStringLiteral("Choose a color") << false;
        QTest::newRow("not pickable: middle")
            << false << QPoint(10, 10) << true << QStringLiteral("Choose a color") << false;
        QTest::newRow("pickable: exactly T from the left edge")
            << true << QPoint(3, 10) << true << QStringLiteral("Choose a frame color") << true;
        QTest::newRow("pickable: T + 1 from the left edge")
            << true << QPoint(4, 10) << true << QStringLiteral("Choose a fill color") << false;
        QTest::newRow("pickable: height - T from the top")
            << true << QPoint(10, 17) << true << QStringLiteral("Choose a frame color") << true;
        QTest::newRow("pickable: middle")
            << true << QPoint(10, 10) << true << QStringLiteral("Choose a fill color") << false;
        QTest::newRow("pickable: released outside, left of the button")
            << true << QPoint(-30, 10) << true << QStringLiteral("Choose a frame color") << true;
        QTest::newRow("cancelled") << true << QPoint(10, 10) << false << QStringLiteral("Choose a fill color") << false;
    }

    void click()
    {
        QFETCH(bool, pickable);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, confirm);
        QFETCH(QString, prompt);
        QFETCH(bool, editsFrame);

        QWidget window;
        window.resize(200, 100);
        auto* button = new ColorButton(mFill, mFrame, pickable, 3, &window);
        button->setGeometry(60, 40, 20, 20);
        QStringList prompts;
        QColor offered;
        // The picker records each prompt and the colour it was offered. On confirm it writes
        // mPicked back through the reference and returns true; otherwise it leaves the colour
        // alone and returns false.
        button->SetColorPicker([&](QColor& color, const QString& text, QWidget*) {
            prompts << text;
            offered = color;
            if (confirm)
                color = mPicked;
            return confirm;
        });
        QSignalSpy changed(button, &ColorButton::Changed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Pressing alone must not open the picker. The release point, not the press in the middle,
        // decides whether the frame or the fill is edited.
        UiMouse::press(button, UiMouse::at(button, QPoint(10, 10)));
        QVERIFY(prompts.isEmpty());
        UiMouse::release(button, UiMouse::at(button, releaseAt));

        // One click asks exactly once, with the prompt that names the part being edited.
        QCOMPARE(prompts, QStringList {prompt});
        QCOMPARE(offered, editsFrame ? mFrame : mFill);
        // Changed fires only for a confirmed pick. A cancel leaves both colours as they were, and
        // the picker was still offered the current colour.
        QCOMPARE(changed.count(), confirm ? 1 : 0);
        QCOMPARE(button->FillColor(), confirm && !editsFrame ? mPicked : mFill);
        QCOMPARE(button->FrameColor(), confirm && editsFrame ? mPicked : mFrame);
    }

    // Space and Return open the picker. Another key, such as a letter, does nothing.
    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
    }

    // Reached with Tab, the swatch opens its picker from the keyboard (the fill colour, as a click
    // inside does) and shows that it has the focus.
    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, opens);
        QWidget window;
        window.resize(200, 100);
        // before is a focusable neighbour. A Tab from it moves focus to the button the way a
        // keyboard user would.
        auto* before = new QWidget(&window);
        before->setFocusPolicy(Qt::StrongFocus);
        auto* button = new ColorButton(mFill, mFrame, true, 3, &window);
        button->setGeometry(60, 40, 20, 20);
        QStringList prompts;
        button->SetColorPicker([&](QColor& color, const QString& text, QWidget*) {
            prompts << text;
            color = mPicked;
            return true;
        });
        window.show();
        // The window must be active for keyboard focus and Tab to work, so the test waits for
        // activation rather than exposure.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The image before focus is kept so that the one after the Tab can be shown to differ,
        // proving the focus is drawn.
        const QImage unfocused = button->grab().toImage();
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        QVERIFY(button->grab().toImage() != unfocused);
        QTest::keyClick(button, Qt::Key(key));
        // A key that opens the picker always edits the fill, under the fill prompt, and the
        // confirmed colour replaces it.
        QCOMPARE(prompts, opens ? QStringList {u"Choose a fill color"_qs} : QStringList {});
        QCOMPARE(button->FillColor(), opens ? mPicked : mFill);
    }
};

QTEST_MAIN(TestColorButton)
#include "tst_colorbutton.moc"

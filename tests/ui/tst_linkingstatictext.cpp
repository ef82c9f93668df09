// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "LinkingStaticText.h"
#include "UiMouse.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

// Receives the URLs that the application asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // URLs handed to the handler, in the order they arrived; init empties the list before each
    // test, so a test sees only what it caused itself.
    QList<QUrl> opened;

public Q_SLOTS:
    // Called by name: initTestCase registers this object and the slot name "open" as the https
    // handler, so it must stay a slot with this exact signature.
    void open(const QUrl& url) { opened.append(url); }
};

class TestLinkingStaticText : public QObject
{
    Q_OBJECT

private:
    // The https handler for the whole run; it lives as long as the test object, which outlives
    // every Fixture.
    UrlRecorder mUrls;
    // The label's own text colour, set on each fixture; the tests check that the label returns to
    // it after hover and after a click.
    const QColor mGrey = QColor(0x72, 0x72, 0x8C);

    // A 400x200 window holding a 200x16 label at (100, 80). The label is a child of the window, so
    // it is destroyed with the fixture.
    struct Fixture
    {
        QWidget window;
        LinkingStaticText* label = new LinkingStaticText(&window);
        explicit Fixture(const QColor& colour)
        {
            window.resize(400, 200);
            label->setGeometry(100, 80, 200, 16);
            label->SetTextColor(colour);
            // The label gets its URL only through this handler for Open, so the label's text shows
            // whether Open was raised.
            QObject::connect(label, &LinkingStaticText::Open, label,
                [l = label] { l->setText(QStringLiteral("https://quorlin.example.org/home")); });
        }
    };

private Q_SLOTS:
    // Sends https URLs to mUrls instead of the desktop, so no browser opens. cleanupTestCase
    // removes the handler again.
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("https"), &mUrls, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // init runs before every test function and before every data row of click, so an earlier row's
    // URL never counts for the next one.
    void init() { mUrls.opened.clear(); }

    void open_isRaisedOnceAndLetsTheOwnerSetTheText()
    {
        Fixture f(mGrey);
        QSignalSpy opened(f.label, &LinkingStaticText::Open);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // A second show after hiding: the count must stay at 1, so showing the label again does
        // not raise Open a second time.
        f.label->hide();
        f.label->show();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(f.label->text(), QStringLiteral("https://quorlin.example.org/home"));
    }

    void hover_turnsBlueAndUnderlinedThenBack()
    {
        Fixture f(mGrey);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // UiMouse::at takes label coordinates. (-20, 8) lies left of the label, (20, 8) is inside
        // it, and (20, 40) lies below the 16-pixel-high label.
        UiMouse::move(f.label, UiMouse::at(f.label, QPoint(-20, 8)));
        QCOMPARE(f.label->TextColor(), mGrey);
        QVERIFY(!f.label->Underline());
        UiMouse::move(f.label, UiMouse::at(f.label, QPoint(20, 8)));
        QCOMPARE(f.label->TextColor(), QColor(0, 0, 255));
        QVERIFY(f.label->Underline());
        UiMouse::move(f.label, UiMouse::at(f.label, QPoint(20, 40)));
        QCOMPARE(f.label->TextColor(), mGrey);
        QVERIFY(!f.label->Underline());
    }

    void click_data()
    {
        QTest::addColumn<QList<QPoint>>("dragPath"); // label coordinates, while the button is held
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<bool>("opens");

        QTest::newRow("press and release inside") << QList<QPoint> {} << QPoint(20, 8) << true;
        // The drag leaves the label at y 60, past its height of 16, so it is no longer underlined
        // and the release there opens nothing.
        QTest::newRow("drag out, release outside") << QList<QPoint> {{20, 8}, {20, 60}} << QPoint(20, 60) << false;
        QTest::newRow("drag out and back in") << QList<QPoint> {{250, 8}, {30, 10}} << QPoint(30, 10) << true;
        // The label is 200x16, so (200, 16) is its far corner. The test expects that corner to
        // count as inside, while x 201 is outside.
        QTest::newRow("the far edges count as inside") << QList<QPoint> {{200, 16}} << QPoint(200, 16) << true;
        QTest::newRow("one pixel beyond the edge is outside") << QList<QPoint> {{201, 8}} << QPoint(201, 8) << false;
        QTest::newRow("left of the label is outside") << QList<QPoint> {{-1, 8}} << QPoint(-1, 8) << false;
    }

    void click()
    {
        QFETCH(QList<QPoint>, dragPath);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, opens);
        Fixture f(mGrey);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));

        // Every row starts with a press at (20, 8), inside the label; the press alone turns the
        // underline on.
        UiMouse::press(f.label, UiMouse::at(f.label, QPoint(20, 8)));
        QVERIFY(f.label->Underline());
        for (const QPoint& p : dragPath)
            UiMouse::move(f.label, UiMouse::at(f.label, p));
        // After the drag, the underline shows whether a release would open the link, so its
        // expected value is the same as opens.
        QCOMPARE(f.label->Underline(), opens);
        UiMouse::release(f.label, UiMouse::at(f.label, releaseAt));

        // The URL opens once if the release counts as inside, and not at all otherwise.
        QCOMPARE(mUrls.opened,
            opens ? QList<QUrl> {QUrl(QStringLiteral("https://quorlin.example.org/home"))} : QList<QUrl> {});
        // Plain afterwards, in its own colour, whether or not it opened.
        QVERIFY(!f.label->Underline());
        QCOMPARE(f.label->TextColor(), mGrey);
    }

    // Too narrow for its URL, the link shows its start and an ellipsis, and opens the whole URL.
    void narrowLink_isElidedAndOpensWhole()
    {
        Fixture f(mGrey);
        // At 90 pixels the label is too narrow for the URL, so only a leading part fits.
        f.label->resize(90, 16);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QVERIFY(f.label->IsElided());
        // 0x2026 is the Unicode horizontal ellipsis.
        QVERIFY(f.label->ShownText().endsWith(QChar(0x2026)));
        // The tooltip carries the whole URL that the label can no longer show.
        QCOMPARE(f.label->ToolTipText(), QStringLiteral("https://quorlin.example.org/home"));
        UiMouse::press(f.label, UiMouse::at(f.label, QPoint(20, 8)));
        UiMouse::release(f.label, UiMouse::at(f.label, QPoint(20, 8)));
        QCOMPARE(mUrls.opened, QList<QUrl> {QUrl(QStringLiteral("https://quorlin.example.org/home"))});
    }
};

// Creates the application object and runs each private slot as a test, with the init hooks around
// each one.
QTEST_MAIN(TestLinkingStaticText)
#include "tst_linkingstatictext.moc"

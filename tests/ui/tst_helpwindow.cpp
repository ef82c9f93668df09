// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "HelpWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

const QString contact = QStringLiteral("help@quorlin.app");

// Window positions by name, kept as the preferences keep them: the window's geometry, put back
// only when something was stored.
struct FakeStore
{
    QHash<QString, QRect> places;

    HelpWindow::PositionStore hooks()
    {
        return {
            [this](const QString& name, QWidget* window) {
                if (places.contains(name))
                    window->setGeometry(places.value(name));
            },
            [this](const QString& name, const QWidget* window) { places.insert(name, window->geometry()); },
        };
    }
};

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The sizes below are the design's: at text of the design's size nothing is scaled.
        QFont designSized = QApplication::font();
        designSized.setPointSizeF(7.5);
        QApplication::setFont(designSized);
    }

    void firstOpen_nearTheTopRightOfTheScreen()
    {
        FakeStore store;
        HelpWindow window(contact, store.hooks());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(window.windowTitle(), QStringLiteral("Quorlin Help"));
        QCOMPARE(window.geometry().size(), QSize(479, 418));
        QCOMPARE(window.geometry().right() + 1, screen.right() + 1 - 60);
        QCOMPARE(window.geometry().top(), screen.top() + 120);
    }

    void reopens_whereItWasLeft()
    {
        FakeStore store;
        const QRect left(40, 70, 600, 500);
        {
            QPointer<HelpWindow> window = new HelpWindow(contact, store.hooks());
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->setGeometry(left);
            QSignalSpy closed(window.data(), &HelpWindow::Closed);
            QVERIFY(window->close());
            QCOMPARE(closed.count(), 1);
            // Deleted once it has closed, so the next Help command makes a new one.
            QTRY_VERIFY(window.isNull());
        }
        QCOMPARE(store.places.value(HelpWindow::PositionName), left);

        HelpWindow again(contact, store.hooks());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.geometry(), left);
        // The text fills the resized window as it filled the first one.
        QCOMPARE(again.helpText->geometry(), QRect(0, 0, left.width() + 1, left.height() - 15));
    }

    void helpText_namesTheProductAndTheContact()
    {
        HelpWindow window(contact);
        const QStringList lines = window.helpText->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.first(), QStringLiteral("Welcome to Quorlin!"));
        QCOMPARE(lines.at(13), QStringLiteral(" "));
        QCOMPARE(lines.at(15), QStringLiteral("KNOWN ISSUES"));
        // Phrases work, and the text says how to leave notes out and how to choose releases.
        QVERIFY(!lines.contains(QStringLiteral("- Filter string doesn't support phrases (i.e. using quotes)")));
        QVERIFY(lines.at(5).contains(QStringLiteral("-\"drag and drop\"")));
        QVERIFY(lines.at(6).contains(QStringLiteral("\"From\" and \"To\"")));
        QCOMPARE(lines.last(), QStringLiteral("Please send any problems or suggestions to help@quorlin.app."));
        QVERIFY(!window.helpText->toPlainText().contains(u'{'));

        // As written: CR between lines, none after the last.
        const QString raw = HelpWindow::HelpText(contact);
        QVERIFY(raw.startsWith(QStringLiteral("Welcome to {AppName}!\r\r1. ")));
        QVERIFY(!raw.contains(u'\n'));
        QVERIFY(raw.endsWith(QStringLiteral("help@quorlin.app.")));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"

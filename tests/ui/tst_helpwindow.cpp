// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "FileFormats.h"
#include "HelpWindow.h"
#include "StringTable_Multi.h"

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
        QCOMPARE(lines.first(), QStringLiteral("Welcome to Quorlin!"));
        QCOMPARE(lines.at(1), QString());
        // Numbered steps in order, the Preferences last; then a line of one blank, the known
        // issues and where to write.
        int step = 0;
        for (const QString& line : lines) {
            if (line.size() > 2 && line.at(0).isDigit() && line.at(1) == u'.')
                QCOMPARE(line.left(2), QString::number(++step) + u'.');
        }
        QVERIFY(step >= 5);
        const qsizetype known = lines.indexOf(QStringLiteral("KNOWN ISSUES"));
        QVERIFY(known > 3);
        QCOMPARE(lines.at(known - 3),
            QString::number(step) + QStringLiteral(". See the Preferences window for more goodies."));
        QCOMPARE(lines.at(known - 2), QStringLiteral(" "));
        QCOMPARE(lines.at(known - 1), QString());
        QCOMPARE(lines.last(), QStringLiteral("Please send any problems or suggestions to help@quorlin.app."));
        QVERIFY(!window.helpText->toPlainText().contains(u'{'));

        // Phrases work, and the text says how to leave notes out, how to choose releases and how
        // to export.
        const QString text = window.helpText->toPlainText();
        QVERIFY(!text.contains(QStringLiteral("doesn't support phrases")));
        QVERIFY(text.contains(QStringLiteral("-\"drag and drop\"")));
        QVERIFY(text.contains(QStringLiteral("\"From\" and \"To\"")));
        QVERIFY(text.contains(QStringLiteral("Export Shown Notes")));

        // As written: CR between lines, none after the last.
        const QString raw = HelpWindow::HelpText(contact);
        QVERIFY(raw.startsWith(QStringLiteral("Welcome to {AppName}!\r\r1. ")));
        QVERIFY(!raw.contains(u'\n'));
        QVERIFY(raw.endsWith(QStringLiteral("help@quorlin.app.")));
    }

    // Every kind of file the program reads is named with the names of its files, from the table of
    // kinds; a file of each name is read.
    void helpText_namesEveryKindOfFileRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named");
        QTest::newRow("vendor notes") << u"REALbasic 2008r1 Release Notes.txt"_qs << u"*.txt"_qs;
        QTest::newRow("bug-tracker page") << u"REALbasic 2008r4 Bug Tracker.html"_qs << u"*.html"_qs;
        QTest::newRow("Markdown") << u"CHANGELOG.md"_qs << u"*.md"_qs;
        QTest::newRow("Markdown, long") << u"NEWS.markdown"_qs << u"*.markdown"_qs;
        QTest::newRow("Debian") << u"changelog"_qs << u"changelog,"_qs;
        QTest::newRow("Debian package's") << u"changelog.Debian"_qs << u"changelog.Debian,"_qs;
        QTest::newRow("Debian, per architecture") << u"changelog.Debian.amd64"_qs << u"changelog.Debian.*"_qs;
        QTest::newRow("compressed") << u"changelog.Debian.gz"_qs << u"(.gz)"_qs;
        QTest::newRow("compressed vendor notes") << u"notes.txt.gz"_qs << u"(.gz)"_qs;
    }

    void helpText_namesEveryKindOfFileRead()
    {
        QFETCH(QString, file);
        QFETCH(QString, named);
        QVERIFY(StringTable_Multi::HasReaderFor(file));
        const QString help = HelpWindow::HelpText(contact);
        QVERIFY2(help.contains(named), qPrintable(named));
        for (const FileFormat& format : FileFormats::All())
            QVERIFY2(help.contains(FileFormats::Described(format)), qPrintable(format.name));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"

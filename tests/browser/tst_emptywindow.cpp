// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ListBox.h"
#include "MainWindow.h"
#include "WindowIdle.h"
#include "MenuDispatch.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The window before it has notes: what it says to do, and the controls that wait for a file.
class TestEmptyWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void invitation_untilAFileIsTicked();
    void invitation_namesTheMenuItemAsTheMenuShowsIt_data();
    void invitation_namesTheMenuItemAsTheMenuShowsIt();
    void removeAndShow_waitForASelectedFile_data();
    void removeAndShow_waitForASelectedFile();

private:
    QTemporaryDir mHome;
    QTemporaryDir mDir;
    QString mA, mB;
};

void TestEmptyWindow::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    for (auto [path, name] : {std::pair {&mA, "REALbasic 2008r1.txt"}, std::pair {&mB, "REALbasic 2008r2.txt"}}) {
        *path = mDir.filePath(QString::fromLatin1(name));
        QFile file(*path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("REALbasic 2008 Release 1\n[Fix][Mac] Listbox: draws slowly\n");
    }
}

void TestEmptyWindow::init()
{
    PreferencesModule::Prefs().Clear();
}

void TestEmptyWindow::cleanup()
{
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
    MainWindow::SetSharedMenu(nullptr, nullptr);
}

// With no file the names line (grey, italic) and the empty notes list say how to add one; with
// files of which none is ticked, to tick one; with a ticked file, the names and the notes.
void TestEmptyWindow::invitation_untilAFileIsTicked()
{
    MainWindow* w = MainWindow::Instance();
    const auto invites = [w](const QString& words) {
        return w->txtInputItems->text().contains(words) && w->txtInputItems->font().italic()
            && w->boxContents->EmptyText() == w->txtInputItems->text();
    };
    QVERIFY(invites(u"Drop release notes here, or File \u25B8 Open Release Note File\u2026"_qs));
    QVERIFY(w->txtInputItems->palette().color(QPalette::WindowText)
        != w->txtInputItemsLabel->palette().color(QPalette::WindowText));

    w->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->txtInputItems->text(), u"2008r1"_qs);
    QVERIFY(!w->txtInputItems->font().italic());
    QVERIFY(w->boxContents->EmptyText().isEmpty());
    QVERIFY(w->boxContents->ListCount() > 0);

    w->boxInputItems->SetCellCheck(0, 0, false);
    w->InvalidateInputItems();
    QVERIFY(WaitUntilIdle(w));
    QVERIFY(invites(u"Tick an input file"_qs));

    w->boxInputItems->SetSelected(0, true);
    QTest::keyClick(w->boxInputItems, Qt::Key_Delete);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxInputItems->ListCount(), 0);
    QVERIFY(invites(u"Drop release notes here"_qs));
}

void TestEmptyWindow::invitation_namesTheMenuItemAsTheMenuShowsIt_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mnemonic and three dots") << u"&Add Files..."_qs << u"File \u25B8 Add Files\u2026"_qs;
    QTest::newRow("a doubled ampersand") << u"Open Notes && Pages"_qs << u"File \u25B8 Open Notes & Pages"_qs;
}

void TestEmptyWindow::invitation_namesTheMenuItemAsTheMenuShowsIt()
{
    QFETCH(QString, item);
    QFETCH(QString, shown);
    MenuDispatch dispatch;
    QMenuBar bar;
    dispatch.AddItem(u"itemOpen"_qs, item);
    MainWindow::SetSharedMenu(&dispatch, &bar);
    MainWindow* w = MainWindow::Instance();
    QVERIFY2(w->txtInputItems->text().endsWith(shown), qPrintable(w->txtInputItems->text()));
    QCOMPARE(w->boxContents->EmptyText(), w->txtInputItems->text());
    delete w;
}

void TestEmptyWindow::removeAndShow_waitForASelectedFile_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("a first start") << QStringList {};
    QTest::newRow("a start with files") << QStringList {u"a"_qs, u"b"_qs};
}

// At every start (before any selection has changed), with no file selected, and once the list is
// empty again, Remove and Show are off; a selected file turns them on.
void TestEmptyWindow::removeAndShow_waitForASelectedFile()
{
    QFETCH(QStringList, stored);
    MainWindow* w = MainWindow::Instance();
    for (const QString& which : stored)
        w->AddInputItems({QFileInfo(which == u"a"_qs ? mA : mB)}, true);
    QVERIFY(WaitUntilIdle(w));
    if (!stored.isEmpty()) {
        // Saved with its files and opened again, as at a start.
        w->close();
        delete w;
        w = MainWindow::Instance();
        QVERIFY(WaitUntilIdle(w));
        QCOMPARE(w->boxInputItems->ListCount(), int(stored.size()));
    }
    QCOMPARE(w->boxInputItems->SelCount(), 0);
    QVERIFY(!w->btnDeleteInputItem->isEnabled());
    QVERIFY(!w->btnShowInputItem->isEnabled());

    w->AddInputItems({QFileInfo(mA), QFileInfo(mB)}, true);
    QVERIFY(WaitUntilIdle(w));
    QVERIFY(w->boxInputItems->SelCount() > 0);
    QVERIFY(w->btnDeleteInputItem->isEnabled());
    QVERIFY(w->btnShowInputItem->isEnabled());

    w->ClearListboxSelection();
    QVERIFY(!w->btnDeleteInputItem->isEnabled());
    QVERIFY(!w->btnShowInputItem->isEnabled());

    // Removing every file leaves nothing to select.
    w->boxInputItems->SetSelectedRows({0, 1});
    w->btnDeleteInputItem->click();
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxInputItems->ListCount(), 0);
    QVERIFY(!w->btnDeleteInputItem->isEnabled());
    QVERIFY(!w->btnShowInputItem->isEnabled());
}

QTEST_MAIN(TestEmptyWindow)
#include "tst_emptywindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "AboutBox.h"
#include "DisclosureTriangle.h"
#include "HelpWindow.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "WindowIdle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// The window used from the keyboard alone.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void tab_visitsEveryControlInReadingOrder();
    void ctrlF_goesToTheFilter_escapeClearsIt();
    void inputList_spaceTicks_deleteRemoves();
    void notesList_returnOpensTheFeedbackPage();
    void splitter_arrowKeysMoveIt_data();
    void splitter_arrowKeysMoveIt();
    void focus_isVisibleOnTheTriangleAndTheInputList();
    void escape_closesTheSmallWindows();

private:
    QString write(const QString& name, const QByteArray& bytes);
    MainWindow* window() const { return MainWindow::Existing(); }
    void showAndActivate();

    QTemporaryDir mHome;
    QTemporaryDir mDir;
    QString mA, mB;
    QList<QUrl> mOpened;
};

QString TestKeyboard::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestKeyboard::initTestCase()
{
    QVERIFY(mHome.isValid());
    // HOME is redirected to the temporary directory before the preferences are initialised, and
    // QStandardPaths test mode is switched on, so the preferences file each test clears is a
    // throwaway one and not the user's own.
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    // Installs the display-settings hook, which hands the MainWindow it is called with to
    // PreferencesWindow::ApplySettings.
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    // Each address the window asks to open is appended to mOpened, so the tests compare that list
    // with what they expect.
    MainWindow::SetUrlOpener([this](const QUrl& url) { mOpened.append(url); });
    // mA holds one note without a feedback ID; mB holds two notes, one with the ID ab12 and one
    // without, which is the pair the Return-key test needs.
    mA = write(u"REALbasic 2008r1.txt"_qs, "REALbasic 2008 Release 1\n[New][All] Menus: icons\n");
    mB = write(u"REALbasic 2008r2.txt"_qs,
        "REALbasic 2008 Release 2\n[Fix][Win] Printing: crash fixed (Feedback ID: ab12)\n"
        "[Fix][Mac] Listbox: draws slowly\n");
}

// Runs before each test: empties the preferences and the list of opened addresses, then makes a
// new window through Instance and checks through Existing that it is there.
void TestKeyboard::init()
{
    PreferencesModule::Prefs().Clear();
    mOpened.clear();
    MainWindow::Instance();
    QVERIFY(window());
}

// Runs after each test: deleting the main window and any preferences window makes the next init
// start from a new window.
void TestKeyboard::cleanup()
{
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
}

// Keys reach a widget only while its window is active, so every test that types calls this first.
void TestKeyboard::showAndActivate()
{
    // Room for the splitters to move, whatever the test screen's size.
    window()->resize(1000, 600);
    window()->show();
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
}

// Sends one Tab per expected stop and checks that focus passes through the fifteen controls in
// this exact order, then wraps back to the first.
void TestKeyboard::tab_visitsEveryControlInReadingOrder()
{
    // Adds one input file and waits until the window is idle, so the input list holds a row before
    // focus walks through it.
    window()->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(WaitUntilIdle(window()));
    showAndActivate();
    MainWindow* w = window();
    const QList<QWidget*> expected {w->btnShowInput, w->btnShowDupes, w->boxInputItems, w->btnDeleteInputItem,
        w->btnShowInputItem, w->nubInput, w->btnUseFilter, w->txtFilter, w->boxSince, w->boxUntil, w->btnAllWords,
        w->boxContents, w->nubOutput, w->txtSelected, w->txtAppUrl};
    w->btnShowInput->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->btnShowInput));
    QList<QWidget*> visited {QApplication::focusWidget()};
    // Focus already sits on the first control, so the loop presses Tab fourteen times for the
    // fifteen entries, recording each widget focus lands on.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QStringList names;
    // A null focus widget is named "(none)", so a failure message shows the whole visited order.
    for (QWidget* v : visited)
        names.append(v ? v->objectName() : u"(none)"_qs);
    QVERIFY2(visited == expected, qPrintable(names.join(u", "_qs)));
    // And round again to the start.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->btnShowInput));
}

// Ctrl+F from another control moves focus to the filter field with its whole text selected. Escape
// in that field then empties it while the main window stays shown.
void TestKeyboard::ctrlF_goesToTheFilter_escapeClearsIt()
{
    showAndActivate();
    MainWindow* w = window();
    w->txtFilter->setText(u"listbox"_qs);
    w->btnShowDupes->setFocus();
    QTRY_VERIFY(w->btnShowDupes->hasFocus());
    // The shortcut is sent to a button, not to the field, to show that it works from anywhere in
    // the window.
    QTest::keyClick(w->btnShowDupes, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(w->txtFilter->hasFocus());
    QCOMPARE(w->txtFilter->selectedText(), u"listbox"_qs);
    QTest::keyClick(w->txtFilter, Qt::Key_Escape);
    QCOMPARE(w->txtFilter->text(), QString());
    QVERIFY(w->isVisible());
}

// With two ticked files, Space on the current row unticks it and the label drops to the
// single-file form. A second Space ticks it again and the label goes back to two files. Delete
// then removes the selected row.
void TestKeyboard::inputList_spaceTicks_deleteRemoves()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB)}, true);
    QVERIFY(WaitUntilIdle(w));
    showAndActivate();
    QCOMPARE(w->txtInputItemsLabel->text(), u"2 input files:"_qs);
    w->ClearListboxSelection();
    w->boxInputItems->setFocus();
    QTRY_VERIFY(w->boxInputItems->hasFocus());
    // Focus shows on a current row; the arrow keys go from there.
    QVERIFY(w->boxInputItems->currentIndex().isValid());
    QTest::keyClick(w->boxInputItems, Qt::Key_Down);
    const int row = w->boxInputItems->currentIndex().row();
    QVERIFY(w->boxInputItems->Selected(row));
    // Toggling the check mark is immediate, but the label only changes after the rebuild, which is
    // why each toggle is followed by WaitUntilIdle.
    QTest::keyClick(w->boxInputItems, Qt::Key_Space);
    QVERIFY(!w->boxInputItems->CellCheck(row, 0));
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->txtInputItemsLabel->text(), u"Input file:"_qs);
    QTest::keyClick(w->boxInputItems, Qt::Key_Space);
    QVERIFY(w->boxInputItems->CellCheck(row, 0));
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->txtInputItemsLabel->text(), u"2 input files:"_qs);
    QTest::keyClick(w->boxInputItems, Qt::Key_Delete);
    QCOMPARE(w->boxInputItems->ListCount(), 1);
}

// Return on a note without a feedback ID opens nothing. On a note with an ID it opens the template
// address, with {ID} replaced by that ID, here ab12.
void TestKeyboard::notesList_returnOpensTheFeedbackPage()
{
    MainWindow* w = window();
    PreferencesModule::Prefs().SetPref(u"FeedbackUrl"_qs, u"https://feedback.test/{ID}"_qs);
    w->AddInputItems({QFileInfo(mB)}, true);
    QVERIFY(WaitUntilIdle(w));
    showAndActivate();
    int withId = -1;
    int withoutId = -1;
    // Column 3 holds the feedback ID: the conditional picks which variable gets the row, so each
    // ends as the last row of its kind, and mB gives one of each.
    for (int row = 0; row < w->boxContents->ListCount(); ++row)
        (w->boxContents->Cell(row, 3).isEmpty() ? withoutId : withId) = row;
    QVERIFY(withId >= 0 && withoutId >= 0);
    w->boxContents->setFocus();
    QTRY_VERIFY(w->boxContents->hasFocus());
    w->boxContents->SetListIndex(withoutId);
    QTest::keyClick(w->boxContents, Qt::Key_Return);
    QVERIFY(mOpened.isEmpty());
    w->boxContents->SetListIndex(withId);
    QTest::keyClick(w->boxContents, Qt::Key_Return);
    QCOMPARE(mOpened, QList<QUrl>({QUrl(u"https://feedback.test/ab12"_qs)}));
}

// Each row gives a splitter by object name, an arrow key and the move in pixels that one press
// must make. A splitter ignores keys across its own direction, so Down on the vertical one moves
// 0.
void TestKeyboard::splitter_arrowKeysMoveIt_data()
{
    QTest::addColumn<QString>("nub");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("moved");
    QTest::addColumn<bool>("toItsBound"); // pressed often enough to reach its bound first
    // One press right moves the output splitter by 10 pixels; one press left moves it by -10.
    QTest::newRow("output nub right") << u"nubOutput"_qs << int(Qt::Key_Right) << 10 << false;
    QTest::newRow("output nub left") << u"nubOutput"_qs << int(Qt::Key_Left) << -10 << false;
    QTest::newRow("output nub ignores down") << u"nubOutput"_qs << int(Qt::Key_Down) << 0 << false;
    // For the held rows the key is pressed up to 100 times first, so the measured press finds the
    // splitter at its bound and moves it 0.
    QTest::newRow("output nub held left") << u"nubOutput"_qs << int(Qt::Key_Left) << 0 << true;
    QTest::newRow("input nub down") << u"nubInput"_qs << int(Qt::Key_Down) << 10 << false;
    QTest::newRow("input nub held up") << u"nubInput"_qs << int(Qt::Key_Up) << 0 << true;
}

void TestKeyboard::splitter_arrowKeysMoveIt()
{
    QFETCH(QString, nub);
    QFETCH(int, key);
    QFETCH(int, moved);
    QFETCH(bool, toItsBound);
    showAndActivate();
    MainWindow* w = window();
    auto* splitter = w->findChild<Nub*>(nub);
    QVERIFY(splitter);
    splitter->setFocus();
    QTRY_VERIFY(splitter->hasFocus());
    // The loop runs only for the held rows; for the others toItsBound is false and no key is
    // pressed before the measurement.
    for (int i = 0; toItsBound && i < 100; ++i)
        QTest::keyClick(splitter, Qt::Key(key));
    // Position and the two neighbouring sizes are read just before the single measured press, so
    // moved is compared against that press alone.
    const int before = splitter->Position();
    const int listWidth = w->boxContents->width();
    const int inputHeight = w->boxInputItems->height();
    QTest::keyClick(splitter, Qt::Key(key));
    QCOMPARE(splitter->Position(), before + moved);
    // The layout follows, as it follows a drag.
    if (nub == u"nubOutput"_qs)
        QCOMPARE(w->boxContents->width(), listWidth + moved);
    else
        QCOMPARE(w->boxInputItems->height(), inputHeight + moved);
}

// Compares grabbed images of a control before and after it gets keyboard focus, so any change in
// the drawing counts as a visible focus mark.
void TestKeyboard::focus_isVisibleOnTheTriangleAndTheInputList()
{
    showAndActivate();
    MainWindow* w = window();
    w->txtFilter->setFocus();
    QTRY_VERIFY(w->txtFilter->hasFocus());
    // Reference image of the triangle while focus sits in the filter field.
    const QImage plain = w->btnShowInput->grab().toImage();
    // As the style has it, focus shows once the keyboard moves it.
    w->btnShowDupes->setFocus();
    QTRY_VERIFY(w->btnShowDupes->hasFocus());
    // Shift+Tab from the duplicates box reaches the triangle, the control before it in the tab
    // chain.
    QTest::keyClick(w->btnShowDupes, Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY(w->btnShowInput->hasFocus());
    QVERIFY2(w->btnShowInput->grab().toImage() != plain, "the triangle looks the same with focus");

    w->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(WaitUntilIdle(w));
    // With no selection and no current row in the input list, a changed viewport image can only
    // come from the focus taking effect.
    w->ClearListboxSelection();
    w->boxInputItems->setCurrentIndex(QModelIndex());
    w->txtFilter->setFocus();
    QTRY_VERIFY(w->txtFilter->hasFocus());
    const QImage unfocused = w->boxInputItems->viewport()->grab().toImage();
    w->btnShowDupes->setFocus();
    QTRY_VERIFY(w->btnShowDupes->hasFocus());
    // Tab from the duplicates box reaches the input list, the next stop in the tab chain.
    QTest::keyClick(w->btnShowDupes, Qt::Key_Tab);
    QTRY_VERIFY(w->boxInputItems->hasFocus());
    QVERIFY2(w->boxInputItems->viewport()->grab().toImage() != unfocused, "the input list looks the same with focus");
}

// Escape hides each of the three small windows. The key goes to the focused widget, or to the
// window itself when nothing in it has focus.
void TestKeyboard::escape_closesTheSmallWindows()
{
    PreferencesWindow* prefs = PreferencesWindow::Instance(window());
    QVERIFY(prefs);
    prefs->show();
    prefs->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(prefs));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : prefs, Qt::Key_Escape);
    QTRY_VERIFY(!prefs->isVisible());

    // The QPointer turns null if the help window is destroyed, so the check passes whether Escape
    // hides it or deletes it.
    QPointer<HelpWindow> help = new HelpWindow(u"help@quorlin.app"_qs);
    help->show();
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help.data(), Qt::Key_Escape);
    QTRY_VERIFY(!help || !help->isVisible());

    // The about box lives on the stack and is destroyed at the end of the test; the check only
    // needs it hidden.
    AboutBox about(u"1.0"_qs, u"credit"_qs, u"https://quorlin.app/"_qs);
    about.show();
    about.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_Escape);
    QTRY_VERIFY(!about.isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

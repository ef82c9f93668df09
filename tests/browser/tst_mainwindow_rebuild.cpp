// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The window's work runs on worker threads: requests that overtake each other, the window closed
// or the files removed while a read runs, files that change on disk, the latest request winning.
#include "ChasingArrows.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MarkedCellDelegate.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "StringTable.h"
#include "WindowIdle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <sys/stat.h>
#include <utility>

// Runs an action when a widget is hidden.
class OnHide final : public QObject
{
public:
    // The filter is parented to the widget, so it is destroyed with it and needs no separate
    // cleanup.
    OnHide(QWidget* widget, std::function<void()> action)
        : QObject(widget)
        , mAction(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // std::exchange empties the stored action before calling it, so it runs on the first hide
        // only; later hides find it empty and pass straight through.
        if (event->type() == QEvent::Hide && mAction)
            std::exchange(mAction, {})();
        // The event is never consumed: the widget still handles the hide as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mAction;
};

// Each test starts from an empty settings store and a fresh window that has finished its first
// work (init), and ends with the window and any Preferences window deleted (cleanup).
class TestMainWindowRebuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void closeDuringFirstLoad_endsAndSaves();
    void requestDuringRead_latestWins_data();
    void requestDuringRead_latestWins();
    void closeDuringRead_neitherWaitsNorDelivers();
    void removeFilesDuringRead_rebuildsFromWhatIsLeft();
    void listAndCountStayInStepDuringRead();
    void notARegularFile_isMarkedAndNeverOpened();
    void fileAlreadyListed_readsNothingAgain();
    void filesArrivingTogether_rebuildOnce();
    void changedFile_isReadAgainKeepingFilterAndSelection();
    void vanishedFile_isMarkedMissingAndKept();
    void fileChangedDuringRead_endsWithTheNewText();
    void longRead_showsProgressUntilDone();
    void listReload_latestWins();
    void paneFill_latestWins();
    void wordsTypedWhileOkApplies_leaveOkOn();
    void escape_endsAFillWithTheNotesGathered();
    void closeWhileJobsRun_deliversNothing();
    void folder_standsForItsFiles();
    void folder_picksUpFilesThatComeAndGo();
    void sort_holdsAcrossReloads_data();
    void sort_holdsAcrossReloads();

private:
    // Writes the bytes under the test's folder and returns the path even when the file can't be
    // opened, so the failure shows up in the test's later checks rather than here.
    QString write(const QString& name, const QByteArray& bytes);
    // Builds a release-notes file with a version line followed by the given number of notes, each
    // with its own number so that none is dropped as a duplicate.
    QString writeBig(const QString& name, int notes);
    // Reads the note text of every row shown in the notes list, in the list's order.
    QStringList notes() const;
    // The window is a single instance: every test reaches it through the class, so it also finds a
    // window that was deleted and created again within the test.
    MainWindow* window() const { return MainWindow::Existing(); }

    // Serves as HOME for the whole run, so settings are written in a throwaway place.
    QTemporaryDir mHome;
    // Holds the release-notes files that the tests write.
    QTemporaryDir mDir;
    // mA and mB each give two notes, one of them the same in both; mC is an HTML file with one
    // note.
    QString mA, mB, mC;
};

QString TestMainWindowRebuild::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A file large enough that reading it takes a while on any machine.
QString TestMainWindowRebuild::writeBig(const QString& name, int notes)
{
    QByteArray big = "REALbasic 2010 Release 1\n";
    for (int i = 0; i < notes; ++i)
        big += "[Fix][All] Topic: big note number " + QByteArray::number(i) + "\n";
    return write(name, big);
}

QStringList TestMainWindowRebuild::notes() const
{
    QStringList result;
    // The note is the last column, after the product's where there are several.
    const ListBox* list = window()->boxContents;
    // The note is read from the list's last column, whatever the column count.
    for (int r = 0; r < list->ListCount(); ++r)
        result.append(list->Cell(r, list->ColumnCount() - 1));
    return result;
}

void TestMainWindowRebuild::initTestCase()
{
    QVERIFY(mHome.isValid());
    // HOME must point at the temporary folder before the preferences are set up, so the settings
    // file goes there.
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    // Each window created in these tests applies the display settings from the Preferences window
    // as it opens.
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    mA = write(u"REALbasic 2008r1.txt"_qs,
        "REALbasic 2008 Release 1\n[Fix][Mac] Listbox: draws slowly on the Mac\n[New][All] Menus: icons\n");
    mB = write(u"REALbasic 2008r2.txt"_qs,
        "REALbasic 2008 Release 2\n[Fix][Mac] Listbox: draws slowly on the Mac\n[Fix][Win] Printing: crash\n");
    mC = write(u"REALbasic 2008r3.html"_qs,
        "<html><head/><body><div><h2>12345: [Lin] Sockets</h2><p>[Fix] reply complete</p></div></body></html>");
}

void TestMainWindowRebuild::init()
{
    // Clearing the store before the window is created makes it open with no input files, the
    // filter empty and the default settings.
    PreferencesModule::Prefs().Clear();
    MainWindow::Instance();
    QVERIFY(window());
    // Waits until the window's first work is done, so each test starts with nothing running.
    QVERIFY(WaitUntilIdle(window()));
}

void TestMainWindowRebuild::cleanup()
{
    // Some tests switch all work to the background with a limit of zero; this restores the limit
    // the other tests expect.
    MainWindow::SetShortWorkLimit(20000);
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
}

// The first read starts only once the window is open and the event loop runs, so that a quit
// during it is not lost.
void TestMainWindowRebuild::closeDuringFirstLoad_endsAndSaves()
{
    // The window created by init has already read an empty store, so it is deleted for a new one
    // that reads the files set below.
    delete MainWindow::Existing();
    QStringList fields;
    for (int i = 0; i < 4; ++i) {
        // Four files of 60000 notes each, so the first read is still running when close is called.
        fields.append(MiscHelpers::Base64SaveInfo(QFileInfo(writeBig(QStringLiteral("2012r%1.txt").arg(i), 60000))));
        // Each file takes two tab-separated fields in the stored setting: its saved info, then its
        // checked flag.
        fields.append(u"true"_qs);
    }
    PreferencesModule::Prefs().SetPref(QStringLiteral("InputFiles"), fields.join(u'\t'));
    PreferencesModule::Prefs().SetPref(QStringLiteral("FilterText"), u"before"_qs);

    // The window opens visible with its first read under way and nothing in the table yet.
    MainWindow* w = MainWindow::Instance();
    QVERIFY(w->isVisible());
    QVERIFY(w->isRebuilding());
    QCOMPARE(w->Table()->RowCount(), 0);
    w->txtFilter->setText(u"typed during the load"_qs);
    // close must return true at once, without waiting for the read to end.
    QVERIFY(w->close());
    // No window is left open, so the application, which quits on the last window's close, ends.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window->inherits("QMenu"), qPrintable(window->objectName()));
    // Closing cancels the read, so the window is no longer rebuilding afterwards.
    QVERIFY(!w->isRebuilding());
    QString stored;
    PreferencesModule::Prefs().GetPref(QStringLiteral("FilterText"), stored);
    // The filter text typed while the read ran is what was stored, not the earlier value from the
    // settings.
    QCOMPARE(stored, u"typed during the load"_qs);
    PreferencesModule::Prefs().GetPref(QStringLiteral("InputFiles"), stored);
    // Eight fields, two for each of the four files, so no file was lost by closing mid-read.
    QCOMPARE(stored.split(u'\t').size(), 8);
}

void TestMainWindowRebuild::requestDuringRead_latestWins_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rows");
    // The large file is newest and sits at row 0, so unchecking it leaves only mA's two notes.
    QTest::newRow("uncheck the large file") << u"uncheck"_qs << 2;
    // Showing duplicates changes nothing here: 100000 notes from the large file plus mA's 2 give
    // 100002.
    QTest::newRow("show duplicates") << u"dupes"_qs << 100002;
    // Moving mA (row 1) to the top puts its notes first; the count stays 100002.
    QTest::newRow("reorder") << u"reorder"_qs << 100002;
}

void TestMainWindowRebuild::requestDuringRead_latestWins()
{
    QFETCH(QString, action);
    QFETCH(int, rows);
    window()->AddInputItem(QFileInfo(mA), true);
    QVERIFY(WaitUntilIdle(window()));
    window()->AddInputItem(QFileInfo(writeBig(u"2010r1.txt"_qs, 100000)), true);
    QVERIFY(window()->isRebuilding());
    // Five milliseconds lets the worker start reading before the next request arrives.
    QTest::qWait(5); // the read is under way
    if (action == u"uncheck") {
        window()->boxInputItems->SetCellCheck(0, 0, false);
        // Changing the check box alone does nothing; emitting CellAction is what makes the window
        // react to it.
        Q_EMIT window()->boxInputItems->CellAction(0, 0);
    } else if (action == u"dupes") {
        window()->btnShowDupes->setChecked(true);
    } else {
        window()->boxInputItems->DropRowsAt({1}, 0);
        // A drop reorders through a timer; the rebuild is asked for only once that timer has
        // fired.
        QTRY_VERIFY(!window()->timerInvalidateInputItems->isActive());
    }
    // Only the result of the last request counts: the table and the list both reflect the action,
    // never the read it overtook.
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->Table()->RowCount(), rows);
    QCOMPARE(window()->boxContents->ListCount(), rows);
    if (action == u"reorder")
        QCOMPARE(window()->boxContents->Cell(0, 0), u"2008r1"_qs);
}

void TestMainWindowRebuild::closeDuringRead_neitherWaitsNorDelivers()
{
    window()->AddInputItem(QFileInfo(mA), true);
    QVERIFY(WaitUntilIdle(window()));
    // Keeps the table shown before the big read, to check later that no cancelled result replaced
    // it.
    const std::shared_ptr<const StringTable> before = window()->Table();
    const QString big = writeBig(u"2010r2.txt"_qs, 150000);
    window()->AddInputItem(QFileInfo(big), true);
    QVERIFY(window()->isRebuilding());
    window()->close();
    QVERIFY(!window()->isVisible());
    QVERIFY(!window()->isRebuilding());
    // The state was stored with the file being read.
    QString stored;
    PreferencesModule::Prefs().GetPref(QStringLiteral("InputFiles"), stored);
    // Four fields: the two listed files, including the one still being read, each with its checked
    // flag.
    QCOMPARE(stored.split(u'\t').size(), 4);
    // Nothing arrives afterwards: the read was cancelled.
    QTest::qWait(300);
    QCOMPARE(window()->Table(), before);
    delete MainWindow::Existing(); // and deleting the window right after a cancel is safe
}

void TestMainWindowRebuild::removeFilesDuringRead_rebuildsFromWhatIsLeft()
{
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(writeBig(u"2010r3.txt"_qs, 100000)), true);
    QVERIFY(window()->isRebuilding());
    QTest::qWait(5);
    // Selects every input row, both the small file and the one being read.
    for (int row = 0; row < window()->boxInputItems->ListCount(); ++row)
        window()->boxInputItems->SetSelected(row, true);
    window()->boxInputItems->setFocus();
    // Backspace in the input list removes the selected rows while the read is still running.
    QTest::keyClick(window()->boxInputItems, Qt::Key_Backspace);
    QCOMPARE(window()->boxInputItems->ListCount(), 0);
    QVERIFY(WaitUntilIdle(window()));
    // The rebuild after the removal reads from no files at all, so the table, the list and the
    // count all come out empty.
    QCOMPARE(window()->Table()->RowCount(), 0);
    QCOMPARE(window()->boxContents->ListCount(), 0);
    QCOMPARE(window()->txtItemCount->text(), u"0 items shown"_qs);
}

// While a read runs, the list keeps the table it shows, and the count says what it shows.
void TestMainWindowRebuild::listAndCountStayInStepDuringRead()
{
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(mB), true);
    QVERIFY(WaitUntilIdle(window()));
    // Three rows: two notes from each file, with the note the two files share shown once.
    QCOMPARE(window()->boxContents->ListCount(), 3);
    window()->AddInputItem(QFileInfo(writeBig(u"2010r4.txt"_qs, 100000)), true);
    QVERIFY(window()->isRebuilding());
    bool checked = false;
    // Polls every two milliseconds while the read runs; at each check the list must match the
    // table still shown, and the count must match the list.
    while (window()->isRebuilding()) {
        QCOMPARE(window()->boxContents->ListCount(), window()->Table()->RowCount());
        QCOMPARE(window()->txtItemCount->text(), QString::number(window()->boxContents->ListCount()) + u" items shown");
        checked = true;
        QTest::qWait(2);
    }
    // Checks that the loop ran at least once, so the assertions inside it were tested.
    QVERIFY(checked);
    // 100000 notes from the new file plus the three from before.
    QCOMPARE(window()->boxContents->ListCount(), 100003);
    QCOMPARE(window()->txtItemCount->text(), u"100003 items shown"_qs);
}

void TestMainWindowRebuild::notARegularFile_isMarkedAndNeverOpened()
{
    const QString fifo = mDir.filePath(u"fifo.txt"_qs);
    // Creates a named pipe with no writer: opening it would block.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(fifo), true);
    // Opening a FIFO without a writer would block for good.
    QVERIFY(WaitUntilIdle(window(), 20000));
    QCOMPARE(window()->boxInputItems->ListCount(), 2);
    // The pipe is newest and sits at row 0; its path is followed by three spaces and a bracketed
    // remark that marks it as not read.
    QVERIFY(window()->boxInputItems->Cell(0, 1).startsWith(fifo + u"   ("));
    QVERIFY(!window()->WhyNotRead(fifo).isEmpty());
    // Only mA's two notes appear: the pipe adds no rows.
    QCOMPARE(window()->boxContents->ListCount(), 2);
    QFile::remove(fifo);
}

void TestMainWindowRebuild::fileAlreadyListed_readsNothingAgain()
{
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(mB), true);
    QVERIFY(WaitUntilIdle(window()));
    const std::shared_ptr<const StringTable> before = window()->Table();
    // Clears the selection, so the selected row below can only have come from the add.
    window()->ClearListboxSelection();
    // mA is already listed: adding it again selects its existing row (row 1, since mB was added
    // later and sits on top) instead of starting a read.
    window()->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(!window()->isRebuilding());
    QVERIFY(window()->boxInputItems->Selected(1));
    // Waits a moment so a rebuild started anyway would have time to replace the table.
    QTest::qWait(20);
    QCOMPARE(window()->Table(), before);
}

void TestMainWindowRebuild::filesArrivingTogether_rebuildOnce()
{
    // TableShown fires each time a new table is put on screen, so its count equals the number of
    // rebuilds that finished.
    QSignalSpy resets(window(), &MainWindow::TableShown);
    window()->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->boxInputItems->ListCount(), 3);
    // Four rows: mA's two plus mB's two, less the note they share, plus mC's one.
    QCOMPARE(window()->boxContents->ListCount(), 4);
    QCOMPARE(resets.size(), 1);
    // One by one in one turn of the event loop (a hand-over of several files) also reads once.
    delete MainWindow::Existing();
    PreferencesModule::Prefs().Clear();
    MainWindow::Instance();
    QVERIFY(WaitUntilIdle(window()));
    QSignalSpy resetsOneByOne(window(), &MainWindow::TableShown);
    // Three separate adds in the same turn of the event loop must be merged into one rebuild, like
    // the single add of three files above.
    for (const QString& file : {mA, mB, mC})
        window()->AddInputItem(QFileInfo(file), true);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(resetsOneByOne.size(), 1);
}

void TestMainWindowRebuild::changedFile_isReadAgainKeepingFilterAndSelection()
{
    const QString file = write(u"REALbasic 2008r7.txt"_qs,
        "REALbasic 2008 Release 7\n[Fix][All] Sockets: one\n[Fix][All] Sockets: two\n[New][All] Menus: three\n");
    window()->AddInputItem(QFileInfo(file), true);
    QVERIFY(WaitUntilIdle(window()));
    window()->txtFilter->setText(u"sockets"_qs);
    // ProcessFilter applies the typed words at once instead of waiting for the live filter's
    // timer.
    window()->ProcessFilter();
    QCOMPARE(window()->boxContents->ListCount(), 2);
    window()->boxContents->SetSelected(1, true); // "two"
    // Column 5 holds the note text here.
    QVERIFY(window()->boxContents->Cell(1, 5).contains(u"two"_qs));

    // The pause makes the rewritten file's modification time differ from the first, so the change
    // is noticed.
    QTest::qWait(20); // a new modification time
    write(u"REALbasic 2008r7.txt"_qs,
        "REALbasic 2008 Release 7\n[Fix][All] Sockets: zero\n[Fix][All] Sockets: one\n[Fix][All] Sockets: two\n"
        "[New][All] Menus: three\n");
    // The window notices the change by itself; a new note matching the filter makes three rows.
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 3, 5000);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->txtFilter->text(), u"sockets"_qs);
    // The selection follows the note "two", which is now at row 2 after "zero" was inserted above
    // it.
    QCOMPARE(window()->boxContents->SelectedRows(), QList<int> {2});
    QVERIFY(window()->boxContents->Cell(2, 5).contains(u"two"_qs));
}

void TestMainWindowRebuild::vanishedFile_isMarkedMissingAndKept()
{
    const QString file = write(u"REALbasic 2008r8.txt"_qs, "REALbasic 2008 Release 8\n[Fix][All] Gone: soon\n");
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(file), true);
    QVERIFY(WaitUntilIdle(window()));
    // mA's two notes plus the file's one.
    QCOMPARE(window()->boxContents->ListCount(), 3);
    QVERIFY(QFile::remove(file));
    // Removing the file drops its note within five seconds, without any action in the window.
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 2, 5000);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->boxInputItems->ListCount(), 2);
    // The vanished file stays listed at row 0, its path followed by the bracketed not-read remark.
    QVERIFY(window()->boxInputItems->Cell(0, 1).startsWith(file + u"   ("));
    QVERIFY(!window()->WhyNotRead(file).isEmpty());

    // Back again: read again.
    write(u"REALbasic 2008r8.txt"_qs, "REALbasic 2008 Release 8\n[Fix][All] Gone: back\n");
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 3, 5000);
    QVERIFY(WaitUntilIdle(window()));
    // Once the file is back and read, the cell shows the plain path with no remark.
    QCOMPARE(window()->boxInputItems->Cell(0, 1), file);
}

void TestMainWindowRebuild::fileChangedDuringRead_endsWithTheNewText()
{
    const QString big = writeBig(u"2010r5.txt"_qs, 100000);
    window()->AddInputItem(QFileInfo(big), true);
    QVERIFY(window()->isRebuilding());
    QTest::qWait(5);
    // Replaces the big file with a one-note version while the big one is still being read.
    write(u"2010r5.txt"_qs, "REALbasic 2010 Release 5\n[Fix][All] Small: now\n");
    // The result of the read that started first must not be the one that stays: the list ends with
    // the single new note.
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 1, 20000);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(notes(), QStringList {u"Small: now"_qs});
}

void TestMainWindowRebuild::longRead_showsProgressUntilDone()
{
    QStringList files;
    // Six files of 60000 notes each: enough for the read to run long enough to show progress.
    for (int i = 0; i < 6; ++i)
        files.append(writeBig(QStringLiteral("2011r%1.txt").arg(i), 60000));
    QList<QFileInfo> infos;
    for (const QString& f : files)
        infos.append(QFileInfo(f));
    window()->AddInputItems(infos, true);
    QVERIFY(window()->isRebuilding());
    // Progress is not shown as soon as the read starts, only once it has taken a while.
    QVERIFY(!window()->txtReadProgress->isVisible()); // not for a short read
    // Waits until either the progress line appears or the read ends, for fast machines that finish
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(window()->txtReadProgress->isVisible() || !window()->isRebuilding(), 20000);
    if (window()->isRebuilding()) {
        QVERIFY(window()->txtReadProgress->text().startsWith(u"Reading "_qs)
            || window()->txtReadProgress->text().startsWith(u"Sorting "_qs));
        // While reading, the progress line takes the place of the names line.
        QVERIFY(!window()->txtInputItems->isVisible());
    }
    QVERIFY(WaitUntilIdle(window()));
    QVERIFY(!window()->txtReadProgress->isVisible());
    QVERIFY(window()->txtInputItems->isVisible());
    // Once the read ends, the busy indicator for files is hidden as well.
    QVERIFY(window()->ChasingArrowsFile->isHidden());
}

// Reloads asked for one after the other, each in the background: only the last one loads the list.
void TestMainWindowRebuild::listReload_latestWins()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(WaitUntilIdle(w));
    // A limit of zero sends every reload to the background, even for a small table.
    MainWindow::SetShortWorkLimit(0);
    // ListLoaded fires when a reload puts its rows into the list.
    QSignalSpy loaded(w, &MainWindow::ListLoaded);
    w->txtFilter->setText(u"listbox"_qs);
    w->ProcessFilter();
    w->txtFilter->setText(u"menus"_qs);
    w->ProcessFilter();
    w->txtFilter->setText(u"sockets"_qs);
    w->ProcessFilter();
    QVERIFY(WaitUntilIdle(w));
    // Three reloads requested, one loaded: each new filter replaced the one before it.
    QCOMPARE(loaded.count(), 1);
    // Only mC's note mentions sockets.
    QCOMPARE(notes(), QStringList {u"Sockets: reply complete"_qs});
    QCOMPARE(w->txtItemCount->text(), u"1 items shown"_qs);
    // The filter's busy indicator is hidden once the reload is done.
    QVERIFY(w->ChasingArrowsFilter->isHidden());
}

// A new selection while the pane is filled: the pane ends with the notes of the new one.
void TestMainWindowRebuild::paneFill_latestWins()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(WaitUntilIdle(w));
    // Forces the pane fill into the background so the second selection overtakes the first.
    MainWindow::SetShortWorkLimit(0);
    QSignalSpy filled(w, &MainWindow::PaneFilled);
    w->boxContents->SetSelectedRows({0, 1});
    w->boxContents->SetSelectedRows({2});
    QVERIFY(WaitUntilIdle(w));
    // One fill finished: the fill for rows 0 and 1 was replaced before it delivered.
    QCOMPARE(filled.count(), 1);
    QCOMPARE(w->txtSelectedLabel->text(), u"1 note selected:"_qs);
    // The pane holds the summary of the table row tagged on list row 2.
    QCOMPARE(w->txtSelected->toPlainText(), w->Table()->RowSummary(w->boxContents->CellTag(2, 0).toInt()));
}

// With live filtering off, words typed while OK's reload runs are not applied by it: OK stays on
// for them, and a second press applies them.
void TestMainWindowRebuild::wordsTypedWhileOkApplies_leaveOkOn()
{
    // With live filtering off, typed words wait for the OK button.
    PreferencesModule::Prefs().SetPref(QStringLiteral("liveFilter"), false);
    PreferencesWindow::ApplySettings(window());
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(WaitUntilIdle(w));
    MainWindow::SetShortWorkLimit(0);
    w->txtFilter->setText(u"printing"_qs);
    QVERIFY(w->btnOk->isVisible() && w->btnOk->isEnabled());
    w->btnOk->click();
    // Typed after the click, while its reload still runs in the background.
    w->txtFilter->setText(u"sockets"_qs);
    QVERIFY(WaitUntilIdle(w));
    // The reload shows the words that were current when OK was pressed.
    QCOMPARE(notes(), QStringList {u"Printing: crash"_qs});
    // OK stays enabled because the words in the field differ from the ones applied.
    QVERIFY(w->btnOk->isEnabled());
    w->btnOk->click();
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(notes(), QStringList {u"Sockets: reply complete"_qs});
    // Once the words shown match the field, OK is disabled.
    QVERIFY(!w->btnOk->isEnabled());
}

// Escape pressed in the window while the pane is filled with many notes ends the fill: the pane
// holds the notes gathered so far, and the label counts them.
void TestMainWindowRebuild::escape_endsAFillWithTheNotesGathered()
{
    MainWindow* w = window();
    w->AddInputItem(QFileInfo(writeBig(u"REALbasic 2011r1.txt"_qs, 200000)), true);
    // Reading 200000 notes can be slow, so the wait is given two minutes.
    QVERIFY(WaitUntilIdle(w, 120000));
    const int all = w->boxContents->ListCount();
    QCOMPARE(all, 200000);
    w->boxContents->setFocus();
    QSignalSpy filled(w, &MainWindow::PaneFilled);
    // Suppressing selection updates during selectAll means the fill starts once, from the explicit
    // update call below.
    w->SuppressSelectionUpdate = true;
    w->boxContents->selectAll();
    w->SuppressSelectionUpdate = false;
    w->UpdateSelectedContent();
    // Escape is sent to the notes list while the fill is still running.
    QTest::keyClick(w->boxContents, Qt::Key_Escape);
    QVERIFY(WaitUntilIdle(w, 120000));
    QCOMPARE(filled.count(), 1);
    const QString label = w->txtSelectedLabel->text();
    // The label starts with the number of notes gathered, e.g. "1234 notes selected:" gives 1234.
    const int gathered = label.section(u' ', 0, 0).toInt();
    QVERIFY2(gathered < all, qPrintable(label));
    // Summaries are joined by a dashed separator, so n notes have n - 1 of them; max keeps the
    // expected count at 0 when nothing was gathered.
    QCOMPARE(w->txtSelected->toPlainText().count(u"----------"_qs), std::max(0, gathered - 1));
    // Ending the fill leaves the selection as it was: every row stays selected.
    QCOMPARE(w->boxContents->SelCount(), all);
}

// The window closed while a reload and a fill run: neither delivers anything afterwards, and
// nothing waits for them.
void TestMainWindowRebuild::closeWhileJobsRun_deliversNothing()
{
    MainWindow* w = window();
    w->AddInputItem(QFileInfo(writeBig(u"REALbasic 2011r2.txt"_qs, 100000)), true);
    QVERIFY(WaitUntilIdle(w, 120000));
    // Forces both the reload and the fill into the background so both are still running at the
    // close.
    MainWindow::SetShortWorkLimit(0);
    QSignalSpy loaded(w, &MainWindow::ListLoaded);
    QSignalSpy filled(w, &MainWindow::PaneFilled);
    w->SuppressSelectionUpdate = true;
    w->boxContents->selectAll();
    w->SuppressSelectionUpdate = false;
    w->UpdateSelectedContent();
    w->txtFilter->setText(u"note"_qs);
    w->ProcessFilter();
    // Both jobs are still running here, so the close below happens in the middle of them.
    QVERIFY(w->isBusy());
    QVERIFY(w->close());
    // 300 ms lets any job that kept running deliver, which the spies would then count.
    QTest::qWait(300);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(filled.count(), 0);
}

void TestMainWindowRebuild::sort_holdsAcrossReloads_data()
{
    QTest::addColumn<int>("shortWork");
    // 20000 lets the sort and reload run on the GUI thread, 0 sends them to the background, so
    // both paths are tested.
    QTest::newRow("on the GUI thread") << 20000;
    QTest::newRow("in the background") << 0;
}

// A click on a heading orders the notes; a reload through the filter keeps the order and its mark,
// and the selected notes stay selected through the sort.
void TestMainWindowRebuild::sort_holdsAcrossReloads()
{
    QFETCH(int, shortWork);
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(WaitUntilIdle(w));
    MainWindow::SetShortWorkLimit(shortWork);
    // Four notes across the three files, in the order the files give them.
    const QStringList inFileOrder = notes();
    QCOMPARE(inFileOrder.size(), 4);
    w->boxContents->SetSelectedRows({0});
    QVERIFY(WaitUntilIdle(w));
    const QString selected = w->txtSelected->toPlainText();
    QHeaderView* header = w->boxContents->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(5) + 5, header->height() / 2));
    QVERIFY(WaitUntilIdle(w));
    QStringList sorted = inFileOrder;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); });
    QCOMPARE(notes(), sorted);
    QCOMPARE(w->boxContents->SelCount(), 1);
    QCOMPARE(w->txtSelected->toPlainText(), selected);
    // A word with a leading minus leaves out the notes containing it, so the Menus note disappears
    // from the sorted list.
    w->txtFilter->setText(u"-menus"_qs);
    w->ProcessFilter();
    QVERIFY(WaitUntilIdle(w));
    sorted.removeAll(u"Menus: icons"_qs);
    QCOMPARE(notes(), sorted);
    // The reload keeps the sort indicator on column 5, ascending.
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 5);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

// A folder is one row of the input list: it reads the release notes under it, says how many files
// it holds and how many gave no notes, and its check box uses or leaves all of them. The reasons
// are a double click away.
void TestMainWindowRebuild::folder_standsForItsFiles()
{
    QTemporaryDir folder;
    // Writes a file inside the folder, creating the subfolders on its path first.
    const auto put = [&folder](const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(u"a/changelog.Debian"_qs,
        "a (1.0-1) unstable; urgency=low\n\n  * Fixes the first thing\n\n -- M <m@x>  Mon, 01 Jan 2024 00:00:00 "
        "+0000\n");
    put(u"b/deep/CHANGELOG.md"_qs, "## 2.0.0\n\n- Adds a second thing\n");
    put(u"b/README.md"_qs, "# B\n\nA project.\n");
    // The note under the hidden folder is absent from the expected notes.
    put(u".hidden/CHANGELOG.md"_qs, "## 9.9.9\n\n- Hidden\n");
    put(u"c/manual.html"_qs, "<html><body><p>A manual</p></body></html>");
    MainWindow* w = window();
    w->AddInputItem(QFileInfo(folder.path()), true);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxInputItems->ListCount(), 1);
    // The folder's cell names its file count and how many of those gave no notes.
    QVERIFY2(w->boxInputItems->Cell(0, 1).endsWith(u"(4 files, 2 without notes)"_qs),
        qPrintable(w->boxInputItems->Cell(0, 1)));
    QStringList shown = notes();
    shown.sort();
    QCOMPARE(shown, (QStringList {u"Adds a second thing"_qs, u"Fixes the first thing"_qs}));
    // The label counts the two files that gave notes.
    QVERIFY(w->txtInputItemsLabel->text().startsWith(u"2 input files"_qs));
    {
        // Message boxes are recorded here instead of being shown, for as long as this object
        // lives.
        MessageBoxCapture messages;
        // A double click on the folder's row explains why files were not read.
        Q_EMIT w->boxInputItems->doubleClicked(w->boxInputItems->model()->index(0, 1));
        QCOMPARE(messages.messages().size(), 1);
        QVERIFY2(messages.messages().first().explanation.contains(u"2 files named like release notes hold none"_qs),
            qPrintable(messages.messages().first().explanation));
    }
    // Unchecking the folder's row and invalidating the input list drops every note it gave.
    w->boxInputItems->SetCellCheck(0, 0, false);
    w->InvalidateInputItems();
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxContents->ListCount(), 0);
}

// A file written into a listed folder, or taken from it, changes the notes within a moment.
void TestMainWindowRebuild::folder_picksUpFilesThatComeAndGo()
{
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(u"pkg"_qs));
    const QString later = folder.filePath(u"pkg/CHANGELOG.md"_qs);
    MainWindow* w = window();
    w->AddInputItem(QFileInfo(folder.path()), true);
    QVERIFY(WaitUntilIdle(w));
    // The folder starts with no release notes, so the list is empty.
    QCOMPARE(w->boxContents->ListCount(), 0);
    {
        QFile file(later);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("## 1.0.0\n\n- Came later\n");
    }
    // The new file is picked up without any action in the window, within ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(notes(), QStringList {u"Came later"_qs}, 10000);
    QVERIFY(QFile::remove(later));
    // Removing the file takes its note back out of the list.
    QTRY_COMPARE_WITH_TIMEOUT(w->boxContents->ListCount(), 0, 10000);
}

QTEST_MAIN(TestMainWindowRebuild)
#include "tst_mainwindow_rebuild.moc"

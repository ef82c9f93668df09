// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The window's table is read on worker threads: requests that overtake each other, the window
// closed or the files removed while a read runs, files that change on disk.
#include "ChasingArrows.h"
#include "EventLoopYield.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MarkedCellDelegate.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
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
    OnHide(QWidget* widget, std::function<void()> action)
        : QObject(widget)
        , mAction(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && mAction)
            std::exchange(mAction, {})();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mAction;
};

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
    void filterAppliedWhileItYields_latestWins();
    void filterAppliedWhileTheReloadEmptiesTheSelection_latestWins();
    void inputRowsRemovedWhileFilesAreMarked_leaveNoStaleRow();
    void filesChangedWhileProcessingIsSuspended_rebuildAfterwards();
    void selectionWhileANewTableIsShown_fillsFromTheListsTable();
    void namesLineBuiltWhileAReadEnds_countsWhatWasRead();
    void namesLineBuiltAgainWhileItIsBuilt_laterOneStands();
    void wordsTypedWhileOkApplies_leaveOkOn();
    void listReloadedWhileTheFillSplitsTheWords_fillsTheNewSelection();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QString writeBig(const QString& name, int notes);
    QStringList notes() const;
    MainWindow* window() const { return MainWindow::Existing(); }

    QTemporaryDir mHome;
    QTemporaryDir mDir;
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
    for (int r = 0; r < window()->boxContents->ListCount(); ++r)
        result.append(window()->boxContents->Cell(r, 5));
    return result;
}

void TestMainWindowRebuild::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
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
    PreferencesModule::Prefs().Clear();
    MainWindow::Instance();
    QVERIFY(window());
    QVERIFY(window()->WaitForTable());
}

void TestMainWindowRebuild::cleanup()
{
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
}

// The first read starts only once the window is open and the event loop runs, so that a quit
// during it is not lost.
void TestMainWindowRebuild::closeDuringFirstLoad_endsAndSaves()
{
    delete MainWindow::Existing();
    QStringList fields;
    for (int i = 0; i < 4; ++i) {
        fields.append(MiscHelpers::Base64SaveInfo(QFileInfo(writeBig(QStringLiteral("2012r%1.txt").arg(i), 60000))));
        fields.append(u"true"_qs);
    }
    PreferencesModule::Prefs().SetPref(QStringLiteral("InputFiles"), fields.join(u'\t'));
    PreferencesModule::Prefs().SetPref(QStringLiteral("FilterText"), u"before"_qs);

    MainWindow* w = MainWindow::Instance();
    QVERIFY(w->isVisible());
    QVERIFY(w->isRebuilding());
    QCOMPARE(w->Table()->RowCount(), 0);
    w->txtFilter->setText(u"typed during the load"_qs);
    QVERIFY(w->close());
    // No window is left open, so the application, which quits on the last window's close, ends.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible() || window->inherits("QMenu"), qPrintable(window->objectName()));
    QVERIFY(!w->isRebuilding());
    QString stored;
    PreferencesModule::Prefs().GetPref(QStringLiteral("FilterText"), stored);
    QCOMPARE(stored, u"typed during the load"_qs);
    PreferencesModule::Prefs().GetPref(QStringLiteral("InputFiles"), stored);
    QCOMPARE(stored.split(u'\t').size(), 8);
}

void TestMainWindowRebuild::requestDuringRead_latestWins_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rows");
    QTest::newRow("uncheck the large file") << u"uncheck"_qs << 2;
    QTest::newRow("show duplicates") << u"dupes"_qs << 100002;
    QTest::newRow("reorder") << u"reorder"_qs << 100002;
}

void TestMainWindowRebuild::requestDuringRead_latestWins()
{
    QFETCH(QString, action);
    QFETCH(int, rows);
    window()->AddInputItem(QFileInfo(mA), true);
    QVERIFY(window()->WaitForTable());
    window()->AddInputItem(QFileInfo(writeBig(u"2010r1.txt"_qs, 100000)), true);
    QVERIFY(window()->isRebuilding());
    QTest::qWait(5); // the read is under way
    if (action == u"uncheck") {
        window()->boxInputItems->SetCellCheck(0, 0, false);
        Q_EMIT window()->boxInputItems->CellAction(0, 0);
    } else if (action == u"dupes") {
        window()->btnShowDupes->setChecked(true);
    } else {
        window()->boxInputItems->DropRowsAt({1}, 0);
        QTRY_VERIFY(!window()->timerInvalidateInputItems->isActive());
    }
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->Table()->RowCount(), rows);
    QCOMPARE(window()->boxContents->ListCount(), rows);
    if (action == u"reorder")
        QCOMPARE(window()->boxContents->Cell(0, 0), u"2008r1"_qs);
}

void TestMainWindowRebuild::closeDuringRead_neitherWaitsNorDelivers()
{
    window()->AddInputItem(QFileInfo(mA), true);
    QVERIFY(window()->WaitForTable());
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
    for (int row = 0; row < window()->boxInputItems->ListCount(); ++row)
        window()->boxInputItems->SetSelected(row, true);
    window()->boxInputItems->setFocus();
    QTest::keyClick(window()->boxInputItems, Qt::Key_Backspace);
    QCOMPARE(window()->boxInputItems->ListCount(), 0);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->Table()->RowCount(), 0);
    QCOMPARE(window()->boxContents->ListCount(), 0);
    QCOMPARE(window()->txtItemCount->text(), u"0 items shown"_qs);
}

// While a read runs, the list keeps the table it shows, and the count says what it shows.
void TestMainWindowRebuild::listAndCountStayInStepDuringRead()
{
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(mB), true);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->boxContents->ListCount(), 3);
    window()->AddInputItem(QFileInfo(writeBig(u"2010r4.txt"_qs, 100000)), true);
    QVERIFY(window()->isRebuilding());
    bool checked = false;
    while (window()->isRebuilding()) {
        QCOMPARE(window()->boxContents->ListCount(), window()->Table()->RowCount());
        QCOMPARE(window()->txtItemCount->text(), QString::number(window()->boxContents->ListCount()) + u" items shown");
        checked = true;
        QTest::qWait(2);
    }
    QVERIFY(checked);
    QCOMPARE(window()->boxContents->ListCount(), 100003);
    QCOMPARE(window()->txtItemCount->text(), u"100003 items shown"_qs);
}

void TestMainWindowRebuild::notARegularFile_isMarkedAndNeverOpened()
{
    const QString fifo = mDir.filePath(u"fifo.txt"_qs);
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(fifo), true);
    // Opening a FIFO without a writer would block for good.
    QVERIFY(window()->WaitForTable(20000));
    QCOMPARE(window()->boxInputItems->ListCount(), 2);
    QVERIFY(window()->boxInputItems->Cell(0, 1).startsWith(fifo + u"   ("));
    QVERIFY(!window()->WhyNotRead(fifo).isEmpty());
    QCOMPARE(window()->boxContents->ListCount(), 2);
    QFile::remove(fifo);
}

void TestMainWindowRebuild::fileAlreadyListed_readsNothingAgain()
{
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(mB), true);
    QVERIFY(window()->WaitForTable());
    const std::shared_ptr<const StringTable> before = window()->Table();
    window()->ClearListboxSelection();
    window()->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(!window()->isRebuilding());
    QVERIFY(window()->boxInputItems->Selected(1));
    QTest::qWait(20);
    QCOMPARE(window()->Table(), before);
}

void TestMainWindowRebuild::filesArrivingTogether_rebuildOnce()
{
    QSignalSpy resets(window(), &MainWindow::TableShown);
    window()->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->boxInputItems->ListCount(), 3);
    QCOMPARE(window()->boxContents->ListCount(), 4);
    QCOMPARE(resets.size(), 1);
    // One by one in one turn of the event loop (a hand-over of several files) also reads once.
    delete MainWindow::Existing();
    PreferencesModule::Prefs().Clear();
    MainWindow::Instance();
    QVERIFY(window()->WaitForTable());
    QSignalSpy resetsOneByOne(window(), &MainWindow::TableShown);
    for (const QString& file : {mA, mB, mC})
        window()->AddInputItem(QFileInfo(file), true);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(resetsOneByOne.size(), 1);
}

void TestMainWindowRebuild::changedFile_isReadAgainKeepingFilterAndSelection()
{
    const QString file = write(u"REALbasic 2008r7.txt"_qs,
        "REALbasic 2008 Release 7\n[Fix][All] Sockets: one\n[Fix][All] Sockets: two\n[New][All] Menus: three\n");
    window()->AddInputItem(QFileInfo(file), true);
    QVERIFY(window()->WaitForTable());
    window()->txtFilter->setText(u"sockets"_qs);
    window()->ProcessFilter();
    QCOMPARE(window()->boxContents->ListCount(), 2);
    window()->boxContents->SetSelected(1, true); // "two"
    QVERIFY(window()->boxContents->Cell(1, 5).contains(u"two"_qs));

    QTest::qWait(20); // a new modification time
    write(u"REALbasic 2008r7.txt"_qs,
        "REALbasic 2008 Release 7\n[Fix][All] Sockets: zero\n[Fix][All] Sockets: one\n[Fix][All] Sockets: two\n"
        "[New][All] Menus: three\n");
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 3, 5000);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->txtFilter->text(), u"sockets"_qs);
    QCOMPARE(window()->boxContents->SelectedRows(), QList<int> {2});
    QVERIFY(window()->boxContents->Cell(2, 5).contains(u"two"_qs));
}

void TestMainWindowRebuild::vanishedFile_isMarkedMissingAndKept()
{
    const QString file = write(u"REALbasic 2008r8.txt"_qs, "REALbasic 2008 Release 8\n[Fix][All] Gone: soon\n");
    window()->AddInputItem(QFileInfo(mA), true);
    window()->AddInputItem(QFileInfo(file), true);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->boxContents->ListCount(), 3);
    QVERIFY(QFile::remove(file));
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 2, 5000);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->boxInputItems->ListCount(), 2);
    QVERIFY(window()->boxInputItems->Cell(0, 1).startsWith(file + u"   ("));
    QVERIFY(!window()->WhyNotRead(file).isEmpty());

    // Back again: read again.
    write(u"REALbasic 2008r8.txt"_qs, "REALbasic 2008 Release 8\n[Fix][All] Gone: back\n");
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 3, 5000);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(window()->boxInputItems->Cell(0, 1), file);
}

void TestMainWindowRebuild::fileChangedDuringRead_endsWithTheNewText()
{
    const QString big = writeBig(u"2010r5.txt"_qs, 100000);
    window()->AddInputItem(QFileInfo(big), true);
    QVERIFY(window()->isRebuilding());
    QTest::qWait(5);
    write(u"2010r5.txt"_qs, "REALbasic 2010 Release 5\n[Fix][All] Small: now\n");
    QTRY_COMPARE_WITH_TIMEOUT(window()->boxContents->ListCount(), 1, 20000);
    QVERIFY(window()->WaitForTable());
    QCOMPARE(notes(), QStringList {u"Small: now"_qs});
}

void TestMainWindowRebuild::longRead_showsProgressUntilDone()
{
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files.append(writeBig(QStringLiteral("2011r%1.txt").arg(i), 60000));
    QList<QFileInfo> infos;
    for (const QString& f : files)
        infos.append(QFileInfo(f));
    window()->AddInputItems(infos, true);
    QVERIFY(window()->isRebuilding());
    QVERIFY(!window()->txtReadProgress->isVisible()); // not for a short read
    QTRY_VERIFY_WITH_TIMEOUT(window()->txtReadProgress->isVisible() || !window()->isRebuilding(), 20000);
    if (window()->isRebuilding()) {
        QVERIFY(window()->txtReadProgress->text().startsWith(u"Reading "_qs)
            || window()->txtReadProgress->text().startsWith(u"Sorting "_qs));
        QVERIFY(!window()->txtInputItems->isVisible());
    }
    QVERIFY(window()->WaitForTable());
    QVERIFY(!window()->txtReadProgress->isVisible());
    QVERIFY(window()->txtInputItems->isVisible());
    QVERIFY(window()->ChasingArrowsFile->isHidden());
}

// The filter is applied again while an application of it yields (typing, a new table): the list
// ends with the latest words' rows, whichever call finishes last.
void TestMainWindowRebuild::filterAppliedWhileItYields_latestWins()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    QCOMPARE(w->boxContents->ListCount(), 4);
    w->txtFilter->setText(u"printing"_qs);
    RunAtNextYield([w] {
        w->txtFilter->setText(u"sockets"_qs);
        w->ProcessFilter();
    });
    w->ProcessFilter();
    QCOMPARE(notes(), QStringList {u"Sockets: reply complete"_qs});
    QCOMPARE(w->txtItemCount->text(), u"1 items shown"_qs);
    QCOMPARE(w->mMarkedCells->Words(), QStringList {u"sockets"_qs});
}

// Reloading the list drops its selection, and the pane's fill yields: the filter applied during
// that fill leaves the list with the latest words' rows, not the rows of both.
void TestMainWindowRebuild::filterAppliedWhileTheReloadEmptiesTheSelection_latestWins()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    w->boxContents->SetSelected(0, true);
    QTRY_VERIFY(w->ChasingArrowsSel->isHidden());
    w->txtFilter->setText(u"printing"_qs);
    bool armed = false;
    const QMetaObject::Connection reset
        = connect(w->boxContents->model(), &QAbstractItemModel::modelAboutToBeReset, this, [w, &armed] {
              if (std::exchange(armed, true))
                  return;
              RunAtNextYield([w] {
                  w->txtFilter->setText(u"sockets"_qs);
                  w->ProcessFilter();
              });
          });
    w->ProcessFilter();
    disconnect(reset);
    QVERIFY(armed);
    QCOMPARE(notes(), QStringList {u"Sockets: reply complete"_qs});
    QCOMPARE(w->txtItemCount->text(), u"1 items shown"_qs);
    QVERIFY(w->ChasingArrowsSel->isHidden());
    QCOMPARE(w->txtSelectedLabel->text(), u"0 notes selected"_qs);
}

// Files removed from the list while the window marks the files it could not read: the marking
// goes on with the rows that are left, and the table follows the removal.
void TestMainWindowRebuild::inputRowsRemovedWhileFilesAreMarked_leaveNoStaleRow()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    w->ProcessInputItems();
    RunAtNextYield([w] {
        w->ClearListboxSelection();
        w->boxInputItems->SetSelected(0, true);
        w->boxInputItems->SetSelected(1, true);
        w->btnDeleteInputItem->click();
    });
    QVERIFY(w->WaitForTable());
    QCOMPARE(w->boxInputItems->ListCount(), 1);
    QCOMPARE(w->InputItem(0).absoluteFilePath(), QFileInfo(mA).absoluteFilePath());
    QCOMPARE(notes(), (QStringList {u"Listbox: draws slowly on the Mac"_qs, u"Menus: icons"_qs}));
}

// A file unchecked while files are being added (processing is suspended then): the table is
// rebuilt once the adding ends, even when no file was new.
void TestMainWindowRebuild::filesChangedWhileProcessingIsSuspended_rebuildAfterwards()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    QCOMPARE(w->Table()->RowCount(), 4);
    RunAtNextYield([w] {
        // As a click on the check box of the first row (the file added last) does.
        QAbstractItemModel* files = w->boxInputItems->model();
        QVERIFY(files->setData(files->index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    });
    w->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(w->WaitForTable());
    QVERIFY(!w->boxInputItems->CellCheck(0, 0));
    QCOMPARE(w->Table()->RowCount(), 3);
    QCOMPARE(
        notes(), (QStringList {u"Printing: crash"_qs, u"Listbox: draws slowly on the Mac"_qs, u"Menus: icons"_qs}));
}

// Between a new table's arrival and the list's reload from it the window yields, and the list
// still shows the rows of the table before: a selection made then shows the notes of the list's
// rows (the new table has fewer rows than the row selected).
void TestMainWindowRebuild::selectionWhileANewTableIsShown_fillsFromTheListsTable()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    QCOMPARE(w->boxContents->ListCount(), 4);
    const QString lastNote = w->Table()->RowSummary(w->boxContents->CellTag(3, 0).toInt());
    QString filled;
    bool armed = false;
    new OnHide(w->ChasingArrowsFile, [w, &armed, &filled] {
        armed = true;
        RunAtNextYield([w, &filled] {
            w->boxContents->SetSelected(3, true);
            filled = w->txtSelected->toPlainText();
        });
    });
    // The two files added last are unchecked, as clicks on their boxes do.
    QAbstractItemModel* files = w->boxInputItems->model();
    QVERIFY(files->setData(files->index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    QVERIFY(files->setData(files->index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    QVERIFY(w->WaitForTable());
    QVERIFY(armed);
    QCOMPARE(filled, lastNote);
    QCOMPARE(notes(), (QStringList {u"Listbox: draws slowly on the Mac"_qs, u"Menus: icons"_qs}));
    QTRY_VERIFY(w->ChasingArrowsSel->isHidden());
    QCOMPARE(w->txtSelectedLabel->text(), u"0 notes selected"_qs);
}

// The names line is built file by file and yields; a read that ends meanwhile finds a file
// unreadable: the line and the count say so when the line is done.
void TestMainWindowRebuild::namesLineBuiltWhileAReadEnds_countsWhatWasRead()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA)}, true);
    QVERIFY(w->WaitForTable());
    const QString broken = write(u"broken.html"_qs, "<html><body><div><p>never closed");
    w->AddInputItem(QFileInfo(broken), true);
    QVERIFY(w->isRebuilding());
    // The read ends once the line names the new file (counted then as read, for all it knew).
    std::function<void()> onceNamed;
    onceNamed = [w, &onceNamed] {
        if (!w->txtInputItems->text().startsWith(u"broken.html"))
            RunAtNextYield(onceNamed);
        else
            QVERIFY(w->WaitForTable());
    };
    w->txtInputItems->clear();
    RunAtNextYield(onceNamed);
    w->UpdateInputItemnames();
    QVERIFY(!w->isRebuilding());
    QVERIFY(!w->WhyNotRead(QFileInfo(broken).absoluteFilePath()).isEmpty());
    QCOMPARE(w->txtInputItemsLabel->text(), u"Input file:"_qs);
    QCOMPARE(w->txtInputItems->text(), u"broken.html (not read),   2008r1"_qs);
}

// The names line is built again while a building of it yields: the later one stands whole, and
// the earlier one doesn't write its part over it.
void TestMainWindowRebuild::namesLineBuiltAgainWhileItIsBuilt_laterOneStands()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    const QString whole = w->txtInputItems->text();
    QCOMPARE(whole.count(u','), 2);
    w->txtInputItems->clear();
    RunAtNextYield([w] { w->UpdateInputItemnames(); });
    w->UpdateInputItemnames();
    QCOMPARE(w->txtInputItems->text(), whole);
    QCOMPARE(w->txtInputItemsLabel->text(), u"3 input files:"_qs);
}

// With live filtering off, words typed while OK's reload yields are not applied by it: OK stays on
// for them, and a second press applies them.
void TestMainWindowRebuild::wordsTypedWhileOkApplies_leaveOkOn()
{
    PreferencesModule::Prefs().SetPref(QStringLiteral("liveFilter"), false);
    PreferencesWindow::ApplySettings(window());
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    w->txtFilter->setText(u"printing"_qs);
    QVERIFY(w->btnOk->isVisible() && w->btnOk->isEnabled());
    RunAtNextYield([w] { w->txtFilter->setText(u"sockets"_qs); });
    w->btnOk->click();
    QCOMPARE(notes(), QStringList {u"Printing: crash"_qs});
    QVERIFY(w->btnOk->isEnabled());
    w->btnOk->click();
    QCOMPARE(notes(), QStringList {u"Sockets: reply complete"_qs});
    QVERIFY(!w->btnOk->isEnabled());
}

// The pane's fill splits the filter's words before it looks at the selection; the list reloaded
// then (to fewer rows, the selection dropped) leaves the pane with the new selection: none.
void TestMainWindowRebuild::listReloadedWhileTheFillSplitsTheWords_fillsTheNewSelection()
{
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mA), QFileInfo(mB), QFileInfo(mC)}, true);
    QVERIFY(w->WaitForTable());
    QCOMPARE(w->boxContents->ListCount(), 4);
    w->SuppressSelectionUpdate = true;
    w->boxContents->SetSelectedRows({3});
    w->SuppressSelectionUpdate = false;
    w->txtFilter->setText(u"sockets"_qs);
    RunAtNextYield([w] { w->ProcessFilter(); });
    w->UpdateSelectedContent();
    QCOMPARE(notes(), QStringList {u"Sockets: reply complete"_qs});
    QVERIFY(w->ChasingArrowsSel->isHidden());
    QCOMPARE(w->txtSelectedLabel->text(), u"0 notes selected"_qs);
    QVERIFY(w->txtSelected->toPlainText().isEmpty());
}

QTEST_MAIN(TestMainWindowRebuild)
#include "tst_mainwindow_rebuild.moc"

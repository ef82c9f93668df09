// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChasingArrows.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MarkedCellDelegate.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "WindowIdle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <csignal>
#include <sys/resource.h>

// The version range, exclusions, the version order, the words marked in the list and the export
// of the notes shown, in the browser window.
class TestMainWindowRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void range_listsTheVersionsLatestFirst();
    void range_narrowsTheList_data();
    void range_narrowsTheList();
    void range_reloadsAtOnceAndFollowsTheFilter();
    void range_thatMeansNothing_isShownAsOff();
    void range_survivesCloseAndOpen();
    void exclusion_isNotMarked();
    void versionHeading_sortsInReleaseOrder();
    void export_writesTheShownRows_data();
    void export_writesTheShownRows();
    void export_failureSaysWhyAndKeepsTheOldFile();

private:
    // Writes the bytes to a file of that name in mDir and returns its path; if the file can't be
    // opened, nothing is written but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes);
    // Feeds the central widget a drag-enter and then a drop that carry the paths as file URLs, the
    // same order a real drag gives, and waits for the window to go idle. A failed QVERIFY here
    // returns from drop only, not from the calling test.
    void drop(const QStringList& paths);
    // Returns the text of column c for every row, top to bottom; column 0 is the version, 4 the
    // topic and 5 the note.
    QStringList column(int c) const;
    MainWindow* window() const { return MainWindow::Existing(); }

    // Temporary home directory, so the preferences these tests write stay out of the real one.
    QTemporaryDir mHome;
    // Holds the release-note files that are dropped and the files that the export tests write.
    QTemporaryDir mDir;
    // Paths of the four note files, in the order initTestCase writes them.
    QStringList mFiles;
};

QString TestMainWindowRange::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestMainWindowRange::drop(const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window()->centralWidget(), &enter);
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window()->centralWidget(), &event);
    QVERIFY(WaitUntilIdle(window()));
}

QStringList TestMainWindowRange::column(int c) const
{
    QStringList result;
    for (int r = 0; r < window()->boxContents->ListCount(); ++r)
        result.append(window()->boxContents->Cell(r, c));
    return result;
}

void TestMainWindowRange::initTestCase()
{
    QVERIFY(mHome.isValid());
    // HOME is redirected before test mode is switched on and the preferences are set up, so the
    // preference file is created under mHome.
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    // Lets each new window take its display settings from the preferences window code.
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    // Dropped together, the files are listed top to bottom in this order, and their notes follow it.
    mFiles = QStringList {
        write(u"notes.txt"_qs, "[Fix][All] Help: no version here\n"),
        write(u"REALbasic 2008r10.txt"_qs,
            "REALbasic 2008 Release 10\n[Fix][Win] Listbox: drag and drop\n[Fix][All] Sockets: reply\n"),
        write(u"REALbasic 2008r2.txt"_qs,
            "REALbasic 2008 Release 2\n[Fix][Win] Listbox: scrolls\n[Fix][Mac] Printing: crash fixed\n"),
        write(u"REALbasic 2008r1.txt"_qs,
            "REALbasic 2008 Release 1\n[Fix][Mac] Listbox: draws slowly on the Mac\n[New][All] Menus: icons\n"),
    };
}

void TestMainWindowRange::init()
{
    // Clears any range, filter or duplicate setting saved by an earlier test, such as
    // range_survivesCloseAndOpen, so each test starts unbounded.
    PreferencesModule::Prefs().Clear();
    MainWindow::Instance();
    QVERIFY(window());
    // The files are dropped in the reverse of mFiles; the check below pins the list every test
    // starts from: the note without a version first, then two notes per release, newest first.
    QStringList reversed(mFiles.rbegin(), mFiles.rend());
    drop(reversed);
    QCOMPARE(column(0),
        QStringList({QString(), u"2008r10"_qs, u"2008r10"_qs, u"2008r2"_qs, u"2008r2"_qs, u"2008r1"_qs, u"2008r1"_qs}));
}

void TestMainWindowRange::cleanup()
{
    // The export lambdas capture locals of a finished test by reference, so they are cleared
    // before those locals go out of scope.
    MainWindow::SetExportFileAsker({});
    // Each test gets a fresh window; the preferences window is deleted too if one was opened.
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
}

void TestMainWindowRange::range_listsTheVersionsLatestFirst()
{
    // Both bound boxes must offer a blank entry and then the releases newest first, which puts
    // 2008r10 before 2008r2: release order, not text order. They are editable so a bound can be
    // typed, and blank because init cleared the preferences.
    for (QComboBox* box : {window()->boxSince, window()->boxUntil}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        QCOMPARE(items, QStringList({QString(), u"2008r10"_qs, u"2008r2"_qs, u"2008r1"_qs}));
        QVERIFY(box->isEditable());
        QCOMPARE(box->currentText(), QString());
    }
}

void TestMainWindowRange::range_narrowsTheList_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("showDupes");
    QTest::addColumn<QStringList>("versions");

    // Worked rows: "since 2008r2" keeps the r10 and r2 notes (4 rows) and drops the unversioned
    // one. "2008 Release 10" is read as 2008r10. "2008r3" lies between r2 and r10, so only r10 is
    // left. "listbox -win" since r2 matches only Listbox notes tagged [Win], so nothing is left.
    // Until r2, "listbox" without "drag and drop" keeps one note each from r2 and r1.
    QTest::newRow("no bound shows the note without a version")
        << QString() << QString() << QString() << false
        << QStringList {
               QString(), u"2008r10"_qs, u"2008r10"_qs, u"2008r2"_qs, u"2008r2"_qs, u"2008r1"_qs, u"2008r1"_qs};
    QTest::newRow("since") << u"2008r2"_qs << QString() << QString() << false
                           << QStringList {u"2008r10"_qs, u"2008r10"_qs, u"2008r2"_qs, u"2008r2"_qs};
    QTest::newRow("until") << QString() << u"2008r2"_qs << QString() << false
                           << QStringList {u"2008r2"_qs, u"2008r2"_qs, u"2008r1"_qs, u"2008r1"_qs};
    QTest::newRow("both, one release") << u"2008r2"_qs << u"2008r2"_qs << QString() << false
                                       << QStringList {u"2008r2"_qs, u"2008r2"_qs};
    QTest::newRow("typed long") << u"2008 Release 10"_qs << QString() << QString() << false
                                << QStringList {u"2008r10"_qs, u"2008r10"_qs};
    QTest::newRow("typed, not in the table")
        << u"2008r3"_qs << QString() << QString() << false << QStringList {u"2008r10"_qs, u"2008r10"_qs};
    QTest::newRow("with words and an exclusion")
        << u"2008r2"_qs << QString() << u"listbox -win"_qs << false << QStringList {};
    QTest::newRow("with words") << QString() << u"2008r2"_qs << u"listbox -\"drag and drop\""_qs << false
                                << QStringList {u"2008r2"_qs, u"2008r1"_qs};
    QTest::newRow("with duplicates shown")
        << u"2008r1"_qs << u"2008r1"_qs << QString() << true << QStringList {u"2008r1"_qs, u"2008r1"_qs};
}

void TestMainWindowRange::range_narrowsTheList()
{
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QString, filter);
    QFETCH(bool, showDupes);
    QFETCH(QStringList, versions);
    // The duplicates button is switched and waited for before the words and the range are set.
    if (showDupes) {
        window()->btnShowDupes->setChecked(true);
        QVERIFY(WaitUntilIdle(window()));
    }
    window()->txtFilter->setText(filter);
    // Applies the filter text at once rather than waiting for a timer.
    window()->InvalidateFilter();
    // The list is compared right after the bounds are set, with no wait, so a bound change must
    // reload the list synchronously.
    window()->boxSince->setEditText(since);
    window()->boxUntil->setEditText(until);
    QCOMPARE(column(0), versions);
    QCOMPARE(window()->txtItemCount->text(), QString::number(versions.size()) + u" items shown"_qs);
    // Select All selects what the range shows, and the pane shows it.
    window()->boxContents->setFocus();
    // The list has focus so that Select All acts on its rows.
    window()->HandleMenuCommand(u"itemSelectAll"_qs);
    QCOMPARE(window()->boxContents->SelCount(), int(versions.size()));
    // Waits until the busy arrows of the selection pane have gone, so the pane text is complete.
    QTRY_VERIFY(!window()->ChasingArrowsSel->isVisible());
    // The pane puts a dashed line between notes, so n selected notes give n - 1 lines, for example
    // 3 for the 4 rows of "since". The max keeps the empty-result row at 0.
    QCOMPARE(window()->txtSelected->toPlainText().count(u"----------"_qs), std::max<int>(0, versions.size() - 1));
}

void TestMainWindowRange::range_reloadsAtOnceAndFollowsTheFilter()
{
    // With the live filter on, text changes go through timerSearch; the check below shows that
    // picking a version does not.
    PreferencesModule::Prefs().SetPref(u"liveFilter"_qs, true);
    // Picking a version reloads without waiting for the live filter's timer.
    window()->boxSince->setCurrentIndex(window()->boxSince->findText(u"2008r10"_qs));
    QCOMPARE(column(0), QStringList({u"2008r10"_qs, u"2008r10"_qs}));
    QVERIFY(!window()->timerSearch->isActive());
    // Typing a bound that means the same release reloads nothing.
    window()->boxContents->SetSelected(0, true);
    window()->boxSince->setEditText(u"2008 Release 10 "_qs);
    QVERIFY(window()->boxContents->Selected(0));
    // Back to no bound: every note, the one without a version too.
    window()->boxSince->setCurrentIndex(0);
    // 7 is every note: three releases with two notes each, plus the one without a version.
    QCOMPARE(window()->boxContents->ListCount(), 7);
    // Unchecking "Filter on:" drops the words but keeps the range.
    window()->boxUntil->setEditText(u"2008r1"_qs);
    window()->txtFilter->setText(u"menus"_qs);
    QTRY_COMPARE(window()->boxContents->ListCount(), 1);
    // Both r1 notes come back, so the words are dropped while the until bound stays.
    window()->btnUseFilter->setChecked(false);
    QCOMPARE(column(0), QStringList({u"2008r1"_qs, u"2008r1"_qs}));
}

// A bound that holds no version and names no release of the notes is no bound: the list shows what
// the other bound leaves, the field is marked with the reason in its tooltip, and the count says the
// range is off. Corrected, the field and the count are as before.
void TestMainWindowRange::range_thatMeansNothing_isShownAsOff()
{
    MainWindow* w = window();
    const int all = w->boxContents->ListCount();
    // The misspelt bound names no release, so it is treated as no bound at all.
    w->boxSince->setEditText(u"2008 Relase 2"_qs);
    QVERIFY(WaitUntilIdle(w));
    // With since ignored and until empty, the count must match what init left.
    QCOMPARE(w->boxContents->ListCount(), all);
    QVERIFY(w->boxSince->property("boundProblem").toBool());
    QVERIFY2(w->boxSince->toolTip().contains(u"2008 Relase 2"_qs), qPrintable(w->boxSince->toolTip()));
    QVERIFY2(w->txtItemCount->text().startsWith(QString::number(all) + u" items shown (the range is off: "_qs),
        qPrintable(w->txtItemCount->text()));
    // Only the field with the problem is flagged.
    QVERIFY(!w->boxUntil->property("boundProblem").toBool());
    w->boxSince->setEditText(u"2008 Release 2"_qs);
    QVERIFY(WaitUntilIdle(w));
    QVERIFY(!w->boxSince->property("boundProblem").toBool());
    QVERIFY(!w->boxSince->toolTip().contains(u"Relase"_qs));
    QCOMPARE(w->txtItemCount->text(), QString::number(w->boxContents->ListCount()) + u" items shown"_qs);
    // "2008 Release 2" keeps the r10 and r2 notes, 4 of the 7.
    QVERIFY(w->boxContents->ListCount() < all);
}

void TestMainWindowRange::range_survivesCloseAndOpen()
{
    // since is typed in the short form and until in the long one; both are saved as typed.
    window()->boxSince->setEditText(u"2008r2"_qs);
    window()->boxUntil->setEditText(u"2008 Release 2"_qs);
    // The preferences are read right after close, so closing must already have stored both bounds.
    window()->close();
    QString since;
    QString until;
    PreferencesModule::Prefs().GetPref(u"VersionSince"_qs, since);
    PreferencesModule::Prefs().GetPref(u"VersionUntil"_qs, until);
    QCOMPARE(since, u"2008r2"_qs);
    QCOMPARE(until, u"2008 Release 2"_qs);
    // The window is deleted and a new one is made, which must restore both bounds from the
    // preferences.
    delete MainWindow::Existing();

    MainWindow* w = MainWindow::Instance();
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxSince->currentText(), u"2008r2"_qs);
    QCOMPARE(w->boxUntil->currentText(), u"2008 Release 2"_qs);
    // The new window shows only the two r2 notes as soon as it is idle.
    QCOMPARE(column(0), QStringList({u"2008r2"_qs, u"2008r2"_qs})); // opened already in range
    // Still a blank and three releases: restored text is not added as a new item.
    QCOMPARE(w->boxSince->count(), 4);
}

void TestMainWindowRange::exclusion_isNotMarked()
{
    // Mixes a plain word with a quoted phrase exclusion and a word exclusion.
    window()->txtFilter->setText(u"listbox -\"drag and drop\" -win"_qs);
    window()->InvalidateFilter();
    // The r1 Mac Listbox note is the only one left; the other two Listbox notes are excluded, one
    // by its phrase and one by its [Win] tag.
    QCOMPARE(column(5), QStringList({u"Listbox: draws slowly on the Mac"_qs}));
    // Excluded terms are left out, so only the plain word is marked.
    QCOMPARE(window()->MarkedFilterWords(), QStringList({u"listbox"_qs}));
    auto* marked = qobject_cast<MarkedCellDelegate*>(window()->boxContents->itemDelegateForColumn(5));
    QVERIFY(marked);
    QCOMPARE(marked->Words(), QStringList({u"listbox"_qs}));
    // Columns 4 and 5 share one delegate object, so they mark the same words.
    QCOMPARE(window()->boxContents->itemDelegateForColumn(4), marked);
    // The pane marks the plain word only.
    window()->boxContents->SetSelected(0, true);
    QTRY_VERIFY(!window()->txtSelected->toPlainText().isEmpty());
    const QString pane = window()->txtSelected->toPlainText();
    QTextCursor cursor(window()->txtSelected->document());
    const qsizetype listbox = pane.indexOf(u"Listbox"_qs);
    const qsizetype mac = pane.indexOf(u"Mac"_qs);
    // QTextCursor::charFormat reports the character just before the cursor, so position + 1 reads
    // the first letter of the found text.
    cursor.setPosition(int(listbox) + 1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(int(mac) + 1);
    QVERIFY(cursor.charFormat().fontWeight() != int(QFont::Bold));
    // Without words nothing is marked.
    window()->txtFilter->clear();
    window()->InvalidateFilter();
    // Clearing the filter also empties the delegate's word list.
    QCOMPARE(marked->Words(), QStringList());
}

void TestMainWindowRange::versionHeading_sortsInReleaseOrder()
{
    ListBox* list = window()->boxContents;
    // Lists each row as its version, a space and its topic (column 4), so row order can be checked
    // in one comparison.
    const auto notesAndVersions = [&] {
        QStringList rows;
        for (int r = 0; r < list->ListCount(); ++r)
            rows.append(list->Cell(r, 0) + u' ' + list->Cell(r, 4));
        return rows;
    };
    // Clicks section 0 of the header, 5 pixels in from its left edge and halfway down.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
        QPoint(list->header()->sectionViewportPosition(0) + 5, list->header()->height() / 2));
    // One click sorts ascending. The note without a version sorts first when ascending and last
    // when descending.
    QCOMPARE(list->SortedColumn(), 0);
    QCOMPARE(list->SortOrder(), Qt::AscendingOrder);
    // Release order, not text order (2008r10 after 2008r2); equal versions keep the table's order.
    QCOMPARE(notesAndVersions(),
        QStringList({u" Help"_qs, u"2008r1 Listbox"_qs, u"2008r1 Menus"_qs, u"2008r2 Listbox"_qs, u"2008r2 Printing"_qs,
            u"2008r10 Listbox"_qs, u"2008r10 Sockets"_qs}));
    list->SortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(notesAndVersions(),
        QStringList({u"2008r10 Listbox"_qs, u"2008r10 Sockets"_qs, u"2008r2 Listbox"_qs, u"2008r2 Printing"_qs,
            u"2008r1 Listbox"_qs, u"2008r1 Menus"_qs, u" Help"_qs}));
    // Other columns still sort by their text.
    list->SortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(column(4).first(), u"Help"_qs);
    QCOMPARE(column(4).last(), u"Sockets"_qs);
}

void TestMainWindowRange::export_writesTheShownRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");

    // Since r2 with "-mac", the Printing note is dropped and the three rows left are sorted by
    // note, descending: "Sockets: reply", "Listbox: scrolls", "Listbox: drag and drop". CSV lines
    // end in CRLF, TSV and Markdown in LF. Feedback is empty, and the .TSV row shows the extension
    // is matched whatever its case.
    QTest::newRow("csv") << u"notes.csv"_qs
                         << QByteArray("Version,Type,Misc,Feedback,Case/Topic,Note\r\n"
                                       "2008r10,[Fix],[All],,Sockets,Sockets: reply\r\n"
                                       "2008r2,[Fix],[Win],,Listbox,Listbox: scrolls\r\n"
                                       "2008r10,[Fix],[Win],,Listbox,Listbox: drag and drop\r\n");
    QTest::newRow("tsv") << u"notes.TSV"_qs
                         << QByteArray("Version\tType\tMisc\tFeedback\tCase/Topic\tNote\n"
                                       "2008r10\t[Fix]\t[All]\t\tSockets\tSockets: reply\n"
                                       "2008r2\t[Fix]\t[Win]\t\tListbox\tListbox: scrolls\n"
                                       "2008r10\t[Fix]\t[Win]\t\tListbox\tListbox: drag and drop\n");
    QTest::newRow("markdown") << u"notes.md"_qs
                              << QByteArray("| Version | Type | Misc | Feedback | Case/Topic | Note |\n"
                                            "| --- | --- | --- | --- | --- | --- |\n"
                                            "| 2008r10 | [Fix] | [All] |  | Sockets | Sockets: reply |\n"
                                            "| 2008r2 | [Fix] | [Win] |  | Listbox | Listbox: scrolls |\n"
                                            "| 2008r10 | [Fix] | [Win] |  | Listbox | Listbox: drag and drop |\n");
}

// What the list shows, in its order: the range, the words and the sort all count.
void TestMainWindowRange::export_writesTheShownRows()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    window()->boxSince->setEditText(u"2008r2"_qs);
    window()->txtFilter->setText(u"-mac"_qs);
    window()->InvalidateFilter();
    // The sort on the note column is part of what the export must keep.
    window()->boxContents->SortByColumn(5, Qt::DescendingOrder);
    const QString path = mDir.filePath(name);
    QString asked;
    // Replaces the save dialog: records the suggested name and returns the test path.
    MainWindow::SetExportFileAsker([&](QWidget*, const QString& suggested) {
        asked = suggested;
        return path;
    });
    // The menu item may be absent, but if it exists it must be enabled.
    window()->EnableMenuItems();
    QVERIFY(
        window()->MenuItem(u"itemExportShown"_qs) == nullptr || window()->MenuItem(u"itemExportShown"_qs)->isEnabled());
    QVERIFY(window()->HandleMenuCommand(u"itemExportShown"_qs));
    // The suggested name ends in .csv whatever format the chosen path picks.
    QVERIFY(asked.endsWith(u".csv"_qs));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text);
}

void TestMainWindowRange::export_failureSaysWhyAndKeepsTheOldFile()
{
    // Collects message boxes instead of showing them, so their text can be checked.
    MessageBoxCapture capture;
    QString whyNot;
    // A folder in the way.
    const QString folder = mDir.filePath(u"folder.csv"_qs);
    QVERIFY(QDir().mkpath(folder));
    // The path ends in .csv but is a folder, so the export fails and whyNot must be filled.
    QVERIFY(!window()->ExportShownNotes(folder, whyNot));
    QVERIFY(!whyNot.isEmpty());
    // A name that chooses no format.
    QVERIFY(!window()->ExportShownNotes(mDir.filePath(u"notes.xls"_qs), whyNot));
    // An unknown extension is refused, the reason mentions .csv, and no file is made.
    QVERIFY(whyNot.contains(u".csv"_qs));
    QVERIFY(!QFile::exists(mDir.filePath(u"notes.xls"_qs)));

    // Through the menu: the message names the file and says why.
    MainWindow::SetExportFileAsker([&](QWidget*, const QString&) { return folder; });
    // The command counts as handled even though the export failed; the failure is reported in one
    // message.
    QVERIFY(window()->HandleMenuCommand(u"itemExportShown"_qs));
    QCOMPARE(capture.messages().size(), 1);
    QVERIFY(capture.messages().first().message.contains(u"folder.csv"_qs));
    QVERIFY(!capture.messages().first().explanation.isEmpty());

    // A cancelled dialog writes nothing and says nothing.
    MainWindow::SetExportFileAsker([](QWidget*, const QString&) { return QString(); });
    // A cancelled dialog is an empty path: the command is still handled and the message count
    // stays at 1.
    QVERIFY(window()->HandleMenuCommand(u"itemExportShown"_qs));
    QCOMPARE(capture.messages().size(), 1);

    // A write that can't finish (here: past the process's file size limit) leaves the earlier file
    // as it was.
    const QString earlier = mDir.filePath(u"earlier.csv"_qs);
    {
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier\n");
    }
    // The file-size limit drops to 64 bytes, well under a full CSV export. Going past it raises
    // SIGXFSZ, which ends the process by default, so it is ignored and the write fails instead.
    // "earlier\n" is written first, before the limit applies.
    rlimit was {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = window()->ExportShownNotes(earlier, whyNot);
    // The limit and the handler are restored before any check, so a failed QVERIFY cannot leave
    // the process limited.
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, previousHandler);
    QVERIFY(!written);
    QVERIFY(!whyNot.isEmpty());
    QFile kept(earlier);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The earlier file must be unchanged after the failed write.
    QCOMPARE(kept.readAll(), QByteArray("earlier\n"));
    kept.close();
    // With the limit restored, the same export now succeeds.
    QVERIFY(window()->ExportShownNotes(earlier, whyNot));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll().startsWith("Version,"));
    // Exactly one file named earlier.csv*, hidden ones included, so nothing is left beside it
    // after the failed or the successful write.
    QCOMPARE(QDir(mDir.path()).entryList({u"earlier.csv*"_qs}, QDir::Files | QDir::Hidden).size(), 1);
}

// QTEST_MAIN creates the QApplication and runs the private slots; the moc include is needed
// because this Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindowRange)
#include "tst_mainwindow_range.moc"

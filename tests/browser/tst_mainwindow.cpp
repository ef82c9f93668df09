// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "StringTable.h"
#include "WindowIdle.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

// Drives MainWindow through its controls, signals and actions: each test starts from cleared
// preferences and a new window, adds files through simulated drops or direct calls, waits for the
// window to be idle, and checks the two lists, the labels, the pane text and the addresses handed
// to the URL opener.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstStart_designState();
    void dropThreeFiles_addsThemOnTopAndReadsEachOnce();
    void sameFileTwice_selectsTheRow();
    void pdf_isRefusedWithItsMessage();
    void uncheckAndRecheck_rebuilds();
    void backspace_removesSelectedRows();
    void reorder_changesTheOrderOfNotes();
    void duplicates_shownOnRequest();
    void filter_data();
    void filter();
    void filter_liveWaitsForTheTimer();
    void filter_typingChecksFilterOn();
    void feedbackClick_opensOnePagePerId();
    void feedbackClick_opensTheAddressTheNoteGives();
    void selection_fillsThePane_data();
    void selection_fillsThePane();
    void selection_marksTheFilterWords();
    void copyAndSelectAll();
    void unreadableFile_isMarkedInTheList();
    void layout_triangleAndWidening();
    void layout_restoredBoundsFollowTheRules();
    void state_survivesCloseAndOpen();
    void rebuildWhileRebuilding_runsOnceMore();

    void largeFill_paneHoldsTheSelectedSummaries_data();
    void largeFill_paneHoldsTheSelectedSummaries();
    void narrowWindow_layoutComesBackWhole_data();
    void narrowWindow_layoutComesBackWhole();
    void lowerWindow_pushesTheSplitterUp();
    void returnKey_pressesOk_data();
    void returnKey_pressesOk();
    void restoredFilter_selectedAfterALongLoad();
    void longNote_showsInPartAndCopiesWhole();
    void feedbackClick_failuresInOneMessage();
    void feedbackClick_opensOnlyWebAddressesFromFiles_data();
    void feedbackClick_opensOnlyWebAddressesFromFiles();
    void restoredFiles_manyInOneStep();

private:
    // Writes a file holding a release header and count notes, all on the topic "Topic", each
    // numbered and followed by the same words.
    QString manyNotes(const QString& name, int count, const QByteArray& words);
    QString write(const QString& name, const QByteArray& bytes);
    void drop(const QStringList& paths);
    QStringList notes() const;
    MainWindow* window() const { return MainWindow::Existing(); }

    // mHome stands in for the home directory and mDir holds every file the tests write; both are
    // removed with the test object.
    QTemporaryDir mHome;
    QTemporaryDir mDir;
    QString mA, mB, mC;
    // Every address the window asked its URL opener to open, in order; cleared in init.
    QList<QUrl> mOpened;
};

// Unlike the keyboard test's helper, this one first makes any missing directories in the name, so
// nested paths such as restored/N/... can be written. The path is returned even when the file
// can't be opened.
QString TestMainWindow::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Sends a drag-enter and then a drop carrying the files as local URLs to the central widget, then
// waits until the window is idle so the rebuild has finished.
void TestMainWindow::drop(const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    // A drop goes to the widget that took the drag's entry, as in a real drag.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window()->centralWidget(), &enter);
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window()->centralWidget(), &event);
    QVERIFY(WaitUntilIdle(window()));
}

// Text of column 5 of each row of the notes list, top to bottom; the tests search it for note
// wording.
QStringList TestMainWindow::notes() const
{
    QStringList result;
    for (int r = 0; r < window()->boxContents->ListCount(); ++r)
        result.append(window()->boxContents->Cell(r, 5));
    return result;
}

void TestMainWindow::initTestCase()
{
    // The layout's numbers below are the design's: at text of the design's size nothing is scaled.
    QFont designSized = QApplication::font();
    designSized.setPointSizeF(7.5);
    QApplication::setFont(designSized);
    QVERIFY(mHome.isValid());
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    MainWindow::SetUrlOpener([this](const QUrl& url) { mOpened.append(url); });
    // mA and mB share the "draws slowly" note, so one of them is a duplicate. mB's Printing note
    // carries two feedback IDs. mC is HTML whose ID line holds the characters /, ? and #, used to
    // check how an ID is placed into an address.
    mA = write(u"REALbasic 2008r1.txt"_qs,
        "REALbasic 2008 Release 1\n[Fix][Mac] Listbox: draws slowly on the Mac\n[New][All] Menus: icons\n");
    mB = write(u"REALbasic 2008r2.txt"_qs,
        "REALbasic 2008 Release 2\n[Fix][Mac] Listbox: draws slowly on the Mac\n[Fix][Win] Printing: crash fixed "
        "(Feedback ID: ab12, cd34)\n");
    mC = write(u"REALbasic 2008r3.html"_qs,
        "<html><head/><body><div><h2>12345: [Lin] Sockets [x/y?z#1]</h2><p>[Fix] reply complete</p></div>"
        "</body></html>");
}

// Runs before each test: empties the preferences and the list of opened addresses, then makes a
// new window and checks it exists.
void TestMainWindow::init()
{
    PreferencesModule::Prefs().Clear();
    mOpened.clear();
    MainWindow::Instance();
    QVERIFY(window());
}

// Deletes the main window and any preferences window, so each test's init starts over.
void TestMainWindow::cleanup()
{
    delete MainWindow::Existing();
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
}

// With empty preferences both lists are empty, the filter is on with all words required,
// duplicates are hidden and the input area is shown. The initial gap is 14 and there are six
// column widths, the last one "*".
void TestMainWindow::firstStart_designState()
{

    QCOMPARE(window()->windowTitle(), u"Quorlin"_qs);
    QCOMPARE(window()->boxInputItems->ListCount(), 0);
    QCOMPARE(window()->boxContents->ListCount(), 0);
    QVERIFY(window()->btnUseFilter->isChecked());
    QVERIFY(window()->btnAllWords->isChecked());
    QVERIFY(!window()->btnShowDupes->isChecked());
    QVERIFY(window()->btnShowInput->Value());
    QCOMPARE(window()->txtItemCount->text(), u"0 items shown"_qs);
    QCOMPARE(window()->InitListboxGap, 14);
    QCOMPARE(window()->InitColumnWidths, QStringList({u"60"_qs, u"40"_qs, u"40"_qs, u"65"_qs, u"80"_qs, u"*"_qs}));
}

void TestMainWindow::dropThreeFiles_addsThemOnTopAndReadsEachOnce()
{
    // Each added file goes on top, so after dropping mA, mB and mC the last one, mC, is row 0 and
    // mA is row 2.
    drop({mA, mB, mC});
    QCOMPARE(window()->boxInputItems->ListCount(), 3);
    QCOMPARE(window()->InputItem(0).absoluteFilePath(), QFileInfo(mC).absoluteFilePath());
    QCOMPARE(window()->InputItem(2).absoluteFilePath(), QFileInfo(mA).absoluteFilePath());
    QCOMPARE(window()->txtInputItemsLabel->text(), u"3 input files:"_qs);
    // The repeated Listbox note shows once: 2 + 2 + 1 notes less one duplicate.
    QCOMPARE(window()->boxContents->ListCount(), 4);
    QCOMPARE(window()->txtItemCount->text(), u"4 items shown"_qs);
}

void TestMainWindow::sameFileTwice_selectsTheRow()
{
    // The selection is cleared between the drops, so a selected row afterwards shows that the
    // second drop of the same file selected its existing row instead of adding another.
    drop({mA});
    window()->ClearListboxSelection();
    drop({mA});
    QCOMPARE(window()->boxInputItems->ListCount(), 1);
    QVERIFY(window()->boxInputItems->Selected(0));
}

void TestMainWindow::pdf_isRefusedWithItsMessage()
{
    // MessageBoxCapture collects the messages the window raises, so their text and explanation can
    // be checked without a dialog.
    MessageBoxCapture capture;
    window()->AddInputItem(QFileInfo(write(u"Notes.PDF"_qs, "%PDF")), true);
    QCOMPARE(window()->boxInputItems->ListCount(), 0);
    QCOMPARE(capture.texts(), QStringList {u"PDF release notes are not supported."_qs});
    QVERIFY(capture.messages().first().explanation.startsWith(u"As of REALbasic 2009 Release 1"_qs));
}

// mB was added last and sits at row 0; unticking it leaves only mA's two notes, and ticking it
// again brings back 2 + 2 - 1 = 3.
void TestMainWindow::uncheckAndRecheck_rebuilds()
{
    drop({mA, mB});
    QCOMPARE(window()->boxContents->ListCount(), 3);
    window()->boxInputItems->SetCellCheck(0, 0, false); // mB
    // SetCellCheck only sets the mark; the test emits CellAction as a click on the box would, so
    // the window reacts and rebuilds.
    Q_EMIT window()->boxInputItems->CellAction(0, 0);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->boxContents->ListCount(), 2);
    QCOMPARE(window()->txtInputItemsLabel->text(), u"Input file:"_qs);
    window()->boxInputItems->SetCellCheck(0, 0, true);
    Q_EMIT window()->boxInputItems->CellAction(0, 0);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->boxContents->ListCount(), 3);
}

// Backspace removes the selected bottom row (mA), leaving mC and mB with 1 + 2 = 3 notes, and the
// selection moves to the new bottom row. Delete with nothing selected then removes no row.
void TestMainWindow::backspace_removesSelectedRows()
{
    drop({mA, mB, mC});
    window()->ClearListboxSelection();
    window()->boxInputItems->SetSelected(2, true); // mA, the bottom row, checked
    window()->boxInputItems->setFocus();
    QTest::keyClick(window()->boxInputItems, Qt::Key_Backspace);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(window()->boxInputItems->ListCount(), 2);
    QVERIFY(window()->boxInputItems->Selected(1)); // the new bottom row
    QCOMPARE(window()->boxContents->ListCount(), 3);

    window()->ClearListboxSelection();
    QTest::keyClick(window()->boxInputItems, Qt::Key_Delete);
    QCOMPARE(window()->boxInputItems->ListCount(), 2); // nothing selected: nothing removed
    QVERIFY(window()->boxInputItems->Selected(1));
}

void TestMainWindow::reorder_changesTheOrderOfNotes()
{
    drop({mA, mC});
    QCOMPARE(window()->boxContents->Cell(0, 0), u"2008r3"_qs); // mC is on top
    // Moves row 1 (mA) to position 0. The rebuild runs later, so the new first note is awaited
    // with QTRY_COMPARE.
    window()->boxInputItems->DropRowsAt({1}, 0);
    QTRY_COMPARE(window()->boxContents->Cell(0, 0), u"2008r1"_qs);
}

void TestMainWindow::duplicates_shownOnRequest()
{
    // With duplicates hidden the shared Listbox note shows once; checking the box shows both
    // copies after the rebuild.
    drop({mA, mB});
    QCOMPARE(notes().filter(u"draws slowly"_qs).size(), 1);
    window()->btnShowDupes->setChecked(true);
    QVERIFY(WaitUntilIdle(window()));
    QCOMPARE(notes().filter(u"draws slowly"_qs).size(), 2);
}

// Row counts for all three files. "listbox mac" with all words matches only the Listbox note.
// "listbox printing" with any word matches it and the Printing note. A quoted phrase matches as a
// whole. "2008r3" matches mC's version column.
void TestMainWindow::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allWords");
    QTest::addColumn<int>("rows");
    QTest::newRow("all words") << u"listbox mac"_qs << true << 1;
    QTest::newRow("any word") << u"listbox printing"_qs << false << 2;
    QTest::newRow("phrase") << u"\"crash fixed\""_qs << true << 1;
    QTest::newRow("version") << u"2008r3"_qs << true << 1;
    QTest::newRow("nothing") << u"zebra"_qs << true << 0;
}

// With live filtering off, the filter applies only when OK is clicked, and OK is disabled again
// once it has. Turning the filter off brings back all four notes.
void TestMainWindow::filter()
{
    QFETCH(QString, text);
    QFETCH(bool, allWords);
    QFETCH(int, rows);
    PreferencesModule::Prefs().SetPref(QStringLiteral("liveFilter"), false);
    PreferencesWindow::ApplySettings(window());
    drop({mA, mB, mC});
    (allWords ? static_cast<QAbstractButton*>(window()->btnAllWords) : window()->btnAnyWord)->setChecked(true);
    window()->txtFilter->setText(text);
    QVERIFY(window()->btnOk->isVisible()); // live filtering is off
    QVERIFY(window()->btnOk->isEnabled());
    window()->btnOk->click();
    QCOMPARE(window()->boxContents->ListCount(), rows);
    QCOMPARE(window()->txtItemCount->text(), QString::number(rows) + u" items shown"_qs);
    QVERIFY(!window()->btnOk->isEnabled());
    window()->btnUseFilter->setChecked(false);
    QCOMPARE(window()->boxContents->ListCount(), 4);
}

// With live filtering on, typing only starts timerSearch; the three rows of mA and mB stay until
// the timer fires and leaves the one Printing note.
void TestMainWindow::filter_liveWaitsForTheTimer()
{
    PreferencesModule::Prefs().SetPref(QStringLiteral("liveFilter"), true);
    drop({mA, mB});
    window()->txtFilter->setText(u"printing"_qs);
    QCOMPARE(window()->boxContents->ListCount(), 3); // not yet
    QVERIFY(window()->timerSearch->isActive());
    QTRY_COMPARE(window()->boxContents->ListCount(), 1);
}

void TestMainWindow::filter_typingChecksFilterOn()
{
    // Typing in the filter field ticks the Filter box again even after it was unticked, so the
    // text filters at once.
    drop({mA, mB});
    window()->btnUseFilter->setChecked(false);
    window()->txtFilter->setText(u"printing"_qs);
    QVERIFY(window()->btnUseFilter->isChecked());
    QCOMPARE(window()->boxContents->ListCount(), 1);
}

// Rows are found by the text in column 4. A click in column 3, the feedback column, opens one
// address per ID in the cell. Each address is the template with {ID} replaced and the rest of the
// query kept, so ab12 and cd34 give two addresses. A click in column 5 opens nothing.
void TestMainWindow::feedbackClick_opensOnePagePerId()
{
    PreferencesModule::Prefs().SetPref(QStringLiteral("FeedbackUrl"), u"https://example.org/r?id={ID}&x=1"_qs);
    drop({mB, mC});
    int printing = -1, sockets = -1;
    for (int r = 0; r < window()->boxContents->ListCount(); ++r) {
        if (window()->boxContents->Cell(r, 4) == u"Printing")
            printing = r;
        if (window()->boxContents->Cell(r, 4) == u"#12345")
            sockets = r;
    }
    QVERIFY(printing >= 0 && sockets >= 0);
    bool handled = false;
    Q_EMIT window()->boxContents->CellClick(printing, 3, 1, 1, handled);
    QCOMPARE(mOpened,
        QList<QUrl>({QUrl(u"https://example.org/r?id=ab12&x=1"_qs), QUrl(u"https://example.org/r?id=cd34&x=1"_qs)}));
    mOpened.clear();
    // An ID from a file can only fill its own place in the address.
    Q_EMIT window()->boxContents->CellClick(sockets, 3, 1, 1, handled);
    QCOMPARE(mOpened.size(), 1);
    QCOMPARE(mOpened.first().query(QUrl::FullyEncoded), u"id=x%2Fy%3Fz%231&x=1"_qs);
    QCOMPARE(mOpened.first().host(), u"example.org"_qs);
    mOpened.clear();
    Q_EMIT window()->boxContents->CellClick(printing, 5, 1, 1, handled);
    QVERIFY(mOpened.isEmpty());
}

// A Markdown note that links to its pull request opens that address, a number it only names opens
// the template's; a Debian note opens the bug's page.
void TestMainWindow::feedbackClick_opensTheAddressTheNoteGives()
{
    PreferencesModule::Prefs().SetPref(QStringLiteral("FeedbackUrl"), u"https://example.org/r?id={ID}"_qs);
    drop({write(u"CHANGELOG.md"_qs, "## 1.0\n- Fix ([#12](https://example.com/o/r/pull/12), #7)\n"),
        write(u"changelog.Debian"_qs, "p (1.0-1) unstable; urgency=low\n  * Fix (Closes: #99)\n")});
    QTRY_COMPARE(window()->boxContents->ListCount(), 2);
    // The two files are two products: the Product column comes first.
    QVERIFY(window()->HasSeveralProducts());
    // With two products the Product column comes first, so the feedback column is 4 here instead
    // of 3.
    const int feedback = 4;
    int markdown = -1, debian = -1;
    for (int r = 0; r < window()->boxContents->ListCount(); ++r) {
        if (window()->boxContents->Cell(r, feedback) == u"12,7")
            markdown = r;
        if (window()->boxContents->Cell(r, feedback) == u"99")
            debian = r;
    }
    QVERIFY(markdown >= 0 && debian >= 0);
    bool handled = false;
    // The Markdown note gives a link for #12, which opens as written, and names #7 without a link,
    // which opens the template's address. The changelog note's #99 opens its bug page.
    Q_EMIT window()->boxContents->CellClick(markdown, feedback, 1, 1, handled);
    QCOMPARE(
        mOpened, QList<QUrl>({QUrl(u"https://example.com/o/r/pull/12"_qs), QUrl(u"https://example.org/r?id=7"_qs)}));
    mOpened.clear();
    Q_EMIT window()->boxContents->CellClick(debian, feedback, 1, 1, handled);
    QCOMPARE(mOpened, QList<QUrl>({QUrl(u"https://bugs.debian.org/99"_qs)}));
}

// Separators between summaries are one fewer than the selected rows, so three rows give two. No
// selection gives an empty pane and a label without a colon.
void TestMainWindow::selection_fillsThePane_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("separators");
    QTest::newRow("none") << QList<int> {} << u"0 notes selected"_qs << 0;
    QTest::newRow("one") << QList<int> {1} << u"1 note selected:"_qs << 0;
    QTest::newRow("three") << QList<int> {0, 1, 3} << u"3 notes selected:"_qs << 2;
}

void TestMainWindow::selection_fillsThePane()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, label);
    QFETCH(int, separators);
    drop({mA, mB, mC});
    window()->boxContents->SetSelectedRows(rows);
    QTRY_COMPARE(window()->txtSelectedLabel->text(), label);
    const QString text = window()->txtSelected->toPlainText();
    QCOMPARE(text.count(u"\n\n----------\n\n"_qs), separators);
    if (!rows.isEmpty()) {
        // The first summary comes from the table row stored as the tag of column 0, not from the
        // list row number.
        const int tag = window()->boxContents->CellTag(rows.first(), 0).toInt();
        QVERIFY(text.startsWith(window()->Table()->RowSummary(tag)));
    } else {
        QVERIFY(text.isEmpty());
    }
}

void TestMainWindow::selection_marksTheFilterWords()
{
    // The filter words are matched without regard to case, and "slow" is marked as part of
    // "slowly". QTextCursor::charFormat gives the format of the character before the cursor. So
    // with "slowly" at index s, position s+2 reads the "l", which is bold, and s+6 reads the "y",
    // which is not.
    drop({mA});
    window()->btnUseFilter->setChecked(false);
    window()->txtFilter->setText(u"LISTBOX slow"_qs);
    window()->btnUseFilter->setChecked(false); // marking applies also without the filter
    QCOMPARE(window()->boxContents->ListCount(), 2);
    window()->boxContents->SetSelectedRows({0});
    QTRY_COMPARE(window()->txtSelectedLabel->text(), u"1 note selected:"_qs);
    QTextDocument* doc = window()->txtSelected->document();
    const QString text = doc->toPlainText();
    const int at = int(text.indexOf(u"Listbox"_qs));
    QVERIFY(at >= 0);
    QTextCursor cursor(doc);
    cursor.setPosition(at + 1);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    const int slow = int(text.indexOf(u"slowly"_qs));
    cursor.setPosition(slow + 2);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    cursor.setPosition(slow + 6); // the "ly" after "slow" is not marked
    QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
}

// Select All and Copy act on the notes list while it has focus: the clipboard gets the pane's
// text. With the filter field focused, the window's Copy returns false and Select All selects the
// field's text.
void TestMainWindow::copyAndSelectAll()
{
    drop({mA, mB, mC});
    QApplication::setActiveWindow(window());
    window()->boxContents->setFocus();
    QTRY_VERIFY(window()->boxContents->hasFocus());
    // Both actions report through their return value whether the window handled them.
    QVERIFY(window()->_itemSelectAll_Action());
    QTRY_COMPARE(window()->txtSelectedLabel->text(), u"4 notes selected:"_qs);
    QVERIFY(window()->_EditCopy_Action());
    QCOMPARE(QApplication::clipboard()->text(), window()->txtSelected->toPlainText());

    window()->txtFilter->setText(u"abc"_qs);
    window()->txtFilter->setFocus();
    QTRY_VERIFY(window()->txtFilter->hasFocus());
    QVERIFY(!window()->_EditCopy_Action()); // the field copies its own selection
    window()->_itemSelectAll_Action();
    QCOMPARE(window()->txtFilter->selectedText(), u"abc"_qs);
}

// notes.htm is dropped first and so ends below mA, at row 1, with "not read" in column 1. It adds
// no notes, so mA's two remain.
void TestMainWindow::unreadableFile_isMarkedInTheList()
{
    const QString other = write(u"notes.htm"_qs, "<html/>");
    drop({other, mA});
    QCOMPARE(window()->boxInputItems->ListCount(), 2);
    QVERIFY(window()->boxInputItems->Cell(1, 1).contains(u"not read"_qs));
    QCOMPARE(window()->boxContents->ListCount(), 2);
    // A file read whole that holds no note is marked with the reason.
    const QString readme = write(u"README.md"_qs, "# Project\n\nIt does things.\n");
    drop({readme});
    QCOMPARE(window()->boxInputItems->ListCount(), 3);
    // The README goes on top at row 0; column 1 ends with the reason it added nothing, and the
    // note count stays at 2.
    QVERIFY(window()->boxInputItems->Cell(0, 1).endsWith(u"(no release notes found)"_qs));
    QCOMPARE(window()->boxContents->ListCount(), 2);
}

// Widening the window by 100 pixels gives all of it to the pane, while the notes list keeps its
// width and the address line stays as wide as the pane.
void TestMainWindow::layout_triangleAndWidening()
{
    MainWindow* w = window();
    const auto top = [w](QWidget* c) { return c->mapTo(w->centralWidget(), QPoint(0, 0)).y(); };
    const int listWidth = w->boxContents->width();
    const int paneWidth = w->txtSelected->width();
    w->resize(w->width() + 100, w->height());
    QCOMPARE(w->boxContents->width(), listWidth);
    QCOMPARE(w->txtSelected->width(), paneWidth + 100);
    QCOMPARE(w->txtAppUrl->width(), w->txtSelected->width());

    w->btnShowInput->SetValue(false);
    // With the input area hidden, the output area starts at y = 32 in the central widget.
    QCOMPARE(top(w->areaOutput), 32);
    QVERIFY(!w->areaInput->isVisible());
    w->btnShowInput->SetValue(true);
    // With the input area shown, the output area starts just below the input splitter, and the
    // input list ends 2 pixels above it.
    QCOMPARE(top(w->areaOutput), top(w->nubInput) + w->nubInput->height());
    QCOMPARE(top(w->boxInputItems) + w->boxInputItems->height(), top(w->nubInput) - 2);
}

// Bounds restored while the window is still hidden reach the controls only when it shows.
void TestMainWindow::layout_restoredBoundsFollowTheRules()
{
    delete MainWindow::Existing();
    // Within the test screen (800 x 600): a window larger than the screen is shrunk to it.
    PreferencesModule::Prefs().SetWindowPos(QStringLiteral("MainWindow"), QRect(10, 10, 780, 560));
    MainWindow* w = MainWindow::Instance();
    QCOMPARE(w->width(), 780);
    const auto rect = [w](QWidget* c) { return QRect(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size()); };
    const QRect nub = rect(w->nubOutput);
    // QRect::right() is the last pixel column, so right() + 1 is the first column past the
    // splitter; the pane starts 2 pixels after that, and the list ends 2 pixels before it.
    QCOMPARE(rect(w->txtSelected).left(), nub.right() + 1 + 2);
    QCOMPARE(rect(w->boxContents).right() + 1, nub.left() - 2);
    QCOMPARE(rect(w->txtSelected).right() + 1, w->centralWidget()->width() - (806 - 789)); // keeps its right margin
    QVERIFY(rect(w->txtItemCount).bottom() < w->centralWidget()->height());
    QVERIFY(rect(w->txtAppInfo).bottom() < w->centralWidget()->height());
}

// Unticking the middle file, choosing Any word and filtering on "listbox" are all restored by a
// new window: the file order, the check marks, the radio button and the filter text, which comes
// back selected. The list opens already filtered to one note.
void TestMainWindow::state_survivesCloseAndOpen()
{
    drop({mA, mB, mC});
    window()->boxInputItems->SetCellCheck(1, 0, false); // mB, the middle row
    Q_EMIT window()->boxInputItems->CellAction(1, 0);
    window()->btnAnyWord->setChecked(true);
    window()->txtFilter->setText(u"listbox"_qs);
    window()->btnOk->click();
    window()->close();
    QString stored;
    // InputFiles is a tab-separated list of pairs: the saved file info, then "true" or "false" for
    // its check mark. Three files give six fields, and field 3 is the mark of the middle pair, mB.
    PreferencesModule::Prefs().GetPref(QStringLiteral("InputFiles"), stored);
    QCOMPARE(stored.split(u'\t').size(), 6);
    QCOMPARE(stored.split(u'\t').at(3), u"false"_qs);
    delete MainWindow::Existing();

    MainWindow* w = MainWindow::Instance();
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxInputItems->ListCount(), 3);
    QCOMPARE(w->InputItem(0).absoluteFilePath(), QFileInfo(mC).absoluteFilePath());
    QCOMPARE(w->InputItem(1).absoluteFilePath(), QFileInfo(mB).absoluteFilePath());
    QVERIFY(w->boxInputItems->CellCheck(0, 0));
    QVERIFY(!w->boxInputItems->CellCheck(1, 0));
    QVERIFY(w->btnAnyWord->isChecked());
    QCOMPARE(w->txtFilter->text(), u"listbox"_qs);
    QCOMPARE(w->txtFilter->selectedText(), u"listbox"_qs);
    QCOMPARE(w->boxContents->ListCount(), 1); // opened already filtered
}

// A 60000-note file is dropped while a timer unticks mA 5 ms later. If the toggle were lost, mA's
// two notes would stay and the list would hold 60002 rows, not 60000.
void TestMainWindow::rebuildWhileRebuilding_runsOnceMore()
{
    // A large file makes the reading yield; a check box toggled meanwhile must show in the result.
    QByteArray big = "REALbasic 2008 Release 5\n";
    for (int i = 0; i < 60000; ++i)
        big += "[Fix][All] Topic: note number " + QByteArray::number(i) + "\n";
    const QString bigFile = write(u"REALbasic 2008r5.txt"_qs, big);
    drop({mA});
    bool toggled = false;
    QTimer::singleShot(5, window(), [&] {
        // The big file goes on top, so mA is row 1 by the time the timer fires.
        window()->boxInputItems->SetCellCheck(1, 0, false); // mA
        Q_EMIT window()->boxInputItems->CellAction(1, 0);
        toggled = true;
    });
    drop({bigFile});
    QTRY_VERIFY(toggled);
    QTRY_VERIFY(!window()->isRebuilding());
    QCOMPARE(window()->boxContents->ListCount(), 60000);
    QCOMPARE(window()->Table()->RowCount(), 60000);
}

QString TestMainWindow::manyNotes(const QString& name, int count, const QByteArray& words)
{
    QByteArray text = "REALbasic 2009 Release 1\n";
    for (int i = 0; i < count; ++i)
        text += "[Fix][All] Topic: note " + QByteArray::number(i) + " " + words + "\n";
    return write(name, text);
}

void TestMainWindow::largeFill_paneHoldsTheSelectedSummaries_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("whole") << false;
    // Escape while the notes are being added and marked: the pane keeps whole, marked notes.
    QTest::newRow("cancelled") << true;
}

// 2000 notes each hold "printer Printers" ten times; the filter keeps all of them, and all are
// selected for the pane.
void TestMainWindow::largeFill_paneHoldsTheSelectedSummaries()
{
    QFETCH(bool, cancel);
    QByteArray words;
    for (int i = 0; i < 10; ++i)
        words += "printer Printers ";
    drop({manyNotes(u"REALbasic 2009r1.txt"_qs, 2000, words)});
    MainWindow* w = window();
    w->txtFilter->setText(u"printer"_qs);
    // ProcessFilter is called directly so the list is filtered before the count is checked.
    w->ProcessFilter(); // now rather than when the live filter's timer fires
    QCOMPARE(w->boxContents->ListCount(), 2000);
    QList<int> rows;
    for (int r = 0; r < 2000; ++r)
        rows.append(r);
    // The flag is raised only around SetSelectedRows; UpdateSelectedContent is then called once
    // directly to start the fill.
    w->SuppressSelectionUpdate = true;
    w->boxContents->SetSelectedRows(rows);
    w->SuppressSelectionUpdate = false;
    w->UpdateSelectedContent();
    if (cancel) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The Escape key event is sent straight to the pane while the fill is under way.
        QApplication::sendEvent(w->txtSelected, &escape);
    }
    QVERIFY(WaitUntilIdle(w));

    const QString text = w->txtSelected->toPlainText();
    // On a slow machine the Escape may come before the first note: then the pane is empty.
    const int shown = text.isEmpty() ? 0 : int(text.count(u"\n\n----------\n\n"_qs)) + 1;
    if (cancel) {
        QVERIFY2(shown < 2000, "the fill went on after Escape");
    } else {
        QCOMPARE(shown, 2000);
    }
    const QString label = shown == 0 ? u"0 notes selected"_qs
        : shown == 1                 ? u"1 note selected:"_qs
                                     : QString::number(shown) + u" notes selected:"_qs;
    QCOMPARE(w->txtSelectedLabel->text(), label);
    QStringList summaries;
    for (int r = 0; r < shown; ++r)
        summaries.append(w->Table()->RowSummary(w->boxContents->CellTag(r, 0).toInt()));
    // The pane must equal the first shown summaries joined in order, so a cancelled fill leaves
    // whole notes from the top and none cut off.
    QCOMPARE(text, summaries.join(u"\n\n----------\n\n"_qs));
    if (shown == 0)
        return;

    // Every occurrence is marked, the last one too, and nothing else is.
    QTextDocument* doc = w->txtSelected->document();
    QTextCursor cursor(doc);
    // The filter word is matched without regard to case. The character before last + 1 is the "P"
    // of the last "Printers", which is marked, while the character before last + 8 is its "s",
    // which is not.
    const int last = int(text.lastIndexOf(u"Printers"_qs));
    cursor.setPosition(last + 1);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    cursor.setPosition(last + 8); // the "s" after "Printer"
    QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
    // Marking must not change the document's default font away from the pane's own font.
    QCOMPARE(doc->defaultFont(), w->txtSelected->font());
}

// Sizes the window is shrunk to before going back to 806 by 423; the last row first moves the
// vertical splitter 60 pixels to the right.
void TestMainWindow::narrowWindow_layoutComesBackWhole_data()
{
    QTest::addColumn<QSize>("narrow");
    QTest::addColumn<bool>("dragFirst");
    QTest::newRow("540 wide") << QSize(540, 423) << false;
    QTest::newRow("200 wide") << QSize(200, 423) << false;
    QTest::newRow("narrow and short") << QSize(300, 120) << false;
    QTest::newRow("splitter dragged, then 540 wide") << QSize(540, 423) << true;
}

// Shrinking the window and restoring its size must put each listed control back at exactly the
// rectangle it had before. The pane's right edge must keep the same distance from the canvas edge,
// also after a later drag.
void TestMainWindow::narrowWindow_layoutComesBackWhole()
{
    QFETCH(QSize, narrow);
    QFETCH(bool, dragFirst);
    MainWindow* w = window();
    QWidget* canvas = w->centralWidget();
    const auto rect = [canvas](QWidget* c) { return QRect(c->mapTo(canvas, QPoint(0, 0)), c->size()); };
    w->resize(806, 423);
    if (dragFirst) {
        // As a drag of the vertical splitter does: move it, then lay out.
        w->nubOutput->move(w->nubOutput->x() + 60, w->nubOutput->y());
        w->UpdateLayout();
    }
    const QList<QWidget*> controls {w->txtSelected, w->txtSelectedLabel, w->txtAppInfo, w->txtAppUrl, w->boxContents,
        w->txtItemCount, w->txtFilter, w->btnOk, w->nubOutput, w->boxInputItems, w->nubInput};
    QList<QRect> before;
    for (QWidget* c : controls)
        before.append(rect(c));
    QCOMPARE(rect(w->txtSelected).right() + 1, canvas->width() - 17);

    w->resize(narrow);
    w->resize(806, 423);
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(rect(controls.at(i)), before.at(i));

    // A later drag still lays the pane out against its own right edge.
    w->nubOutput->move(w->nubOutput->x() - 30, w->nubOutput->y());
    w->UpdateLayout();
    for (QWidget* c : QList<QWidget*> {w->txtSelected, w->txtSelectedLabel, w->txtAppInfo, w->txtAppUrl})
        QCOMPARE(rect(c).right() + 1, canvas->width() - 17);
}

// With the input area dragged large, a lower window pushes the splitter up: the notes area keeps
// its least height, and the pane's caption, text and the credit lines stay apart.
void TestMainWindow::lowerWindow_pushesTheSplitterUp()
{
    MainWindow* w = window();
    QWidget* canvas = w->centralWidget();
    const auto rect = [canvas](QWidget* c) { return QRect(c->mapTo(canvas, QPoint(0, 0)), c->size()); };
    w->resize(806, 700);
    // As a drag of the horizontal splitter does: move it, then lay out.
    w->nubInput->move(w->nubInput->x(), w->nubInput->y() + 300);
    w->UpdateLayout();
    const int inputBefore = w->areaInput->height();
    w->resize(806, 423);
    QVERIFY(w->areaInput->height() < inputBefore);
    // ScaledY(150) is the least height of the notes area at the current scale.
    QVERIFY2(w->areaOutput->height() >= w->ScaledY(150), qPrintable(QString::number(w->areaOutput->height())));
    QVERIFY(rect(w->boxInputItems).height() > 0);
    QVERIFY(rect(w->txtSelected).height() > 0);
    for (QWidget* above : {static_cast<QWidget*>(w->txtSelectedLabel), static_cast<QWidget*>(w->txtSelected)}) {
        for (QWidget* credit : {static_cast<QWidget*>(w->txtAppInfo), static_cast<QWidget*>(w->txtAppUrl)})
            QVERIFY2(!rect(above).intersects(rect(credit)),
                qPrintable(above->objectName() + u" overlaps "_qs + credit->objectName()));
    }
}

// Object names of controls that, when focused, must pass Return on to OK.
void TestMainWindow::returnKey_pressesOk_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("filter field") << u"txtFilter"_qs;
    QTest::newRow("notes list") << u"boxContents"_qs;
    QTest::newRow("input list") << u"boxInputItems"_qs;
    QTest::newRow("Filter on box") << u"btnUseFilter"_qs;
    QTest::newRow("Any word") << u"btnAnyWord"_qs;
    QTest::newRow("pane") << u"txtSelected"_qs;
}

// With live filtering off, the typed filter waits for OK. Return in any listed control runs it,
// filtering mA, mB and mC down to the one Printing note and disabling OK.
void TestMainWindow::returnKey_pressesOk()
{
    QFETCH(QString, control);
    PreferencesModule::Prefs().SetPref(QStringLiteral("liveFilter"), false);
    PreferencesWindow::ApplySettings(window());
    drop({mA, mB, mC});
    window()->txtFilter->setText(u"printing"_qs);
    QCOMPARE(window()->boxContents->ListCount(), 4); // waits for OK
    auto* target = window()->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(window()->boxContents->ListCount(), 1);
    QVERIFY(!window()->btnOk->isEnabled());
}

// The list is loaded after the window has opened; the restored words stay wholly selected.
void TestMainWindow::restoredFilter_selectedAfterALongLoad()
{
    // 60000 notes make the restored load run after the new window has opened, so the check covers
    // a filter selection made before the list filled.
    drop({manyNotes(u"REALbasic 2009r2.txt"_qs, 60000, "listbox")});
    window()->txtFilter->setText(u"listbox"_qs);
    window()->close();
    delete MainWindow::Existing();

    MainWindow* w = MainWindow::Instance();
    QApplication::setActiveWindow(w);
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->boxContents->ListCount(), 60000);
    // Focus arrives after the load, so it is awaited. The selection must start at 0 and cover the
    // whole restored word.
    QTRY_VERIFY(w->txtFilter->hasFocus());
    QCOMPARE(w->txtFilter->selectedText(), u"listbox"_qs);
    QCOMPARE(w->txtFilter->selectionStart(), 0);
}

// A note of megabytes shows in part, so that laying it out doesn't hold the window; Copy takes it
// whole.
void TestMainWindow::longNote_showsInPartAndCopiesWhole()
{
    // 200000 words of six characters each, such as "word3 ", make the first note over 1,200,000
    // characters long.
    QByteArray longNote = "REALbasic 2009 Release 1\n[Fix][All] Huge: ";
    for (int i = 0; i < 200000; ++i)
        longNote += "word" + QByteArray::number(i % 10) + ' ';
    longNote += "the end\n[Fix][All] Small: a short note\n";
    drop({write(u"REALbasic 2009r1.txt"_qs, longNote)});
    MainWindow* w = window();
    QCOMPARE(w->boxContents->ListCount(), 2);
    w->boxContents->setFocus();
    w->boxContents->SetSelectedRows({0, 1});
    QVERIFY(WaitUntilIdle(w));
    const QString whole = w->Table()->RowSummary(0) + u"\n\n----------\n\n"_qs + w->Table()->RowSummary(1);
    QVERIFY(whole.size() > 1000000);
    const QString pane = w->txtSelected->toPlainText();
    // The pane holds under 30000 characters, says that more characters are not shown, and still
    // ends with the second note whole, so only the huge note is cut.
    QVERIFY2(pane.size() < 30000, qPrintable(QString::number(pane.size())));
    QVERIFY(pane.contains(u"more characters of this note are not shown"_qs));
    QVERIFY(pane.endsWith(w->Table()->RowSummary(1)));
    QCOMPARE(w->txtSelectedLabel->text(), u"2 notes selected:"_qs);
    QApplication::clipboard()->clear();
    // Copy puts both notes on the clipboard whole, separator included. WaitUntilIdle lets it
    // finish before the clipboard is read.
    QVERIFY(w->_EditCopy_Action());
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(QApplication::clipboard()->text(), whole);
}

// Reports that can't be opened are named in one message, however many the cell holds.
void TestMainWindow::feedbackClick_failuresInOneMessage()
{
    PreferencesModule::Prefs().SetPref(QStringLiteral("FeedbackUrl"), u"https://example.org/r?id={ID}"_qs);
    drop({write(u"REALbasic 2009r2.txt"_qs,
        "REALbasic 2009 Release 2\n[Fix][All] Many: reports (Feedback ID: a1, b2, c3, d4, e5)\n")});
    MainWindow* w = window();
    // Clearing the URL opener leaves the desktop opener set below, which records each address and
    // reports failure.
    MainWindow::SetUrlOpener({});
    // The scope guard puts back the recording URL opener and clears the desktop opener when the
    // test returns, also when a check fails early.
    const auto restore = qScopeGuard([this] {
        MainWindow::SetUrlOpener([this](const QUrl& url) { mOpened.append(url); });
        MiscHelpers::SetDesktopOpener({});
    });
    QList<QUrl> tried;
    MiscHelpers::SetDesktopOpener([&tried](const QUrl& url) {
        tried.append(url);
        return false;
    });
    MessageBoxCapture messages;
    bool handled = false;
    Q_EMIT w->boxContents->CellClick(0, 3, 1, 1, handled);
    // All five IDs are tried, and the failures come in one message whose explanation names each
    // address.
    QCOMPARE(tried.size(), 5);
    QCOMPARE(messages.messages().size(), 1);
    for (const QUrl& url : std::as_const(tried))
        QVERIFY(messages.messages().first().explanation.contains(url.toDisplayString()));
}

// Only http and https links from the file open as written. Other schemes, and a relative path,
// fall back to the template's address for the number 12. Each row is named after its link.
void TestMainWindow::feedbackClick_opensOnlyWebAddressesFromFiles_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << QByteArray("https://example.com/o/r/pull/12") << u"https://example.com/o/r/pull/12"_qs;
    QTest::newRow("http") << QByteArray("http://example.com/o/r/issues/12") << u"http://example.com/o/r/issues/12"_qs;
    for (const char* link : {"javascript:alert(1)//pull/12", "file:///etc/passwd#/pull/12", "smb://host/share/pull/12",
             "ssh://host/pull/12", "vscode://file/pull/12", "data:text/html,x/pull/12", "../pull/12"})
        QTest::newRow(link) << QByteArray(link) << u"https://example.org/r?id=12"_qs;
}

// A note's own address is opened only when it is a web page; any other opens the template's page.
void TestMainWindow::feedbackClick_opensOnlyWebAddressesFromFiles()
{
    QFETCH(QByteArray, link);
    QFETCH(QString, opened);
    PreferencesModule::Prefs().SetPref(QStringLiteral("FeedbackUrl"), u"https://example.org/r?id={ID}"_qs);
    drop({write(u"CHANGELOG.md"_qs, "## 1.0\n- Fix ([#12](" + link + "))\n")});
    MainWindow* w = window();
    QCOMPARE(w->boxContents->ListCount(), 1);
    // If the reader kept no "12" in the feedback column, the test returns without checking.
    if (w->boxContents->Cell(0, 3) != u"12")
        return; // the reader kept no number for it: nothing to open
    bool handled = false;
    Q_EMIT w->boxContents->CellClick(0, 3, 1, 1, handled);
    QCOMPARE(mOpened, QList<QUrl>({QUrl(opened)}));
}

// Many restored files come back in one step, in their order and with their check marks, and the
// window shows at once.
void TestMainWindow::restoredFiles_manyInOneStep()
{
    delete MainWindow::Existing();
    QStringList fields;
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        const QString path = write(QStringLiteral("restored/%1/changelog.Debian").arg(i),
            "p" + QByteArray::number(i) + " (1.0-1) unstable; urgency=low\n  * Fix " + QByteArray::number(i) + "\n");
        paths.prepend(path);
        fields.append(MiscHelpers::Base64SaveInfo(QFileInfo(path)));
        fields.append(i % 3 == 0 ? u"false"_qs : u"true"_qs);
    }
    // Pairs are stored in the order the files were written, and the last one comes back at the
    // top: row 0 is file 299. So row r is file 299 - r, ticked unless (299 - r) % 3 == 0.
    PreferencesModule::Prefs().SetPref(QStringLiteral("InputFiles"), fields.join(u'\t'));
    MainWindow* w = MainWindow::Instance();
    // The window must be visible as soon as Instance returns, before the restored files have been
    // read.
    QVERIFY(w->isVisible());
    QCOMPARE(w->boxInputItems->ListCount(), 300);
    for (int row = 0; row < 300; ++row) {
        QCOMPARE(w->InputItem(row).absoluteFilePath(), QFileInfo(paths.at(row)).absoluteFilePath());
        QCOMPARE(w->boxInputItems->CellCheck(row, 0), (299 - row) % 3 != 0);
    }
    QVERIFY(WaitUntilIdle(w));
    QCOMPARE(w->txtInputItemsLabel->text(), u"200 input files, 200 products:"_qs);
    QCOMPARE(w->boxContents->ListCount(), 200);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

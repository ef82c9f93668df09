// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// A seeded monkey: the real application and window, driven by a long random sequence of user
// actions, some of them fired from timers while a read or a pane fill is under way. After every
// action that has finished it checks what must always hold: the notes list against the table and
// the filter, the counts, the pane against the selection, the controls' places, the settings file.
//
// MONKEY_SEED and MONKEY_ACTIONS choose the run (a fixed seed and a few hundred actions by
// default). A failure names the seed and the action; the same seed with MONKEY_ACTIONS set to that
// action's number replays it. MONKEY_LOG=1 prints every action.
#include "App.h"
#include "ChasingArrows.h"
#include "ColorButton.h"
#include "DisclosureTriangle.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MarkedCellDelegate.h"
#include "Menu.h"
#include "MenuDispatch.h"
#include "MessageBox.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "ProductColumnTable.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "StyledTextHelpers.h"
#include "TableBuild.h"
#include "VersionRange.h"
#include "WindowIdle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr quint32 DefaultSeed = 20261214;
constexpr int DefaultActions = 300;
// The window's content at its design size; the controls' places are checked from this size up.
constexpr int DesignWidth = 806;
constexpr int DesignHeight = 404;

quint32 envNumber(const char* name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// A fault found after an action, with what the checks saw.
struct Failure
{
    QString what;
};

void require(bool condition, const QString& what)
{
    if (!condition)
        throw Failure {what};
}

// The same, with the message made only when the check fails: checks of every row at every action
// would otherwise spend most of a run formatting messages nobody reads.
template<typename Message, typename = std::enable_if_t<std::is_invocable_r_v<QString, Message>>>
void require(bool condition, Message&& what)
{
    if (!condition)
        throw Failure {what()};
}

QString quoted(const QString& text)
{
    QString shown = text.left(300);
    shown.replace(u'\n', QStringLiteral("\\n"));
    shown.replace(u'\t', QStringLiteral("\\t"));
    return u'"' + shown + (text.size() > 300 ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// Plain text as the pane gives it back: its paragraphs end in line feeds, and a no-break space
// comes back as a space.
QString asPlainText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0x2029), u'\n');
    text.replace(QChar(0x2028), u'\n');
    text.replace(QChar(QChar::Nbsp), u' ');
    return text;
}

// Where a control draws, in its container: a label draws its text only, where its alignment puts
// it (labels are laid out with room around their text, which may reach under a neighbour).
QRect drawnRect(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    if (!label || label->text().isEmpty() || label->wordWrap())
        return control->geometry();
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    const QSize text(std::min(metrics.horizontalAdvance(label->text()), room.width()), metrics.height());
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, room);
    return drawn.translated(label->pos());
}

// Typing, key by key; a letter that no key of the test's keyboard gives arrives as the text of a
// key event, as an input method gives it.
void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }
}

// The offscreen platform says it can't raise a window each time the application brings one to the
// front. QtTest counts every message against a budget and, once it is spent, prints nothing more:
// a long run would fall silent, its progress lines with it.
QtMessageHandler forwardMessage = nullptr;

void dropRaiseNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == u"This plugin does not support raise()")
        return;
    if (forwardMessage)
        forwardMessage(type, context, message);
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void layout_data();
    void layout();
    void filterAppliedWhileThePreferencesApply_reloadsTheList();
    void run();

private:
    // One kind of user action: its name in the log, how often it is picked, and whether it may
    // also fire from a timer in the middle of other work (actions that close or delete the window
    // run only between actions, as a user's can only be).
    struct Action
    {
        const char* name;
        int weight;
        bool interrupts;
        std::function<void(QRandomGenerator&)> run;
    };

    void writeFiles();
    QString write(const QString& name, const QByteArray& bytes);
    void buildActions();
    void start();
    void quitApp();
    MainWindow* window() const { return MainWindow::Existing(); }
    MainWindow* openWindow();
    void perform(const Action& action, QRandomGenerator& rng, const QString& label);
    void scheduleInterrupts(QRandomGenerator& rng);
    bool settle();
    void log(const QString& line);
    void reportTimes() const;

    // The checks after an action.
    void checkAll();
    void checkList();
    void checkCounts();
    void checkPane();
    void checkLayout();
    void checkSettingsFile();
    void checkRestored();

    struct WindowState
    {
        QList<QPair<QString, bool>> files;
        QString filter;
        bool useFilter = true;
        bool allWords = true;
        bool dupes = false;
        bool showInput = true;
        QString since;
        QString until;
        friend bool operator==(const WindowState&, const WindowState&) = default;
    };
    WindowState stateOf(MainWindow* w) const;

    // Helpers of the actions.
    QList<QFileInfo> pickFiles(QRandomGenerator& rng, int most);
    QString pickWords(QRandomGenerator& rng);
    void dropFiles(const QList<QFileInfo>& files);
    void menuCommand(const QString& name);
    void dragNub(Nub* nub, int dx, int dy);
    void sendCancel(QRandomGenerator& rng);

    QTemporaryDir mHome;
    QTemporaryDir mDir;
    QTemporaryDir mOut;
    std::unique_ptr<App> mApp;
    std::unique_ptr<MessageBoxCapture> mMessages;
    QStringList mGood;
    QStringList mBad;
    std::vector<Action> mActions;
    int mTotalWeight = 0;
    int mInterruptWeight = 0;
    int mPendingInterrupts = 0;
    QString mInterruptFailure;
    // What was still under way when the window didn't come to rest.
    QString mBusyWith;
    int mStep = 0;
    int mSubStep = 0;
    std::deque<QString> mRecent;
    bool mLogAll = false;
    // A cancel gesture arrived while the pane was being filled: the pane may hold the first notes
    // of the selection only, as many as its label says.
    bool mPaneMayBePartial = false;
    // The state the window had when the application last quit, to compare with the restored one.
    std::optional<WindowState> mQuitState;
    QDateTime mSettingsSeen;
    qint64 mSettingsSizeSeen = -1;
    int mPrintedPdfs = 0;
    int mSettingsChecks = 0;
    QHash<const char*, qint64> mTimeByAction;
    QHash<QString, BuiltTable> mExpectedTables;
    // Why each checked file was not read, as the check of the list last found it (empty: read).
    QHash<QString, QString> mExpectedWhyNot;
    // The table last found equal to what its files give, and the rows its filter last gave: a
    // shown table never changes, so neither is worked out again while they stay the same.
    std::weak_ptr<const StringTable> mVerifiedTable;
    QString mVerifiedKey;
    QString mFilteredKey;
    QList<int> mFilteredRows;
};

void TestMonkey::initTestCase()
{
    forwardMessage = qInstallMessageHandler(dropRaiseNotices);
    QVERIFY(mHome.isValid() && mDir.isValid() && mOut.isValid());
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    mLogAll = qEnvironmentVariableIntValue("MONKEY_LOG") != 0;
    writeFiles();
    mMessages = std::make_unique<MessageBoxCapture>();
    MainWindow::SetUrlOpener([](const QUrl&) {});
    const QString pdf = mOut.filePath(u"printed.pdf"_qs);
    StyledTextHelpers::SetPrintDialogHook([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    buildActions();
}

void TestMonkey::cleanupTestCase()
{
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
    delete MainWindow::Existing();
    if (mApp)
        mApp->Close();
    mApp.reset();
    PreferencesModule::Reset();
    StyledTextHelpers::SetPrintDialogHook({});
    mMessages.reset();
}

// Ends a test's application as a quit does, leaving a fresh settings store for the next one.
void TestMonkey::cleanup()
{
    if (PreferencesWindow* prefs = PreferencesWindow::Current())
        delete prefs;
    if (mApp && MainWindow::Existing())
        quitApp();
    delete MainWindow::Existing();
    mApp.reset();
    const QString settings = PreferencesModule::Existing()
        ? PreferencesModule::Existing()->PrefsFolderItem().absoluteFilePath()
        : QString();
    PreferencesModule::Reset();
    if (!settings.isEmpty())
        QFile::remove(settings);
}

// The places of the controls after the gestures that once broke them, each checked as the monkey
// checks them: the names line against the duplicates check box at every width, a splitter dragged
// while the window is too small for it, then the window made large again, and the notes splitter
// dragged far right in a wide window, then the window made narrower.
void TestMonkey::layout_data()
{
    QTest::addColumn<QSize>("small");
    QTest::addColumn<QString>("nub");
    QTest::addColumn<int>("drag");
    QTest::addColumn<QSize>("large");
    QTest::newRow("design size") << QSize() << QString() << 0 << QSize(DesignWidth, DesignHeight);
    QTest::newRow("wide") << QSize() << QString() << 0 << QSize(1400, 700);
    QTest::newRow("restarted in a low window") << QSize(500, 95) << u"restart"_qs << 0 << QSize(1184, 429);
    QTest::newRow("restarted in a narrow window") << QSize(137, 400) << u"restart"_qs << 0 << QSize(1184, 429);
    QTest::newRow("input splitter, low window") << QSize(500, 120) << u"input"_qs << -100 << QSize(900, 600);
    QTest::newRow("input splitter, low window, dragged down")
        << QSize(500, 120) << u"input"_qs << 100 << QSize(900, 600);
    QTest::newRow("output splitter, narrow window") << QSize(200, 500) << u"output"_qs << -100 << QSize(1000, 600);
    QTest::newRow("output splitter, low window") << QSize(900, 130) << u"output"_qs << -100 << QSize(1300, 725);
    QTest::newRow("output splitter, very narrow window, dragged right")
        << QSize(60, 400) << u"output"_qs << 100 << QSize(900, 600);
    QTest::newRow("output splitter, wide window, dragged right")
        << QSize(1500, 400) << u"output"_qs << 500 << QSize(866, 600);
    // Seed 1214108, action 86229: opened again, the input list ran below the window.
    QTest::newRow("input splitter dragged down, area closed while the window was made lower")
        << QSize(939, 900) << u"input, closed"_qs << 400 << QSize(939, 445);
    QTest::newRow("output splitter, wide window, dragged right, design size")
        << QSize(1200, 400) << u"output"_qs << 250 << QSize(DesignWidth, DesignHeight);
}

void TestMonkey::layout()
{
    QFETCH(QSize, small);
    QFETCH(QString, nub);
    QFETCH(int, drag);
    QFETCH(QSize, large);
    start();
    MainWindow* w = window();
    // A names line longer than the window is wide.
    QList<QFileInfo> files;
    for (const QString& file : std::as_const(mGood))
        files.append(QFileInfo(file));
    w->AddInputItems(files, true);
    QVERIFY(settle());
    const QSize frame = w->size() - w->centralWidget()->size();
    if (small.isValid()) {
        w->resize(small + frame);
        QVERIFY(settle());
        if (nub == u"input") {
            dragNub(w->nubInput, 0, drag);
        } else if (nub == u"input, closed") {
            // The area is closed, the window made lower, and the area opened again.
            dragNub(w->nubInput, 0, drag);
            QVERIFY(settle());
            w->btnShowInput->click();
            QVERIFY(settle());
            w->resize(large + frame);
            QVERIFY(settle());
            w->btnShowInput->click();
        } else if (nub == u"output") {
            dragNub(w->nubOutput, drag, 0);
        } else {
            // Quit and start again: the window opens at the size it had.
            quitApp();
            delete w;
            mApp.reset();
            PreferencesModule::Reset();
            start();
            w = window();
        }
        QVERIFY(settle());
    }
    w->resize(large + frame);
    QVERIFY(settle());
    QCOMPARE(w->centralWidget()->size(), large);
    try {
        checkLayout();
    } catch (const Failure& f) {
        QFAIL(qPrintable(f.what));
    }
}

// The Preferences window suspends the browser window's processing while it applies a change; a
// table shown or a filter applied meanwhile reloads the list when it resumes.
void TestMonkey::filterAppliedWhileThePreferencesApply_reloadsTheList()
{
    start();
    MainWindow* w = window();
    w->AddInputItems({QFileInfo(mGood.at(0)), QFileInfo(mGood.at(1))}, true);
    QVERIFY(settle());
    PreferencesTarget* target = w;
    target->SetProcessingIsSuspended(true);
    w->txtFilter->setText(u"printing"_qs);
    w->ProcessFilter();
    target->SetProcessingIsSuspended(false);
    QVERIFY(settle());
    try {
        checkList();
        checkCounts();
    } catch (const Failure& f) {
        QFAIL(qPrintable(f.what));
    }
}

QString TestMonkey::write(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Files of every kind the program reads, some repeating each other's notes, one large enough that
// reading it and filling the pane with it take a while; and files that can't be read.
void TestMonkey::writeFiles()
{
    mGood << write(u"REALbasic 2008r1.txt"_qs,
        "REALbasic 2008 Release 1\n[Fix][Mac] Listbox: draws slowly on the Mac\n[New][All] Menus: icons in menus\n"
        "[Chg][Win] Printing: \"page setup\" remembers the paper\n");
    mGood << write(u"REALbasic 2008r2.txt"_qs,
        "REALbasic 2008 Release 2\n[Fix][Mac] Listbox: draws slowly on the Mac\n[Fix][Win] Printing: crash on "
        "exit\n[New][Lin] Sockets: IPv6 na\xc3\xafve support\n");
    mGood << write(u"REALbasic 2008r3 Notes.TXT"_qs,
        "REALbasic 2008 Release 3\r\n[Fix][All] Sockets: reply complete\r\n[Fix][Win] Printing: crash on exit\r\n"
        "[New][All] Menus: caf\xe9 menu in Latin-1\r\n");
    mGood << write(u"REALbasic 2008r4.html"_qs,
        "<html><head><title>Bugs</title></head><body>"
        "<div><h2>12345: [Lin] Sockets</h2><p>[Fix] reply complete</p></div>"
        "<div><h2>12346, 12347: [Mac] Listbox</h2><p>[New] draws &amp; scrolls <b>faster</b></p></div>"
        "</body></html>");
    QByteArray big = "REALbasic 2010 Release 1\n";
    for (int i = 0; i < 4000; ++i)
        big += "[Fix][All] Topic " + QByteArray::number(i % 37) + ": big note number " + QByteArray::number(i) + "\n";
    big += "[Fix][Mac] Listbox: draws slowly on the Mac\n";
    mGood << write(u"REALbasic 2010r1.txt"_qs, big);
    mGood << write(u"CHANGELOG.md"_qs,
        "# Changelog\n\n## [Unreleased]\n\n### Fixed\n- **listbox**: draws slowly on the Mac "
        "([#12](https://example.org/pull/12))\n"
        "\n## [2.1.0-rc.1] - 2024-05-01\n\n### Added\n* Sockets: IPv6 `na\xc3\xafve` support\n  continued here\n"
        "  - nested item\n\nA paragraph that is a note of its own.\n");
    mGood << write(u"changelog.Debian"_qs,
        "quorlin (1:2.1-1) unstable; urgency=medium\n\n  [ Someone ]\n  * Printing: crash on exit. Closes: #1002\n"
        "    - sub item folded in\n\n -- Someone <someone@example.org>  Mon, 01 Jan 2024 12:00:00 +0000\n");
    // The same kind of file, compressed.
    static const char gzipped[]
        = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x25\x8c\x31\x6b\xc3\x30\x14\x84\x77\xff\x8a\x83\x2e\x49"
          "\x53\x19\x49\x74\x72\xda\x50\x08\xed\x10\x9a\x29\xd0\x5d\x76\x1e\xa9\xb0\xa4\xe7\xea\xd9\xd8\x59"
          "\xfa\xdb\xab\x26\x70\xc3\x71\xdc\xf7\xfd\x4c\x9c\x83\x4f\x58\x99\xc6\xd6\x46\x99\xdf\x76\x60\x63"
          "\x37\x66\x8d\x96\xb9\x9f\x39\x47\xd5\xba\xae\x1f\x38\x8f\xb2\xc5\x94\x2f\x94\xba\xeb\x6b\xa4\xb3"
          "\x9f\x62\x55\x01\x8f\xf8\xf4\x32\xb6\xbc\x34\x38\x67\x37\x0b\x24\xf0\x1c\xae\xe0\x84\xf1\x9b\x70"
          "\x74\x5d\x8d\x7d\x60\x21\x69\xf0\x60\xb4\x36\x37\xe6\xc3\x2f\xd8\x7f\xbd\x2b\xab\xed\xb3\xd2\x65"
          "\x85\xbf\xff\x85\xbb\x9e\x46\xa9\x8b\x5a\x29\x9c\x38\x12\x27\xc2\x8b\xdc\xcb\x1b\x2d\x2e\x0e\x81"
          "\x6a\xce\x97\x1d\x70\xe4\xf4\x84\xc2\x1e\x5c\xc2\xbf\x09\xc6\x36\x5a\x97\x60\x53\x9c\xba\xfa\x03"
          "\xa9\x23\xca\x17\xdc\x00\x00\x00";
    mGood << write(u"debian/changelog.Debian.gz"_qs, QByteArray(gzipped, sizeof gzipped - 1));
    QDir(mDir.path()).mkpath(u"many"_qs);
    const QDir examples(QStringLiteral(QUORLIN_EXAMPLES));
    for (const QString& name : examples.entryList(QDir::Files, QDir::Name))
        mGood << examples.filePath(name);

    mBad << write(u"empty.txt"_qs, QByteArray());
    mBad << write(u"empty.html"_qs, QByteArray());
    QByteArray binary;
    QRandomGenerator bytes(7);
    for (int i = 0; i < 3000; ++i)
        binary += char(bytes.bounded(256));
    mBad << write(u"binary.txt"_qs, binary);
    mBad << write(u"binary.html"_qs, binary);
    mBad << write(u"broken.html"_qs, "<html><body><div><h2>1: [Mac] x</h2><p>[Fix] open</div></body>");
    mBad << write(u"notes.pdf"_qs, "%PDF-1.4\n");
    mBad << write(u"broken.md.gz"_qs, "not gzip data at all\n");
    mBad << write(u"notes.doc"_qs, "REALbasic 2008 Release 9\n[Fix][All] Never: read\n");
    const QString unreadable = write(u"unreadable.txt"_qs, "REALbasic 2008 Release 8\n[Fix][All] Hidden: note\n");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    mBad << unreadable;
    const QString fifo = mDir.filePath(u"pipe.txt"_qs);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0)
        mBad << fifo;
    const QString folder = mDir.filePath(u"folder.txt"_qs);
    QDir().mkpath(folder);
    mBad << folder;
    mBad << mDir.filePath(u"missing.txt"_qs);
}

void TestMonkey::start()
{
    mApp = std::make_unique<App>();
    mApp->Open();
    MainWindow::SetSharedMenu(Menu::Instance().Dispatch(), Menu::Instance().Bar());
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    openWindow();
}

MainWindow* TestMonkey::openWindow()
{
    MainWindow* w = MainWindow::Instance();
    QApplication::setActiveWindow(w);
    return w;
}

void TestMonkey::quitApp()
{
    Menu::Instance().Dispatch()->Dispatch(QStringLiteral("FileQuit"));
    mApp->Close();
}

TestMonkey::WindowState TestMonkey::stateOf(MainWindow* w) const
{
    WindowState state;
    for (int row = 0; row < w->boxInputItems->ListCount(); ++row)
        state.files.append({w->InputItem(row).absoluteFilePath(), w->boxInputItems->CellCheck(row, 0)});
    state.filter = w->txtFilter->text();
    state.useFilter = w->btnUseFilter->isChecked();
    state.allWords = w->btnAllWords->isChecked();
    state.dupes = w->btnShowDupes->isChecked();
    state.showInput = w->btnShowInput->Value();
    state.since = w->boxSince->currentText();
    state.until = w->boxUntil->currentText();
    return state;
}

QList<QFileInfo> TestMonkey::pickFiles(QRandomGenerator& rng, int most)
{
    QList<QFileInfo> files;
    const int count = 1 + rng.bounded(most);
    for (int i = 0; i < count; ++i) {
        const bool bad = rng.bounded(4) == 0;
        const QStringList& from = bad ? mBad : mGood;
        files.append(QFileInfo(from.at(rng.bounded(int(from.size())))));
    }
    return files;
}

// Words that the notes hold, some they don't, phrases, letters in other cases and accents.
QString TestMonkey::pickWords(QRandomGenerator& rng)
{
    static const QStringList words {u"listbox"_qs, u"MAC"_qs, u"sockets"_qs, u"printing"_qs, u"crash"_qs, u"menus"_qs,
        u"big"_qs, u"note"_qs, u"number 1"_qs, u"\"draws slowly\""_qs, u"\"crash on exit\""_qs,
        u"\"big note number 12\""_qs, u"reply"_qs, u"fix"_qs, u"12346"_qs, u"na\u00efve"_qs, u"caf\u00e9"_qs,
        u"zzzz"_qs, u"\"unclosed phrase"_qs, u"  "_qs, u"\"\""_qs, u"topic 3"_qs, u"&"_qs, u"page setup"_qs, u"-mac"_qs,
        u"-\"crash on exit\""_qs, u"-"_qs, u"--"_qs, u"-zzzz"_qs, u"-listbox"_qs, u"closes"_qs};
    QStringList picked;
    const int count = 1 + rng.bounded(3);
    for (int i = 0; i < count; ++i)
        picked.append(words.at(rng.bounded(int(words.size()))));
    return picked.join(u' ');
}

// A drop of files from outside, as the window's content receives it.
void TestMonkey::dropFiles(const QList<QFileInfo>& files)
{
    MainWindow* w = window();
    QWidget* canvas = w->centralWidget();
    QMimeData mime;
    QList<QUrl> urls;
    for (const QFileInfo& file : files)
        urls.append(QUrl::fromLocalFile(file.absoluteFilePath()));
    mime.setUrls(urls);
    const QPointF at(canvas->width() / 2.0, canvas->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
}

// A menu command as the menu bar or its shortcut gives it: only when the item is enabled.
void TestMonkey::menuCommand(const QString& name)
{
    MenuDispatch* dispatch = Menu::Instance().Dispatch();
    dispatch->UpdateEnabling();
    QAction* item = dispatch->Item(name);
    if (item && item->isEnabled())
        dispatch->Dispatch(name);
}

// A splitter dragged with the mouse, in a few steps.
void TestMonkey::dragNub(Nub* nub, int dx, int dy)
{
    if (!nub->isVisible())
        return;
    const QPoint local(nub->width() / 2, nub->height() / 2);
    const QPoint global = nub->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(nub, &press);
    for (int step = 1; step <= 3; ++step) {
        const QPoint to = global + QPoint(dx * step / 3, dy * step / 3);
        QMouseEvent move(QEvent::MouseMove, nub->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(nub, &move);
    }
    const QPoint end = global + QPoint(dx, dy);
    QMouseEvent release(
        QEvent::MouseButtonRelease, nub->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(nub, &release);
}

// Escape or Ctrl+period, pressed in whichever control has the focus.
void TestMonkey::sendCancel(QRandomGenerator& rng)
{
    MainWindow* w = window();
    if (w->ChasingArrowsSel->isVisible())
        mPaneMayBePartial = true;
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = w->boxContents;
    if (rng.bounded(2) == 0)
        QTest::keyClick(target, Qt::Key_Escape);
    else
        QTest::keyClick(target, Qt::Key_Period, Qt::ControlModifier);
}

// The table of actions. A new control or command is one more entry here.
void TestMonkey::buildActions()
{
    auto w = [this] { return window(); };
    mActions = {
        {"add files", 6, true,
            [this, w](QRandomGenerator& rng) {
                const QList<QFileInfo> files = pickFiles(rng, 2);
                for (const QFileInfo& file : files)
                    w()->AddInputItem(file, rng.bounded(5) != 0);
            }},
        {"drop files", 6, true, [this](QRandomGenerator& rng) { dropFiles(pickFiles(rng, 4)); }},
        {"hand files over", 2, true, [this](QRandomGenerator& rng) { mApp->OpenDocuments(pickFiles(rng, 3)); }},
        {"open command", 2, true,
            [this](QRandomGenerator& rng) {
                const QString file = pickFiles(rng, 1).first().absoluteFilePath();
                App::SetOpenDialog([file] { return file; });
                Menu::Instance().Dispatch()->Dispatch(QStringLiteral("itemOpen"));
            }},
        {"check or uncheck", 8, true,
            [w](QRandomGenerator& rng) {
                ListBox* box = w()->boxInputItems;
                if (box->ListCount() == 0)
                    return;
                const int row = rng.bounded(box->ListCount());
                box->SetCellCheck(row, 0, !box->CellCheck(row, 0));
                Q_EMIT box->CellAction(row, 0);
            }},
        {"remove", 4, true,
            [w](QRandomGenerator& rng) {
                ListBox* box = w()->boxInputItems;
                if (box->ListCount() == 0)
                    return;
                box->DeselectAll();
                const int count = 1 + rng.bounded(std::min(3, box->ListCount()));
                for (int i = 0; i < count; ++i)
                    box->SetSelected(rng.bounded(box->ListCount()), true);
                if (rng.bounded(2) == 0 && w()->btnDeleteInputItem->isEnabled()) {
                    w()->btnDeleteInputItem->click();
                } else {
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_Backspace);
                }
            }},
        {"reorder", 4, true,
            [w](QRandomGenerator& rng) {
                ListBox* box = w()->boxInputItems;
                if (box->ListCount() < 2)
                    return;
                const int row = rng.bounded(box->ListCount());
                box->DropRowsAt({row}, rng.bounded(box->ListCount() + 1));
            }},
        {"show duplicates", 4, true, [w](QRandomGenerator&) { w()->btnShowDupes->click(); }},
        {"type filter words", 10, true,
            [this, w](QRandomGenerator& rng) {
                QLineEdit* filter = w()->txtFilter;
                filter->setFocus();
                if (rng.bounded(3) == 0)
                    filter->end(false);
                else
                    filter->selectAll();
                typeText(filter, pickWords(rng));
            }},
        {"erase filter words", 5, true,
            [w](QRandomGenerator& rng) {
                QLineEdit* filter = w()->txtFilter;
                filter->setFocus();
                filter->end(false);
                const int keys = rng.bounded(2) == 0 ? int(filter->text().size()) : 1 + rng.bounded(6);
                for (int i = 0; i < keys; ++i)
                    QTest::keyClick(filter, Qt::Key_Backspace);
            }},
        {"set a version bound", 5, true,
            [w](QRandomGenerator& rng) {
                QComboBox* box = rng.bounded(2) == 0 ? w()->boxSince : w()->boxUntil;
                static const QStringList typed {u"2008 Release 2"_qs, u"2008r3"_qs, u" 2008r2 "_qs, u"2.1.0fc1"_qs,
                    u"1:2.1-1"_qs, u"no version"_qs, u"2009"_qs, QString()};
                switch (rng.bounded(3)) {
                case 0: // one of the listed versions, or the empty entry
                    box->setCurrentIndex(rng.bounded(box->count()));
                    break;
                case 1: // typed
                    box->lineEdit()->setFocus();
                    box->lineEdit()->selectAll();
                    typeText(box->lineEdit(), typed.at(rng.bounded(int(typed.size()))));
                    break;
                default: // cleared
                    box->setEditText(QString());
                    break;
                }
            }},
        {"filter on or off", 3, true, [w](QRandomGenerator&) { w()->btnUseFilter->click(); }},
        {"all or any word", 3, true,
            [w](QRandomGenerator& rng) { (rng.bounded(2) == 0 ? w()->btnAllWords : w()->btnAnyWord)->click(); }},
        {"OK", 3, true,
            [w](QRandomGenerator&) {
                if (w()->btnOk->isVisible() && w()->btnOk->isEnabled())
                    w()->btnOk->click();
                else
                    QTest::keyClick(w()->txtFilter, Qt::Key_Return);
            }},
        {"select none", 3, true, [w](QRandomGenerator&) { w()->boxContents->DeselectAll(); }},
        {"select one", 6, true,
            [w](QRandomGenerator& rng) {
                ListBox* list = w()->boxContents;
                if (list->ListCount() > 0)
                    list->SetListIndex(rng.bounded(list->ListCount()));
            }},
        {"select many", 5, true,
            [w](QRandomGenerator& rng) {
                ListBox* list = w()->boxContents;
                if (list->ListCount() == 0)
                    return;
                QList<int> rows;
                const int first = rng.bounded(list->ListCount());
                const int count = 1 + rng.bounded(std::min(list->ListCount() - first, 3000));
                for (int row = first; row < first + count; ++row) {
                    if (rng.bounded(4) != 0)
                        rows.append(row);
                }
                list->SetSelectedRows(rows);
            }},
        {"select all", 4, true,
            [this, w](QRandomGenerator&) {
                w()->boxContents->setFocus();
                menuCommand(QStringLiteral("itemSelectAll"));
            }},
        {"cancel gesture", 3, true, [this](QRandomGenerator& rng) { sendCancel(rng); }},
        {"copy", 3, true,
            [this, w](QRandomGenerator& rng) {
                (rng.bounded(3) == 0 ? static_cast<QWidget*>(w()->txtSelected) : w()->boxContents)->setFocus();
                const bool canCopy = w()->ListboxCanCopy();
                QApplication::clipboard()->setText(u"before the copy"_qs);
                menuCommand(QStringLiteral("EditCopy"));
                if (canCopy)
                    require(QApplication::clipboard()->text() == w()->txtSelected->toPlainText(),
                        u"Copy put something else than the pane's text on the clipboard"_qs);
            }},
        {"preferences", 6, true,
            [this, w](QRandomGenerator& rng) {
                // The window may close while a change is applied (an action from a timer).
                QPointer<PreferencesWindow> prefs = PreferencesWindow::Current();
                if (!prefs || rng.bounded(6) == 0) {
                    Menu::Instance().Dispatch()->Dispatch(QStringLiteral("itemPreferences"));
                    prefs = PreferencesWindow::Current();
                    if (!prefs)
                        return;
                }
                switch (rng.bounded(10)) {
                case 0:
                    prefs->btnLiveFilter->click();
                    break;
                case 1:
                    prefs->btnShowInputItemPaths->click();
                    break;
                case 2:
                    prefs->txtPartialPathMatch->setText(rng.bounded(2) ? u"2008"_qs : QString());
                    break;
                case 3:
                    prefs->txtFeedbackUrl->setPlainText(
                        rng.bounded(2) ? PreferencesWindow::DefaultFeedbackUrl : u"https://example.org/{ID}?x"_qs);
                    break;
                case 4:
                    prefs->btnTextSize->click();
                    break;
                case 5:
                    prefs->barTextSize->setValue(prefs->barTextSize->minimum()
                        + rng.bounded(prefs->barTextSize->maximum() - prefs->barTextSize->minimum() + 1));
                    break;
                case 6:
                    if (rng.bounded(2))
                        prefs->btnRowHeight->click();
                    else
                        prefs->barRowHeight->setValue(prefs->barRowHeight->minimum()
                            + rng.bounded(prefs->barRowHeight->maximum() - prefs->barRowHeight->minimum() + 1));
                    break;
                case 7: {
                    const QColor color = QColor::fromRgb(rng.generate() & 0xFFFFFF);
                    prefs->btnFoundTextColor->SetColorPicker([color](QColor& c, const QString&, QWidget*) {
                        c = color;
                        return true;
                    });
                    if (rng.bounded(2))
                        prefs->btnFoundTextInColor->click();
                    else
                        QTest::mouseClick(prefs->btnFoundTextColor, Qt::LeftButton);
                    break;
                }
                case 8:
                    if (rng.bounded(2))
                        prefs->btnFoundTextInBold->click();
                    else
                        prefs->btnShowFullNote->click();
                    break;
                default: {
                    if (prefs->btnShowCol.empty())
                        break;
                    prefs->btnShowCol.at(rng.bounded(int(prefs->btnShowCol.size())))->click();
                    break;
                }
                }
                if (prefs && rng.bounded(4) == 0)
                    prefs->close();
                QApplication::setActiveWindow(w());
            }},
        {"resize", 5, true,
            [w](QRandomGenerator& rng) {
                const bool narrow = rng.bounded(2) == 0;
                const int width = narrow ? 40 + rng.bounded(500) : DesignWidth + rng.bounded(700);
                const int height = narrow ? 40 + rng.bounded(300) : DesignHeight + 40 + rng.bounded(500);
                w()->resize(width, height);
            }},
        {"drag a splitter", 5, true,
            [this, w](QRandomGenerator& rng) {
                if (rng.bounded(2) == 0)
                    dragNub(w()->nubInput, 0, rng.bounded(301) - 150);
                else
                    dragNub(w()->nubOutput, rng.bounded(501) - 250, 0);
            }},
        {"open or close the input area", 3, true,
            [w](QRandomGenerator& rng) {
                if (rng.bounded(2) == 0) {
                    w()->btnShowInput->click();
                } else {
                    QTest::mouseClick(w()->txtInputItemsLabel, Qt::LeftButton);
                }
            }},
        {"print", 1, true,
            [this](QRandomGenerator&) {
                const QString pdf = mOut.filePath(u"printed.pdf"_qs);
                QFile::remove(pdf);
                menuCommand(QStringLiteral("itemPrint"));
                if (QFile::exists(pdf)) {
                    QFile file(pdf);
                    require(file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-", u"The print is no PDF file"_qs);
                    ++mPrintedPdfs;
                }
            }},
        {"wait for the settings to be written", 1, false,
            [](QRandomGenerator&) {
                // The user waits out the save's delay; its work is done now rather than after it.
                auto* save = App::Instance()->findChild<QTimer*>(QStringLiteral("saveTimer"));
                require(save, u"The application has no save timer"_qs);
                QElapsedTimer clock;
                clock.start();
                while (save->isActive() && clock.elapsed() < 30000) {
                    save->start(0);
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                }
                require(!save->isActive(), u"The settings were never written"_qs);
            }},
        {"close and reopen the window", 2, false,
            [this, w](QRandomGenerator&) {
                w()->close();
                mQuitState = stateOf(w());
                delete w();
                openWindow();
            }},
        {"quit and start again", 2, false,
            [this, w](QRandomGenerator&) {
                quitApp();
                require(!w()->isVisible(), u"The window is still open after Quit"_qs);
                mQuitState = stateOf(w());
                checkSettingsFile();
                delete w();
                mApp.reset();
                PreferencesModule::Reset();
                start();
            }},
    };
    mTotalWeight = 0;
    mInterruptWeight = 0;
    for (const Action& action : mActions) {
        mTotalWeight += action.weight;
        if (action.interrupts)
            mInterruptWeight += action.weight;
    }
}

void TestMonkey::log(const QString& line)
{
    mRecent.push_back(line);
    if (mRecent.size() > 30)
        mRecent.pop_front();
    if (mLogAll)
        qInfo().noquote() << line;
}

void TestMonkey::perform(const Action& action, QRandomGenerator& rng, const QString& label)
{
    log(label + u' ' + QString::fromLatin1(action.name));
    action.run(rng);
}

// Where a long run spends its time, by kind of action (the action, its settling and its checks).
void TestMonkey::reportTimes() const
{
    QList<QPair<qint64, QString>> kinds;
    for (auto it = mTimeByAction.cbegin(); it != mTimeByAction.cend(); ++it)
        kinds.append({it.value(), QString::fromLatin1(it.key())});
    std::sort(kinds.begin(), kinds.end(), std::greater<>());
    QStringList shown;
    for (const auto& [ms, name] : kinds)
        shown.append(QStringLiteral("%1 %2 s").arg(name).arg(ms / 1000.0));
    qInfo().noquote() << u"monkey: time by action: "_qs + shown.join(u", ");
}

// Actions that go off from timers a little later, while whatever the next action starts (a read,
// a reload, a pane fill) may be under way. Each gets a generator of its own, seeded now, so that
// the sequence of choices doesn't depend on when the timers fire.
void TestMonkey::scheduleInterrupts(QRandomGenerator& rng)
{
    if (rng.bounded(3) != 0)
        return;
    const int count = 1 + rng.bounded(3);
    for (int i = 0; i < count; ++i) {
        const int delay = rng.bounded(40);
        const quint32 seed = rng.generate();
        ++mPendingInterrupts;
        QTimer::singleShot(delay, this, [this, seed] {
            --mPendingInterrupts;
            if (!window())
                return;
            QRandomGenerator own(seed);
            int pick = own.bounded(mInterruptWeight);
            for (const Action& action : mActions) {
                if (!action.interrupts)
                    continue;
                if (pick < action.weight) {
                    // A fault must not unwind through the event loop that called the timer.
                    try {
                        perform(action, own, QStringLiteral("%1.%2 (timer)").arg(mStep).arg(++mSubStep));
                    } catch (const Failure& f) {
                        if (mInterruptFailure.isEmpty())
                            mInterruptFailure = QString::fromLatin1(action.name) + u": "_qs + f.what;
                    } catch (const std::exception& e) {
                        if (mInterruptFailure.isEmpty())
                            mInterruptFailure
                                = QString::fromLatin1(action.name) + u" threw: "_qs + QString::fromUtf8(e.what());
                    }
                    return;
                }
                pick -= action.weight;
            }
        });
    }
}

// Runs the event loop until nothing is under way: no read, no pending reload or rebuild request,
// no pane fill, no timer of this test. False when that doesn't happen within a minute.
bool TestMonkey::settle()
{
    QElapsedTimer clock;
    clock.start();
    int quiet = 0;
    while (clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        MainWindow* w = window();
        QStringList busyWith;
        if (mPendingInterrupts > 0)
            busyWith << u"actions from timers"_qs;
        if (w && w->isRebuilding())
            busyWith << u"a rebuild"_qs;
        if (w && w->isBusy() && !w->isRebuilding())
            busyWith << u"the window's work"_qs;
        if (w && w->timerInvalidateInputItems->isActive())
            busyWith << u"the reorder's timer"_qs;
        if (w && !w->ChasingArrowsSel->isHidden())
            busyWith << u"a pane fill"_qs;
        mBusyWith = busyWith.join(u", ");
        const bool busy = !busyWith.isEmpty();
        // A user who waits for the live filter: its timer's work, done now rather than after the
        // rest of its half second.
        if (!busy && w && w->timerSearch->isActive()) {
            w->timerSearch->stop();
            w->ProcessFilter();
            quiet = 0;
            continue;
        }
        if (busy) {
            quiet = 0;
            QThread::msleep(1);
        } else if (++quiet >= 3) {
            return true;
        }
    }
    return false;
}

void TestMonkey::run()
{
    const quint32 seed = envNumber("MONKEY_SEED", DefaultSeed);
    const int actions = int(envNumber("MONKEY_ACTIONS", DefaultActions));
    qInfo().noquote() << QStringLiteral("monkey: seed %1, %2 actions").arg(seed).arg(actions);
    QRandomGenerator rng(seed);
    QElapsedTimer clock;
    clock.start();

    start();
    for (mStep = 1; mStep <= actions; ++mStep) {
        mSubStep = 0;
        int pick = rng.bounded(mTotalWeight);
        const Action* chosen = nullptr;
        for (const Action& action : mActions) {
            if (pick < action.weight) {
                chosen = &action;
                break;
            }
            pick -= action.weight;
        }
        QString failure;
        QElapsedTimer actionClock;
        actionClock.start();
        try {
            if (chosen->interrupts)
                scheduleInterrupts(rng);
            perform(*chosen, rng, QString::number(mStep));
            mTimeByAction[chosen->name] += actionClock.elapsed();
            QElapsedTimer settling;
            settling.start();
            const bool rested = settle();
            mTimeByAction["(settling)"] += settling.elapsed();
            if (!mInterruptFailure.isEmpty())
                throw Failure {u"in an action from a timer: "_qs + std::exchange(mInterruptFailure, QString())};
            if (!rested)
                throw Failure {u"The window never came to rest: "_qs + mBusyWith + u" never ended"_qs};
            if (!mInterruptFailure.isEmpty())
                throw Failure {u"in an action from a timer: "_qs + std::exchange(mInterruptFailure, QString())};
            if (mLogAll && window()) {
                MainWindow* w = window();
                const auto at = [w](QWidget* c) {
                    const QRect r(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size());
                    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                };
                log(QStringLiteral("      content %1x%2, input area %3 %4, output area %5, nubs %6 and %7")
                        .arg(w->centralWidget()->width())
                        .arg(w->centralWidget()->height())
                        .arg(w->btnShowInput->Value() ? u"open"_qs : u"closed"_qs, at(w->areaInput), at(w->areaOutput),
                            at(w->nubInput), at(w->nubOutput)));
            }
            checkAll();
        } catch (const Failure& f) {
            failure = f.what;
        } catch (const std::exception& e) {
            failure = u"the action threw: "_qs + QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty()) {
            qWarning().noquote() << "monkey: the last actions:";
            for (const QString& line : mRecent)
                qWarning().noquote() << "   " << line;
            QFAIL(qPrintable(
                QStringLiteral("seed %1, action %2 (%3): %4\n   replay: MONKEY_SEED=%1 MONKEY_ACTIONS=%2 tst_monkey")
                    .arg(seed)
                    .arg(mStep)
                    .arg(QString::fromLatin1(chosen->name), failure)));
        }
        if (mStep % 1000 == 0)
            qInfo().noquote() << QStringLiteral("monkey: %1 actions, %2 s").arg(mStep).arg(clock.elapsed() / 1000.0);
    }
    qInfo().noquote() << QStringLiteral("monkey: %1 actions clean in %2 s (%3 settings files read back, %4 prints)")
                             .arg(actions)
                             .arg(clock.elapsed() / 1000.0)
                             .arg(mSettingsChecks)
                             .arg(mPrintedPdfs);
    reportTimes();
}

void TestMonkey::checkAll()
{
    QElapsedTimer clock;
    const auto timed = [this, &clock](const char* name, void (TestMonkey::*check)()) {
        clock.start();
        (this->*check)();
        mTimeByAction[name] += clock.elapsed();
    };
    timed("(check) restored", &TestMonkey::checkRestored);
    timed("(check) list", &TestMonkey::checkList);
    timed("(check) counts", &TestMonkey::checkCounts);
    timed("(check) pane", &TestMonkey::checkPane);
    timed("(check) layout", &TestMonkey::checkLayout);
    timed("(check) settings file", &TestMonkey::checkSettingsFile);
}

// After a reopening or a restart the window shows what it had when it closed.
void TestMonkey::checkRestored()
{
    if (!mQuitState)
        return;
    const WindowState now = stateOf(window());
    const WindowState before = *mQuitState;
    mQuitState.reset();
    QStringList before_files, now_files;
    for (const auto& [path, checked] : before.files)
        before_files << path + (checked ? u" [x]"_qs : u" [ ]"_qs);
    for (const auto& [path, checked] : now.files)
        now_files << path + (checked ? u" [x]"_qs : u" [ ]"_qs);
    require(before_files == now_files, [&]() -> QString {
        return u"The restored input files differ: before "_qs + before_files.join(u", ") + u"; now "_qs
            + now_files.join(u", ");
    });
    require(before.filter == now.filter, [&]() -> QString {
        return u"The restored filter differs: "_qs + quoted(before.filter) + u" became "_qs + quoted(now.filter);
    });
    require(before.useFilter == now.useFilter && before.allWords == now.allWords && before.dupes == now.dupes
            && before.showInput == now.showInput,
        u"A restored check box or choice differs"_qs);
    require(before.since == now.since && before.until == now.until, [&]() -> QString {
        return u"The restored version range differs: "_qs + quoted(before.since + u" to "_qs + before.until)
            + u" became "_qs + quoted(now.since + u" to "_qs + now.until);
    });
}

// The table is the one the checked files give, with or without duplicates; the list shows the
// rows of the table that the filter's words give, in order, each with the table's cells.
void TestMonkey::checkList()
{
    MainWindow* w = window();
    const std::shared_ptr<const StringTable> table = w->Table();
    QStringList paths;
    for (const QFileInfo& file : w->ActiveFiles())
        paths.append(file.absoluteFilePath());
    // The files never change during a run: a set of files read once is known from then on.
    const QString key = paths.join(u'\n') + (w->btnShowDupes->isChecked() ? u"\ndupes"_qs : u"\nno dupes"_qs);
    if (!mExpectedTables.contains(key)) {
        if (mExpectedTables.size() > 64)
            mExpectedTables.clear();
        mExpectedTables.insert(key, TableBuild::Build(paths, !w->btnShowDupes->isChecked(), false));
    }
    const BuiltTable& expected = mExpectedTables[key];
    mExpectedWhyNot.clear();
    for (qsizetype i = 0; i < paths.size(); ++i)
        mExpectedWhyNot.insert(paths.at(i), expected.whyNot.value(i));
    if (mVerifiedTable.lock() != table || mVerifiedKey != key) {
        mVerifiedTable.reset();
        mFilteredKey.clear();
        require(table->RowCount() == expected.table->RowCount(), [&]() -> QString {
            return QStringLiteral("The table has %1 rows; the checked files give %2")
                .arg(table->RowCount())
                .arg(expected.table->RowCount());
        });
        QString got, want;
        for (int row = 0; row < table->RowCount(); ++row) {
            table->GetRow(got, row);
            expected.table->GetRow(want, row);
            require(got == want, [&]() -> QString {
                return QStringLiteral("Table row %1 is %2; the files give %3").arg(row).arg(quoted(got), quoted(want));
            });
        }
        mVerifiedTable = table;
        mVerifiedKey = key;
    }

    // With live filtering off, words typed and not yet applied with OK don't count yet.
    if (w->btnOk->isVisible() && w->btnOk->isEnabled())
        return;
    QStringList words
        = w->btnUseFilter->isChecked() ? StringTableHelpers::FilterWords(w->txtFilter->text()) : QStringList();
    StringTableHelpers::CleanWords(words);
    // With notes of several products the list narrows to the product chosen, and only then to a range.
    const QString product = w->ShownProduct();
    const VersionRange range = w->HasSeveralProducts() && product.isEmpty()
        ? VersionRange()
        : VersionRange(w->boxSince->currentText(), w->boxUntil->currentText());
    const QString filterKey = words.join(u'\n') + (w->btnAllWords->isChecked() ? u"\nall\n"_qs : u"\nany\n"_qs)
        + range.Since() + u'\n' + range.Until() + u'\n' + product;
    if (mFilteredKey != filterKey || mFilteredKey.isEmpty()) {
        mFilteredRows = table->ColCount() == 0
            ? QList<int>()
            : StringTableHelpers::FilterRows(*table, words, w->btnAllWords->isChecked(), nullptr, range);
        if (!product.isEmpty())
            mFilteredRows = Products::RowsOf(*table, mFilteredRows, product);
        mFilteredKey = filterKey;
    }
    const QList<int>& rows = mFilteredRows;
    ListBox* list = w->boxContents;
    require(list->ListCount() == rows.size(), [&]() -> QString {
        return QStringLiteral(
            "The list shows %1 rows; the filter %2 gives %3 of the table's %4 (processing suspended: %5; "
            "the list's words %6, OK %7, live filtering %8, its timer %9)")
            .arg(list->ListCount())
            .arg(quoted(words.join(u'|')))
            .arg(rows.size())
            .arg(table->RowCount())
            .arg(w->ProcessingIsSuspended)
            .arg(quoted(w->mMarkedCells->Words().join(u'|')),
                w->btnOk->isVisible() ? (w->btnOk->isEnabled() ? u"enabled"_qs : u"disabled"_qs) : u"hidden"_qs,
                w->LiveFilteringIsOn() ? u"on"_qs : u"off"_qs, w->timerSearch->isActive() ? u"running"_qs : u"idle"_qs);
    });
    for (int i = 0; i < rows.size(); ++i) {
        require(list->CellTag(i, 0).toInt() == rows.at(i), [&]() -> QString {
            return QStringLiteral("List row %1 shows table row %2; the filter gives %3")
                .arg(i)
                .arg(list->CellTag(i, 0).toInt())
                .arg(rows.at(i));
        });
    }
    // What the rows show: some forty spread over the list, others at each action, the first and
    // the last always.
    const int step = std::max(1, int(rows.size()) / 40);
    QList<int> shown;
    if (!rows.isEmpty())
        shown << 0 << int(rows.size()) - 1;
    for (int i = mStep % step; i < rows.size(); i += step)
        shown << i;
    for (int i : std::as_const(shown)) {
        // A cell shows on one line: its line feeds show as spaces. With several products the
        // product comes first.
        const int productColumns = w->HasSeveralProducts() ? 1 : 0;
        if (productColumns > 0) {
            require(list->Cell(i, 0) == table->Product(rows.at(i)), [&]() -> QString {
                return QStringLiteral("List row %1 names the product %2, not the table's %3")
                    .arg(i)
                    .arg(quoted(list->Cell(i, 0)), quoted(table->Product(rows.at(i))));
            });
        }
        for (int c = 0; c < table->ColCount(); ++c) {
            const QString cell = StringTableHelpers::Item(*table, rows.at(i), c).replace(u'\n', u' ');
            require(list->Cell(i, c + productColumns) == cell, [&]() -> QString {
                return QStringLiteral("List row %1 column %2 is %3, not the table's %4")
                    .arg(i)
                    .arg(c + productColumns)
                    .arg(quoted(list->Cell(i, c + productColumns)), quoted(cell));
            });
        }
    }
}

void TestMonkey::checkCounts()
{
    MainWindow* w = window();
    require(
        w->txtItemCount->text() == QString::number(w->boxContents->ListCount()) + u" items shown", [&]() -> QString {
            return u"The count says "_qs + quoted(w->txtItemCount->text())
                + QStringLiteral(" with %1 rows shown").arg(w->boxContents->ListCount());
        });
    // Files that could not be read are named, and counted apart.
    int active = 0;
    int notRead = 0;
    for (const QFileInfo& file : w->ActiveFiles())
        (mExpectedWhyNot.value(file.absoluteFilePath()).isEmpty() ? active : notRead) += 1;
    const QString label = (active >= 2 ? QString::number(active) + u" input files"_qs : u"Input file"_qs)
        + (notRead > 0 ? QStringLiteral(" (%1 not read)").arg(notRead) : QString()) + u':';
    require(w->txtInputItemsLabel->text() == label, [&]() -> QString {
        return u"The input count says "_qs + quoted(w->txtInputItemsLabel->text())
            + QStringLiteral(" with %1 checked files read").arg(active);
    });
    if (!w->ActiveFiles().isEmpty() && !w->ShowingFullPaths()) {
        QStringList names;
        for (const QFileInfo& file : w->ActiveFiles()) {
            const bool read = mExpectedWhyNot.value(file.absoluteFilePath()).isEmpty();
            names.append(file.fileName() + (read ? QString() : u" (not read)"_qs));
        }
        require(w->txtInputItems->text() == names.join(u",   "), [&]() -> QString {
            return u"The names line says "_qs + quoted(w->txtInputItems->text()) + u", not "_qs
                + quoted(names.join(u",   "));
        });
    }
    require(w->txtInputItems->isVisible() != w->txtReadProgress->isVisible() || !w->isVisible(),
        u"The names line and the progress line are both shown or both hidden at rest"_qs);
}

// The pane holds the summaries of the selected notes, in the list's order, and its label counts
// them; after a cancelled fill, the first of them, as many as the label says.
void TestMonkey::checkPane()
{
    MainWindow* w = window();
    const std::shared_ptr<const StringTable> table = w->Table();
    const QList<int> selected = w->boxContents->SelectedRows();
    const QString label = w->txtSelectedLabel->text();
    static const QRegularExpression counted(QStringLiteral("^(\\d+) (notes selected|note selected:|notes selected:)$"));
    const QRegularExpressionMatch match = counted.match(label);
    require(match.hasMatch(), [&]() -> QString { return u"The pane's label says "_qs + quoted(label); });
    const int shown = match.captured(1).toInt();
    const QString wording = shown == 0 ? u"notes selected"_qs
        : shown == 1                   ? u"note selected:"_qs
                                       : u"notes selected:"_qs;
    require(match.captured(2) == wording, [&]() -> QString { return u"The pane's label says "_qs + quoted(label); });
    if (mPaneMayBePartial) {
        require(shown <= selected.size(), [&]() -> QString {
            return QStringLiteral("The pane counts %1 notes of %2 selected").arg(shown).arg(selected.size());
        });
    } else {
        require(shown == selected.size(), [&]() -> QString {
            return QStringLiteral("The pane counts %1 notes with %2 selected").arg(shown).arg(selected.size());
        });
    }
    if (shown == selected.size())
        mPaneMayBePartial = false;
    QStringList summaries;
    for (int i = 0; i < shown; ++i) {
        const int row = w->boxContents->CellTag(selected.at(i), 0).toInt();
        require(row >= 0 && row < table->RowCount(),
            [&]() -> QString { return QStringLiteral("A selected row has the tag %1").arg(row); });
        summaries.append(table->RowSummary(row));
    }
    const QString expected = asPlainText(summaries.join(u"\n\n----------\n\n"_qs));
    const QString pane = asPlainText(w->txtSelected->toPlainText());
    require(pane == expected, [&]() -> QString {
        return u"The pane holds "_qs + quoted(pane) + u"; the selection gives "_qs + quoted(expected);
    });
}

// From the design size up, every shown control lies inside the window's content and none covers
// another of the same container.
void TestMonkey::checkLayout()
{
    MainWindow* w = window();
    if (!w->isVisible())
        return;
    QWidget* canvas = w->centralWidget();
    if (canvas->width() < DesignWidth || canvas->height() < DesignHeight)
        return;
    const QRect inside = canvas->rect();
    for (QWidget* container : {canvas, w->areaInput, w->areaOutput}) {
        if (!container->isVisible())
            continue;
        QList<QWidget*> controls;
        for (QObject* child : container->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (!control || !control->isVisible() || control->isWindow() || control == w->areaInput
                || control == w->areaOutput || control->geometry().isEmpty())
                continue;
            controls.append(control);
        }
        for (QWidget* control : controls) {
            // A control beyond its area's edge is cut off by it.
            require(container->rect().contains(control->geometry()), [&]() -> QString {
                return QStringLiteral("%1 at %2,%3 %4x%5 lies beyond its area (%6x%7)")
                    .arg(control->objectName())
                    .arg(control->x())
                    .arg(control->y())
                    .arg(control->width())
                    .arg(control->height())
                    .arg(container->width())
                    .arg(container->height());
            });
            const QRect at(control->mapTo(canvas, QPoint(0, 0)), control->size());
            require(inside.contains(at), [&]() -> QString {
                return QStringLiteral("%1 at %2,%3 %4x%5 is outside the window's content (%6x%7)")
                    .arg(control->objectName())
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height())
                    .arg(inside.width())
                    .arg(inside.height());
            });
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QRect a = drawnRect(controls.at(i));
                const QRect b = drawnRect(controls.at(j));
                require(!a.intersects(b), [&]() -> QString {
                    return QStringLiteral("%1 (%2,%3 %4x%5) overlaps %6 (%7,%8 %9x%10)")
                        .arg(controls.at(i)->objectName())
                        .arg(a.x())
                        .arg(a.y())
                        .arg(a.width())
                        .arg(a.height())
                        .arg(controls.at(j)->objectName())
                        .arg(b.x())
                        .arg(b.y())
                        .arg(b.width())
                        .arg(b.height());
                });
            }
        }
    }
}

// A settings file that was written reads back whole: when nothing changed since, it holds exactly
// what the store holds.
void TestMonkey::checkSettingsFile()
{
    Preferences* store = PreferencesModule::Existing();
    if (!store)
        return;
    const QFileInfo file(store->PrefsFolderItem().absoluteFilePath());
    if (!file.exists())
        return;
    if (file.lastModified() == mSettingsSeen && file.size() == mSettingsSizeSeen)
        return;
    Preferences readBack;
    require(readBack.ReadFile(file.absoluteFilePath()), u"The settings file can't be read back"_qs);
    // Reading yields to the event loop, where a save may write the file anew: what was read is
    // then older than the store, and the next check reads the file again.
    const QFileInfo after(file.absoluteFilePath());
    if (after.lastModified() != file.lastModified() || after.size() != file.size())
        return;
    mSettingsSeen = file.lastModified();
    mSettingsSizeSeen = file.size();
    ++mSettingsChecks;
    if (store->HasUnsavedChanges())
        return;
    QStringList missing;
    for (const auto& [key, value] : store->Items()) {
        QString stored;
        readBack.GetPref(key, stored);
        if (stored != value)
            missing.append(key + u'=' + quoted(value) + u" read back as "_qs + quoted(stored));
    }
    require(missing.isEmpty(),
        [&]() -> QString { return u"The settings file doesn't read back whole: "_qs + missing.join(u"; "); });
    require(readBack.Items().size() == store->Items().size(), [&]() -> QString {
        return QStringLiteral("The settings file holds %1 settings; the store %2")
            .arg(readBack.Items().size())
            .arg(store->Items().size());
    });
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"

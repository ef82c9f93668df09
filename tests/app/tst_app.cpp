// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"
#include "FileArguments.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Menu.h"
#include "MenuDispatch.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "SingleInstance.h"
#include "WindowIdle.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Builds the path of a sample file in the examples folder, whose location the build passes in as
// QUORLIN_EXAMPLES.
QString example(const QString& name)
{
    return QDir(QStringLiteral(QUORLIN_EXAMPLES)).filePath(name);
}

// Gives an empty array when the file can't be opened, so a preferences file that isn't written yet
// reads as holding nothing, and the polling checks below simply try again.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of the "InputFiles" line of a preferences file, top row first.
QStringList storedInputFiles(const QByteArray& content)
{
    QStringList files;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.startsWith("InputFiles\t"))
            continue;
        // Skips "InputFiles" and its tab, 11 characters. The fields come in pairs, an encoded path
        // and a flag after it. A last field without a partner is ignored. Prepending reverses the
        // stored order, so the pair stored last comes first.
        const QList<QByteArray> fields = line.mid(11).split('\t');
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
            files.prepend(MiscHelpers::Base64FolderItem(QString::fromLatin1(fields.at(i))).absoluteFilePath());
    }
    return files;
}

// What a crashed instance leaves behind: a socket file that nobody answers on.
void leaveDeadSocket(const QString& path)
{
    // Removes any old file at the path first, because bind fails on a path that exists. Errors of
    // socket, bind and close are not checked.
    const QByteArray bytes = QFile::encodeName(path);
    ::unlink(bytes.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address is zeroed first, and the copy leaves room for its last byte, so a path too long
    // for sun_path is cut short and still ends in a zero. Closing the socket without listening
    // leaves the file with no one behind it, so a connection to it is refused.
    std::memcpy(address.sun_path, bytes.constData(), std::min<size_t>(bytes.size(), sizeof address.sun_path - 1));
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// ... and its lock file, which nobody holds any more.
void leaveDeadLock(const QString& path)
{
    // The file is created or truncated. If it can't be opened, nothing is written and the test
    // runs without a lock file.
    QFile lock(path);
    if (lock.open(QIODevice::WriteOnly))
        lock.write("4194303\n");
}

} // namespace

// QtTest runs the private slots in the order they are declared. initTestCase runs once, and
// cleanup runs after each test function and after each data row. The temporary home in mHome lasts
// for the whole test case and is removed with the test object.
class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void startAndQuit_storesTheWindowState();
    void openCommand_addsThePickedFile();
    void documentsHandedOver_addedTogetherAndMissingOnesSaySo_data();
    void documentsHandedOver_addedTogetherAndMissingOnesSaySo();
    void documentsHandedOver_folderStandsForItsFiles();
    void fileNameNotUtf8_reachesTheWindow();
    void helpTwice_showsOneWindow();
    void preferencesCommand_togglesTheWindow();
    void aboutBox_isModalAndOffersHelp();
    void aboutShortcut_worksFromTheFilterField();
    void secondStart_handsItsFilesOver_data();
    void secondStart_handsItsFilesOver();
    void fileNameNotUtf8_reachesTheRunningProgram_data();
    void fileNameNotUtf8_reachesTheRunningProgram();
    void twoStartsAtOnce_oneStaysUpWithBothFiles();
    void changes_reachTheFileWithoutQuitting_data();
    void changes_reachTheFileWithoutQuitting();
    void storedPlacesOffTheScreen_comeBackOntoIt_data();
    void storedPlacesOffTheScreen_comeBackOntoIt();

private:
    // Opens a fresh App and builds the main window. beforeWindow runs after the preferences are
    // cleared and before the window exists, so what it stores is what the window reads.
    void start(const std::function<void()>& beforeWindow = {});
    QString prefsPath() const { return PreferencesModule::Prefs().PrefsFolderItem().absoluteFilePath(); }
    QTemporaryDir mHome;
    std::unique_ptr<App> mApp;
};

// HOME is set before any App is made, so that the preferences and the folders derived from HOME
// fall inside the temporary folder.
void TestApp::initTestCase()
{
    qputenv("HOME", mHome.path().toUtf8());
    // The hand-over's socket goes in the user's runtime folder, one of the test's own here.
    const QString runtime = mHome.filePath(u"run"_qs);
    QVERIFY(QDir().mkpath(runtime));
    // The runtime folder is made readable, writable and searchable by its owner only, as a runtime
    // folder is expected to be.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // Test mode sends the standard writable locations to test folders of their own, and the config
    // one is created so the preferences can be written there.
    QStandardPaths::setTestModeEnabled(true);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void TestApp::start(const std::function<void()>& beforeWindow)
{
    // Open runs before Clear, so whatever it read from an earlier test's file is dropped. The
    // shared menu and the settings hook must be in place before Instance creates the window.
    mApp = std::make_unique<App>();
    mApp->Open();
    PreferencesModule::Prefs().Clear();
    if (beforeWindow)
        beforeWindow();
    MainWindow::SetSharedMenu(Menu::Instance().Dispatch(), Menu::Instance().Bar());
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    MainWindow::Instance();
}

void TestApp::cleanup()
{
    // The window goes first, while the App it belongs to still exists. The preferences module is
    // reset last, so the next test starts with none.
    delete MainWindow::Existing();
    mApp.reset();
    PreferencesModule::Reset();
}

// Quit hides the window, but the file is checked only after Close. The test expects both keys to
// be there then.
void TestApp::startAndQuit_storesTheWindowState()
{
    start();
    QCOMPARE(Menu::Instance().Dispatch()->Item(QStringLiteral("FileQuit"))->text(), u"Quit Quorlin"_qs);
    mApp->OpenDocument(QFileInfo(example(u"REALbasic 2008r1 Release Notes.txt"_qs)));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 1);
    QVERIFY(mApp->HandleMenuCommand(QStringLiteral("FileQuit")));
    QVERIFY(!MainWindow::Existing()->isVisible());
    mApp->Close();
    QFile file(PreferencesModule::Prefs().PrefsFolderItem().absoluteFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("InputFiles\t"));
    QVERIFY(content.contains("FilterText"));
}

void TestApp::openCommand_addsThePickedFile()
{
    start();
    // The empty window tells of this command as the File menu shows it.
    QVERIFY(MainWindow::Existing()->txtInputItems->text().endsWith(u"File \u25B8 Open Release Note File\u2026"_qs));
    // An open dialog that returns an empty name stands for a cancelled pick, and it must add no
    // row.
    App::SetOpenDialog([] { return QString(); });
    QVERIFY(mApp->HandleMenuCommand(QStringLiteral("itemOpen")));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 0);
    // A picked file becomes one row, and that row is checked.
    App::SetOpenDialog([] { return example(u"REALbasic 2008r2 Release Notes.txt"_qs); });
    mApp->HandleMenuCommand(QStringLiteral("itemOpen"));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 1);
    QVERIFY(MainWindow::Existing()->boxInputItems->CellCheck(0, 0));
}

void TestApp::documentsHandedOver_addedTogetherAndMissingOnesSaySo_data()
{
    // With 25 missing files the message must say "25 files" and "and 15 more": the 10 listed by
    // name are taken from 25. With 1 missing file, only its path is looked for.
    QTest::addColumn<int>("missing");
    QTest::newRow("one missing") << 1;
    QTest::newRow("many missing") << 25;
}

// A hand-over of several files reads them once, and the files that aren't there say so in the
// window instead of vanishing, in one message however many they are.
void TestApp::documentsHandedOver_addedTogetherAndMissingOnesSaySo()
{
    QFETCH(int, missing);
    start();
    MainWindow* window = MainWindow::Existing();
    // Waiting for idle before the spy is attached keeps a TableShown from the opening out of the
    // count.
    QVERIFY(WaitUntilIdle(window));
    QSignalSpy shown(window, &MainWindow::TableShown);
    MessageBoxCapture capture;
    // The missing files sit between two real ones, so files.at(1) is the first missing file, and
    // the real files on both sides must still be added.
    QList<QFileInfo> files {QFileInfo(example(u"REALbasic 2008r2 Release Notes.txt"_qs))};
    for (int i = 0; i < missing; ++i)
        files.append(QFileInfo(mHome.filePath(u"no such notes %1.txt"_qs.arg(i))));
    files.append(QFileInfo(example(u"REALbasic 2008r3 Release Notes.txt"_qs)));
    mApp->OpenDocuments(files);
    QCOMPARE(capture.messages().size(), 1);
    const QString said = capture.messages().first().message + u'\n' + capture.messages().first().explanation;
    QVERIFY2(said.contains(files.at(1).absoluteFilePath()), qPrintable(said));
    if (missing > 10) {
        QVERIFY2(said.contains(u"%1 files"_qs.arg(missing)), qPrintable(said));
        QVERIFY2(said.contains(u"and %1 more"_qs.arg(missing - 10)), qPrintable(said));
    }
    QVERIFY(WaitUntilIdle(window));
    QCOMPARE(window->boxInputItems->ListCount(), 2);
    // A single TableShown for both real files shows they were read in one pass and not once each.
    QCOMPARE(shown.size(), 1);
}

// A folder named on the command line or handed over is one row of the input list that reads the
// release notes under it, without a word about it not being a file.
void TestApp::documentsHandedOver_folderStandsForItsFiles()
{
    QVERIFY(QDir().mkpath(mHome.filePath(u"project/doc"_qs)));
    {
        QFile file(mHome.filePath(u"project/doc/CHANGELOG.md"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has two release headings, and the contents list below is expected to show two
        // rows for the one folder row.
        file.write("## 1.1.0\n\n- Adds folders\n\n## 1.0.0\n\n- First release\n");
    }
    start();
    MainWindow* window = MainWindow::Existing();
    MessageBoxCapture capture;
    mApp->OpenDocuments({QFileInfo(mHome.filePath(u"project"_qs))});
    QVERIFY(WaitUntilIdle(window));
    QCOMPARE(capture.messages().size(), 0);
    QCOMPARE(window->boxInputItems->ListCount(), 1);
    QCOMPARE(window->boxContents->ListCount(), 2);
}

// The system may name a file with bytes that aren't UTF-8; the window takes it all the same, and
// reads it.
void TestApp::fileNameNotUtf8_reachesTheWindow()
{
    const QByteArray folder = QFile::encodeName(mHome.path());
    // The name is built from raw bytes that aren't valid UTF-8, so it is opened with fopen. The
    // QFile takes over the handle and closes it when the block ends.
    const QByteArray name = folder + "/notes \xFF\xE9.txt";
    const QByteArray text = "[Fix][All] Menus: fixed in the byte file\n";
    {
        QFile file;
        QVERIFY(file.open(::fopen(name.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(text);
    }
    const QFileInfo info = FileArguments::ToFileInfo(name);
    QVERIFY(info.isFile());
    // The test expects the stray bytes to be spelled as escapes in the shown name.
    QCOMPARE(info.fileName(), u"notes \\xff\\xe9.txt"_qs);
    QCOMPARE(readFile(info.filePath()), text);
    // The same file gets the same name at every start, another file of that name another one.
    QCOMPARE(FileArguments::ToFileInfo(name).filePath(), info.filePath());
    QVERIFY(QDir().mkpath(mHome.filePath(u"other"_qs)));
    // The same bytes in another folder must give a different file path.
    QVERIFY(FileArguments::ToFileInfo(folder + "/other/notes \xFF\xE9.txt").filePath() != info.filePath());
    // A name that is UTF-8 is taken as it is.
    QCOMPARE(FileArguments::ToFileInfo(folder + "/caf\xC3\xA9.txt").filePath(), mHome.filePath(u"caf\u00e9.txt"_qs));

    start();
    MainWindow* window = MainWindow::Existing();
    MessageBoxCapture capture;
    mApp->OpenDocuments(FileArguments::ToFileInfos({name}));
    QVERIFY(WaitUntilIdle(window));
    ::unlink(name.constData()); // a name Qt can't spell, so the folder can't remove it
    QCOMPARE(capture.messages().size(), 0);
    QCOMPARE(window->boxInputItems->ListCount(), 1);
    QCOMPARE(window->boxContents->ListCount(), 1);
}
// A second Help command must bring up the same window. Once it is closed, the QPointer clears only
// after the window is deleted, which the event loop does later, so QTRY waits for that. A new
// command then makes a new window, which is closed so it doesn't outlive the test.
void TestApp::helpTwice_showsOneWindow()
{
    start();
    mApp->HandleMenuCommand(QStringLiteral("itemHelp"));
    QPointer<QWidget> first = mApp->HelpWindow;
    QVERIFY(first);
    mApp->HandleMenuCommand(QStringLiteral("itemHelp"));
    QCOMPARE(mApp->HelpWindow.data(), first.data());
    first->close();
    QTRY_VERIFY(!first);
    mApp->HandleMenuCommand(QStringLiteral("itemHelp"));
    QVERIFY(mApp->HelpWindow);
    mApp->HelpWindow->close();
}

void TestApp::preferencesCommand_togglesTheWindow()
{
    start();
    mApp->HandleMenuCommand(QStringLiteral("itemPreferences"));
    QPointer<PreferencesWindow> window = PreferencesWindow::Current();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The Preferences window in front takes the command itself and closes.
    QVERIFY(window->HandleMenuCommand(QStringLiteral("itemPreferences")));
    QTRY_VERIFY(!window || !window->isVisible());
}

void TestApp::aboutBox_isModalAndOffersHelp()
{
    start();
    bool wasModal = false;
    // The timer is set before the command, because the modal About box blocks in its own event
    // loop. The timer fires inside that loop. The Help button is clicked when there is one;
    // otherwise the box is only closed, and then the HelpWindow check fails.
    QTimer::singleShot(50, this, [&wasModal] {
        QWidget* modal = QApplication::activeModalWidget();
        wasModal = modal != nullptr;
        if (modal) {
            if (auto* help = modal->findChild<QAbstractButton*>(QStringLiteral("btnHelp")))
                help->click();
            else
                modal->close();
        }
    });
    mApp->HandleMenuCommand(QStringLiteral("itemAbout"));
    QVERIFY(wasModal);
    QVERIFY(mApp->HelpWindow);
    mApp->HelpWindow->close();
}

void TestApp::aboutShortcut_worksFromTheFilterField()
{
    start();
    MainWindow* window = MainWindow::Existing();
    // The window must be active and the filter field must have focus, so that Ctrl+/ goes to the
    // field and not somewhere else.
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QLineEdit* filter = window->findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    QVERIFY(filter);
    filter->setFocus();
    QTRY_VERIFY(filter->hasFocus());
    bool shown = false;
    QTimer::singleShot(100, this, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    QTest::keyClick(filter, Qt::Key_Slash, Qt::ControlModifier);
    QTRY_VERIFY(shown);
}

void TestApp::secondStart_handsItsFilesOver_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("one file") << QStringList {example(u"REALbasic 2008r2 Release Notes.txt"_qs)} << 0 << QString();
    QStringList many;
    // i runs from 0 to 100000 inclusive, which is 100001 names. Base 36 keeps each name at a few
    // characters, so the whole list stays within what exec accepts.
    for (int i = 0; i <= 100000; ++i)
        many.append(u"/"_qs + QString::number(i, 36)); // short, to stay within what exec takes
    QTest::newRow("more files than one start may hand over")
        << many << 1 << u"quorlin: 100001 files are more than one start can hand to the running Quorlin"_qs;
}

// The real program: a second start hands its files to the first and ends at once; files beyond
// what one hand-over carries are refused, with a message.
void TestApp::secondStart_handsItsFilesOver()
{
    QFETCH(QStringList, files);
    QFETCH(int, status);
    QFETCH(QString, said);
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both processes share one environment: an offscreen display, the temporary home and a config
    // folder of their own. So the second finds the first's socket.
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"HOME"_qs, mHome.path());
    env.insert(u"XDG_CONFIG_HOME"_qs, mHome.filePath(u"smoke-config"_qs));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(QUORLIN_BINARY), {example(u"REALbasic 2008r1 Release Notes.txt"_qs)});
    QVERIFY(first.waitForStarted(10000));
    // Wait until the first instance listens.
    const QString name = SingleInstance(mHome.filePath(u"smoke-config"_qs), nullptr).SocketPath();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&name] {
            QLocalSocket probe;
            probe.connectToServer(name);
            return probe.waitForConnected(200);
        }(),
        20000);
    QCOMPARE(first.state(), QProcess::Running);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QUORLIN_BINARY), files);
    // The second start must end by itself while the first keeps running.
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), status);
    const QString err = QString::fromUtf8(second.readAllStandardError());
    QVERIFY2(said.isEmpty() || err.startsWith(said), qPrintable(err));
    QCOMPARE(first.state(), QProcess::Running);
    // terminate asks the process to quit. kill follows only if it hasn't ended within five
    // seconds.
    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
}

void TestApp::fileNameNotUtf8_reachesTheRunningProgram_data()
{
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("named at the first start") << false;
    QTest::newRow("handed over by a second start") << true;
}

// The real program, given a name that isn't UTF-8 in argv, keeps the file among its input files.
void TestApp::fileNameNotUtf8_reachesTheRunningProgram()
{
    QFETCH(bool, handedOver);
    QTemporaryDir home;
    const QString config = home.filePath(u"config"_qs);
    QVERIFY(QDir().mkpath(config));
    const QByteArray text = "[Fix][All] Menus: fixed in the byte file\n";
    // The name has one byte that isn't valid UTF-8. The shell argument below rebuilds the same
    // name.
    const QByteArray name = QFile::encodeName(home.path()) + "/notes\xFF.txt";
    {
        QFile file;
        QVERIFY(file.open(::fopen(name.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(text);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"HOME"_qs, home.path());
    env.insert(u"XDG_CONFIG_HOME"_qs, config);
    // QProcess passes arguments as text; the shell puts the byte back.
    const QStringList byteArgument {u"-c"_qs, u"exec \"$0\" \"$1$(printf '\\377').txt\""_qs,
        QStringLiteral(QUORLIN_BINARY), home.filePath(u"notes"_qs)};

    QProcess first;
    first.setProcessEnvironment(env);
    // When handed over, the first start gets an ordinary file. Only the second start carries the
    // raw name.
    if (handedOver)
        first.start(QStringLiteral(QUORLIN_BINARY), {example(u"REALbasic 2008r1 Release Notes.txt"_qs)});
    else
        first.start(u"/bin/sh"_qs, byteArgument);
    QVERIFY(first.waitForStarted(10000));
    const QString prefs = QDir(config).filePath(u"Quorlin Preferences"_qs);
    if (handedOver) {
        // Waiting until the first start has stored its own file means it is up and owns the
        // settings before the second start tries to hand over.
        QTRY_VERIFY_WITH_TIMEOUT(storedInputFiles(readFile(prefs)).size() == 1, 30000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(u"/bin/sh"_qs, byteArgument);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
    }
    const int files = handedOver ? 2 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(storedInputFiles(readFile(prefs)).size() == files, 30000);
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
    // The stored name is one the program can spell, and it reads the file.
    const QString stored = storedInputFiles(readFile(prefs)).first();
    // The test expects the stored name to spell the byte as an escape, and reading through that
    // name must still give the file's contents.
    QVERIFY2(stored.endsWith(u"notes\\xff.txt"_qs), qPrintable(stored));
    QCOMPARE(readFile(stored), text);
    ::unlink(name.constData());
}

// Two starts at the same moment, after a crash left its lock and socket behind: one of them owns
// the settings and holds both files, the other hands its file over and ends. The owner writes the
// files a moment later on its own, so killing it outright loses nothing.
void TestApp::twoStartsAtOnce_oneStaysUpWithBothFiles()
{
    const QString files[2]
        = {example(u"REALbasic 2008r1 Release Notes.txt"_qs), example(u"REALbasic 2008r2 Release Notes.txt"_qs)};
    // The race is run four times with a fresh home each round, since one round may happen to start
    // the two in a harmless order.
    for (int round = 0; round < 4; ++round) {
        QTemporaryDir home;
        const QString config = home.filePath(u"config"_qs);
        QVERIFY(QDir().mkpath(config));
        // This SingleInstance only supplies the lock and socket paths for the config folder, so
        // the leftovers go where the real starts will look.
        SingleInstance probe(config, nullptr);
        leaveDeadLock(probe.LockFilePath());
        leaveDeadSocket(probe.SocketPath());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        env.insert(u"HOME"_qs, home.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, config);
        QProcess starts[2];
        for (int i = 0; i < 2; ++i) {
            starts[i].setProcessEnvironment(env);
            starts[i].start(QStringLiteral(QUORLIN_BINARY), {files[i]});
        }
        for (QProcess& p : starts)
            QVERIFY(p.waitForStarted(10000));
        // Whichever start ends first is taken as the one that handed over. It must have exited
        // normally with code 0 while the other still runs.
        QTRY_VERIFY_WITH_TIMEOUT(
            starts[0].state() == QProcess::NotRunning || starts[1].state() == QProcess::NotRunning, 30000);
        const int ended = starts[0].state() == QProcess::NotRunning ? 0 : 1;
        QProcess& owner = starts[1 - ended];
        QCOMPARE(starts[ended].exitStatus(), QProcess::NormalExit);
        QCOMPARE(starts[ended].exitCode(), 0);
        QCOMPARE(owner.state(), QProcess::Running);

        const QString prefs = QDir(config).filePath(u"Quorlin Preferences"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(storedInputFiles(readFile(prefs)).size() == 2, 60000);
        QCOMPARE(owner.state(), QProcess::Running);
        // kill gives the owner no chance to save on the way out, so the file must already hold
        // both files. It is checked sorted, because the order depends on who won.
        owner.kill();
        QVERIFY(owner.waitForFinished(10000));
        QStringList stored = storedInputFiles(readFile(prefs));
        stored.sort();
        QCOMPARE(stored, (QStringList {files[0], files[1]}));
    }
}

void TestApp::changes_reachTheFileWithoutQuitting_data()
{
    // Each row makes one kind of change: typed filter text, a preference, a handed-over file, or a
    // window move. Each must reach the file with no quit.
    QTest::addColumn<QString>("change");
    QTest::newRow("filter typed") << QStringLiteral("type");
    QTest::newRow("setting changed") << QStringLiteral("setting");
    QTest::newRow("file handed over") << QStringLiteral("file");
    QTest::newRow("window moved") << QStringLiteral("move");
}

void TestApp::changes_reachTheFileWithoutQuitting()
{
    QFETCH(QString, change);
    start();
    MainWindow* window = MainWindow::Existing();
    const QString file = example(u"REALbasic 2008r1 Release Notes.txt"_qs);
    // The new place is offset from the current one, so the stored left edge has to change.
    const QPoint place = window->geometry().topLeft() + QPoint(21, 22);
    QByteArray expected;
    if (change == u"type")
        expected = "FilterText\tautosaved\n";
    else if (change == u"setting")
        expected = "textSize\t13\n";
    else if (change == u"file")
        expected = "InputFiles\t" + MiscHelpers::Base64SaveInfo(QFileInfo(file)).toLatin1() + "\ttrue\n";
    else
        expected = "MainWindowLeft\t" + QByteArray::number(place.x()) + '\n';
    // Whatever the opening wrote is on disk first, so that the file is known not to hold the change.
    QTRY_VERIFY_WITH_TIMEOUT(!PreferencesModule::Prefs().HasUnsavedChanges() && QFile::exists(prefsPath()), 10000);
    // The test waits until the opening's own save is on disk. Only then does the missing expected
    // line show that the file doesn't hold the change yet.
    QVERIFY(!readFile(prefsPath()).contains(expected));

    if (change == u"type") {
        window->txtFilter->selectAll();
        QTest::keyClicks(window->txtFilter, QStringLiteral("autosaved"));
    } else if (change == u"setting") {
        PreferencesModule::Prefs().SetPref(QStringLiteral("textSize"), 13);
    } else if (change == u"file") {
        mApp->OpenDocument(QFileInfo(file));
    } else {
        window->setGeometry(QRect(place, window->size()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(readFile(prefsPath()).contains(expected), 10000);
}

void TestApp::storedPlacesOffTheScreen_comeBackOntoIt_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("inputNubTop");
    QTest::addColumn<int>("outputNubLeft");
    // Rows place the window far outside any screen, or the splitter nubs far past or before the
    // window's edges.
    QTest::newRow("far below and left") << -32767 << 32767 << 100 << 400;
    QTest::newRow("far above and right") << 32767 << -32767 << 100 << 400;
    QTest::newRow("splitters beyond the window") << 10 << 10 << 99999 << 99999;
    QTest::newRow("splitters before the window") << 10 << 10 << -99999 << -99999;
}

void TestApp::storedPlacesOffTheScreen_comeBackOntoIt()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, inputNubTop);
    QFETCH(int, outputNubLeft);
    // The stored places are written after Clear and before the window is built, so the window
    // starts from them.
    start([&] {
        Preferences& store = PreferencesModule::Prefs();
        store.SetWindowPos(QStringLiteral("MainWindow"), QRect(left, top, 640, 480));
        store.SetPref(QStringLiteral("InputNubTop"), inputNubTop);
        store.SetPref(QStringLiteral("OutputNubLeft"), outputNubLeft);
    });
    MainWindow* window = MainWindow::Existing();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(window->geometry()),
        qPrintable(QStringLiteral("window at %1,%2").arg(window->x()).arg(window->y())));

    // Only the vertical bounds matter for the input nub. The horizontal ones start wide, and
    // whatever the connected handlers don't set stays permissive.
    int boundLeft = 0, boundTop = -100000, boundRight = 0, boundBottom = 100000;
    Q_EMIT window->nubInput->GetBounds(boundLeft, boundTop, boundRight, boundBottom);
    const int nubTop = window->nubInput->mapTo(window, QPoint(0, 0)).y();
    QVERIFY2(
        nubTop >= boundTop && nubTop + window->nubInput->height() <= boundBottom, qPrintable(QString::number(nubTop)));
    // The horizontal bounds are widened again for the output nub, whose left edge is the one
    // checked.
    boundLeft = -100000;
    boundRight = 100000;
    Q_EMIT window->nubOutput->GetBounds(boundLeft, boundTop, boundRight, boundBottom);
    const int nubLeft = window->nubOutput->mapTo(window, QPoint(0, 0)).x();
    QVERIFY2(nubLeft >= boundLeft && nubLeft + window->nubOutput->width() <= boundRight,
        qPrintable(QString::number(nubLeft)));
    // The notes list and the pane stay inside the window.
    QVERIFY(window->txtSelected->mapTo(window, QPoint(window->txtSelected->width(), 0)).x() <= window->width());
    QVERIFY(window->boxContents->width() > 0);

    // What is stored at quit is the place on the screen, not the one read.
    window->Save();
    QRect stored;
    PreferencesModule::Prefs().GetWindowPos(QStringLiteral("MainWindow"), stored, true);
    QVERIFY(screen.contains(stored));
}

QTEST_MAIN(TestApp)
#include "tst_app.moc"

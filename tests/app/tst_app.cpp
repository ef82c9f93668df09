// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"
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

QString example(const QString& name)
{
    return QDir(QStringLiteral(QUORLIN_EXAMPLES)).filePath(name);
}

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
        const QList<QByteArray> fields = line.mid(11).split('\t');
        for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
            files.prepend(MiscHelpers::Base64FolderItem(QString::fromLatin1(fields.at(i))).absoluteFilePath());
    }
    return files;
}

// What a crashed instance leaves behind: a socket file that nobody answers on.
void leaveDeadSocket(const QString& name)
{
    const QByteArray path = QFile::encodeName(QDir(QDir::tempPath()).filePath(name));
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// ... and its lock file, which nobody holds any more.
void leaveDeadLock(const QString& path)
{
    QFile lock(path);
    if (lock.open(QIODevice::WriteOnly))
        lock.write("4194303\n");
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void startAndQuit_storesTheWindowState();
    void openCommand_addsThePickedFile();
    void documentsHandedOver_addedTogetherAndMissingOnesSaySo();
    void helpTwice_showsOneWindow();
    void preferencesCommand_togglesTheWindow();
    void aboutBox_isModalAndOffersHelp();
    void aboutShortcut_worksFromTheFilterField();
    void secondStart_handsItsFilesOver();
    void handOver_carriesEveryPathWhole_data();
    void handOver_carriesEveryPathWhole();
    void handOver_whileHeld_arrivesAtRelease();
    void handOver_brokenMessages_data();
    void handOver_brokenMessages();
    void settingsFolder_hasOneOwner_data();
    void settingsFolder_hasOneOwner();
    void twoStartsAtOnce_oneStaysUpWithBothFiles();
    void changes_reachTheFileWithoutQuitting_data();
    void changes_reachTheFileWithoutQuitting();
    void storedPlacesOffTheScreen_comeBackOntoIt_data();
    void storedPlacesOffTheScreen_comeBackOntoIt();

private:
    void start(const std::function<void()>& beforeWindow = {});
    QString prefsPath() const { return PreferencesModule::Prefs().PrefsFolderItem().absoluteFilePath(); }
    QTemporaryDir mHome;
    std::unique_ptr<App> mApp;
};

void TestApp::initTestCase()
{
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void TestApp::start(const std::function<void()>& beforeWindow)
{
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
    delete MainWindow::Existing();
    mApp.reset();
    PreferencesModule::Reset();
}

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
    App::SetOpenDialog([] { return QString(); });
    QVERIFY(mApp->HandleMenuCommand(QStringLiteral("itemOpen")));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 0);
    App::SetOpenDialog([] { return example(u"REALbasic 2008r2 Release Notes.txt"_qs); });
    mApp->HandleMenuCommand(QStringLiteral("itemOpen"));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 1);
    QVERIFY(MainWindow::Existing()->boxInputItems->CellCheck(0, 0));
}

// A hand-over of several files reads them once, and a file that isn't there says so in the window
// instead of vanishing.
void TestApp::documentsHandedOver_addedTogetherAndMissingOnesSaySo()
{
    start();
    MainWindow* window = MainWindow::Existing();
    QVERIFY(window->WaitForTable());
    QSignalSpy shown(window, &MainWindow::TableShown);
    MessageBoxCapture capture;
    const QString missing = mHome.filePath(u"no such notes.txt"_qs);
    mApp->OpenDocuments({QFileInfo(example(u"REALbasic 2008r2 Release Notes.txt"_qs)), QFileInfo(missing),
        QFileInfo(example(u"REALbasic 2008r3 Release Notes.txt"_qs))});
    QCOMPARE(capture.messages().size(), 1);
    QVERIFY(capture.messages().first().message.contains(missing)
        || capture.messages().first().explanation.contains(missing));
    QVERIFY(window->WaitForTable());
    QCOMPARE(window->boxInputItems->ListCount(), 2);
    QCOMPARE(shown.size(), 1);
}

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

// The real program: a second start hands its file to the first and ends at once.
void TestApp::secondStart_handsItsFilesOver()
{
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"HOME"_qs, mHome.path());
    env.insert(u"XDG_CONFIG_HOME"_qs, mHome.filePath(u"smoke-config"_qs));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(QUORLIN_BINARY), {example(u"REALbasic 2008r1 Release Notes.txt"_qs)});
    QVERIFY(first.waitForStarted(10000));
    // Wait until the first instance listens.
    const QString name = SingleInstance::ServerNameFor(mHome.filePath(u"smoke-config"_qs));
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
    second.start(QStringLiteral(QUORLIN_BINARY), {example(u"REALbasic 2008r2 Release Notes.txt"_qs)});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
}

void TestApp::handOver_carriesEveryPathWhole_data()
{
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::newRow("one plain path") << QList<QByteArray> {"/notes/2008r1.txt"};
    QTest::newRow("a line feed inside") << QList<QByteArray> {"/notes/one\nname.txt", "/notes/b.txt"};
    QTest::newRow("line feeds at the end") << QList<QByteArray> {"/notes/a.txt\n\n", "/notes/b.txt"};
    QTest::newRow("tab and carriage return") << QList<QByteArray> {"/notes/a\tb\r.txt"};
    QTest::newRow("not UTF-8") << QList<QByteArray> {"/notes/caf\xe9 \xff\xfe.txt"};
    QTest::newRow("no files") << QList<QByteArray> {};
    QList<QByteArray> many;
    for (int i = 0; i < 2000; ++i)
        many.append("/notes/release " + QByteArray::number(i) + ".html");
    QTest::newRow("two thousand files") << many;
}

void TestApp::handOver_carriesEveryPathWhole()
{
    QFETCH(QList<QByteArray>, files);
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    SingleInstance second(config.path(), nullptr);
    bool handedOver = false;
    std::thread sender([&] { handedOver = second.HandOver(files); });
    const bool arrived = received.wait(10000);
    sender.join();
    QVERIFY(arrived);
    QVERIFY(handedOver);
    QCOMPARE(received.first().first().value<QList<QByteArray>>(), files);
}

// The owner holds what arrives while it sets itself up: the senders are answered at once, and the
// files reach the receiver when it is released, in the order they came.
void TestApp::handOver_whileHeld_arrivesAtRelease()
{
    QTemporaryDir config;
    SingleInstance running(config.path(), nullptr);
    QVERIFY(running.TryLock());
    QVERIFY(running.Listen());
    running.Hold();
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    const QList<QList<QByteArray>> sent {{"/notes/a.txt"}, {"/notes/b.txt", "/notes/c.html"}};
    for (const QList<QByteArray>& files : sent) {
        SingleInstance other(config.path(), nullptr);
        std::atomic<bool> done = false;
        bool handedOver = false;
        std::thread sender([&] {
            handedOver = other.HandOver(files);
            done = true;
        });
        // The sender's answer comes from the event loop, which is what runs while the owner sets up.
        const QDeadlineTimer deadline(20000);
        while (!done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        sender.join();
        QVERIFY(handedOver);
    }
    QCoreApplication::processEvents();
    QCOMPARE(received.count(), 0);

    running.Release();
    QCOMPARE(received.count(), 2);
    QCOMPARE(received.at(0).first().value<QList<QByteArray>>(), sent.at(0));
    QCOMPARE(received.at(1).first().value<QList<QByteArray>>(), sent.at(1));
}

void TestApp::handOver_brokenMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("complete");
    const QByteArray whole = SingleInstance::Encode({"/a.txt", "/b.txt"});
    QTest::newRow("whole") << whole << true << true;
    QTest::newRow("cut inside a path") << whole.left(whole.size() - 2) << true << false;
    QTest::newRow("cut inside a length") << whole.left(10) << true << false;
    QTest::newRow("bytes after the end") << whole + "x" << false << false;
    QTest::newRow("another program's message") << QByteArray("/a.txt\n\n") << false << false;
    QTest::newRow("a length beyond any message")
        << SingleInstance::Encode({}).left(4) + QByteArray("\0\0\0\1\x7f\xff\xff\xff", 8) << false << false;
}

void TestApp::handOver_brokenMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, valid);
    QFETCH(bool, complete);
    QList<QByteArray> files;
    bool isComplete = true;
    QCOMPARE(SingleInstance::Decode(message, files, isComplete), valid);
    QCOMPARE(isComplete, complete);
    if (complete)
        QCOMPARE(files, (QList<QByteArray> {"/a.txt", "/b.txt"}));
}

void TestApp::settingsFolder_hasOneOwner_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("held by a running instance that doesn't listen yet") << QStringLiteral("running");
    QTest::newRow("left by a crashed instance") << QStringLiteral("crashed");
    QTest::newRow("free") << QStringLiteral("nothing");
}

// The lock decides, not the socket: an instance that holds the settings folder but isn't
// listening yet is still its owner, and a lock whose process is gone doesn't block anyone.
void TestApp::settingsFolder_hasOneOwner()
{
    QFETCH(QString, left);
    QTemporaryDir config;
    auto first = std::make_unique<SingleInstance>(config.path(), nullptr);
    if (left == u"running")
        QVERIFY(first->TryLock());
    if (left == u"crashed") {
        leaveDeadLock(first->LockFilePath());
        leaveDeadSocket(first->ServerName());
    }

    SingleInstance second(config.path(), nullptr);
    const bool owned = left == u"running";
    QCOMPARE(second.Start({"/a.txt"}, 300), owned ? SingleInstance::Outcome::NoAnswer : SingleInstance::Outcome::Owner);
    if (!owned)
        return;
    // Once the first one listens it takes the files; once it is gone the next start owns the folder.
    QVERIFY(first->Listen());
    QSignalSpy received(first.get(), &SingleInstance::filesReceived);
    SingleInstance::Outcome outcome = SingleInstance::Outcome::NoAnswer;
    std::thread starter([&] { outcome = second.Start({"/b.txt"}, 10000); });
    const bool arrived = received.wait(10000);
    starter.join();
    QVERIFY(arrived);
    QCOMPARE(outcome, SingleInstance::Outcome::HandedOver);
    first.reset();
    QCOMPARE(second.Start({}, 0), SingleInstance::Outcome::Owner);
}

// Two starts at the same moment, after a crash left its lock and socket behind: one of them owns
// the settings and holds both files, the other hands its file over and ends. The owner writes the
// files a moment later on its own, so killing it outright loses nothing.
void TestApp::twoStartsAtOnce_oneStaysUpWithBothFiles()
{
    const QString files[2]
        = {example(u"REALbasic 2008r1 Release Notes.txt"_qs), example(u"REALbasic 2008r2 Release Notes.txt"_qs)};
    for (int round = 0; round < 4; ++round) {
        QTemporaryDir home;
        const QString config = home.filePath(u"config"_qs);
        QVERIFY(QDir().mkpath(config));
        SingleInstance probe(config, nullptr);
        leaveDeadLock(probe.LockFilePath());
        leaveDeadSocket(probe.ServerName());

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
        owner.kill();
        QVERIFY(owner.waitForFinished(10000));
        QStringList stored = storedInputFiles(readFile(prefs));
        stored.sort();
        QCOMPARE(stored, (QStringList {files[0], files[1]}));
    }
}

void TestApp::changes_reachTheFileWithoutQuitting_data()
{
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

    int boundLeft = 0, boundTop = -100000, boundRight = 0, boundBottom = 100000;
    Q_EMIT window->nubInput->GetBounds(boundLeft, boundTop, boundRight, boundBottom);
    const int nubTop = window->nubInput->mapTo(window, QPoint(0, 0)).y();
    QVERIFY2(
        nubTop >= boundTop && nubTop + window->nubInput->height() <= boundBottom, qPrintable(QString::number(nubTop)));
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

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Menu.h"
#include "MenuDispatch.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "SingleInstance.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString example(const QString& name)
{
    return QDir(QStringLiteral(QUORLIN_EXAMPLES)).filePath(name);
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
    void helpTwice_showsOneWindow();
    void preferencesCommand_togglesTheWindow();
    void aboutBox_isModalAndOffersHelp();
    void aboutShortcut_worksFromTheFilterField();
    void secondStart_handsItsFilesOver();

private:
    void start();
    QTemporaryDir mHome;
    std::unique_ptr<App> mApp;
};

void TestApp::initTestCase()
{
    qputenv("HOME", mHome.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void TestApp::start()
{
    mApp = std::make_unique<App>();
    mApp->Open();
    PreferencesModule::Prefs().Clear();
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
    App::SetOpenDialog([] { return QString(); });
    QVERIFY(mApp->HandleMenuCommand(QStringLiteral("itemOpen")));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 0);
    App::SetOpenDialog([] { return example(u"REALbasic 2008r2 Release Notes.txt"_qs); });
    mApp->HandleMenuCommand(QStringLiteral("itemOpen"));
    QCOMPARE(MainWindow::Existing()->boxInputItems->ListCount(), 1);
    QVERIFY(MainWindow::Existing()->boxInputItems->CellCheck(0, 0));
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

QTEST_MAIN(TestApp)
#include "tst_app.moc"

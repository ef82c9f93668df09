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

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

// The settings file keeps only the keys the application knows. Every key that the real windows
// store must be one of them, with a value of its type, or the setting would be lost at the next
// start: the windows store everything they have, and a fresh read of the file gives it all back.
class TestSettingsRoundTrip final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyStoredSetting_readsBackFromTheFile();

private:
    QTemporaryDir mHome;
};

void TestSettingsRoundTrip::initTestCase()
{
    QVERIFY(mHome.isValid());
    qputenv("HOME", QFile::encodeName(mHome.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

void TestSettingsRoundTrip::everyStoredSetting_readsBackFromTheFile()
{
    auto app = std::make_unique<App>();
    app->Open();
    MainWindow::SetSharedMenu(Menu::Instance().Dispatch(), Menu::Instance().Bar());
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    MainWindow* window = MainWindow::Instance();
    app->OpenDocument(QFileInfo(
        QDir(QStringLiteral(QUORLIN_EXAMPLES)).filePath(QStringLiteral("REALbasic 2008r1 Release Notes.txt"))));
    window->txtFilter->setText(QStringLiteral("listbox -mac"));
    window->boxSince->setEditText(QStringLiteral("2008r1"));

    // Each window that stores something, as the user opens and closes it.
    app->HandleMenuCommand(QStringLiteral("itemPreferences"));
    QPointer<PreferencesWindow> preferences = PreferencesWindow::Current();
    QVERIFY(preferences);
    preferences->close();
    app->HandleMenuCommand(QStringLiteral("itemHelp"));
    QVERIFY(app->HelpWindow);
    app->HelpWindow->close();
    window->Save();

    Preferences& store = PreferencesModule::Prefs();
    store.Save();
    QVERIFY(store.SaveError().isEmpty());
    const std::map<QString, QString> stored(store.Items().begin(), store.Items().end());
    // The test sees every kind of key: plain ones, the computed ones of each window and column.
    for (const char* key : {"InputFiles", "FilterText", "VersionSince", "liveFilter", "foundTextColor", "textSize",
             "MainWindowWidth", "PreferencesWindowLeft", "HelpWindowHeight", "ShowCase/Topic", "ShowNote"})
        QVERIFY2(stored.count(QString::fromLatin1(key)), key);

    Preferences again;
    again.SetKnownKeysOnly(true);
    QVERIFY(again.ReadFile(store.PrefsFolderItem().absoluteFilePath()));
    const std::map<QString, QString> read(again.Items().begin(), again.Items().end());
    QStringList lost;
    for (const auto& [key, value] : stored) {
        const auto it = read.find(key);
        if (it == read.end() || it->second != value)
            lost.append(key + u'=' + value);
    }
    QCOMPARE(lost, QStringList());
    QCOMPARE(read.size(), stored.size());

    delete window;
    app.reset();
    PreferencesModule::Reset();
}

QTEST_MAIN(TestSettingsRoundTrip)
#include "tst_settingsroundtrip.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"
#include "AppConstants.h"
#include "AppIdentity.h"
#include "CommandLine.h"
#include "MainWindow.h"
#include "Menu.h"
#include "MenuDispatch.h"
#include "MessageBox.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "SingleInstance.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace {

QByteArray currentFolder()
{
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer))
        return QByteArray(buffer);
    return QFile::encodeName(QDir::currentPath());
}

// The file arguments as the system gave them, made absolute: bytes, not text, so that a name that
// is not UTF-8 reaches a running instance exactly as it reached this one.
QList<QByteArray> fileArguments(int argc, char** argv)
{
    QList<QByteArray> files;
    const QByteArray folder = currentFolder();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (a.isEmpty() || (!optionsEnded && a.startsWith('-')))
            continue; // Qt's own options (-platform ...) were taken out already
        files.append(a.startsWith('/') ? a : folder + '/' + a);
    }
    return files;
}

QFileInfo fileOf(const QByteArray& path)
{
    return QFileInfo(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    // The console modes need no display.
    if (CommandLine::WantsConsole(arguments)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Quorlin"));
        QCoreApplication::setApplicationVersion(QStringLiteral(QUORLIN_VERSION));
        QList<QByteArray> nativeArguments;
        for (int i = 0; i < argc; ++i)
            nativeArguments.append(QByteArray(argv[i]));
        return CommandLine::Run(nativeArguments);
    }

    QApplication application(argc, argv);
    AppIdentity::Apply();
    // A dark scheme on request, where the desktop offers none to try the program with (screenshots).
    if (qEnvironmentVariable("QUORLIN_PALETTE") == QLatin1String("dark"))
        ThemeColors::UseDarkScheme();
    // QApplication has taken its own options out of argv.
    const QList<QByteArray> files = fileArguments(argc, argv);

    // One instance per settings folder: a second one would write the same file at its own quit.
    SingleInstance single;
    switch (single.Start(files)) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        ShowMessageBox(QStringLiteral("Quorlin is already running with these settings but does not answer."),
            QStringLiteral("Quit the running Quorlin, or end it, and start again."));
        return 1;
    case SingleInstance::Outcome::Owner:
        break;
    }
    // Setting up may run the event loop before anyone takes handed-over files.
    single.Hold();

    App app;
    MainWindow::AppCopyright = AppConstants::AppCopyright();
    MainWindow::HomePageUrl = AppConstants::HomePageUrl();
    MainWindow::SetDisplaySettingsHook([](MainWindow* window) { PreferencesWindow::ApplySettings(window); });
    app.Open();
    MainWindow::SetSharedMenu(Menu::Instance().Dispatch(), Menu::Instance().Bar());
    MainWindow::Instance();
    QObject::connect(&single, &SingleInstance::filesReceived, &app, [&app](const QList<QByteArray>& received) {
        QList<QFileInfo> handed;
        for (const QByteArray& file : received)
            handed.append(fileOf(file));
        app.OpenDocuments(handed);
        if (MainWindow* w = MainWindow::Existing()) {
            w->raise();
            w->activateWindow();
        }
    });
    QList<QFileInfo> named;
    for (const QByteArray& file : files)
        named.append(fileOf(file));
    app.OpenDocuments(named);
    single.Release();

    const int status = QApplication::exec();
    app.Close();
    PreferencesModule::Reset();
    return status;
}

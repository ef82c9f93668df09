// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"
#include "AppConstants.h"
#include "AppIcon.h"
#include "CommandLine.h"
#include "MainWindow.h"
#include "Menu.h"
#include "MenuDispatch.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QStringList fileArguments(const QStringList& arguments)
{
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (!optionsEnded && a == u"--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && a.startsWith(u'-'))
            continue; // Qt's own options (-platform ...) were taken out already
        files.append(QFileInfo(a).absoluteFilePath());
    }
    return files;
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
    QApplication::setApplicationName(QStringLiteral("Quorlin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorlin"));
    QApplication::setApplicationVersion(QStringLiteral(QUORLIN_VERSION));
    QApplication::setDesktopFileName(QuorlinAppId);
    QApplication::setWindowIcon(QuorlinIcon());
    const QStringList files = fileArguments(QApplication::arguments());

    SingleInstance single;
    if (single.HandOver(files))
        return 0;
    if (!single.Listen() && single.HandOver(files))
        return 0;

    App app;
    MainWindow::AppCopyright = AppConstants::AppCopyright();
    MainWindow::HomePageUrl = AppConstants::HomePageUrl();
    MainWindow::SetDisplaySettingsHook([](MainWindow* window) { PreferencesWindow::ApplySettings(window); });
    app.Open();
    MainWindow::SetSharedMenu(Menu::Instance().Dispatch(), Menu::Instance().Bar());
    MainWindow::Instance();
    QObject::connect(&single, &SingleInstance::filesReceived, &app, [&app](const QStringList& received) {
        for (const QString& file : received)
            app.OpenDocument(QFileInfo(file));
        if (MainWindow* w = MainWindow::Existing()) {
            w->raise();
            w->activateWindow();
        }
    });
    for (const QString& file : files)
        app.OpenDocument(QFileInfo(file));

    const int status = QApplication::exec();
    app.Close();
    PreferencesModule::Reset();
    return status;
}

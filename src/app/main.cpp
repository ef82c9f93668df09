// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "App.h"
#include "AppConstants.h"
#include "AppIdentity.h"
#include "CommandLine.h"
#include "FileArguments.h"
#include "HandOverMessage.h"
#include "MainWindow.h"
#include "Menu.h"
#include "MenuDispatch.h"
#include "MessageBox.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "SingleInstance.h"
#include "ThemeColors.h"

#include <QApplication>

#include <cstdio>

namespace {

// A line on standard error, made safe for the terminal.
void complain(const QString& text)
{
    const QByteArray line = CommandLine::Printable(text.toUtf8()) + '\n';
    fwrite(line.constData(), 1, size_t(line.size()), stderr);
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
    const QList<QByteArray> files = FileArguments::FromArgv(argc, argv);

    // One instance per settings folder: a second one would write the same file at its own quit.
    SingleInstance single;
    switch (single.Start(files)) {
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        ShowMessageBox(QStringLiteral("Quorlin is already running with these settings but does not answer."),
            QStringLiteral("Quit the running Quorlin, or end it, and start again."));
        return 1;
    case SingleInstance::Outcome::TooMany:
        complain(QStringLiteral("quorlin: %1 files are more than one start can hand to the running Quorlin (at most "
                                "%2 files, %3 MB of names); nothing was handed over")
                     .arg(files.size())
                     .arg(HandOverMessage::MaxPaths)
                     .arg(HandOverMessage::MaxBytes >> 20));
        return 1;
    case SingleInstance::Outcome::NoPrivateFolder:
        complain(QStringLiteral("quorlin: the files can't be handed to the running Quorlin: ") + single.WhyNot());
        ShowMessageBox(QStringLiteral("Quorlin is already running with these settings, but the files can't be handed "
                                      "to it."),
            QStringLiteral("There is no folder that only you can reach to hand them over through: %1.")
                .arg(single.WhyNot()));
        return 1;
    case SingleInstance::Outcome::Owner:
        if (!single.IsListening())
            complain(QStringLiteral("quorlin: later starts can't hand their files to this one: ") + single.WhyNot());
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
    // A message's files go to the window in one call, which reads them in one rebuild.
    QObject::connect(&single, &SingleInstance::filesReceived, &app, [&app](const QList<QByteArray>& received) {
        app.OpenDocuments(FileArguments::ToFileInfos(received));
        if (MainWindow* w = MainWindow::Existing()) {
            w->raise();
            w->activateWindow();
        }
    });
    app.OpenDocuments(FileArguments::ToFileInfos(files));
    single.Release();

    const int status = QApplication::exec();
    app.Close();
    PreferencesModule::Reset();
    return status;
}

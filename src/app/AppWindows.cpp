// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The About box and the Help window, as the application shows them.
#include "AboutBox.h"
#include "App.h"
#include "AppConstants.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "PreferencesModule.h"

void App::ShowHelp()
{
    if (!HelpWindow) {
        ::HelpWindow::PositionStore store;
        store.Restore
            = [](const QString& name, QWidget* window) { PreferencesModule::Prefs().GetWindowPos(name, window); };
        store.Save
            = [](const QString& name, const QWidget* window) { PreferencesModule::Prefs().SetWindowPos(name, window); };
        auto* window = new ::HelpWindow(AppConstants::ContactAddress(), store);
        HelpWindow = window;
    }
    HelpWindow->show();
    HelpWindow->raise();
    HelpWindow->activateWindow();
}

// A new modal box each time.
void App::showAboutBox()
{
    AboutBox box(AppConstants::AppVersion_Long(), AppConstants::AppCopyright(), AppConstants::HomePageUrl(),
        MainWindow::Existing());
    bool help = false;
    QObject::connect(&box, &AboutBox::HelpRequested, &box, [&help] { help = true; });
    box.exec();
    if (help)
        ShowHelp();
}

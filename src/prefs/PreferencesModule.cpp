// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PreferencesModule.h"

#include "MessageBox.h"
#include "Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <memory>

namespace PreferencesModule {

namespace {

QString FolderItemNameProperty;
std::unique_ptr<Preferences> PreferencesProperty;

// A settings file that is there but can't be read (root's after a run with sudo, a named pipe, a
// file far too large) may still hold every setting: it is replaced only when the user says so.
void askAboutUnreadFile(Preferences& store)
{
    const QString path = QDir::toNativeSeparators(store.PrefsFolderItem().absoluteFilePath());
    const QString message
        = QCoreApplication::translate("PreferencesModule", "The settings file \u201c%1\u201d can't be read.").arg(path);
    const QString explanation = store.ReadError() + u"\n\n"
        + QCoreApplication::translate("PreferencesModule",
            "This session starts with the default settings. Replace the file with them, or keep the file as it is? "
            "If you keep it, it is not changed, and the settings of this session are not saved.");
    const QStringList buttons {QCoreApplication::translate("PreferencesModule", "Replace"),
        QCoreApplication::translate("PreferencesModule", "Keep the File")};
    if (AskQuestion(message, explanation, buttons, 1) == 0)
        store.ReplaceUnreadFile();
}

} // namespace

void InitPrefs(const QString& name)
{
    if (name.isEmpty())
        ShowMessageBox(QStringLiteral("Error - InitPrefs was called with an empty folder name."));
    if (!FolderItemNameProperty.isEmpty()) {
        ShowMessageBox(QStringLiteral("Error - InitPrefs was already called with '") + FolderItemNameProperty
            + QStringLiteral("' as the folder name."));
        // Reading again would throw away what changed in memory since the first call.
        return;
    }
    FolderItemNameProperty = name;
    Preferences& store = Prefs();
    store.Read();
    if (store.KeepsUnreadFile())
        askAboutUnreadFile(store);
}

Preferences& Prefs()
{
    if (FolderItemNameProperty.isEmpty())
        ShowMessageBox(QStringLiteral("Error - Prefs was called but InitPrefs wasn't called first."));
    if (!PreferencesProperty) {
        PreferencesProperty = std::make_unique<Preferences>();
        // What the file holds beyond the application's settings is left behind at the next save.
        PreferencesProperty->SetKnownKeysOnly(true);
    }
    // A store made before InitPrefs gets its file name as soon as there is one.
    if (PreferencesProperty->FolderItemName.isEmpty())
        PreferencesProperty->FolderItemName = FolderItemNameProperty;
    return *PreferencesProperty;
}

Preferences* Existing()
{
    return PreferencesProperty.get();
}

void Reset()
{
    PreferencesProperty.reset();
    FolderItemNameProperty.clear();
}

} // namespace PreferencesModule

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PreferencesModule.h"

#include "MessageBox.h"
#include "Preferences.h"

#include <memory>

namespace PreferencesModule {

namespace {

QString FolderItemNameProperty;
std::unique_ptr<Preferences> PreferencesProperty;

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
    Prefs().Read();
}

Preferences& Prefs()
{
    if (FolderItemNameProperty.isEmpty())
        ShowMessageBox(QStringLiteral("Error - Prefs was called but InitPrefs wasn't called first."));
    if (!PreferencesProperty)
        PreferencesProperty = std::make_unique<Preferences>();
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

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>

class Preferences;

// The one process-wide preferences store.
namespace PreferencesModule {

// Names the store's file and reads it. Called once, when the application starts, before any other
// use of the store. An empty name, or a second call, is reported in a message box; a second call
// changes nothing else. A file that is there but can't be read is named in a question with the
// reason: the user replaces it with the default settings or keeps it, and then nothing is saved.
void InitPrefs(const QString& name);

// The store, created on the first call; it reads only the application's keys from its file. Called
// before InitPrefs it reports the mistake and still returns the store, which takes its file name
// from the later InitPrefs.
Preferences& Prefs();

// The store when it exists, without creating it or complaining.
Preferences* Existing();

// Destroys the store, whose destructor saves its file, and forgets the file name: the program's
// last step, and a fresh start for each test.
void Reset();

} // namespace PreferencesModule

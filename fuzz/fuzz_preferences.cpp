// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// Any bytes as a preferences file: reading them and every getter on every key must neither crash
// nor hang, and the application's store keeps only its own keys with values of their types. The
// stores have no file name, so nothing is written anywhere.
#include "PreferenceKeys.h"
#include "Preferences.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void getEveryType(const Preferences& store, const QString& key)
{
    QString text = QStringLiteral("default");
    store.GetPref(key, text);
    int number = 10;
    store.GetPref(key, number);
    double real = 1.5;
    store.GetPref(key, real);
    bool flag = true;
    store.GetPref(key, flag);
    QColor colour(0xAE, 0x03, 0x9C);
    store.GetPref(key, colour);
    QFileInfo file;
    store.GetPref(key, file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Preferences store;
    store.ReadBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));

    QStringList keys;
    for (const auto& entry : store.Items())
        keys.append(entry.first);
    keys << QStringLiteral("liveFilter") << QStringLiteral("textSize") << QStringLiteral("foundTextColor")
         << QStringLiteral("InputFiles") << QStringLiteral("FilterText");
    for (const QString& key : std::as_const(keys))
        getEveryType(store, key);

    QRect bounds(10, 20, 300, 400);
    store.GetWindowPos(QStringLiteral("MainWindow"), bounds, true);
    store.GetWindowPos(QStringLiteral("PreferencesWindow"), bounds, false);

    // What was read goes back through the setters unchanged in shape.
    int number = 0;
    store.GetPref(QStringLiteral("textSize"), number);
    store.SetPref(QStringLiteral("textSize"), number);
    QColor colour;
    store.GetPref(QStringLiteral("foundTextColor"), colour);
    store.SetPref(QStringLiteral("foundTextColor"), colour);

    // The application's store takes only its own keys, each with a value of its type.
    Preferences known;
    known.SetKnownKeysOnly(true);
    known.ReadBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const auto& [key, value] : known.Items()) {
        if (!PreferenceKeys::IsKnownEntry(key, value) || !store.Items().count(key))
            std::abort();
    }
    return 0;
}

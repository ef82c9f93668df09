// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The keys that the application keeps in its settings file, each with the type of its value. What
// the file holds beyond them (lines of another program, of an older version, or plain junk) is
// not read, so that it is not written back forever.
namespace PreferenceKeys {

enum class Type {
    Text,
    Integer,
    Boolean,
    Colour,
};

// The names under which windows store their bounds: name + "Left", "Top", "Width", "Height".
QStringList WindowNames();
// The headings of the notes list's columns; "Show" + heading says whether a column is shown.
QStringList ColumnHeadings();

// The type of a key of the application, whatever the letter case of its (ASCII) letters; nothing
// for any other key. The bytes are a key as the file holds it.
std::optional<Type> TypeOf(const QString& key);
std::optional<Type> TypeOf(QByteArrayView key);

// The keys numbered from 0 to Count() - 1, for a table beside this one: the number of a key as the
// file holds it, whatever the letter case of its letters, or -1 for any other text.
int Count();
int IndexOf(QByteArrayView key);
Type TypeAt(int index);

// Whether a stored text is a value of that type as the store writes it: a 32-bit decimal integer,
// "true" or "false" in any letter case, six hexadecimal digits. Any text is a text.
bool IsValue(Type type, const QString& text);
bool IsValue(Type type, QByteArrayView text);

// A key of the application with a value of its type.
bool IsKnownEntry(const QString& key, const QString& value);

} // namespace PreferenceKeys

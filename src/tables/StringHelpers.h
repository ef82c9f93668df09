// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

// Small text functions built on the text layer; all of them ignore letter case.
namespace StringHelpers {

QString After(const QString& text, const QString& find);
QString Before(const QString& text, const QString& find);
bool Contains(const QString& text, const QString& find);
int LastPosOf(const QString& text, const QString& find);
QString AfterLast(const QString& text, const QString& find);
bool StartsWith(const QString& text, std::initializer_list<QString> prefixes);
bool EndsWith(const QString& text, std::initializer_list<QString> suffixes);
QString Str(bool value);

// Cuts a filter text into search words; a part between quote characters is one word.
QStringList Words(const QString& text, const QString& quote);

// A rank per text, so that comparing two ranks orders the texts as compare (negative, zero,
// positive) does: 0 for the first, equal ranks for texts that compare equal.
std::vector<int> Ranks(const QStringList& texts, const std::function<int(const QString&, const QString&)>& compare);

} // namespace StringHelpers

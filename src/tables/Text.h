// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The text layer every reader is written on. Positions are 1-based (0 means "not found"),
// and every comparison, search, replacement and field split ignores letter case.
namespace Text {

// The line end the program joins lines with: always exactly one character.
inline const QString EndOfLine = QStringLiteral("\n");

bool Equals(const QString& a, const QString& b);

int Len(const QString& text);
QString Left(const QString& text, int count);
QString Right(const QString& text, int count);
QString Mid(const QString& text, int start);
QString Mid(const QString& text, int start, int count);

int InStr(const QString& text, const QString& find);
int InStr(int start, const QString& text, const QString& find);
// InStr for views, 0-based: the index of the first match at or after from, or -1.
qsizetype IndexOf(QStringView text, QStringView find, qsizetype from = 0);

QString NthField(const QString& text, const QString& separator, int n);
int CountFields(const QString& text, const QString& separator);
QStringList Split(const QString& text, const QString& separator);
QString Join(const QStringList& parts, const QString& separator);

QString Replace(const QString& text, const QString& find, const QString& replacement);
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

QString Trim(const QString& text);
double Val(QStringView text);
// The same for UTF-8, whose digits, signs, blanks and point are the same bytes.
double Val(QByteArrayView utf8);
QString Str(int value);
QString Chr(int code);
int Asc(const QString& text);

QString ReplaceLineEndings(const QString& text, const QString& lineEnd);

// Stored UTF-8 back to text, every character kept: a U+FEFF at the start stays, unlike with
// QString::fromUtf8, which takes it for a byte-order mark and drops it.
QString FromUtf8(QByteArrayView utf8);

} // namespace Text

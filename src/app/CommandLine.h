// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdio>

namespace CommandLine {

// True when the arguments ask for work without a window (export, help or version).
bool WantsConsole(const QStringList& arguments);

// Runs the console modes: --export, --help, --version. Returns the exit status:
// 0 on success, 1 when no file could be read, 2 for a usage error.
int Run(const QStringList& arguments, FILE* out = stdout, FILE* err = stderr);
// The same with the arguments as the system gives them, so that a file name that isn't valid in the
// locale's encoding is still read and named as it is.
int Run(const QList<QByteArray>& nativeArguments, FILE* out = stdout, FILE* err = stderr);

// A cell as the export writes it: backslash, line feed, carriage return and tab escaped.
QString Escaped(const QString& cell);

// Text made safe to show on a terminal: UTF-8 as it is, but control characters (C0, DEL, C1),
// the characters that reorder or break lines, and bytes that are not UTF-8 written as escapes
// ("\n", "\t", "\r", "\x1b", "\xff", "\u202e"), so that no file name or argument can move the
// cursor, change colours or retitle the terminal. Every message to standard error goes through it.
QByteArray Printable(QByteArrayView text);

} // namespace CommandLine

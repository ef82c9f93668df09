// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>

// Files named on the command line, or handed over by a second start, on their way to the window.
// They travel as the bytes the system gives, so that a name that isn't UTF-8 arrives unchanged.
namespace FileArguments {

// The file arguments of argv (Qt's own options already taken out), made absolute against the
// current folder: bytes, not text.
QList<QByteArray> FromArgv(int argc, char** argv);

// The file that path names, as the window can hold it. Qt spells file names as UTF-8 text, and a
// name with bytes that aren't UTF-8 has no such spelling; such a file is reached through a link
// of the program's own, in its data folder, whose name shows those bytes by their value
// ("caf\xe9.txt"). The link stays, so the file is found again at the next start.
QFileInfo ToFileInfo(const QByteArray& path);
QList<QFileInfo> ToFileInfos(const QList<QByteArray>& paths);

} // namespace FileArguments

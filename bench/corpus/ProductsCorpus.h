// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringList>

// Writes a documentation folder of many products, as a Linux machine's /usr/share/doc holds them:
// the gzip-compressed Debian changelogs of a few hundred source packages, each shipped by one to
// four binary packages (the same file in the folder of each), and the Markdown changelogs of a
// few dozen projects, some split over several files (one per major version, as Node.js does).
// About as many notes as asked for are written, copies counted. The same seed and size always
// give the same files.
struct ProductsCorpus
{
    qint64 notes = 120000;
    quint32 seed = 1;

    // Writes the files into folder (created if needed), a folder per package or project, and
    // returns their paths in the order a shell's glob lists them.
    QStringList Write(const QString& folder) const;
};

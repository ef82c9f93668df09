// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Writes a realistic set of release-note files: about forty releases, alternating between vendor
// text files and bug-tracker pages, in which every later release repeats about half of the notes
// of earlier ones. The same seed and size always give the same files.
struct CorpusGenerator
{
    qint64 notes = 100000;
    quint32 seed = 1;
    int releases = 40;

    // Writes the files into folder (created if needed) and returns their paths in release order.
    QStringList Write(const QString& folder) const;
};

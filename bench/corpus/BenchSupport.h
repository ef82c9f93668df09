// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "CorpusGenerator.h"
#include "ProductsCorpus.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

// What the benchmarks share: medians, timing, and the generated corpus of a size, written once
// into ROOT/notes-N and reused by later runs.
namespace BenchSupport {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline QStringList corpus(const QString& root, qint64 notes)
{
    const QString folder = root + QStringLiteral("/notes-") + QString::number(notes);
    const QString marker = folder + QStringLiteral("/.complete");
    if (!QFileInfo::exists(marker)) {
        QDir(folder).removeRecursively();
        CorpusGenerator generator;
        generator.notes = notes;
        generator.Write(folder);
        QFile(marker).open(QIODevice::WriteOnly);
    }
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// The corpus of many products' changelogs of a size, written once into ROOT/products-N.
inline QStringList productsCorpus(const QString& root, qint64 notes)
{
    const QString folder = root + QStringLiteral("/products-") + QString::number(notes);
    const QString marker = folder + QStringLiteral("/.complete");
    ProductsCorpus corpus;
    corpus.notes = notes;
    if (!QFileInfo::exists(marker)) {
        QDir(folder).removeRecursively();
        const QStringList files = corpus.Write(folder);
        QFile(marker).open(QIODevice::WriteOnly);
        return files;
    }
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    files.removeAll(marker);
    return files;
}

// The note counts given from position first of the arguments on; 100,000 and 1,000,000 when none.
inline QList<qint64> sizes(const QStringList& args, qsizetype first)
{
    QList<qint64> result;
    for (qsizetype i = first; i < args.size(); ++i)
        result.append(args.at(i).toLongLong());
    if (result.isEmpty())
        result = {100000, 1000000};
    return result;
}

} // namespace BenchSupport

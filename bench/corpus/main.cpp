// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CorpusGenerator.h"

#include <QCoreApplication>

#include <cstdio>

// quorlin_corpus NOTES FOLDER [SEED]: writes a generated release-note corpus.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        fputs("usage: quorlin_corpus NOTES FOLDER [SEED]\n", stderr);
        return 2;
    }
    CorpusGenerator generator;
    generator.notes = args.at(1).toLongLong();
    if (args.size() > 3)
        generator.seed = args.at(3).toUInt();
    const QStringList files = generator.Write(args.at(2));
    printf("%lld files written\n", static_cast<long long>(files.size()));
    return 0;
}

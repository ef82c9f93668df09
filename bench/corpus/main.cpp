// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CorpusGenerator.h"
#include "ProductsCorpus.h"

#include <QCoreApplication>

#include <cstdio>

// quorlin_corpus NOTES FOLDER [SEED]: writes a generated release-note corpus of the vendor's files;
// quorlin_corpus --products NOTES FOLDER [SEED]: one of many products' changelogs.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool products = args.size() > 1 && args.at(1) == u"--products";
    if (products)
        args.removeAt(1);
    if (args.size() < 3) {
        fputs("usage: quorlin_corpus [--products] NOTES FOLDER [SEED]\n", stderr);
        return 2;
    }
    if (products) {
        ProductsCorpus corpus;
        corpus.notes = args.at(1).toLongLong();
        if (args.size() > 3)
            corpus.seed = args.at(3).toUInt();
        const QStringList files = corpus.Write(args.at(2));
        printf("%lld files written\n", static_cast<long long>(files.size()));
        return 0;
    }
    CorpusGenerator generator;
    generator.notes = args.at(1).toLongLong();
    if (args.size() > 3)
        generator.seed = args.at(3).toUInt();
    const QStringList files = generator.Write(args.at(2));
    printf("%lld files written\n", static_cast<long long>(files.size()));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CommandLine.h"

#include "StringHelpers.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TableBuild.h"

#include <QFile>

namespace CommandLine {

namespace {

const char usageLine[] = "usage: quorlin --export [--show-dupes] [--filter TEXT] [--any] FILE...\n";

const char helpText[] = "Quorlin reads release notes: plain-text vendor notes (.txt) and bug-tracker pages (.html).\n"
                        "\n"
                        "usage: quorlin [FILE...]\n"
                        "       quorlin --export [--show-dupes] [--filter TEXT] [--any] FILE...\n"
                        "\n"
                        "With files and no option, opens the window with the files added.\n"
                        "\n"
                        "  --export        write the notes of the files to standard output as tab-separated\n"
                        "                  lines (a header line, then one line per note) instead of opening\n"
                        "                  the window; in a cell, \\ is written \\\\, a line feed \\n, a carriage\n"
                        "                  return \\r and a tab \\t\n"
                        "  --show-dupes    keep notes that later releases repeat\n"
                        "  --filter TEXT   keep the notes that hold every word of TEXT (\"a phrase\" in double\n"
                        "                  quotes is one word; letter case is ignored)\n"
                        "  --any           with --filter, keep the notes that hold any of the words\n"
                        "  --help          show this help and exit\n"
                        "  --version       show the version and exit\n";

void write(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

bool WantsConsole(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == u"--")
            break;
        if (a == u"--export" || a == u"--help" || a == u"-h" || a == u"--version")
            return true;
    }
    return false;
}

QString Escaped(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (const QChar c : cell) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

int Run(const QStringList& arguments, FILE* out, FILE* err)
{
    QList<QByteArray> native;
    native.reserve(arguments.size());
    for (const QString& a : arguments)
        native.append(QFile::encodeName(a));
    return Run(native, out, err);
}

int Run(const QList<QByteArray>& nativeArguments, FILE* out, FILE* err)
{
    bool exportMode = false;
    bool showDupes = false;
    bool anyWord = false;
    QString filter;
    QList<QByteArray> files;
    bool optionsEnded = false;

    for (qsizetype i = 1; i < nativeArguments.size(); ++i) {
        const QString a = QFile::decodeName(nativeArguments.at(i));
        if (optionsEnded || !a.startsWith(u'-') || a == u"-") {
            files.append(nativeArguments.at(i));
        } else if (a == u"--") {
            optionsEnded = true;
        } else if (a == u"--help" || a == u"-h") {
            fputs(helpText, out);
            return 0;
        } else if (a == u"--version") {
            fputs("quorlin " QUORLIN_VERSION "\n", out);
            return 0;
        } else if (a == u"--export") {
            exportMode = true;
        } else if (a == u"--show-dupes") {
            showDupes = true;
        } else if (a == u"--any") {
            anyWord = true;
        } else if (a == u"--filter") {
            if (i + 1 >= nativeArguments.size()) {
                fputs("quorlin: --filter needs a text\n", err);
                fputs(usageLine, err);
                return 2;
            }
            filter = QFile::decodeName(nativeArguments.at(++i));
        } else if (a.startsWith(u"--filter=")) {
            filter = a.mid(9);
        } else {
            write(err, QStringLiteral("quorlin: unknown option '") + a + QStringLiteral("'\n"));
            fputs(usageLine, err);
            return 2;
        }
    }
    if (!exportMode || files.isEmpty()) {
        fputs(exportMode ? "quorlin: --export needs at least one file\n" : "quorlin: nothing to do\n", err);
        fputs(usageLine, err);
        return 2;
    }

    QStringList words = StringHelpers::Words(filter, QStringLiteral("\""));
    StringTableHelpers::CleanWords(words);

    // Every file is read at once, one per core; the table keeps the files' order. A filter looks
    // through the index, which the cores build faster than one of them can search the rows.
    const BuiltTable built = TableBuild::Build(
        int(files.size()),
        [&files](int i, QString& whyNot) {
            return StringTable_Multi::ReadFile(QFile::decodeName(files.at(i)), files.at(i), whyNot);
        },
        !showDupes, !words.isEmpty());
    int read = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& whyNot = built.whyNot.at(i);
        if (whyNot.isEmpty()) {
            ++read;
            continue;
        }
        // The name as the system gives it, byte for byte, even where it isn't valid text.
        const QByteArray message = QByteArrayLiteral("quorlin: cannot read '") + files.at(i) + QByteArrayLiteral("': ")
            + whyNot.toUtf8() + '\n';
        fwrite(message.constData(), 1, size_t(message.size()), err);
    }
    if (read == 0)
        return 1;
    const std::shared_ptr<StringTable_Multi> table = built.table;

    const QList<int> rows = StringTableHelpers::FilterRows(*table, words, !anyWord, built.index.get());

    const int columns = table->ColCount();
    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            line += u'\t';
        line += Escaped(table->Header(c));
    }
    line += u'\n';
    write(out, line);

    QString cell;
    for (int row : rows) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            table->GetItem(cell, row, c);
            if (c > 0)
                line += u'\t';
            line += Escaped(cell);
        }
        line += u'\n';
        write(out, line);
    }
    fflush(out);
    return 0;
}

} // namespace CommandLine

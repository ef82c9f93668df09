// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "CommandLine.h"

#include "ExportFormat.h"
#include "FileFormats.h"
#include "FolderFiles.h"
#include "ProductColumnTable.h"
#include "StringHelpers.h"
#include "StringTableHelpers.h"
#include "StringTable_Multi.h"
#include "TableBuild.h"
#include "VersionRange.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace CommandLine {

namespace {

const char usageLine[] = "usage: quorlin --export [--show-dupes] [--filter TEXT] [--any] [--product NAME]\n"
                         "                        [--since VERSION] [--until VERSION] [--format tsv|csv|md|json]\n"
                         "                        FILE...\n";

// The words of a text in lines of at most `width` characters.
QString wrapped(const QString& text, int width)
{
    QString out;
    qsizetype lineLength = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += u'\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += u' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
    }
    return out + u'\n';
}

// What the program reads, from its table of kinds of file.
QByteArray helpOpening()
{
    return wrapped(
        QStringLiteral("Quorlin reads and searches release notes: ") + FileFormats::AllDescribed() + u'.', 80)
        .toUtf8();
}

const char helpText[]
    = "\n"
      "usage: quorlin [FILE...]\n"
      "       quorlin --export [--show-dupes] [--filter TEXT] [--any] [--product NAME]\n"
      "                        [--since VERSION] [--until VERSION] [--format tsv|csv|md|json]\n"
      "                        FILE...\n"
      "\n"
      "With files and no option, opens the window with the files added. A FILE may be a\n"
      "folder: it stands for the release-note files found under it (hidden folders and\n"
      "links to folders left out).\n"
      "\n"
      "  --export          write the notes of the files to standard output instead of opening\n"
      "                    the window\n"
      "  --format FORMAT   tsv (the default): a header line, then one line per note, cells\n"
      "                    separated by tabs; in a cell, \\ is written \\\\, a line feed \\n, a\n"
      "                    carriage return \\r and a tab \\t\n"
      "                    csv: comma-separated values (RFC 4180) with a header row\n"
      "                    md: a Markdown table; json: an array of objects keyed by the headings\n"
      "  --show-dupes      keep the notes that later releases of a vendor's notes repeat, and\n"
      "                    the copies of a changelog's release that several files hold\n"
      "  --filter TEXT     keep the notes that hold every word of TEXT; \"a phrase\" in double\n"
      "                    quotes is one word, -word or -\"a phrase\" leaves out the notes that\n"
      "                    hold it; letter case is ignored\n"
      "  --any             with --filter, keep the notes that hold any of the words\n"
      "  --product NAME    keep the notes of one product, a package or project (letter case is\n"
      "                    ignored); where the files hold notes of several products, a Product\n"
      "                    column comes first and a range needs --product\n"
      "  --since VERSION   keep the notes of VERSION and later releases ('2008r2', '2008 Release 2',\n"
      "                    '1:2.0-1'), read by the rules of the product's kind of file\n"
      "  --until VERSION   keep the notes of VERSION and earlier releases; with --since or\n"
      "                    --until, notes without a version are left out; a VERSION that holds\n"
      "                    no version and names no release of the files is an error\n"
      "  --help            show this help and exit\n"
      "  --version         show the version and exit\n";

// A message line: what it names is shown through Printable, the line's own end kept.
void write(FILE* stream, QByteArrayView text)
{
    const bool ended = text.endsWith('\n');
    QByteArray bytes = Printable(ended ? text.chopped(1) : text);
    if (ended)
        bytes += '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void write(FILE* stream, const QString& text)
{
    write(stream, QByteArrayView(text.toUtf8()));
}

// An option that takes a value, given as "--name VALUE" or "--name=VALUE".
struct OptionValue
{
    const QString* option = nullptr; // null: not such an option
    QString what; // what the value is, for the message when it is missing
    bool present = false;
    QString value;
};

const QStringList& valueOptions()
{
    static const QStringList options {u"--filter"_qs, u"--since"_qs, u"--until"_qs, u"--format"_qs, u"--product"_qs};
    return options;
}

// Reads the option at i and its value; i moves past a separate value.
OptionValue optionValue(const QList<QByteArray>& arguments, qsizetype& i)
{
    OptionValue result;
    const QString a = QFile::decodeName(arguments.at(i));
    for (const QString& option : valueOptions()) {
        if (a == option) {
            result.option = &option;
            if (i + 1 < arguments.size()) {
                result.present = true;
                result.value = QFile::decodeName(arguments.at(++i));
            }
        } else if (a.startsWith(option + u'=')) {
            result.option = &option;
            result.present = true;
            result.value = a.mid(option.size() + 1);
        } else {
            continue;
        }
        result.what = option == u"--filter" ? QStringLiteral("a text")
            : option == u"--format"         ? QStringLiteral("a format")
            : option == u"--product"        ? QStringLiteral("a name")
                                            : QStringLiteral("a version");
        break;
    }
    return result;
}

// Writes the headings and the rows to out in the format; false when the stream refused them.
bool writeRows(const StringTable& table, const QList<int>& rows, ExportFormat::Format format, FILE* out)
{
    const bool written = ExportFormat::Write(table, rows, format, [out](const QByteArray& bytes) {
        return fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size());
    });
    return fflush(out) == 0 && written;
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
    return ExportFormat::TsvCell(cell);
}

namespace {

int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    return 0;
}

// The length of the UTF-8 sequence at the start of bytes and its code point, or 0 when the first
// byte starts none (a stray continuation byte, a cut or overlong sequence, a surrogate).
int utf8Sequence(QByteArrayView bytes, char32_t& codePoint)
{
    const auto lead = uchar(bytes.front());
    const int length = sequenceLength(lead);
    if (length == 0 || bytes.size() < length || !bytes.first(length).isValidUtf8())
        return 0;
    codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (uchar(bytes[i]) & 0x3F);
    return length;
}

bool shownAsEscape(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) // C0, DEL, C1
        || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) // direction
        || c == 0x2028 || c == 0x2029; // line and paragraph separators
}

} // namespace

QByteArray Printable(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto hex
        = [&out](uint value, int digits) { out += QByteArray::number(value, 16).rightJustified(digits, '0'); };
    while (!text.isEmpty()) {
        char32_t c = 0;
        const int length = utf8Sequence(text, c);
        if (length == 0) {
            out += "\\x";
            hex(uchar(text.front()), 2);
            text = text.sliced(1);
            continue;
        }
        if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (shownAsEscape(c)) {
            // A C0 control or DEL by its byte, the others by their code point.
            out += c < 0x80 ? "\\x" : "\\u";
            hex(c, c < 0x80 ? 2 : 4);
        } else {
            out += text.first(length);
        }
        text = text.sliced(length);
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
    QString since;
    QString until;
    QString product;
    bool productGiven = false;
    ExportFormat::Format format = ExportFormat::Format::Tsv;
    QList<QByteArray> files;
    bool optionsEnded = false;

    for (qsizetype i = 1; i < nativeArguments.size(); ++i) {
        const QString a = QFile::decodeName(nativeArguments.at(i));
        if (optionsEnded || !a.startsWith(u'-') || a == u"-") {
            files.append(nativeArguments.at(i));
        } else if (a == u"--") {
            optionsEnded = true;
        } else if (a == u"--help" || a == u"-h") {
            fputs(helpOpening().constData(), out);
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
        } else if (const OptionValue v = optionValue(nativeArguments, i); v.option) {
            if (!v.present) {
                write(err, QStringLiteral("quorlin: ") + *v.option + QStringLiteral(" needs ") + v.what + u'\n');
                fputs(usageLine, err);
                return 2;
            }
            if (*v.option == u"--filter") {
                filter = v.value;
            } else if (*v.option == u"--since") {
                since = v.value;
            } else if (*v.option == u"--until") {
                until = v.value;
            } else if (*v.option == u"--product") {
                product = v.value.trimmed();
                productGiven = true;
                if (product.isEmpty()) {
                    write(err, QStringLiteral("quorlin: --product needs a name\n"));
                    fputs(usageLine, err);
                    return 2;
                }
            } else if (!ExportFormat::FromName(v.value, format)) {
                write(err,
                    QStringLiteral("quorlin: unknown format '") + v.value
                        + QStringLiteral("' (tsv, csv, md or json)\n"));
                fputs(usageLine, err);
                return 2;
            }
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

    QStringList words = StringTableHelpers::FilterWords(filter);
    StringTableHelpers::CleanWords(words);

    // A folder stands for the release-note files under it. Of those, only the ones that could not
    // be read are named; files that hold no release notes (a README named like a changelog) are
    // counted.
    QList<QByteArray> given = std::exchange(files, {});
    std::vector<char> inFolder;
    for (const QByteArray& path : std::as_const(given)) {
        const QString name = QFile::decodeName(path);
        if (QFileInfo(name).isDir()) {
            for (const QString& file : FolderFiles::Find(name)) {
                files.append(QFile::encodeName(file));
                inFolder.push_back(1);
            }
        } else {
            files.append(path);
            inFolder.push_back(0);
        }
    }

    // Every file is read at once, one per core; the table keeps the files' order. The notes are
    // searched once, so no index is built for them.
    const BuiltTable built = TableBuild::Build(
        int(files.size()),
        [&files, &inFolder](int i, QString& whyNot, const CancelToken&) {
            if (inFolder[size_t(i)])
                return StringTable_Multi::ReadFolderFile(QFile::decodeName(files.at(i)), whyNot);
            return StringTable_Multi::ReadFile(QFile::decodeName(files.at(i)), files.at(i), whyNot);
        },
        false, false);
    int read = 0;
    int withoutNotes = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& whyNot = built.whyNot.at(i);
        if (whyNot.isEmpty()) {
            ++read;
            continue;
        }
        if (inFolder[size_t(i)] && whyNot == StringTable_Multi::NoReleaseNotes) {
            ++withoutNotes;
            continue;
        }
        // The name as the system gives it, bytes that aren't text shown by their value.
        QByteArray message;
        if (whyNot == StringTable_Multi::NoReleaseNotes)
            message
                = QByteArrayLiteral("quorlin: ") + whyNot.toUtf8() + QByteArrayLiteral(" in '") + files.at(i) + "'\n";
        else
            message = QByteArrayLiteral("quorlin: cannot read '") + files.at(i) + QByteArrayLiteral("': ")
                + whyNot.toUtf8() + '\n';
        write(err, QByteArrayView(message));
    }
    if (withoutNotes > 0)
        write(
            err, QStringLiteral("quorlin: %1 of the files found in folders hold no release notes\n").arg(withoutNotes));
    if (read == 0) {
        for (const QByteArray& path : std::as_const(given)) {
            if (QFileInfo(QFile::decodeName(path)).isDir() && files.isEmpty())
                write(err, QStringLiteral("quorlin: no release-note files in '") + QFile::decodeName(path) + u"'\n"_qs);
        }
        return 1;
    }
    const std::shared_ptr<StringTable_Multi> table = built.table;

    // Versions of different products don't compare: a range needs one product. The notes of the
    // others go before anything else, so that the bounds are read by that product's versions alone.
    const QStringList products = Products::Of(*table);
    const auto countOf = [](qsizetype n) -> QString {
        return QString::number(n) + (n == 1 ? QStringLiteral(" product") : QStringLiteral(" products"));
    };
    if (productGiven) {
        if (std::none_of(
                products.begin(), products.end(), [&](const QString& p) { return Products::Matches(p, product); })) {
            write(err,
                QStringLiteral("quorlin: --product '") + product + QStringLiteral("' names none of the ")
                    + countOf(products.size()) + QStringLiteral(" of the files read\n"));
            fputs(usageLine, err);
            return 2;
        }
        QList<int> all(table->RowCount());
        std::iota(all.begin(), all.end(), 0);
        const QList<int> kept = Products::RowsOf(*table, all, product);
        QList<int> others;
        others.reserve(all.size() - kept.size());
        qsizetype k = 0;
        for (const int row : std::as_const(all)) {
            if (k < kept.size() && kept.at(k) == row)
                ++k;
            else
                others.append(row);
        }
        table->RemoveRows(others);
    } else if (products.size() > 1 && !(since.trimmed().isEmpty() && until.trimmed().isEmpty())) {
        const bool both = !since.trimmed().isEmpty() && !until.trimmed().isEmpty();
        const QString options = both    ? QStringLiteral("--since and --until need")
            : since.trimmed().isEmpty() ? QStringLiteral("--until needs")
                                        : QStringLiteral("--since needs");
        write(err,
            QStringLiteral("quorlin: ") + options + QStringLiteral(" --product: the files hold the notes of ")
                + countOf(products.size()) + QStringLiteral(", whose versions don't compare with each other\n"));
        fputs(usageLine, err);
        return 2;
    }

    // A bound that means nothing for these files would silently limit nothing.
    const VersionRange range(since, until);
    for (const auto& [end, option, typed] : {std::tuple {VersionRange::End::Since, "--since", since},
             std::tuple {VersionRange::End::Until, "--until", until}}) {
        if (!range.Problem(end, *table, StringTableHelpers::VersionColumn).isEmpty()) {
            write(err,
                QStringLiteral("quorlin: ") + QLatin1StringView(option) + QStringLiteral(" '") + typed.trimmed()
                    + QStringLiteral("' holds no version and names no release of ")
                    + (productGiven ? product : QStringLiteral("the files read")) + u'\n');
            fputs(usageLine, err);
            return 2;
        }
    }

    // The filter goes first and the duplicates are looked for among the rows it leaves: the rows
    // are those a filter of the table without duplicates gives, found without removing any.
    QList<int> rows = StringTableHelpers::FilterRows(*table, words, !anyWord, nullptr, range);
    if (!showDupes)
        rows = StringTableHelpers::RowsThatStay(*table, rows, 5, StringTableHelpers::VersionColumn);
    // With several products each note says whose it is, in a column of its own first.
    std::shared_ptr<const StringTable> shown = table;
    if (products.size() > 1)
        shown = std::make_shared<ProductColumnTable>(table);
    if (!writeRows(*shown, rows, format, out)) {
        fputs("quorlin: cannot write the notes to standard output\n", err);
        return 1;
    }
    return 0;
}

} // namespace CommandLine

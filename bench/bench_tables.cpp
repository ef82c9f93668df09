// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// Reading, de-duplication and filtering on generated corpora, with medians printed beside the
// targets, and a case-insensitive literal ripgrep search over the same files for comparison; then
// the same for the changelogs of many products, a generated folder of them and this machine's
// Debian changelogs where it has them.
//   bench_tables CORPUS_ROOT [NOTES...]      timings (default 100000 and 1000000 notes)
//   bench_tables --products CORPUS_ROOT [NOTES]  many products only (default 120000 notes)
//   bench_tables --memory CORPUS_ROOT NOTES  peak memory with the table loaded, in a fresh process
#include "BenchSupport.h"
#include "ProductColumnTable.h"
#include "RowTextIndex.h"
#include "StringTableHelpers.h"
#include "StringTableList.h"
#include "StringTable_Multi.h"
#include "TableBuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::corpus;
using BenchSupport::median;
using BenchSupport::timeMs;

// The same two words drive the list's filter reload, ripgrep's patterns and the export's --filter
// argument, so all three searches look for the same text.
const QStringList filterWords {u"listbox"_qs, u"crash"_qs};

// Keeps the table and the row numbers, as the window's list box does.
class RowsList : public StringTableList
{
public:
    // Holds only the table and its row numbers: column counts, headings and cell text are dropped,
    // so a Load timed through this list counts the choice of rows and no widget work.
    void DeleteAllRows() override { rows.clear(); }
    void SetColumnCount(int) override { }
    void SetHeading(int, const QString&) override { }
    int ListCount() const override { return int(rows.size()); }
    // A row added one at a time holds -1 until SetCellTag stores its tag. SetCellTag indexes rows
    // directly, so it must follow the AddRow of that row.
    void AddRow() override { rows.append(-1); }
    void SetCellTag(int row, int, int tag) override { rows[row] = tag; }
    void SetCell(int, int, const QString&) override { }
    // The bulk path keeps the shared table alive and appends the row numbers as given, without
    // copying any cell.
    void AddTableRows(const std::shared_ptr<const StringTable>& t, const QList<int>& tableRows) override
    {
        table = t;
        rows += tableRows;
    }
    std::shared_ptr<const StringTable> table;
    QList<int> rows;
};

// Sums the sizes QFileInfo reports; a file that cannot be found adds 0.
qint64 sizeOnDisk(const QStringList& files)
{
    qint64 total = 0;
    for (const QString& f : files)
        total += QFileInfo(f).size();
    return total;
}

// Reads the files one after another on the calling thread, each through Add. It is the
// single-thread baseline beside TableBuild::Build.
std::shared_ptr<StringTable_Multi> readAll(const QStringList& files)
{
    auto table = std::make_shared<StringTable_Multi>();
    for (const QString& f : files)
        table->Add(f);
    return table;
}

QString verdict(double value, double target)
{
    // The target is inclusive: a median of exactly 20.0 ms against a 20 ms target prints "ok".
    return value <= target ? u"ok"_qs : u"MISSED"_qs;
}

void row(const char* work, double ms, const QString& target, const QString& status)
{
    // Columns stay aligned when target or status is empty, as for the steps that have no target.
    printf("  %-46s %10.1f ms   target %-22s %s\n", work, ms, qPrintable(target), qPrintable(status));
}

// Returns -1 when no rg is found on the path; every caller tests for a value of at least 0 before
// printing or comparing. With -c ripgrep counts matching lines per file, and each word passed by
// its own -e matches on its own.
double ripgrepMs(const QString& folder, int runs, const QStringList& words = filterWords)
{
    const QString rg = QStandardPaths::findExecutable(u"rg"_qs);
    // Without ripgrep there is nothing to compare, so -1 stands for "missing".
    if (rg.isEmpty())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QStringList args {u"-i"_qs, u"-F"_qs, u"-c"_qs, u"--no-messages"_qs};
        for (const QString& w : words)
            args << u"-e"_qs << w;
        args << folder;
        // The time covers starting the process as well as its search, as a user running ripgrep
        // would pay.
        times.push_back(timeMs([&] {
            process.start(rg, args);
            process.waitForFinished(-1);
        }));
    }
    return median(times);
}

// The same words searched in the given files, compressed ones inflated.
double ripgrepFilesMs(const QStringList& files, const QStringList& words, int runs)
{
    const QString rg = QStandardPaths::findExecutable(u"rg"_qs);
    if (rg.isEmpty())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        // Unlike ripgrepMs, this search is given the files themselves, and -z makes ripgrep search
        // compressed files such as the gzipped Debian changelogs.
        QStringList args {u"-z"_qs, u"-i"_qs, u"-F"_qs, u"-c"_qs, u"--no-messages"_qs};
        for (const QString& w : words)
            args << u"-e"_qs << w;
        args += files;
        times.push_back(timeMs([&] {
            process.start(rg, args);
            process.waitForFinished(-1);
        }));
    }
    return median(times);
}

// The command line's filtered export of the whole corpus, written to nowhere.
double exportMs(const QStringList& files, int runs, const QStringList& words = filterWords)
{
    // The program's path comes from the QUORLIN_BINARY macro. Its output goes to the null device
    // so that writing it is not timed, and the words are joined by spaces into the one argument
    // that follows --filter.
    const QString binary = QStringLiteral(QUORLIN_BINARY);
    if (!QFileInfo(binary).isExecutable())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QStringList args {u"--export"_qs, u"--filter"_qs, words.join(u' ')};
        args += files;
        times.push_back(timeMs([&] {
            process.start(binary, args);
            process.waitForFinished(-1);
        }));
    }
    return median(times);
}

void measure(const QString& root, qint64 notes)
{
    // One million notes or more means 3 runs instead of 5 and the looser targets: 150 ms instead
    // of 20 ms for de-duplication, 1000 ms instead of 100 ms for a rebuild.
    const bool large = notes >= 1000000;
    const int runs = large ? 3 : 5;
    const QStringList files = corpus(root, notes);
    // Ripgrep searches the first file's folder rather than the file list; files.first() requires a
    // corpus with at least one file.
    const QString folder = QFileInfo(files.first()).absolutePath();
    printf("\n%lld notes: %lld files, %.1f MB on disk\n", static_cast<long long>(notes),
        static_cast<long long>(files.size()), double(sizeOnDisk(files)) / 1e6);

    std::vector<double> read, readParallel, dedupe, index, rebuild;
    int rowsBefore = 0, rowsAfter = 0;
    for (int i = 0; i < runs; ++i) {
        // One file after the other on one thread, then the steps of a rebuild one by one.
        std::shared_ptr<StringTable_Multi> table;
        read.push_back(timeMs([&] { table = readAll(files); }));
        // The single-thread table is freed before the parallel read, so that both reads start from
        // the same memory.
        table.reset();
        // Build is called here with both flags false, and in the rebuild below with both true;
        // only the rebuild passes the built index on to Load.
        readParallel.push_back(timeMs([&] { table = TableBuild::Build(files, false, false).table; }));
        rowsBefore = table->RowCount();
        dedupe.push_back(timeMs([&] { StringTableHelpers::DedupeOnColumn(*table, 5, 0); }));
        // DedupeOnColumn removes rows from the table itself, so the counts read before and after
        // it differ. Only the last run's counts are printed.
        rowsAfter = table->RowCount();
        RowTextIndex built;
        // The index is built from the de-duplicated table, as the rebuild does.
        index.push_back(timeMs([&] { built = RowTextIndex(*table); }));
        table.reset();

        // The rebuild as the window runs it: read on every core, de-duplicate, index, load the list.
        RowsList list;
        QStringList noWords;
        rebuild.push_back(timeMs([&] {
            const BuiltTable whole = TableBuild::Build(files, true, true);
            StringTableHelpers::Load(list, whole.table, noWords, true, whole.index.get());
        }));
    }

    // The filter is timed on one table that is de-duplicated and indexed once outside the loop.
    // Each reload is short, so 21 runs give its median.
    std::shared_ptr<StringTable_Multi> table = readAll(files);
    StringTableHelpers::DedupeOnColumn(*table, 5, 0);
    const RowTextIndex built(*table);
    std::vector<double> filter;
    int shown = 0;
    for (int i = 0; i < 21; ++i) {
        RowsList list;
        QStringList words = filterWords;
        // Each run gets a fresh copy of filterWords, so every run starts from the same words
        // whatever Load does with the list it is given.
        filter.push_back(timeMs([&] { StringTableHelpers::Load(list, table, words, true, &built); }));
        shown = list.ListCount();
    }
    const double rg = ripgrepMs(folder, 5);
    // The export is run only on the large corpus; a value of -1 keeps its row from being printed.
    const double exported = large ? exportMs(files, 5) : -1;

    printf("  %d notes read, %d after de-duplication, %d shown through \"%s\"\n", rowsBefore, rowsAfter, shown,
        qPrintable(filterWords.join(u' ')));
    row("read and parse, one thread", median(read), u"-"_qs, QString());
    const QByteArray parallel = QStringLiteral("read and parse, %1 threads").arg(QThread::idealThreadCount()).toUtf8();
    row(parallel.constData(), median(readParallel), u"-"_qs, QString());
    row("de-duplicate", median(dedupe), large ? u"<= 150 ms"_qs : u"<= 20 ms"_qs,
        verdict(median(dedupe), large ? 150 : 20));
    row("build the filter index", median(index), u"-"_qs, QString());
    row("rebuild (read, de-duplicate, index, load)", median(rebuild), large ? u"<= 1000 ms"_qs : u"<= 100 ms"_qs,
        verdict(median(rebuild), large ? 1000 : 100));
    if (large) {
        // On the large corpus the target is ripgrep's own median: with rg at 120.0 ms it prints
        // "<= rg (120.0 ms)" and passes at 120.0 ms or less.
        row("filter reload, two words, all words", median(filter),
            rg >= 0 ? QStringLiteral("<= rg (%1 ms)").arg(rg, 0, 'f', 1) : u"<= rg (rg missing)"_qs,
            rg >= 0 ? verdict(median(filter), rg) : QString());
    } else {
        row("filter reload, two words, all words", median(filter), u"<= 16 ms"_qs, verdict(median(filter), 16));
    }
    if (rg >= 0)
        printf("  %-46s %10.1f ms   (rg -i -F over the same files; filter/rg = %.2f)\n", "ripgrep, same two words", rg,
            median(filter) / rg);
    // The export needs both the program and ripgrep, and its target is ten times ripgrep: 120 ms
    // of rg allows 1200 ms.
    if (exported >= 0 && rg >= 0) {
        row("quorlin --export --filter, whole corpus", exported,
            QStringLiteral("<= 10 x rg (%1 ms)").arg(10 * rg, 0, 'f', 1), verdict(exported, 10 * rg));
        printf("  %-46s %10.2f x rg\n", "", exported / rg);
    }
}

// Reading, de-duplicating and filtering the changelogs of many products: what the product of each
// note costs where products abound.
void measureProducts(const QString& what, const QStringList& files, int runs)
{
    // Words chosen to be common in product changelogs.
    static const QStringList words {u"fix"_qs, u"cve"_qs};
    printf("\n%s: %lld files, %.1f MB on disk\n", qPrintable(what), static_cast<long long>(files.size()),
        double(sizeOnDisk(files)) / 1e6);
    std::vector<double> read, readParallel, dedupe, filter, rebuild;
    int rowsBefore = 0, rowsAfter = 0, shown = 0;
    qsizetype products = 0;
    for (int i = 0; i < runs; ++i) {
        std::shared_ptr<StringTable_Multi> table;
        read.push_back(timeMs([&] { table = readAll(files); }));
        table.reset();
        readParallel.push_back(timeMs([&] { table = TableBuild::Build(files, false, false).table; }));
        rowsBefore = table->RowCount();
        dedupe.push_back(timeMs([&] { StringTableHelpers::DedupeOnColumn(*table, 5, 0); }));
        rowsAfter = table->RowCount();
        // Products are counted after de-duplication, on the table the filter then searches.
        products = Products::Of(*table).size();
        // The command line's filter: no index, each row searched where it stands.
        filter.push_back(timeMs([&] { shown = int(StringTableHelpers::FilterRows(*table, words, true).size()); }));
        table.reset();
        RowsList list;
        QStringList noWords;
        rebuild.push_back(timeMs([&] {
            const BuiltTable whole = TableBuild::Build(files, true, true);
            StringTableHelpers::Load(list, whole.table, noWords, true, whole.index.get());
        }));
    }
    // Ripgrep gets the file list here, because the Debian changelogs lie in one folder per package
    // and are gzipped.
    const double rg = ripgrepFilesMs(files, words, runs);
    const double exported = exportMs(files, runs, words);
    printf("  %d notes of %lld products read, %d after de-duplication, %d hold \"%s\"\n", rowsBefore,
        static_cast<long long>(products), rowsAfter, shown, qPrintable(words.join(u' ')));
    row("read and parse, one thread", median(read), u"-"_qs, QString());
    const QByteArray parallel = QStringLiteral("read and parse, %1 threads").arg(QThread::idealThreadCount()).toUtf8();
    row(parallel.constData(), median(readParallel), u"-"_qs, QString());
    row("de-duplicate", median(dedupe), u"-"_qs, QString());
    row("filter, two words, no index", median(filter), u"-"_qs, QString());
    row("rebuild (read, de-duplicate, index, load)", median(rebuild), u"-"_qs, QString());
    if (exported >= 0)
        row("quorlin --export --filter, all files", exported, u"-"_qs, QString());
    if (rg >= 0)
        printf("  %-46s %10.1f ms   (rg -z -i -F over the same files; export/rg = %.2f)\n", "ripgrep, same two words",
            rg, exported >= 0 ? exported / rg : 0.0);
}

// The machine's own Debian changelogs, where it has them.
QStringList systemChangelogs()
{
    QStringList files;
    // Only regular files named changelog.Debian.gz directly under each package folder are taken,
    // in package-name order; the list is empty on a machine without /usr/share/doc.
    const QDir doc(u"/usr/share/doc"_qs);
    for (const QString& package : doc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = doc.filePath(package + u"/changelog.Debian.gz"_qs);
        if (QFileInfo(file).isFile())
            files.append(file);
    }
    return files;
}

void measureAllProducts(const QString& root, qint64 notes)
{
    measureProducts(
        QStringLiteral("Many products, %1 notes (generated)").arg(notes), BenchSupport::productsCorpus(root, notes), 5);
    const QStringList system = systemChangelogs();
    if (system.isEmpty())
        printf("\nThis machine's Debian changelogs: none\n");
    else
        measureProducts(u"This machine's Debian changelogs"_qs, system, 5);
}

// Reads the process's peak resident size in kB from its VmHWM line: "VmHWM:   12345 kB" becomes
// 12345. It returns -1 when the file cannot be opened or has no such line.
qint64 peakKb()
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// VmHWM is the peak of the whole process, so this figure means something only in a process that
// has done nothing else before. That is why main handles --memory first and returns at once.
int memory(const QString& root, qint64 notes)
{
    const QStringList files = corpus(root, notes);
    const double disk = double(sizeOnDisk(files));
    const qint64 before = peakKb();
    const BuiltTable built = TableBuild::Build(files, true, true);
    RowsList list;
    QStringList words;
    StringTableHelpers::Load(list, built.table, words, true, built.index.get());
    // The peak in kB is turned into bytes so it can be compared with the corpus's size on disk.
    const double peak = double(peakKb()) * 1024;
    printf("\n%lld notes: peak memory with the table loaded %.1f MB (%.1f MB before reading), corpus %.1f MB on "
           "disk: %.2f x the corpus   target <= 3 x   %s\n",
        static_cast<long long>(notes), peak / 1e6, double(before) * 1024 / 1e6, disk / 1e6, peak / disk,
        peak <= 3 * disk ? "ok" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // --memory needs four arguments (program, flag, root, notes) and runs before the usage check
    // and before any other measurement.
    if (args.size() >= 4 && args.at(1) == u"--memory")
        return memory(args.at(2), args.at(3).toLongLong());
    if (args.size() < 2) {
        fputs("usage: bench_tables CORPUS_ROOT [NOTES...] | --products CORPUS_ROOT [NOTES] | --memory CORPUS_ROOT "
              "NOTES\n",
            stderr);
        return 2;
    }
    if (args.size() >= 3 && args.at(1) == u"--products") {
        printf("Tables of many products (medians)\n");
        // A missing count of notes after the root falls back to 120,000.
        measureAllProducts(args.at(2), args.size() > 3 ? args.at(3).toLongLong() : 120000);
        return 0;
    }
    printf("Tables (medians)\n");
    // The sizes are read from the arguments from index 2 on, after the corpus root.
    for (qint64 notes : BenchSupport::sizes(args, 2))
        measure(args.at(1), notes);
    // After the single-product corpora, the many-products measurement follows at 120,000 notes.
    measureAllProducts(args.at(1), 120000);
    return 0;
}

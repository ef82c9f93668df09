// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// The notes list with a million rows: loading a table (model reset), loading and painting it,
// scrolling (also with the filter's words marked in the cells), selecting, marking a column,
// sorting by text and in release order, and the memory the loaded list takes.
// Loading through the list interface's row-by-row default is measured on 100,000 rows beside the
// list's own load for comparison. Run with QT_QPA_PLATFORM=offscreen.
#include "ListBox.h"
#include "MarkedCellDelegate.h"
#include "ReleaseNoteHelpers.h"
#include "ReleaseNoteList.h"
#include "StringTableHelpers.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr int Million = 1000000;

// Release notes made up in memory, six columns like the readers' tables.
class BenchTable final : public ReleaseNoteList
{
public:
    explicit BenchTable(int rows)
    {
        QRandomGenerator random(7);
        static const QStringList types {u"Fixed"_qs, u"New"_qs, u"Changed"_qs, u""_qs};
        static const QStringList misc {u"Mac"_qs, u"Win"_qs, u"Linux"_qs, u"IDE"_qs, u""_qs};
        static const QStringList words {u"listbox"_qs, u"crash"_qs, u"window"_qs, u"menu"_qs, u"text"_qs, u"field"_qs,
            u"when"_qs, u"the"_qs, u"could"_qs, u"scrolling"_qs, u"printing"_qs, u"socket"_qs, u"now"_qs, u"returns"_qs,
            u"an"_qs, u"empty"_qs, u"string"_qs, u"folder"_qs, u"item"_qs, u"picture"_qs};
        for (int i = 0; i < rows; ++i) {
            QString note;
            const int length = 8 + int(random.bounded(20));
            for (int w = 0; w < length; ++w)
                note += words[int(random.bounded(words.size()))] + u' ';
            const QString version
                = u"20%1r%2"_qs.arg(5 + int(random.bounded(5)), 2, 10, QChar(u'0')).arg(1 + int(random.bounded(5)));
            AppendRowText(version + u'\t' + types[i % types.size()] + u'\t' + misc[i % misc.size()] + u'\t'
                + QString::number(1000 + random.bounded(9000)) + u'\t' + u'#' + QString::number(i) + u'\t'
                + note.trimmed());
        }
    }
};

const std::shared_ptr<const StringTable>& millionTable()
{
    static const std::shared_ptr<const StringTable> table = std::make_shared<BenchTable>(Million);
    return table;
}

QList<int> firstRows(int count)
{
    QList<int> rows(count);
    for (int i = 0; i < count; ++i)
        rows[i] = i;
    return rows;
}

double residentMegabytes()
{
    long size = 0;
    long resident = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// A notes list as the window has it: six columns, shown, multiple selection.
struct ShownList
{
    ListBox list;
    ShownList()
    {
        list.resize(800, 600);
        list.SetMultipleSelection(true);
        list.SetColumnWidths(u"60,40,40,65,80,*"_qs);
        list.show();
        QApplication::processEvents();
    }
    void load()
    {
        QStringList words;
        StringTableHelpers::Load(list, millionTable(), words, true);
    }
    void loadFirst(int rows)
    {
        list.DeleteAllRows();
        list.SetColumnCount(6);
        list.AddTableRows(millionTable(), firstRows(rows));
    }
    void paint()
    {
        list.viewport()->repaint();
        QApplication::processEvents();
    }
};

// Registered first, so that it runs before the others have grown the heap.
void BM_MemoryOfAMillionRows(benchmark::State& state)
{
    millionTable();
    for (auto _ : state) {
        const double before = residentMegabytes();
        {
            ShownList shown;
            shown.load();
            shown.paint();
            const double after = residentMegabytes();
            state.counters["rss_delta_MB"] = after - before;
            state.counters["bytes_per_row"] = (after - before) * 1e6 / Million;
        }
    }
}
BENCHMARK(BM_MemoryOfAMillionRows)->Iterations(1)->Unit(benchmark::kMillisecond);

// The list's own load: one model reset over the table and its row numbers.
void BM_AddTableRows(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QList<int> tableRows = firstRows(rows);
    ListBox list;
    list.SetColumnCount(6);
    for (auto _ : state) {
        list.DeleteAllRows();
        list.AddTableRows(millionTable(), tableRows);
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AddTableRows)
    ->Arg(100000)
    ->Arg(Million)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The interface's default: one AddRow, SetCellTag and six SetCell per row.
void BM_AddTableRowsOneByOne(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QList<int> tableRows = firstRows(rows);
    ListBox list;
    list.SetColumnCount(6);
    for (auto _ : state) {
        list.DeleteAllRows();
        list.StringTableList::AddTableRows(millionTable(), tableRows);
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AddTableRowsOneByOne)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// What a reload costs the user: Load (every row passes) and the first paint of the shown list.
void BM_LoadAndPaintShownList(benchmark::State& state)
{
    ShownList shown;
    for (auto _ : state) {
        shown.load();
        shown.paint();
    }
    state.counters["rows"] = shown.list.ListCount();
}
BENCHMARK(BM_LoadAndPaintShownList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of scrolling to a far place in the list; a short list for comparison.
void BM_ScrollAndPaint(benchmark::State& state)
{
    ShownList shown;
    shown.loadFirst(int(state.range(0)));
    shown.paint();
    QScrollBar* bar = shown.list.verticalScrollBar();
    QRandomGenerator random(3);
    for (auto _ : state) {
        bar->setValue(int(random.bounded(bar->maximum() + 1)));
        shown.list.viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollAndPaint)
    ->Arg(1000)
    ->Arg(Million)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SelectAllAndCount(benchmark::State& state)
{
    const int rows = int(state.range(0));
    ShownList shown;
    shown.loadFirst(rows);
    shown.paint();
    for (auto _ : state) {
        shown.list.DeselectAll();
        shown.list.selectAll();
        benchmark::DoNotOptimize(shown.list.SelCount());
        benchmark::DoNotOptimize(shown.list.Selected(rows / 2));
    }
}
BENCHMARK(BM_SelectAllAndCount)
    ->Arg(1000)
    ->Arg(Million)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The reload's last step: every row's feedback cell underlined, one cell at a time.
void BM_UnderlineAColumn(benchmark::State& state)
{
    ShownList shown;
    shown.load();
    shown.paint();
    bool on = true;
    for (auto _ : state) {
        const int rows = shown.list.ListCount();
        for (int r = 0; r < rows; ++r)
            shown.list.SetCellUnderline(r, 3, on);
        shown.paint();
        on = !on;
    }
}
BENCHMARK(BM_UnderlineAColumn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SortByVersion(benchmark::State& state)
{
    ShownList shown;
    shown.load();
    shown.paint();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        shown.list.SortByColumn(0, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(BM_SortByVersion)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

// The Version column in release order, as the window sorts it; BM_SortByVersion above is the
// same column sorted by its text.
void BM_SortByReleaseOrder(benchmark::State& state)
{
    ShownList shown;
    shown.list.SetColumnSortCompare(0, ReleaseNoteHelpers::CompareNormalizedReleaseVersions);
    shown.load();
    shown.paint();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        shown.list.SortByColumn(0, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(BM_SortByReleaseOrder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A scroll frame of a million rows whose Case/Topic and Note cells are drawn by the marking
// delegate, as in the window: without words (0) and with two words found in many rows (2).
void BM_ScrollAndPaintMarked(benchmark::State& state)
{
    ShownList shown;
    auto* marked = new MarkedCellDelegate(&shown.list);
    marked->SetStyleSource([] { return MarkedCellDelegate::Style {QColor(0xAE, 0x03, 0x9C), true}; });
    shown.list.setItemDelegateForColumn(4, marked);
    shown.list.setItemDelegateForColumn(5, marked);
    shown.loadFirst(Million);
    marked->SetWords(state.range(0) == 0 ? QStringList() : QStringList {u"listbox"_qs, u"crash"_qs});
    shown.paint();
    QScrollBar* bar = shown.list.verticalScrollBar();
    QRandomGenerator random(3);
    for (auto _ : state) {
        bar->setValue(int(random.bounded(bar->maximum() + 1)));
        shown.list.viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollAndPaintMarked)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

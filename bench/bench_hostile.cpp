// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// Reading text written to be slow: one list item that repeats a shape (links never closed,
// emphasis of three kinds, numbers by the thousand...) at sizes that double from 16 to 256 KiB.
// Each shape's fitted complexity is printed after its sizes: a read that grows faster than the
// text shows as N^2 (or worse) there, and as a time per size that quadruples from one to the next.
#include "ReleaseNoteList_Markdown.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

struct Shape
{
    const char* name;
    QString open;
    QString middle;
    QString close;
};

const QList<Shape>& shapes()
{
    static const QList<Shape> all {
        {"ampersands", u"&"_qs, {}, {}},
        {"entities never closed", u"&amp"_qs, {}, {}},
        {"comments never closed", u"<!--"_qs, {}, {}},
        {"nested links", u"["_qs, u"a"_qs, u"](u)"_qs},
        {"links in links", u"[[a](u)]"_qs, {}, {}},
        {"tags never closed", u"<a"_qs, {}, {}},
        {"addresses never closed", u"<http://a"_qs, {}, {}},
        {"brackets never closed", u"["_qs, {}, {}},
        {"links never closed", u"[a]("_qs, {}, {}},
        {"references", u"[a][b] "_qs, {}, {}},
        {"emphasis that only closes", u"a* "_qs, {}, {}},
        {"emphasis of three kinds", u"*_~"_qs, {}, {}},
        {"code spans of many lengths", u"`` a ` b ``` "_qs, {}, {}},
        {"distinct numbers", u"#%1 "_qs, {}, {}},
        {"linked numbers", u"[#%1](https://x/pull/%1) "_qs, {}, {}},
        {"addresses written out", u"http://x/pull/1 "_qs, {}, {}},
        {"blanks before a word", u" "_qs, u"x"_qs, {}},
        {"table cells", u"|"_qs, {}, {}},
        {"quotation marks", u">"_qs, {}, {}},
        {"bold scope never closed", u"**("_qs, {}, {}},
    };
    return all;
}

// A release of one item: the shape's opening repeated, its middle, then its closing as often.
QString hostileItem(const Shape& shape, qsizetype size)
{
    const qsizetype repeats = size / (shape.open.size() + shape.close.size());
    QString text = u"## 1.0\n- "_qs;
    text.reserve(size + 64);
    const bool counted = shape.open.contains(u"%1"_qs);
    for (qsizetype i = 0; i < repeats; ++i)
        text += counted ? shape.open.arg(i) : shape.open;
    text += shape.middle;
    for (qsizetype i = 0; i < repeats; ++i)
        text += shape.close;
    return text + u'\n';
}

void readMarkdown(benchmark::State& state, const Shape& shape)
{
    const QString text = hostileItem(shape, state.range(0));
    for (auto _ : state) {
        ReleaseNoteList_Markdown table;
        table.AddText(text);
        benchmark::DoNotOptimize(table.RowCount());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(QChar)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const Shape& shape : shapes()) {
        benchmark::RegisterBenchmark((std::string("markdown/") + shape.name).c_str(),
            [&shape](benchmark::State& state) { readMarkdown(state, shape); })
            ->RangeMultiplier(2)
            ->Range(16 << 10, 256 << 10)
            ->Unit(benchmark::kMicrosecond)
            ->Complexity();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

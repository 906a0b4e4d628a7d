// SPDX-License-Identifier: GPL-3.0-or-later
// Parse throughput, page generation time and scaling on a generated catalogue.

#include "CatalogueGenerator.h"
#include "core/catalogue/CatalogueParser.h"
#include "core/pages/PageGenerator.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int FullCatalogue = 32767;

// The statics are built on the first call, both of them since both lines run; any count other than
// FullCatalogue answers the doubled text.
const QByteArray& catalogue(int films)
{
    static QByteArray full = GenerateCatalogue(FullCatalogue);
    static QByteArray doubled = GenerateCatalogue(2 * FullCatalogue);
    return films == FullCatalogue ? full : doubled;
}

// Alerts are dropped, so reporting them adds no time.
void ignoreAlert(const QString&) {}

PageSettings settings()
{
    PageSettings s;
    s.tableItemText = QStringLiteral("Tableau");
    s.listItemText = QStringLiteral("Liste");
    return s;
}

void BM_Parse(benchmark::State& state)
{
    const QByteArray& text = catalogue(int(state.range(0)));
    for (auto _ : state) {
        // A fresh list each iteration, so every parse starts from empty.
        FilmList films;
        ParseCatalogueText(text, films);
        benchmark::DoNotOptimize(films.filmCount);
    }
    // Gives the report a bytes-per-second throughput; the MB counter shows the input size.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_Parse)->Arg(FullCatalogue)->Arg(2 * FullCatalogue)->Unit(benchmark::kMillisecond);

void BM_Page(benchmark::State& state)
{
    FilmList films;
    // Parsed once outside the loop, so only page generation is timed.
    ParseCatalogueText(catalogue(FullCatalogue), films);
    const PageSettings s = settings();
    for (auto _ : state)
        benchmark::DoNotOptimize(PageText(films, s, qint16(state.range(0)), ignoreAlert));
}
// Runs the page benchmark with selectors 0, 1 and 2.
BENCHMARK(BM_Page)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ParseAndAllPages(benchmark::State& state)
{
    const QByteArray& text = catalogue(FullCatalogue);
    const PageSettings s = settings();
    for (auto _ : state) {
        FilmList films;
        ParseCatalogueText(text, films);
        // The three selectors in turn on the list just parsed, timed together with the parse.
        for (qint16 selector = 0; selector <= 2; ++selector)
            benchmark::DoNotOptimize(PageText(films, s, selector, ignoreAlert));
    }
}
BENCHMARK(BM_ParseAndAllPages)->Unit(benchmark::kMillisecond);

// One record whose title is MB megabytes of double spaces between letters: the spaces clean-up
// must stay linear in the title's length (the time per MB is the same for every size).
void BM_TitleOfDoubleSpaces(benchmark::State& state)
{
    const qsizetype megabytes = state.range(0);
    // "a  " is three bytes: for 1 MB, 1048576 / 3 gives 349525 copies, 1048575 bytes.
    const QByteArray title = QByteArray("a  ").repeated(megabytes * 1024 * 1024 / 3);
    const QByteArray text = "<dict><key>Titre</key><string>" + title + "</string></dict>";
    for (auto _ : state) {
        FilmList films;
        ParseCatalogueText(text, films);
        // constFirst assumes the parse yielded at least one title.
        benchmark::DoNotOptimize(films.titles.constFirst().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_TitleOfDoubleSpaces)->Arg(1)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs the registered benchmarks.
BENCHMARK_MAIN();

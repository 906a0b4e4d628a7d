// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory and time of reading a catalogue file and building the three pages, as the export
// tool does. The catalogue is written by a first run, so that the measuring run starts clean:
//   peak_memory --generate FILE [FILMS]    (default 32767 films)
//   peak_memory FILE

#include "CatalogueGenerator.h"
#include "core/catalogue/CatalogueParser.h"
#include "core/pages/PageGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace
{

// ru_maxrss is the process's resident high-water mark, in kilobytes on Linux, so it never falls
// between calls.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int generate(const char* path, int films)
{
    const QByteArray text = GenerateCatalogue(films);
    QFile file(QString::fromLocal8Bit(path));
    // Succeeds only when the whole text was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? 0 : 1;
}

int measure(const char* path)
{
    // The peak before loading, subtracted below so that only what the load, parse and pages add is
    // reported.
    const long before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    const QFileInfo plist(QString::fromLocal8Bit(path));
    QFile file(plist.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = file.readAll();
    const qint64 loadMs = timer.elapsed();
    FilmList list;
    ParseCatalogueText(text, list);
    // The timer keeps running, so the parse's time is the total minus the load's.
    const qint64 parseMs = timer.elapsed() - loadMs;
    const PageSettings settings;
    qint64 pageMs[3] = {};
    for (qint16 selector = 0; selector <= 2; ++selector) {
        QElapsedTimer page;
        page.start();
        // The page lives only for this iteration, so the peak holds one page at a time beside the
        // list.
        const QString result = PageText(list, settings, selector, [](const QString&) {});
        pageMs[selector] = page.elapsed();
    }
    const qint64 totalMs = timer.elapsed();
    const double fileMB = double(text.size()) / 1e6;
    // qMax keeps the rate finite when a parse takes under a millisecond; the last figure leaves
    // out the file read.
    std::printf(
        "films %d, file %.1f MB, read %lld ms, parse %lld ms (%.0f MB/s), pages %lld / %lld / %lld ms, "
        "parse + 3 pages %lld ms\n",
        int(list.filmCount), fileMB, (long long)loadMs, (long long)parseMs,
        fileMB * 1000 / qMax<qint64>(parseMs, 1), (long long)pageMs[0], (long long)pageMs[1],
        (long long)pageMs[2], (long long)(totalMs - loadMs));
    // Growth in KiB times 1024 over the file's bytes: 81920 KiB over a 40 MB file gives about 2.1
    // x.
    std::printf("peak memory %.1f MB over the start's %.1f MB: %.2f x the file size\n",
                (peakKiB() - before) / 1024.0, before / 1024.0,
                double(peakKiB() - before) * 1024 / double(text.size()));
    return 0;
}

int main(int argc, char* argv[])
{
    // Anything but these two forms prints the usage and exits with 2.
    if (argc >= 3 && std::strcmp(argv[1], "--generate") == 0)
        return generate(argv[2], argc > 3 ? std::atoi(argv[3]) : 32767);
    if (argc == 2)
        return measure(argv[1]);
    std::fprintf(stderr, "usage: peak_memory --generate FILE [FILMS] | peak_memory FILE\n");
    return 2;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The first export's covers copy, by the kernel (a clone, else copy_file_range) against the
// reading and writing loop it falls back to, side by side in one run.
//
//   covers_copy [COVERS [KIB [FOLDER]]]   (default: 32767 covers of 64 KiB, in a temporary folder)
//
// The covers are made once, then each method copies them into an empty folder (a first export:
// nothing to reuse) and the copy is committed, three rounds in turn; the best time of each is
// printed. The covers are read from the page cache in both, as on a machine that just wrote them.

#include "core/export/ExportFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

bool makeCovers(const QString& folder, int count, int kib)
{
    if (!QDir().mkpath(folder))
        return false;
    QByteArray bytes(kib * 1024, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        // Every cover differs, so that no file system can share what it writes.
        for (qsizetype j = 0; j < bytes.size(); j += 64)
            bytes[j] = char(i + j / 64);
        QFile file(QStringLiteral("%1/%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// Seconds for one first export's covers copy and its commit, or -1 on a failure.
double copyOnce(const QString& covers, const QString& site, CoverCopyMethod method)
{
    QDir(site).removeRecursively();
    if (!QDir().mkpath(site))
        return -1;
    QElapsedTimer clock;
    clock.start();
    StagedCovers staged;
    staged.setCopyMethod(method);
    const QString tag = NewExportTag();
    const CoversCopyResult result = staged.prepare(covers, site, {}, tag);
    ExportError error;
    ExportCommit commit(site, tag);
    if (!result.ok || !commit.run(&staged, {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(result.ok ? error.text() : result.error.text()));
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 32767;
    const int kib = argc > 2 ? std::atoi(argv[2]) : 64;
    QTemporaryDir temporary(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/covers-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/covers-XXXXXX"));
    const QString covers = temporary.filePath(QStringLiteral("Filmstash.fsdb/Jaquettes"));
    if (!temporary.isValid() || count <= 0 || kib <= 0 || !makeCovers(covers, count, kib)) {
        std::fprintf(stderr, "cannot make the covers\n");
        return 1;
    }
    std::printf("%d covers of %d KiB (%.0f MiB), first export's covers copy, best of 3:\n", count, kib,
                double(count) * kib / 1024);
    double best[2] = {1e9, 1e9};
    const CoverCopyMethod methods[2] = {CoverCopyMethod::ReadWrite, CoverCopyMethod::Kernel};
    for (int round = 0; round < 3; ++round) {
        for (int m = 0; m < 2; ++m) {
            const double seconds = copyOnce(covers, temporary.filePath(QStringLiteral("site")), methods[m]);
            if (seconds < 0)
                return 1;
            best[m] = std::min(best[m], seconds);
        }
    }
    std::printf("  read and write (256 KiB at a time): %7.2f s\n", best[0]);
    std::printf("  kernel (clone, else copy_file_range): %5.2f s (%.2f x)\n", best[1], best[1] / best[0]);
    return 0;
}

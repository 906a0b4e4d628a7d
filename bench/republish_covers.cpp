// SPDX-License-Identifier: GPL-3.0-or-later
// Republishing a catalogue whose covers did not change: the export tool run three times on a
// generated package of 32 767 films and covers, into one folder, side by side in one run:
//   1. the first export into an empty folder,
//   2. the same export again, nothing changed,
//   3. again after one cover changed.
// It prints each run's time, the ratio of the second to the first, and checks that unchanged
// covers kept their inode and that the changed one is the only one written anew.
//   republish_covers TOOL [FILMS] [COVER_BYTES] [WORK_FOLDER]

#include "CatalogueGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace
{

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The covers' inodes in the published folder, by film number (-1 when missing).
std::vector<qint64> inodesOf(const QString& covers, int films)
{
    std::vector<qint64> inodes(size_t(films), -1);
    for (int i = 0; i < films; ++i) {
        struct stat st;
        if (::lstat(QFile::encodeName(QStringLiteral("%1/%2.jpg").arg(covers).arg(i)).constData(), &st) == 0)
            inodes[size_t(i)] = qint64(st.st_ino);
    }
    return inodes;
}

// Runs the export and answers its time in seconds, or -1 when it failed.
double timedExport(const QString& tool, const QString& package, const QString& site)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(tool, {"--output", site, package});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "export failed: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: republish_covers TOOL [FILMS] [COVER_BYTES] [WORK_FOLDER]\n");
        return 2;
    }
    const QString tool = args.at(1);
    const int films = args.size() > 2 ? args.at(2).toInt() : 32767;
    const int coverBytes = args.size() > 3 ? args.at(3).toInt() : 8192;
    QTemporaryDir work(args.size() > 4 ? args.at(4) + "/republish-XXXXXX"
                                       : QDir::tempPath() + "/republish-XXXXXX");
    const QString package = work.filePath("Filmstash.fsdb");
    const QString site = work.filePath("site");
    if (!QDir().mkpath(package + "/Jaquettes") ||
        !writeFile(package + "/DVD.plist", GenerateCatalogue(films)))
        return 1;
    QByteArray cover(coverBytes, 'x');
    for (int i = 0; i < films; ++i) {
        cover.replace(0, 12, QByteArray::number(i).rightJustified(12, '0'));
        if (!writeFile(QStringLiteral("%1/Jaquettes/%2.jpg").arg(package).arg(i), cover))
            return 1;
    }
    std::printf("%d films, covers of %d bytes (%.1f MB in all)\n", films, coverBytes,
                double(films) * coverBytes / 1e6);

    const double first = timedExport(tool, package, site);
    const std::vector<qint64> before = inodesOf(site + "/Jaquettes", films);
    const double unchanged = timedExport(tool, package, site);
    const std::vector<qint64> kept = inodesOf(site + "/Jaquettes", films);
    const int changedFilm = films / 2;
    cover.replace(0, 12, "changed-----");
    if (!writeFile(QStringLiteral("%1/Jaquettes/%2.jpg").arg(package).arg(changedFilm), cover))
        return 1;
    const double oneChanged = timedExport(tool, package, site);
    const std::vector<qint64> after = inodesOf(site + "/Jaquettes", films);
    if (first < 0 || unchanged < 0 || oneChanged < 0)
        return 1;

    int keptInodes = 0;
    int rewritten = 0;
    for (int i = 0; i < films; ++i) {
        keptInodes += before[size_t(i)] == kept[size_t(i)] ? 1 : 0;
        rewritten += kept[size_t(i)] != after[size_t(i)] ? 1 : 0;
    }
    std::printf("first export:            %.3f s\n", first);
    std::printf("republish, unchanged:    %.3f s (%.2f of the first; %d of %d covers kept their inode)\n",
                unchanged, unchanged / first, keptInodes, films);
    std::printf("republish, one changed:  %.3f s (%.2f of the first; covers written anew: %d)\n", oneChanged,
                oneChanged / first, rewritten);
    const bool ok =
        unchanged <= first / 4 && keptInodes == films && rewritten == 1 &&
        QFile(QStringLiteral("%1/Jaquettes/%2.jpg").arg(site).arg(changedFilm)).open(QIODevice::ReadOnly);
    std::printf("%s\n",
                ok ? "goal met: republishing takes at most a quarter of the first export" : "goal NOT met");
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's figures (see bench/gallery_thumbs.sh):
//   gallery_bench thumbs COVERS OUT [THREADS]   thumbnails of every .jpg of COVERS into OUT, with
//     the list of which cover gave which in OUT.jpeg.map (and OUT.webp.map)
//   gallery_bench jpegs COVERS OUT [THREADS]    the same, the 1x JPEG alone, as other thumbnailers make
//   gallery_bench stages COVERS [DECODE_QUALITY]  on one thread, where the time of each cover's
//     thumbnail goes, stage by stage (reading, scaling, writing each form), as the encoder makes
//     it; DECODE_QUALITY is given to the JPEG reader (Qt decodes faster below 50)
//   gallery_bench republish COVERS WORK FILMS   a package of FILMS covers made from those of
//     COVERS (hard links), published three times: first, unchanged, after one cover changed.

#include "gallery/GalleryPublish.h"
#include "gallery/GalleryResample.h"
#include "gallery/GalleryThumbnails.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <unistd.h>

namespace
{

qint64 bytesOf(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        bytes += info.size();
    return bytes;
}

int thumbs(const QString& covers, const QString& out, int threads, bool jpegOnly)
{
    QDir().mkpath(out);
    std::vector<ThumbJob> jobs;
    for (const QString& name : QDir(covers).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        jobs.push_back({covers, name, out, jpegOnly ? 0 : GalleryThumbDouble | GalleryThumbWebp});
    QElapsedTimer clock;
    clock.start();
    const std::vector<ThumbOutcome> outcomes = MakeThumbnails(jobs, threads);
    const double seconds = clock.nsecsElapsed() / 1e9;
    qint64 failed = 0;
    // Which thumbnail each cover gave, for the quality figures: "COVER\tJPEG" lines in
    // OUT.jpeg.map, and "COVER\tWEBP" in OUT.webp.map where WebP is written.
    QFile jpegMap(out + QStringLiteral(".jpeg.map"));
    QFile webpMap(out + QStringLiteral(".webp.map"));
    jpegMap.open(QIODevice::WriteOnly);
    webpMap.open(QIODevice::WriteOnly);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const ThumbOutcome& outcome = outcomes[i];
        failed += outcome.ok ? 0 : 1;
        const QByteArray cover = QFile::encodeName(jobs[i].cover);
        jpegMap.write(cover + '\t' + QFile::encodeName(outcome.name) + '\n');
        if (outcome.forms & GalleryThumbWebp)
            webpMap.write(cover + '\t' + QFile::encodeName(GalleryThumbFormName(outcome.name, false, true)) +
                          '\n');
    }
    std::printf("%.3f %zu %lld %lld %lld\n", seconds, jobs.size(), static_cast<long long>(failed),
                static_cast<long long>(bytesOf(covers)), static_cast<long long>(bytesOf(out)));
    return failed == 0 ? 0 : 1;
}

// The smallest eighth of the stored size (libjpeg's scaled decoding) keeping at least twice the
// target's pixels, as the encoder asks for it.
QSize decodeSize(const QSize& stored, const QSize& target)
{
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize size((stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8);
        if (size.width() >= 2 * target.width() && size.height() >= 2 * target.height())
            return size;
    }
    return stored;
}

// Seconds spent in each stage, over every cover.
struct StageTimes {
    double read = 0, scale = 0, jpeg = 0, webp = 0;
    void print(const char* path, qint64 covers) const
    {
        const double total = read + scale + jpeg + webp;
        std::printf("%-9s ms per cover: read %6.2f  scale %6.2f  JPEG %6.2f  WebP %6.2f  total %6.2f\n", path,
                    1e3 * read / covers, 1e3 * scale / covers, 1e3 * jpeg / covers, 1e3 * webp / covers,
                    1e3 * total / covers);
    }
};

QByteArray written(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// One cover through the stages: read at the size the largest form needs, scaled to each form,
// each written as JPEG and (where Qt writes it) WebP.
void stagesOf(const QString& path, bool everyForm, int decodeQuality, StageTimes* times)
{
    QElapsedTimer clock;
    clock.start();
    QImageReader reader(path);
    reader.setQuality(decodeQuality);
    const QSize stored = reader.size();
    const QSize single = GalleryThumbSize(stored);
    const QSize twice = everyForm ? GalleryDoubleThumbSize(stored) : QSize();
    reader.setScaledSize(decodeSize(stored, twice.isEmpty() ? single : twice));
    const QImage image = reader.read();
    times->read += clock.nsecsElapsed() / 1e9;
    std::vector<QImage> forms;
    clock.restart();
    if (!twice.isEmpty())
        forms.push_back(LanczosScaled(image, twice));
    forms.push_back(LanczosScaled(forms.empty() ? image : forms.front(), single));
    times->scale += clock.nsecsElapsed() / 1e9;
    for (const QImage& form : forms) {
        clock.restart();
        written(form, "jpeg", GalleryThumbQuality);
        times->jpeg += clock.nsecsElapsed() / 1e9;
        if (everyForm && GalleryWebpAvailable()) {
            clock.restart();
            written(form, "webp", GalleryThumbWebpQuality);
            times->webp += clock.nsecsElapsed() / 1e9;
        }
    }
}

int stages(const QString& covers, int decodeQuality)
{
    const QStringList names = QDir(covers).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const bool everyForm : {false, true}) {
        StageTimes times;
        for (const QString& name : names)
            stagesOf(QDir(covers).filePath(name), everyForm, decodeQuality, &times);
        times.print(everyForm ? "every form" : "1x JPEG", names.size());
    }
    return names.isEmpty() ? 1 : 0;
}

double timed(const FilmList& films, const QString& package, const QString& site, GalleryPublishResult* result)
{
    QElapsedTimer clock;
    clock.start();
    *result = PublishGallery(films, package, site, GallerySettings());
    return clock.nsecsElapsed() / 1e9;
}

int republish(const QString& covers, const QString& work, int count)
{
    const QStringList sources = QDir(covers).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (sources.isEmpty())
        return 1;
    const QString package = QDir(work).filePath(QStringLiteral("Filmstash.fsdb"));
    const QString jaquettes = package + QStringLiteral("/Jaquettes");
    QDir().mkpath(jaquettes);
    FilmList films;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const QString target = QDir(jaquettes).filePath(name);
        if (!QFileInfo::exists(target) &&
            ::link(QFile::encodeName(QDir(covers).filePath(sources.at(i % sources.size()))).constData(),
                   QFile::encodeName(target).constData()) != 0)
            return 1;
        films.titles << QStringLiteral("Film number %1").arg(i);
        films.coverNames << name;
        films.media << QStringLiteral("DVD");
        films.durations << QString::number(80 + i % 60);
    }
    films.filmCount = count;
    const QString site = QDir(work).filePath(QStringLiteral("gallery"));
    GalleryPublishResult first, second, third;
    const double t1 = timed(films, package, site, &first);
    const double t2 = timed(films, package, site, &second);
    // One cover replaced by a copy of another picture: a new file, new size and time.
    const QString changed = QDir(jaquettes).filePath(QStringLiteral("00000.jpg"));
    QFile::remove(changed);
    QFile::copy(QDir(covers).filePath(sources.last()), changed);
    const double t3 = timed(films, package, site, &third);
    std::printf("first %.3f s (made %lld)\nunchanged %.3f s (made %lld, reused %lld) = %.1f%% of the first\n"
                "one cover changed %.3f s (made %lld, reused %lld) = %.1f%% of the first\n",
                t1, static_cast<long long>(first.made), t2, static_cast<long long>(second.made),
                static_cast<long long>(second.reused), 100 * t2 / t1, t3, static_cast<long long>(third.made),
                static_cast<long long>(third.reused), 100 * t3 / t1);
    return first.ok && second.ok && third.ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && (args.at(1) == QLatin1String("thumbs") || args.at(1) == QLatin1String("jpegs")))
        return thumbs(args.at(2), args.at(3), args.size() > 4 ? args.at(4).toInt() : 0,
                      args.at(1) == QLatin1String("jpegs"));
    if (args.size() >= 3 && args.at(1) == QLatin1String("stages"))
        return stages(args.at(2), args.size() > 3 ? args.at(3).toInt() : -1);
    if (args.size() == 5 && args.at(1) == QLatin1String("republish"))
        return republish(args.at(2), args.at(3), args.at(4).toInt());
    std::fprintf(stderr,
                 "usage: gallery_bench thumbs|jpegs COVERS OUT [THREADS] | stages COVERS [DECODE_QUALITY] | "
                 "republish COVERS WORK FILMS\n");
    return 2;
}

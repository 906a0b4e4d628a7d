// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the small gallery the browser test opens: a dozen films whose titles, media and
// durations try every way of breaking out of where the page puts them, some with a tiny
// thumbnail and some without, a hostile page title, and ordinary films enough for several
// batches of cards (FILLERS of them, 250 by default: more than 2 000 make several data files),
// with LIST as the link to a classic list page beside it. The page's files get their
// precompressed twins, as a publication writes them.
//   make_gallery DIR [fr|en] [PREFIX] [FILLERS] [LIST]

#include "gallery/GalleryCompress.h"
#include "gallery/GalleryPage.h"
#include "gallery/GalleryThumbnails.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

namespace
{

struct FixtureFilm {
    const char* title; // as the film list holds it: raw catalogue text
    const char* media;
    const char* duration;
    bool thumb;
};

// Every hostile title sets window.__pwned if it ever runs; the browser test reads it.
const FixtureFilm Films[] = {
    {"Le Cercle rouge", "DVD", "140", true},
    {"</script><script>window.__pwned = 1</script>", "DVD", "90", true},
    {"<img src=x onerror=\"window.__pwned = 2\">", "Blu-ray", "100", false},
    {"<![CDATA[<b onmouseover=\"window.__pwned = 3\">Tom & Jerry</b>]]>", "VHS", "75", true},
    {"&lt;script&gt;window.__pwned = 4&lt;/script&gt;", "DVD", "88", false},
    {"Tom &amp; Jerry &amp;amp; Cie", "DVD", "61", true},
    {"Ligne\u2028s\u00e9par\u00e9e\u2029<!-- <script>window.__pwned = 5</script>", "DVD", "99", true},
    {"\"Guillemets\" 'simples' \\ barre", "DVD", "101", false},
    {"\u00c9lan vital", "4K UHD", "123", true},
    {"L'\u00c9t\u00e9 meurtrier", "DVD", "130", true},
    {"\u0152dipe roi", "DVD", "104", false},
    {"javascript:window.__pwned = 6", "DVD", "70", true},
    {"Untitredesixantecaracteressansaucuneespacepourvoirsilapagedeborde", "DVD", "", true},
    {"Les Enfants du paradis", "<i onclick=\"window.__pwned = 7\">DVD</i>",
     "\"><svg onload=\"window.__pwned = 8\">", true},
    // Typographic marks as word processors write them; it sorts after the ordinary films.
    {"Z\u00e9ro \u00c6on \u2013 L\u2019Odyss\u00e9e \u201cint\u00e9grale\u201d", "Blu-ray", "150", false},
};

bool save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        std::fprintf(stderr, "make_gallery: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_gallery DIR [fr|en] [PREFIX] [FILLERS] [LIST]\n");
        return 2;
    }
    const QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("thumbs"))) {
        std::fprintf(stderr, "make_gallery: cannot create %s\n", qPrintable(dir.filePath("thumbs")));
        return 1;
    }
    GallerySettings settings;
    settings.language = args.size() > 2 ? args.at(2) : QStringLiteral("fr");
    settings.page.title = QStringLiteral("Mes films </title><script>window.__pwned = 9</script> & co");
    settings.page.searchPrefix =
        args.size() > 3 ? args.at(3) : QStringLiteral("https://www.example.org/search?q=");
    settings.page.replacement = QStringLiteral("+");
    const int fillerFilms = args.size() > 4 ? args.at(4).toInt() : 250;
    settings.classicListLink = args.size() > 5 ? args.at(5) : QString();

    FilmList films;
    std::vector<GalleryThumb> thumbs;
    int n = 0;
    for (const FixtureFilm& film : Films) {
        films.titles << QString::fromUtf8(film.title);
        films.coverNames << QStringLiteral("%1.jpg").arg(n);
        films.media << QString::fromUtf8(film.media);
        films.durations << QString::fromUtf8(film.duration);
        GalleryThumb thumb;
        if (film.thumb) {
            // Covers of differing shapes, so the card's box shows both a tall and a wide one.
            const QSize size = n % 3 == 0 ? QSize(40, 30) : QSize(40, 56);
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((n * 47) % 360, 120, 200));
            thumb.file = QStringLiteral("thumbs/%1 #?.jpg").arg(n);
            thumb.width = size.width();
            thumb.height = size.height();
            // Every other one with its 2× and WebP forms, as the gallery makes them of large covers.
            if (n % 2 == 1)
                thumb.forms = GalleryThumbDouble | (GalleryWebpAvailable() ? GalleryThumbWebp : 0);
            const QString jpeg = QStringLiteral("%1 #?.jpg").arg(n);
            for (const bool twice : {false, true}) {
                for (const bool webp : {false, true}) {
                    if ((twice && !(thumb.forms & GalleryThumbDouble)) ||
                        (webp && !(thumb.forms & GalleryThumbWebp)))
                        continue;
                    const QString file =
                        dir.filePath(QStringLiteral("thumbs/") + GalleryThumbFormName(jpeg, twice, webp));
                    if (!image.scaled(twice ? 2 * size : size).save(file, webp ? "WEBP" : "JPEG")) {
                        std::fprintf(stderr, "make_gallery: cannot write %s\n", qPrintable(file));
                        return 1;
                    }
                }
            }
        }
        thumbs.push_back(thumb);
        ++n;
    }
    // Enough ordinary films for the page to show them in several batches, after the hostile ones
    // in title order.
    for (int k = 1; k <= fillerFilms; ++k, ++n) {
        films.titles
            << QStringLiteral("Vidéo ordinaire %1").arg(k, fillerFilms > 999 ? 4 : 3, 10, QLatin1Char('0'));
        films.coverNames << QString();
        films.media << QStringLiteral("DVD");
        films.durations << QString::number(60 + k % 50);
        thumbs.push_back(k % 2 ? thumbs.front() : GalleryThumb());
    }
    films.filmCount = n;
    // The page's files and their precompressed twins, which the test's web server sends to a
    // browser that accepts them.
    const std::vector<GalleryFile> files = GalleryPageFiles(films, thumbs, settings);
    for (const std::vector<GalleryFile>& set : {files, GalleryCompressedTwins(files)}) {
        for (const GalleryFile& file : set) {
            if (!save(dir.filePath(file.name), file.bytes))
                return 1;
        }
    }
    return 0;
}

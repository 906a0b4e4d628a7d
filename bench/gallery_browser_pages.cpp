// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the two pages the browser bench compares, for one generated catalogue read as the
// program reads it: the classic table page with its style sheet and covers, and the gallery
// with its thumbnails. Every film's image is a hard link to one file, so the bench measures
// the pages, not the disk: the classic page's covers are a small 40x56 JPEG, the gallery's
// thumbnails a 400x560 JPEG, the largest a thumbnail can be.
//   gallery_browser_pages DIR [FILMS]   (default 32767 films)
// With --sample, it writes instead the gallery of a real catalogue package, its covers scaled
// to thumbnails, for the README's pictures:
//   gallery_browser_pages --sample PACKAGE DIR [fr|en]

#include "CatalogueGenerator.h"
#include "core/catalogue/CatalogueParser.h"
#include "core/pages/PageGenerator.h"
#include "gallery/GalleryCompress.h"
#include "gallery/GalleryPage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{

bool save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// An image with some detail, so its JPEG has a realistic size.
bool saveImage(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(220, 160, 60));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 37) % size.width(), (i * 53) % size.height(), size.width() / 6,
                         size.height() / 9, QColor::fromHsv((i * 29) % 360, 160, 200));
    painter.end();
    return image.save(path, "JPEG", 85);
}

bool link(const QString& from, const QString& to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        std::perror(qPrintable(to));
        return false;
    }
    return true;
}

// The gallery of a catalogue package, each cover scaled to fit twice the card's box.
int writeSample(const QString& package, const QDir& dir, const QString& language)
{
    QFile plist(package + QStringLiteral("/DVD.plist"));
    if (!plist.open(QIODevice::ReadOnly) || !dir.mkpath(QStringLiteral("thumbs"))) {
        std::fprintf(stderr, "cannot read %s or write %s\n", qPrintable(plist.fileName()),
                     qPrintable(dir.path()));
        return 1;
    }
    FilmList films;
    ParseCatalogueText(plist.readAll(), films);
    std::vector<GalleryThumb> thumbs;
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        QImageReader reader(package + QStringLiteral("/Jaquettes/") + films.coverNames.at(i));
        const QSize size =
            reader.size().scaled(2 * GalleryCardWidth, 2 * GalleryCardHeight, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
        const QImage image = reader.read();
        const QString name = QStringLiteral("thumbs/%1.jpg").arg(i);
        if (image.isNull() || !image.save(dir.filePath(name), "JPEG", 85)) {
            thumbs.push_back({}); // the card shows its placeholder
            continue;
        }
        thumbs.push_back({name, image.width(), image.height()});
    }
    GallerySettings settings;
    settings.page.title =
        language == QLatin1String("en") ? QStringLiteral("My films") : QStringLiteral("Mes films");
    settings.language = language;
    for (const GalleryFile& file : GalleryPageFiles(films, thumbs, settings)) {
        if (!save(dir.filePath(file.name), file.bytes))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gallery_browser_pages DIR [FILMS]\n");
        return 2;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--sample") == 0)
        return writeSample(QString::fromLocal8Bit(argv[2]), QDir(QString::fromLocal8Bit(argv[3])),
                           argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("fr"));
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int count = argc > 2 ? std::atoi(argv[2]) : 32767;
    FilmList films;
    ParseCatalogueText(GenerateCatalogue(count), films);

    const QString covers = dir.filePath(QStringLiteral("classic/Jaquettes"));
    const QString thumbs = dir.filePath(QStringLiteral("gallery/thumbs"));
    if (!dir.mkpath(covers) || !dir.mkpath(thumbs))
        return 1;
    const QString cover = dir.filePath(QStringLiteral("cover.jpg"));
    const QString thumb = dir.filePath(QStringLiteral("thumb.jpg"));
    if (!saveImage(cover, {40, 56}) || !saveImage(thumb, {400, 560}))
        return 1;

    std::vector<GalleryThumb> thumbList;
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        const QString name = QStringLiteral("thumbs/%1.jpg").arg(i);
        if (!link(cover, covers + u'/' + films.coverNames.at(i)) ||
            !link(thumb, dir.filePath("gallery/" + name)))
            return 1;
        thumbList.push_back({name, 400, 560});
    }

    PageSettings page;
    page.title = QStringLiteral("Mes films");
    page.tableItemText = QStringLiteral("Tableau");
    page.listItemText = QStringLiteral("Liste");
    const auto alert = [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    if (!save(dir.filePath("classic/index.html"), PageBytes(films, page, PageTable, alert)) ||
        !save(dir.filePath("classic/mef_films.css"), PageBytes(films, page, PageStyleSheet, alert)))
        return 1;
    GallerySettings settings;
    settings.page = page;
    QElapsedTimer timer;
    timer.start();
    const std::vector<GalleryFile> files = GalleryPageFiles(films, thumbList, settings);
    const qint64 pageMs = timer.restart();
    // The precompressed twins a publication writes beside, for the sizes a compressing server sends.
    const std::vector<GalleryFile> twins = GalleryCompressedTwins(files);
    std::printf("gallery page files made in %lld ms, their %zu twins in %lld ms\n", pageMs, twins.size(),
                timer.elapsed());
    for (const std::vector<GalleryFile>* set : {&files, &twins}) {
        for (const GalleryFile& file : *set) {
            if (!save(dir.filePath("gallery/" + file.name), file.bytes))
                return 1;
        }
    }
    std::printf("%lld films written to %s\n", qlonglong(films.titles.size()), argv[1]);
    return 0;
}

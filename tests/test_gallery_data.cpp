// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's data files and its precompressed twins: the films in title order with their
// thumbnails, cut into pieces the page loads in turn, the twins' bytes and times, and the page
// files an older publication left.

#include "GalleryPageFixture.h"
#include "gallery/GalleryCompress.h"
#include "gallery/GalleryPublish.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <zlib.h>
#ifdef FILMSTASH_BROTLI_DECODER
#include <brotli/decode.h>
#endif

using namespace GalleryFixture;

namespace
{

QByteArray gunzipped(const QByteArray& gzip)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return QByteArray();
    QByteArray out(1 << 22, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.constData()));
    stream.avail_in = uInt(gzip.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

#ifdef FILMSTASH_BROTLI_DECODER
QByteArray unbrotlied(const QByteArray& br)
{
    QByteArray out(1 << 22, Qt::Uninitialized);
    size_t size = size_t(out.size());
    if (BrotliDecoderDecompress(size_t(br.size()), reinterpret_cast<const uint8_t*>(br.constData()), &size,
                                reinterpret_cast<uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}
#endif

// The modification time of a file in nanoseconds, or -1.
qint64 modifiedNs(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

class TestGalleryData : public QObject
{
    Q_OBJECT

private slots:
    void filmsInTitleOrderWithTheirThumbs();
    void dataInPieces();
    void classicListLink_data();
    void classicListLink();
    void compressedTwins();
    void publishedWithTwinsAndNoStaleFiles();
};

// The films come in title order (accents and case folded), each with its catalogue index, its
// own thumbnail (named within the thumbnails folder) and its own facts; a film without a
// thumbnail has none in the data.
void TestGalleryData::filmsInTitleOrderWithTheirThumbs()
{
    const FilmList films = filmList(
        {{"zorro", "VHS", "80"}, {"Élan", "DVD", "95"}, {"alpha", "Blu-ray", ""}, {"Eden", "DVD", "120"}});
    const std::vector<GalleryThumb> thumbs = {
        {"thumbs/zorro.jpg", 40, 56}, {"thumbs/élan #1?.jpg", 400, 300}, {}, {"thumbs/eden.jpg", 0, 0}};
    const QJsonObject data = filmsData(GalleryPageFiles(films, thumbs, gallerySettings()));
    const auto strings = [&](const char* name) {
        QStringList list;
        for (const QJsonValue& v : data.value(name).toArray())
            list << v.toString();
        return list;
    };
    const auto numbers = [&](const char* name) {
        QList<int> list;
        for (const QJsonValue& v : data.value(name).toArray())
            list << v.toInt();
        return list;
    };
    QCOMPARE(strings("title"), QStringList({"alpha", "Eden", "Élan", "zorro"}));
    QCOMPARE(numbers("idx"), QList<int>({2, 3, 1, 0}));
    QCOMPARE(strings("media"), QStringList({"Blu-ray", "DVD", "DVD", "VHS"}));
    QCOMPARE(strings("dur"), QStringList({"", "120", "95", "80"}));
    // A thumbnail without a size is as good as none: the card could not keep its place.
    QCOMPARE(strings("thumb"), QStringList({"", "", "%C3%A9lan%20%231%3F.jpg", "zorro.jpg"}));
    QCOMPARE(pageSetup(GalleryPageFiles(films, thumbs, gallerySettings())).value("thumbs").toString(),
             "thumbs/");
    QCOMPARE(numbers("w"), QList<int>({0, 0, 400, 40}));
    QCOMPARE(numbers("h"), QList<int>({0, 0, 300, 56}));
}

// The data comes in files of 2 000 films at most, named in the page's settings in the order they
// are loaded, each film once and in title order; a file names its fields once, not per film.
void TestGalleryData::dataInPieces()
{
    QList<Film> list;
    for (int i = 0; i < 4001; ++i)
        list.append({QStringLiteral("Film %1").arg(4000 - i),
                     i % 2 ? QStringLiteral("DVD") : QStringLiteral("VHS"), QString::number(i % 200)});
    const auto files =
        GalleryPageFiles(filmList(list), std::vector<GalleryThumb>(size_t(list.size())), gallerySettings());
    const QJsonArray pieces = pageSetup(files).value("pieces").toArray();
    QCOMPARE(pieces.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QString name = pieces.at(p).toString();
        // Named after the piece's number and its bytes.
        QCOMPARE(name, QStringLiteral("films-%1.%2.js")
                           .arg(p + 1)
                           .arg(QString::fromLatin1(
                               QCryptographicHash::hash(fileBytes(files, name), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(12))));
    }
    QCOMPARE(pageSetup(files).value("total").toInt(), 4001);
    QList<qsizetype> sizes;
    for (const QJsonValue& name : pieces) {
        const QByteArray script = fileBytes(files, name.toString());
        sizes << pieceData(script).value("idx").toArray().size();
        QCOMPARE(script.count("\"title\""), 1);
        QCOMPARE(script.count("\"VHS\""), 1); // every piece has VHS films; the last has no DVD
    }
    QCOMPARE(sizes, QList<qsizetype>({2000, 2000, 1}));
    const QJsonObject data = filmsData(files);
    for (int i = 0; i < 4001; ++i) {
        QCOMPARE(data.value("idx").toArray().at(i).toInt(), 4000 - i);
        QCOMPARE(data.value("title").toArray().at(i).toString(), QStringLiteral("Film %1").arg(i));
        QCOMPARE(data.value("media").toArray().at(i).toString(), list.at(4000 - i).media);
        QCOMPARE(data.value("dur").toArray().at(i).toString(), list.at(4000 - i).duration);
    }
}

void TestGalleryData::classicListLink_data()
{
    QTest::addColumn<QString>("gallery");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("link");
    // clang-format off
    QTest::newRow("siblings")     << "/srv/www/galerie"      << "/srv/www/pages"    << "../pages/indexL.html";
    QTest::newRow("pages above")  << "/srv/www/galerie"      << "/srv/www"          << "../indexL.html";
    QTest::newRow("pages inside") << "/srv/www"              << "/srv/www/liste"    << "liste/indexL.html";
    QTest::newRow("odd names")    << "/srv/a"                << "/srv/mes films #1" << "../mes%20films%20%231/indexL.html";
    // clang-format on
}

void TestGalleryData::classicListLink()
{
    QFETCH(QString, gallery);
    QFETCH(QString, pages);
    QFETCH(QString, link);
    QCOMPARE(GalleryClassicListLink(gallery, pages), link);
}

// Files over 1 KB get a gzip twin, and a Brotli one where the build has Brotli; each gives back
// its file's bytes.
void TestGalleryData::compressedTwins()
{
    QByteArray big;
    for (int i = 0; i < 500; ++i)
        big += "Film " + QByteArray::number(i) + ",";
    const std::vector<GalleryFile> files = {{"small.js", QByteArray(GalleryCompressMinBytes, 'a')},
                                            {"big.js", big}};
    const std::vector<GalleryFile> twins = GalleryCompressedTwins(files);
    QStringList names;
    for (const GalleryFile& twin : twins)
        names << twin.name;
    QCOMPARE(names,
             GalleryBrotliAvailable() ? QStringList({"big.js.gz", "big.js.br"}) : QStringList({"big.js.gz"}));
    QCOMPARE(gunzipped(twins.at(0).bytes), big);
    QVERIFY(twins.at(0).bytes.size() < big.size() / 2);
#ifdef FILMSTASH_BROTLI_DECODER
    if (GalleryBrotliAvailable())
        QCOMPARE(unbrotlied(twins.at(1).bytes), big);
#endif
}

// A publication writes the twins with their files' times, and removes the page files of an
// older publication that it did not write again: data files of a larger catalogue, files of an
// older page, and twins of files now too small to have one. What is not the gallery's stays.
void TestGalleryData::publishedWithTwinsAndNoStaleFiles()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString package = temp.filePath(QStringLiteral("Filmstash.fsdb"));
    const QString folder = temp.filePath(QStringLiteral("galerie"));
    QVERIFY(QDir().mkpath(package + QStringLiteral("/Jaquettes")));
    const auto publish = [&](int count) {
        const GalleryPublishResult result =
            PublishGallery(numberedFilms(count), package, folder, gallerySettings());
        QVERIFY2(result.ok, qPrintable(result.error));
    };
    const auto has = [&](const QString& name) { return QFileInfo::exists(QDir(folder).filePath(name)); };
    // The names with their content's hash, as published.
    const auto named = [&](const QString& prefix) {
        const QStringList found =
            QDir(folder).entryList({prefix + QStringLiteral(".????????????.js")}, QDir::Files);
        return found.size() == 1 ? found.first()
                                 : QStringLiteral("(%1 files %2)").arg(found.size()).arg(prefix);
    };
    publish(61);
    const QStringList twinned = {"index.html",           named("films-1"),      named("gallery-data"),
                                 named("gallery-cards"), named("gallery-list"), named("gallery-detail"),
                                 named("gallery-start")};
    for (const QString& name : twinned) {
        for (const QString& suffix :
             GalleryBrotliAvailable() ? QStringList{".gz", ".br"} : QStringList{".gz"}) {
            QVERIFY2(has(name + suffix), qPrintable(name + suffix));
            QCOMPARE(modifiedNs(QDir(folder).filePath(name + suffix)),
                     modifiedNs(QDir(folder).filePath(name)));
        }
    }
    QFile gz(QDir(folder).filePath(QStringLiteral("index.html.gz")));
    QFile html(QDir(folder).filePath(QStringLiteral("index.html")));
    QVERIFY(gz.open(QIODevice::ReadOnly) && html.open(QIODevice::ReadOnly));
    QCOMPARE(gunzipped(gz.readAll()), html.readAll());

    const QStringList older = {"films-7.js",
                               "films-7.js.gz",
                               "films.js",
                               "gallery.css",
                               "gallery.css.br",
                               "gallery.js",
                               "films-1.js",
                               "films-2.0123456789ab.js",
                               "gallery.0123456789ab.js.gz",
                               "gallery-list.0123456789ab.js",
                               "gallery-start.js.gz",
                               twinned.at(1) + ".br"};
    const QStringList others = {"notes.txt",        "films-7.json",
                                "index.html.orig",  "gallery.0123456789.js",
                                "gallery-extra.js", "films-1.0123456789ab.json"};
    for (const QString& name : older + others) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    QVERIFY(
        QFile::link(QDir(folder).filePath(QStringLiteral("notes.txt")), QDir(folder).filePath("films-8.js")));
    publish(3); // its data file is under 1 KB: no twin
    const QString piece = named("films-1");
    QVERIFY2(has(piece), qPrintable(piece));
    for (const QString& name : older + QStringList{twinned.at(1), piece + ".gz", piece + ".br"})
        QVERIFY2(!has(name), qPrintable(name));
    for (const QString& name : others + QStringList{"films-8.js"})
        QVERIFY2(QFileInfo(QDir(folder).filePath(name)).exists() ||
                     QFileInfo(QDir(folder).filePath(name)).isSymLink(),
                 qPrintable(name));
}

QTEST_GUILESS_MAIN(TestGalleryData)
#include "test_gallery_data.moc"

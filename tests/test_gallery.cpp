// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's thumbnails and their publication: sizes, orientation, unreadable covers, the
// thumbnails list, reuse of unchanged thumbnails and removal of those no film needs any more.
// The export tool's --gallery is in test_gallery_tool.cpp.

#include "CoverReplacement.h"
#include "GalleryImages.h"
#include "GalleryPageFixture.h"
#include "TestFiles.h"
#include "gallery/GalleryManifest.h"
#include "gallery/GalleryPublish.h"
#include "gallery/GalleryThumbnails.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace
{

// The JPEG with an EXIF block that says how to turn it upright (1 to 8), inserted after SOI.
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, one value
    tiff += char(orientation >> 8) + QByteArray(1, char(orientation & 0xff)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

GalleryPublishOptions twoThreads()
{
    GalleryPublishOptions options;
    options.threads = 2;
    return options;
}

QImage decoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes, "JPEG");
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qBlue(c) < 60;
}

bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60;
}

// The published entries of a gallery's folder, thumbnails as "thumbs/NAME", hidden ones left out.
QStringList publishedNames(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& thumb : QDir(folder + QStringLiteral("/thumbs")).entryList(QDir::Files, QDir::Name))
        names << QStringLiteral("thumbs/") + thumb;
    return names;
}

// Whether a published file's name holds the hash of its content: index.html has a fixed name,
// a page or data file the SHA-256 of its bytes, a thumbnail that of all its forms' bytes.
bool nameHoldsItsHash(const QString& folder, const QString& name)
{
    if (name == QLatin1String("index.html") || name.endsWith(QLatin1String(".gz")) ||
        name.endsWith(QLatin1String(".br")) || name == QLatin1String("thumbs/manifest.tsv"))
        return true;
    if (name.startsWith(QLatin1String("thumbs/"))) {
        const QString jpeg = QRegularExpression(QStringLiteral("(-2x)?\\.(jpg|webp)$")).match(name).hasMatch()
                                 ? name.mid(7, 12) + QStringLiteral(".jpg")
                                 : QString();
        QStringList forms =
            QDir(folder + QStringLiteral("/thumbs")).entryList({jpeg.left(12) + u'*'}, QDir::Files);
        int flags = 0;
        for (const QString& form : forms) {
            flags |= form.contains(QLatin1String("-2x")) ? GalleryThumbDouble : 0;
            flags |= form.endsWith(QLatin1String(".webp")) ? GalleryThumbWebp : 0;
        }
        std::vector<QByteArray> bytes;
        for (const QString& form : GalleryThumbFileNames(jpeg, flags))
            bytes.push_back(readFile(folder + QStringLiteral("/thumbs/") + form));
        return GalleryThumbNameFor(bytes) == jpeg;
    }
    const QRegularExpressionMatch hashed =
        QRegularExpression(QStringLiteral("\\.([0-9a-f]{12})\\.js$")).match(name);
    return hashed.hasMatch() &&
           QCryptographicHash::hash(readFile(folder + u'/' + name), QCryptographicHash::Sha256)
                   .toHex()
                   .left(12) == hashed.captured(1).toLatin1();
}

// Where the thumbnails' list of the gallery in folder is kept.
QString listOf(const QString& folder)
{
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return QString();
    return GalleryManifestPath(GalleryManifestFolder(), st.st_dev, st.st_ino);
}

ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thumbSize_data();
    void thumbSize();
    void thumbNames();
    void encodeKeepsLook_data();
    void encodeKeepsLook();
    void unreadableCover_data();
    void unreadableCover();
    void manyOnEveryCore();
    void manifestText();

    void publishAndRepublish();
    void replacedCoverIsMadeAgain_data();
    void replacedCoverIsMadeAgain();
    void unreadableAndMissingCovers();
    void cancelLeavesOlderGallery();
    void leftovers();
    void listNamingMissingThumbnail();
    void namesFollowTheContent();
    void listKeptOutOfTheSite();
    void listNotKept();
    void refusedFolders();
    void catalogueReachedThroughLinks_data();
    void catalogueReachedThroughLinks();

private:
    QTemporaryDir m_root;
    int m_packages = 0;
    // A package with covers "c0.jpg" … of distinct pictures, and films that show them.
    QString makePackage(int covers, FilmList* films, const QString& where = QString());
};

void TestGallery::initTestCase()
{
    // The thumbnails' lists go to this test's own cache folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("cache"))));
}

void TestGallery::thumbSize_data()
{
    QTest::addColumn<QSize>("cover");
    QTest::addColumn<QSize>("thumb");
    QTest::newRow("portrait cover, height limits") << QSize(600, 850) << QSize(198, 280);
    QTest::newRow("exactly the box") << QSize(200, 280) << QSize(200, 280);
    QTest::newRow("small: never enlarged") << QSize(120, 90) << QSize(120, 90);
    QTest::newRow("wide: width limits") << QSize(2000, 500) << QSize(200, 50);
    QTest::newRow("tall: height limits") << QSize(500, 2000) << QSize(70, 280);
    QTest::newRow("one pixel too wide") << QSize(201, 10) << QSize(200, 10);
    QTest::newRow("a line stays a pixel") << QSize(40000, 1) << QSize(200, 1);
    QTest::newRow("empty") << QSize(0, 0) << QSize();
}

void TestGallery::thumbSize()
{
    QFETCH(QSize, cover);
    QFETCH(QSize, thumb);
    QCOMPARE(GalleryThumbSize(cover), thumb);
}

void TestGallery::thumbNames()
{
    const QString name = GalleryThumbNameFor({"picture"});
    QCOMPARE(GalleryThumbNameFor({"picture"}), name);
    QVERIFY2(IsGalleryThumbName(name), qPrintable(name));
    QVERIFY(GalleryThumbNameFor({"picturf"}) != name);
    // Every form counts, and where one ends: the same bytes cut otherwise are another thumbnail.
    QVERIFY(GalleryThumbNameFor({"pic", "ture"}) != name);
    QVERIFY(GalleryThumbNameFor({"pict", "ure"}) != GalleryThumbNameFor({"pic", "ture"}));
    QCOMPARE(GalleryThumbFileNames(QStringLiteral("0123456789ab.jpg"), GalleryThumbDouble | GalleryThumbWebp),
             (QStringList{"0123456789ab.jpg", "0123456789ab.webp", "0123456789ab-2x.jpg",
                          "0123456789ab-2x.webp"}));
    QCOMPARE(GalleryThumbFileNames(QStringLiteral("0123456789ab.jpg"), GalleryThumbDouble),
             (QStringList{"0123456789ab.jpg", "0123456789ab-2x.jpg"}));
    for (const char* foreign : {"../0123456789ab.jpg", "0123456789AB.jpg", ".0123456789ab.jpg", "a.jpg", ""})
        QVERIFY2(!IsGalleryThumbName(QString::fromLatin1(foreign)), foreign);
}

void TestGallery::encodeKeepsLook_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<bool>("redOnTop"); // turned: the red half is on top, else on the left

    const QByteArray jpeg = encoded(halves(QSize(800, 1200)), "JPEG");
    QTest::newRow("jpeg scaled down") << jpeg << QSize(187, 280) << false;
    QTest::newRow("png scaled down") << encoded(halves(QSize(1000, 700)), "PNG") << QSize(200, 140) << false;
    QTest::newRow("small jpeg kept") << encoded(halves(QSize(100, 140)), "JPEG") << QSize(100, 140) << false;
    // Stored 1200 wide and 800 high, shown turned a quarter clockwise: 800 wide, 1200 high.
    const QByteArray lying = encoded(halves(QSize(1200, 800)), "JPEG");
    QTest::newRow("exif turned upright") << withOrientation(lying, 6) << QSize(187, 280) << true;
}

void TestGallery::encodeKeepsLook()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, thumb);
    QFETCH(bool, redOnTop);
    QTemporaryDir dir;
    const QString cover = dir.filePath(QStringLiteral("cover"));
    QVERIFY(writeFile(cover, bytes));
    QSize size;
    QString error;
    const QByteArray made = EncodeThumbnail(cover, &size, &error);
    QVERIFY2(!made.isEmpty(), qPrintable(error));
    QCOMPARE(size, thumb);
    const QImage image = decoded(made);
    QCOMPARE(image.size(), thumb);
    const int w = image.width();
    const int h = image.height();
    if (redOnTop) {
        QVERIFY(isRed(image.pixel(w / 2, h / 4)));
        QVERIFY(isBlue(image.pixel(w / 2, 3 * h / 4)));
    } else {
        QVERIFY(isRed(image.pixel(w / 4, h / 2)));
        QVERIFY(isBlue(image.pixel(3 * w / 4, h / 2)));
    }
}

// A PNG that says it holds width × height pixels, with no picture data after its header.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i) & 0xff);
        return bytes;
    };
    const auto chunk = [&](const QByteArray& typeAndData) {
        quint32 crc = 0xffffffff; // CRC-32, which the decoder checks
        for (const char c : typeAndData) {
            crc ^= quint8(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
        }
        return bigEndian(quint32(typeAndData.size() - 4)) + typeAndData + bigEndian(~crc);
    };
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR" + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\0\0\0", 5)) +
           chunk("IDAT") + chunk("IEND");
}

void TestGallery::unreadableCover_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // part of the error, where it matters
    QTest::newRow("not an image") << QByteArray("plain text, no picture\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("jpeg header only") << encoded(halves(QSize(64, 64)), "JPEG").left(20) << QString();
    // Decoded, it would be a half-grey thumbnail: the decoder only warns.
    const QByteArray jpeg = encoded(halves(QSize(400, 600)), "JPEG");
    QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() / 2) << "the picture is damaged";
    QTest::newRow("30 000 × 30 000 pixels")
        << pngHeaderOnly(30000, 30000) << QStringLiteral("30000 × 30000 pixels, more than the 100 million");
}

void TestGallery::unreadableCover()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString cover = dir.filePath(QStringLiteral("bad.jpg"));
    QVERIFY(writeFile(cover, bytes));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("thumbs")));
    const ThumbOutcome outcome =
        MakeThumbnail({dir.path(), QStringLiteral("bad.jpg"), dir.filePath(QStringLiteral("thumbs"))});
    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.writeFailed);
    QVERIFY2(outcome.error.startsWith(cover + QStringLiteral(": ")), qPrintable(outcome.error));
    QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("thumbs"))).entryList(QDir::Files), QStringList());
}

void TestGallery::manyOnEveryCore()
{
    QTemporaryDir dir;
    std::vector<ThumbJob> jobs;
    for (int i = 0; i < 12; ++i) {
        const QString cover = QStringLiteral("c%1.jpg").arg(i);
        QVERIFY(writeFile(dir.filePath(cover), encoded(halves(QSize(500 + i, 900)), "JPEG")));
        jobs.push_back({dir.path(), cover, dir.filePath(QStringLiteral("first"))});
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("first")) &&
            QDir(dir.path()).mkdir(QStringLiteral("again")));
    qint64 lastDone = 0;
    const std::vector<ThumbOutcome> outcomes = MakeThumbnails(jobs, 2, [&](qint64 done, qint64 total) {
        lastDone = done;
        return total == 12;
    });
    QCOMPARE(lastDone, qint64(12));
    for (size_t i = 0; i < jobs.size(); ++i) {
        QVERIFY2(outcomes[i].ok, qPrintable(outcomes[i].error));
        QCOMPARE(QImageReader(jobs[i].folder + u'/' + outcomes[i].name).size(),
                 GalleryThumbSize(QSize(500 + int(i), 900)));
    }

    // Stopped after the third: the rest is left undone, and says so with no error.
    std::vector<ThumbJob> again = jobs;
    for (ThumbJob& job : again)
        job.folder = dir.filePath(QStringLiteral("again"));
    const std::vector<ThumbOutcome> stopped =
        MakeThumbnails(again, 1, [](qint64 done, qint64) { return done < 3; });
    QCOMPARE(std::count_if(stopped.begin(), stopped.end(), [](const ThumbOutcome& o) { return o.ok; }), 3);
    QVERIFY(stopped.back().error.isEmpty());
    QCOMPARE(
        QDir(dir.filePath(QStringLiteral("again"))).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(),
        3 * 2); // each with its 2× form
}

void TestGallery::manifestText()
{
    const std::vector<ManifestEntry> entries = {
        {QStringLiteral("a.jpg"),
         {1234, 1700000000123456789, 1700000001987654321, 4000000000},
         QStringLiteral("0123456789ab.jpg"),
         GalleryThumbDouble | GalleryThumbWebp,
         395,
         560},
        {QStringLiteral("tab\there\nand line.jpg"),
         {5, 7, 8, 9},
         QStringLiteral("ba9876543210.jpg"),
         0,
         3,
         4},
    };
    const QHash<QString, ManifestEntry> read = ParseManifest(ManifestText(entries));
    QCOMPARE(read.size(), 2);
    const ManifestEntry& odd = read.value(QStringLiteral("tab\there\nand line.jpg"));
    QCOMPARE(odd.stamp, (CoverStamp{5, 7, 8, 9}));
    QCOMPARE(odd.thumb, QStringLiteral("ba9876543210.jpg"));
    QCOMPARE(odd.forms, 0);
    QCOMPARE(read.value(QStringLiteral("a.jpg")).forms, GalleryThumbDouble | GalleryThumbWebp);
    QCOMPARE(read.value(QStringLiteral("a.jpg")).stamp,
             (CoverStamp{1234, 1700000000123456789, 1700000001987654321, 4000000000}));
    QCOMPARE(read.value(QStringLiteral("a.jpg")).height, 560);

    // A list of another kind, cut short, or naming a file outside the folder is not trusted.
    QByteArray otherBox = ManifestText(entries);
    otherBox.replace("200x280", "300x420");
    QVERIFY(ParseManifest(otherBox).isEmpty());
    QVERIFY(ParseManifest(ManifestText(entries).chopped(3)).isEmpty());
    QVERIFY(ParseManifest(
                ManifestText({{QStringLiteral("x"), {1, 1, 1, 1}, QStringLiteral("../x.jpg"), 0, 1, 1}}))
                .isEmpty());
    QVERIFY(ParseManifest(ManifestText({{QStringLiteral("x"), {1, 1, 1, 1}, QString(), 0, 1, 1}})).isEmpty());
    QVERIFY(
        ParseManifest(
            ManifestText({{QStringLiteral("x"), {1, 1, 1, 1}, QStringLiteral("0123456789ab.jpg"), 8, 1, 1}}))
            .isEmpty());
}

QString TestGallery::makePackage(int covers, FilmList* films, const QString& where)
{
    const QString package = (where.isEmpty() ? m_root.filePath(QString::number(++m_packages)) : where) +
                            QStringLiteral("/Filmstash.fsdb");
    QDir().mkpath(package + QStringLiteral("/Jaquettes"));
    for (int i = 0; i < covers; ++i) {
        // A corner of its own: thumbnails are named after their content, and like pictures would share one.
        QImage image = halves(QSize(600, 850));
        QPainter(&image).fillRect(0, 0, 150, 150, QColor::fromHsv((i * 37) % 360, 255, 255));
        writeFile(package + QStringLiteral("/Jaquettes/c%1.jpg").arg(i), encoded(image, "JPEG"));
        films->titles << QStringLiteral("Film %1").arg(i);
        films->coverNames << QStringLiteral("c%1.jpg").arg(i);
        films->media << QStringLiteral("DVD");
        films->durations << QStringLiteral("90");
    }
    films->filmCount = qint32(films->titles.size());
    return package;
}

void TestGallery::publishAndRepublish()
{
    FilmList films;
    const QString package = makePackage(5, &films);
    QTemporaryDir site;
    const QString folder = site.filePath(QStringLiteral("gallery"));
    const QString thumbs = folder + QStringLiteral("/thumbs/");

    GalleryPublishResult first = PublishGallery(films, package, folder, GallerySettings(), twoThreads());
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(first.made, 5);
    QCOMPARE(first.reused, 0);
    QCOMPARE(first.missing.count, 0);
    QVERIFY(QFile::exists(folder + QStringLiteral("/index.html")));
    const QHash<int, QString> names = GalleryFixture::publishedThumbs(folder);
    const QString name0 = names.value(0);
    const QString name3 = names.value(3);
    QCOMPARE(QImageReader(thumbs + name0).size(), QSize(198, 280));
    const ino_t inode0 = inodeOf(thumbs + name0);

    // Unchanged: nothing is made again, and the thumbnails are the same files.
    GalleryPublishResult second = PublishGallery(films, package, folder, GallerySettings(), twoThreads());
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(second.made, 0);
    QCOMPARE(second.reused, 5);
    QCOMPARE(inodeOf(thumbs + name0), inode0);

    // One cover changed, one gone from the catalogue, one thumbnail lost: only those are made.
    QVERIFY(
        writeFile(package + QStringLiteral("/Jaquettes/c1.jpg"), encoded(halves(QSize(300, 300)), "JPEG")));
    QVERIFY(QFile::remove(thumbs + names.value(2)));
    films.titles.removeAt(3);
    films.coverNames.removeAt(3);
    films.media.removeAt(3);
    films.durations.removeAt(3);
    films.filmCount = 4;
    GalleryPublishResult third = PublishGallery(films, package, folder, GallerySettings(), twoThreads());
    QVERIFY2(third.ok, qPrintable(third.error));
    QCOMPARE(third.made, 2);
    QCOMPARE(third.reused, 2);
    QCOMPARE(QImageReader(thumbs + GalleryFixture::publishedThumbs(folder).value(1)).size(), QSize(200, 200));
    QCOMPARE(GalleryFixture::publishedThumbs(folder).value(2), names.value(2));
    QVERIFY(!QFile::exists(thumbs + name3));
    QCOMPARE(inodeOf(thumbs + name0), inode0);
    // Only the gallery's own files: no hidden staging left behind.
    QCOMPARE(hiddenIn(folder), QStringList());
    // Four thumbnails (and their other forms).
    QCOMPARE(QDir(thumbs).entryList({QStringLiteral("????????????.jpg")}, QDir::Files).size(), 4);
}

void TestGallery::replacedCoverIsMadeAgain_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("keepTime");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<int>("made");
    QTest::newRow("same size and time, in place") << true << int(Replacement::InPlace) << true << false << 1;
    QTest::newRow("same size and time, renamed over")
        << true << int(Replacement::RenamedOver) << true << false << 1;
    QTest::newRow("same size, another time") << true << int(Replacement::InPlace) << false << false << 1;
    QTest::newRow("nothing changed") << false << 0 << false << false << 0;
    QTest::newRow("nothing changed, refreshed") << false << 0 << false << true << 2;
}

void TestGallery::replacedCoverIsMadeAgain()
{
    QFETCH(bool, replaced);
    QFETCH(int, how);
    QFETCH(bool, keepTime);
    QFETCH(bool, refresh);
    QFETCH(int, made);
    FilmList films;
    const QString package = makePackage(2, &films);
    QTemporaryDir site;
    GalleryPublishResult result = PublishGallery(films, package, site.path(), GallerySettings());
    QVERIFY2(result.ok, qPrintable(result.error));
    // The new picture: blue on the left where the older one is red.
    const QString cover = package + QStringLiteral("/Jaquettes/c1.jpg");
    if (replaced) {
        const QByteArray mirrored = encoded(halves(QSize(600, 850)).mirrored(true, false), "JPEG");
        QVERIFY(replaceKeepingSize(cover, mirrored, Replacement(how), keepTime));
    }
    GalleryPublishOptions options;
    options.refresh = refresh;
    result = PublishGallery(films, package, site.path(), GallerySettings(), options);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.made, made);
    QCOMPARE(result.reused, 2 - made);
    const QImage thumb(
        site.filePath(QStringLiteral("thumbs/") + GalleryFixture::publishedThumbs(site.path()).value(1)));
    QCOMPARE(isBlue(thumb.pixel(thumb.width() / 4, thumb.height() / 2)), replaced);
}

void TestGallery::unreadableAndMissingCovers()
{
    FilmList films;
    const QString package = makePackage(2, &films);
    QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/c1.jpg"), "not a picture"));
    // A link inside the covers may lead anywhere on the disk: it is not published.
    const QString elsewhere = m_root.filePath(QStringLiteral("private-%1.jpg").arg(m_packages));
    QVERIFY(QFile::copy(package + QStringLiteral("/Jaquettes/c0.jpg"), elsewhere));
    QVERIFY(QFile::link(elsewhere, package + QStringLiteral("/Jaquettes/link.jpg")));
    // Real pictures reached out of the covers folder by ".." or through a folder link.
    QVERIFY(QFile::copy(elsewhere, package + QStringLiteral("/outside.jpg")));
    const QString pictures = m_root.filePath(QStringLiteral("Pictures-%1").arg(m_packages));
    QVERIFY(QDir().mkpath(pictures) && QFile::copy(elsewhere, pictures + QStringLiteral("/secret.jpg")));
    QVERIFY(QFile::link(pictures, package + QStringLiteral("/Jaquettes/pics")));
    films.titles << QStringLiteral("No such file") << QStringLiteral("No cover") << QStringLiteral("Outside")
                 << QStringLiteral("Linked") << QStringLiteral("Out by ..") << QStringLiteral("Folder link");
    films.coverNames << QStringLiteral("gone.jpg") << QString() << QStringLiteral("../DVD.plist")
                     << QStringLiteral("link.jpg") << QStringLiteral("../outside.jpg")
                     << QStringLiteral("pics/secret.jpg");
    films.media << QString() << QString() << QString() << QString() << QString() << QString();
    films.durations << QString() << QString() << QString() << QString() << QString() << QString();
    films.filmCount = 8;
    QTemporaryDir site;
    for (int run = 0; run < 2; ++run) { // the unreadable one is tried again, the good one reused
        const GalleryPublishResult result = PublishGallery(films, package, site.path(), GallerySettings());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.made, run == 0 ? 1 : 0);
        QCOMPARE(result.missing.count, 7);
        QCOMPARE(
            result.missing.firstTitles,
            QStringList({QStringLiteral("Film 1"), QStringLiteral("No such file"), QStringLiteral("No cover"),
                         QStringLiteral("Outside"), QStringLiteral("Linked")}));
        QCOMPARE(result.unreadable.size(), 1);
        QVERIFY2(result.unreadable.first().contains(QStringLiteral("c1.jpg")),
                 qPrintable(result.unreadable.first()));
    }
    QVERIFY(GalleryMissingCoversWarning({4, {QStringLiteral("A")}}, QStringLiteral("/x/Jaquettes"))
                .startsWith(
                    QStringLiteral("4 films of the gallery have no usable cover in /x/Jaquettes: \"A\"")));
}

void TestGallery::cancelLeavesOlderGallery()
{
    FilmList films;
    const QString package = makePackage(4, &films);
    QTemporaryDir site;
    QVERIFY(PublishGallery(films, package, site.path(), GallerySettings()).ok);
    const QByteArray page = readFile(site.filePath(QStringLiteral("index.html")));
    const QStringList thumbs = QDir(site.filePath(QStringLiteral("thumbs"))).entryList(QDir::Files);
    for (int i = 0; i < 4; ++i)
        QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/c%1.jpg").arg(i),
                          encoded(halves(QSize(200 + i, 300)), "JPEG")));
    films.titles[0] = QStringLiteral("Renamed");

    GalleryPublishOptions options;
    options.progress = [](qint64 done, qint64) { return done < 2; };
    options.threads = 1;
    const GalleryPublishResult result =
        PublishGallery(films, package, site.path(), GallerySettings(), options);
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok);
    QCOMPARE(readFile(site.filePath(QStringLiteral("index.html"))), page);
    QCOMPARE(QDir(site.filePath(QStringLiteral("thumbs"))).entryList(QDir::Files), thumbs);
    QCOMPARE(hiddenIn(site.path()), QStringList());

    // Into folders it made itself, a cancelled publication leaves nothing.
    const QString fresh = site.filePath(QStringLiteral("new/gallery"));
    QVERIFY(PublishGallery(films, package, fresh, GallerySettings(), options).cancelled);
    QVERIFY(!QFileInfo::exists(site.filePath(QStringLiteral("new"))));
}

void TestGallery::leftovers()
{
    FilmList films;
    const QString package = makePackage(2, &films);
    QTemporaryDir site;
    QVERIFY(PublishGallery(films, package, site.path(), GallerySettings()).ok);
    // A publication cut off between the two renames of its thumbnails folder: the older
    // thumbnails are hidden and no "thumbs" stands. They come back; staged ones are removed.
    const QString thumbs = site.filePath(QStringLiteral("thumbs"));
    QVERIFY(QDir().rename(thumbs, site.filePath(QStringLiteral(".thumbs.old-0123abcd"))));
    QVERIFY(QDir().mkpath(site.filePath(QStringLiteral(".thumbs.new-89abcdef/x"))));
    QVERIFY(writeFile(site.filePath(QStringLiteral(".index.html.new-00000000")), "half"));
    QVERIFY(writeFile(site.filePath(QStringLiteral(".mine.new-00000000")), "not ours"));
    const QStringList before =
        QDir(site.filePath(QStringLiteral(".thumbs.old-0123abcd"))).entryList(QDir::Files);
    QVERIFY(RemoveGalleryLeftovers(site.path(), {QStringLiteral("index.html")}, nullptr));
    QCOMPARE(QDir(thumbs).entryList(QDir::Files), before);
    QCOMPARE(hiddenIn(site.path()), QStringList(QStringLiteral(".mine.new-00000000")));
    // And the next publication reuses what came back.
    const GalleryPublishResult again = PublishGallery(films, package, site.path(), GallerySettings());
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.reused, 2);
}

// A list naming a thumbnail that is not there any more: that one is made again, the other reused.
void TestGallery::listNamingMissingThumbnail()
{
    FilmList films;
    const QString package = makePackage(2, &films);
    QTemporaryDir site;
    QVERIFY(PublishGallery(films, package, site.path(), GallerySettings()).ok);
    const QString list = listOf(site.path());
    QByteArray text = readFile(list);
    const QByteArray name0 = GalleryFixture::publishedThumbs(site.path()).value(0).toUtf8();
    QVERIFY(text.contains(name0));
    text.replace(name0, "000000000000.jpg");
    QVERIFY(QFile::remove(list) && writeFile(list, text));
    const GalleryPublishResult again = PublishGallery(films, package, site.path(), GallerySettings());
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.made, 1);
    QCOMPARE(again.reused, 1);
    QCOMPARE(GalleryFixture::publishedThumbs(site.path()).value(0), QString::fromUtf8(name0));
}

// Every published file but index.html is named after its bytes: a browser that kept an older
// file under a name never gets it for a newer content, and an unchanged file keeps its name.
void TestGallery::namesFollowTheContent()
{
    FilmList films;
    const QString package = makePackage(3, &films);
    QTemporaryDir site;
    const auto publish = [&](bool refresh) {
        GalleryPublishOptions options;
        options.refresh = refresh;
        const GalleryPublishResult result =
            PublishGallery(films, package, site.path(), GallerySettings(), options);
        return result.ok || (qWarning() << result.error, false);
    };
    QVERIFY(publish(false));
    const QStringList firstFiles = publishedNames(site.path());
    const QHash<int, QString> first = GalleryFixture::publishedThumbs(site.path());
    QCOMPARE(first.size(), 3);
    for (const QString& name : firstFiles)
        QVERIFY2(nameHoldsItsHash(site.path(), name), qPrintable(name));

    QVERIFY(publish(false));
    QCOMPARE(publishedNames(site.path()), firstFiles);
    QVERIFY(publish(true)); // made again from the covers: the same bytes, so the same names
    QCOMPARE(publishedNames(site.path()), firstFiles);

    // A replaced cover: its film's thumbnail and the data that names it get new names.
    QVERIFY(writeFile(package + QStringLiteral("/Jaquettes/c1.jpg"),
                      encoded(halves(QSize(600, 850)).mirrored(true, false), "JPEG")));
    QVERIFY(publish(false));
    const QHash<int, QString> second = GalleryFixture::publishedThumbs(site.path());
    QVERIFY(second.value(1) != first.value(1));
    QCOMPARE(second.value(0), first.value(0));
    QCOMPARE(second.value(2), first.value(2));
    const QStringList secondFiles = publishedNames(site.path());
    QVERIFY(!secondFiles.contains(QStringLiteral("thumbs/") + first.value(1)));
    const auto withPrefix = [](const QStringList& names, const QString& prefix) {
        return names.filter(QRegularExpression(QStringLiteral("^") + prefix));
    };
    QVERIFY(withPrefix(secondFiles, QStringLiteral("films-1\\.")) !=
            withPrefix(firstFiles, QStringLiteral("films-1\\.")));
    QCOMPARE(withPrefix(firstFiles, QStringLiteral("gallery-[a-z]+\\.[0-9a-f]{12}\\.js$")).size(), 5);
    QCOMPARE(withPrefix(secondFiles, QStringLiteral("gallery-")),
             withPrefix(firstFiles, QStringLiteral("gallery-")));
    for (const QString& name : secondFiles)
        QVERIFY2(nameHoldsItsHash(site.path(), name), qPrintable(name));

    // A changed title: the data's name changes, no thumbnail's.
    films.titles[0] = QStringLiteral("Another title");
    QVERIFY(publish(false));
    QCOMPARE(GalleryFixture::publishedThumbs(site.path()), second);
    QVERIFY(withPrefix(publishedNames(site.path()), QStringLiteral("films-1\\.")) !=
            withPrefix(secondFiles, QStringLiteral("films-1\\.")));
}

// The list of covers, their sizes and times is not published: it is kept in the user's cache
// folder. An older publication's list in the thumbnails folder is read once, then leaves the
// site; a lost list costs the thumbnails only, and the thumbnails folder is still known as the
// gallery's by its files, where a folder holding anything else is refused.
void TestGallery::listKeptOutOfTheSite()
{
    FilmList films;
    const QString package = makePackage(3, &films);
    QTemporaryDir root;
    const QString site = root.filePath(QStringLiteral("site"));
    const QString thumbs = site + QStringLiteral("/thumbs/");
    QVERIFY(PublishGallery(films, package, site, GallerySettings()).ok);
    const QStringList published =
        QDir(thumbs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(!published.isEmpty());
    for (const QString& name : published)
        QVERIFY2(IsGalleryThumbFileName(name), qPrintable(name));
    QCOMPARE(hiddenIn(site), QStringList());
    QCOMPARE(hiddenIn(root.path()), QStringList());
    const QString list = listOf(site);
    QVERIFY2(readFile(list).contains("c2.jpg"), qPrintable(list));
    QVERIFY(!list.startsWith(root.path()));

    // As an older publication left it.
    QVERIFY(QFile::rename(list, thumbs + GalleryManifestName));
    GalleryPublishResult again = PublishGallery(films, package, site, GallerySettings());
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.reused, 3);
    QVERIFY(!QFile::exists(thumbs + GalleryManifestName));
    QVERIFY(QFile::exists(list));

    QVERIFY(QFile::remove(list));
    again = PublishGallery(films, package, site, GallerySettings());
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.made, 3);

    QVERIFY(writeFile(thumbs + QStringLiteral("notes.txt"), "mine"));
    QVERIFY(QFile::remove(list));
    again = PublishGallery(films, package, site, GallerySettings());
    QVERIFY(!again.ok);
    QCOMPARE(again.refusal, GalleryRefusal::ForeignThumbs);
    QVERIFY(QFile::exists(thumbs + QStringLiteral("notes.txt")));
}

// A list that cannot be kept does not fail the publication: the gallery is in place, a warning
// names the list and says what it costs.
void TestGallery::listNotKept()
{
    FilmList films;
    const QString package = makePackage(1, &films);
    QTemporaryDir root;
    QVERIFY(writeFile(root.filePath(QStringLiteral("file")), "not a folder"));
    GalleryPublishOptions options;
    options.listFolder = root.filePath(QStringLiteral("file/lists"));
    StagedGallery gallery;
    const QString site = root.filePath(QStringLiteral("site"));
    const GalleryPublishResult result = gallery.prepare(films, package, site, GallerySettings(), options);
    QVERIFY2(result.ok, qPrintable(result.error));
    QString error;
    QVERIFY2(gallery.commit(&error), qPrintable(error));
    QVERIFY(QFile::exists(site + QStringLiteral("/index.html")));
    QVERIFY2(
        gallery.warning().startsWith(options.listFolder + QStringLiteral(": Not a directory")) &&
            gallery.warning().endsWith(QStringLiteral("the next publication makes the thumbnails again")),
        qPrintable(gallery.warning()));
}

void TestGallery::refusedFolders()
{
    FilmList films;
    // The package lies where a gallery in "site" keeps its thumbnails.
    QTemporaryDir root;
    const QString package = makePackage(1, &films, root.filePath(QStringLiteral("site/thumbs")));
    const QString covers = package + QStringLiteral("/Jaquettes");
    const struct {
        QString folder;
        QString reason;
    } cases[] = {
        {covers, QStringLiteral("covers")},
        {covers + QStringLiteral("/sub"), QStringLiteral("covers")},
        {root.filePath(QStringLiteral("site")), QStringLiteral("would remove the catalogue")},
    };
    for (const auto& c : cases) {
        const GalleryPublishResult result = PublishGallery(films, package, c.folder, GallerySettings());
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(c.reason), qPrintable(result.error));
    }
    QCOMPARE(QDir(covers).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("c0.jpg")));
    QVERIFY(QFile::exists(package + QStringLiteral("/Jaquettes/c0.jpg")));
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("site/index.html"))));
}

void TestGallery::catalogueReachedThroughLinks_data()
{
    QTest::addColumn<QString>("linked");
    QTest::newRow("covers folder") << QStringLiteral("Jaquettes");
    QTest::newRow("catalogue file") << QStringLiteral("DVD.plist");
}

// The package lies elsewhere, but its covers folder or its catalogue file is a link into the
// place where the gallery keeps its thumbnails: publishing must not replace and remove it.
void TestGallery::catalogueReachedThroughLinks()
{
    QFETCH(QString, linked);
    FilmList films;
    const QString package = makePackage(1, &films);
    writeFile(package + QStringLiteral("/DVD.plist"), QByteArray("<plist version=\"1.0\"></plist>\n"));
    QTemporaryDir root;
    const QString site = root.filePath(QStringLiteral("site"));
    const QString target = site + QStringLiteral("/thumbs/") + linked;
    QVERIFY(QDir().mkpath(site + QStringLiteral("/thumbs")));
    QVERIFY(QFile::rename(package + u'/' + linked, target));
    QVERIFY(QFile::link(target, package + u'/' + linked));

    const GalleryPublishResult result = PublishGallery(films, package, site, GallerySettings());
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("would remove the catalogue")), qPrintable(result.error));
    QVERIFY(QFile::exists(package + QStringLiteral("/Jaquettes/c0.jpg")));
    QVERIFY(QFile::exists(package + QStringLiteral("/DVD.plist")));
    QVERIFY(!QFile::exists(site + QStringLiteral("/index.html")));
}

QTEST_GUILESS_MAIN(TestGallery)
#include "test_gallery.moc"

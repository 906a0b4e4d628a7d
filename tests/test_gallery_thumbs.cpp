// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails' pictures: the Lanczos scaling against the filter computed the long way, the
// sharpness of a thumbnail of fine detail, and the forms made of one cover (2×, WebP).

#include "GalleryImages.h"
#include "gallery/GalleryResample.h"
#include "gallery/GalleryThumbnails.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <utility>
#include <vector>

namespace
{

// A picture with what makes thumbnails look soft: fine lines, small dots of noise and hard
// edges, in colour.
QImage fineDetail(const QSize& size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(random.bounded(64));
            const bool stripe = (x / 3 + y / 7) % 2 == 0;
            line[x] = qRgb(stripe ? 200 + noise / 2 : noise, (x * 255) / size.width(),
                           stripe ? noise : 180 + noise);
        }
    }
    QPainter painter(&image);
    painter.fillRect(QRect(size.width() / 4, size.height() / 3, size.width() / 3, 5), Qt::black);
    painter.fillRect(QRect(size.width() / 2, size.height() / 2, 3, size.height() / 3), Qt::white);
    return image;
}

bool isRedPixel(QRgb c)
{
    return qRed(c) > 200 && qBlue(c) < 60;
}

double lanczos3(double t)
{
    t = std::abs(t);
    if (t >= 3.0)
        return 0.0;
    if (t < 1e-12)
        return 1.0;
    const double a = M_PI * t;
    return 3.0 * std::sin(a) * std::sin(a / 3.0) / (a * a);
}

// The Lanczos-3 weights of one output position along an axis, normalised, each from the
// formula in double precision, by source position.
std::vector<std::pair<int, double>> weightsAt(int from, int to, int position)
{
    const double scale = double(from) / to;
    const double stretch = std::max(1.0, scale);
    const double centre = (position + 0.5) * scale - 0.5;
    std::vector<std::pair<int, double>> weights;
    double total = 0.0;
    for (int i = std::max(0, int(centre - 3 * stretch) - 1);
         i <= std::min(from - 1, int(centre + 3 * stretch) + 1); ++i) {
        const double w = lanczos3((i - centre) / stretch);
        weights.emplace_back(i, w);
        total += w;
    }
    for (auto& weight : weights)
        weight.second /= total;
    return weights;
}

// The Lanczos-3 scaling done the plain way: every sum in double precision, nothing rounded until
// the end, to check the fast one (fixed point, an 8-bit picture between its passes) against.
QImage reference(const QImage& source, const QSize& size)
{
    const int sw = source.width();
    const int sh = source.height();
    std::vector<double> rows(size_t(sh) * size_t(size.width()) * 3);
    for (int x = 0; x < size.width(); ++x) {
        for (const auto& [i, w] : weightsAt(sw, size.width(), x)) {
            for (int y = 0; y < sh; ++y) {
                const QRgb p = reinterpret_cast<const QRgb*>(source.constScanLine(y))[i];
                double* at = &rows[(size_t(y) * size_t(size.width()) + size_t(x)) * 3];
                at[0] += w * qRed(p);
                at[1] += w * qGreen(p);
                at[2] += w * qBlue(p);
            }
        }
    }
    QImage out(size, QImage::Format_RGB32);
    const auto channel = [](double v) { return std::clamp(int(std::lround(v)), 0, 255); };
    for (int y = 0; y < size.height(); ++y) {
        const auto weights = weightsAt(sh, size.height(), y);
        for (int x = 0; x < size.width(); ++x) {
            double sum[3] = {};
            for (const auto& [j, w] : weights) {
                const double* at = &rows[(size_t(j) * size_t(size.width()) + size_t(x)) * 3];
                for (int c = 0; c < 3; ++c)
                    sum[c] += w * at[c];
            }
            out.setPixel(x, y, qRgb(channel(sum[0]), channel(sum[1]), channel(sum[2])));
        }
    }
    return out;
}

// The peak signal-to-noise ratio of b against a, in dB, over the three colours.
double psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 0.0;
    double squares = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += double(d) * d;
        }
    }
    const double mean = squares / (3.0 * a.width() * a.height());
    return mean == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

QImage fromJpeg(const QByteArray& bytes)
{
    return QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGalleryThumbs : public QObject
{
    Q_OBJECT

private slots:
    void lanczosMatchesTheFilter_data();
    void lanczosMatchesTheFilter();
    void lanczosFlattensTransparency();
    void thumbnailKeepsFineDetail();
    void forms_data();
    void forms();
};

void TestGalleryThumbs::lanczosMatchesTheFilter_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    // clang-format off
    QTest::newRow("halved")                 << QSize(400, 560) << QSize(200, 280);
    QTest::newRow("by 2.7, uneven sizes")   << QSize(541, 757) << QSize(200, 280);
    QTest::newRow("by 4, edges")            << QSize(800, 1120) << QSize(200, 280);
    QTest::newRow("a little")               << QSize(230, 300) << QSize(200, 261);
    QTest::newRow("one column")             << QSize(9, 40) << QSize(1, 20);
    QTest::newRow("by 5, odd widths")       << QSize(1003, 1405) << QSize(201, 281);
    QTest::newRow("enlarged")               << QSize(50, 70) << QSize(123, 171);
    // clang-format on
}

// The fast scaling (fixed point, two passes through an 8-bit picture) gives what the filter
// gives, within rounding.
void TestGalleryThumbs::lanczosMatchesTheFilter()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage source = fineDetail(from, 7);
    const QImage scaled = LanczosScaled(source, to);
    QCOMPARE(scaled.size(), to);
    QCOMPARE(scaled.format(), QImage::Format_RGB32);
    const double match = psnr(reference(source, to), scaled);
    QVERIFY2(match > 42.0, qPrintable(QStringLiteral("%1 dB").arg(match)));
}

void TestGalleryThumbs::lanczosFlattensTransparency()
{
    QImage clear(40, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage scaled = LanczosScaled(clear, QSize(10, 10));
    QVERIFY(!scaled.hasAlphaChannel());
    QCOMPARE(scaled.pixel(5, 5), qRgb(255, 255, 255));
}

// Small text and thin lines stay sharp: the thumbnail is close to the Lanczos filter's picture
// of the cover, and much closer than the toolkit's smooth scaling, which blurs them.
void TestGalleryThumbs::thumbnailKeepsFineDetail()
{
    const QImage cover = fineDetail(QSize(800, 1120), 11);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(cover.save(&buffer, "PNG"));
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QSize size;
    QString error;
    const QByteArray jpeg = EncodeThumbnail(&buffer, QStringLiteral("cover.png"), &size, &error);
    QVERIFY2(!jpeg.isEmpty(), qPrintable(error));
    QCOMPARE(size, QSize(200, 280));
    const QImage sharp = reference(cover, size);
    const double ours = psnr(sharp, fromJpeg(jpeg));
    const QImage smooth = cover.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double toolkit = psnr(sharp, fromJpeg(encoded(smooth, "JPEG")));
    QVERIFY2(ours > toolkit + 3.0,
             qPrintable(QStringLiteral("ours %1 dB, smooth scaling %2 dB").arg(ours).arg(toolkit)));
}

void TestGalleryThumbs::forms_data()
{
    QTest::addColumn<QSize>("cover");
    QTest::addColumn<QSize>("single");
    QTest::addColumn<QSize>("twice"); // empty: no 2× form
    // clang-format off
    QTest::newRow("large portrait")       << QSize(600, 850)  << QSize(198, 280) << QSize(396, 560);
    QTest::newRow("exactly twice the box") << QSize(400, 560) << QSize(200, 280) << QSize(400, 560);
    QTest::newRow("between: 1× only")     << QSize(300, 420)  << QSize(200, 280) << QSize();
    QTest::newRow("small: kept, 1× only") << QSize(120, 90)   << QSize(120, 90)  << QSize();
    QTest::newRow("wide")                 << QSize(2000, 500) << QSize(200, 50)  << QSize(400, 100);
    // clang-format on
}

// Each form at its size, the 2× one only from a cover that has its pixels, WebP beside each
// JPEG where the machine writes WebP, all showing the same picture.
void TestGalleryThumbs::forms()
{
    QFETCH(QSize, cover);
    QFETCH(QSize, single);
    QFETCH(QSize, twice);
    QCOMPARE(GalleryThumbSize(cover), single);
    QCOMPARE(GalleryDoubleThumbSize(cover), twice);
    QByteArray bytes = encoded(halves(cover), "JPEG");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QString error;
    const EncodedThumb thumb = EncodeThumbnailForms(&buffer, QStringLiteral("cover.jpg"), &error);
    QVERIFY2(!thumb.jpeg.isEmpty(), qPrintable(error));
    QCOMPARE(thumb.size, single);
    QCOMPARE(fromJpeg(thumb.jpeg).size(), single);
    QCOMPARE(thumb.doubleJpeg.isEmpty(), twice.isEmpty());
    if (!twice.isEmpty())
        QCOMPARE(fromJpeg(thumb.doubleJpeg).size(), twice);
    const bool webp = GalleryWebpAvailable();
    QCOMPARE(!thumb.webp.isEmpty(), webp);
    QCOMPARE(!thumb.doubleWebp.isEmpty(), webp && !twice.isEmpty());
    QCOMPARE(thumb.forms(),
             (twice.isEmpty() ? 0 : int(GalleryThumbDouble)) | (webp ? int(GalleryThumbWebp) : 0));
    QCOMPARE(thumb.files().size(), size_t(1 + (webp ? 1 : 0)) * (twice.isEmpty() ? 1 : 2));
    if (webp) {
        const QImage fromWebp = QImage::fromData(thumb.webp, "WEBP");
        QCOMPARE(fromWebp.size(), single);
        QVERIFY(isRedPixel(fromWebp.pixel(single.width() / 4, single.height() / 2)));
    }
}

QTEST_GUILESS_MAIN(TestGalleryThumbs)
#include "test_gallery_thumbs.moc"

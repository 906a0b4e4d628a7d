// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnails' quality figures (see bench/gallery_thumbs.sh):
//   thumb_quality covers OUT COUNT         COUNT photo-like covers with fine text, as JPEG
//   thumb_quality compare REF LIST...      each list "NAME DIR MAP": the thumbnails in DIR (MAP
//     gives, per line, a cover (its reference is COVER.png in REF) and its thumbnail in DIR) against
//     the reference pictures: mean SSIM, PSNR, sharpness (spread of the Laplacian) and bytes.
// Run with QT_QPA_PLATFORM=offscreen: the covers' text needs the desktop's fonts.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// A cover as a scan or a studio picture is: soft lit shapes, grain, a title and lines of small
// credits text, which a soft thumbnail blurs first.
QImage cover(const QSize& size, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    // The gradient runs from a light, moderately saturated hue at the top to a dark, saturated one
    // at the bottom, each hue drawn from the seeded generator.
    sky.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 200, 60));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 12; ++i) {
        const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
        // The radius lies between 20 and 20 + width / 3; for a 600-pixel-wide cover that is 20 to
        // 219.
        const double radius = 20 + random.bounded(size.width() / 3);
        QRadialGradient light(centre, radius);
        light.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 150, 255, 200));
        light.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(light);
        painter.setPen(Qt::NoPen);
        // The vertical radius is 0.5 to 1.5 times the horizontal one, so the lights are ellipses
        // of varied shape.
        painter.drawEllipse(centre, radius, radius * (0.5 + random.bounded(1.0)));
    }
    painter.setPen(QColor(250, 250, 240));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(size.width() / 9);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, size.height() / 12, size.width(), size.height() / 5), Qt::AlignCenter,
                     QStringLiteral("Film %1").arg(seed));
    QFont credits(QStringLiteral("DejaVu Sans"));
    // The credits' pixel size is width / 60 with a floor of 8: 10 px at 600 wide and 16 px at 1000
    // wide.
    credits.setPixelSize(std::max(8, size.width() / 60));
    painter.setFont(credits);
    const int line = credits.pixelSize() + 2;
    // The credits start at four fifths of the height and stop a line short of the bottom: at 840
    // high with 12-pixel lines, rows 672, 684, … up to 816.
    for (int y = size.height() * 4 / 5; y < size.height() - line; y += line)
        painter.drawText(
            size.width() / 12, y,
            QStringLiteral("DIRECTED BY A. NAME  PRODUCED BY B. OTHER  MUSIC C. SOMEONE  %1").arg(y));
    // The painter must end before the pixels are written directly, so that all the drawing is in
    // the image first.
    painter.end();
    // Grain, as a photograph or a scan has.
    for (int y = 0; y < size.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The same offset, between −8 and +8, goes to all three channels of a pixel, and
            // clamping keeps each channel within 0 to 255.
            const int n = int(random.bounded(17)) - 8;
            const QRgb p = pixels[x];
            pixels[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                             std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    return image;
}

int makeCovers(const QString& out, int count)
{
    QDir().mkpath(out);
    const QSize sizes[] = {QSize(600, 840), QSize(800, 1120), QSize(1000, 1400)};
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(out).filePath(QStringLiteral("%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        // A file that already exists with a non-empty size is kept, so a rerun only writes the
        // missing covers; a missing file reports size 0 and is written.
        if (QFileInfo(path).size() > 0)
            continue;
        // Cover i uses seed i and the i % 3-th size, so the same index always yields the same
        // picture: for example, 4 gives an 800 x 1120 picture drawn from seed 4.
        if (!cover(sizes[i % 3], quint32(i)).save(path, "JPEG", 90)) {
            std::fprintf(stderr, "thumb_quality: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

// Returns one luma value per pixel in row-major order (index y × width + x); the SSIM, PSNR and
// sharpness figures all work on these values.
std::vector<double> luma(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<double> out(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out[size_t(y) * size_t(rgb.width()) + size_t(x)] =
                0.299 * qRed(line[x]) + 0.587 * qGreen(line[x]) + 0.114 * qBlue(line[x]);
    }
    return out;
}

// The picture's values blurred with the 11-tap Gaussian of SSIM (sigma 1.5), rows then columns;
// only the positions whose whole window is inside are kept meaningful.
std::vector<double> blurred(const std::vector<double>& values, int w, int h)
{
    double window[11];
    double total = 0;
    // The weights are exp(−d²/4.5) for d from −5 to 5 and are then divided by their sum, so a flat
    // area keeps its value after blurring.
    for (int i = 0; i < 11; ++i)
        total += window[i] = std::exp(-(i - 5) * (i - 5) / (2 * 1.5 * 1.5));
    for (double& weight : window)
        weight /= total;
    std::vector<double> rows(values.size()), out(values.size());
    // The row pass fills only columns 5 to w − 6, and the column pass only rows 5 to h − 6; every
    // other position stays 0 and is never read by ssim.
    for (int y = 0; y < h; ++y)
        for (int x = 5; x < w - 5; ++x) {
            double sum = 0;
            for (int i = 0; i < 11; ++i)
                sum += window[i] * values[size_t(y) * size_t(w) + size_t(x + i - 5)];
            rows[size_t(y) * size_t(w) + size_t(x)] = sum;
        }
    for (int y = 5; y < h - 5; ++y)
        for (int x = 5; x < w - 5; ++x) {
            double sum = 0;
            for (int j = 0; j < 11; ++j)
                sum += window[j] * rows[size_t(y + j - 5) * size_t(w) + size_t(x)];
            out[size_t(y) * size_t(w) + size_t(x)] = sum;
        }
    return out;
}

// The mean SSIM of b against a on luma, with the usual 11 x 11 Gaussian window (sigma 1.5).
double ssim(const QImage& a, const QImage& b)
{
    const int w = a.width();
    const int h = a.height();
    const std::vector<double> x = luma(a);
    const std::vector<double> y = luma(b);
    std::vector<double> xx(x.size()), yy(x.size()), xy(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    // These five blurs give each window's means and second moments, from which the variances and
    // covariance follow as E[xy] − E[x]E[y].
    const std::vector<double> mx = blurred(x, w, h), my = blurred(y, w, h);
    const std::vector<double> bxx = blurred(xx, w, h), byy = blurred(yy, w, h), bxy = blurred(xy, w, h);
    // These are the usual SSIM constants for 8-bit values: C1 = 2.55² ≈ 6.50 and C2 = 7.65² ≈
    // 58.52.
    const double c1 = (0.01 * 255) * (0.01 * 255);
    const double c2 = (0.03 * 255) * (0.03 * 255);
    double sum = 0;
    long count = 0;
    // Only centres whose 11 × 11 window lies inside the picture are averaged. The loop reads b's
    // values at a's size, so the two pictures must match in size, which compare checks first.
    for (int cy = 5; cy < h - 5; ++cy) {
        for (int cx = 5; cx < w - 5; ++cx) {
            const size_t at = size_t(cy) * size_t(w) + size_t(cx);
            const double vx = bxx[at] - mx[at] * mx[at];
            const double vy = byy[at] - my[at] * my[at];
            const double cov = bxy[at] - mx[at] * my[at];
            sum += ((2 * mx[at] * my[at] + c1) * (2 * cov + c2)) /
                   ((mx[at] * mx[at] + my[at] * my[at] + c1) * (vx + vy + c2));
            ++count;
        }
    }
    // A picture 10 pixels or less on either side has no full window, and its SSIM is reported as
    // 0.
    return count ? sum / count : 0;
}

double psnr(const QImage& a, const QImage& b)
{
    const std::vector<double> x = luma(a);
    const std::vector<double> y = luma(b);
    double squares = 0;
    for (size_t i = 0; i < x.size(); ++i)
        squares += (x[i] - y[i]) * (x[i] - y[i]);
    const double mean = squares / double(x.size());
    // Identical pictures would give an infinite figure, so 99 is returned instead. A mean squared
    // error of 1 gives 10 × log10(65025) ≈ 48.13 dB.
    return mean == 0 ? 99 : 10 * std::log10(255 * 255 / mean);
}

// How sharp a picture is: the standard deviation of its luma's Laplacian.
double sharpness(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    const std::vector<double> x = luma(image);
    double sum = 0, squares = 0;
    long count = 0;
    for (int cy = 1; cy < h - 1; ++cy) {
        for (int cx = 1; cx < w - 1; ++cx) {
            const size_t at = size_t(cy) * size_t(w) + size_t(cx);
            // This is the four-neighbour Laplacian; it needs a one-pixel border, so only the inner
            // pixels count.
            const double l = x[at - 1] + x[at + 1] + x[at - size_t(w)] + x[at + size_t(w)] - 4 * x[at];
            sum += l;
            squares += l * l;
            ++count;
        }
    }
    const double mean = sum / double(count);
    // The spread is computed as √(E[l²] − mean²), so a flat picture scores 0 and fine text or
    // grain raises the figure.
    return std::sqrt(squares / double(count) - mean * mean);
}

int compare(const QString& referenceFolder, const QStringList& lists)
{
    std::printf("%-14s %8s %8s %10s %12s %7s\n", "thumbnails", "SSIM", "PSNR", "sharpness", "bytes", "count");
    bool referenceShown = false;
    for (const QString& list : lists) {
        const QStringList parts = list.split(u' ');
        QFile map(parts.value(2));
        // parts.value(2) gives an empty name when the list has fewer than three parts, and the
        // size check then rejects it.
        if (parts.size() != 3 || !map.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "thumb_quality: cannot read the list %s\n", qPrintable(list));
            return 1;
        }
        double s = 0, p = 0, sharp = 0, refSharp = 0;
        qint64 bytes = 0;
        int count = 0;
        // Only lines with exactly one tab, "COVER\tTHUMB", are used; the empty piece after a final
        // newline is skipped.
        for (const QByteArray& line : map.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 2)
                continue;
            const QImage reference(
                QDir(referenceFolder).filePath(QString::fromUtf8(fields[0]) + QStringLiteral(".png")));
            const QString thumbPath = QDir(parts[1]).filePath(QString::fromUtf8(fields[1]));
            const QImage thumb(thumbPath);
            // Thumbnails are compared pixel for pixel, so a thumbnail whose size differs at all
            // from its reference ends the run.
            if (reference.isNull() || thumb.size() != reference.size()) {
                std::fprintf(stderr, "thumb_quality: %s does not match its reference\n",
                             qPrintable(thumbPath));
                return 1;
            }
            s += ssim(reference, thumb);
            p += psnr(reference, thumb);
            sharp += sharpness(thumb);
            refSharp += sharpness(reference);
            bytes += QFileInfo(thumbPath).size();
            ++count;
        }
        // A list that has no usable lines ends the run with status 1.
        if (count == 0)
            return 1;
        // The reference row is printed once, with the first list's mean reference sharpness; its
        // SSIM is 1 because a picture matches itself.
        if (!referenceShown) {
            std::printf("%-14s %8s %8s %10.1f %12s %7d\n", "reference", "1", "-", refSharp / count, "-",
                        count);
            referenceShown = true;
        }
        // SSIM, PSNR and sharpness are means over the list, while bytes is the total size of its
        // thumbnails.
        std::printf("%-14s %8.4f %8.2f %10.1f %12lld %7d\n", qPrintable(parts[0]), s / count, p / count,
                    sharp / count, static_cast<long long>(bytes), count);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // A GUI application object is created first because the covers are drawn with QPainter and
    // text in system fonts.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The covers mode takes exactly two arguments; a COUNT that is not a number becomes 0, and
    // then no covers are written.
    if (args.size() == 4 && args.at(1) == QLatin1String("covers"))
        return makeCovers(args.at(2), args.at(3).toInt());
    if (args.size() >= 4 && args.at(1) == QLatin1String("compare"))
        return compare(args.at(2), args.mid(3));
    std::fprintf(stderr, "usage: thumb_quality covers OUT COUNT | compare REF \"NAME DIR MAP\"...\n");
    // A usage error returns 2, while failures inside a mode return 1.
    return 2;
}

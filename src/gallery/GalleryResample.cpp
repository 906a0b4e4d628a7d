// SPDX-License-Identifier: GPL-3.0-or-later
// The Lanczos-3 scaling of thumbnails: the weights of each pass computed once, in fixed point,
// then one pass along the rows into an intermediate picture and one along its columns.

#include "gallery/GalleryResample.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

constexpr int WeightBits = 14;
constexpr int32_t WeightOne = 1 << WeightBits;
constexpr int32_t Rounding = 1 << (WeightBits - 1);
constexpr double Lobes = 3.0;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double angle = x * M_PI;
    return std::sin(angle) / angle;
}

double lanczos(double t)
{
    t = std::abs(t);
    return t < Lobes ? sinc(t) * sinc(t / Lobes) : 0.0;
}

// For each position of the scaled line: the first source position it reads, how many, and their
// weights (stride apart in one array), summing to WeightOne.
struct Taps {
    int stride = 0;
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int32_t> weights;
};

Taps tapsFor(int from, int to)
{
    const double scale = double(from) / to;
    // Shrinking widens the filter, so that every source pixel counts (no aliasing of fine text).
    const double stretch = std::max(1.0, scale);
    const double support = Lobes * stretch;
    Taps taps;
    taps.stride = std::min(from, int(std::ceil(support)) * 2 + 1);
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.weights.assign(size_t(to) * size_t(taps.stride), 0);
    std::vector<double> exact;
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int low = std::max(0, int(std::floor(centre - support)) + 1);
        const int high = std::min(from - 1, int(std::ceil(centre + support)) - 1);
        const int n = std::clamp(high - low + 1, 1, taps.stride);
        exact.assign(size_t(n), 0.0);
        double sum = 0.0;
        for (int k = 0; k < n; ++k) {
            exact[size_t(k)] = lanczos((low + k - centre) / stretch);
            sum += exact[size_t(k)];
        }
        int32_t* weights = taps.weights.data() + size_t(i) * size_t(taps.stride);
        int32_t total = 0;
        int largest = 0;
        for (int k = 0; k < n; ++k) {
            weights[k] = sum != 0.0 ? int32_t(std::lround(exact[size_t(k)] / sum * WeightOne)) : 0;
            total += weights[k];
            if (weights[k] > weights[largest])
                largest = k;
        }
        weights[largest] += WeightOne - total; // rounding must neither brighten nor darken
        taps.first[size_t(i)] = low;
        taps.count[size_t(i)] = n;
    }
    return taps;
}

inline uchar clamped(int32_t sum)
{
    return uchar(std::clamp(sum >> WeightBits, 0, 255));
}

// The four bytes of a pixel, weighted, added to their sums: written out channel by channel so
// that the compiler does the four at once.
inline void addWeighted(int32_t* sums, const uchar* pixel, int32_t weight)
{
    sums[0] += int32_t(pixel[0]) * weight;
    sums[1] += int32_t(pixel[1]) * weight;
    sums[2] += int32_t(pixel[2]) * weight;
    sums[3] += int32_t(pixel[3]) * weight;
}

// Where an RGB32 pixel keeps its alpha in memory.
constexpr int AlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

inline void store(uchar* pixel, const int32_t* sums)
{
    for (int c = 0; c < 4; ++c)
        pixel[c] = clamped(sums[c]);
    pixel[AlphaByte] = 0xff; // the picture is opaque, whatever the sums of its alpha gave
}

// Each row of source, scaled along it into a row of target (both RGB32).
void scaleRows(const QImage& source, QImage& target, const Taps& taps)
{
    const int width = target.width();
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = target.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int32_t* weights = taps.weights.data() + size_t(x) * size_t(taps.stride);
            const uchar* pixel = in + 4 * taps.first[size_t(x)];
            int32_t sums[4] = {Rounding, Rounding, Rounding, Rounding};
            for (int k = 0; k < taps.count[size_t(x)]; ++k)
                addWeighted(sums, pixel + 4 * k, weights[k]);
            store(out + 4 * x, sums);
        }
    }
}

// Each column of source, scaled along it into target: the rows are read whole, one weight each,
// so that the pass runs along memory.
void scaleColumns(const QImage& source, QImage& target, const Taps& taps)
{
    const int width = target.width();
    std::vector<int32_t> sums(static_cast<size_t>(4 * width));
    for (int y = 0; y < target.height(); ++y) {
        std::fill(sums.begin(), sums.end(), Rounding);
        const int32_t* weights = taps.weights.data() + size_t(y) * size_t(taps.stride);
        for (int k = 0; k < taps.count[size_t(y)]; ++k) {
            const uchar* in = source.constScanLine(taps.first[size_t(y)] + k);
            for (int x = 0; x < width; ++x)
                addWeighted(sums.data() + 4 * x, in + 4 * x, weights[k]);
        }
        uchar* out = target.scanLine(y);
        for (int x = 0; x < width; ++x)
            store(out + 4 * x, sums.data() + 4 * x);
    }
}

QImage opaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

} // namespace

QImage LanczosScaled(const QImage& picture, const QSize& size)
{
    const QImage source = opaque(picture);
    if (size.isEmpty() || source.isNull() || size == source.size())
        return source;
    QImage rows(size.width(), source.height(), QImage::Format_RGB32);
    scaleRows(source, rows, tapsFor(source.width(), size.width()));
    QImage scaled(size, QImage::Format_RGB32);
    scaleColumns(rows, scaled, tapsFor(source.height(), size.height()));
    return scaled;
}

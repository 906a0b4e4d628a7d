// SPDX-License-Identifier: GPL-3.0-or-later
// The Lanczos-3 scaling of thumbnails: the weights of each pass computed once per pair of sizes,
// in 16-bit fixed point, then one pass along the rows into an intermediate picture and one along
// its columns. Both passes run four channels at once (SSE2, every x86-64 processor has it: two
// taps of one pixel per multiply-add); elsewhere the same sums are made one channel at a time.
// Integer sums do not depend on their order, so both ways give the same bytes.

#include "gallery/GalleryResample.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr int WeightBits = 14;
constexpr int32_t WeightOne = 1 << WeightBits;
constexpr int32_t Rounding = 1 << (WeightBits - 1);
constexpr double Lobes = 3.0;
// Taps are read in pairs (two neighbours of a row, or two rows, per multiply-add), the weight past
// a position's last tap being zero.
constexpr int TapGroup = 2;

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

// For each position of the scaled line: the first source position it reads, and stride weights
// (zero past its last tap), summing to WeightOne; pairedWeights holds each pair of them four
// times over (w0 w1 w0 w1 …), as the row pass multiplies them with a pixel's four channels.
struct Taps {
    int from = 0;
    int to = 0;
    int stride = 0;
    std::vector<int> first;
    std::vector<int16_t> weights;
    std::vector<int16_t> pairedWeights;
};

// The weights of one position in fixed point, summing to WeightOne exactly.
void roundWeights(const std::vector<double>& exact, int16_t* weights)
{
    double sum = 0.0;
    for (const double weight : exact)
        sum += weight;
    std::vector<int32_t> rounded(exact.size(), 0);
    int32_t total = 0;
    size_t largest = 0;
    for (size_t k = 0; k < exact.size(); ++k) {
        rounded[k] = sum != 0.0 ? int32_t(std::lround(exact[k] / sum * WeightOne)) : 0;
        total += rounded[k];
        if (rounded[k] > rounded[largest])
            largest = k;
    }
    rounded[largest] += WeightOne - total; // rounding must neither brighten nor darken
    // Normalised Lanczos-3 weights stay well under twice WeightOne: they fit 16 bits.
    for (size_t k = 0; k < exact.size(); ++k)
        weights[k] = int16_t(std::clamp<int32_t>(rounded[k], INT16_MIN, INT16_MAX));
}

// Each pair of weights four times over, for the row pass.
std::vector<int16_t> pairedFourTimes(const std::vector<int16_t>& weights)
{
    std::vector<int16_t> paired(weights.size() * 4);
    for (size_t pair = 0; pair < weights.size() / 2; ++pair) {
        for (size_t copy = 0; copy < 4; ++copy) {
            paired[8 * pair + 2 * copy] = weights[2 * pair];
            paired[8 * pair + 2 * copy + 1] = weights[2 * pair + 1];
        }
    }
    return paired;
}

Taps tapsFor(int from, int to)
{
    const double scale = double(from) / to;
    // Shrinking widens the filter, so that every source pixel counts (no aliasing of fine text).
    const double stretch = std::max(1.0, scale);
    const double support = Lobes * stretch;
    const int widest = std::min(from, int(std::ceil(support)) * 2 + 1);
    Taps taps;
    taps.from = from;
    taps.to = to;
    taps.stride = (widest + TapGroup - 1) / TapGroup * TapGroup;
    taps.first.resize(size_t(to));
    taps.weights.assign(size_t(to) * size_t(taps.stride), 0);
    std::vector<double> exact;
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int low = std::max(0, int(std::floor(centre - support)) + 1);
        const int high = std::min(from - 1, int(std::ceil(centre + support)) - 1);
        exact.resize(size_t(std::clamp(high - low + 1, 1, widest)));
        for (size_t k = 0; k < exact.size(); ++k)
            exact[k] = lanczos((low + int(k) - centre) / stretch);
        roundWeights(exact, taps.weights.data() + size_t(i) * size_t(taps.stride));
        taps.first[size_t(i)] = low;
    }
    taps.pairedWeights = pairedFourTimes(taps.weights);
    return taps;
}

// Covers come in a few sizes, so the weights of the last pairs of sizes a thread scaled between
// are kept rather than computed again for each cover (two sines a tap, thousands a cover).
const Taps& cachedTaps(int from, int to)
{
    constexpr size_t Kept = 8;
    thread_local std::vector<std::unique_ptr<Taps>> kept;
    thread_local size_t next = 0;
    for (const auto& taps : kept) {
        if (taps->from == from && taps->to == to)
            return *taps;
    }
    auto made = std::make_unique<Taps>(tapsFor(from, to));
    if (kept.size() < Kept) {
        kept.push_back(std::move(made));
        return *kept.back();
    }
    kept[next] = std::move(made);
    const Taps& taps = *kept[next];
    next = (next + 1) % Kept;
    return taps;
}

// Where an RGB32 pixel keeps its alpha in memory.
constexpr int AlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

// A picture of 4-byte pixels in memory of its own: rows padded so that a pass may read and write
// whole groups of pixels past the last one.
struct PixelRows {
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> bytes;
    PixelRows(int w, int h, int padding)
        : width(w), height(h), rowBytes(size_t(w + padding) * 4), bytes(rowBytes * size_t(h), 0)
    {
    }
    uint8_t* row(int y) { return bytes.data() + rowBytes * size_t(y); }
    const uint8_t* row(int y) const { return bytes.data() + rowBytes * size_t(y); }
};

#if defined(__SSE2__)

inline __m128i scaledDown(__m128i sums)
{
    return _mm_srai_epi32(sums, WeightBits);
}

// The row's neighbours side by side, as the multiply-add takes them: entry j holds pixels j and
// j + 1 channel by channel (b, b', g, g', r, r', a, a'), in 16 bits. in must hold count + 4
// pixels; paired, count entries (a multiple of 4).
void pairNeighbours(const uint8_t* in, int count, int16_t* paired)
{
    const __m128i zero = _mm_setzero_si128();
    for (int j = 0; j < count; j += 4) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * j));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * (j + 1)));
        const __m128i low = _mm_unpacklo_epi8(here, next);
        const __m128i high = _mm_unpackhi_epi8(here, next);
        auto* out = reinterpret_cast<__m128i*>(paired + 8 * j);
        _mm_storeu_si128(out, _mm_unpacklo_epi8(low, zero));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(low, zero));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi8(high, zero));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi8(high, zero));
    }
}

// The row scaled along it: each scaled pixel the sums of its taps' channels, two taps per
// multiply-add. in holds the row padded with zero pixels (see scaleRows); paired is room for
// pairNeighbours.
void scaleRow(const uint8_t* in, int count, int16_t* paired, uint8_t* out, const Taps& taps)
{
    pairNeighbours(in, count, paired);
    const __m128i opaque = _mm_set1_epi32(int32_t(0xffu << (8 * AlphaByte)));
    for (int x = 0; x < taps.to; ++x) {
        const int16_t* pixels = paired + 8 * taps.first[size_t(x)];
        const int16_t* weights = taps.pairedWeights.data() + 4 * size_t(x) * size_t(taps.stride);
        __m128i sums = _mm_set1_epi32(Rounding);
        // A pair of taps is too little work for a turn of the loop: its counting would cost as
        // much as the sums.
#pragma GCC unroll 4
        for (int k = 0; k < taps.stride; k += TapGroup) {
            const __m128i neighbours = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 8 * k));
            const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * k));
            sums = _mm_add_epi32(sums, _mm_madd_epi16(neighbours, pair));
        }
        const __m128i words = _mm_packs_epi32(scaledDown(sums), scaledDown(sums));
        const int32_t pixel = _mm_cvtsi128_si32(_mm_or_si128(_mm_packus_epi16(words, words), opaque));
        std::memcpy(out + 4 * x, &pixel, 4);
    }
}

// Four pixels of one scaled row from the rows its taps read, two rows per multiply-add.
void scaleColumnsOfRow(const uint8_t* const* rows, const int16_t* weights, int stride, int width,
                       uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int32_t(0xffu << (8 * AlphaByte)));
    for (int x = 0; x < width; x += 4) {
        __m128i sums[4];
        for (__m128i& sum : sums)
            sum = _mm_set1_epi32(Rounding);
        for (int k = 0; k < stride; k += TapGroup) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + 4 * x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + 4 * x));
            int32_t pair;
            std::memcpy(&pair, weights + k, 4);
            const __m128i pairWeights = _mm_set1_epi32(pair);
            const __m128i low = _mm_unpacklo_epi8(a, b);
            const __m128i high = _mm_unpackhi_epi8(a, b);
            sums[0] = _mm_add_epi32(sums[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), pairWeights));
            sums[1] = _mm_add_epi32(sums[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), pairWeights));
            sums[2] = _mm_add_epi32(sums[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), pairWeights));
            sums[3] = _mm_add_epi32(sums[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), pairWeights));
        }
        const __m128i first = _mm_packs_epi32(scaledDown(sums[0]), scaledDown(sums[1]));
        const __m128i second = _mm_packs_epi32(scaledDown(sums[2]), scaledDown(sums[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                         _mm_or_si128(_mm_packus_epi16(first, second), opaque));
    }
}

#else

inline uint8_t clamped(int32_t sum)
{
    return uint8_t(std::clamp(sum >> WeightBits, 0, 255));
}

void scaleRow(const uint8_t* in, int /*count*/, int16_t* /*paired*/, uint8_t* out, const Taps& taps)
{
    for (int x = 0; x < taps.to; ++x) {
        const uint8_t* pixels = in + 4 * taps.first[size_t(x)];
        const int16_t* weights = taps.weights.data() + size_t(x) * size_t(taps.stride);
        int32_t sums[4] = {Rounding, Rounding, Rounding, Rounding};
        for (int k = 0; k < taps.stride; ++k) {
            for (int c = 0; c < 4; ++c)
                sums[c] += int32_t(pixels[4 * k + c]) * weights[k];
        }
        for (int c = 0; c < 4; ++c)
            out[4 * x + c] = clamped(sums[c]);
        out[4 * x + AlphaByte] = 0xff;
    }
}

void scaleColumnsOfRow(const uint8_t* const* rows, const int16_t* weights, int stride, int width,
                       uint8_t* out)
{
    std::vector<int32_t> sums(size_t(4 * width), Rounding);
    for (int k = 0; k < stride; ++k) {
        for (int i = 0; i < 4 * width; ++i)
            sums[size_t(i)] += int32_t(rows[k][i]) * weights[k];
    }
    for (int i = 0; i < 4 * width; ++i)
        out[i] = (i % 4 == AlphaByte) ? 0xff : clamped(sums[size_t(i)]);
}

#endif

// Each row of source scaled along it. A source row is copied first into a row padded with zero
// pixels, so that a position's last pair of taps never reads past it.
PixelRows scaleRows(const QImage& source, const Taps& taps)
{
    PixelRows scaled(taps.to, source.height(), 4);
    const int count = (source.width() + taps.stride + 3) / 4 * 4;
    std::vector<uint8_t> padded(size_t(count + 4) * 4, 0);
    std::vector<int16_t> paired(size_t(count) * 8);
    for (int y = 0; y < source.height(); ++y) {
        std::memcpy(padded.data(), source.constScanLine(y), size_t(source.width()) * 4);
        scaleRow(padded.data(), count, paired.data(), scaled.row(y), taps);
    }
    return scaled;
}

// Each column scaled along it: the rows are read whole, one weight each, so that the pass runs
// along memory. A position's taps past its last row read its first row, with a weight of zero.
QImage scaleColumns(const PixelRows& source, const Taps& taps)
{
    QImage scaled(source.width, taps.to, QImage::Format_RGB32);
    PixelRows row(source.width, 1, 4);
    std::vector<const uint8_t*> rows(size_t(taps.stride));
    for (int y = 0; y < taps.to; ++y) {
        const int first = taps.first[size_t(y)];
        for (int k = 0; k < taps.stride; ++k)
            rows[size_t(k)] = source.row(first + k < source.height ? first + k : first);
        scaleColumnsOfRow(rows.data(), taps.weights.data() + size_t(y) * size_t(taps.stride), taps.stride,
                          source.width, row.row(0));
        std::memcpy(scaled.scanLine(y), row.row(0), size_t(source.width) * 4);
    }
    return scaled;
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
    const PixelRows rows = scaleRows(source, cachedTaps(source.width(), size.width()));
    return scaleColumns(rows, cachedTaps(source.height(), size.height()));
}

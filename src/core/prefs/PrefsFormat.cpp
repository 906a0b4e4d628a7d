// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prefs/PrefsFormat.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <limits>
#include <utility>

namespace Prefs
{

namespace
{

struct Line {
    QString key;
    QString value;
};

// The key is what stands before the first separator; the value everything after it, so a
// value may itself hold the separator. A line without one has no key.
Line splitLine(const QString& line)
{
    const qsizetype at = line.indexOf(Separator);
    if (at < 0)
        return {};
    return {line.left(at), line.mid(at + Separator.size())};
}

bool isKey(const QString& key, const QString& wanted)
{
    return key.compare(wanted, Qt::CaseInsensitive) == 0;
}

Geometry parseGeometry(const QString& value)
{
    const QStringList fields = value.split(QLatin1Char(','));
    const auto field = [&fields](int i) {
        return i < fields.size() ? leadingNumber(fields.at(i)) : qint16(0);
    };
    return {field(0), field(1), field(2), field(3)};
}

QString formatGeometry(const Geometry& g)
{
    return QStringLiteral("%1,%2,%3,%4").arg(g.left).arg(g.top).arg(g.width).arg(g.height);
}

} // namespace

QStringList splitLines(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineEnd);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

Values parse(const QStringList& lines)
{
    Values values;
    for (const QString& text : lines) {
        const Line line = splitLine(text);
        if (isKey(line.key, KeyWindow))
            values.geometry = parseGeometry(line.value);
        else if (isKey(line.key, KeyCatalogue))
            values.catalogue = line.value;
        else if (isKey(line.key, KeyTitle))
            values.title = line.value;
        else if (isKey(line.key, KeySearch))
            values.searchPrefix = line.value;
        else if (isKey(line.key, KeyReplacement))
            values.replacement = line.value;
        else if (isKey(line.key, KeyExportFolder))
            values.exportFolder = line.value;
        else if (isKey(line.key, KeyRecentCatalogue) && !line.value.isEmpty() &&
                 values.recentCatalogues.size() < RecentCataloguesKept)
            values.recentCatalogues.append(line.value);
        else if (isKey(line.key, KeyGalleryFolder))
            values.galleryFolder = line.value;
        // The file is tiny, but an import thread may be waiting for its turn.
        QThread::yieldCurrentThread();
    }
    return values;
}

QString format(const Values& values, const QString& lineEnd)
{
    const auto line = [&lineEnd](const QString& key, const QString& value) {
        return key + Separator + value + lineEnd;
    };
    QString text = line(KeyWindow, formatGeometry(values.geometry)) +
                   line(KeyCatalogue, values.catalogue.value_or(QString())) +
                   line(KeyTitle, values.title.value_or(QString())) +
                   line(KeySearch, values.searchPrefix.value_or(QString())) +
                   line(KeyReplacement, values.replacement.value_or(QString()));
    if (values.exportFolder && !values.exportFolder->isEmpty())
        text += line(KeyExportFolder, *values.exportFolder);
    if (values.galleryFolder && !values.galleryFolder->isEmpty())
        text += line(KeyGalleryFolder, *values.galleryFolder);
    for (const QString& recent : values.recentCatalogues.mid(0, RecentCataloguesKept))
        text += line(KeyRecentCatalogue, recent);
    return text;
}

qint16 leadingNumber(const QString& field)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(field);
    if (!match.hasMatch())
        return 0;
    // Digits beyond what a long long holds would overflow the conversion: they are out of
    // range anyway, so they saturate like any other too large number.
    const QString digits = match.captured(1);
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (!ok)
        return negative ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint16>::max();
    return qint16(
        std::clamp<qlonglong>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

namespace
{

// The area the rectangle overlaps most; the first when it overlaps none.
QRect bestArea(const QRect& r, const QList<QRect>& areas)
{
    QRect best = areas.constFirst();
    qint64 bestOverlap = 0;
    for (const QRect& area : areas) {
        const QRect overlap = area.intersected(r);
        const qint64 size = qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            best = area;
            bestOverlap = size;
        }
    }
    return best;
}

// A start and a length moved inside [areaStart, areaStart + areaLength); the length shrinks to
// the area's, but never under the minimum, which then starts at the area's start.
std::pair<int, int> fitSpan(int start, int length, int minimum, int areaStart, int areaLength)
{
    length = std::max(minimum, std::min(length, areaLength));
    start = std::max(areaStart, std::min(start, areaStart + areaLength - length));
    return {start, length};
}

} // namespace

std::optional<QRect> placeOnScreens(const Geometry& g, const QSize& minimum, const QList<QRect>& areas,
                                    const QMargins& frame)
{
    if (areas.isEmpty() || g.width < minimum.width() || g.height < minimum.height())
        return std::nullopt;
    // The whole window, frame included, must be on a screen; it is placed as one rectangle and
    // the inside given back.
    const QRect framed = QRect(g.left, g.top, g.width, g.height).marginsAdded(frame);
    for (const QRect& area : areas)
        if (area.contains(framed))
            return framed.marginsRemoved(frame);
    const QRect area = bestArea(framed, areas);
    const QSize least = minimum.grownBy(frame);
    const auto [left, width] =
        fitSpan(framed.left(), framed.width(), least.width(), area.left(), area.width());
    const auto [top, height] =
        fitSpan(framed.top(), framed.height(), least.height(), area.top(), area.height());
    return QRect(left, top, width, height).marginsRemoved(frame);
}

} // namespace Prefs

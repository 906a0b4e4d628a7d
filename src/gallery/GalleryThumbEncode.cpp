// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding a cover's thumbnail: the cover decoded at reduced size where its format allows (never
// below twice the largest form), scaled with a Lanczos filter to each form's size, and written
// as JPEG and, where Qt has a WebP writer, as WebP.

#include "gallery/GalleryThumbEncode.h"
#include "gallery/GalleryResample.h"

#include "core/export/SvgCover.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace
{

bool encodingFailed(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

bool isDrawing(const QByteArray& format)
{
    return format == "svg" || format == "svgz" || format == "pdf";
}

// The image plugins tell a damaged picture (a JPEG cut short, which still decodes, half grey)
// only by a warning on the log. While a thread decodes a cover, the warnings of the plugins on
// that thread are noted here instead of being printed; every other message goes on as before.
// The log's handler is the process's own, so it is put in place once and kept.
class DecoderWarnings
{
public:
    DecoderWarnings()
    {
        static std::once_flag installed;
        std::call_once(installed,
                       [] { previousHandler() = qInstallMessageHandler(&DecoderWarnings::handle); });
        current() = this;
    }
    ~DecoderWarnings() { current() = nullptr; }
    DecoderWarnings(const DecoderWarnings&) = delete;
    DecoderWarnings& operator=(const DecoderWarnings&) = delete;

    const QString& first() const { return m_first; }

private:
    static DecoderWarnings*& current()
    {
        thread_local DecoderWarnings* noting = nullptr;
        return noting;
    }
    // Other threads may log while it is being set: it is read and written whole.
    static std::atomic<QtMessageHandler>& previousHandler()
    {
        static std::atomic<QtMessageHandler> previous{nullptr};
        return previous;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        DecoderWarnings* noting = current();
        const bool fromDecoder =
            context.category && QByteArrayView(context.category).startsWith("qt.gui.imageio");
        // Plugins also log notes (a PNG's odd colour profile) that do not spoil the picture.
        if (noting && fromDecoder && type != QtDebugMsg && type != QtInfoMsg) {
            if (noting->m_first.isEmpty())
                noting->m_first = message;
            return;
        }
        if (const QtMessageHandler previous = previousHandler().load())
            previous(type, context, message);
        else
            std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
    }

    QString m_first;
};

// A drawing is published as a thumbnail only when it is inert: the renderer would otherwise
// fetch what it names (a picture anywhere on the disk).
bool checkDrawing(QIODevice* cover, const QString& shownAs, QString* error)
{
    const qint64 start = cover->pos();
    QString why;
    const bool inert = IsInertDrawing(cover->readAll(), &why);
    cover->seek(start);
    return inert || encodingFailed(error, shownAs, why);
}

// The size to decode a JPEG at: libjpeg scales by eighths while it decodes, skipping most of the
// work, and Qt asks it for the smallest eighth at least as large as the size it is given. The
// smallest eighth that keeps twice the target's pixels is asked for exactly, so that the decoder
// scales in one step and the Lanczos filter does the rest.
QSize jpegDecodeSize(const QSize& stored, const QSize& storedTarget)
{
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize size((stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8);
        if (size.width() >= 2 * storedTarget.width() && size.height() >= 2 * storedTarget.height())
            return size;
    }
    return stored;
}

QByteArray encoded(const QImage& image, const char* format, int quality, const QString& shownAs,
                   QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        encodingFailed(error, shownAs, writer.errorString());
        return QByteArray();
    }
    return bytes;
}

// The picture read from the reader, scaled while decoded where the format allows; null, with
// error, when it cannot be read or is damaged.
QImage decoded(QImageReader& reader, const QSize& stored, const QSize& storedTarget, const QString& shownAs,
               QString* error)
{
    if (isDrawing(reader.format()))
        reader.setScaledSize(storedTarget); // drawn sharp at any size
    else if (reader.format() == "jpeg" && jpegDecodeSize(stored, storedTarget) != stored)
        reader.setScaledSize(jpegDecodeSize(stored, storedTarget));
    QImage image;
    QString damage;
    {
        const DecoderWarnings warnings;
        image = reader.read();
        damage = warnings.first();
    }
    if (image.isNull()) {
        encodingFailed(error, shownAs, reader.errorString());
        return QImage();
    }
    if (!damage.isEmpty()) {
        encodingFailed(error, shownAs, QStringLiteral("the picture is damaged (%1)").arg(damage));
        return QImage();
    }
    return image;
}

// A drawing is rendered with the desktop's fonts, which only a graphical application has:
// without one, Qt's drawing reader would end the program. It must be inert too.
bool drawingAllowed(QImageReader& reader, QIODevice* cover, const QString& shownAs, QString* error)
{
    if (!isDrawing(reader.format()))
        return true;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return encodingFailed(error, shownAs,
                              QStringLiteral("a drawing (%1) is only made into a thumbnail by the window")
                                  .arg(QString::fromLatin1(reader.format().toUpper())));
    return checkDrawing(cover, shownAs, error);
}

} // namespace

QSize GalleryDoubleThumbSize(const QSize& cover)
{
    const QSize single = GalleryThumbSize(cover);
    const QSize twice = 2 * single;
    if (single.isEmpty() || cover.width() < twice.width() || cover.height() < twice.height())
        return QSize();
    return twice;
}

QSize GalleryThumbSize(const QSize& cover)
{
    if (cover.isEmpty())
        return QSize();
    if (cover.width() <= GalleryThumbMaxWidth && cover.height() <= GalleryThumbMaxHeight)
        return cover;
    const double scale = std::min(double(GalleryThumbMaxWidth) / cover.width(),
                                  double(GalleryThumbMaxHeight) / cover.height());
    const int width = std::clamp(int(std::lround(cover.width() * scale)), 1, GalleryThumbMaxWidth);
    const int height = std::clamp(int(std::lround(cover.height() * scale)), 1, GalleryThumbMaxHeight);
    return QSize(width, height);
}

int EncodedThumb::forms() const
{
    return (doubleJpeg.isEmpty() ? 0 : GalleryThumbDouble) | (webp.isEmpty() ? 0 : GalleryThumbWebp);
}

std::vector<QByteArray> EncodedThumb::files() const
{
    std::vector<QByteArray> files{jpeg};
    for (const QByteArray* form : {&webp, &doubleJpeg, &doubleWebp}) {
        if (!form->isEmpty())
            files.push_back(*form);
    }
    return files;
}

bool GalleryWebpAvailable()
{
    static const bool available = QImageWriter::supportedImageFormats().contains("webp");
    return available;
}

EncodedThumb EncodeThumbnailForms(QIODevice* cover, const QString& shownAs, QString* error, int wanted)
{
    QImageReader reader(cover);
    reader.setAutoTransform(true);
    if (!drawingAllowed(reader, cover, shownAs, error))
        return {};
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        encodingFailed(error, shownAs, reader.errorString());
        return {};
    }
    if (qint64(stored.width()) * stored.height() > GalleryLargestCoverPixels) {
        encodingFailed(
            error, shownAs,
            QStringLiteral("the picture has %1 × %2 pixels, more than the %3 million a cover may have")
                .arg(stored.width())
                .arg(stored.height())
                .arg(GalleryLargestCoverPixels / 1000000));
        return {};
    }
    // The decoder scales the picture as it is stored; turning it upright comes after.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    EncodedThumb thumb;
    thumb.size = GalleryThumbSize(upright);
    const QSize twice = wanted & GalleryThumbDouble ? GalleryDoubleThumbSize(upright) : QSize();
    const QSize largest = twice.isEmpty() ? thumb.size : twice;
    const QImage image = decoded(reader, stored, turned ? largest.transposed() : largest, shownAs, error);
    if (image.isNull())
        return {};
    const bool webp = (wanted & GalleryThumbWebp) && GalleryWebpAvailable();
    const auto encode = [&](const QImage& scaled, QByteArray* jpeg, QByteArray* webpBytes) {
        *jpeg = encoded(scaled, "jpeg", GalleryThumbQuality, shownAs, error);
        if (webp && !jpeg->isEmpty())
            *webpBytes = encoded(scaled, "webp", GalleryThumbWebpQuality, shownAs, error);
        return !jpeg->isEmpty() && (!webp || !webpBytes->isEmpty());
    };
    // The 1× picture from the 2× one where there is one: halving is a quarter of the work of
    // scaling the decoded cover again, and looks the same.
    const QImage larger = twice.isEmpty() ? QImage() : LanczosScaled(image, twice);
    const QImage single = LanczosScaled(larger.isNull() ? image : larger, thumb.size);
    if (!encode(single, &thumb.jpeg, &thumb.webp) ||
        (!larger.isNull() && !encode(larger, &thumb.doubleJpeg, &thumb.doubleWebp)))
        return {};
    return thumb;
}

QByteArray EncodeThumbnail(QIODevice* cover, const QString& shownAs, QSize* size, QString* error)
{
    const EncodedThumb thumb = EncodeThumbnailForms(cover, shownAs, error);
    if (size)
        *size = thumb.size;
    return thumb.jpeg;
}

QByteArray EncodeThumbnail(const QString& source, QSize* size, QString* error)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        encodingFailed(error, source, file.errorString());
        return QByteArray();
    }
    return EncodeThumbnail(&file, source, size, error);
}

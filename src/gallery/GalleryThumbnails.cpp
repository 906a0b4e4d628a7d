// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's thumbnails: their size and names, decoding a cover at reduced size, encoding the
// JPEG and writing it, and the pool of threads that makes them all.

#include "gallery/GalleryThumbnails.h"

#include "core/export/CoverPath.h"
#include "core/export/SvgCover.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

bool fail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

} // namespace

bool WriteNewThumbFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
        return true;
    if (fd < 0)
        return fail(error, path, QString::fromLocal8Bit(std::strerror(errno)));
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    int errorNumber = 0;
    while (left > 0 && errorNumber == 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errorNumber = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0 && errorNumber == 0)
        errorNumber = errno;
    if (errorNumber == 0)
        return true;
    ::unlink(name.constData());
    return fail(error, path, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

namespace
{

// JPEG has no transparency: what is transparent in a cover shows as white, as on a page.
QImage withoutTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

bool isDrawing(const QByteArray& format)
{
    return format == "svg" || format == "svgz" || format == "pdf";
}

} // namespace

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

QString GalleryThumbNameFor(const std::vector<QByteArray>& formBytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& bytes : formBytes) {
        // Each form's length first, so that no two lists of forms hash alike.
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return QString::fromLatin1(hash.result().toHex().left(12)) + QStringLiteral(".jpg");
}

QString GalleryThumbFormName(const QString& jpegName, bool twice, bool webp)
{
    QString name = jpegName.endsWith(QLatin1String(".jpg")) ? jpegName.chopped(4) : jpegName;
    if (twice)
        name += QStringLiteral("-2x");
    return name + (webp ? QStringLiteral(".webp") : QStringLiteral(".jpg"));
}

QStringList GalleryThumbFileNames(const QString& jpegName, int forms)
{
    QStringList names{jpegName};
    const bool webp = forms & GalleryThumbWebp;
    if (webp)
        names << GalleryThumbFormName(jpegName, false, true);
    if (forms & GalleryThumbDouble) {
        names << GalleryThumbFormName(jpegName, true, false);
        if (webp)
            names << GalleryThumbFormName(jpegName, true, true);
    }
    return names;
}

bool IsGalleryThumbName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{12}\\.jpg$"));
    return pattern.match(name).hasMatch();
}

namespace
{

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
    return inert || fail(error, shownAs, why);
}

} // namespace

QByteArray EncodeThumbnail(QIODevice* cover, const QString& shownAs, QSize* size, QString* error)
{
    QImageReader reader(cover);
    reader.setAutoTransform(true);
    if (isDrawing(reader.format())) {
        // A drawing is rendered with the desktop's fonts, which only a graphical application
        // has: without one, Qt's drawing reader would end the program.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            fail(error, shownAs,
                 QStringLiteral("a drawing (%1) is only made into a thumbnail by the window")
                     .arg(QString::fromLatin1(reader.format().toUpper())));
            return QByteArray();
        }
        if (!checkDrawing(cover, shownAs, error))
            return QByteArray();
    }
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        fail(error, shownAs, reader.errorString());
        return QByteArray();
    }
    if (qint64(stored.width()) * stored.height() > GalleryLargestCoverPixels) {
        fail(error, shownAs,
             QStringLiteral("the picture has %1 × %2 pixels, more than the %3 million a cover may have")
                 .arg(stored.width())
                 .arg(stored.height())
                 .arg(GalleryLargestCoverPixels / 1000000));
        return QByteArray();
    }
    // The decoder scales the picture as it is stored; turning it upright comes after.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize target = GalleryThumbSize(turned ? stored.transposed() : stored);
    const QSize storedTarget = turned ? target.transposed() : target;
    if (storedTarget != stored)
        reader.setScaledSize(storedTarget);
    QImage image;
    QString damage;
    {
        const DecoderWarnings warnings;
        image = reader.read();
        damage = warnings.first();
    }
    if (image.isNull()) {
        fail(error, shownAs, reader.errorString());
        return QByteArray();
    }
    if (!damage.isEmpty()) {
        fail(error, shownAs, QStringLiteral("the picture is damaged (%1)").arg(damage));
        return QByteArray();
    }
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = withoutTransparency(image);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(GalleryThumbQuality);
    if (!writer.write(image)) {
        fail(error, shownAs, writer.errorString());
        return QByteArray();
    }
    if (size)
        *size = image.size();
    return bytes;
}

QByteArray EncodeThumbnail(const QString& source, QSize* size, QString* error)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, source, file.errorString());
        return QByteArray();
    }
    return EncodeThumbnail(&file, source, size, error);
}

namespace
{

// How often a cover that changes while it is read is read again before it is given up.
constexpr int ReadsOfAChangingCover = 3;

} // namespace

ThumbOutcome MakeThumbnail(const ThumbJob& job)
{
    ThumbOutcome outcome;
    QSize size;
    QByteArray bytes;
    for (int read = 1;; ++read) {
        struct stat before;
        struct stat after;
        const int fd = OpenCoverBelow(job.coversFolder, job.cover, &before);
        if (fd < 0) {
            fail(&outcome.error, job.source(), QString::fromLocal8Bit(std::strerror(errno)));
            return outcome;
        }
        QFile file;
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        outcome.error.clear();
        bytes = EncodeThumbnail(&file, job.source(), &size, &outcome.error);
        const bool stable = ::fstat(fd, &after) == 0 && StampOf(before) == StampOf(after);
        file.close();
        if (stable) {
            outcome.stamp = StampOf(before);
            break;
        }
        if (read == ReadsOfAChangingCover) {
            fail(&outcome.error, job.source(),
                 QStringLiteral("the file changed each of the %1 times it was read")
                     .arg(ReadsOfAChangingCover));
            return outcome;
        }
    }
    if (bytes.isEmpty())
        return outcome;
    const QString name = GalleryThumbNameFor({bytes});
    if (!WriteNewThumbFile(job.folder + QLatin1Char('/') + name, bytes, &outcome.error)) {
        outcome.writeFailed = true;
        return outcome;
    }
    outcome.ok = true;
    outcome.size = size;
    outcome.name = name;
    return outcome;
}

std::vector<ThumbOutcome> MakeThumbnails(const std::vector<ThumbJob>& jobs, int threads,
                                         const ThumbProgressFn& progress)
{
    std::vector<ThumbOutcome> outcomes(jobs.size());
    const qint64 total = qint64(jobs.size());
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = int(std::min<qint64>(threads, total));
    std::atomic<qint64> next{0};
    std::atomic<bool> stopped{false};
    qint64 done = 0;
    std::mutex progressLock;
    const auto work = [&] {
        for (;;) {
            if (stopped)
                return;
            const qint64 i = next++;
            if (i >= total)
                return;
            outcomes[size_t(i)] = MakeThumbnail(jobs[size_t(i)]);
            const std::lock_guard<std::mutex> lock(progressLock);
            ++done;
            if (progress && !progress(done, total))
                stopped = true;
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    return outcomes;
}

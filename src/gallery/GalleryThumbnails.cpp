// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's thumbnails: their sizes and names, writing their files, and the pool of threads
// that makes them all.

#include "gallery/GalleryThumbnails.h"

#include "core/export/CoverPath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

bool thumbnailFailed(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return false;
}

} // namespace

bool WriteNewThumbFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes the open fail with EEXIST when a file is already there, so an existing file is
    // never truncated or overwritten. O_CLOEXEC closes the descriptor across exec.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
        return true;
    if (fd < 0)
        return thumbnailFailed(error, path, QString::fromLocal8Bit(std::strerror(errno)));
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // The error number is kept apart from errno, because close and unlink below can change errno
    // before it is reported.
    int errorNumber = 0;
    while (left > 0 && errorNumber == 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is taken as EIO, so the loop cannot spin on a descriptor that
        // accepts nothing. A short write advances data and goes round again.
        if (n <= 0) {
            errorNumber = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= n;
    }
    // close can itself report a failed write. Its error counts only when none was recorded before,
    // so the first cause is the one reported.
    if (::close(fd) != 0 && errorNumber == 0)
        errorNumber = errno;
    if (errorNumber == 0)
        return true;
    ::unlink(name.constData());
    return thumbnailFailed(error, path, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString GalleryThumbNameFor(const std::vector<QByteArray>& formBytes)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& bytes : formBytes) {
        // Each form's length first, so that no two lists of forms hash alike.
        hash.addData(QByteArray::number(bytes.size()) + ':');
        // With the length prefix, ["ab","c"] hashes "2:ab1:c" and ["a","bc"] hashes "1:a2:bc",
        // where both would otherwise hash "abc".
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
    // The order is JPEG, WebP, 2× JPEG, 2× WebP, the same order EncodedThumb::files gives the
    // bytes in. MakeThumbnail pairs the two lists by index.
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

bool IsGalleryThumbFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{12}(-2x)?\\.(jpg|webp)$"));
    return pattern.match(name).hasMatch();
}

bool IsGalleryThumbName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{12}\\.jpg$"));
    return pattern.match(name).hasMatch();
}

namespace
{

// How often a cover that changes while it is read is read again before it is given up.
constexpr int ReadsOfAChangingCover = 3;

} // namespace

ThumbOutcome MakeThumbnail(const ThumbJob& job)
{
    ThumbOutcome outcome;
    EncodedThumb thumb;
    for (int read = 1;; ++read) {
        struct stat before;
        struct stat after;
        const int fd = OpenCoverBelow(job.coversFolder, job.cover, &before);
        if (fd < 0) {
            thumbnailFailed(&outcome.error, job.source(), QString::fromLocal8Bit(std::strerror(errno)));
            return outcome;
        }
        QFile file;
        // AutoCloseHandle gives the descriptor to the QFile, so file.close() closes it. That is
        // why the fstat below must come before the close.
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        outcome.error.clear();
        thumb = EncodeThumbnailForms(&file, job.source(), &outcome.error, job.forms);
        // Equal stamps before and after encoding are taken as an unchanged cover. A failed fstat
        // counts as a change and leads to another read.
        const bool stable = ::fstat(fd, &after) == 0 && StampOf(before) == StampOf(after);
        file.close();
        // A stable read ends the loop even when encoding failed; the empty jpeg check below then
        // returns the encoder's error.
        if (stable) {
            outcome.stamp = StampOf(before);
            break;
        }
        if (read == ReadsOfAChangingCover) {
            thumbnailFailed(&outcome.error, job.source(),
                            QStringLiteral("the file changed each of the %1 times it was read")
                                .arg(ReadsOfAChangingCover));
            return outcome;
        }
    }
    if (thumb.jpeg.isEmpty())
        return outcome;
    const std::vector<QByteArray> files = thumb.files();
    const QString name = GalleryThumbNameFor(files);
    const QStringList names = GalleryThumbFileNames(name, thumb.forms());
    for (size_t f = 0; f < files.size(); ++f) {
        if (!WriteNewThumbFile(job.folder + QLatin1Char('/') + names.at(qsizetype(f)), files[f],
                               &outcome.error)) {
            // The forms written before stay: their names are their content's, and the folder is
            // a staged one that goes whole when the publication fails.
            outcome.writeFailed = true;
            return outcome;
        }
    }
    outcome.ok = true;
    outcome.size = thumb.size;
    outcome.name = name;
    outcome.forms = thumb.forms();
    return outcome;
}

std::vector<ThumbOutcome> MakeThumbnails(const std::vector<ThumbJob>& jobs, int threads,
                                         const ThumbProgressFn& progress)
{
    std::vector<ThumbOutcome> outcomes(jobs.size());
    const qint64 total = qint64(jobs.size());
    // A value of 0 or less means one thread per core, at least one. The count is then capped at
    // the number of jobs, so no thread starts with nothing to do.
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = int(std::min<qint64>(threads, total));
    // next hands out each job index once across all threads. Each worker writes only outcomes[i]
    // for the i it took, so the vector needs no lock.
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
            // A false return sets stopped. After seeing it, a worker takes no further job, and the
            // outcomes of jobs not taken keep their default state with ok false.
            if (progress && !progress(done, total))
                stopped = true;
        }
    };
    std::vector<std::thread> pool;
    // Only threads - 1 threads are started, because the calling thread runs work too. With no
    // jobs, threads is 0, none start, and work returns at once.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    return outcomes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Precompressing the gallery's page and data files with zlib and, where the build has it,
// Brotli, on every core at once, and giving each twin its file's time.

#include "gallery/GalleryCompress.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <zlib.h>
#ifdef FILMSTASH_HAVE_BROTLI
#include <brotli/encode.h>
#endif

QByteArray GzipBytes(const QByteArray& bytes)
{
    z_stream stream{};
    // 15 bits of window, plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return QByteArray();
    out.truncate(written);
    return out;
}

bool GalleryBrotliAvailable()
{
#ifdef FILMSTASH_HAVE_BROTLI
    return true;
#else
    return false;
#endif
}

QByteArray BrotliBytes(const QByteArray& bytes)
{
#ifdef FILMSTASH_HAVE_BROTLI
    // Quality 6 of 11: on the data of 32 767 films it writes 6 % more than the best quality, in
    // 1/80 of the time (0.03 s against 2.5 s), which a publication pays at every run.
    constexpr int BrotliQuality = 6;
    size_t size = BrotliEncoderMaxCompressedSize(size_t(bytes.size()));
    if (size == 0)
        return QByteArray();
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!BrotliEncoderCompress(BrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, size_t(bytes.size()),
                               reinterpret_cast<const uint8_t*>(bytes.constData()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
#else
    Q_UNUSED(bytes);
    return QByteArray();
#endif
}

std::vector<GalleryFile> GalleryCompressedTwins(const std::vector<GalleryFile>& files)
{
    struct Job {
        const GalleryFile* file;
        bool brotli;
    };
    std::vector<Job> jobs;
    for (const GalleryFile& file : files) {
        if (file.bytes.size() <= GalleryCompressMinBytes)
            continue;
        jobs.push_back({&file, false});
        if (GalleryBrotliAvailable())
            jobs.push_back({&file, true});
    }
    // The files are compressed on every core at once.
    std::vector<GalleryFile> twins(jobs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            twins[i] = job.brotli
                           ? GalleryFile{job.file->name + QStringLiteral(".br"), BrotliBytes(job.file->bytes)}
                           : GalleryFile{job.file->name + QStringLiteral(".gz"), GzipBytes(job.file->bytes)};
        }
    };
    std::vector<std::thread> pool;
    const size_t threads = std::min(jobs.size(), size_t(std::max(1, QThread::idealThreadCount())));
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    std::vector<GalleryFile> out;
    for (const GalleryFile& twin : twins) {
        if (!twin.bytes.isEmpty())
            out.push_back(twin);
    }
    return out;
}

bool GalleryMatchFileTime(const QByteArray& original, const QByteArray& twin, QString* error)
{
    struct stat st;
    const QByteArray* failed = &original;
    if (::stat(original.constData(), &st) == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        failed = &twin;
        if (::utimensat(AT_FDCWD, twin.constData(), times, 0) == 0)
            return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(*failed),
                                              QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool GalleryMatchTwinTimes(const std::vector<GalleryFile>& files, const std::vector<StagedFile>& staged,
                           QString* error)
{
    for (size_t twin = 0; twin < files.size() && twin < staged.size(); ++twin) {
        const QString& name = files[twin].name;
        if (!name.endsWith(QLatin1String(".gz")) && !name.endsWith(QLatin1String(".br")))
            continue;
        for (size_t original = 0; original < files.size() && original < staged.size(); ++original) {
            if (files[original].name == name.chopped(3) &&
                !GalleryMatchFileTime(staged[original].temporary(), staged[twin].temporary(), error))
                return false;
        }
    }
    return true;
}

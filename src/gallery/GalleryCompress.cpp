// SPDX-License-Identifier: GPL-3.0-or-later
// Precompressing the gallery's page and data files with zlib and, where the build has it,
// Brotli, on every core at once, and giving each twin its file's time.

#include "gallery/GalleryCompress.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>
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

#ifdef FILMSTASH_HAVE_BROTLI
namespace
{

// The Brotli library ends the whole process when its allocator answers nothing; ours throws
// instead, so that running out of memory unwinds the publication like any other allocation
// (the library is built with unwind tables, as the platform's ABI asks).
void* brotliAllocate(void*, size_t size)
{
    if (void* block = std::malloc(size))
        return block;
    throw std::bad_alloc();
}

void brotliFree(void*, void* block)
{
    std::free(block);
}

} // namespace
#endif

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
    BrotliEncoderState* encoder = BrotliEncoderCreateInstance(brotliAllocate, brotliFree, nullptr);
    if (!encoder)
        throw std::bad_alloc();
    BrotliEncoderSetParameter(encoder, BROTLI_PARAM_QUALITY, BrotliQuality);
    BrotliEncoderSetParameter(encoder, BROTLI_PARAM_LGWIN, BROTLI_DEFAULT_WINDOW);
    BrotliEncoderSetParameter(encoder, BROTLI_PARAM_MODE, BROTLI_MODE_TEXT);
    BrotliEncoderSetParameter(encoder, BROTLI_PARAM_SIZE_HINT,
                              uint32_t(std::min<qsizetype>(bytes.size(), 1 << 30)));
    size_t availableIn = size_t(bytes.size());
    const uint8_t* nextIn = reinterpret_cast<const uint8_t*>(bytes.constData());
    size_t availableOut = size;
    uint8_t* nextOut = reinterpret_cast<uint8_t*>(out.data());
    const bool done = BrotliEncoderCompressStream(encoder, BROTLI_OPERATION_FINISH, &availableIn, &nextIn,
                                                  &availableOut, &nextOut, nullptr) &&
                      BrotliEncoderIsFinished(encoder);
    BrotliEncoderDestroyInstance(encoder);
    if (!done)
        return QByteArray();
    out.truncate(qsizetype(size - availableOut));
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
    std::atomic<bool> outOfMemory{false};
    const auto work = [&] {
        for (size_t i = next++; i < jobs.size() && !outOfMemory; i = next++) {
            const Job& job = jobs[i];
            try {
                twins[i] =
                    job.brotli
                        ? GalleryFile{job.file->name + QStringLiteral(".br"), BrotliBytes(job.file->bytes)}
                        : GalleryFile{job.file->name + QStringLiteral(".gz"), GzipBytes(job.file->bytes)};
            } catch (const std::bad_alloc&) {
                // Told to the caller's thread below: an exception may not leave a thread.
                outOfMemory = true;
            }
        }
    };
    std::vector<std::thread> pool;
    const size_t threads = std::min(jobs.size(), size_t(std::max(1, QThread::idealThreadCount())));
    try {
        for (size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread more to be had: the ones running and this one share the work.
    }
    work();
    for (std::thread& thread : pool)
        thread.join();
    if (outOfMemory)
        throw std::bad_alloc();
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Copying one cover whole, checking a drawing, and the mark that tells a later export what the
// copy was made from.

#include "core/export/CoverFileCopy.h"

#include "core/common/ToolLanguage.h"
#include "core/export/ExportPosix.h"
#include "core/export/SvgCover.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace exportfs;

CopyFolders::~CopyFolders()
{
    for (const int fd : {source, fresh, older}) {
        if (fd >= 0)
            ::close(fd);
    }
}

namespace
{

// The mark a copied cover carries: the inode and change time its source had. Size and time
// alone miss a cover replaced by one of the same size with its time set back.
const char SourceMarkName[] = "user.filmstash.source";

QByteArray sourceMark(const CoverStamp& stamp)
{
    return QByteArray::number(stamp.inode) + ' ' + QByteArray::number(stamp.changedNs);
}

// A drawing is read whole to be checked, so it has a size limit; no real cover comes near it.
constexpr qint64 LargestDrawing = 64 * 1024 * 1024;

// Opens the source file as listed: Skipped when it has become a link or not a regular file.
int openSource(const CopyFolders& folders, const QByteArray& relative, struct stat* st, CopyOutcome* outcome,
               ExportError* error)
{
    const int in = ::openat(folders.source, relative.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        *outcome = errno == ELOOP ? CopyOutcome::Skipped : CopyOutcome::Failed;
        if (errno != ELOOP)
            failErrno(error, fromNative(folders.sourcePath + '/' + relative), errno);
        return -1;
    }
    if (::fstat(in, st) != 0) {
        *outcome = CopyOutcome::Failed;
        failErrno(error, fromNative(folders.sourcePath + '/' + relative), errno);
        ::close(in);
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *outcome = CopyOutcome::Skipped;
        ::close(in);
        return -1;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    return in;
}

// How much copy_file_range copies at once: small enough that a stop is honoured soon, large
// enough that the calls cost nothing beside the copying.
constexpr size_t KernelChunk = 4 * 1024 * 1024;

// The errors of a write are the written file's, the others the source's.
const QString& failedFile(int errorNumber, const QString& from, const QString& shownTo)
{
    const bool writing =
        errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG || errorNumber == EROFS;
    return writing ? shownTo : from;
}

bool reportProgress(qint64 done, qint64 total, const CopyProgressFn& progress)
{
    return !progress || progress(done, qMax(done, total));
}

// Lets the kernel copy in to out: a clone of the whole file where the file system shares blocks,
// else copy_file_range in chunks. Answers Copied when the file is whole, Failed or Cancelled, or
// Skipped when the kernel cannot copy these files; the offsets of both then stand where the
// kernel stopped, so that reading and writing goes on from there.
CopyOutcome copyByKernel(int in, int out, const QString& from, const QString& shownTo, qint64& done,
                         qint64 total, const CopyProgressFn& progress, ExportError* error)
{
    struct stat source;
    if (::ioctl(out, FICLONE, in) == 0 && ::fstat(out, &source) == 0) {
        done += source.st_size;
        return reportProgress(done, total, progress) ? CopyOutcome::Copied : CopyOutcome::Cancelled;
    }
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, KernelChunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                      errno == EBADF || errno == ETXTBSY))
            return CopyOutcome::Skipped;
        if (n < 0)
            return failErrno(error, failedFile(errno, from, shownTo), errno), CopyOutcome::Failed;
        // The end as the kernel sees it; reading confirms it (some file systems copy nothing).
        if (n == 0)
            return CopyOutcome::Skipped;
        done += n;
        if (!reportProgress(done, total, progress))
            return CopyOutcome::Cancelled;
    }
}

// The bytes of in, written to out from their start. A drawing is read whole first and written
// only when it is inert.
CopyOutcome copyBytes(int in, int out, bool drawing, CoverCopyMethod method, const QString& from,
                      const QString& shownTo, qint64& done, qint64 total, const CopyProgressFn& progress,
                      ExportError* error)
{
    if (!drawing && method == CoverCopyMethod::Kernel) {
        const CopyOutcome byKernel = copyByKernel(in, out, from, shownTo, done, total, progress, error);
        if (byKernel != CopyOutcome::Skipped)
            return byKernel;
    }
    static thread_local std::vector<char> buffer(256 * 1024);
    QByteArray whole;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failErrno(error, from, errno), CopyOutcome::Failed;
        if (n == 0)
            break;
        if (drawing) {
            whole.append(buffer.data(), n);
            if (whole.size() > LargestDrawing)
                return CopyOutcome::Refused;
            continue;
        }
        int writeError = 0;
        if (!writeAll(out, buffer.data(), n, writeError))
            return failErrno(error, shownTo, writeError), CopyOutcome::Failed;
        done += n;
        if (!reportProgress(done, total, progress))
            return CopyOutcome::Cancelled;
    }
    if (!drawing)
        return CopyOutcome::Copied;
    if (!IsInertDrawing(whole))
        return CopyOutcome::Refused;
    int writeError = 0;
    if (!writeAll(out, whole.constData(), whole.size(), writeError))
        return failErrno(error, shownTo, writeError), CopyOutcome::Failed;
    done += whole.size();
    if (!reportProgress(done, total, progress))
        return CopyOutcome::Cancelled;
    return CopyOutcome::Copied;
}

// Gives the written copy the source's time, its mark and, when asked, puts it on disk.
bool finishCopy(int out, const struct stat& st, bool syncNow, const QString& shownTo, ExportError* error)
{
    // The next export compares the modification times to know what changed.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::futimens(out, times) != 0)
        return failErrno(error, shownTo, errno);
    // Where the file system keeps no marks, the copy is simply never reused.
    const QByteArray mark = sourceMark(StampOf(st));
    if (::fsetxattr(out, SourceMarkName, mark.constData(), size_t(mark.size()), 0) != 0 && errno != ENOTSUP &&
        errno != EPERM && errno != ENOSPC && errno != EDQUOT)
        return failErrno(error, shownTo, errno);
    int syncError = 0;
    if (syncNow && !syncData(out, syncError))
        return failErrno(error, shownTo, syncError);
    return true;
}

} // namespace

CopyOutcome CopyCoverFile(const CopyFolders& folders, const QByteArray& relative, const QString& shownTo,
                          qint64& done, qint64 total, const CopyProgressFn& progress, bool syncNow,
                          ExportError* error)
{
    const QString from = fromNative(folders.sourcePath + '/' + relative);
    const bool drawing = IsDrawingName(fromNative(relative));
    int out = -1;
    CopyOutcome outcome = CopyOutcome::Failed;
    struct stat st;
    for (int copy = 1;; ++copy) {
        const qint64 doneBefore = done;
        const int in = openSource(folders, relative, &st, &outcome, error);
        if (in < 0)
            break;
        if (out < 0)
            out =
                ::openat(folders.fresh, relative.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        else if (::ftruncate(out, 0) != 0 || ::lseek(out, 0, SEEK_SET) != 0)
            out = (::close(out), -1);
        if (out < 0) {
            failErrno(error, shownTo, errno);
            ::close(in);
            outcome = CopyOutcome::Failed;
            break;
        }
        outcome = copyBytes(in, out, drawing, folders.method, from, shownTo, done, total, progress, error);
        struct stat after;
        const bool unchanged = ::fstat(in, &after) == 0 && StampOf(after) == StampOf(st);
        ::close(in);
        if (unchanged || (outcome != CopyOutcome::Copied && outcome != CopyOutcome::Refused))
            break;
        done = doneBefore;
        if (copy == CopiesOfAChangingCover) {
            fail(error, ExportError::system(from, EAGAIN));
            if (error)
                error->reason =
                    ToolLanguage::text("the file changed each of the %1 times it was copied",
                                       "le fichier a changé à chacune des %1 fois où il a été copié")
                        .arg(CopiesOfAChangingCover);
            outcome = CopyOutcome::Failed;
            break;
        }
    }
    if (outcome == CopyOutcome::Copied && !finishCopy(out, st, syncNow, shownTo, error))
        outcome = CopyOutcome::Failed;
    if (out >= 0 && ::close(out) != 0 && outcome == CopyOutcome::Copied) {
        failErrno(error, shownTo, errno);
        outcome = CopyOutcome::Failed;
    }
    // A cover left out has no file in the new copy.
    if (out >= 0 && (outcome == CopyOutcome::Skipped || outcome == CopyOutcome::Refused))
        ::unlinkat(folders.fresh, relative.constData(), 0);
    return outcome;
}

bool OlderCopyMatches(int olderFolder, const QByteArray& relative, const CoverStamp& stamp)
{
    if (olderFolder < 0)
        return false;
    const int file = ::openat(olderFolder, relative.constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat st;
    char mark[64];
    const ssize_t length = ::fgetxattr(file, SourceMarkName, mark, sizeof mark);
    const bool regular = ::fstat(file, &st) == 0 && S_ISREG(st.st_mode);
    ::close(file);
    const CoverStamp older = StampOf(st);
    return regular && length > 0 && QByteArray(mark, int(length)) == sourceMark(stamp) &&
           older.size == stamp.size && older.modifiedNs == stamp.modifiedNs;
}

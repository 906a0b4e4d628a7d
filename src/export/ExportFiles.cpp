// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportFiles.h"

#include "catalogue/CatalogueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Turns an errno value into the system's message, decoded from the local 8-bit encoding.
QString reasonOf(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Always returns false, so callers can write "return fail(...)". The message has the form "PATH:
// REASON" with native separators, and it is written only when error is not null.
bool fail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool failErrno(QString* error, const QString& path, int errorNumber)
{
    return fail(error, path, reasonOf(errorNumber));
}

// Paths go to the POSIX calls in Qt's file-name encoding and come back through decodeName, so a
// name read from a folder can be handed back to the system unchanged.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString fromNative(const QByteArray& path)
{
    return QFile::decodeName(path);
}

// Eight hexadecimal digits for the name of a temporary file or folder.
QString randomTag()
{
    // The value is zero-padded to eight digits in base 16: a draw of 0xabc gives "00000abc". This
    // fixed shape is what RemoveExportLeftovers looks for.
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The hidden temporary name beside path: ".NAME.KIND-XXXXXXXX".
QString hiddenSibling(const QString& path, const char* kind)
{
    // For "/site/index.html" and kind "new" this gives "/site/.index.html.new-" followed by the
    // eight-digit tag. The name sits in the target's own folder, so a later rename stays on one
    // file system.
    const QFileInfo info(path);
    return info.absolutePath() +
           QStringLiteral("/.%1.%2-%3").arg(info.fileName(), QLatin1String(kind), randomTag());
}

bool writeAll(int fd, const char* data, qint64 size, int& errorNumber)
{
    // Loops until every byte is out. A short write advances data and shrinks size, and EINTR
    // retries. A write of zero bytes is reported as EIO, so the loop cannot spin forever.
    while (size > 0) {
        // Each call asks for at most 1 << 30 bytes (1 GiB), whatever the total size.
        const ssize_t n = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            errorNumber = errno;
            return false;
        }
        if (n == 0) {
            errorNumber = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Flushes the file's data to disk; file systems that cannot (EINVAL, EROFS on special files)
// are no failure.
bool syncData(int fd, int& errorNumber)
{
    // errno is read only after fdatasync has failed, so EINVAL or EROFS count as success and any
    // other error is returned.
    if (::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    errorNumber = errno;
    return false;
}

// Removes a file, a link or a folder tree, never following a link. Returns the first errno met
// (0 when all is gone).
int removeTree(const QByteArray& path)
{
    struct stat st;
    // Uses lstat, not stat, so a link is unlinked as itself and its target is left alone. A path
    // that is already gone counts as removed.
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0 || errno == ENOENT ? 0 : errno;
    int firstError = 0;
    if (DIR* dir = ::opendir(path.constData())) {
        // Names are gathered and the folder is closed before recursing, so one directory handle
        // per level is open at a time.
        std::vector<QByteArray> names;
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        for (const QByteArray& name : names) {
            // Removal goes on after an error, so as much as possible is removed, and only the
            // first error is kept.
            const int e = removeTree(path + '/' + name);
            if (e && !firstError)
                firstError = e;
        }
    } else {
        firstError = errno;
    }
    // rmdir is tried even after a child failed. It then fails too, but the child's error stays the
    // one returned.
    if (::rmdir(path.constData()) != 0 && errno != ENOENT && !firstError)
        firstError = errno;
    return firstError;
}

// A path made absolute and clean, with every link of its existing part resolved: the part that
// does not exist yet is appended as written.
QString resolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    // Walks up until a path exists, collecting the missing names. For "/a/link/new/sub", where
    // only "/a/link" exists and it leads to "/b", rest becomes new, sub and the result is
    // "/b/new/sub".
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        // QFileInfo::exists follows links, so a dangling link reads as missing. The walk stops
        // there rather than climbing past it.
        if (info.isSymLink()) // a dangling link: where it leads is unknown
            break;
        const QString parent = info.absolutePath();
        // At the root, absolutePath returns the path itself, which ends the walk.
        if (parent == existing)
            break;
        rest.prepend(info.fileName());
        existing = parent;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath is empty when the path cannot be resolved, as with a dangling link. The
    // cleaned path is then used as it stands.
    if (real.isEmpty())
        real = existing;
    for (const QString& name : rest)
        real = QDir::cleanPath(real + QLatin1Char('/') + name);
    return real;
}

bool isInside(const QString& path, const QString& folder)
{
    // The root holds every path; adding a slash to it would give "//", which no clean path starts
    // with.
    if (folder == QLatin1String("/"))
        return true;
    // The added slash keeps "/a/bc" from counting as inside "/a/b". Both paths are compared as
    // given, so callers pass resolved ones.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool sameItem(const struct stat& a, const struct stat& b)
{
    // Device and inode together name one file system object, whatever path or link reaches it.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file of the copy: its path relative to the source, and whether it is a folder.
struct Entry {
    // Relative to the source root, in native bytes, with '/' between levels.
    QByteArray relative;
    bool folder = false;
    // Set only for regular files, from lstat at listing time. The copy itself reads until end of
    // file, whatever this says.
    qint64 size = 0;
};

// Lists the tree under root (not following links inside it) into entries, folders before their
// content; links and special files go to skipped.
bool listTree(const QByteArray& root, const QByteArray& relative, std::vector<Entry>& entries,
              QStringList& skipped, qint64& total, QString* error)
{
    const QByteArray folder = relative.isEmpty() ? root : root + '/' + relative;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return failErrno(error, fromNative(folder), errno);
    std::vector<QByteArray> names;
    // readdir returns null both at the end and on an error. errno is cleared before each call, so
    // a non-zero value afterwards means a read error.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError)
        return failErrno(error, fromNative(folder), readError);
    // Sorting by bytes gives every run the same order. Each folder is pushed before its own
    // recursion, so a folder always precedes its content, and the copy can make parents first.
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names) {
        const QByteArray rel = relative.isEmpty() ? name : relative + '/' + name;
        const QByteArray full = root + '/' + rel;
        struct stat st;
        if (::lstat(full.constData(), &st) != 0)
            return failErrno(error, fromNative(full), errno);
        // lstat reports a link as a link, so a link to a folder goes to skipped rather than being
        // walked.
        if (S_ISDIR(st.st_mode)) {
            entries.push_back({rel, true, 0});
            if (!listTree(root, rel, entries, skipped, total, error))
                return false;
        } else if (S_ISREG(st.st_mode)) {
            entries.push_back({rel, false, qint64(st.st_size)});
            // total is the sum of the regular files' sizes and is the denominator of the progress
            // fraction.
            total += st.st_size;
        } else {
            skipped << fromNative(rel);
        }
    }
    return true;
}

// Copies one regular file; a file that has become something else since the listing is skipped.
// done grows by the bytes copied; progress may cancel.
enum class CopyOutcome { Copied, Skipped, Failed, Cancelled };

// Errors about the written file name shownTo, where the file will stand once the copy is in
// place, rather than the hidden folder.
CopyOutcome copyFile(const QByteArray& from, const QByteArray& to, const QString& shownTo, qint64& done,
                     qint64 total, const CopyProgressFn& progress, QString* error)
{
    // No link is followed and no pipe can block the open.
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // With O_NOFOLLOW, a path that has turned into a link fails with ELOOP. That counts as
    // skipped, not as a failure.
    if (in < 0) {
        if (errno == ELOOP)
            return CopyOutcome::Skipped;
        failErrno(error, fromNative(from), errno);
        return CopyOutcome::Failed;
    }
    struct stat st;
    if (::fstat(in, &st) != 0) {
        failErrno(error, fromNative(from), errno);
        ::close(in);
        return CopyOutcome::Failed;
    }
    // O_NONBLOCK let a FIFO open without waiting for a writer. fstat on the open descriptor then
    // shows it is not a regular file, so it is skipped.
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return CopyOutcome::Skipped;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    // O_EXCL refuses any existing name, including a link placed there, so nothing is ever written
    // through one.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        failErrno(error, shownTo, errno);
        ::close(in);
        return CopyOutcome::Failed;
    }
    // One 256 KiB buffer per thread is kept across calls, so copying many files allocates it only
    // once.
    static thread_local std::vector<char> buffer(256 * 1024);
    CopyOutcome outcome = CopyOutcome::Copied;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failErrno(error, fromNative(from), errno);
            outcome = CopyOutcome::Failed;
            break;
        }
        // A read of zero bytes is the end of the file, whatever size the listing saw.
        if (n == 0)
            break;
        int writeError = 0;
        if (!writeAll(out, buffer.data(), n, writeError)) {
            failErrno(error, shownTo, writeError);
            outcome = CopyOutcome::Failed;
            break;
        }
        done += n;
        // total is raised to done when a file has grown since the listing, so the reported
        // fraction never passes one. A false answer from progress stops the loop as Cancelled, and
        // the partial file is left for the caller's discard.
        if (progress && !progress(done, qMax(done, total))) {
            outcome = CopyOutcome::Cancelled;
            break;
        }
    }
    ::close(in);
    // A close error on the written file is reported only if nothing failed before, so the first
    // error's message is kept.
    if (::close(out) != 0 && outcome == CopyOutcome::Copied) {
        failErrno(error, shownTo, errno);
        outcome = CopyOutcome::Failed;
    }
    return outcome;
}

} // namespace

// Destroying a stage that was never committed removes its temporary file.
StagedFile::~StagedFile()
{
    discard();
}

// The moved-from object keeps no temporary name and no descriptor, so its destructor removes
// nothing that now belongs to this one.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_temporary(std::move(other.m_temporary)), m_fd(other.m_fd)
{
    other.m_temporary.clear();
    other.m_fd = -1;
}

void StagedFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Only the hidden temporary is removed; the target path is never touched here.
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

bool StagedFile::begin(const QString& path, QString* error)
{
    // Any earlier stage held by this object is dropped first.
    discard();
    const QByteArray target = native(path);
    struct stat st;
    bool keepMode = false;
    // lstat sees a link as itself, so a link at the path is replaced, not followed, by the
    // commit's rename. A missing path is fine and gives a new file.
    if (::lstat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(error, path, QStringLiteral("is a folder"));
        keepMode = S_ISREG(st.st_mode);
    }
    const QByteArray temporary = native(hiddenSibling(path, "new"));
    // O_EXCL with a random name never opens an existing file; a clash fails with EEXIST instead.
    m_fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return failErrno(error, path, errno);
    m_path = path;
    m_temporary = temporary;
    // The new file takes the permission bits (mask 07777) of the regular file it will replace, so
    // committing keeps that file's mode.
    if (keepMode && ::fchmod(m_fd, st.st_mode & 07777) != 0) {
        // errno is saved before discard, whose close and unlink can change it.
        const int e = errno;
        discard();
        return failErrno(error, path, e);
    }
    return true;
}

bool StagedFile::append(const char* data, qsizetype size, QString* error)
{
    int errorNumber = 0;
    if (m_fd < 0)
        return fail(error, m_path, QStringLiteral("not open for writing"));
    // A failed write discards the stage, so every later append and finish answers "not open for
    // writing".
    if (!writeAll(m_fd, data, size, errorNumber)) {
        discard();
        return failErrno(error, m_path, errorNumber);
    }
    return true;
}

bool StagedFile::finish(QString* error)
{
    if (m_fd < 0)
        return fail(error, m_path, QStringLiteral("not open for writing"));
    int errorNumber = 0;
    // fdatasync runs before close, so commit renames only a file whose data has reached the disk.
    bool ok = syncData(m_fd, errorNumber);
    // A close error counts only when the sync succeeded, which keeps the first reason.
    if (::close(m_fd) != 0 && ok) {
        errorNumber = errno;
        ok = false;
    }
    // A successful finish leaves the temporary file in place for commit; otherwise discard or the
    // destructor removes it.
    m_fd = -1;
    if (!ok) {
        discard();
        return failErrno(error, m_path, errorNumber);
    }
    return true;
}

bool StagedFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    // Short-circuits: the first step that fails stops the rest, and it has already discarded the
    // stage.
    return begin(path, error) && append(bytes.constData(), bytes.size(), error) && finish(error);
}

bool StagedFile::commit(QString* error)
{
    // Accepts only a stage that finish has closed. An empty temporary means nothing began or the
    // stage was discarded; an open descriptor means finish was not called.
    if (m_temporary.isEmpty() || m_fd >= 0)
        return fail(error, m_path, QStringLiteral("not written whole"));
    // A rename within one folder replaces the target in one step, so readers see either the old
    // file or the whole new one.
    if (::rename(m_temporary.constData(), native(m_path).constData()) != 0) {
        const int e = errno;
        discard();
        return failErrno(error, m_path, e);
    }
    // Cleared so that the destructor does not unlink the file that now stands at the path.
    m_temporary.clear();
    return true;
}

bool WriteBytesFile(const QString& path, const QByteArray& bytes, QString* error)
{
    StagedFile file;
    // On any failure, the StagedFile's destructor removes the temporary file.
    return file.write(path, bytes, error) && file.commit(error);
}

bool WriteTextFile(const QString& path, const QString& text, QString* error)
{
    return WriteBytesFile(path, text.toUtf8(), error);
}

bool MakeFolderPath(const QString& path, QString* error)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st;
    // stat follows links, so a link to a folder counts as the folder already being there.
    if (::stat(native(absolute).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        return failErrno(error, absolute, ENOTDIR);
    }
    const QString parent = QFileInfo(absolute).absolutePath();
    // Parents are made first, from the top down. The root, whose parent is itself, ends the
    // recursion.
    if (parent != absolute && !MakeFolderPath(parent, error))
        return false;
    // EEXIST is let through in case the folder appeared in the meantime; the stat below then
    // checks that it really is a folder.
    if (::mkdir(native(absolute).constData(), 0777) != 0 && errno != EEXIST)
        return failErrno(error, absolute, errno);
    if (::stat(native(absolute).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failErrno(error, absolute, ENOTDIR);
    return true;
}

StagedCovers::~StagedCovers()
{
    discard();
}

void StagedCovers::discard()
{
    if (!m_fresh.isEmpty())
        removeTree(m_fresh);
    m_fresh.clear();
}

CoversCopyResult StagedCovers::prepare(const QString& source, const QString& destFolder,
                                       const CopyProgressFn& progress)
{
    // Any earlier hidden copy from this object is removed, and the nothing-to-do flag is reset.
    discard();
    m_nothingToDo = false;
    CoversCopyResult result;
    const QByteArray sourcePath = native(QFileInfo(source).absoluteFilePath());
    struct stat sourceStat;
    // stat follows links, so the source may be a link to a folder.
    if (::stat(sourcePath.constData(), &sourceStat) != 0) {
        failErrno(&result.error, source, errno);
        return result;
    }
    if (!S_ISDIR(sourceStat.st_mode)) {
        failErrno(&result.error, source, ENOTDIR);
        return result;
    }
    const QString dest = QDir(destFolder).filePath(CoversFolderName);
    const QByteArray destPath = native(dest);
    struct stat destStat;
    // lstat is used here, so a link at the destination counts as existing. That link is what
    // commit later moves aside.
    const bool destExists = ::lstat(destPath.constData(), &destStat) == 0;
    struct stat destTarget;
    // When the destination resolves to the source folder itself, through a link or as the same
    // path, nothing is copied and commit does nothing.
    if (destExists && ::stat(destPath.constData(), &destTarget) == 0 && sameItem(destTarget, sourceStat)) {
        m_nothingToDo = true; // the covers are already there: they are the catalogue's own
        result.ok = true;
        return result;
    }
    const QString sourceReal = QFileInfo(source).canonicalFilePath();
    const QString destFolderReal = resolvedPath(destFolder);
    // A destination inside the source would put the copy into the tree being listed.
    if (isInside(destFolderReal, sourceReal)) {
        fail(&result.error, destFolder,
             QStringLiteral("lies inside the catalogue's covers folder %1")
                 .arg(QDir::toNativeSeparators(sourceReal)));
        return result;
    }
    // When the existing destination is a real folder that holds the source, moving it aside and
    // removing it would take the source with it. A link is exempt, since commit removes only the
    // link.
    if (destExists && !S_ISLNK(destStat.st_mode) && isInside(sourceReal, resolvedPath(dest))) {
        fail(&result.error, dest, QStringLiteral("replacing it would remove the catalogue's own covers"));
        return result;
    }

    // List everything first, so that nothing is copied from a source that cannot be read whole.
    std::vector<Entry> entries;
    qint64 total = 0;
    if (!listTree(sourcePath, QByteArray(), entries, result.skipped, total, &result.error))
        return result;

    // Build the new copy beside the old one; commit swaps them, so that a failure half-way
    // leaves the old copy whole.
    const QByteArray fresh = native(hiddenSibling(dest, "new"));
    // Plain mkdir: the hidden name is new, and if it already exists the call fails rather than
    // reusing it.
    if (::mkdir(fresh.constData(), 0777) != 0) {
        failErrno(&result.error, destFolder, errno);
        return result;
    }
    // From here on, every failing or cancelled return goes through discard, which removes the
    // hidden folder.
    m_fresh = fresh;
    qint64 done = 0;
    // The first call, with done at zero, gives the caller's progress a start. A cancel here
    // removes only the empty folder.
    if (progress && !progress(0, total)) {
        discard();
        result.cancelled = true;
        return result;
    }
    for (const Entry& entry : entries) {
        const QByteArray to = fresh + '/' + entry.relative;
        if (entry.folder) {
            // Folders precede their content in entries, so each parent already exists when mkdir
            // runs.
            if (::mkdir(to.constData(), 0777) != 0) {
                failErrno(&result.error, dest + QLatin1Char('/') + fromNative(entry.relative), errno);
                discard();
                return result;
            }
            continue;
        }
        const QString shownTo = dest + QLatin1Char('/') + fromNative(entry.relative);
        switch (
            copyFile(sourcePath + '/' + entry.relative, to, shownTo, done, total, progress, &result.error)) {
        case CopyOutcome::Copied:
            ++result.files;
            break;
        case CopyOutcome::Skipped:
            result.skipped << fromNative(entry.relative);
            break;
        case CopyOutcome::Failed:
            discard();
            return result;
        case CopyOutcome::Cancelled:
            discard();
            result.cancelled = true;
            return result;
        }
    }
    // bytes counts what was actually copied, which can differ from total when files changed after
    // the listing.
    result.bytes = done;
    // The new copy is on disk before it replaces the old one.
    if (const int fd = ::open(fresh.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        // syncfs flushes the whole file system holding the new copy. errno is saved before close
        // can change it. If the folder cannot be opened, no sync is done.
        const int synced = ::syncfs(fd);
        const int syncError = errno;
        ::close(fd);
        if (synced != 0) {
            failErrno(&result.error, dest, syncError);
            discard();
            return result;
        }
    }
    // m_dest is set only on success; commit uses it and names it in its errors.
    m_dest = dest;
    result.ok = true;
    return result;
}

bool StagedCovers::commit(QString* error)
{
    if (m_nothingToDo)
        return true;
    if (m_fresh.isEmpty())
        return fail(error, m_dest, QStringLiteral("no copy was prepared"));
    const QByteArray destPath = native(m_dest);
    struct stat destStat;
    const bool destExists = ::lstat(destPath.constData(), &destStat) == 0;
    const QByteArray old = native(hiddenSibling(m_dest, "old"));
    // The existing destination, whether a folder or a link, is first renamed to a hidden "old"
    // sibling beside it.
    if (destExists && ::rename(destPath.constData(), old.constData()) != 0) {
        const int e = errno;
        discard();
        return failErrno(error, m_dest, e);
    }
    // Between the two renames the destination is briefly absent. If the second rename fails, the
    // old copy is moved back and the fresh copy is removed.
    if (::rename(m_fresh.constData(), destPath.constData()) != 0) {
        const int e = errno;
        if (destExists)
            ::rename(old.constData(), destPath.constData());
        discard();
        return failErrno(error, m_dest, e);
    }
    m_fresh.clear();
    if (destExists)
        removeTree(old); // a failure leaves a hidden leftover that the next export removes
    return true;
}

CoversCopyResult CopyCoversFolder(const QString& source, const QString& destFolder,
                                  const CopyProgressFn& progress)
{
    StagedCovers covers;
    // prepare can succeed with nothing to do; commit then returns true at once.
    CoversCopyResult result = covers.prepare(source, destFolder, progress);
    if (result.ok && !covers.commit(&result.error))
        result.ok = false;
    return result;
}

bool RemoveExportLeftovers(const QString& folder, QString* error)
{
    // Matches the names hiddenSibling gives, kinds new and old, for the listed site files and the
    // covers folder. Any other dotted name is left alone.
    static const QRegularExpression leftover(QStringLiteral(
        "^\\.(index\\.html|indexL\\.html|mef_films\\.css|Jaquettes)\\.(new|old)-[0-9a-f]{8}$"));
    const QByteArray path = native(folder);
    DIR* dir = ::opendir(path.constData());
    // A folder that does not exist has no leftovers, so ENOENT counts as success.
    if (!dir)
        return errno == ENOENT || failErrno(error, folder, errno);
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' && leftover.match(fromNative(entry->d_name)).hasMatch())
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    bool ok = true;
    for (const QByteArray& name : names) {
        // Every leftover is tried. ok turns false at the first error, and only that error is
        // reported.
        if (const int e = removeTree(path + '/' + name); e != 0 && ok)
            ok = failErrno(error, fromNative(path + '/' + name), e);
    }
    return ok;
}

bool LiesWithin(const QString& path, const QString& folder)
{
    // An empty folder never holds anything. Both sides are resolved, so links on either path do
    // not hide that one lies within the other.
    return !folder.isEmpty() && isInside(resolvedPath(path), resolvedPath(folder));
}

bool TouchesCatalogue(const QString& target, const QString& package)
{
    if (package.isEmpty())
        return false;
    const QString targetReal = resolvedPath(target);
    const QString packageReal = resolvedPath(package);
    // True when the target is the package itself, its catalogue file, or anything inside its
    // covers folder.
    return targetReal == packageReal ||
           targetReal == resolvedPath(QDir(package).filePath(CatalogueFileName)) ||
           isInside(targetReal, resolvedPath(QDir(package).filePath(CoversFolderName)));
}

bool CheckExportDestination(const QString& destFolder, const QString& package, bool withCovers,
                            QString* error)
{
    const QString covers = QDir(package).filePath(CoversFolderName);
    const QString coversReal = resolvedPath(covers);
    const QString destReal = resolvedPath(destFolder);
    if (isInside(destReal, coversReal))
        return fail(error, destFolder,
                    QStringLiteral("lies inside the catalogue's covers folder %1; choose another folder")
                        .arg(QDir::toNativeSeparators(covers)));
    if (withCovers) {
        const QString dest = QDir(destFolder).filePath(CoversFolderName);
        const QFileInfo destInfo(dest);
        const QString destCoversReal = resolvedPath(dest);
        // This is the same rule as in StagedCovers::prepare, checked before anything is written. A
        // destination covers folder that resolves to the catalogue's own passes, since prepare
        // then has nothing to do.
        if (destInfo.exists() && !destInfo.isSymLink() && destCoversReal != coversReal &&
            isInside(resolvedPath(package), destCoversReal))
            return fail(error, dest, QStringLiteral("replacing it would remove the catalogue's own covers"));
    }
    return true;
}

MissingCovers CountMissingCovers(const FilmList& films, const QString& coversFolder)
{
    // The folder is listed once; only a name that is not a plain entry of it (a path into a
    // sub-folder, a link, an entry of unknown type) is looked up on its own.
    const QByteArray folder = native(coversFolder) + '/';
    QSet<QString> files;
    QSet<QString> others;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QString name = fromNative(entry->d_name);
            (entry->d_type == DT_REG ? files : others).insert(name);
        }
        ::closedir(dir);
    }
    // A listing that opens always holds "." and "..", so an empty folder still counts as listed. A
    // folder that cannot be opened leaves both sets empty, and every film then counts as missing.
    const bool folderListed = !files.isEmpty() || !others.isEmpty();
    MissingCovers missing;
    for (qsizetype i = 0; i < films.NomFilm.size(); ++i) {
        // value(i) gives an empty name when NoJacquet is shorter than NomFilm, and an empty name
        // counts as missing.
        const QString cover = films.NoJacquet.value(i);
        bool present = false;
        if (!cover.isEmpty() && folderListed) {
            if (files.contains(cover)) {
                present = true;
            } else if (others.contains(cover) || cover.contains(u'/')) {
                // A link is not copied with the covers, so a cover that is one is missing on the site.
                struct stat st;
                // A name with a slash reaches into a sub-folder. It counts as present only when
                // lstat finds a regular file at the end.
                present = ::lstat((folder + native(cover)).constData(), &st) == 0 && S_ISREG(st.st_mode);
            }
        }
        if (present)
            continue;
        // Every missing film is counted, but only the first five titles are kept for the warning.
        if (++missing.count <= 5)
            missing.firstTitles << films.NomFilm.at(i);
    }
    return missing;
}

namespace
{

QString quotedList(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items)
        quoted << QLatin1Char('"') + item + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString MissingCoversWarning(const MissingCovers& missing, const QString& coversFolder)
{
    if (missing.count == 0)
        return QString();
    // For 7 missing films with five titles kept, this reads "7 films have no cover file in
    // FOLDER:" followed by the five quoted titles and ", …". The ellipsis shows only when more
    // films are missing than are named.
    return QStringLiteral("%1 %2 no cover file in %3: %4%5")
        .arg(missing.count)
        .arg(missing.count == 1 ? QStringLiteral("film has") : QStringLiteral("films have"),
             QDir::toNativeSeparators(coversFolder), quotedList(missing.firstTitles),
             missing.count > missing.firstTitles.size() ? QStringLiteral(", …") : QString());
}

QString SkippedEntriesWarning(const QStringList& skipped, const QString& source)
{
    if (skipped.isEmpty())
        return QString();
    // For two skipped entries this reads "2 links or special files in SOURCE were not copied:"
    // followed by both quoted names. Every skipped name is listed, with no limit.
    return QStringLiteral("%1 %2 in %3 %4 not copied: %5")
        .arg(skipped.size())
        .arg(skipped.size() == 1 ? QStringLiteral("link or special file")
                                 : QStringLiteral("links or special files"),
             QDir::toNativeSeparators(source),
             skipped.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"), quotedList(skipped));
}

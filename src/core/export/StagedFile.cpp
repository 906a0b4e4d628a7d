// SPDX-License-Identifier: GPL-3.0-or-later
// Files written whole into a hidden temporary file, then renamed into place.

#include "core/export/StagedFile.h"

#include "core/export/ExportPosix.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;

// An uncommitted temporary file is removed here; after a successful commit, release() has already
// emptied m_temporary, so the committed file is left alone.
StagedFile::~StagedFile()
{
    discard();
}

// The source is left with no temporary name and no descriptors, so its destructor neither closes
// the descriptors now owned here nor removes the staged file.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_temporary(std::move(other.m_temporary)), m_fd(other.m_fd),
      m_folderFd(other.m_folderFd), m_id(other.m_id)
{
    other.m_temporary.clear();
    other.m_fd = -1;
    other.m_folderFd = -1;
}

namespace
{

// The bytes after the last '/'; with no slash, lastIndexOf gives -1 and the whole path is kept.
// Example: "/site/.index.html.new-ab12" gives ".index.html.new-ab12".
QByteArray lastName(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

// Forgets the temporary file without removing it and closes the folder copy. m_fd is not touched:
// every caller has already closed it or never opened it.
void StagedFile::release()
{
    m_temporary.clear();
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
}

void StagedFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // When staged through a folder descriptor, the file is unlinked only if the identity now found
    // at its name is still m_id. A file that has since replaced it under that name is kept.
    if (!m_temporary.isEmpty()) {
        // Only the file staged here: never one of the same name that a path leads to now.
        if (m_folderFd >= 0 && idAt(m_folderFd, lastName(m_temporary)) == m_id)
            ::unlinkat(m_folderFd, lastName(m_temporary).constData(), 0);
        else if (m_folderFd < 0)
            ::unlink(m_temporary.constData());
    }
    release();
}

bool StagedFile::begin(const QString& path, ExportError* error, const QString& tag, int folderFd)
{
    // Any earlier staging is dropped first, so its descriptors and temporary file do not leak into
    // this one.
    discard();
    const QByteArray target = native(path);
    const QByteArray targetName = lastName(target);
    struct stat st;
    bool keepMode = false;
    // This looks at path itself, not at what a link there leads to. A link is then neither a
    // folder nor a regular file, so its target's mode is never copied.
    if ((folderFd >= 0 ? ::fstatat(folderFd, targetName.constData(), &st, AT_SYMLINK_NOFOLLOW)
                       : ::lstat(target.constData(), &st)) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(error, ExportError::of(ExportError::IsFolder, path));
        keepMode = S_ISREG(st.st_mode);
    }
    // An empty tag gets a fresh random one. Files staged with the same tag share the
    // ".NAME.new-TAG" form.
    const QByteArray temporary = native(hiddenSibling(path, "new", tag.isEmpty() ? randomTag() : tag));
    if (folderFd >= 0) {
        // The object keeps its own close-on-exec copy, so the caller may close its descriptor at
        // any time.
        m_folderFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
        if (m_folderFd < 0)
            return failErrno(error, path, errno);
        // O_EXCL makes the open fail if anything already has that name, so an existing file or a
        // link is never opened or followed.
        m_fd = ::openat(m_folderFd, lastName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        0666);
    } else {
        m_fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (m_fd < 0) {
        // errno is saved before release(), whose close() may change it.
        const int e = errno;
        release();
        return failErrno(error, path, e);
    }
    // These are set only once the file exists, so a failed begin leaves nothing to remove.
    m_path = path;
    m_temporary = temporary;
    struct stat made;
    // The identity is what discard() compares against before unlinking. If fstat fails, the
    // default FileId is recorded.
    m_id = ::fstat(m_fd, &made) == 0 ? idOf(made) : FileId();
    // The mask keeps the permission bits, including setuid, setgid and sticky, and drops the
    // file-type bits.
    if (keepMode && ::fchmod(m_fd, st.st_mode & 07777) != 0) {
        const int e = errno;
        discard();
        return failErrno(error, path, e);
    }
    return true;
}

bool StagedFile::append(const char* data, qsizetype size, ExportError* error)
{
    int errorNumber = 0;
    // Before begin() or after finish() there is no open file to write to.
    if (m_fd < 0)
        return fail(error, ExportError::of(ExportError::NotWrittenWhole, m_path));
    if (!writeAll(m_fd, data, size, errorNumber)) {
        discard();
        return failErrno(error, m_path, errorNumber);
    }
    return true;
}

bool StagedFile::finish(ExportError* error)
{
    if (m_fd < 0)
        return fail(error, ExportError::of(ExportError::NotWrittenWhole, m_path));
    int errorNumber = 0;
    bool ok = syncData(m_fd, errorNumber);
    // A close error counts only when the sync succeeded, so the first error number is the one
    // reported.
    if (::close(m_fd) != 0 && ok) {
        errorNumber = errno;
        ok = false;
    }
    // m_fd is cleared before any discard(), so the descriptor is never closed twice. On success,
    // ready() is now true.
    m_fd = -1;
    if (!ok) {
        discard();
        return failErrno(error, m_path, errorNumber);
    }
    return true;
}

bool StagedFile::write(const QString& path, const QByteArray& bytes, ExportError* error)
{
    return begin(path, error) && append(bytes.constData(), bytes.size(), error) && finish(error);
}

bool StagedFile::commit(ExportError* error)
{
    if (!ready())
        return fail(error, ExportError::of(ExportError::NotWrittenWhole, m_path));
    // Both names lie in the same folder, so the rename replaces whatever stands at path in one
    // step, a link included, without following it.
    const int renamed = m_folderFd >= 0 ? ::renameat(m_folderFd, lastName(m_temporary).constData(),
                                                     m_folderFd, lastName(native(m_path)).constData())
                                        : ::rename(m_temporary.constData(), native(m_path).constData());
    if (renamed != 0) {
        const int e = errno;
        discard();
        return failErrno(error, m_path, e);
    }
    // The temporary name now belongs to the committed file and must not be unlinked; only the
    // folder copy is closed.
    release();
    return true;
}

bool WriteBytesFile(const QString& path, const QByteArray& bytes, ExportError* error)
{
    // If any step fails, the file has already been discarded, and the destructor removes anything
    // left behind.
    StagedFile file;
    return file.write(path, bytes, error) && file.commit(error);
}

bool WriteTextFile(const QString& path, const QString& text, ExportError* error)
{
    return WriteBytesFile(path, text.toUtf8(), error);
}

bool WriteTextFile(const QString& path, const QString& text, QString* error)
{
    ExportError failure;
    if (WriteTextFile(path, text, &failure))
        return true;
    if (error)
        *error = failure.text();
    return false;
}

bool MakeFolderPath(const QString& path, ExportError* error, QString* createdFrom)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st;
    // stat() follows links, so a link to a folder counts as an existing folder.
    if (::stat(native(absolute).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        return failErrno(error, absolute, ENOTDIR);
    }
    const QString parent = QFileInfo(absolute).absolutePath();
    // Parents are made first, top down. QFileInfo gives "/" as the parent of "/", which ends the
    // recursion. Example: for /a/b/c with only /a present, /a/b is made and recorded in
    // createdFrom, then /a/b/c is made and createdFrom keeps /a/b.
    if (parent != absolute && !MakeFolderPath(parent, error, createdFrom))
        return false;
    if (::mkdir(native(absolute).constData(), 0777) != 0) {
        // EEXIST is tolerated because the folder may appear between the stat and the mkdir. The
        // stat below then checks that what stands there is a folder.
        if (errno != EEXIST)
            return failErrno(error, absolute, errno);
    } else if (createdFrom && createdFrom->isEmpty()) {
        *createdFrom = absolute;
    }
    if (::stat(native(absolute).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failErrno(error, absolute, ENOTDIR);
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/catalogue/CatalogueText.h"

#include "core/common/ToolLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool failed(CatalogueReadError& error, int number, const QString& path, const QString& reason)
{
    error = {number, ToolLanguage::text("%1: %2", "%1 : %2").arg(QDir::toNativeSeparators(path), reason)};
    return false;
}

bool failedErrno(CatalogueReadError& error, int number, const QString& path)
{
    return failed(error, number, path, ToolLanguage::systemReason(number));
}

// Opens the package's catalogue file for reading: without blocking, so that a named pipe cannot
// hold the reader; links are followed, and what they lead to must be a regular file before
// anything is read. Returns the descriptor (blocking again), or -1 with the error filled.
int openCatalogue(const QString& packagePath, struct stat& st, QString& path, CatalogueReadError& error)
{
    path = QDir(packagePath).filePath(CatalogueFileName);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failedErrno(error, errno, path), -1;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failedErrno(error, e, path), -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return failed(error, EISDIR, path,
                          ToolLanguage::text("is a folder, not a file", "est un dossier, pas un fichier")),
                   -1;
        return failed(error, EINVAL, path,
                      ToolLanguage::text("not a regular file", "n'est pas un fichier ordinaire")),
               -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool LoadCatalogueText(const QString& packagePath, FilmList& films, QByteArray& text,
                       CatalogueReadError& error, const std::atomic<bool>* stop,
                       const std::function<void(qsizetype)>& afterRead)
{
    // Small enough that a stop is seen within milliseconds, even on a slow disk.
    constexpr qsizetype ReadStep = 4 * 1024 * 1024;
    films.clear();
    text.clear();
    struct stat st;
    QString path;
    const int fd = openCatalogue(packagePath, st, path, error);
    if (fd < 0)
        return false;
    // Read the size found, and on if the file grew meanwhile.
    qsizetype size = 0;
    text.resize(qsizetype(st.st_size) + 1);
    for (;;) {
        if (size == text.size())
            text.resize(text.size() + qMax<qsizetype>(text.size() / 2, 64 * 1024));
        if (stop && stop->load()) {
            ::close(fd);
            text = QByteArray();
            return failedErrno(error, ECANCELED, path);
        }
        const ssize_t n = ::read(fd, text.data() + size, size_t(qMin(text.size() - size, ReadStep)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            text = QByteArray();
            return failedErrno(error, e, path);
        }
        if (n == 0)
            break;
        size += n;
        if (afterRead)
            afterRead(size);
    }
    ::close(fd);
    text.resize(size);
    if (text.capacity() > size + size / 8)
        text.squeeze();
    return true;
}

QString CataloguePackageOf(const QString& path)
{
    // A path named "DVD.plist" names the catalogue file, whatever it is (a folder of that name
    // is then reported as such), and its folder is the package.
    const QFileInfo info(path);
    if (info.fileName().compare(CatalogueFileName, Qt::CaseInsensitive) == 0)
        return info.absolutePath();
    return info.absoluteFilePath();
}

MappedCatalogue::~MappedCatalogue()
{
    unmapCatalogue();
}

void MappedCatalogue::unmapCatalogue()
{
    if (m_data)
        ::munmap(m_data, size_t(m_size));
    m_data = nullptr;
    m_size = 0;
    m_released = 0;
}

bool MappedCatalogue::mapCatalogue(const QString& packagePath, CatalogueReadError& error)
{
    unmapCatalogue();
    struct stat st;
    QString path;
    const int fd = openCatalogue(packagePath, st, path, error);
    if (fd < 0)
        return false;
    if (st.st_size > 0) {
        void* data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            const int e = errno;
            ::close(fd);
            return failedErrno(error, e, path);
        }
        ::madvise(data, size_t(st.st_size), MADV_SEQUENTIAL);
        m_data = static_cast<char*>(data);
        m_size = qsizetype(st.st_size);
    }
    ::close(fd);
    return true;
}

QByteArray MappedCatalogue::contents() const
{
    return m_data ? QByteArray::fromRawData(m_data, m_size) : QByteArray();
}

void MappedCatalogue::releaseUpTo(qsizetype upTo)
{
    // Given back in steps of a few megabytes, whole pages only.
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    const qsizetype end = qMin(upTo, m_size) / page * page;
    if (!m_data || end - m_released < 4 * 1024 * 1024)
        return;
    ::madvise(m_data + m_released, size_t(end - m_released), MADV_DONTNEED);
    m_released = end;
}

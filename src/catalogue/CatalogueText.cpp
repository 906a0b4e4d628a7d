#include "catalogue/CatalogueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool failed(CatalogueReadError& error, int number, const QString& path, const QString& reason)
{
    error = {number, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason)};
    return false;
}

bool failedErrno(CatalogueReadError& error, int number, const QString& path)
{
    return failed(error, number, path, QString::fromLocal8Bit(std::strerror(number)));
}

} // namespace

bool LoadCatalogueText(const QString& packagePath, FilmList& films, QByteArray& text,
                       CatalogueReadError& error)
{
    films.clear();
    text.clear();
    const QString path = QDir(packagePath).filePath(CatalogueFileName);
    // Opened without blocking, so that a named pipe cannot hold the reader; links are followed,
    // and what they lead to must be a regular file before anything is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failedErrno(error, errno, path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return failedErrno(error, e, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return failed(error, EISDIR, path, QStringLiteral("is a folder, not a file"));
        return failed(error, EINVAL, path, QStringLiteral("not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read the size found, and on if the file grew meanwhile.
    qsizetype size = 0;
    text.resize(qsizetype(st.st_size) + 1);
    for (;;) {
        if (size == text.size())
            text.resize(text.size() + qMax<qsizetype>(text.size() / 2, 64 * 1024));
        const ssize_t n = ::read(fd, text.data() + size, size_t(text.size() - size));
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

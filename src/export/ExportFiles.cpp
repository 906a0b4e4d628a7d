#include "export/ExportFiles.h"

#include "catalogue/CatalogueText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QUuid>

namespace
{

bool fail(QString* error, const QString& path, const QString& reason)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// A symbolic link in place of a file we write is removed, so that the write cannot reach
// whatever the link points to.
bool removeLinkAt(const QString& path, QString* error)
{
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return fail(error, path, QStringLiteral("cannot replace the link"));
    return true;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, from, in.errorString());
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, to, out.errorString());
    char buffer[64 * 1024];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;) {
        if (out.write(buffer, n) != n)
            return fail(error, to, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        return fail(error, from, in.errorString());
    if (!out.commit())
        return fail(error, to, out.errorString());
    return true;
}

// Removes a folder tree, or only the link when path is a link.
bool removeTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Copies the content of source into the new folder target. What is copied is listed before the
// copy begins, so a target that lies inside the source is not copied into itself.
bool copyTree(const QString& source, const QString& target, const QString& skip, QString* error)
{
    if (!QDir().mkpath(target))
        return fail(error, target, QStringLiteral("cannot create the folder"));
    QStringList entries;
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    const QString targetReal = QFileInfo(target).canonicalFilePath();
    const QDir from(source);
    for (const QString& entry : entries) {
        const QFileInfo info(entry);
        const QString real = info.canonicalFilePath();
        if (isInside(real, targetReal) || (!skip.isEmpty() && isInside(real, skip)))
            continue;
        const QString to = QDir(target).filePath(from.relativeFilePath(entry));
        if (info.isDir() && info.isSymLink())
            continue; // a linked folder may lead anywhere, even back up the tree
        if (info.isDir()) {
            if (!QDir().mkpath(to))
                return fail(error, to, QStringLiteral("cannot create the folder"));
        } else if (info.exists() && !copyFile(entry, to, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool WriteTextFile(const QString& path, const QString& text, QString* error)
{
    if (QFileInfo(path).isDir())
        return fail(error, path, QStringLiteral("is a folder"));
    if (!removeLinkAt(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, path, file.errorString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return fail(error, path, file.errorString());
    if (!file.commit())
        return fail(error, path, file.errorString());
    return true;
}

bool CopyCoversFolder(const QString& source, const QString& destFolder, QString* error)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir())
        return fail(error, source, QStringLiteral("no covers folder"));
    const QString dest = QDir(destFolder).filePath(CoversFolderName);
    const QString sourceReal = sourceInfo.canonicalFilePath();
    const QFileInfo destInfo(dest);
    if (destInfo.exists() && destInfo.canonicalFilePath() == sourceReal)
        return true; // the covers are already there: they are the catalogue's own
    if (destInfo.exists() && !destInfo.isSymLink() && isInside(sourceReal, destInfo.canonicalFilePath()))
        return fail(error, dest, QStringLiteral("replacing it would remove the catalogue's own covers"));

    // Build the new copy beside the old one, then swap them, so that a failure half-way leaves
    // the old copy whole.
    const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    const QString fresh = QDir(destFolder).filePath(QStringLiteral(".%1.new-%2").arg(CoversFolderName, tag));
    const QString old = QDir(destFolder).filePath(QStringLiteral(".%1.old-%2").arg(CoversFolderName, tag));
    if (!copyTree(source, fresh, destInfo.canonicalFilePath(), error)) {
        removeTree(fresh);
        return false;
    }
    const bool hadOld = destInfo.exists() || destInfo.isSymLink();
    if (hadOld && !QDir().rename(dest, old)) {
        removeTree(fresh);
        return fail(error, dest, QStringLiteral("cannot replace the older copy"));
    }
    if (!QDir().rename(fresh, dest)) {
        if (hadOld)
            QDir().rename(old, dest);
        removeTree(fresh);
        return fail(error, dest, QStringLiteral("cannot put the new copy in place"));
    }
    if (hadOld)
        removeTree(old);
    return true;
}

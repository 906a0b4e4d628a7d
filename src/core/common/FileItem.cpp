// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/FileItem.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Relative paths are taken from the process's current folder, and cleanPath removes ".", ".." and
// doubled slashes, so two items for the same place compare equal with operator==.
FileItem::FileItem(const QString& path) : m_path(QDir::cleanPath(QDir(path).absolutePath())) {}

QString FileItem::name() const
{
    // QFileInfo gives the root an empty file name, so the root is named by its path.
    if (m_path == QLatin1String("/"))
        return m_path;
    return QFileInfo(m_path).fileName();
}

std::optional<FileItem> FileItem::parent() const
{
    if (m_path == QLatin1String("/"))
        return std::nullopt;
    // QFileInfo::path() of "/home" is "/", so walking up with parent() ends at the root, which has
    // no parent.
    return FileItem(QFileInfo(m_path).path());
}

bool FileItem::exists() const
{
    // QFileInfo::exists() follows links, and a link that leads nowhere is still there.
    const QFileInfo info(m_path);
    return info.exists() || info.isSymLink();
}

bool FileItem::isFolder() const
{
    return QFileInfo(m_path).isDir();
}

bool FileItem::isLink() const
{
    return QFileInfo(m_path).isSymLink();
}

std::optional<FileItem> FileItem::child(const QString& name) const
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')))
        return std::nullopt;
    if (!isFolder())
        return std::nullopt;
    // At the root this builds "//x", which the constructor's cleanPath turns into "/x".
    return FileItem(m_path + QLatin1Char('/') + name);
}

std::optional<FileItem> FileItem::childFollowingLink(const QString& name) const
{
    const std::optional<FileItem> item = child(name);
    if (!item)
        return std::nullopt;
    // A link that leads nowhere is all there is to give back.
    const std::optional<FileItem> target = item->resolved();
    return target ? target : item;
}

std::optional<FileItem> FileItem::resolved() const
{
    const QFileInfo info(m_path);
    if (!info.isSymLink())
        return *this;
    // canonicalFilePath follows every link and comes back empty when the chain ends at a missing
    // place or loops, which is when resolved() gives no item.
    const QString target = info.canonicalFilePath();
    if (target.isEmpty())
        return std::nullopt;
    return FileItem(target);
}

QString FileItem::url() const
{
    return QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded);
}

std::optional<FileItem> FileItem::fromUrl(const QString& url)
{
    const QUrl address(url);
    if (!address.isLocalFile())
        return std::nullopt;
    // A local address is resolved, so a link's own address gives the place it leads to; isUsable
    // relies on this to spot a link that leads back to itself.
    return FileItem(address.toLocalFile()).resolved();
}

QList<FileItem> FileItem::volumes()
{
    return {FileItem(QStringLiteral("/"))};
}

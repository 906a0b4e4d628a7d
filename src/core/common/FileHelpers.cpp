// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/FileHelpers.h"

#include <QStringList>
#include <QThread>

namespace FileHelpers
{

bool isUsable(const std::optional<FileItem>& item, bool checkLinks)
{
    if (!item)
        return false;
    if (item->exists() && checkLinks && item->isLink()) {
        const QString linkUrl = item->url();
        const std::optional<FileItem> target = FileItem::fromUrl(linkUrl);
        // A link that leads nowhere, or round in a circle, is not usable. Linux names are
        // case sensitive, so the addresses are compared as they are.
        return target && target->url() != linkUrl;
    }
    return item->exists();
}

QString colonPath(const FileItem& item)
{
    QString text = item.name();
    if (item.isFolder())
        text += QLatin1Char(':');
    for (std::optional<FileItem> up = item.parent(); up; up = up->parent()) {
        text.prepend(up->name() + QLatin1Char(':'));
        QThread::yieldCurrentThread();
    }
    return text;
}

namespace
{

// The item named by the elements under one volume's root, or none when the walk breaks off.
std::optional<FileItem> walkFromRoot(const FileItem& root, const QStringList& elements, bool keepLink)
{
    std::optional<FileItem> candidate = root;
    for (int i = 1; i + 1 < elements.size() && candidate; ++i) {
        if (elements.at(i).isEmpty())
            return std::nullopt;
        candidate = candidate->child(elements.at(i));
        // A deep path must not hold up the import thread.
        QThread::yieldCurrentThread();
    }
    if (candidate && elements.size() > 1) {
        const QString& last = elements.constLast();
        if (last.isEmpty())
            return std::nullopt;
        candidate = keepLink ? candidate->child(last) : candidate->childFollowingLink(last);
    }
    return candidate;
}

} // namespace

std::optional<FileItem> itemFromColonPath(const QString& colonPath, bool keepLink)
{
    QStringList elements = colonPath.split(QLatin1Char(':'));
    if (elements.size() < 2 || elements.constFirst().isEmpty())
        return std::nullopt;
    if (colonPath.endsWith(QLatin1Char(':')))
        elements.removeLast();

    std::optional<FileItem> fallback;
    for (const FileItem& volume : FileItem::volumes()) {
        if (volume.name().compare(elements.constFirst(), Qt::CaseInsensitive) == 0) {
            const std::optional<FileItem> candidate = walkFromRoot(volume, elements, keepLink);
            if (candidate && candidate->exists())
                return candidate;
            if (candidate && !fallback)
                fallback = candidate;
        }
        QThread::yieldCurrentThread();
    }
    return fallback;
}

QString savedPath(const FileItem& item)
{
    return item.path();
}

std::optional<FileItem> itemFromSavedPath(const QString& text, bool keepLink)
{
    if (!text.startsWith(QLatin1Char('/')))
        return itemFromColonPath(text, keepLink);
    const FileItem item(text);
    if (text.startsWith(QLatin1String("/:")) && !item.exists())
        return itemFromColonPath(text, keepLink);
    if (keepLink || !item.isLink())
        return item;
    // As a colon path's last name: a link is replaced by the place it leads to, if any.
    const std::optional<FileItem> target = item.resolved();
    return target ? target : item;
}

bool isPackage(const FileItem& item)
{
    QVariant value;
    if (!readResourceValue(item, QStringLiteral("NSURLIsPackageKey"), value))
        return false;
    return value.toBool();
}

bool isPlainFolder(const FileItem& item)
{
    return item.isFolder() && !isPackage(item);
}

bool readResourceValue(const FileItem& item, const QString& keyName, QVariant& value)
{
    value = QVariant();
    if (keyName != QLatin1String("NSURLIsPackageKey") || !item.exists())
        return false;
    // Linux has no package flag: the catalogue's own folder suffix marks one.
    value = item.isFolder() && item.name().endsWith(QLatin1String(".fsdb"), Qt::CaseInsensitive);
    return true;
}

} // namespace FileHelpers

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

// A place in the file system, given by its absolute path. The place need not exist: the
// dialogs, the preferences and the export all pass around items that are about to be created
// or that have gone away. "No item" is written std::optional<FileItem>.
class FileItem
{
public:
    // The path is made absolute and cleaned ("a//b/../c" becomes "a/c").
    explicit FileItem(const QString& path);

    QString path() const { return m_path; }
    // The last name of the path; the root's name is "/".
    QString name() const;
    // No parent at the top of the volume.
    std::optional<FileItem> parent() const;

    // True for anything that is there, a link included even when it leads nowhere.
    bool exists() const;
    // A folder, a package or a link that leads to one.
    bool isFolder() const;
    bool isLink() const;

    // The child of that name, the link itself when it is one. No item when this is not a
    // folder that exists or when the name cannot be a child's ("", ".", "..", a "/" in it).
    std::optional<FileItem> child(const QString& name) const;
    // As child(), but a link is replaced by the place it leads to when there is one.
    std::optional<FileItem> childFollowingLink(const QString& name) const;

    // The place the item designates once every link is followed; no item when a link
    // leads nowhere or round in a circle. An item that is no link designates itself.
    std::optional<FileItem> resolved() const;

    // The item's "file://" address, and the item such an address designates.
    QString url() const;
    static std::optional<FileItem> fromUrl(const QString& url);

    // The mounted volumes as root items, in the platform's order. On Linux there is one,
    // the root "/".
    static QList<FileItem> volumes();

    bool operator==(const FileItem& other) const { return m_path == other.m_path; }
    bool operator!=(const FileItem& other) const { return !(*this == other); }

private:
    QString m_path;
};

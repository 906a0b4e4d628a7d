// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"

#include <QVariant>
#include <optional>

// The shared file-item helpers: validity through links, colon paths and the package test.
namespace FileHelpers
{

// True when the item is usable: it exists and, with checkLinks, when it is a link, the link
// leads to another place that exists. With checkLinks false an existing link is usable
// whatever it points to.
bool isUsable(const std::optional<FileItem>& item, bool checkLinks);

// The colon path of the item: the names from the volume "/" down to the item joined by ":",
// with a ":" after a folder's or a package's name. /home/ana/Filmstash.fsdb gives
// "/:home:ana:Filmstash.fsdb:".
QString colonPath(const FileItem& item);

// The item a colon path names, or none when the path is malformed or names no volume. An
// item whose last name does not exist inside an existing folder still comes back. With
// keepLink false a link in last place is replaced by the place it leads to.
std::optional<FileItem> itemFromColonPath(const QString& colonPath, bool keepLink);

// The text the preferences file keeps for an item: its ordinary path. Names on Linux may hold
// ":", which a colon path cannot tell from the separator.
QString savedPath(const FileItem& item);

// The item the preferences file names: an ordinary path ("/home/ana/Filmstash.fsdb"), or the
// colon path an earlier version wrote ("/:home:ana:Filmstash.fsdb"), read as itemFromColonPath
// does. A text starting with "/:" is a colon path unless it names an existing item as an
// ordinary path. None for an empty text or one that names no item.
std::optional<FileItem> itemFromSavedPath(const QString& text, bool keepLink);

// A package is a folder shown as one document: on Linux a folder whose name ends in
// ".fsdb", letter case ignored.
bool isPackage(const FileItem& item);
// A folder that is not a package.
bool isPlainFolder(const FileItem& item);

// Reads a resource value of the item. The one key known here is "NSURLIsPackageKey", whose
// value is a bool. False when the item does not exist or the key is unknown; the value is
// then left invalid.
bool readResourceValue(const FileItem& item, const QString& keyName, QVariant& value);

} // namespace FileHelpers

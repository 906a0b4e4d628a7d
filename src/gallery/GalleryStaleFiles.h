// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page files an older publication left that this one did not write again: data files of a
// larger catalogue, files of an older page ("films.js", "gallery.css") and precompressed twins
// whose file is now too small to have one, or that this build cannot make. A stale twin would be
// worse than none: a server would send it in place of the new file.

#include <QString>
#include <QStringList>

// True for a name the gallery writes, or wrote once, beside index.html: "index.html",
// the scripts "gallery-data.js", "gallery-cards.js", "gallery-list.js", "gallery-detail.js",
// "gallery-start.js" and the older single "gallery.js", "gallery.css", "films.js", "films-N.js", each of
// these but index.html also with its content's hash before the extension ("films-3.1a2b3c4d5e6f.js"), and all
// with ".gz" or ".br".
bool IsGalleryPageFileName(const QString& name);

// Removes, in folder, the regular files whose name the gallery writes but that are not in
// current. False, with "path: reason", when one could not be removed; the others are still
// tried.
bool RemoveStaleGalleryFiles(const QString& folder, const QStringList& current, QString* error);

// True when folder holds the gallery's script under one of the names the gallery gives it
// ("gallery-data.js", or the older single "gallery.js", either also with its content's hash): a
// gallery is published there.
bool HoldsGalleryScript(const QString& folder);

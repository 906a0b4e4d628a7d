// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where an export may write: the checks that keep the catalogue whole, made on the files
// themselves (device and inode), whatever links or mounts lead to them.

#include "core/export/ExportError.h"

#include <QString>

// Checks that an export of the package into destFolder keeps the catalogue whole: destFolder
// must not be the package's covers folder nor lie inside it, and none of the catalogue file,
// the package and its covers folder may be, or lie inside, anything the export replaces or
// removes there: the three pages, "Jaquettes" when withCovers (unless it already is the
// package's covers folder), and the hidden leftovers of earlier exports. The package folder
// itself is an allowed destination. The folder may not exist yet.
bool CheckExportDestination(const QString& destFolder, const QString& package, bool withCovers,
                            ExportError* error);
bool CheckExportDestination(const QString& destFolder, const QString& package, bool withCovers,
                            QString* error);

// Whether path is folder or lies inside it, following links and mounts (also when the last
// names of path or folder do not exist yet).
bool LiesWithin(const QString& path, const QString& folder);

// Whether writing or removing target would change the catalogue itself: target is the package,
// its "DVD.plist", its covers folder or something inside it (following links, also when target
// does not exist yet). A file chosen by name in a save dialog is checked with it.
bool TouchesCatalogue(const QString& target, const QString& package);

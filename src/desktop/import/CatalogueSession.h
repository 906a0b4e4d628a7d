// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/FilmList.h"
#include "core/common/FileItem.h"

#include <optional>

// What the window's parts share about the catalogue: the films read from it, the package they
// came from, and where the user put the last export and the last gallery. The import run fills it; the pages,
// the copy, the export, the gallery, the preview and the preferences read it.
struct CatalogueSession {
    FilmList films;
    // The package chosen last, kept even when it turned out to hold no catalogue: the next
    // open dialog starts beside it.
    std::optional<FileItem> package;
    // Where the last export went; the save dialogs start there.
    std::optional<FileItem> exportFolder;
    // The packages read last, the latest first (Open Recent).
    QList<FileItem> recentCatalogues;
    // Where the last gallery was published; the gallery's folder dialog starts there.
    std::optional<FileItem> galleryFolder;
};

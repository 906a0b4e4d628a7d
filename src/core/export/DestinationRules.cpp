// SPDX-License-Identifier: GPL-3.0-or-later
// The destination checks of an export, comparing files by device and inode.

#include "core/export/DestinationRules.h"

#include "core/catalogue/CatalogueText.h"
#include "core/export/ExportPosix.h"
#include "core/export/StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <vector>

using namespace exportfs;

namespace
{

// The identities of the item and of every folder above it, on its real path: a folder that the
// item lies in through a link or a bind mount has the same identity on every path to it.
std::vector<FileId> chainOf(const QString& path)
{
    // Each level's identity is taken by following links; a level that does not exist yet gives no
    // valid identity and is skipped while the climb goes on. So "/a/b/new", with "new" missing,
    // yields the identities of /a/b, /a and /.
    std::vector<FileId> chain;
    QString current = resolvedPath(path);
    for (;;) {
        if (const FileId id = idOfPath(native(current), true); id.valid)
            chain.push_back(id);
        const QString parent = QFileInfo(current).absolutePath();
        // Stops at the root, whose parent is itself, or when the path resolved to nothing.
        if (parent == current || current.isEmpty())
            break;
        current = parent;
    }
    return chain;
}

// A linear search by identity, so a folder reached through a link or a bind mount still matches.
bool inChain(const std::vector<FileId>& chain, const FileId& id)
{
    for (const FileId& link : chain) {
        if (link == id)
            return true;
    }
    return false;
}

// The entries of folder that an export replaces or removes.
QStringList replacedEntries(const QString& folder, bool withCovers)
{
    QStringList names{StyleSheetFileName, TablePageFileName, ListPageFileName};
    if (withCovers)
        names << CoversFolderName;
    // Matches the hidden leftovers of pages and covers: a dot, the name, "new" or "old", and eight
    // lowercase hex digits, such as ".index.html.new-0a1b2c3d".
    static const QRegularExpression leftover(QStringLiteral(
        "^\\.(index\\.html|indexL\\.html|mef_films\\.css|Jaquettes)\\.(new|old)-[0-9a-f]{8}$"));
    // A folder that cannot be opened, for instance one not created yet, yields only the fixed
    // names.
    if (DIR* dir = ::opendir(native(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QString name = fromNative(entry->d_name);
            // The leading-dot test spares the regular expression for most entries.
            if (entry->d_name[0] == '.' && leftover.match(name).hasMatch())
                names << name;
        }
        ::closedir(dir);
    }
    return names;
}

} // namespace

bool CheckExportDestination(const QString& destFolder, const QString& package, bool withCovers,
                            ExportError* error)
{
    // The covers identity is taken once so that a "Jaquettes" entry already being the package's
    // covers can be told apart.
    const QString covers = QDir(package).filePath(CoversFolderName);
    const FileId coversId = idOfPath(native(covers), true);
    if (LiesWithin(destFolder, covers))
        return fail(error, ExportError::of(ExportError::DestinationInsideCovers, destFolder, covers));
    const QString catalogue = QDir(package).filePath(CatalogueFileName);
    // Guarding the whole chains of the catalogue, the package and the covers means a replaced
    // entry that is any folder above them is refused, as removing it would take the catalogue
    // along.
    std::vector<FileId> guarded = chainOf(catalogue);
    for (const QString& item : {package, covers}) {
        const std::vector<FileId> chain = chainOf(item);
        guarded.insert(guarded.end(), chain.begin(), chain.end());
    }
    // Only entries inside destFolder are tested, never destFolder itself, which is why the package
    // folder is an allowed destination.
    for (const QString& name : replacedEntries(destFolder, withCovers)) {
        const QString path = QDir(destFolder).filePath(name);
        const QByteArray entry = native(path);
        // Covers already in place are the package's own: the export leaves them as they are.
        if (name == CoversFolderName && idOfPath(entry, true) == coversId)
            continue;
        // A missing entry has no valid identity and is passed over: there is nothing for the
        // export to replace.
        if (const FileId id = idOfPath(entry, false); id.valid && inChain(guarded, id))
            return fail(error, ExportError::of(ExportError::ReplacesCatalogue, path, catalogue));
    }
    return true;
}

// Turns the failure into its text; error may be null when only the answer is wanted.
bool CheckExportDestination(const QString& destFolder, const QString& package, bool withCovers,
                            QString* error)
{
    ExportError failure;
    if (CheckExportDestination(destFolder, package, withCovers, &failure))
        return true;
    if (error)
        *error = failure.text();
    return false;
}

bool LiesWithin(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // Resolved paths are compared first, which covers names that do not exist yet; the identity
    // check below catches a path reaching the folder by another route, such as a bind mount.
    const QString folderReal = resolvedPath(folder);
    if (isInside(resolvedPath(path), folderReal))
        return true;
    const FileId folderId = idOfPath(native(folderReal), true);
    return folderId.valid && inChain(chainOf(path), folderId);
}

bool TouchesCatalogue(const QString& target, const QString& package)
{
    if (package.isEmpty())
        return false;
    // Identity comparisons need target to exist; the resolved-path comparisons below also answer
    // for a target not created yet.
    const FileId targetId = idOfPath(native(resolvedPath(target)), true);
    const bool samePackage = targetId.valid && targetId == idOfPath(native(resolvedPath(package)), true);
    const bool sameCatalogue =
        targetId.valid &&
        targetId == idOfPath(native(resolvedPath(QDir(package).filePath(CatalogueFileName))), true);
    return samePackage || sameCatalogue || resolvedPath(target) == resolvedPath(package) ||
           resolvedPath(target) == resolvedPath(QDir(package).filePath(CatalogueFileName)) ||
           LiesWithin(target, QDir(package).filePath(CoversFolderName));
}

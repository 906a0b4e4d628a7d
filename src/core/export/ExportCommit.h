// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commit of an export: the staged covers and pages put into place so that a kill or a power
// cut at any instant leaves the folder whole or finishable. A small journal file names the
// staged entries before anything is renamed; the next export into the folder finishes what a
// killed one began, and puts back an older covers copy that a kill left hidden.

#include "core/export/ExportError.h"
#include "core/export/ExportPosix.h"

#include <QString>
#include <QStringList>
#include <vector>

class StagedCovers;
class StagedFile;

// The steps of a commit, in the order they run.
enum class CommitStep {
    WriteJournal = 1,    // the journal naming the staged entries, flushed to disk with its folder
    SwapCovers = 2,      // the new covers swapped with the older ones (or the older moved aside)
    PlaceCovers = 3,     // where the swap is not available: the new covers renamed into place
    PlaceFirstFile = 4,  // the staged files renamed into place, one step each (4, 5, 6, ...)
    SyncFolder = 20,     // the folder's entries flushed to disk
    RemoveJournal = 21,  // the journal removed
    RemoveOlderCopy = 22 // the older covers removed
};

// For the tests of the commit: called before each step; answering false makes that step fail
// as an input/output error would. The hook may also end the process there.
using CommitFaultHook = bool (*)(int step);
void SetCommitFaultHook(CommitFaultHook hook);
// For the tests of the fallback: whether the covers may be swapped in one step (default true).
void SetCoversExchangeAllowed(bool allowed);

// A fresh tag for the staged entries of one export (8 hexadecimal digits).
QString NewExportTag();

class ExportCommit
{
public:
    // folder: looked up by its path when the commit runs. tag: the one the staged entries were
    // made with.
    ExportCommit(const QString& folder, const QString& tag);
    // folderFd: the folder held open by the export's lock (not taken over); folder names it in
    // messages. Every step works on the folder held, whatever its path leads to meanwhile.
    ExportCommit(int folderFd, const QString& folder, const QString& tag);
    ~ExportCommit();
    ExportCommit(const ExportCommit&) = delete;
    ExportCommit& operator=(const ExportCommit&) = delete;

    // Puts the staged covers (none, or nothing to do, is allowed) and the staged files into
    // place: the covers first, then the files in the order given, then the folder is flushed to
    // disk, and the older covers are removed last. A staged entry that is not in the folder (its
    // path led elsewhere while it was staged) fails the commit before anything moves. A failure
    // before the last file is in place puts back the older covers and every older file, and is
    // reported; a kill leaves the journal, so that the next export finishes the commit. A failure
    // after the last rename (the flush) is no failure: warning() tells it.
    bool run(StagedCovers* covers, const std::vector<StagedFile*>& files, ExportError* error);
    // The same for another folder of pictures than "Jaquettes" (the gallery's "thumbs"), staged
    // in the folder as ".NAME.new-TAG" with the identity staged (none when not valid).
    bool run(const QString& picturesName, const exportfs::FileId& staged,
             const std::vector<StagedFile*>& files, ExportError* error);

    // A warning that does not fail the commit (the older covers could not be removed, the
    // folder could not be flushed to disk), or "".
    const QString& warning() const { return m_warning; }

private:
    bool openFolder(ExportError* error);
    bool commit(const QString& picturesName, const exportfs::FileId& staged,
                const std::vector<StagedFile*>& files, ExportError* error);

    QString m_folder;
    QString m_tag;
    QString m_warning;
    int m_folderFd = -1;
    bool m_ownsFolderFd = false;
};

// Before an export writes into folder, under its lock: finishes the commits that a killed
// export left (their journals), puts back an older copy of the pictures ("Jaquettes", "thumbs")
// left hidden when the folder is missing, and removes the staged entries and older copies that
// no export holds any more (".index.html.new-XXXXXXXX", ".Jaquettes.old-XXXXXXXX" and so on: the
// names of the pages, the gallery's files and the two pictures folders, "new" or "old", 8
// hexadecimal digits). Nothing else is touched. warnings receive one line per thing mended;
// answers false, with error, when a leftover could not be removed.
bool RecoverExportFolder(const QString& folder, QStringList* warnings, ExportError* error);
// The same for the folder held open by the export's lock.
bool RecoverExportFolder(int folderFd, const QString& folder, QStringList* warnings, ExportError* error);

// Whether name in the folder held open is a folder (or file) that no publication of ours made
// and that a publication would remove: "Jaquettes" when no record of ours names it (a link is
// never counted: only the link would go; a site of a version that kept no record is told by its
// list page and style sheet). The gallery's "thumbs" is told by its own list.
bool IsForeignCoversFolder(int folderFd);

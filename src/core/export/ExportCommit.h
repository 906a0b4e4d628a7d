// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commit of an export: the staged covers and pages put into place so that a kill or a power
// cut at any instant leaves the folder whole or finishable. A small journal file names the
// staged entries before anything is renamed; the next export into the folder finishes what a
// killed one began, and puts back an older covers copy that a kill left hidden.

#include "core/export/ExportError.h"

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
    // tag: the one the staged entries were made with.
    ExportCommit(const QString& folder, const QString& tag);

    // Puts the staged covers (none, or nothing to do, is allowed) and the staged files into
    // place: the covers first, then the files in the order given, then the folder is flushed to
    // disk, and the older covers are removed last. A failure before the first file is in place
    // leaves the folder as it was; a later one leaves the journal, so that the next export
    // finishes the commit, and is reported.
    bool run(StagedCovers* covers, const std::vector<StagedFile*>& files, ExportError* error);

    // A warning that does not fail the commit (the older covers could not be removed), or "".
    const QString& warning() const { return m_warning; }

private:
    QString m_folder;
    QString m_tag;
    QString m_warning;
};

// Before an export writes into folder, under its lock: finishes the commits that a killed
// export left (their journals), puts back an older covers copy left hidden when "Jaquettes" is
// missing, and removes the staged entries and older copies that no export holds any more
// (".index.html.new-XXXXXXXX", ".Jaquettes.old-XXXXXXXX" and so on: the three page names and
// "Jaquettes", "new" or "old", 8 hexadecimal digits). Nothing else is touched. warnings receive
// one line per thing mended; answers false, with error, when a leftover could not be removed.
bool RecoverExportFolder(const QString& folder, QStringList* warnings, ExportError* error);

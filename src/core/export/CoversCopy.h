// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The covers copy: the package's "Jaquettes" staged in a hidden folder beside the published one,
// reusing the covers an earlier export already published, then swapped into place by the commit.

#include "core/export/ExportError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Called during a covers copy with the bytes copied so far and the bytes to copy in all.
// Returning false cancels the copy: the partial copy is removed and the older copy stays.
using CopyProgressFn = std::function<bool(qint64 done, qint64 total)>;

// How the bytes of a cover are copied. The kernel first shares the source's blocks (a clone, on
// btrfs or XFS) or copies them without passing them through the program (copy_file_range),
// falling back to reading and writing where it can do neither; ReadWrite only reads and writes,
// for comparing the two.
enum class CoverCopyMethod { Kernel, ReadWrite };

struct CoversCopyResult {
    bool ok = false;        // the new copy is in place, or ready for the commit (or nothing was to be done)
    bool cancelled = false; // the progress function asked to stop; ok is false
    ExportError error;      // on failure
    // Entries of the source that were not copied: symbolic links and special files (pipes,
    // sockets, devices), as paths relative to the source folder, in listing order.
    QStringList skipped;
    // Drawings of the source that were not copied because they are not inert (they hold a
    // script, an event attribute, an external reference or a foreignObject), in listing order.
    QStringList refused;
    qint64 files = 0;  // regular files published (written or reused)
    qint64 bytes = 0;  // their bytes
    qint64 reused = 0; // of them, files taken unchanged from the older copy without writing them
    // A warning that does not fail the copy (the older copy could not be removed), or "".
    QString warning;
};

// Puts a copy of the covers folder source at destFolder/"Jaquettes". The source itself may be
// a link to a folder and is followed; inside it, only folders and regular files are copied
// (with ordinary permissions: 0666 or 0777 less the umask, and the source's modification time),
// while links and special files are skipped and reported in skipped. The whole tree is listed
// before anything is copied: a folder or file that cannot be listed or read is an error.
// A drawing (.svg, .svgz) is copied only when it is inert, else it is listed in refused. A
// cover that changes while it is copied is copied again, up to three times, then the copy fails
// rather than publish it torn.
// A cover that the older copy at destFolder/"Jaquettes" already holds, copied from the source
// as it is now (the same size and modification time, and a mark of the same inode and change
// time), is not written again: the new copy takes the older file itself (a hard link), falling
// back to a copy where the file system cannot link. When the older copy holds exactly the
// package's covers so (no cover changed, none added or removed), it stays as it is.
// The copy is built in a hidden folder ".Jaquettes.new-XXXXXXXX" in destFolder, then swapped
// with the older copy, which is removed only then; on failure or cancel the hidden folder is
// removed and the older copy stays as it was. Never touches source: when destFolder/"Jaquettes"
// already is the source, nothing is done; when destFolder lies inside the source, or replacing
// destFolder/"Jaquettes" would remove the source, it fails. destFolder must exist.
// refresh copies every cover again. (It is StagedCovers::prepare followed by the commit.)
CoversCopyResult CopyCoversFolder(const QString& source, const QString& destFolder,
                                  const CopyProgressFn& progress = {}, bool refresh = false);

// The covers copy in two steps: prepare() lists and copies into the hidden folder (its result's
// ok tells whether it is ready), the commit swaps it with the older copy. An uncommitted copy is
// removed when the object is destroyed or discarded.
class StagedCovers
{
public:
    StagedCovers() = default;
    StagedCovers(const StagedCovers&) = delete;
    StagedCovers& operator=(const StagedCovers&) = delete;
    ~StagedCovers();

    // tag: the export's tag, shared with its staged pages (a fresh one when empty). refresh:
    // copy every cover again, reusing nothing of the older copy.
    CoversCopyResult prepare(const QString& source, const QString& destFolder,
                             const CopyProgressFn& progress = {}, const QString& tag = QString(),
                             bool refresh = false);
    void discard();
    void setCopyMethod(CoverCopyMethod method) { m_method = method; }
    // While prepare() runs, for its progress function: the covers dealt with so far (copied,
    // reused or left out) and the covers listed.
    qint64 coversDone() const { return m_coversDone; }
    qint64 coversTotal() const { return m_coversTotal; }

    bool nothingToDo() const { return m_nothingToDo; }
    bool ready() const { return !m_fresh.isEmpty(); }
    const QString& destination() const { return m_dest; } // destFolder/"Jaquettes"
    const QByteArray& fresh() const { return m_fresh; }   // the hidden folder holding the copy
    // Once the commit has taken the hidden folder over, it is no longer removed here.
    void release() { m_fresh.clear(); }

private:
    QString m_dest;
    QByteArray m_fresh; // the hidden folder's native path, empty when none
    bool m_nothingToDo = false;
    CoverCopyMethod m_method = CoverCopyMethod::Kernel;
    qint64 m_coversDone = 0;
    qint64 m_coversTotal = 0;
};

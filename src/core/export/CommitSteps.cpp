// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a commit, the swap of the pictures folder and the finishing of a commit, on the
// folder held open.

#include "core/export/CommitSteps.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/ToolLanguage.h"
#include "core/export/ExportCommit.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;

namespace commitsteps
{

namespace
{

// This is set only through SetCommitFaultHook, and while it is null every step runs. Given a step
// number, it answers whether that step may run. A false answer makes the step fail as though with
// EIO.
CommitFaultHook faultHook = nullptr;
// When false, placePictures skips the one-call exchange and takes the two-rename path, as on a
// file system that lacks the exchange.
bool exchangeAllowed = true;

// Records the failure in error and hands outcome back, so that a caller can fail and return in one
// statement.
Outcome failedAt(ExportError* error, const QString& path, int errorNumber, Outcome outcome)
{
    failErrno(error, path, errorNumber);
    return outcome;
}

// With AT_SYMLINK_NOFOLLOW, a symbolic link counts as present even when its target is missing. Any
// fstatat failure, not only ENOENT, reads as absent.
bool exists(int folderFd, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Writes bytes to name in the folder as a whole: a temporary file flushed, then renamed.
int replaceSmallFile(int folderFd, const QByteArray& name, const QByteArray& bytes)
{
    // For example, "index.html" is written as "index.html.new", flushed, and then renamed over the
    // name. A reader therefore finds either the whole old content or the whole new content.
    // O_TRUNC empties a ".new" left behind by an earlier run.
    const QByteArray temporary = name + ".new";
    const int fd = ::openat(folderFd, temporary.constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int e = 0;
    bool ok = writeAll(fd, bytes.constData(), bytes.size(), e) && syncData(fd, e);
    // A failing close only counts when everything before it succeeded, so that the first errno is
    // the one reported.
    if (::close(fd) != 0 && ok) {
        e = errno;
        ok = false;
    }
    if (ok && ::renameat(folderFd, temporary.constData(), folderFd, name.constData()) != 0) {
        e = errno;
        ok = false;
    }
    // On any failure the temporary is removed, and the file under name keeps its former content.
    if (!ok)
        ::unlinkat(folderFd, temporary.constData(), 0);
    return ok ? 0 : e;
}

} // namespace

QByteArray hiddenName(const QString& name, const char* kind, const QString& tag)
{
    // For example, the name "thumbs", the kind "old" and the tag "T" give ".thumbs.old-T".
    return native(QStringLiteral(".%1.%2-%3").arg(name, QLatin1String(kind), tag));
}

QByteArray journalName(const QString& tag)
{
    return ".filmstash-commit-" + tag.toLatin1();
}

bool stepMayRun(int step)
{
    return !faultHook || faultHook(step);
}

bool writeJournal(const Folder& folder, const QString& tag, const Journal& journal, ExportError* error)
{
    // A version line comes first. After it comes at most one "pictures NAME DEVICE INODE" line,
    // then one "file NAME" line per staged file, in order; readJournal reads exactly this layout.
    QByteArray text = "filmstash-commit 2\n";
    if (journal.pictures.valid)
        text += "pictures " + journal.picturesName.toUtf8() + ' ' +
                QByteArray::number(qulonglong(journal.pictures.device)) + ' ' +
                QByteArray::number(qulonglong(journal.pictures.inode)) + '\n';
    for (const QString& name : journal.files)
        text += "file " + name.toUtf8() + '\n';
    const QByteArray name = journalName(tag);
    // The folder is flushed as well so that the journal's entry survives a power cut. On any
    // failure the journal is removed, so that no half-written journal is left for a later run to
    // act on.
    int e = replaceSmallFile(folder.fd, name, text);
    if (e == 0)
        e = syncFolderFd(folder.fd);
    if (e != 0) {
        ::unlinkat(folder.fd, name.constData(), 0);
        return failErrno(error, folder.shown, e); // the journal is the folder's, not a file of the user's
    }
    return true;
}

bool readJournal(const Folder& folder, const QByteArray& name, Journal& journal)
{
    // Answers true only for a known version line followed by lines that are all valid. Entries
    // read before an invalid line stay in journal, so callers should rely on it only when the
    // answer is true.
    const int fd = ::openat(folder.fd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    char line[4096];
    const bool read = std::fgets(line, sizeof line, file);
    const QByteArray version(read ? line : "");
    bool valid = version == "filmstash-commit 1\n" || version == "filmstash-commit 2\n";
    static const QStringList pictureNames{CoversFolderName, QStringLiteral("thumbs")};
    while (valid && std::fgets(line, sizeof line, file)) {
        // chopped(1) drops the newline that writeJournal puts after each line.
        const QByteArray text = QByteArray(line).chopped(1);
        QList<QByteArray> parts = text.split(' ');
        // Inserting the covers folder's name as the second field lets a version 1 line be read by
        // the same branch as a "pictures" line.
        if (parts.first() == "covers") // written by the first version: always "Jaquettes"
            parts.insert(1, native(CoversFolderName));
        if (parts.first() == "pictures" || parts.first() == "covers") {
            journal.picturesName = fromNative(parts.value(1));
            // The identity counts as valid only with exactly four fields. Whether the journal is
            // valid depends on the name alone, which has to be one of the two pictures folders.
            journal.pictures = FileId{dev_t(parts.value(2).toULongLong()),
                                      ino_t(parts.value(3).toULongLong()), parts.size() == 4};
            valid = pictureNames.contains(journal.picturesName);
        } else if (text.startsWith("file ")) {
            const QString file = QString::fromUtf8(text.mid(5));
            // A file has to be a plain name within the folder, with no slash and no leading dot,
            // so that a journal cannot send a rename out of the folder or onto a hidden entry.
            valid = !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.startsWith(QLatin1Char('.'));
            journal.files << file;
        } else {
            valid = false;
        }
    }
    std::fclose(file);
    return valid;
}

// One swap where the file system offers it; elsewhere the older copy is moved aside, then the
// new one moved in (and the older one moved back when that fails).
Outcome placePictures(const Folder& folder, const QString& tag, const Journal& journal, ExportError* error,
                      bool* swapped)
{
    if (swapped)
        *swapped = false;
    if (!journal.pictures.valid)
        return Outcome::Done;
    const QByteArray dest = native(journal.picturesName);
    const QByteArray fresh = hiddenName(journal.picturesName, "new", tag);
    const QByteArray old = hiddenName(journal.picturesName, "old", tag);
    const QString shown = folder.pathOf(journal.picturesName);
    // Comparing identities is what makes a second run after a kill harmless. If the destination
    // already holds the staged identity, or the staged name no longer does, there is nothing to
    // do.
    if (idAt(folder.fd, dest) == journal.pictures || !(idAt(folder.fd, fresh) == journal.pictures))
        return Outcome::Done; // swapped already, or nothing staged is left to place
    const bool destExists = exists(folder.fd, dest);
    if (!stepMayRun(int(CommitStep::SwapCovers)))
        return failedAt(error, shown, EIO, Outcome::Untouched);
    int e = 0;
    if (destExists) {
        if (exchangeAllowed &&
            ::renameat2(folder.fd, fresh.constData(), folder.fd, dest.constData(), RENAME_EXCHANGE) == 0) {
            if (swapped)
                *swapped = true;
            return Outcome::Done;
        }
        // With the exchange turned off, EINVAL stands in for its absence. EINVAL, ENOSYS and
        // EOPNOTSUPP all lead to the two-rename path; any other errno fails with nothing moved.
        e = exchangeAllowed ? errno : EINVAL;
        if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP) // the swap failed where it exists
            return failedAt(error, shown, e, Outcome::Untouched);
        // The older copy moves aside to ".NAME.old-TAG", where finishCommit removes it later.
        if (::renameat(folder.fd, dest.constData(), folder.fd, old.constData()) != 0)
            return failedAt(error, shown, errno, Outcome::Untouched);
        e = 0;
    }
    if (!stepMayRun(int(CommitStep::PlaceCovers)))
        e = EIO;
    else if (::renameat(folder.fd, fresh.constData(), folder.fd, dest.constData()) != 0)
        e = errno;
    // On failure the older copy is moved back, so that the destination is as it was; the result of
    // that rename is not checked.
    if (e != 0) {
        if (destExists)
            ::renameat(folder.fd, old.constData(), folder.fd, dest.constData());
        return failedAt(error, shown, e, Outcome::Untouched);
    }
    return Outcome::Done;
}

Outcome rollForward(const Folder& folder, const QString& tag, const Journal& journal, ExportError* error,
                    QString* warning)
{
    // The pictures are placed first. If they cannot be, no file has moved yet, and that outcome is
    // handed back as it is.
    if (const Outcome outcome = placePictures(folder, tag, journal, error); outcome != Outcome::Done)
        return outcome;
    // Files are placed in journal order, with step numbers counted on from PlaceFirstFile. A
    // staged name that is missing counts as placed, so a second run resumes at the first file
    // still staged. A failure after some files have been placed answers Midway.
    for (int i = 0; i < journal.files.size(); ++i) {
        const QByteArray staged = hiddenName(journal.files.at(i), "new", tag);
        if (!exists(folder.fd, staged))
            continue; // in place already
        // errno is cleared so that a refusal by the hook, which makes no system call, is reported
        // as EIO rather than as an older errno.
        errno = 0;
        if (!stepMayRun(int(CommitStep::PlaceFirstFile) + i) ||
            ::renameat(folder.fd, staged.constData(), folder.fd, native(journal.files.at(i)).constData()) !=
                0)
            return failedAt(error, folder.pathOf(journal.files.at(i)), errno ? errno : EIO, Outcome::Midway);
    }
    finishCommit(folder, tag, journal, warning);
    return Outcome::Done;
}

void finishCommit(const Folder& folder, const QString& tag, const Journal& journal, QString* warning)
{
    // Only the first warning is kept, and later ones are dropped.
    const auto warn = [warning](const QString& text) {
        if (warning && warning->isEmpty())
            *warning = text;
    };
    // Only the covers folder is recorded. recordPictures replaces the whole record with this one
    // line, and its result is ignored.
    if (journal.pictures.valid && journal.picturesName == CoversFolderName)
        recordPictures(folder, journal.picturesName, {journal.pictures});
    // The renames survive a power cut before anything older is removed; should the flush fail,
    // everything new is in place all the same.
    const int syncError = stepMayRun(int(CommitStep::SyncFolder)) ? syncFolderFd(folder.fd) : EIO;
    if (syncError != 0)
        warn(ToolLanguage::text(
                 "%1; the published files may not survive a power cut",
                 "%1 ; les fichiers publiés pourraient ne pas survivre à une coupure de courant")
                 .arg(ExportError::system(folder.shown, syncError).text()));
    // The journal goes before the older copies. From here on, the commit is no longer described by
    // a journal, and what is left over is only older data.
    if (stepMayRun(int(CommitStep::RemoveJournal)))
        ::unlinkat(folder.fd, journalName(tag).constData(), 0);
    // Unlink failures are ignored here, including for copies that were never made.
    for (const QString& file : journal.files)
        ::unlinkat(folder.fd, hiddenName(file, "old", tag).constData(), 0);
    // After a swap the older pictures stand under the staged name; after two renames, under
    // "old". Should the pictures folder be missing, they are the only ones left: they stay.
    if (journal.pictures.valid && !exists(folder.fd, native(journal.picturesName)))
        return;
    const bool covers = journal.picturesName == CoversFolderName;
    // Both hidden names are tried, since the older copy stands under "new" after a swap and under
    // "old" after two renames. The first error stops the loop with one warning.
    int removeError = stepMayRun(int(CommitStep::RemoveOlderCopy)) ? 0 : EIO;
    for (const char* kind : {"new", "old"}) {
        const QByteArray older = hiddenName(journal.picturesName, kind, tag);
        if (removeError == 0)
            removeError = removeTreeAt(folder.fd, older);
        if (removeError != 0) {
            warn((covers
                      ? ToolLanguage::text("the older copy of the covers could not be removed: %1",
                                           "l'ancienne copie des jaquettes n'a pas pu être supprimée : %1")
                      : ToolLanguage::text("the older copy of the thumbnails could not be removed: %1",
                                           "l'ancienne copie des vignettes n'a pas pu être supprimée : %1"))
                     .arg(ExportError::system(folder.pathOf(fromNative(older)), removeError).text()));
            break;
        }
    }
}

int recordPictures(const Folder& folder, const QString& name, const std::vector<FileId>& ids)
{
    // Only valid identities get a line. An empty list writes an empty record, which replaces the
    // former one.
    QByteArray text;
    for (const FileId& id : ids) {
        if (id.valid)
            text += native(name) + ' ' + QByteArray::number(qulonglong(id.device)) + ' ' +
                    QByteArray::number(qulonglong(id.inode)) + '\n';
    }
    return replaceSmallFile(folder.fd, RecordName, text);
}

bool isRecordedPictures(int folderFd, const QString& name, const FileId& id)
{
    // Only what one read of up to 4096 bytes returns is searched.
    const int fd = ::openat(folderFd, RecordName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    for (const QByteArray& line : QByteArray(buffer, n > 0 ? int(n) : 0).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // A line matches only with exactly three fields: the same name, device and inode.
        if (parts.size() == 3 && parts[0] == native(name) &&
            FileId{dev_t(parts[1].toULongLong()), ino_t(parts[2].toULongLong()), true} == id)
            return true;
    }
    return false;
}

} // namespace commitsteps

void SetCommitFaultHook(CommitFaultHook hook)
{
    // Tests use this to make chosen steps fail. A null hook lets every step run.
    commitsteps::faultHook = hook;
}

void SetCoversExchangeAllowed(bool allowed)
{
    // With false, the pictures are swapped by two renames even where the file system could
    // exchange them in one call.
    commitsteps::exchangeAllowed = allowed;
}

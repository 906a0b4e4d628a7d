// SPDX-License-Identifier: GPL-3.0-or-later
// The commit of an export and the mending of a folder where an export was killed.

#include "core/export/ExportCommit.h"

#include "core/catalogue/CatalogueText.h"
#include "core/export/CoversCopy.h"
#include "core/export/ExportPosix.h"
#include "core/export/StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;

namespace
{

CommitFaultHook faultHook = nullptr;
bool exchangeAllowed = true;

// False when the test hook makes the step fail.
bool stepMayRun(int step)
{
    return !faultHook || faultHook(step);
}
bool stepMayRun(CommitStep step)
{
    return stepMayRun(int(step));
}

// What the journal of a commit holds: the identity of the staged covers folder, so that a later
// run can tell whether the swap was done, and the names of the staged files.
struct Journal {
    FileId covers;
    QStringList files;
};

QByteArray journalPath(const QByteArray& folder, const QString& tag)
{
    return folder + "/.filmstash-commit-" + tag.toLatin1();
}

QByteArray stagedName(const QByteArray& folder, const QString& name, const char* kind, const QString& tag)
{
    return folder + '/' + native(QStringLiteral(".%1.%2-%3").arg(name, QLatin1String(kind), tag));
}

bool writeJournal(const QByteArray& folder, const QString& tag, const Journal& journal, ExportError* error)
{
    QByteArray text = "filmstash-commit 1\n";
    if (journal.covers.valid)
        text += "covers " + QByteArray::number(qulonglong(journal.covers.device)) + ' ' +
                QByteArray::number(qulonglong(journal.covers.inode)) + '\n';
    for (const QString& name : journal.files)
        text += "file " + name.toUtf8() + '\n';
    const QByteArray path = journalPath(folder, tag);
    const QByteArray temporary = path + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failErrno(error, fromNative(path), errno);
    int e = 0;
    bool ok = writeAll(fd, text.constData(), text.size(), e) && syncData(fd, e);
    if (::close(fd) != 0 && ok) {
        e = errno;
        ok = false;
    }
    if (ok && ::rename(temporary.constData(), path.constData()) != 0) {
        e = errno;
        ok = false;
    }
    if (ok)
        e = syncFolder(folder);
    if (!ok || e != 0) {
        ::unlink(temporary.constData());
        ::unlink(path.constData());
        return failErrno(error, fromNative(path), e);
    }
    return true;
}

bool readJournal(const QByteArray& path, Journal& journal)
{
    FILE* file = std::fopen(path.constData(), "rbe");
    if (!file)
        return false;
    char line[4096];
    bool valid = std::fgets(line, sizeof line, file) && QByteArray(line) == "filmstash-commit 1\n";
    while (valid && std::fgets(line, sizeof line, file)) {
        const QByteArray text = QByteArray(line).chopped(1);
        if (text.startsWith("covers ")) {
            const QList<QByteArray> parts = text.split(' ');
            journal.covers = FileId{dev_t(parts.value(1).toULongLong()), ino_t(parts.value(2).toULongLong()),
                                    parts.size() == 3};
        } else if (text.startsWith("file ")) {
            const QString name = QString::fromUtf8(text.mid(5));
            valid = !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
            journal.files << name;
        } else {
            valid = false;
        }
    }
    std::fclose(file);
    return valid;
}

enum class Outcome { Done, Untouched, Midway };

Outcome failedAt(ExportError* error, const QString& path, int errorNumber, Outcome outcome)
{
    failErrno(error, path, errorNumber);
    return outcome;
}

// Puts the staged covers in place unless a run did it already: one swap where the file system
// offers it; elsewhere the older copy is moved aside, then the new one moved in (and the older
// one moved back when that fails).
Outcome placeCovers(const QByteArray& folder, const QString& tag, const Journal& journal, ExportError* error)
{
    if (!journal.covers.valid)
        return Outcome::Done;
    const QByteArray dest = folder + '/' + native(CoversFolderName);
    const QByteArray fresh = stagedName(folder, CoversFolderName, "new", tag);
    const QByteArray old = stagedName(folder, CoversFolderName, "old", tag);
    if (idOfPath(dest, false) == journal.covers || !(idOfPath(fresh, false) == journal.covers))
        return Outcome::Done; // swapped already, or nothing staged is left to place
    struct stat st;
    const bool destExists = ::lstat(dest.constData(), &st) == 0;
    if (!stepMayRun(CommitStep::SwapCovers))
        return failedAt(error, fromNative(dest), EIO, Outcome::Untouched);
    int e = 0;
    if (destExists) {
        if (exchangeAllowed &&
            ::renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, dest.constData(), RENAME_EXCHANGE) == 0)
            return Outcome::Done;
        e = exchangeAllowed ? errno : EINVAL;
        if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP) // the swap failed where it exists
            return failedAt(error, fromNative(dest), e, Outcome::Untouched);
        if (::rename(dest.constData(), old.constData()) != 0) {
            e = errno;
            return failedAt(error, fromNative(dest), e, Outcome::Untouched);
        }
        e = 0;
    }
    if (!stepMayRun(CommitStep::PlaceCovers))
        e = EIO;
    else if (::rename(fresh.constData(), dest.constData()) != 0)
        e = errno;
    if (e != 0) {
        if (destExists)
            ::rename(old.constData(), dest.constData());
        return failedAt(error, fromNative(dest), e, Outcome::Untouched);
    }
    return Outcome::Done;
}

// Finishes the commit that the journal describes; the same steps serve a run and the next
// export after a kill, since each skips what is done already.
Outcome rollForward(const QByteArray& folder, const QString& tag, const Journal& journal, ExportError* error,
                    QString* warning)
{
    Outcome coversOutcome = placeCovers(folder, tag, journal, error);
    if (coversOutcome != Outcome::Done)
        return coversOutcome;
    bool changed = journal.covers.valid;
    for (int i = 0; i < journal.files.size(); ++i) {
        const QByteArray staged = stagedName(folder, journal.files.at(i), "new", tag);
        const QByteArray target = folder + '/' + native(journal.files.at(i));
        struct stat st;
        if (::lstat(staged.constData(), &st) != 0)
            continue; // in place already
        errno = 0;
        if (!stepMayRun(int(CommitStep::PlaceFirstFile) + i) ||
            ::rename(staged.constData(), target.constData()) != 0) {
            failErrno(error, fromNative(target), errno ? errno : EIO);
            return changed ? Outcome::Midway : Outcome::Untouched;
        }
        changed = true;
    }
    // The renames survive a power cut before anything older is removed.
    if (!stepMayRun(CommitStep::SyncFolder))
        return failedAt(error, fromNative(folder), EIO, Outcome::Midway);
    if (const int e = syncFolder(folder); e != 0)
        return failedAt(error, fromNative(folder), e, Outcome::Midway);
    if (stepMayRun(CommitStep::RemoveJournal))
        ::unlink(journalPath(folder, tag).constData());
    // After a swap the older covers stand under the staged name; after two renames, under "old".
    // Should "Jaquettes" be missing, they are the only covers left: they stay, to be put back.
    struct stat st;
    if (journal.covers.valid && ::lstat((folder + '/' + native(CoversFolderName)).constData(), &st) != 0)
        return Outcome::Done;
    int removeError = stepMayRun(CommitStep::RemoveOlderCopy) ? 0 : EIO;
    for (const QByteArray& older : {stagedName(folder, CoversFolderName, "new", tag),
                                    stagedName(folder, CoversFolderName, "old", tag)}) {
        if (removeError == 0)
            removeError = removeTree(older);
        if (removeError != 0 && warning && warning->isEmpty())
            *warning = QStringLiteral("the older copy of the covers could not be removed: %1")
                           .arg(ExportError::system(fromNative(older), removeError).text());
        if (removeError != 0)
            break;
    }
    return Outcome::Done;
}

} // namespace

QString NewExportTag()
{
    return randomTag();
}

void SetCommitFaultHook(CommitFaultHook hook)
{
    faultHook = hook;
}

void SetCoversExchangeAllowed(bool allowed)
{
    exchangeAllowed = allowed;
}

ExportCommit::ExportCommit(const QString& folder, const QString& tag) : m_folder(folder), m_tag(tag) {}

bool ExportCommit::run(StagedCovers* covers, const std::vector<StagedFile*>& files, ExportError* error)
{
    const QByteArray folder = native(QDir::cleanPath(QFileInfo(m_folder).absoluteFilePath()));
    Journal journal;
    if (covers && !covers->nothingToDo()) {
        if (!covers->ready() || covers->fresh() != stagedName(folder, CoversFolderName, "new", m_tag))
            return fail(error, ExportError::of(ExportError::NotWrittenWhole, covers->destination()));
        journal.covers = idOfPath(covers->fresh(), false);
    }
    for (StagedFile* file : files) {
        const QFileInfo info(file->path());
        if (!file->ready() || file->temporary() != stagedName(folder, info.fileName(), "new", m_tag))
            return fail(error, ExportError::of(ExportError::NotWrittenWhole, file->path()));
        journal.files << info.fileName();
    }
    if (!stepMayRun(CommitStep::WriteJournal))
        return failErrno(error, m_folder, EIO);
    if (!writeJournal(folder, m_tag, journal, error))
        return false;
    const Outcome outcome = rollForward(folder, m_tag, journal, error, &m_warning);
    if (outcome == Outcome::Untouched) {
        ::unlink(journalPath(folder, m_tag).constData()); // the staged entries go with their owners
        return false;
    }
    // From here on the staged entries belong to the folder: placed, or left for the next export
    // to place.
    if (covers)
        covers->release();
    for (StagedFile* file : files)
        file->release();
    return outcome == Outcome::Done;
}

namespace
{

QStringList entryNames(const QByteArray& folder)
{
    QStringList names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                names << fromNative(entry->d_name);
        }
        ::closedir(dir);
    }
    return names;
}

// Puts back the older covers when a kill between the two renames left the folder without them.
void putBackOlderCovers(const QByteArray& folder, QStringList* warnings)
{
    static const QRegularExpression olderCopy(QStringLiteral("^\\.Jaquettes\\.old-[0-9a-f]{8}$"));
    const QByteArray dest = folder + '/' + native(CoversFolderName);
    struct stat st;
    if (::lstat(dest.constData(), &st) == 0 || errno != ENOENT)
        return;
    QByteArray newest;
    struct timespec newestTime = {};
    for (const QString& name : entryNames(folder)) {
        const QByteArray path = folder + '/' + native(name);
        if (!olderCopy.match(name).hasMatch() || ::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (newest.isEmpty() || st.st_ctim.tv_sec > newestTime.tv_sec ||
            (st.st_ctim.tv_sec == newestTime.tv_sec && st.st_ctim.tv_nsec > newestTime.tv_nsec)) {
            newest = path;
            newestTime = st.st_ctim;
        }
    }
    if (!newest.isEmpty() && ::rename(newest.constData(), dest.constData()) == 0 && warnings) {
        syncFolder(folder);
        *warnings << QStringLiteral("%1: put back the older copy of the covers that an interrupted export "
                                    "had left hidden")
                         .arg(fromNative(dest));
    }
}

} // namespace

bool RecoverExportFolder(const QString& folderPath, QStringList* warnings, ExportError* error)
{
    static const QRegularExpression journalName(QStringLiteral("^\\.filmstash-commit-([0-9a-f]{8})$"));
    static const QRegularExpression leftover(
        QStringLiteral("^\\.((index\\.html|indexL\\.html|mef_films\\.css|Jaquettes)\\.(new|old)-[0-9a-f]{8}|"
                       "filmstash-commit-[0-9a-f]{8}\\.new)$"));
    const QByteArray folder = native(QDir::cleanPath(QFileInfo(folderPath).absoluteFilePath()));
    struct stat st;
    if (::stat(folder.constData(), &st) != 0)
        return errno == ENOENT || failErrno(error, folderPath, errno);
    for (const QString& name : entryNames(folder)) {
        const QRegularExpressionMatch match = journalName.match(name);
        Journal journal;
        if (!match.hasMatch())
            continue;
        if (!readJournal(folder + '/' + native(name), journal)) {
            ::unlink((folder + '/' + native(name)).constData()); // never written whole: names nothing
            continue;
        }
        QString warning;
        if (rollForward(folder, match.captured(1), journal, error, &warning) != Outcome::Done)
            return false;
        if (warnings) {
            *warnings << QStringLiteral("%1: finished an export that had been interrupted").arg(folderPath);
            if (!warning.isEmpty())
                *warnings << warning;
        }
    }
    putBackOlderCovers(folder, warnings);
    bool ok = true;
    for (const QString& name : entryNames(folder)) {
        if (!leftover.match(name).hasMatch())
            continue;
        const QByteArray path = folder + '/' + native(name);
        if (const int e = removeTree(path); e != 0 && ok)
            ok = failErrno(error, fromNative(path), e);
    }
    return ok;
}

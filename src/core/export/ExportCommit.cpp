// SPDX-License-Identifier: GPL-3.0-or-later
// The commit of an export: the staged entries checked, the journal written, the pictures and the
// files put in place, and everything older put back when a step fails.

#include "core/export/ExportCommit.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/ToolLanguage.h"
#include "core/export/CommitSteps.h"
#include "core/export/CoversCopy.h"
#include "core/export/StagedFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;
using namespace commitsteps;

namespace
{

bool exists(int folderFd, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// A staged entry that is not in the folder held: its path led to another folder while it was
// staged. Nothing is published.
bool folderChanged(ExportError* error, const QString& folder)
{
    ExportError failure = ExportError::system(folder, ESTALE);
    failure.reason =
        ToolLanguage::text("the folder changed while the export ran (its path leads elsewhere); "
                           "nothing was published",
                           "le dossier a changé pendant l'export (son chemin mène ailleurs) ; rien n'a "
                           "été publié");
    return fail(error, failure);
}

// What one file's rename replaces, so that a failure can put it back.
struct FileBackup {
    bool existed = false; // something stood at the file's name
    bool kept = false;    // and it is kept under ".NAME.old-TAG" (a hard link)
};

// Keeps every older file under a second name before anything moves, where the file system has
// hard links; a file system without them still publishes, but cannot put those files back.
bool keepOlderFiles(const Folder& folder, const QString& tag, const QStringList& names,
                    std::vector<FileBackup>& backups, ExportError* error)
{
    backups.assign(size_t(names.size()), FileBackup());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray name = native(names.at(i));
        FileBackup& backup = backups[size_t(i)];
        backup.existed = exists(folder.fd, name);
        if (!backup.existed)
            continue;
        const QByteArray old = hiddenName(names.at(i), "old", tag);
        if (::linkat(folder.fd, name.constData(), folder.fd, old.constData(), 0) == 0) {
            backup.kept = true;
        } else if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) {
            const int e = errno;
            for (const QString& other : names)
                ::unlinkat(folder.fd, hiddenName(other, "old", tag).constData(), 0);
            return failErrno(error, folder.pathOf(names.at(i)), e);
        }
    }
    return true;
}

// Puts back the older files and pictures after a failed rename: placed files first, then the
// pictures. Answers whether everything older is back.
bool putBackOlder(const Folder& folder, const QString& tag, const Journal& journal, int placedFiles,
                  const std::vector<FileBackup>& backups, bool swapped)
{
    bool whole = true;
    for (int i = placedFiles - 1; i >= 0; --i) {
        const QByteArray name = native(journal.files.at(i));
        const FileBackup& backup = backups[size_t(i)];
        if (backup.kept)
            whole = ::renameat(folder.fd, hiddenName(journal.files.at(i), "old", tag).constData(), folder.fd,
                               name.constData()) == 0 &&
                    whole;
        else if (!backup.existed)
            whole = ::unlinkat(folder.fd, name.constData(), 0) == 0 && whole;
        else
            whole = false;
    }
    if (!journal.pictures.valid || !(idAt(folder.fd, native(journal.picturesName)) == journal.pictures))
        return whole;
    const QByteArray dest = native(journal.picturesName);
    const QByteArray fresh = hiddenName(journal.picturesName, "new", tag);
    const QByteArray old = hiddenName(journal.picturesName, "old", tag);
    if (swapped)
        return ::renameat2(folder.fd, fresh.constData(), folder.fd, dest.constData(), RENAME_EXCHANGE) == 0 &&
               whole;
    if (::renameat(folder.fd, dest.constData(), folder.fd, fresh.constData()) != 0)
        return false;
    return (!exists(folder.fd, old) ||
            ::renameat(folder.fd, old.constData(), folder.fd, dest.constData()) == 0) &&
           whole;
}

} // namespace

QString NewExportTag()
{
    return randomTag();
}

ExportCommit::ExportCommit(const QString& folder, const QString& tag) : m_folder(folder), m_tag(tag) {}

ExportCommit::ExportCommit(int folderFd, const QString& folder, const QString& tag)
    : m_folder(folder), m_tag(tag), m_folderFd(folderFd)
{
}

ExportCommit::~ExportCommit()
{
    if (m_ownsFolderFd)
        ::close(m_folderFd);
}

bool ExportCommit::run(StagedCovers* covers, const std::vector<StagedFile*>& files, ExportError* error)
{
    if (!openFolder(error))
        return false;
    FileId staged;
    if (covers && !covers->nothingToDo()) {
        if (!covers->ready())
            return fail(error, ExportError::of(ExportError::NotWrittenWhole, covers->destination()));
        // The copy was staged by its path: under this export's tag, in the folder held, or nowhere.
        staged = idAt(m_folderFd, hiddenName(CoversFolderName, "new", m_tag));
        if (!staged.valid)
            return folderChanged(error, m_folder);
    }
    if (!commit(CoversFolderName, staged, files, error))
        return false;
    if (covers)
        covers->release();
    return true;
}

bool ExportCommit::run(const QString& picturesName, const FileId& staged,
                       const std::vector<StagedFile*>& files, ExportError* error)
{
    return commit(picturesName, staged, files, error);
}

bool ExportCommit::openFolder(ExportError* error)
{
    if (m_folderFd >= 0)
        return true;
    m_folderFd = ::open(native(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return failErrno(error, m_folder, errno);
    m_ownsFolderFd = true;
    return true;
}

bool ExportCommit::commit(const QString& picturesName, const FileId& staged,
                          const std::vector<StagedFile*>& files, ExportError* error)
{
    if (!openFolder(error))
        return false;
    const Folder folder{m_folderFd, QDir::cleanPath(m_folder)};
    Journal journal;
    journal.picturesName = picturesName;
    // Every staged entry must be the one made for this commit, in the folder held.
    if (staged.valid) {
        if (!(idAt(folder.fd, hiddenName(picturesName, "new", m_tag)) == staged))
            return folderChanged(error, m_folder);
        journal.pictures = staged;
    }
    for (StagedFile* file : files) {
        const QString name = QFileInfo(file->path()).fileName();
        if (!file->ready())
            return fail(error, ExportError::of(ExportError::NotWrittenWhole, file->path()));
        if (!(idAt(folder.fd, hiddenName(name, "new", m_tag)) == file->id()))
            return folderChanged(error, m_folder);
    }
    // A file whose bytes are those in place already is left as it is, with its inode and times,
    // so that web servers (Last-Modified, ETag), mirrors and backups see no change.
    std::vector<StagedFile*> changed;
    for (StagedFile* file : files) {
        const QString name = QFileInfo(file->path()).fileName();
        if (sameFileContentAt(folder.fd, hiddenName(name, "new", m_tag), native(name))) {
            file->discard();
            continue;
        }
        changed.push_back(file);
        journal.files << name;
    }
    if (!staged.valid && changed.empty())
        return true;
    std::vector<FileBackup> backups;
    if (!keepOlderFiles(folder, m_tag, journal.files, backups, error))
        return false;
    const auto undo = [&] {
        for (const QString& name : journal.files)
            ::unlinkat(folder.fd, hiddenName(name, "old", m_tag).constData(), 0);
        ::unlinkat(folder.fd, journalName(m_tag).constData(), 0);
        return false; // the staged entries go with their owners
    };
    // The pictures folder in place now and the one coming are both ours from here on.
    const QByteArray dest = native(picturesName);
    if (staged.valid && picturesName == CoversFolderName) {
        if (const int e = recordPictures(folder, picturesName, {idAt(folder.fd, dest), staged}); e != 0) {
            undo();
            return failErrno(error, m_folder, e);
        }
    }
    if (!stepMayRun(int(CommitStep::WriteJournal))) {
        undo();
        return failErrno(error, m_folder, EIO);
    }
    if (!writeJournal(folder, m_tag, journal, error))
        return undo();
    bool swapped = false;
    if (placePictures(folder, m_tag, journal, error, &swapped) != Outcome::Done)
        return undo();
    for (int i = 0; i < journal.files.size(); ++i) {
        errno = 0;
        if (!stepMayRun(int(CommitStep::PlaceFirstFile) + i) ||
            ::renameat(folder.fd, hiddenName(journal.files.at(i), "new", m_tag).constData(), folder.fd,
                       native(journal.files.at(i)).constData()) != 0) {
            failErrno(error, folder.pathOf(journal.files.at(i)), errno ? errno : EIO);
            if (putBackOlder(folder, m_tag, journal, i, backups, swapped)) {
                syncFolderFd(folder.fd);
                return undo();
            }
            // Not everything older could be put back: the journal stays, so that the next
            // export finishes this one's commit.
            for (StagedFile* file : changed)
                file->release();
            return false;
        }
    }
    for (StagedFile* file : changed)
        file->release();
    finishCommit(folder, m_tag, journal, &m_warning);
    return true;
}

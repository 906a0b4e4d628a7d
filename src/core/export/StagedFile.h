// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files written whole before they replace an older one: the three pages' names, the staged file
// and the folder maker of an export. On failure the error names the path and the system's reason
// ("/site/index.html: No space left on device").

#include "core/export/ExportError.h"
#include "core/export/ExportPosix.h"

#include <QByteArray>
#include <QString>

// The names the exported set must have: the pages link to each other and to the style sheet
// by these names, and to the covers inside "Jaquettes".
inline const QString TablePageFileName = QStringLiteral("index.html");
inline const QString ListPageFileName = QStringLiteral("indexL.html");
inline const QString StyleSheetFileName = QStringLiteral("mef_films.css");

// Writes the bytes to path as a whole: they go to a hidden temporary file beside it
// (".NAME.new-XXXXXXXX"), every write, the flush to disk and the close are checked, and only
// then is the temporary file renamed over path. A failure (a full disk, a file-size limit, an
// unwritable folder) removes the temporary file and leaves an older file at path byte for byte
// as it was. A link standing at path is replaced by the file, never written through; a folder
// at path is refused (IsFolder). A new file gets the permissions 0666 less the umask; an
// older regular file's permissions are kept.
bool WriteBytesFile(const QString& path, const QByteArray& bytes, ExportError* error);
// The same for a text, written as UTF-8 without a byte-order mark.
bool WriteTextFile(const QString& path, const QString& text, ExportError* error);
// The same, with the failure as its English text.
bool WriteTextFile(const QString& path, const QString& text, QString* error);

// A file written in two steps, so that several files can be replaced all or none: write()
// writes and checks the whole temporary file as WriteBytesFile does, commit() renames it into
// place. write() is also begin(), any number of append() and finish() (flush to disk and close),
// for content that is streamed. A staged file that is not committed is removed when it is
// destroyed or discarded; after any failure it is discarded, and error tells why.
// The files staged by one export share its tag, so that an interrupted commit can be finished.
// Given the folder held open by the export's lock (folderFd), the file is staged in that folder
// whatever its path leads to meanwhile.
class StagedFile
{
public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    bool write(const QString& path, const QByteArray& bytes, ExportError* error);
    // tag: the export's tag (a fresh one when empty). folderFd: the folder of path, held open
    // (-1: looked up by its path); path's last name is then the file's name in it.
    bool begin(const QString& path, ExportError* error, const QString& tag = QString(), int folderFd = -1);
    bool append(const char* data, qsizetype size, ExportError* error);
    bool finish(ExportError* error);
    bool commit(ExportError* error);
    void discard();

    // Written whole and not yet committed.
    bool ready() const { return !m_temporary.isEmpty() && m_fd < 0; }
    const QString& path() const { return m_path; }
    // The hidden temporary file; once the commit has taken it over, it is no longer removed here.
    const QByteArray& temporary() const { return m_temporary; }
    // The temporary file's identity, so that the commit can tell it is still where it was made.
    const exportfs::FileId& id() const { return m_id; }
    void release();

private:
    QString m_path;
    QByteArray m_temporary; // the temporary file's native path, empty when none
    int m_fd = -1;          // open between begin() and finish()
    int m_folderFd = -1;    // a copy of the folder's descriptor it was staged in, or -1
    exportfs::FileId m_id;
};

// Creates the folder and its missing parents (0777 less the umask). On failure error names
// the first path that could not be made and the reason ("Not a directory", "Permission denied").
// createdFrom, when given, receives the highest folder this call made ("" when the folder was
// there already).
bool MakeFolderPath(const QString& path, ExportError* error, QString* createdFrom = nullptr);

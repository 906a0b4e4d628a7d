// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Publishing into a folder: the safe writes and copies that both the export tool and the
// window's export use. Every function here works on the local file system (POSIX), never
// follows a link where it writes, and on failure names the path and the system's reason
// ("/site/index.html: No space left on device").

#include "catalogue/FilmList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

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
// at path is refused ("is a folder"). A new file gets the permissions 0666 less the umask; an
// older regular file's permissions are kept. On failure error receives "path: reason".
bool WriteBytesFile(const QString& path, const QByteArray& bytes, QString* error);
// The same for a text, written as UTF-8 without a byte-order mark.
// (Both are StagedFile::write followed by StagedFile::commit.)
bool WriteTextFile(const QString& path, const QString& text, QString* error);

// A file written in two steps, so that several files can be replaced all or none: write()
// writes and checks the whole temporary file as WriteBytesFile does, commit() renames it into
// place. write() is also begin(), any number of append() and finish() (flush to disk and close),
// for content that is streamed. A staged file that is not committed is removed when it is
// destroyed or discarded; after any failure it is discarded, and error tells why.
class StagedFile
{
public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    bool write(const QString& path, const QByteArray& bytes, QString* error);
    bool begin(const QString& path, QString* error);
    bool append(const char* data, qsizetype size, QString* error);
    bool finish(QString* error);
    bool commit(QString* error);
    void discard();

private:
    QString m_path;
    QByteArray m_temporary; // the temporary file's native path, empty when none
    int m_fd = -1;          // open between begin() and finish()
};

// Creates the folder and its missing parents (0777 less the umask). On failure error receives
// the first path that could not be made and the reason ("Not a directory", "Permission denied").
bool MakeFolderPath(const QString& path, QString* error);

// Called during a covers copy with the bytes copied so far and the bytes to copy in all.
// Returning false cancels the copy: the partial copy is removed and the older copy stays.
using CopyProgressFn = std::function<bool(qint64 done, qint64 total)>;

struct CoversCopyResult {
    bool ok = false;        // the new copy is in place (or nothing was to be done)
    bool cancelled = false; // the progress function asked to stop; ok is false
    QString error;          // on failure: "path: reason"
    // Entries of the source that were not copied: symbolic links and special files (pipes,
    // sockets, devices), as paths relative to the source folder, in listing order.
    QStringList skipped;
    qint64 files = 0; // regular files copied
    qint64 bytes = 0; // their bytes
};

// Puts a copy of the covers folder source at destFolder/"Jaquettes". The source itself may be
// a link to a folder and is followed; inside it, only folders and regular files are copied
// (with ordinary permissions: 0666 or 0777 less the umask), while links and special files are
// skipped and reported in skipped. The whole tree is listed before anything is copied: a folder
// or file that cannot be listed or read is an error. The copy is built in a hidden folder
// ".Jaquettes.new-XXXXXXXX" in destFolder, then swapped with the older copy, which is removed
// only then; on failure or cancel the hidden folder is removed and the older copy stays as it
// was. Never touches source: when destFolder/"Jaquettes" already is the source, nothing is done;
// when destFolder lies inside the source, or replacing destFolder/"Jaquettes" would remove the
// source, it fails. destFolder must exist.
// (It is StagedCovers::prepare followed by StagedCovers::commit.)
CoversCopyResult CopyCoversFolder(const QString& source, const QString& destFolder,
                                  const CopyProgressFn& progress = {});

// The covers copy in two steps: prepare() lists and copies into the hidden folder (its result's
// ok tells whether it is ready), commit() swaps it with the older copy. An uncommitted copy is
// removed when the object is destroyed or discarded.
class StagedCovers
{
public:
    StagedCovers() = default;
    StagedCovers(const StagedCovers&) = delete;
    StagedCovers& operator=(const StagedCovers&) = delete;
    ~StagedCovers();

    CoversCopyResult prepare(const QString& source, const QString& destFolder,
                             const CopyProgressFn& progress = {});
    bool commit(QString* error);
    void discard();

private:
    QString m_dest;
    QByteArray m_fresh; // the hidden folder's native path, empty when none
    bool m_nothingToDo = false;
};

// Removes what an interrupted export of ours may have left in folder: the hidden temporary
// files and folders named ".index.html.new-XXXXXXXX", ".Jaquettes.new-XXXXXXXX",
// ".Jaquettes.old-XXXXXXXX" and so on (the three page names and "Jaquettes", "new" or "old", 8
// hexadecimal digits). Nothing else is touched. Returns false, with error, when one of them could
// not be removed. Two exports into the same folder at the same time are not supported.
bool RemoveExportLeftovers(const QString& folder, QString* error);

// Checks, before anything is written, that an export of the package into destFolder keeps the
// catalogue whole: destFolder must not be the package's covers folder nor lie inside it
// (following links, also when destFolder does not exist yet), and, when withCovers, the
// destFolder/"Jaquettes" that the copy would replace must not hold the package. The package
// folder itself is an allowed destination. On refusal error receives the reason.
bool CheckExportDestination(const QString& destFolder, const QString& package, bool withCovers,
                            QString* error);

// Whether path is folder or lies inside it, following links (also when the last names of path or
// folder do not exist yet).
bool LiesWithin(const QString& path, const QString& folder);

// Whether writing or removing target would change the catalogue itself: target is the package,
// its "DVD.plist", its covers folder or something inside it (following links, also when target
// does not exist yet). A file chosen by name in a save dialog is checked with it.
bool TouchesCatalogue(const QString& target, const QString& package);

// The films whose cover is not a file in the covers folder (or have no cover name).
struct MissingCovers {
    qint64 count = 0;
    QStringList firstTitles; // the titles of the first five of them, in catalogue order
};
MissingCovers CountMissingCovers(const FilmList& films, const QString& coversFolder);

// One line (no line end) telling the missing covers, or "" when none is missing:
// 3 films have no cover file in /x/Jaquettes: "A", "B", "C"
QString MissingCoversWarning(const MissingCovers& missing, const QString& coversFolder);

// One line (no line end) telling the skipped entries, or "" when none was skipped:
// 2 links or special files in /x/Jaquettes were not copied: "a.jpg", "b"
QString SkippedEntriesWarning(const QStringList& skipped, const QString& source);

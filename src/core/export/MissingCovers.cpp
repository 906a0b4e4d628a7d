// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the films without a cover file, and the lines that tell them and the skipped entries.

#include "core/export/MissingCovers.h"

#include "core/catalogue/CatalogueFindings.h"
#include "core/export/CoverPath.h"
#include "core/export/ExportPosix.h"
#include "core/export/SvgCover.h"
#include "core/pages/LinkMend.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exportfs;

namespace
{

// Whether the drawing is copied: it is checked as the copy checks it.
bool isInertDrawingFile(int folder, const QString& cover)
{
    struct stat st;
    const int fd = OpenCoverBelow(folder, cover, &st);
    if (fd < 0)
        return false;
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return st.st_size <= 64 * 1024 * 1024 && IsInertDrawing(file.readAll());
}

} // namespace

QString TitleAsRead(const QString& title)
{
    // The catalogue keeps its titles as XML text: a reader of the warning knows the film by its
    // characters, not by their references.
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size();) {
        qsizetype length = 0;
        const char32_t decoded = title.at(i) == u'&' ? DecodeCharacterReference(title, i, length) : 0;
        if (decoded == 0) {
            plain += title.at(i++);
            continue;
        }
        const char32_t units[] = {decoded};
        plain += QString::fromUcs4(units, 1);
        i += length;
    }
    return plain;
}

MissingCovers CountMissingCovers(const FilmList& films, const QString& coversFolder)
{
    // The folder is listed once; only a name that is not a regular file listed in it (a path
    // into a sub-folder, a link, an entry of unknown type) is looked up on its own, below the
    // folder as the copy takes it: a cover reached through a link or out of the folder by ".."
    // parts is not copied, so it is missing on the site.
    const int folder = ::open(native(coversFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QSet<QString> files;
    if (folder >= 0) {
        const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr) {
            while (const dirent* entry = ::readdir(dir)) {
                if (entry->d_type == DT_REG)
                    files.insert(fromNative(entry->d_name));
            }
            ::closedir(dir);
        } else if (listed >= 0) {
            ::close(listed);
        }
    }
    MissingCovers missing;
    for (qsizetype i = 0; i < films.NomFilm.size(); ++i) {
        const QString cover = films.NoJacquet.value(i);
        struct stat st;
        const bool present =
            folder >= 0 && !cover.isEmpty() &&
            (files.contains(cover) || (StatCoverBelow(folder, cover, &st) && S_ISREG(st.st_mode))) &&
            (!IsDrawingName(cover) || isInertDrawingFile(folder, cover));
        if (present)
            continue;
        if (++missing.count <= 5)
            missing.firstTitles << TitleForMessage(TitleAsRead(films.NomFilm.at(i)));
    }
    if (folder >= 0)
        ::close(folder);
    return missing;
}

namespace
{

QString quotedList(const QStringList& items)
{
    QStringList quoted;
    for (const QString& item : items)
        quoted << QLatin1Char('"') + item + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

QString MissingCoversWarning(const MissingCovers& missing, const QString& coversFolder)
{
    if (missing.count == 0)
        return QString();
    return QStringLiteral("%1 %2 no cover file in %3: %4%5")
        .arg(missing.count)
        .arg(missing.count == 1 ? QStringLiteral("film has") : QStringLiteral("films have"),
             QDir::toNativeSeparators(coversFolder), quotedList(missing.firstTitles),
             missing.count > missing.firstTitles.size() ? QStringLiteral(", …") : QString());
}

QString SkippedEntriesWarning(const QStringList& skipped, const QString& source)
{
    if (skipped.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 in %3 %4 not copied: %5")
        .arg(skipped.size())
        .arg(skipped.size() == 1 ? QStringLiteral("link or special file")
                                 : QStringLiteral("links or special files"),
             QDir::toNativeSeparators(source),
             skipped.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"), quotedList(skipped));
}

QString RefusedDrawingsWarning(const QStringList& refused, const QString& source)
{
    if (refused.isEmpty())
        return QString();
    return QStringLiteral("%1 %2 in %3 %4 not copied, as %5 a script, an event attribute, an external "
                          "reference or a foreignObject: %6")
        .arg(refused.size())
        .arg(refused.size() == 1 ? QStringLiteral("drawing") : QStringLiteral("drawings"),
             QDir::toNativeSeparators(source),
             refused.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"),
             refused.size() == 1 ? QStringLiteral("it holds") : QStringLiteral("they hold"),
             quotedList(refused));
}

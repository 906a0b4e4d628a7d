// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the films without a cover file, and the lines that tell them and the skipped entries.

#include "core/export/MissingCovers.h"

#include "core/catalogue/CatalogueFindings.h"
#include "core/common/ToolLanguage.h"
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
    for (qsizetype i = 0; i < films.titles.size(); ++i) {
        const QString cover = films.coverNames.value(i);
        struct stat st;
        const bool present =
            folder >= 0 && !cover.isEmpty() &&
            (files.contains(cover) || (StatCoverBelow(folder, cover, &st) && S_ISREG(st.st_mode))) &&
            (!IsDrawingName(cover) || isInertDrawingFile(folder, cover));
        if (present)
            continue;
        if (++missing.count <= 5)
            missing.firstTitles << TitleForMessage(TitleAsRead(films.titles.at(i)));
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
    return (missing.count == 1
                ? ToolLanguage::text("%1 film has no cover file in %2: %3%4",
                                     "%1 film n'a pas de fichier de jaquette dans %2 : %3%4")
                : ToolLanguage::text("%1 films have no cover file in %2: %3%4",
                                     "%1 films n'ont pas de fichier de jaquette dans %2 : %3%4"))
        .arg(missing.count)
        .arg(QDir::toNativeSeparators(coversFolder), quotedList(missing.firstTitles),
             missing.count > missing.firstTitles.size() ? QStringLiteral(", …") : QString());
}

QString SkippedEntriesWarning(const QStringList& skipped, const QString& source)
{
    if (skipped.isEmpty())
        return QString();
    return (skipped.size() == 1
                ? ToolLanguage::text("%1 link or special file in %2 was not copied: %3",
                                     "%1 lien ou fichier spécial de %2 n'a pas été copié : %3")
                : ToolLanguage::text("%1 links or special files in %2 were not copied: %3",
                                     "%1 liens ou fichiers spéciaux de %2 n'ont pas été copiés : %3"))
        .arg(skipped.size())
        .arg(QDir::toNativeSeparators(source), quotedList(skipped));
}

QString RefusedDrawingsWarning(const QStringList& refused, const QString& source)
{
    if (refused.isEmpty())
        return QString();
    return (refused.size() == 1
                ? ToolLanguage::text(
                      "%1 drawing in %2 was not copied, as it holds a script, an event attribute, "
                      "an external reference or a foreignObject: %3",
                      "%1 dessin de %2 n'a pas été copié, car il contient un script, un attribut "
                      "d'événement, une référence externe ou un foreignObject : %3")
                : ToolLanguage::text(
                      "%1 drawings in %2 were not copied, as they hold a script, an event "
                      "attribute, an external reference or a foreignObject: %3",
                      "%1 dessins de %2 n'ont pas été copiés, car ils contiennent un script, un "
                      "attribut d'événement, une référence externe ou un foreignObject : %3"))
        .arg(refused.size())
        .arg(QDir::toNativeSeparators(source), quotedList(refused));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the films without a cover file, and the lines that tell them and the skipped entries.

#include "core/export/MissingCovers.h"

#include "core/catalogue/CatalogueFindings.h"
#include "core/export/ExportPosix.h"

#include <QDir>
#include <QSet>

#include <dirent.h>
#include <sys/stat.h>

using namespace exportfs;

MissingCovers CountMissingCovers(const FilmList& films, const QString& coversFolder)
{
    // The folder is listed once; only a name that is not a plain entry of it (a path into a
    // sub-folder, a link, an entry of unknown type) is looked up on its own.
    const QByteArray folder = native(coversFolder) + '/';
    QSet<QString> files;
    QSet<QString> others;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QString name = fromNative(entry->d_name);
            (entry->d_type == DT_REG ? files : others).insert(name);
        }
        ::closedir(dir);
    }
    const bool folderListed = !files.isEmpty() || !others.isEmpty();
    MissingCovers missing;
    for (qsizetype i = 0; i < films.NomFilm.size(); ++i) {
        const QString cover = films.NoJacquet.value(i);
        bool present = false;
        if (!cover.isEmpty() && folderListed) {
            if (files.contains(cover)) {
                present = true;
            } else if (others.contains(cover) || cover.contains(u'/')) {
                // A link is not copied with the covers, so a cover that is one is missing on the site.
                struct stat st;
                present = ::lstat((folder + native(cover)).constData(), &st) == 0 && S_ISREG(st.st_mode);
            }
        }
        if (present)
            continue;
        if (++missing.count <= 5)
            missing.firstTitles << TitleForMessage(films.NomFilm.at(i));
    }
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

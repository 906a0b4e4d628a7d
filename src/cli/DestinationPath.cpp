// SPDX-License-Identifier: GPL-3.0-or-later
// The destination folder as the user wrote it.

#include "cli/DestinationPath.h"

#include "core/common/ToolLanguage.h"
#include "core/export/ExportPosix.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Makes the folders that a destination's ".." parts step out of, and builds a warning for a
// literal "~/" the shell left alone. make() records each folder it creates, and the destructor
// removes them deepest first unless keep() emptied that record; rmdir leaves any folder that is no
// longer empty.
DestinationParents::~DestinationParents()
{
    // Deepest first: an outer folder is empty only once the inner ones have gone.
    for (auto made = m_made.crbegin(); made != m_made.crend(); ++made)
        ::rmdir(exportfs::native(*made).constData());
}

bool DestinationParents::make(const QString& path, ExportError* error)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // Index of the last part that a ".." follows; only parts up to it are made. For "a/new/../x"
    // it is 1, so "a" and "a/new" are made but "x" is not.
    qsizetype lastStepped = -1;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i + 1) == QLatin1String(".."))
            lastStepped = i;
    }
    // Each prefix is made as written, so that ".." leaves the folder it names, links included.
    QString prefix;
    for (qsizetype i = 0; i <= lastStepped; ++i) {
        prefix += (i > 0 ? QStringLiteral("/") : QString()) + parts.at(i);
        const QString& part = parts.at(i);
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        if (::mkdir(exportfs::native(prefix).constData(), 0777) == 0) {
            m_made << prefix;
            continue;
        }
        struct stat st;
        // errno is kept before stat, which can overwrite it.
        const int reason = errno;
        // An existing entry is accepted only as a folder; an existing file is reported as ENOTDIR
        // rather than EEXIST.
        if (reason != EEXIST || ::stat(exportfs::native(prefix).constData(), &st) != 0 ||
            !S_ISDIR(st.st_mode)) {
            if (error)
                *error = ExportError::system(QDir::toNativeSeparators(prefix),
                                             reason == EEXIST ? ENOTDIR : reason);
            return false;
        }
    }
    return true;
}

QString UnexpandedHomeWarning(const QString& option, const QString& path)
{
    // A bare "~" or "~user/..." gets no warning.
    if (!path.startsWith(QLatin1String("~/")))
        return QString();
    return ToolLanguage::text(
               "%1 %2: the shell did not expand \"~\" (it was quoted, or not at the start of "
               "a word); the folder is made under a folder named \"~\" in the current folder",
               "%1 %2 : le shell n'a pas remplacé « ~ » (il était entre guillemets, ou pas au début "
               "d'un mot) ; le dossier est créé sous un dossier nommé « ~ » dans le dossier "
               "courant")
        .arg(option, path);
}

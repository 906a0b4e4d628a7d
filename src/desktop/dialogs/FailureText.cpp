// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/FailureText.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>

namespace FailureText
{

// Each phrase goes through translate under the "FailureText" context, so a loaded translation
// replaces the French source text; without one, the French text is shown as written.
QString SystemReason(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
        return QCoreApplication::translate("FailureText", "permission refusée");
    case EPERM:
        return QCoreApplication::translate("FailureText", "opération non permise");
    case ENOENT:
        return QCoreApplication::translate("FailureText", "aucun fichier ou dossier de ce nom");
    case ENOTDIR:
        return QCoreApplication::translate("FailureText", "un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QCoreApplication::translate("FailureText", "c'est un dossier, pas un fichier");
    case ELOOP:
        return QCoreApplication::translate("FailureText", "trop de liens symboliques");
    case ENAMETOOLONG:
        return QCoreApplication::translate("FailureText", "nom trop long");
    case EIO:
        return QCoreApplication::translate("FailureText", "erreur d'entrée-sortie");
    case ENOMEM:
        return QCoreApplication::translate("FailureText", "mémoire insuffisante");
    case ENOSPC:
        return QCoreApplication::translate("FailureText", "plus de place sur le disque");
    case EROFS:
        return QCoreApplication::translate("FailureText", "disque en lecture seule");
    case EMFILE:
    // EMFILE is the per-process limit and ENFILE the system-wide one; the user can act on both the
    // same way, so they share one phrase.
    case ENFILE:
        return QCoreApplication::translate("FailureText", "trop de fichiers ouverts");
    // strerror returns bytes in the locale's encoding, so fromLocal8Bit decodes them and copies
    // them at once, before a later strerror call can reuse its buffer.
    default:
        // Rare reasons are said as the system says them, in the system's language.
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

QString AtPath(const QString& path, const QString& reason)
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" inside a path is not replaced in
    // turn. For example, on Windows, "C:/a/b.txt" with "nom trop long" gives "« C:\a\b.txt » : nom
    // trop long.".
    return QCoreApplication::translate("FailureText", "« %1 » : %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace FailureText

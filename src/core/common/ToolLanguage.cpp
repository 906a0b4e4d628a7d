// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's language, and the system's reasons in English or French.

#include "core/common/ToolLanguage.h"

#include <QLocale>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace
{

// The reasons a publication meets; any other is given in English with its number.
const char* frenchReason(int errorNumber)
{
    // Only these errno values have a French text. The null answer makes systemReason fall back on
    // the number followed by the English text.
    switch (errorNumber) {
    case EPERM:
        return "Opération non permise";
    case ENOENT:
        return "Aucun fichier ou dossier de ce nom";
    case EINTR:
        return "Appel système interrompu";
    case EIO:
        return "Erreur d'entrée/sortie";
    case ENXIO:
        return "Aucun périphérique ou adresse";
    case EBADF:
        return "Mauvais descripteur de fichier";
    case EAGAIN:
        return "Ressource temporairement non disponible";
    case ENOMEM:
        return "Mémoire insuffisante";
    case EACCES:
        return "Permission refusée";
    case EBUSY:
        return "Périphérique ou ressource occupé";
    case EEXIST:
        return "Le fichier existe";
    case EXDEV:
        return "Lien croisé de périphérique invalide";
    case ENODEV:
        return "Aucun périphérique de ce type";
    case ENOTDIR:
        return "N'est pas un dossier";
    case EISDIR:
        return "Est un dossier";
    case EINVAL:
        return "Argument invalide";
    case ENFILE:
        return "Trop de fichiers ouverts dans le système";
    case EMFILE:
        return "Trop de fichiers ouverts";
    case ETXTBSY:
        return "Fichier texte occupé";
    case EFBIG:
        return "Fichier trop volumineux";
    case ENOSPC:
        return "Aucun espace disponible sur le périphérique";
    case ESPIPE:
        return "Recherche illégale";
    case EROFS:
        return "Système de fichiers accessible en lecture seulement";
    case EMLINK:
        return "Trop de liens";
    case EPIPE:
        return "Relais brisé (pipe)";
    case ENAMETOOLONG:
        return "Nom de fichier trop long";
    case ENOSYS:
        return "Fonction non implantée";
    case ENOTEMPTY:
        return "Le dossier n'est pas vide";
    case ELOOP:
        return "Trop de niveaux de liens symboliques";
    case EOPNOTSUPP:
        return "Opération non supportée";
    case EDQUOT:
        return "Quota de disque dépassé";
    case ESTALE:
        return "Descripteur de fichier NFS périmé";
    case ETIMEDOUT:
        return "Délai d'attente dépassé";
    case EUCLEAN:
        return "La structure a besoin d'un nettoyage";
    default:
        return nullptr;
    }
}

// The C library's English text, whatever the process's locale.
QString englishReason(int errorNumber)
{
    // A "C" locale is made for this call alone, so strerror_l answers in English without changing
    // the locale of the process or the thread. If it cannot be made, plain strerror answers in
    // whatever locale is current.
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (!c)
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    // The text is copied into the QString before freelocale, because the C library's string is not
    // to be used once its locale is freed.
    const QString text = QString::fromLocal8Bit(::strerror_l(errorNumber, c));
    ::freelocale(c);
    return text;
}

} // namespace

namespace ToolLanguage
{

bool french()
{
    // The default QLocale is the one the run sets at its start. Any language other than French
    // answers false, so English.
    return QLocale().language() == QLocale::French;
}

QString text(const char* english, const char* french)
{
    // Only the chosen text is converted; both are read as UTF-8.
    return QString::fromUtf8(ToolLanguage::french() ? french : english);
}

QString systemReason(int errorNumber)
{
    if (!french())
        return englishReason(errorNumber);
    if (const char* reason = frenchReason(errorNumber))
        return QString::fromUtf8(reason);
    // For a number missing from the French table, a French run reads "erreur système N (English
    // text)", where N is the errno.
    return QStringLiteral("erreur système %1 (%2)").arg(errorNumber).arg(englishReason(errorNumber));
}

} // namespace ToolLanguage

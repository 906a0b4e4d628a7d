// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sentences for the kinds of export failure.

#include "desktop/export/ExportErrorText.h"

#include "desktop/dialogs/FailureText.h"

#include <QCoreApplication>
#include <QDir>

namespace
{

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString ExportErrorSentence(const ExportError& error)
{
    const QString path = shown(error.path);
    const QString other = shown(error.other);
    // Each listed kind returns from inside the switch; both paths have already been turned into
    // the platform's separators for display.
    switch (error.kind) {
    case ExportError::None:
        return QString();
    case ExportError::System:
        // This kind hands the raw error.path to FailureText::AtPath rather than the converted one,
        // and takes its reason from the system error number when that is nonzero, else from the
        // stored reason text.
        return FailureText::AtPath(
            error.path, error.errorNumber ? FailureText::SystemReason(error.errorNumber) : error.reason);
    case ExportError::IsFolder:
        return QCoreApplication::translate("ExportErrorText", "« %1 » est un dossier, pas un fichier.")
            .arg(path);
    case ExportError::NotWrittenWhole:
        return QCoreApplication::translate("ExportErrorText", "« %1 » n'a pas été écrit en entier.")
            .arg(path);
    case ExportError::DestinationInsideCovers:
        return QCoreApplication::translate(
                   "ExportErrorText", "« %1 » se trouve dans le dossier des jaquettes du catalogue, « %2 » : "
                                      "choisissez un autre dossier.")
            .arg(path, other);
    case ExportError::ReplacesCatalogue:
        return QCoreApplication::translate(
                   "ExportErrorText",
                   "L'export remplacerait ou supprimerait « %1 », et avec lui le catalogue "
                   "« %2 » : choisissez un autre dossier.")
            .arg(path, other);
    case ExportError::Locked:
        // The wait is a number, so it gets its own arg call after the path fills %1.
        return QCoreApplication::translate("ExportErrorText",
                                           "Un autre export dans le dossier « %1 » est toujours en cours "
                                           "(attendu %2 s).")
            .arg(path)
            .arg(error.waitedSeconds);
    }
    // Reached only for a kind value outside the cases above; the core's English text is shown
    // then.
    return error.text();
}

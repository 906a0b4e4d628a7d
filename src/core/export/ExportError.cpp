// SPDX-License-Identifier: GPL-3.0-or-later
// The English text of an export failure, as the export tool prints it.

#include "core/export/ExportError.h"

#include "core/common/ToolLanguage.h"

#include <QDir>
#include <cstring>

// The reason is filled in from the error number when the error is made, so text() only reads it.
ExportError ExportError::system(const QString& path, int errorNumber)
{
    ExportError error;
    error.kind = System;
    error.path = path;
    error.errorNumber = errorNumber;
    error.reason = ToolLanguage::systemReason(errorNumber);
    return error;
}

// Leaves reason and errorNumber empty; other stays empty unless the kind names a second path.
ExportError ExportError::of(Kind kind, const QString& path, const QString& other)
{
    ExportError error;
    error.kind = kind;
    error.path = path;
    error.other = other;
    return error;
}

QString ExportError::text() const
{
    // Both paths are shown with native separators; other is empty for kinds that name a single
    // path.
    const QString shown = QDir::toNativeSeparators(path);
    const QString second = QDir::toNativeSeparators(other);
    switch (kind) {
    case None:
        // No failure has no text, so callers can print text() without checking failed() first.
        return QString();
    case System:
        return ToolLanguage::text("%1: %2", "%1 : %2").arg(shown, reason);
    case IsFolder:
        return ToolLanguage::text("%1: is a folder", "%1 : est un dossier").arg(shown);
    case NotWrittenWhole:
        return ToolLanguage::text("%1: not written whole", "%1 : pas écrit en entier").arg(shown);
    case DestinationInsideCovers:
        return ToolLanguage::text(
                   "%1: lies inside the catalogue's covers folder %2; choose another folder",
                   "%1 : se trouve dans le dossier des jaquettes du catalogue %2 ; choisissez un "
                   "autre dossier")
            .arg(shown, second);
    case ReplacesCatalogue:
        return ToolLanguage::text(
                   "%1: the export would replace or remove it, and it holds the catalogue %2; "
                   "choose another folder",
                   "%1 : l'export le remplacerait ou le supprimerait, et il contient le catalogue "
                   "%2 ; choisissez un autre dossier")
            .arg(shown, second);
    case Locked:
        // waitedSeconds is whole seconds, set by the caller, and filled in by a second arg call
        // after the path.
        return ToolLanguage::text("%1: another export into this folder is still running (waited %2 s)",
                                  "%1 : un autre export dans ce dossier est encore en cours (attendu %2 s)")
            .arg(shown)
            .arg(waitedSeconds);
    }
    // Reached only for a value outside the listed kinds, which then yields no text.
    return QString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's word on what the reader met in a catalogue, in the user's language.

#include "desktop/import/CatalogueFindingsWindow.h"

#include "core/common/Localisation.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"

#include <QCoreApplication>

QString CatalogueFindingsSentence(const CatalogueFindings& findings)
{
    if (!findings.flagged())
        return QString();
    // The kind picks the sentence; any flagged kind not named below falls to the default, the
    // sentence for a file that stops before its end, which warns that films may be missing or
    // empty.
    switch (findings.kind) {
    case CatalogueKind::Empty:
        return QCoreApplication::translate("CatalogueFindings",
                                           "Le fichier DVD.plist est vide : ce n'est pas un catalogue.");
    case CatalogueKind::BinaryPropertyList:
        return QCoreApplication::translate(
            "CatalogueFindings",
            "Le fichier DVD.plist est une liste de propriétés binaire, et non la liste XML attendue.");
    // Both UTF-16 kinds share one sentence: whether the file starts with a byte order mark makes
    // no difference to what the user is told.
    case CatalogueKind::Utf16WithBom:
    case CatalogueKind::Utf16WithoutBom:
        return QCoreApplication::translate(
            "CatalogueFindings",
            "Le fichier DVD.plist est un texte UTF-16, et non la liste de propriétés XML en UTF-8 "
            "attendue.");
    case CatalogueKind::Other:
        return QCoreApplication::translate(
            "CatalogueFindings", "Le fichier DVD.plist ne ressemble pas à une liste de propriétés XML.");
    default:
        return QCoreApplication::translate(
            "CatalogueFindings",
            "Le fichier DVD.plist s'arrête avant sa fin, comme pendant un enregistrement de "
            "Cinetrove : des films peuvent manquer ou être vides.");
    }
}

bool ConfirmExportOfFlaggedCatalogue(const CatalogueFindings& findings, const Dialogs& dialogs)
{
    if (!findings.flagged())
        return true;
    // A single beep comes before the question, as it does before the window's other single-choice
    // messages.
    Desktop::beep(1);
    // The answer counts as consent only when it is 1, the first button, "Publier"; "Annuler" or
    // any other answer cancels the export.
    return dialogs.showMessage(CatalogueFindingsSentence(findings),
                               QCoreApplication::translate("CatalogueFindings",
                                                           "Publier quand même les pages de ce catalogue ?"),
                               QCoreApplication::translate("CatalogueFindings", "Publier"),
                               Localisation::Btn_Annuler(), QString(), Desktop::IconCaution) == 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible names and descriptions of the window's controls.

#include "desktop/window/AccessibleNames.h"

#include "core/common/Localisation.h"
#include "core/common/Mnemonics.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/WindowControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// A label's caption as a name: without its underline mark and its closing colon.
QString nameOf(const QLabel* label)
{
    QString name = Mnemonics::plain(label->text()).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// Help tags break their lines with carriage returns; a reader reads one sentence after another.
QString sentences(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

} // namespace

void describeForScreenReaders(const WindowControls& controls)
{
    controls.catalogueField->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Catalogue lu"));
    controls.resultArea->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Texte de la page"));
    controls.resultArea->setAccessibleDescription(QCoreApplication::translate(
        "AccessibleNames",
        "La page choisie, telle que « Copier le texte » et « Enregistrer sous… » la prennent"));
    controls.pagePopup->setAccessibleName(QCoreApplication::translate("AccessibleNames", "Page affichée"));
    controls.refreshButton->setAccessibleName(Localisation::Btn_Rafraich_HT());
    controls.refreshButton->setAccessibleDescription(
        QCoreApplication::translate(
            "AccessibleNames",
            "Reconstruit la page affichée avec le titre, le lien de recherche et le remplacement "
            "des espaces (%1, F5)")
            .arg(controls.refreshButton->shortcut().toString(QKeySequence::NativeText)));
    controls.titleField->setAccessibleName(nameOf(controls.titleLabel));
    controls.searchField->setAccessibleName(nameOf(controls.searchLabel));
    controls.searchField->setAccessibleDescription(
        QCoreApplication::translate("AccessibleNames", "Le début de l'adresse de recherche de chaque film"));
    controls.replacementField->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Remplacement des espaces"));
    controls.replacementField->setAccessibleDescription(sentences(Localisation::TxtFieldRempl_HT()));
    controls.busyWheel->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Lecture du catalogue en cours"));
    controls.logo->setAccessibleName(QStringLiteral("Cinetrove"));
    controls.logo->setAccessibleDescription(QCoreApplication::translate(
        "AccessibleNames", "Logo de Cinetrove : ouvre la page de Cinetrove sur un site de téléchargement"));
    // The footer's names are their texts (version, build, program); their descriptions tell
    // where they lead.
    controls.versionLabel->setAccessibleDescription(
        UpdateCheck::settings().offered ? sentences(Localisation::StTextVersion_HT()) : QString());
    controls.buildLabel->setAccessibleDescription(sentences(Localisation::StTextBuild_HT()));
    controls.programNameLabel->setAccessibleDescription(QCoreApplication::translate(
        "AccessibleNames", "Ouvre le site web de l'auteur ; avec Ctrl ou Alt, écrit un e-mail à l'auteur"));
}

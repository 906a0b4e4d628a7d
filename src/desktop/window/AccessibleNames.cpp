// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible names and descriptions of the window's controls.

#include "desktop/window/AccessibleNames.h"

#include "core/common/Localisation.h"
#include "core/common/Mnemonics.h"
#include "desktop/window/AccessibleRoles.h"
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
    AccessibleRoles::presentAsBusyIndicator(controls.busyWheel);
    // The links of the footer and the logo are named by the part that follows them, the page
    // popup by its visible label.
}

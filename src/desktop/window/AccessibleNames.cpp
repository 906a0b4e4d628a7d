// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible names and descriptions of the window's controls.

#include "desktop/window/AccessibleNames.h"

#include "core/common/Localisation.h"
#include "core/common/Mnemonics.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/WinMain.h"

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

void describeForScreenReaders(WinMain& w)
{
    w.TextFieldFich->setAccessibleName(QCoreApplication::translate("AccessibleNames", "Catalogue lu"));
    w.TextAreaResult->setAccessibleName(QCoreApplication::translate("AccessibleNames", "Texte de la page"));
    w.TextAreaResult->setAccessibleDescription(QCoreApplication::translate(
        "AccessibleNames",
        "La page choisie, telle que « Copier le texte » et « Enregistrer sous… » la prennent"));
    w.PopupMenuTextTL->setAccessibleName(QCoreApplication::translate("AccessibleNames", "Page affichée"));
    w.PushBtnRafraich->setAccessibleName(Localisation::Btn_Rafraich_HT());
    w.PushBtnRafraich->setAccessibleDescription(
        QCoreApplication::translate(
            "AccessibleNames",
            "Reconstruit la page affichée avec le titre, le lien de recherche et le remplacement "
            "des espaces (%1, F5)")
            .arg(w.PushBtnRafraich->shortcut().toString(QKeySequence::NativeText)));
    w.TextFieldTitre->setAccessibleName(nameOf(w.LabelTitre));
    w.TextFieldRech->setAccessibleName(nameOf(w.LabelRech));
    w.TextFieldRech->setAccessibleDescription(
        QCoreApplication::translate("AccessibleNames", "Le début de l'adresse de recherche de chaque film"));
    w.TextFieldRempl->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Remplacement des espaces"));
    w.TextFieldRempl->setAccessibleDescription(sentences(Localisation::TxtFieldRempl_HT()));
    w.ProgWheelMoul->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Lecture du catalogue en cours"));
    w.CanCinetrove->setAccessibleName(QStringLiteral("Cinetrove"));
    w.CanCinetrove->setAccessibleDescription(QCoreApplication::translate(
        "AccessibleNames", "Logo de Cinetrove : ouvre la page de Cinetrove sur un site de téléchargement"));
    // The footer's names are their texts (version, build, program); their descriptions tell
    // where they lead.
    w.StaticTextVersion->setAccessibleDescription(sentences(Localisation::StTextVersion_HT()));
    w.StaticTextBuild->setAccessibleDescription(sentences(Localisation::StTextBuild_HT()));
    w.StaticTextNomProg->setAccessibleDescription(QCoreApplication::translate(
        "AccessibleNames", "Ouvre le site web de l'auteur ; avec Ctrl ou Alt, écrit un e-mail à l'auteur"));
}

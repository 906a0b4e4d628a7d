// SPDX-License-Identifier: GPL-3.0-or-later
// The window's underlined letters, label fields and keys.

#include "desktop/window/KeyboardAccess.h"

#include "core/common/Localisation.h"
#include "core/common/Mnemonics.h"
#include "desktop/window/WindowControls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace KeyboardAccess
{

Captions captions()
{
    // The three menus are assigned first, with no letters taken, so they get first choice; the
    // buttons and labels below must then avoid the menus' letters.
    const QStringList menus =
        Mnemonics::assign({Localisation::Menu_Fichier(), QCoreApplication::translate("MenuBar", "Édition"),
                           QCoreApplication::translate("MenuBar", "Aide")});
    // Collects the underlined letter of each menu, so that the controls' captions get other
    // letters.
    QString taken;
    for (const QString& menu : menus)
        taken += Mnemonics::markedLetter(menu);
    // The refresh button's letter is taken from its name ("Rafraîchir"), which its help tag
    // holds; its caption is only a symbol.
    const QStringList controls = Mnemonics::assign(
        {Localisation::Btn_OuvFich(), Localisation::Btn_Arreter(), Localisation::Btn_EnregSs(),
         Localisation::Btn_PressPap(), Localisation::Btn_Rafraich_HT(), Localisation::StTextTitrePg(),
         Localisation::StTextLienRech()},
        taken);
    // The controls come back in the order passed: 0 open, 1 stop, 2 save, 3 copy, 5 title, 6
    // search. Entry 4, the refresh button's help tag, is used only for its letter. Open and stop
    // are assigned together, so the button keeps a distinct letter whichever caption it shows.
    return {menus.at(0),    menus.at(1),
            menus.at(2),    controls.at(0),
            controls.at(1), controls.at(2),
            controls.at(3), controls.at(5),
            controls.at(6), Mnemonics::markedLetter(controls.at(4))};
}

QString openButtonCaption(bool idle)
{
    // The captions are worked out again at each call, so they always follow the running language.
    const Captions c = captions();
    return idle ? c.open : c.stop;
}

void apply(const WindowControls& controls)
{
    const Captions c = captions();
    controls.openButton->setText(c.open);
    controls.saveButton->setText(c.save);
    controls.copyButton->setText(c.copy);
    controls.titleLabel->setText(c.title);
    controls.searchLabel->setText(c.search);
    // With a buddy, the label's underlined letter moves the focus to its field.
    controls.titleLabel->setBuddy(controls.titleField);
    controls.searchLabel->setBuddy(controls.searchField);
    // A null letter leaves the refresh button without a key; a letter such as 'r' gives the key
    // Alt+R.
    if (!c.refreshKey.isNull())
        controls.refreshButton->setShortcut(QKeySequence(QStringLiteral("Alt+") + c.refreshKey.toUpper()));
}

} // namespace KeyboardAccess

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/App.h"

#include "desktop/dialogs/Fncts.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/WinMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void App::EnableMenuBoutons()
{
    const bool idle = Fncts::DrapMenu;
    if (App* app = instance())
        app->EnableMenuItems();
    WinMain* window = WinMain::existing();
    if (!window)
        return;
    // While an import runs the open button stays enabled: it is the stop button then.
    window->PushBtnOuvFich->setText(KeyboardAccess::openButtonCaption(idle));
    QWidget* const followers[] = {
        window->PushBtnSauv,       window->PushBtnPressPap, window->PushBtnRafraich,
        window->TextFieldTitre,    window->TextFieldRech,   window->TextFieldRempl,
        window->PopupMenuTextTL,   window->StaticTextBuild, window->StaticTextNomProg,
        window->StaticTextVersion,
    };
    for (QWidget* control : followers)
        control->setEnabled(idle);
}

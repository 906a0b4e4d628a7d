// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/FirstRunNotes.h"

#include "core/common/Localisation.h"
#include "core/update/InfoLinks.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/update/UpdateCheck.h"

#include <QDesktopServices>
#include <QUrl>

// Shows the notes box with an OK button and an FAQ button, and opens the FAQ page in the browser
// when the user picks FAQ.
void showFirstRunNotes(const Dialogs& dialogs)
{
    const qint16 answer =
        dialogs.showMessage(Localisation::Txt_NotesInfos(), QString(), Localisation::Btn_Ok(),
                            Localisation::Btn_FAQ(), QString(), Desktop::IconNote);
    // The answer 2 is the second button passed, FAQ; the page's address is built from the update
    // settings' site address, and any other answer does nothing more.
    if (answer == 2)
        QDesktopServices::openUrl(QUrl(InfoLinks::FaqPage(UpdateCheck::settings().siteUrl)));
}

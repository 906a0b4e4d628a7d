// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the catalogue before its pages are used: after a restart the last catalogue is
// remembered but not read, and exporting or copying then would publish pages without a film.

#include "desktop/window/WinMain.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "desktop/app/App.h"
#include "desktop/dialogs/Fncts.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

bool WinMain::catalogueReadFirst()
{
    if (RunMouline > 0 && MoulineFinie && FinMoulineFaite)
        return true;
    const std::optional<FileItem> plist =
        FichFilmstash ? FichFilmstash->child(CatalogueFileName) : std::nullopt;
    const bool remembered = Fncts::PasNil_Existe_Alias(plist, true);
    Fncts::BeepNbT(1);
    const qint16 answer =
        remembered ? Fncts::MyDialogBox(
                         tr("Aucun catalogue n'a encore été lu : lire d'abord le dernier catalogue choisi ?"),
                         QDir::toNativeSeparators(FichFilmstash->path()), tr("Lire le catalogue"),
                         Localisation::Btn_Annuler(), QString(), Fncts::IconNote)
                   : Fncts::MyDialogBox(
                         tr("Aucun catalogue n'a encore été lu : choisir d'abord le fichier Filmstash ?"),
                         QString(), tr("Choisir…"), Localisation::Btn_Annuler(), QString(), Fncts::IconNote);
    if (answer != 1)
        return false;
    const quint64 runBefore = RunMouline;
    tellReadFailure([this, remembered] {
        if (remembered)
            readCatalogueAt(*FichFilmstash);
        else
            readCatalogue();
    });
    if (RunMouline == runBefore)
        return false; // nothing chosen, or the catalogue could not be read: that has been told
    // The window keeps working meanwhile, its stop button included; the run's end shows its
    // message as usual, and what was asked goes on after it.
    QEventLoop waiting;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &waiting, [this, &waiting] {
        if (FinMoulineFaite && Fncts::DrapMenu)
            waiting.quit();
    });
    poll.start(20);
    waiting.exec();
    return MoulineFinie && !App::DrapOkQuit;
}

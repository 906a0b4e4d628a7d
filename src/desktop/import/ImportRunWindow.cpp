// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of an import: the open button (choosing and reading the catalogue, or
// stopping the run), the worker thread that parses it, and the end of the run back on the
// user-interface thread.

#include "desktop/window/WinMain.h"

#include "core/catalogue/CatalogueParser.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/pages/PageGenerator.h"
#include "desktop/app/App.h"
#include "desktop/dialogs/Fncts.h"
#include "desktop/import/CatalogueFindingsWindow.h"
#include "desktop/window/BusyWheel.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <exception>
#include <functional>

namespace
{

// The end of a run is looked for this long after the worker is done; while a dialog is up it
// is retried at the slower pace.
constexpr int EndCheckMs = 100;
constexpr int EndPostponedMs = 1000;

// A failure of the reading path: the system's error number and its reason, naming the file.
struct ReadFailure {
    int number;
    QString message;
};

} // namespace

void WinMain::connectImportRun()
{
    connect(PushBtnOuvFich, &QPushButton::clicked, this, &WinMain::PushBtnOuvFich_Action);
    // The run entry executes on the worker thread itself. The thread has nothing else to do:
    // its event loop is told to end before it starts, so the thread ends with the run.
    connect(
        ThreadMouline, &QThread::started, this,
        [this] {
            ThreadMouline_Run();
            ThreadMouline->quit();
        },
        Qt::DirectConnection);
    TimerFinProcess->setSingleShot(true);
    TimerFinProcess->setInterval(EndCheckMs);
    connect(TimerFinProcess, &QTimer::timeout, this, &WinMain::TimerFinProcess_Action);
}

// While idle the button reads a catalogue; while a run lasts it stops it. Failures of either
// path are told with the system's error number and reason.
void WinMain::PushBtnOuvFich_Action()
{
    tellReadFailure([this] {
        if (Fncts::DrapMenu)
            readCatalogue();
        else
            stopImport();
    });
}

// A catalogue named from outside the window (the command line, a drop): read as if chosen in
// the open dialog. While a run lasts the window is busy, and the request is turned down.
bool WinMain::OpenCatalogue(const FileItem& package)
{
    if (!Fncts::DrapMenu)
        return false;
    if (!Fncts::PasNil_Existe_Alias(package, true)) {
        // The dialog offers only what is there; a path named from outside may lead nowhere.
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_ErreurFichExistPas(), package.path(), Localisation::Btn_Ok(),
                           QString(), QString(), Fncts::IconNote);
        return true;
    }
    tellReadFailure([this, &package] { readCatalogueAt(package); });
    return true;
}

void WinMain::tellReadFailure(const std::function<void()>& reading)
{
    QString failure;
    try {
        reading();
        return;
    } catch (const ReadFailure& error) {
        failure = QStringLiteral("Error n°%1 %2").arg(error.number).arg(error.message);
    } catch (const std::exception& error) {
        failure = QStringLiteral("Error n°0 %1").arg(QString::fromLocal8Bit(error.what()));
    }
    Fncts::BeepNbT(3);
    Fncts::MyDialogBox(Localisation::Txt_ErreurLectFich(), failure, Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote);
    TextFieldFich->setText(Localisation::Txt_Attente());
}

void WinMain::readCatalogue()
{
    const std::optional<FileItem> chosen =
        Fncts::MyDialogLoad(FichFilmstash, Localisation::Txt_SelectFichierFilmstash(), QString());
    if (Fncts::PasNil_Existe_Alias(chosen, true))
        readCatalogueAt(*chosen);
}

void WinMain::readCatalogueAt(const FileItem& package)
{
    const std::optional<FileItem> chosen = package;
    // Remembered even when it turns out to hold no catalogue: the next dialog starts beside it.
    FichFilmstash = chosen;
    // Whatever the film list holds now is not this catalogue's, until it has been read.
    MoulineFinie = false;
    const std::optional<FileItem> plist = chosen->child(CatalogueFileName);
    if (!Fncts::PasNil_Existe_Alias(plist, true)) {
        Fncts::BeepNbT(1);
        Fncts::MyDialogBox(Localisation::Txt_ErreurFichExistPas(), QString(), Localisation::Btn_Ok(),
                           QString(), QString(), Fncts::IconNote);
        TextFieldFich->setText(Localisation::Txt_Attente());
        return;
    }
    // The ordinary path: names may hold ":" here, which a colon path would garble.
    TextFieldFich->setText(QDir::toNativeSeparators(plist->parent()->path()));
    CatalogueReadError error;
    if (!LoadCatalogueText(chosen->path(), Films, TexteFichSrc, error))
        throw ReadFailure{error.number, error.message};

    ProgWheelMoul->show();
    Fncts::DrapMenu = false;
    App::EnableMenuBoutons();
    // The previous run's thread has ended already (its end was processed); waiting makes sure
    // that start() never meets a thread still winding down.
    ThreadMouline->wait();
    StopMouline = false;
    MoulineFinie = false;
    FinMoulineFaite = false;
    ++RunMouline;
    ThreadMouline->start();
}

// On the worker. Nothing of the window is touched but the film list and the two texts, which
// the user interface leaves alone while the run lasts.
void WinMain::ThreadMouline_Run()
{
    const quint64 run = RunMouline;
    QByteArray lastRecord;
    const bool finished = MoulineTxt(TexteFichSrc, Films, &lastRecord, &StopMouline);
    CeTexte = QString::fromUtf8(lastRecord);
    if (finished)
        MoulineFinie = true;
    // The timer lives on the user-interface thread: it is armed from there, as the last act.
    QMetaObject::invokeMethod(
        this, [this, run] { armEndTimer(run); }, Qt::QueuedConnection);
}

// The worker's "done" may arrive after a stop has already armed the timer, or even after the
// end was processed; it then changes nothing, so the end runs once per run.
void WinMain::armEndTimer(quint64 run)
{
    // A stopped run is ended by the stop itself, once its sound is over.
    if (run != RunMouline || FinMoulineFaite || StopMouline)
        return;
    TimerFinProcess->start();
}

// The stop button. Once the worker is done, or the end is on its way, there is nothing to
// stop: the end follows as usual. The worker is stopped first, at its next yield point, so the
// sound plays over a run that has already ended, and the end follows the sound.
void WinMain::stopImport()
{
    if (TimerFinProcess->isActive() || MoulineFinie || FinMoulineFaite)
        return;
    StopMouline = true;
    ThreadMouline->wait();
    MoulineFinie = false; // a worker done just now read a catalogue that is dropped all the same
    TexteFichSrc.clear();
    Films.clear();
    TextFieldFich->setText(Localisation::Txt_Attente());
    // The sound is a courtesy: without it (no sound file, no audio) the stop goes on silently.
    if (Sound* zoum = Fncts::Zoum()) {
        Fncts::PlayT(*zoum);
        Fncts::WaitSoundEnd(*zoum);
    }
    if (!FinMoulineFaite)
        TimerFinProcess->start();
}

void WinMain::TimerFinProcess_Action()
{
    if (Fncts::DrapDiagBox) {
        TimerFinProcess->setInterval(EndPostponedMs);
        TimerFinProcess->start();
        return;
    }
    FinMoulineFaite = true;
    setResultText(RetTextResultTL(qint16(PopupMenuTextTL->currentIndex())));
    ProgWheelMoul->hide();
    Fncts::DrapMenu = true;
    App::EnableMenuBoutons();
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_Termine() + QLatin1Char('\n') + Localisation::Txt_NbFilms() +
                           FormatFilmCount(Films.NbFilms),
                       CatalogueFindingsSentence(Films.findings), Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote);
    if (TimerFinProcess->interval() != EndCheckMs) {
        TimerFinProcess->setInterval(EndCheckMs);
        TimerFinProcess->stop();
    }
}

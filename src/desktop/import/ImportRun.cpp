// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/import/ImportRun.h"

#include "core/catalogue/CatalogueParser.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/FailureText.h"
#include "desktop/dialogs/ProgramState.h"
#include "desktop/import/CatalogueFindingsWindow.h"
#include "desktop/import/CatalogueSession.h"
#include "desktop/window/BusyWheel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <exception>
#include <new>

namespace
{

// The end of a run is looked for this long after the worker is done; while a dialog is up it
// is retried at the slower pace.
constexpr int EndCheckMs = 100;
constexpr int EndPostponedMs = 1000;

// A failure of the reading path: the file and the system's error number.
struct ReadFailure {
    QString path;
    int number;
};

// The reader turns down anything but a regular file with this number.
QString readFailureReason(int number)
{
    if (number == EINVAL)
        return QCoreApplication::translate("ImportRun", "ce n'est pas un fichier ordinaire");
    return FailureText::SystemReason(number);
}

} // namespace

ImportRun::ImportRun(const Controls& controls, CatalogueSession& session, const Dialogs& dialogs,
                     QObject* parent)
    : QObject(parent), m_controls(controls), m_session(session), m_dialogs(dialogs),
      m_thread(new QThread(this)), m_endTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ImportRun"));
    m_thread->setObjectName(QStringLiteral("ThreadMouline"));
    m_endTimer->setObjectName(QStringLiteral("TimerFinProcess"));
    connect(m_controls.openButton, &QPushButton::clicked, this, &ImportRun::openOrStop);
    // The run entry executes on the worker thread itself. The thread has nothing else to do:
    // its event loop is told to end before it starts, so the thread ends with the run.
    connect(
        m_thread, &QThread::started, this,
        [this] {
            runOnWorker();
            m_thread->quit();
        },
        Qt::DirectConnection);
    m_endTimer->setSingleShot(true);
    m_endTimer->setInterval(EndCheckMs);
    connect(m_endTimer, &QTimer::timeout, this, &ImportRun::endRun);
}

ImportRun::~ImportRun()
{
    // After "stop and quit" the worker may still be running.
    m_stop = true;
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
}

void ImportRun::stopForQuit()
{
    m_stop = true;
}

// While idle the button reads a catalogue; while a run lasts it stops it. Failures of either
// path are told with the system's error number and reason.
void ImportRun::openOrStop()
{
    tellReadFailure([this] {
        if (m_dialogs.state().idle())
            chooseAndRead();
        else
            stopRun();
    });
}

// A catalogue named from outside the window (the command line, a drop): read as if chosen in
// the open dialog. While a run lasts the window is busy, and the request is turned down.
bool ImportRun::openCatalogue(const FileItem& package)
{
    if (!m_dialogs.state().idle())
        return false;
    if (!FileHelpers::isUsable(package, true)) {
        // The dialog offers only what is there; a path named from outside may lead nowhere.
        Desktop::beep(1);
        m_dialogs.showMessage(Localisation::Txt_ErreurFichExistPas(), package.path(), Localisation::Btn_Ok(),
                              QString(), QString(), Desktop::IconNote);
        return true;
    }
    tellReadFailure([this, &package] { readAt(package); });
    return true;
}

void ImportRun::tellReadFailure(const std::function<void()>& reading)
{
    QString failure;
    try {
        reading();
        return;
    } catch (const ReadFailure& error) {
        failure = FailureText::AtPath(error.path, readFailureReason(error.number));
    } catch (const std::bad_alloc&) {
        failure = FailureText::SystemReason(ENOMEM);
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    Desktop::beep(3);
    m_dialogs.showMessage(Localisation::Txt_ErreurLectFich(), failure, Localisation::Btn_Ok(), QString(),
                          QString(), Desktop::IconNote);
    m_controls.catalogueField->setText(Localisation::Txt_Attente());
}

void ImportRun::chooseAndRead()
{
    const std::optional<FileItem> chosen =
        m_dialogs.openDialog(m_session.package, Localisation::Txt_SelectFichierFilmstash(), QString());
    if (FileHelpers::isUsable(chosen, true))
        readAt(*chosen);
}

void ImportRun::readAt(const FileItem& package)
{
    const std::optional<FileItem> chosen = package;
    // Remembered even when it turns out to hold no catalogue: the next dialog starts beside it.
    m_session.package = chosen;
    // Whatever the film list holds now is not this catalogue's, until it has been read.
    m_finished = false;
    const std::optional<FileItem> plist = chosen->child(CatalogueFileName);
    if (!FileHelpers::isUsable(plist, true)) {
        Desktop::beep(1);
        m_dialogs.showMessage(Localisation::Txt_ErreurFichExistPas(), QString(), Localisation::Btn_Ok(),
                              QString(), QString(), Desktop::IconNote);
        m_controls.catalogueField->setText(Localisation::Txt_Attente());
        return;
    }
    // The ordinary path: names may hold ":" here, which a colon path would garble.
    m_controls.catalogueField->setText(QDir::toNativeSeparators(plist->parent()->path()));
    CatalogueReadError error;
    if (!LoadCatalogueText(chosen->path(), m_session.films, m_session.sourceText, error))
        throw ReadFailure{plist->path(), error.number};

    m_controls.wheel->show();
    m_dialogs.state().setIdle(false);
    // The previous run's thread has ended already (its end was processed); waiting makes sure
    // that start() never meets a thread still winding down.
    m_thread->wait();
    m_stop = false;
    m_finished = false;
    m_endDone = false;
    ++m_run;
    m_thread->start();
}

// On the worker. Nothing is touched but the film list and the two texts, which the user
// interface leaves alone while the run lasts.
void ImportRun::runOnWorker()
{
    const quint64 run = m_run;
    QByteArray lastRecord;
    const bool finished = ParseCatalogueText(m_session.sourceText, m_session.films, &lastRecord, &m_stop);
    m_lastRecord = QString::fromUtf8(lastRecord);
    if (finished)
        m_finished = true;
    // The timer lives on the user-interface thread: it is armed from there, as the last act.
    QMetaObject::invokeMethod(
        this, [this, run] { armEndTimer(run); }, Qt::QueuedConnection);
}

// The worker's "done" may arrive after a stop has already armed the timer, or even after the
// end was processed; it then changes nothing, so the end runs once per run.
void ImportRun::armEndTimer(quint64 run)
{
    // A stopped run is ended by the stop itself, once its sound is over.
    if (run != m_run || m_endDone || m_stop)
        return;
    m_endTimer->start();
}

// The stop button. Once the worker is done, or the end is on its way, there is nothing to
// stop: the end follows as usual. The worker is stopped first, at its next yield point, so the
// sound plays over a run that has already ended, and the end follows the sound.
void ImportRun::stopRun()
{
    if (m_endTimer->isActive() || m_finished || m_endDone)
        return;
    m_stop = true;
    m_thread->wait();
    m_finished = false; // a worker done just now read a catalogue that is dropped all the same
    m_session.sourceText.clear();
    m_session.films.clear();
    m_controls.catalogueField->setText(Localisation::Txt_Attente());
    // The sound is a courtesy: without it (no sound file, no audio) the stop goes on silently.
    if (Sound* zoum = Desktop::programSound()) {
        Desktop::play(*zoum);
        Desktop::waitForSoundEnd(*zoum);
    }
    if (!m_endDone)
        m_endTimer->start();
}

void ImportRun::endRun()
{
    if (m_dialogs.state().dialogUp()) {
        m_endTimer->setInterval(EndPostponedMs);
        m_endTimer->start();
        return;
    }
    m_endDone = true;
    emit ended();
    m_controls.wheel->hide();
    m_dialogs.state().setIdle(true);
    Desktop::beep(1);
    m_dialogs.showMessage(Localisation::Txt_Termine() + QLatin1Char('\n') + Localisation::Txt_NbFilms() +
                              FormatFilmCount(m_session.films.NbFilms),
                          CatalogueFindingsSentence(m_session.films.findings), Localisation::Btn_Ok(),
                          QString(), QString(), Desktop::IconNote);
    if (m_endTimer->interval() != EndCheckMs) {
        m_endTimer->setInterval(EndCheckMs);
        m_endTimer->stop();
    }
}

// After a restart the last catalogue is remembered but not read, and exporting or copying
// then would publish pages without a film.
bool ImportRun::readFirst()
{
    if (m_run > 0 && m_finished && m_endDone)
        return true;
    const std::optional<FileItem> plist =
        m_session.package ? m_session.package->child(CatalogueFileName) : std::nullopt;
    const bool remembered = FileHelpers::isUsable(plist, true);
    Desktop::beep(1);
    const qint16 answer =
        remembered
            ? m_dialogs.showMessage(
                  tr("Aucun catalogue n'a encore été lu : lire d'abord le dernier catalogue choisi ?"),
                  QDir::toNativeSeparators(m_session.package->path()), tr("Lire le catalogue"),
                  Localisation::Btn_Annuler(), QString(), Desktop::IconNote)
            : m_dialogs.showMessage(
                  tr("Aucun catalogue n'a encore été lu : choisir d'abord le fichier Filmstash ?"), QString(),
                  tr("Choisir…"), Localisation::Btn_Annuler(), QString(), Desktop::IconNote);
    if (answer != 1)
        return false;
    const quint64 runBefore = m_run;
    tellReadFailure([this, remembered] {
        if (remembered)
            readAt(*m_session.package);
        else
            chooseAndRead();
    });
    if (m_run == runBefore)
        return false; // nothing chosen, or the catalogue could not be read: that has been told
    // The window keeps working meanwhile, its stop button included; the run's end shows its
    // message as usual, and what was asked goes on after it.
    QEventLoop waiting;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &waiting, [this, &waiting] {
        if (m_endDone && m_dialogs.state().idle())
            waiting.quit();
    });
    poll.start(20);
    waiting.exec();
    return m_finished && !m_dialogs.state().quitting();
}

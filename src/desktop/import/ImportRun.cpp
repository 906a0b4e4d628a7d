// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/import/ImportRun.h"

#include "core/catalogue/CatalogueParser.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/pages/PageGenerator.h"
#include "core/prefs/PrefsFormat.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/FailureText.h"
#include "desktop/dialogs/ProgramState.h"
#include "desktop/import/CatalogueFindingsWindow.h"
#include "desktop/import/CatalogueReadJob.h"
#include "desktop/import/CatalogueSession.h"
#include "desktop/window/BusyWheel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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
// How long closing waits for a worker told to stop before leaving it to end on its own.
constexpr int StoppedWorkerWaitMs = 100;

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
    // Until the first run, a thread that never starts.
    m_thread->setObjectName(QStringLiteral("ThreadMouline"));
    m_endTimer->setObjectName(QStringLiteral("TimerFinProcess"));
    connect(m_controls.openButton, &QPushButton::clicked, this, &ImportRun::openOrStop);
    m_endTimer->setSingleShot(true);
    m_endTimer->setInterval(EndCheckMs);
    connect(m_endTimer, &QTimer::timeout, this, &ImportRun::endRun);
}

ImportRun::~ImportRun()
{
    if (m_job)
        m_job->abandon();
    // Usually the worker ends at its next step; one held up by its file is not waited for.
    m_thread->wait(QDeadlineTimer(StoppedWorkerWaitMs));
    retireThread();
}

void ImportRun::stopForQuit()
{
    if (m_job)
        m_job->stop = true;
}

bool ImportRun::workerFinished() const
{
    return m_job && m_job->cutWhole;
}

QString ImportRun::lastRecord() const
{
    return m_job && m_thread->isFinished() ? QString::fromUtf8(m_job->lastRecord) : QString();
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
        refuse(package, FailureText::SystemReason(ENOENT));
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
    } catch (const std::bad_alloc&) {
        failure = FailureText::SystemReason(ENOMEM);
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    showReadFailure(failure);
}

void ImportRun::showReadFailure(const QString& failure)
{
    Desktop::beep(3);
    m_dialogs.showMessage(Localisation::Txt_ErreurLectFich(), failure, Localisation::Btn_Ok(), QString(),
                          QString(), Desktop::IconNote);
    m_controls.catalogueField->setText(Localisation::Txt_Attente());
    showInTitle(QString());
}

void ImportRun::chooseAndRead()
{
    const std::optional<FileItem> chosen =
        m_dialogs.openDialog(m_session.package, Localisation::Txt_SelectFichierFilmstash(), QString());
    if (FileHelpers::isUsable(chosen, true))
        readAt(*chosen);
}

// Open Recent offers it first; a package met again moves to the front.
void ImportRun::remember(const FileItem& package)
{
    QList<FileItem>& recent = m_session.recentCatalogues;
    recent.removeAll(package);
    recent.prepend(package);
    while (recent.size() > Prefs::RecentCataloguesKept)
        recent.removeLast();
}

// The window's title names the catalogue shown, as a document window does; none, the program
// alone.
void ImportRun::showInTitle(const QString& catalogueName)
{
    const QString program = QStringLiteral("FilmstashHTML");
    m_controls.catalogueField->window()->setWindowTitle(
        catalogueName.isEmpty() ? program : catalogueName + QStringLiteral(" \u2014 ") + program);
}

// Names what was refused and what was expected; the catalogue field then shows that none is
// read.
void ImportRun::refuse(const FileItem& item, const QString& explanation)
{
    Desktop::beep(1);
    m_dialogs.showMessage(
        tr("%1 n'est pas un catalogue : choisissez le paquet Filmstash.fsdb ou son DVD.plist")
            .arg(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(item.path()))),
        explanation, Localisation::Btn_Ok(), QString(), QString(), Desktop::IconNote);
}

void ImportRun::readAt(const FileItem& item)
{
    // The catalogue file stands for its package, whether chosen in the dialog, named on the
    // command line or dropped.
    const bool catalogueFile =
        !item.isFolder() && item.name().compare(CatalogueFileName, Qt::CaseInsensitive) == 0;
    const std::optional<FileItem> chosen = catalogueFile ? item.parent() : std::optional<FileItem>(item);
    if (!chosen) {
        refuse(item, QString());
        return;
    }
    // Remembered even when it turns out to hold no catalogue: the next dialog starts beside it.
    m_session.package = chosen;
    // Whatever the film list holds now is not this catalogue's, until it has been read.
    m_readWhole = false;
    const std::optional<FileItem> plist = chosen->child(CatalogueFileName);
    if (!FileHelpers::isUsable(plist, true)) {
        refuse(item, QString());
        m_controls.catalogueField->setText(Localisation::Txt_Attente());
        showInTitle(QString());
        return;
    }
    // The ordinary path: names may hold ":" here, which a colon path would garble.
    m_controls.catalogueField->setText(QDir::toNativeSeparators(plist->parent()->path()));
    m_readingPath = plist->path();
    remember(*chosen);
    showInTitle(chosen->name());
    m_session.films.clear();
    m_controls.wheel->show();
    m_dialogs.state().setIdle(false);
    startWorker(chosen->path());
}

// The file is read on the worker too: a large catalogue, or a slow disk, never holds up the
// window.
void ImportRun::startWorker(const QString& packagePath)
{
    if (m_job)
        m_job->abandon(); // a stopped run's worker may still be reading: its end is of no use
    retireThread();
    m_stopped = false;
    m_endDone = false;
    const quint64 run = ++m_run;
    auto job = std::make_shared<CatalogueReadJob>(packagePath, m_readObserver);
    m_job = job;
    // The timer lives on the user-interface thread: it is armed from there, as the worker's last
    // act.
    m_thread = QThread::create([this, job, run] { job->run(this, [this, run] { armEndTimer(run); }); });
    m_thread->setObjectName(QStringLiteral("ThreadMouline"));
    m_thread->setParent(this);
    m_thread->start();
}

void ImportRun::retireThread()
{
    if (m_thread->isFinished() || !m_thread->isRunning()) {
        delete m_thread;
        return;
    }
    m_thread->setParent(nullptr);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    if (m_thread->isFinished())
        m_thread->deleteLater();
}

// The worker's "done" may arrive after a stop has already armed the timer, or even after the
// end was processed; it then changes nothing, so the end runs once per run.
void ImportRun::armEndTimer(quint64 run)
{
    // A stopped run is ended by the stop itself, once its sound is over.
    if (run != m_run || m_endDone || m_stopped)
        return;
    m_endTimer->start();
}

// The stop button. Once the worker is done, or the end is on its way, there is nothing to
// stop: the end follows as usual. The worker is told to stop at its next step and is not
// waited for: whatever it still does is dropped, and the end follows the sound.
void ImportRun::stopRun()
{
    if (m_endTimer->isActive() || m_endDone || !m_job || m_job->cutWhole)
        return;
    m_job->stop = true;
    m_stopped = true; // a worker done just now read a catalogue that is dropped all the same
    m_session.films.clear();
    m_controls.catalogueField->setText(Localisation::Txt_Attente());
    showInTitle(QString());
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
    if (!takeResults()) {
        m_controls.wheel->hide();
        m_dialogs.state().setIdle(true);
        m_endTimer->setInterval(EndCheckMs);
        m_endTimer->stop();
        showReadFailure(FailureText::AtPath(m_readingPath, readFailureReason(m_job->error.number)));
        return;
    }
    emit ended();
    m_controls.wheel->hide();
    m_dialogs.state().setIdle(true);
    Desktop::beep(1);
    m_dialogs.showMessage(Localisation::Txt_Termine() + QLatin1Char('\n') + Localisation::Txt_NbFilms() +
                              FormatFilmCount(m_session.films.filmCount),
                          CatalogueFindingsSentence(m_session.films.findings), Localisation::Btn_Ok(),
                          QString(), QString(), Desktop::IconNote);
    if (m_endTimer->interval() != EndCheckMs) {
        m_endTimer->setInterval(EndCheckMs);
        m_endTimer->stop();
    }
}

// A stopped run keeps the empty list the stop left; a run read whole or cut short by odd input
// brings its films.
bool ImportRun::takeResults()
{
    if (m_stopped)
        return true;
    if (m_job->readFailed)
        return false;
    m_session.films = std::move(m_job->films);
    m_readWhole = m_job->cutWhole;
    return true;
}

// After a restart the last catalogue is remembered but not read, and exporting or copying
// then would publish pages without a film.
bool ImportRun::readFirst()
{
    if (m_run > 0 && m_readWhole && m_endDone)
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
    return m_readWhole && !m_dialogs.state().quitting();
}

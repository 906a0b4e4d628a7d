// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/gallery/GalleryFlow.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "gallery/GalleryStaleFiles.h"

#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/LongJob.h"
#include "desktop/dialogs/ProgramState.h"

#include "desktop/export/ExportErrorText.h"
#include "desktop/import/CatalogueFindingsWindow.h"
#include "desktop/import/CatalogueSession.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>

namespace
{

// How often the dialog follows the work, and its scale.
constexpr int UpdateEveryMs = 50;
constexpr int Steps = 1000;

// The page speaks the program's language: English for the users who get the English texts.
QString pageLanguage()
{
    return Localisation::translationLanguage(QLocale().uiLanguages()) == QLatin1String("en")
               ? QStringLiteral("en")
               : QStringLiteral("fr");
}

} // namespace

GalleryFlow::GalleryFlow(const PageFields& fields, CatalogueSession& session, const Dialogs& dialogs,
                         QWidget* window)
    : QObject(window), m_fields(fields), m_session(session), m_dialogs(dialogs), m_window(window)
{
    setObjectName(QStringLiteral("GalleryFlow"));
}

QString GalleryFlow::itemText()
{
    return tr("Publier la galerie…");
}

bool GalleryFlow::available() const
{
    return m_dialogs.state().idle() && m_session.package && m_session.films.filmCount > 0;
}

void GalleryFlow::publish()
{
    // A catalogue that is not one, or was cut short, is published only when the user says so.
    if (!available() || !ConfirmExportOfFlaggedCatalogue(m_session.films.findings, m_dialogs))
        return;
    const std::optional<QString> folder = chooseFolder();
    if (!folder)
        return;
    GallerySettings settings;
    settings.page = m_fields.settings();
    settings.language = pageLanguage();
    const LongJob job(m_window);
    const GalleryPublishResult result = run(m_session.films, m_session.package->path(), *folder, settings);
    if (result.ok)
        m_session.galleryFolder = FileItem(*folder);
    if (!result.cancelled)
        job.finished(result.ok ? tr("Galerie publiée") : tr("La galerie n'a pas pu être publiée"),
                     QDir::toNativeSeparators(*folder));
    tellOutcome(result, *folder);
}

QString GalleryFlow::folderDialogTitle(const QString& folder)
{
    // The page's script, named after its content, is the mark of a gallery of ours.
    return HoldsGalleryScript(folder)
               ? tr("Dossier de la galerie : la galerie qu'il contient sera mise à jour")
               : tr("Dossier de la galerie : une nouvelle galerie y sera publiée");
}

// A folder chooser, not a save dialog: choosing an existing gallery's folder republishes into
// it. It starts at the last gallery, else in the documents folder.
std::optional<QString> GalleryFlow::chooseFolder() const
{
    const std::optional<FileItem> chosen =
        m_dialogs.folderDialog(m_session.galleryFolder, tr("Dossier de la galerie"), &folderDialogTitle);
    if (!chosen)
        return std::nullopt;
    return chosen->path();
}

// The publication runs beside the window's thread, which keeps drawing. Once it has lasted a
// moment a dialog shows how far it has got, with a button to cancel it; until then user input
// waits, and while the dialog shows, its modality keeps the input away from the window.
GalleryPublishResult GalleryFlow::run(const FilmList& films, const QString& package, const QString& folder,
                                      const GallerySettings& settings)
{
    QProgressDialog dialog(tr("Publication de la galerie…"), Localisation::Btn_Annuler(), 0, Steps, m_window);
    dialog.setObjectName(QStringLiteral("GalleryProgress"));
    Desktop::nameProgressDialog(dialog, tr("Publication de la galerie"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(s_showAfterMs);

    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> waiting{false};
    GalleryPublishResult result;
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        StagedGallery gallery;
        GalleryPublishOptions options;
        // Another publication or export into the folder is waited for while the dialog shows;
        // its cancel button ends the wait too.
        options.waitSeconds = 24 * 3600;
        options.progress = [&](qint64 covers, qint64 all) {
            done = covers;
            total = all;
            return !cancelled;
        };
        options.onWait = [&] { waiting = true; };
        result = gallery.prepare(films, package, folder, settings, options);
        // Once everything is staged, putting it in place takes a moment and is not cancelled.
        if (result.ok && !gallery.commit(&result.error))
            result.ok = false;
    }));
    QTimer follow;
    follow.setInterval(UpdateEveryMs);
    QObject::connect(&follow, &QTimer::timeout, [&] {
        const qint64 all = total;
        // Waiting for another publication into the folder: said once, until the work begins.
        const QString label = waiting && all == 0
                                  ? tr("En attente de la fin d'une autre publication dans ce dossier…")
                                  : tr("Publication de la galerie…");
        if (dialog.labelText() != label)
            dialog.setLabelText(label);
        dialog.setValue(all > 0 ? int(done * Steps / all) : 0); // shows it once the time has come
        if (dialog.wasCanceled())
            cancelled = true;
    });
    QObject::connect(worker.get(), &QThread::finished, &follow, [] {}); // wakes the loop below
    dialog.setValue(0); // starts the clock of the minimum duration
    if (s_showAfterMs <= 0)
        dialog.show();
    const BusyScope busy(m_dialogs.state());
    worker->start();
    follow.start();
    while (!worker->isFinished()) {
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents |
            (dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
        // Closing the window ("Stopper et quitter") stops the publication as its cancel does.
        if (dialog.wasCanceled() || m_dialogs.state().quitting())
            cancelled = true;
    }
    worker->wait();
    return result;
}

void GalleryFlow::tellOutcome(const GalleryPublishResult& result, const QString& folder)
{
    if (result.cancelled)
        return; // the user's choice: the older gallery is as it was
    if (!result.ok) {
        Desktop::beep(1);
        m_dialogs.showMessage(
            tr("La galerie n'a pas pu être publiée ; l'ancienne galerie a été laissée telle "
               "quelle."),
            result.failure.failed() ? ExportErrorSentence(result.failure) : result.error,
            Localisation::Btn_Ok(), QString(), QString(), Desktop::IconCaution);
        return;
    }
    if (const qsizetype unreadable = result.unreadable.size(); unreadable > 0) {
        const QString message =
            unreadable == 1
                ? tr("Une jaquette n'est pas une image lisible : son film est montré sans image.")
                : tr("%1 jaquettes ne sont pas des images lisibles : leurs films sont montrés sans image.")
                      .arg(unreadable);
        m_dialogs.showMessage(message, result.unreadable.mid(0, 5).join(QLatin1Char('\n')),
                              Localisation::Btn_Ok(), QString(), QString(), Desktop::IconNote);
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("index.html"))));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's question when another export holds the chosen folder.

#include "desktop/export/ExportLockPrompt.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "core/export/DestinationRules.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"

#include "desktop/export/ExportErrorText.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>

namespace
{

// One wait, with the busy pointer, handling the window's events so that it keeps drawing.
bool waitOnce(ExportFolderLock& lock, const QString& folder, ExportError& error, const ProgramState& state)
{
    // This override is paired with the restore below, so each wait leaves the pointer stack as it
    // found it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Closing the window ends the wait: the export does not go on once the window is gone.
    const bool taken = lock.acquire(folder, ExportLockPrompt::waitSeconds(), &error, {}, [&state] {
        // User input stays queued during the wait; only drawing and other events run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return state.quitting();
    });
    QGuiApplication::restoreOverrideCursor();
    return taken;
}

} // namespace

bool ExportLockPrompt::acquire(ExportFolderLock& lock, const QString& folder, const QString& package,
                               const Dialogs& dialogs)
{
    // LiesWithin takes the inner path first, so this holds for the covers folder and anything
    // below it.
    if (!package.isEmpty() && LiesWithin(folder, QDir(package).filePath(CoversFolderName)))
        return true;
    ExportError error;
    // One try without waiting. Only a Locked failure leads to the question; any other failure
    // skips the loop and is reported at the end.
    bool taken = lock.tryAcquire(folder, &error);
    while (!taken && error.kind == ExportError::Locked) {
        Desktop::beep(1);
        const QString message = QCoreApplication::translate(
                                    "ExportLockPrompt", "Un autre export est en cours dans le dossier “%1”.")
                                    .arg(QDir::toNativeSeparators(folder));
        // The first button, "Attendre", answers 1; cancelling or closing the box returns false
        // with no further message.
        if (dialogs.showMessage(message,
                                QCoreApplication::translate(
                                    "ExportLockPrompt", "Attendez qu'il se termine, ou annulez cet export."),
                                QCoreApplication::translate("ExportLockPrompt", "Attendre"),
                                Localisation::Btn_Annuler(), QString(), Desktop::IconCaution) != 1)
            return false;
        // waitOnce rewrites error, so a wait ending in a failure other than Locked leaves the loop
        // and is reported below.
        taken = waitOnce(lock, folder, error, dialogs.state());
        // A window closed during the wait ends the export silently.
        if (!taken && dialogs.state().quitting())
            return false;
    }
    // Only a failure other than Locked gets here, so the sentence names its path and reason.
    if (!taken) {
        Desktop::beep(1);
        dialogs.showMessage(Localisation::Txt_ErreurEcritFich(), ExportErrorSentence(error),
                            Localisation::Btn_Ok(), QString(), QString(), Desktop::IconCaution);
    }
    return taken;
}

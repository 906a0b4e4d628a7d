// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/MainWindow.h"

#include "core/common/Localisation.h"
#include "core/pages/PageSettings.h"
#include "core/update/InfoLinks.h"
#include "desktop/dialogs/ProgramState.h"

#include "desktop/dialogs/DesktopServices.h"
#include "desktop/import/ImportRun.h"
#include "desktop/prefs/PreferencesStore.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/BuildDescription.h"
#include "desktop/window/FieldAlignment.h"
#include "desktop/window/WindowControls.h"
#include "desktop/window/WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

// Runs once, after the controls exist: lays the window out, finds the preferences, loads them
// and shows the window. Without a usable preferences folder the settings are kept for the run,
// and the user is told once the window shows.
void MainWindow::Open()
{
    Desktop::alignFieldsWithLabels(this);
    m_versionLabel->setText(Desktop::shortVersion());
    m_buildLabel->setText(Desktop::buildDescription());
    WindowLook::fitFonts(controls(), *m_pane);
    m_dialogs.state().setQuitting(false);

    m_prefs->openFolder();
    m_searchField->setToolTip(Localisation::TxtFieldRech_HT() + QLatin1Char('\n') + DefaultSearchPrefix +
                              QLatin1Char('\n') + FilmDatabaseSearchPrefix);
    const bool firstRun = m_prefs->load();
    m_dialogs.state().setIdle(true);
    // Typing at once goes to the page title, the first field the Tab key visits.
    m_titleField->setFocus();
    show();
    m_prefs->tellMissingFolder();
    if (firstRun)
        showFirstRunNotes();
}

void MainWindow::showFirstRunNotes()
{
    const qint16 answer =
        m_dialogs.showMessage(Localisation::Txt_NotesInfos(), QString(), Localisation::Btn_Ok(),
                              Localisation::Btn_FAQ(), QString(), Desktop::IconNote);
    if (answer == 2)
        QDesktopServices::openUrl(QUrl(InfoLinks::FaqPage(UpdateCheck::settings().siteUrl)));
}

// Whether the window must stay open. While an import runs the user is asked first; choosing
// to stop marks the program idle, and the window may close.
bool MainWindow::keepOpen()
{
    ProgramState& state = m_dialogs.state();
    if (!state.quitting() && !state.idle()) {
        Desktop::beep(1);
        const qint16 answer = m_dialogs.showMessage(
            Localisation::Txt_ProcessEnCours(), QString(), Localisation::Btn_StopEtQuit(),
            Localisation::Btn_NePasQuit(), QString(), Desktop::IconCaution);
        if (answer == 1)
            state.holdIdle(true);
    }
    return !state.idle();
}

// Closing the one window ends the program: the preferences are saved once, then the
// application quits. The quit waits for the event loop, which may not run yet when the window
// closes during the start.
void MainWindow::closeAndQuit()
{
    if (m_dialogs.state().quitting())
        return;
    m_dialogs.state().setQuitting(true);
    // A run still under way stops now, while the settings are saved, so that nothing of it
    // holds the program up once the window is gone.
    m_import->stopForQuit();
    m_prefs->save();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (keepOpen()) {
        event->ignore();
        return;
    }
    event->accept();
    closeAndQuit();
}

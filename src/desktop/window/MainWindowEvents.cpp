// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/MainWindow.h"

#include "core/common/Localisation.h"
#include "core/pages/PageSettings.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/ProgramState.h"
#include "desktop/prefs/PreferencesStore.h"
#include "desktop/window/BuildDescription.h"
#include "desktop/window/CloseGuard.h"
#include "desktop/window/FieldAlignment.h"
#include "desktop/window/FirstRunNotes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

// Runs once, after the controls exist: lays the window out, finds the preferences, loads them
// and shows the window. Without a usable preferences folder the settings are kept for the run,
// and the user is told once the window shows.
void MainWindow::openAtStart()
{
    Desktop::alignFieldsWithLabels(this);
    m_controls.versionLabel->setText(Desktop::shortVersion());
    m_controls.buildLabel->setText(Desktop::buildDescription());
    fitToContent();
    m_dialogs.state().setQuitting(false);

    m_prefs->openFolder();
    m_controls.searchField->setToolTip(Localisation::TxtFieldRech_HT() + QLatin1Char('\n') +
                                       DefaultSearchPrefix + QLatin1Char('\n') + FilmDatabaseSearchPrefix);
    const bool firstRun = m_prefs->load();
    m_dialogs.state().setIdle(true);
    // Typing at once goes to the page title, the first field the Tab key visits.
    m_controls.titleField->setFocus();
    show();
    m_prefs->tellMissingFolder();
    if (firstRun)
        showFirstRunNotes(m_dialogs);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing->keepOpen()) {
        event->ignore();
        return;
    }
    event->accept();
    m_closing->closeAndQuit();
}

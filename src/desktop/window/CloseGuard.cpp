// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/CloseGuard.h"

#include "core/common/Localisation.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"
#include "desktop/import/ImportRun.h"
#include "desktop/prefs/PreferencesStore.h"

#include <QCoreApplication>

CloseGuard::CloseGuard(ImportRun& import, PreferencesStore& prefs, const Dialogs& dialogs)
    : m_import(import), m_prefs(prefs), m_dialogs(dialogs)
{
}

// While an import runs the user is asked first; choosing to stop marks the program idle, and
// the window may close.
bool CloseGuard::keepOpen()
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

// Closing the one window ends the program. The quit waits for the event loop, which may not
// run yet when the window closes during the start.
void CloseGuard::closeAndQuit()
{
    if (m_dialogs.state().quitting())
        return;
    m_dialogs.state().setQuitting(true);
    // A run still under way stops now, while the settings are saved, so that nothing of it
    // holds the program up once the window is gone.
    m_import.stopForQuit();
    m_prefs.save();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/ReadEndFollowUp.h"

#include "core/common/Localisation.h"
#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/ProgramState.h"
#include "desktop/import/CatalogueSession.h"
#include "desktop/import/ImportRun.h"

#include <QApplication>

ReadEndFollowUp::ReadEndFollowUp(QWidget* window, const ImportRun& import, ProgramState& state,
                                 const CatalogueSession& session)
    : QObject(window), m_window(window), m_session(session)
{
    // A read is what makes the program busy; its end comes just before its message.
    connect(&state, &ProgramState::busyChanged, this, [this](bool idle) {
        if (idle)
            idleAgain();
        else
            started();
    });
    connect(&import, &ImportRun::ended, this, &ReadEndFollowUp::ended);
}

void ReadEndFollowUp::started()
{
    m_read.emplace(m_window);
    QWidget* focused = QApplication::focusWidget();
    m_focused = focused && m_window->isAncestorOf(focused) ? focused : nullptr;
}

void ReadEndFollowUp::ended()
{
    if (!m_read)
        return;
    m_read->finished(Localisation::Txt_Termine(),
                     Localisation::Txt_NbFilms() + FormatFilmCount(m_session.films.filmCount));
    m_read.reset();
}

// The controls come back on in the same signal, after this part hears it: the focus goes back
// once they have.
void ReadEndFollowUp::idleAgain()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_focused && m_focused->isEnabled() && m_focused->isVisible())
                m_focused->setFocus(Qt::OtherFocusReason);
            m_focused = nullptr;
        },
        Qt::QueuedConnection);
}
